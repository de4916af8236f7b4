// What the window tests of the movement record lists check alike: the fixture's start, the list a
// request opens, an empty list's refusal before the right, and a printed list's text.
#pragma once

#include "commandtable.h"
#include "messages.h"
#include "movementrecordlist.h"
#include "movementscommands.h"
#include "queryrowsmodel.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "testdatabase.h"
#include "windowtesting.h"

#include <QTest>

#include <optional>
#include <utility>

namespace lumora::test {

// The movement commands and the source tree's templates, once per test program.
inline void ProvideMovementLists()
{
    RegisterMovementsCommands(CommandTable::instance());
    SetReportFolder(TestDatabase::sourceDir() + "/report/");
}

inline void SignInAsAdministrator()
{
    Session::instance().CurrentOperator = QStringLiteral("系统管理员");
}

// The caption and the row count of the list window the request opens.
template <typename Window, typename Request> std::pair<QString, int> OpenedList(const Request &request)
{
    std::pair<QString, int> seen{QString(), -1};
    OnModal<Window>([&](Window *window) { seen = {window->windowTitle(), window->model()->rowCount()}; });
    if (!CommandTable::instance().open(request, {}))
        return {};
    return seen;
}

// The messages of a command or menu item run on the window.
inline QStringList MessagesOf(MovementRecordList &window, const QString &command)
{
    MessagesRecorder messages;
    if (!window.runMenuItem(command))
        window.runCommand(command);
    return messages.texts();
}

// The text of the print menu item's preview (empty when no preview was shown, the messages shown
// instead in *shownMessages); nullopt when pdftotext is missing.
inline std::optional<QString> PrintedText(MovementRecordList &window, const QString &item,
                                          QStringList *shownMessages)
{
    ReportPreviewRecorder preview;
    MessagesRecorder messages;
    window.runMenuItem(item);
    *shownMessages = messages.texts();
    if (preview.shown().size() != 1)
        return QString();
    const std::optional<QString> pdf = ReportPdfText(preview.shown().first().document);
    if (!pdf)
        return std::nullopt;
    return pdf->normalized(QString::NormalizationForm_KC);
}

} // namespace lumora::test
