// A click in a search box selects its whole text; the box destroyed while it has the focus is
// destroyed cleanly (its filter sees the focus leave a widget that is no longer a line edit:
// UndefinedBehaviorSanitizer, scripts/sanitize.sh, reported the downcast).
#include "selectallonclick.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace lumora;

class TestSelectAllOnClick : public QObject {
    Q_OBJECT

private slots:
    void clickSelectsAllThenDestroyedWithFocus()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(QStringLiteral("资产编号"));
        layout->addWidget(field);
        layout->addWidget(new QLineEdit);
        SelectAllOnClick(field);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        QTRY_COMPARE(field->selectedText(), QStringLiteral("资产编号"));
        QVERIFY(field->hasFocus());
        delete field;
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestSelectAllOnClick)
#include "tst_selectallonclick.moc"
