// The stock statistics and the stock alerts windows on the real database: the lists and their
// footers, the filter's category lookup, the cost price and limits dialogs (right, checks,
// question, write by id), and the prints with what their templates declare.
#include "commandtable.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmdzyhp_kcalert.h"
#include "tfrmdzyhp_kcalert_edit.h"
#include "tfrmdzyhp_kcalert_search.h"
#include "tfrmdzyhp_kctj.h"
#include "tfrmdzyhp_kctj_cbj.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace lumora;

namespace {

// Inserts one consumable item and returns its id by reading the highest id afterwards. That only
// works because each test inserts one row at a time. The cost goes in as text so its decimals
// reach the database unchanged. Both limits default to zero.
qint64 AddItem(const QString &code, const QString &name, int stock, const QString &cost = "0", int upper = 0,
               int lower = 0)
{
    Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj, kcsx, kcxx) VALUES (?, ?, ?, ?, ?, ?)",
            {code, name, stock, cost, upper, lower});
    return QueryValue("SELECT MAX(id) FROM dzyhp").toLongLong();
}

// Collects the wpbh text of every loaded row in display order, so the comparisons check which
// items are listed and also their order.
QStringList Listed(RecordListWindow &window)
{
    QStringList codes;
    const int column = window.model()->columnOf("wpbh");
    for (int row = 0; row < window.model()->rowCount(); ++row)
        codes << window.model()->text(row, column);
    return codes;
}

// The footer is found through the model's column for the field name, not a fixed grid index.
QString Footer(RecordListWindow &window, const QString &field)
{
    return window.grid()->footerText(window.model()->columnOf(field));
}

// The print's preview shown, its template declaring every field of the list and the two texts,
// and the PDF holding the expected texts.
void CheckPrint(RecordListWindow &window, const QString &command, const QString &file,
                const QStringList &expected)
{
    // The company name written here is what the PDF check below expects after the "制表单位：" prefix.
    Execute("UPDATE baseset SET gs_name = '某某单位'");
    ReportPreviewRecorder preview;
    MessagesRecorder messages;
    // Both recorders are live while the command runs, so any message box fails the test and
    // exactly one preview must have been shown.
    window.runCommand(command);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
    QCOMPARE(preview.shown().size(), 1);
    // The template is loaded separately so that each field of the window's model can be checked
    // against the RMDBDataSet1 source. A model column the template does not declare fails here by
    // its name.
    const ReportTemplate report = LoadReportTemplate(ReportTemplatePath(file));
    const ReportDeclaredSource *source = report.declaration.source("RMDBDataSet1");
    QVERIFY(source);
    for (int column = 0; column < window.model()->columnCount(); ++column)
        QVERIFY2(source->fields.contains(window.model()->fieldName(column)),
                 qPrintable(window.model()->fieldName(column)));
    // Exactly these two text slots, in this order, are expected; an extra or renamed slot fails.
    QCOMPARE(report.declaration.texts, QStringList({"Meo_Name", "Meo_hj"}));
    const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
    // Text extraction needs pdftotext. Without it the test is skipped, but only after the template
    // checks above have run.
    if (!pdf)
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Both sides are folded with NFKC, so full-width and half-width forms of the same character
    // compare equal.
    const QString text = pdf->normalized(QString::NormalizationForm_KC);
    for (const QString &line : QStringList{"制表单位：某某单位"} + expected)
        QVERIFY2(text.contains(line.normalized(QString::NormalizationForm_KC)),
                 qPrintable(line + "\n" + text));
}

} // namespace

// Each slot runs on the real test database. It is created once, reset before every test with the
// administrator as operator, and dropped at the end.
class TestStockWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registers the consumables commands on the shared table, which providesTheirRequests
        // checks.
        RegisterConsumablesCommands(CommandTable::instance());
        // Report templates are read from the source tree's report folder, so the print tests load
        // those .rmf files.
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // This runs after the reset, so every test starts as the administrator. The permission
        // tests switch to a new operator later.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    void providesTheirRequests()
    {
        QVERIFY(CommandTable::instance().provides<StockStatisticsRequest>());
        QVERIFY(CommandTable::instance().provides<StockAlertRequest>());
    }

    // Items in stock only; the stock value is quantity × cost and its footer their sum.
    void statisticsListAndFooters()
    {
        // Worked example for the footers: W1 is 3 × 2.5 = 7.5 and W3 is 2 × 1.2345 = 2.469, so
        // kccb sums to 9.969, shown as 9.97. W2 has zero stock and is left out, giving 2 items and
        // a stock of 3 + 2 = 5.
        AddItem("W1", "甲", 3, "2.5");
        AddItem("W2", "乙", 0, "9");
        AddItem("W3", "丙", 2, "1.2345");
        Tfrmdzyhp_kctj window;
        window.show();
        QCOMPARE(Listed(window), QStringList({"W1", "W3"}));
        QCOMPARE(Footer(window, "wpbh"), QString("物品共："));
        QCOMPARE(Footer(window, "wpmc"), QString("2"));
        QCOMPARE(Footer(window, "kcsl"), QString("5"));
        QCOMPARE(Footer(window, "kccb"), QString("9.97")); // 7.5 + 2.469
        // Row 1 is W3. Its own 2.469 is rounded to 2.47, separately from the footer's rounding of
        // the sum.
        QCOMPARE(window.model()->text(1, window.model()->columnOf("kccb")), QString("2.47"));
    }

    void statisticsFilterAndCategoryLookup()
    {
        // Category 900 has pinyin initials DYZZ. Typing the lowercase prefix "dyz" into the
        // editable combo and leaving it is expected to turn the text into the full category name.
        Execute("INSERT INTO dzyhpfl (id, fl_name, pyjm, pid) VALUES (900, '打印纸张', 'DYZZ', 0)");
        AddItem("W1", "A4纸", 3);
        Execute("UPDATE dzyhp SET wpfl = '打印纸张' WHERE wpbh = 'W1'");
        AddItem("W2", "笔", 3);
        Tfrmdzyhp_kctj window;
        window.show();
        // The window must be active for the focus changes to happen. QTRY waits because focus and
        // the lookup arrive through the event loop.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.Cmbwpfl->findText("打印纸张") >= 0);
        window.Cmbwpfl->setFocus();
        QTRY_VERIFY(window.Cmbwpfl->hasFocus());
        window.Cmbwpfl->setEditText("dyz");
        window.Edtcd->setFocus();
        QTRY_COMPARE(window.Cmbwpfl->currentText(), QString("打印纸张"));
        // BtnTj filters by the chosen category, which only W1 has. BtnRefresh then lists
        // everything again and clears the combo.
        window.runCommand("BtnTj");
        QCOMPARE(Listed(window), QStringList({"W1"}));
        window.runCommand("BtnRefresh");
        QCOMPARE(Listed(window), QStringList({"W1", "W2"}));
        QVERIFY(window.Cmbwpfl->currentText().isEmpty());

        MessagesRecorder messages;
        window.Cmbwpfl->setFocus();
        QTRY_VERIFY(window.Cmbwpfl->hasFocus());
        // A quote in the category text gives the warning, with caption "失败", when focus leaves the
        // field.
        window.Cmbwpfl->setEditText("a'b");
        window.Edtcd->setFocus();
        QTRY_COMPARE(messages.texts(), QStringList({"物品分类栏内数值里不能出现引号，否则无法快速定位！"}));
        QCOMPARE(messages.last().message.caption, QString("失败"));
    }

    void costPriceChangedByItsDialog()
    {
        // W1 has stock 4 at cost 2.5. After the change to 3, the stock value footer becomes 4 × 3
        // + 1 × 1 = 13.00.
        const qint64 id = AddItem("W1", "甲", 4, "2.5");
        AddItem("W2", "乙", 1, "1");
        Tfrmdzyhp_kctj window;
        window.show();
        window.grid()->goToId(id);
        MessagesRecorder messages;
        // Inside the modal dialog, the first OK with an empty new price gives the fill-in warning.
        // The second OK brings the question and then the success message, as the expected list
        // shows.
        test::OnModal<Tfrmdzyhp_kctj_cbj>([](Tfrmdzyhp_kctj_cbj *dialog) {
            QCOMPARE(dialog->Edtwpbh->text(), QString("W1"));
            // The old price is shown with two decimals and quoted as 2.50 in the question, while
            // the new price keeps the typed text "3".
            QCOMPARE(dialog->Edtycbj->text(), QString("2.50"));
            dialog->BtnOkClick(); // empty
            dialog->Edtxcbj->setText("3");
            dialog->BtnOkClick();
        });
        window.runCommand("BtnEditCbj");
        QCOMPARE(
            messages.texts(),
            QStringList({"请填写现成本价！", "确实要将该物品成本价由原来的【2.50】元调整为现在的【3】元吗？",
                         "成本价调整成功！"}));
        // cbj is stored with four decimal places, so 3 reads back as 3.0000.
        QCOMPARE(QueryValue("SELECT cbj FROM dzyhp WHERE id = ?", {QVariant(id)}).toString(),
                 QString("3.0000"));
        QCOMPARE(Footer(window, "kccb"), QString("13.00"));

        // Without the right nothing opens.
        messages.clear();
        // This new operator has no rights. runCommand returns false and the refusal is the only
        // message, so the dialog never opens.
        Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
        Session::instance().CurrentOperator = QStringLiteral("无权限");
        QVERIFY(!window.runCommand("BtnEditCbj"));
        QCOMPARE(messages.texts(), QStringList({"对不起，您没有这个权限！"}));
    }

    // Another workstation deleted the item: the write matches nothing and says so.
    void costPriceOfAnItemGone()
    {
        const qint64 id = AddItem("W1", "甲", 4, "2.5");
        Tfrmdzyhp_kctj window;
        window.show();
        window.grid()->goToId(id);
        // The dialog is built directly on the window with W1 current. The table is then emptied
        // before OK, so the update matches no row.
        Tfrmdzyhp_kctj_cbj dialog(window, &window);
        Execute("DELETE FROM dzyhp");
        dialog.Edtxcbj->setText("3");
        MessagesRecorder messages;
        dialog.BtnOkClick();
        // Two messages are expected, the last reporting the missing record, and the dialog ends
        // rejected.
        QCOMPARE(messages.count(), 2);
        QVERIFY2(messages.last().message.text.contains("要修改的记录已不存在"),
                 qPrintable(messages.last().message.text));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void statisticsPrint()
    {
        AddItem("W1", "甲物品", 3, "2.5");
        AddItem("W2", "乙物品", 2, "1");
        Tfrmdzyhp_kctj window;
        window.show();
        // Expects the record count, an item name and the total stock value 3 × 2.5 + 2 × 1 = 9.50.
        CheckPrint(window, "BtnPrint", "kctj_info.rmf", {"单据总数：2", "甲物品", "9.50"});
    }

    // Limits changed so that the item no longer alerts: it stays until the list is read again.
    void limitsChangedStayUntilRefresh()
    {
        // W1 has both limits at zero and is listed as alerting. W2, with 50 between 10 and 100, is
        // not. The footer shows the label and the listed stock of 50.
        const qint64 id = AddItem("W1", "甲", 50);
        AddItem("W2", "乙", 50, "0", 100, 10);
        Tfrmdzyhp_kcalert window;
        window.show();
        QCOMPARE(Listed(window), QStringList({"W1"}));
        QCOMPARE(Footer(window, "wpbh"), QString("超警戒物品"));
        QCOMPARE(Footer(window, "kcsl"), QString("50"));
        MessagesRecorder messages;
        // Clearing the upper limit gives the empty-field warning. With 100 and 10 set, the
        // question and the success message follow.
        test::OnModal<Tfrmdzyhp_kcalert_edit>([](Tfrmdzyhp_kcalert_edit *dialog) {
            QCOMPARE(dialog->Edtkcsx->text(), QString("0"));
            dialog->Edtkcsx->clear();
            dialog->BtnOkClick();
            dialog->Edtkcsx->setText("100");
            dialog->Edtkcxx->setText("10");
            dialog->BtnOkClick();
        });
        // Emitting the grid's double-click signal for row 0 opens the limits dialog.
        emit window.grid()->rowDoubleClicked(0);
        QCOMPARE(messages.texts(), QStringList({"库存上限数值不能为空！", "确实要修改该物品的库存警戒值吗？",
                                                "库存警戒数值修改成功！"}));
        QCOMPARE(
            QueryValue("SELECT CONCAT(kcsx, '/', kcxx) FROM dzyhp WHERE id = ?", {QVariant(id)}).toString(),
            QString("100/10"));
        // The row stays listed but shows the new upper limit, updated in place. Only TBtnRefresh
        // re-runs the query and drops it, since 50 now lies within 10..100.
        QCOMPARE(Listed(window), QStringList({"W1"}));
        QCOMPARE(window.model()->text(0, window.model()->columnOf("kcsx")), QString("100"));
        window.runCommand("TBtnRefresh");
        QCOMPARE(Listed(window), QStringList({}));
    }

    void alertSearchExactAndFuzzy()
    {
        // W1 and W2 alert with zero stock and zero limits. W3 shares W1's name but is within its
        // limits, so no search can list it.
        AddItem("W1", "纸", 0);
        AddItem("W2", "打印纸", 0);
        AddItem("W3", "纸", 50, "0", 100, 10);
        Tfrmdzyhp_kcalert window;
        window.show();
        // Opt1 is the default. Switching to Opt2 with "纸" lists only W1, whose name equals it. A
        // fresh dialog left on Opt1 also lists W2, whose name contains it.
        test::OnModal<Tfrmdzyhp_kcalert_search>([](Tfrmdzyhp_kcalert_search *dialog) {
            QVERIFY(dialog->Opt1->isChecked());
            dialog->Edtwpmc->setText("纸");
            dialog->Opt2->setChecked(true);
            dialog->BtnSearchClick();
        });
        window.runCommand("TBtnSearch");
        QCOMPARE(Listed(window), QStringList({"W1"}));
        test::OnModal<Tfrmdzyhp_kcalert_search>([](Tfrmdzyhp_kcalert_search *dialog) {
            dialog->Edtwpmc->setText("纸");
            dialog->BtnSearchClick();
        });
        window.runCommand("TBtnSearch");
        QCOMPARE(Listed(window), QStringList({"W1", "W2"}));
    }

    void alertPrint()
    {
        AddItem("W1", "甲物品", 0);
        Tfrmdzyhp_kcalert window;
        window.show();
        // With one alerting item the count is 1; no stock value is checked for this print.
        CheckPrint(window, "TBtnPrint", "kcalert_info.rmf", {"单据总数：1", "甲物品"});
    }
};

QTEST_MAIN(TestStockWindows)
#include "tst_stockwindows.moc"
