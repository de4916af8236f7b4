// The combined search as the operator meets it: its defaults and lists on showing, the main
// window's "组合查询(&Z)" listing what it finds (and nothing changed when cancelled), a wrong
// amount refused with the dialog left open, the name completions and the two picker buttons.
#include "assetscommands.h"
#include "commandtable.h"
#include "dateedit.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "registertesting.h"
#include "searchbar.h"
#include "shellfixture.h"
#include "tfrmchoicezcfl.h"
#include "tfrmmain.h"
#include "tfrmzczhsearch.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// FixedClock is set to this day at 9:00 in init. The dialog's date defaults follow from it: every
// start date is kToday.addDays(-30), which is 2026-11-14, and every end date is kToday.
const QDate kToday(2026, 12, 14);

// Looks up a control of the dialog by object name. qobject_cast gives null when no control has
// that name or the control is of another type.
template <typename T> T *field(const Tfrmzczhsearch &dialog, const char *name)
{
    return qobject_cast<T *>(dialog.control(QString::fromLatin1(name)));
}

} // namespace

class TestCombinedSearchWindow : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // The fixture is started and stopped around each test, but the database name is set only once.
    ShellFixture m_fx;
    // The clock sits in a unique_ptr so cleanup can release it before the fixture stops.
    std::unique_ptr<FixedClock> m_clock;

private slots:
    // The asset commands are registered once on the singleton table and serve every test of the
    // run.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        RegisterAssetsCommands(CommandTable::instance());
    }

    // Each test gets two custodians, one category, and three assets. Z1 and Z2 are in category
    // 01.电子设备 under 财务部 (Z2 in its sub-unit 会计科). Z3 is in another category and department.
    // Quantities are 1, 3 and 5.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        m_clock = std::make_unique<FixedClock>(QDateTime(kToday, QTime(9, 0)));
        Execute("INSERT INTO bgry (ygxm, pyjm) VALUES ('张三', 'ZS'), ('李四', 'LS')");
        Execute("INSERT INTO zcfl (id, lb_id, lb_name, pyjm, pid, haschild, last_lb) VALUES "
                "(1, '01', '电子设备', 'DZSB', 0, 0, '01.电子设备')");
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcfl, sybm, zcsl, dj, bgry) VALUES "
                "('Z1', '台式电脑', '01.电子设备', '财务部', 1, 4500, '张三'),"
                "('Z2', '笔记本电脑', '01.电子设备', '财务部/会计科', 3, 6000, '李四'),"
                "('Z3', '办公桌', '02.家具', '行政部', 5, 800, '张三')");
    }

    // Teardown runs in the reverse order of init: the clock is released first, then the fixture
    // stops.
    void cleanup()
    {
        m_clock.reset();
        m_fx.stop();
    }
    void cleanupTestCase() { m_db.drop(); }

    void showsItsDefaultsAndLists()
    {
        // The zdsz captions are renamed before the dialog is built. captionOf then returns the new
        // names, while a field left alone (yz) keeps its own caption.
        Execute("UPDATE zdsz SET new_name = '保修到期' WHERE zd = 'zdyrq1'");
        Execute("UPDATE zdsz SET new_name = '资产卡号' WHERE zd = 'zdywb2'");
        Tfrmzczhsearch dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("资产组合查找"));
        QCOMPARE(dialog.PageControl1->count(), 2);
        QCOMPARE(dialog.PageControl1->tabText(0), QStringLiteral("基础项目"));
        QCOMPARE(dialog.PageControl1->tabText(1), QStringLiteral("自定义项目"));
        QCOMPARE(dialog.PageControl1->currentIndex(), 0);
        QVERIFY(dialog.Opt1->isChecked());
        QVERIFY(!dialog.Check_DaoQi->isChecked());
        // The three date ranges all default to the same 30-day window ending today.
        for (const char *range : {"gzrq", "ccrq", "djrq"}) {
            QCOMPARE(field<DateEdit>(dialog, qPrintable(QStringLiteral("DTP1_") + range))->date(),
                     kToday.addDays(-30));
            QCOMPARE(field<DateEdit>(dialog, qPrintable(QStringLiteral("DTP2_") + range))->date(), kToday);
        }
        QCOMPARE(field<DateEdit>(dialog, "DT1_rqx3")->date(), kToday.addDays(-30));
        QCOMPARE(field<DateEdit>(dialog, "DT2_rqx3")->date(), kToday);
        // Quantity and useful life default to 1. Price and the custom amount szx4 default to 0.
        QCOMPARE(field<QLineEdit>(dialog, "Edtvalue_zcsl")->text(), QStringLiteral("1"));
        QCOMPARE(field<QLineEdit>(dialog, "Edtvalue_synx")->text(), QStringLiteral("1"));
        QCOMPARE(field<QLineEdit>(dialog, "Edtvalue_dj")->text(), QStringLiteral("0"));
        QCOMPARE(field<QLineEdit>(dialog, "Edtvalue_szx4")->text(), QStringLiteral("0"));
        QComboBox *op = field<QComboBox>(dialog, "Cmbtj_jz");
        QStringList items;
        for (int i = 0; i < op->count(); ++i)
            items << op->itemText(i);
        // The blank first entry means "no condition". The five comparisons follow it, and the
        // blank entry is current by default.
        QCOMPARE(items, (QStringList{"", "=", ">", "<", ">=", "<="}));
        QCOMPARE(op->currentText(), QString());
        // The custodian list holds the two people inserted in init, with nothing chosen.
        QCOMPARE(field<QComboBox>(dialog, "Cmbbgry")->count(), 2);
        QCOMPARE(field<QComboBox>(dialog, "Cmbbgry")->currentText(), QString());
        QCOMPARE(field<QComboBox>(dialog, "Cmbzjff")->itemText(3), QStringLiteral("双倍余额递减法"));
        // Only a lower bound is checked for this list.
        QVERIFY(field<QComboBox>(dialog, "Cmbdjr")->count() >= 1);
        QCOMPARE(dialog.captionOf("zdyrq1"), QStringLiteral("保修到期"));
        QCOMPARE(dialog.captionOf("zdywb2"), QStringLiteral("资产卡号"));
        QCOMPARE(dialog.captionOf("yz"), QStringLiteral("原    值"));
    }

    // The button of the search bar opens the dialog; what it finds is what the register lists,
    // in the register's order; cancelling leaves the list alone.
    void theRegisterListsWhatItFinds()
    {
        // The recorder is created before the main window, so it catches messages from all four
        // searches. It must be empty at the end.
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "Z1");
        // OnModal queues its work for the next modal Tfrmzczhsearch. It has to be set up before
        // the click, because the click blocks until the dialog closes.
        OnModal<Tfrmzczhsearch>([](Tfrmzczhsearch *dialog) {
            field<QComboBox>(*dialog, "Cmbzcmc")->setEditText(QStringLiteral("电脑"));
            field<QComboBox>(*dialog, "Cmbtj_zcsl")->setCurrentText(QStringLiteral(">"));
            // An emptied quantity counts as 1. With name 电脑 and quantity > 1, Z1 (quantity 1) is
            // left out and Z3 does not match the name, so only Z2 (quantity 3) remains.
            field<QLineEdit>(*dialog, "Edtvalue_zcsl")->setText(QString()); // left empty: 1
            dialog->SearchBtn->click();
        });
        main.Panel1->Btnzuhe_search->click();
        QCOMPARE(main.shownIds(), QList<qint64>{IdOf("Z2")});

        // Cancelling leaves the list at {Z2}, even though 财务部 would have matched more rows.
        OnModal<Tfrmzczhsearch>([](Tfrmzczhsearch *dialog) {
            field<QLineEdit>(*dialog, "Edtsybm")->setText(QStringLiteral("财务部"));
            dialog->CancelBtn->click();
        });
        main.Panel1->Btnzuhe_search->click();
        QCOMPARE(main.shownIds(), QList<qint64>{IdOf("Z2")});

        // A new dialog is built for each click, so the earlier name and quantity conditions are
        // gone. With Opt2 checked, 财务部 matches Z1 alone and not Z2, whose department is 财务部/会计科.
        OnModal<Tfrmzczhsearch>([](Tfrmzczhsearch *dialog) {
            field<QLineEdit>(*dialog, "Edtsybm")->setText(QStringLiteral("财务部"));
            dialog->Opt2->setChecked(true);
            dialog->SearchBtn->click();
        });
        main.Panel1->Btnzuhe_search->click();
        QCOMPARE(main.shownIds(), QList<qint64>{IdOf("Z1")});

        // With every default in place no condition applies. All three assets come back in the
        // register's order.
        OnModal<Tfrmzczhsearch>([](Tfrmzczhsearch *dialog) { dialog->SearchBtn->click(); });
        main.Panel1->Btnzuhe_search->click();
        QCOMPARE(main.shownIds(), (QList<qint64>{IdOf("Z1"), IdOf("Z2"), IdOf("Z3")}));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(u'|')));
    }

    // A wrong amount on the custom page: the message, the page and field to correct, no search.
    void aWrongAmountKeepsTheDialogOpen()
    {
        // The value goes into szx2 on the second page, while the first page is current. The
        // refusal has to switch pages to point at the field.
        MessagesRecorder messages;
        Tfrmzczhsearch dialog;
        // The dialog is shown and exposed so that its visibility after the refusal is meaningful.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        field<QComboBox>(dialog, "Cmbtj_szx2")->setCurrentText(QStringLiteral("="));
        field<QLineEdit>(dialog, "Edtvalue_szx2")->setText(QStringLiteral("1.2.3"));
        dialog.SearchBtnClick();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("输入的不是货币型数据！请检查。")});
        QVERIFY(dialog.isVisible());
        // condition() stays empty, so no search was handed on.
        QVERIFY(!dialog.condition());
        QCOMPARE(dialog.PageControl1->currentIndex(), 1);
    }

    // A wrong number refused on leaving its field and again when the search runs; the archive's
    // net residual rate alone says the data is invalid, every other amount that it is no amount.
    void aWrongNumberNamesItsFault_data()
    {
        // archive picks the scope the dialog is built with. The same jczl field is refused with
        // one message in the archive and with the other in the register.
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("输入的数据不合法！请检查。");
        const QString notAmount = QStringLiteral("输入的不是货币型数据！请检查。");
        QTest::newRow("archive rate") << true << "jczl" << invalid;
        QTest::newRow("archive price") << true << "dj" << notAmount;
        QTest::newRow("archive value") << true << "yz" << notAmount;
        QTest::newRow("archive depreciation") << true << "ljzj" << notAmount;
        QTest::newRow("archive net value") << true << "jz" << notAmount;
        QTest::newRow("register rate") << false << "jczl" << notAmount;
        QTest::newRow("register value") << false << "yz" << notAmount;
    }
    void aWrongNumberNamesItsFault()
    {
        QFETCH(bool, archive);
        QFETCH(QString, name);
        QFETCH(QString, message);
        MessagesRecorder messages;
        Tfrmzczhsearch dialog(nullptr,
                              archive ? CombinedSearchScope::Archive : CombinedSearchScope::Register);
        dialog.show();
        // The window has to be active for focus changes to reach the fields. Leaving a field is
        // what sets off the first check.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *op = qobject_cast<QComboBox *>(dialog.control("Cmbtj_" + name));
        auto *value = qobject_cast<QLineEdit *>(dialog.control("Edtvalue_" + name));
        op->setCurrentText(QStringLiteral(">"));

        value->setFocus();
        // Focus moves go through the event loop, so the QTRY forms wait for them to arrive.
        QTRY_COMPARE(QApplication::focusWidget(), value);
        value->setText(QStringLiteral("1.2.3"));
        // Moving focus to Edtbz makes the value field lose focus. The message may come only after
        // further events, hence QTRY.
        field<QLineEdit>(dialog, "Edtbz")->setFocus();
        QTRY_COMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        // After the message, focus goes back to the refused field so it can be corrected.
        QTRY_VERIFY(value->hasFocus());

        // Clearing the recorder leaves only the message that the search itself raises.
        messages.clear();
        dialog.SearchBtnClick();
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(!dialog.condition());
    }

    // Leaving the category and custodian fields completes the name; a quote is refused there.
    void namesAreCompletedOnLeaving()
    {
        MessagesRecorder messages;
        Tfrmzczhsearch dialog;
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto *category = field<QLineEdit>(dialog, "Edtzcfl");
        auto *custodian = field<QComboBox>(dialog, "Cmbbgry");
        auto *elsewhere = field<QLineEdit>(dialog, "Edtbz");

        category->setFocus();
        // Lower-case initials are matched against pyjm DZSB. The field then holds lb_name 电子设备,
        // not the last_lb text 01.电子设备 that the picker button fills in.
        category->setText(QStringLiteral("dzsb"));
        elsewhere->setFocus();
        QTRY_COMPARE(category->text(), QStringLiteral("电子设备"));

        custodian->setFocus();
        // ls matches 李四 by pyjm LS. This completion is checked without waiting.
        custodian->setEditText(QStringLiteral("ls"));
        elsewhere->setFocus();
        QCOMPARE(custodian->currentText(), QStringLiteral("李四"));
        QVERIFY(messages.isEmpty());

        custodian->setFocus();
        // A quote is refused with the 失败 caption. The text stays as typed and focus stays in the
        // combo box.
        custodian->setEditText(QStringLiteral("李'"));
        elsewhere->setFocus();
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("保管人员栏内数值里不能出现引号，否则无法快速定位！")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("失败"));
        QCOMPARE(custodian->currentText(), QStringLiteral("李'"));

        // Leaving it again refuses again: emptied, it is left alone.
        QVERIFY(custodian->hasFocus());
        // Emptied, the custodian field raises nothing when focus leaves it. After the clear, the
        // only message recorded is the category's.
        custodian->setEditText(QString());
        messages.clear();
        category->setFocus();
        category->setText(QStringLiteral("电'"));
        elsewhere->setFocus();
        QTRY_COMPARE(messages.texts(),
                     QStringList{QStringLiteral("资产分类栏内数值里不能出现引号，否则无法快速定位！")});
        QTRY_VERIFY(category->hasFocus());
    }

    void pickerButtonsFillTheirFields()
    {
        MessagesRecorder messages;
        // A handler for DepartmentPickRequest is put on the global table and answers with a fixed
        // department. It is withdrawn right after, so later tests do not get it.
        CommandTable::instance().provide<DepartmentPickRequest>(
            [](const DepartmentPickRequest &, const CommandContext &) {
                return std::optional<QString>("财务部/会计科");
            });
        Tfrmzczhsearch dialog;
        dialog.BtnSelectSybm->click();
        QCOMPARE(field<QLineEdit>(dialog, "Edtsybm")->text(), QStringLiteral("财务部/会计科"));
        CommandTable::instance().withdraw<DepartmentPickRequest>();

        // The category button opens the picker modally. Selecting node id 1 and clicking select
        // fills Edtzcfl with that row's last_lb.
        OnModal<Tfrmchoicezcfl>([](Tfrmchoicezcfl *picker) {
            QVERIFY(SelectTreePath(picker->TreeView1, {1}));
            picker->BtnSelectClick();
        });
        dialog.BtnSelectZcfl->click();
        QCOMPARE(field<QLineEdit>(dialog, "Edtzcfl")->text(), QStringLiteral("01.电子设备"));
        QVERIFY(messages.isEmpty());
    }
};

// QTEST_MAIN supplies main and the QApplication. The moc include is needed for the Q_OBJECT class
// in this .cpp.
QTEST_MAIN(TestCombinedSearchWindow)
#include "tst_combinedsearchwindow.moc"
