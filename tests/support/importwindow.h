// For tests of the import windows (they link lumora_common_gridui): "确定" pressed on a workbook
// as the user presses it, with what the user was shown.
#pragma once

#include "messages.h"
#include "queryrowsmodel.h"
#include "recordlistwindow.h"
#include "spreadsheetimportdialog.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QStringList>

namespace lumora::test {

// The texts of the boxes shown, one a line, then "另一窗口：" and the title of every window
// besides those already open that showed while the progress bar moved.
inline QString ImportThroughWindow(SpreadsheetImportDialog &window, const QString &path)
{
    MessagesRecorder messages;
    QSet<QWidget *> open;
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible())
            open.insert(shown);
    }
    QStringList others;
    const QMetaObject::Connection probe =
        QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, &window, [&] {
            for (QWidget *shown : QApplication::topLevelWidgets()) {
                if (shown->isVisible() && !open.contains(shown)) {
                    open.insert(shown);
                    others << QStringLiteral("另一窗口：") + shown->windowTitle();
                }
            }
        });
    window.Edtexcelpath->setText(path);
    window.BtnokClick();
    QObject::disconnect(probe);
    return (messages.texts() + others).join(u'\n');
}

// "导入(&I)" of a list window opened afresh, on the workbook at path: what ImportThroughWindow
// says, then a line of the list's values of field once the import window closed, joined by ",".
template <typename ListWindow, typename ImportWindow>
QString ImportFromList(const QString &path, const QString &field)
{
    ListWindow window;
    window.show();
    QString told;
    OnModal<ImportWindow>([&](ImportWindow *dialog) { told = ImportThroughWindow(*dialog, path); });
    window.runCommand(QStringLiteral("TBtnInExcel"));
    QStringList listed;
    const int column = window.model()->columnOf(field);
    for (int row = 0; row < window.model()->rowCount(); ++row)
        listed << window.model()->text(row, column);
    return told + u'\n' + listed.join(u',');
}

} // namespace lumora::test
