// The attached-equipment entry dialog opened from the attached-assets panel: each mode's caption
// and fields, the amount on leaving the quantity or the price, adding one after another, stepping
// through the list in edit mode, and each save shown in the panel at once.
#include "accessorypanel.h"
#include "assetscommands.h"
#include "commandtable.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmfszc_add.h"
#include "windowtesting.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Z1 gets three attached rows in `init`; Z3 has none, which the copy test uses for its empty case.
const CurrentAsset kComputer{"Z1", "台式电脑", "T100", "2025-01-10", "A/B", "张三"};
const CurrentAsset kChair{"Z3", "椅子", "", "", "", ""};

// Every row is attached to Z1. Price and total are passed as text so their decimals reach the
// table as written: 3 × 33.333 = 99.999.
void addRow(const char *number, const char *name, int quantity, const char *price, const char *total)
{
    Execute("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, sggxh, sjldw, `ssl`, sdj, szje, sdjrq, sbz) "
            "VALUES ('Z1', ?, ?, 'M', '个', ?, ?, ?, '2025-03-01', '旧备注')",
            {QString::fromUtf8(number), QString::fromUtf8(name), quantity, price, total});
}

// The dialog's nine field texts in a fixed order, with the date as year-month-day, so one list
// comparison covers a whole mode's defaults.
QStringList accessoryFields(const Tfrmfszc_add &dialog)
{
    return {dialog.Edtfszcbh->text(),   dialog.Edtfszcmc->text(),
            dialog.Edtfszcggxh->text(), dialog.Cmbfszcjldw->currentText(),
            dialog.Edtsl->text(),       dialog.Edtdj->text(),
            dialog.Edtzje->text(),      dialog.DTdjrq->date().toString("yyyy-MM-dd"),
            dialog.Edtbz->text()};
}

// Leaves the field through the keyboard focus, as the operator does.
void leave(QLineEdit *field, QWidget *next)
{
    // The field has to hold the focus first; only then does moving it to `next` give the field a
    // focus-out, and the dialog's on-leave arithmetic runs from there.
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    next->setFocus();
    // Delivers the focus change before the caller reads the recomputed fields.
    QCoreApplication::processEvents();
}

} // namespace

class TestAccessoryWindow : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Pins "today" for each test, so the date field's default is known; it is reset in `cleanup`.
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        // Registered once, so the panel's actions reach the dialog in every test.
        RegisterAssetsCommands(CommandTable::instance());
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        // The session is reset for each test and an operator set, so no session state carries over
        // between tests.
        Session::reset();
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        // Two units give the unit list exactly two entries, and three rows give edit mode a list
        // to step through.
        Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES ('Z1', '台式电脑'), ('Z3', '椅子')");
        Execute("INSERT INTO jldw_set (jldw) VALUES ('个'), ('台')");
        addRow("F1", "键盘", 2, "50", "100");
        addRow("F2", "鼠标", 3, "33.333", "99.999");
        addRow("F3", "显示器", 1, "1200", "1200");
    }
    void cleanup() { m_clock.reset(); }
    void cleanupTestCase() { m_db.drop(); }

    // Two new rows one after another: each shows in the panel at once, the dialog stays open
    // and clears itself for the next.
    void addingOneAfterAnother()
    {
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        QStringList shownInPanel;
        QStringList cleared;
        QString caption;
        bool numberFocused = false;
        // `OnModal` runs the lambda while the dialog is open, during the trigger below. A failed
        // check inside it only leaves the lambda, so the captured values are compared again
        // afterwards.
        OnModal<Tfrmfszc_add>([&](Tfrmfszc_add *dialog) {
            caption = dialog->windowTitle();
            // Add mode hides the step buttons.
            QVERIFY(!dialog->Btnnext->isVisible());
            QCOMPARE(accessoryFields(*dialog),
                     QStringList({"", "", "", "", "1", "0", "0", "2026-12-14", ""}));
            QCOMPARE(dialog->Edtzcmc->text(), QStringLiteral("台式电脑"));
            QCOMPARE(dialog->Cmbfszcjldw->count(), 2);
            // Two saves in one opening. After each, the panel's current row is read at once, to
            // show it updated without a reload.
            for (const char *name : {"扫描仪", "音箱"}) {
                dialog->Edtfszcbh->setText(QStringLiteral("N-") + QString::fromUtf8(name));
                dialog->Edtfszcmc->setText(QString::fromUtf8(name));
                dialog->Edtsl->setText("3");
                dialog->Edtdj->setText("12.5");
                // The amount is computed on leaving the price: 3 × 12.5 = 37.5.
                leave(dialog->Edtdj, dialog->Edtbz);
                QCOMPARE(dialog->Edtzje->text(), QStringLiteral("37.5"));
                dialog->BtnSaveClick();
                shownInPanel << panel.currentRow()->szcmc;
                cleared = accessoryFields(*dialog);
                numberFocused = dialog->Edtfszcbh->hasFocus();
            }
        });
        // Opens the dialog; this returns only after the lambda has run and the dialog has closed.
        panel.TBtn_AddFszc->trigger();
        QCOMPARE(caption, QStringLiteral("新增附属资产设备资料"));
        QCOMPARE(messages.texts(),
                 QStringList({"附属资产设备〖扫描仪〗资料录入成功！", "附属资产设备〖音箱〗资料录入成功！"}));
        QCOMPARE(shownInPanel, QStringList({"扫描仪", "音箱"}));
        QCOMPARE(cleared, QStringList({"", "", "", "", "1", "0", "0", "2026-12-14", ""}));
        QVERIFY(numberFocused);
        // Three seeded rows plus the two added ones.
        QCOMPARE(panel.rowCount(), 5);
        QCOMPARE(panel.currentRow()->szcmc, QStringLiteral("音箱"));
        // The stored amount has four decimals, so 37.5 reads back as 37.5000.
        QCOMPARE(QueryValue("SELECT szje FROM zc_fssb WHERE szcmc = '扫描仪'").toString(),
                 QStringLiteral("37.5000"));
    }

    // Leaving the quantity empty makes it 1 and the amount the unit price.
    void emptyQuantityOnLeaving()
    {
        MessagesRecorder messages;
        AccessoryEntryRequest request;
        request.asset = kComputer;
        // Built straight from a request, without the panel, so only the dialog's own field rules
        // take part.
        Tfrmfszc_add dialog(request);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edtdj->setText("12.5");
        // Leaving the price with the default quantity of 1 first; then the quantity is emptied and
        // left.
        leave(dialog.Edtdj, dialog.Edtsl);
        dialog.Edtsl->clear();
        leave(dialog.Edtsl, dialog.Edtbz);
        // An emptied quantity becomes 1, and the amount becomes 1 × 12.5.
        QCOMPARE(dialog.Edtsl->text(), QStringLiteral("1"));
        QCOMPARE(dialog.Edtzje->text(), QStringLiteral("12.5"));
        QVERIFY(messages.isEmpty());
    }

    // Copy takes every field of the current row (the second, with price 33.333) except the number,
    // and uses the clock's day for the date. An asset with no rows gets the plain-add defaults.
    void copyAddPrefill_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("from the current row")
            << true << QStringList({"", "鼠标", "M", "个", "3", "33.333", "99.999", "2026-12-14", "旧备注"});
        QTest::newRow("asset without attached rows")
            << false << QStringList({"", "", "", "", "1", "0", "0", "2026-12-14", ""});
    }
    void copyAddPrefill()
    {
        QFETCH(bool, withRows);
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(withRows ? kComputer : kChair);
        // Row 1 asked of an asset without rows still opens the dialog, blank.
        panel.setCurrentRow(1);
        QString caption;
        QStringList fields;
        OnModal<Tfrmfszc_add>([&](Tfrmfszc_add *dialog) {
            caption = dialog->windowTitle();
            fields = accessoryFields(*dialog);
        });
        panel.TBtn_Copy_AddFszc->trigger();
        QCOMPARE(caption, QStringLiteral("复制--新增 附属资产设备资料"));
        QTEST(fields, "fields");
        QVERIFY(messages.isEmpty());
    }

    // Edit steps through the panel's list; a step past either end says so and changes nothing;
    // a save changes the row shown and the panel shows it at once.
    void editStepsThroughTheList()
    {
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        // Editing starts from the first row, so the first step back reaches the start of the list.
        panel.setCurrentRow(0);
        QStringList names;
        QStringList afterSave;
        OnModal<Tfrmfszc_add>([&](Tfrmfszc_add *dialog) {
            QVERIFY(dialog->Btnnext->isVisible());
            names << dialog->windowTitle() << dialog->Edtfszcmc->text();
            // Stepping forward loads the next row and moves the panel's current row with it.
            dialog->BtnnextClick();
            names << dialog->Edtfszcmc->text() << panel.currentRow()->szcmc;
            dialog->BtnlastClick();
            names << dialog->Edtfszcmc->text();
            dialog->Edtfszcmc->setText("改过的");
            // A step past the last row only shows a message, so the typed name stays in the field.
            dialog->BtnnextClick(); // past the last: the fields stay as they are
            names << dialog->Edtfszcmc->text();
            // Stepping to the first row reloads it and drops the unsaved typed name; the step back
            // from there shows the "first record" message and changes nothing.
            dialog->BtnfirstClick();
            dialog->BtnpreClick();
            names << dialog->Edtfszcmc->text() << panel.currentRow()->szcmc;
            dialog->BtnnextClick();
            dialog->Edtfszcmc->setText("无线鼠标");
            // The save writes the second row under its own number, and the panel shows the new
            // name at once.
            dialog->BtnSaveClick();
            afterSave << panel.currentRow()->szcmc << dialog->Edtfszcmc->text();
            // Saved again without a new number: not refused by its own stored number.
            dialog->BtnSaveClick();
        });
        panel.TBtn_EditFszc->trigger();
        // Caption, then the names after each step: first, second (dialog and panel), last, the
        // unsaved text, first (dialog and panel).
        QCOMPARE(names, QStringList({"修改附属资产设备资料", "键盘", "鼠标", "鼠标", "显示器", "改过的",
                                     "键盘", "键盘"}));
        QCOMPARE(afterSave, QStringList({"无线鼠标", "无线鼠标"}));
        // The two boundary messages come first, then one success message for each of the two
        // saves.
        QCOMPARE(messages.texts(), QStringList({"已经到最后一条数据记录！", "已经到第一条数据记录！",
                                                "附属资产设备〖无线鼠标〗资料修改成功！",
                                                "附属资产设备〖无线鼠标〗资料修改成功！"}));
        QCOMPARE(QueryValue("SELECT szcmc FROM zc_fssb WHERE szcbh = 'F2'").toString(),
                 QStringLiteral("无线鼠标"));
        // The text typed before the step past the end was never stored.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_fssb WHERE szcmc = '改过的'").toInt(), 0);
    }

    // The quote is refused before anything is asked of the database; the number keeps the focus.
    void quotedNumberRefused()
    {
        MessagesRecorder messages;
        AccessoryEntryRequest request;
        request.asset = kComputer;
        Tfrmfszc_add dialog(request);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // Both fields hold a quote, but only the number is refused, with one message.
        dialog.Edtfszcbh->setText("F1'");
        dialog.Edtfszcmc->setText("O'Neil");
        dialog.Edtbz->setFocus();
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList{"附属资产设备编号中不能出现引号！"});
        QTRY_VERIFY(dialog.Edtfszcbh->hasFocus());
        // Nothing was saved, and the table still holds the three seeded rows.
        QCOMPARE(dialog.lastSaved(), qint64(0));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_fssb").toInt(), 3);
    }
};

QTEST_MAIN(TestAccessoryWindow)
#include "tst_accessorywindow.moc"
