// The supplier account windows on the real database: the payables and refunds lists with their
// payment and refund dialog (checks, question, rows written, the lists updated in place), their
// search, lines and notes; and the suppliers' running totals by name.
#include "commandtable.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "db.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "session.h"
#include "settlementdialog.h"
#include "supplierledgerlines.h"
#include "onefieldsearchdialog.h"
#include "supplierledgerwindow.h"
#include "testdatabase.h"
#include "tfrmgys_bill_info.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace lumora;

namespace {

// Inserts a purchase stock-in for supplier G1 and returns its id as the highest id. The unpaid
// amount is total − paid computed with Money, e.g. 100.005 − 30 = 70.005, so the three figures
// agree.
qint64 AddStockIn(const QString &number, const QString &total, const QString &paid, const QString &way)
{
    // Both parse results are dereferenced, so the arguments must be valid amounts.
    const Money unpaid = *Money::parse(total) - *Money::parse(paid);
    Execute("INSERT INTO rkd (rkdh, rkrq, gysbh, gysmc, fkfs, rklx, yfje, yf, wfje) "
            "VALUES (?, '2026-12-01', 'G1', '甲公司', ?, '采购入库', ?, ?, ?)",
            {number, way, total, paid, unpaid.toSqlText()});
    return QueryValue("SELECT MAX(id) FROM rkd").toLongLong();
}

// Inserts a return stock-out to supplier "甲公司". With an empty code it becomes an issue to a
// department and a person, with no supplier name. The total goes into both ytje and wtje.
qint64 AddReturn(const QString &number, const QString &code, const QString &way, const QString &total)
{
    Execute("INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, lybm, lyr, tkfs, cklx, ytje, wtje) "
            "VALUES (?, '2026-12-02', ?, ?, ?, ?, ?, '退货', ?, ?)",
            {number, code, code.isEmpty() ? QString("") : QString("甲公司"),
             code.isEmpty() ? QString("办公室") : QString(""), code.isEmpty() ? QString("赵六") : QString(""),
             way, total, total});
    return QueryValue("SELECT MAX(id) FROM ckd").toLongLong();
}

// Texts of one field for every loaded row, in display order.
QStringList Column(RecordListWindow &window, const QString &field)
{
    QStringList texts;
    const int column = window.model()->columnOf(field);
    for (int row = 0; row < window.model()->rowCount(); ++row)
        texts << window.model()->text(row, column);
    return texts;
}

QString Compatible(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// The preview's text as pdftotext reads it, full-width forms folded; empty without the tool.
QString PdfOf(const ReportPreviewRecorder &preview)
{
    // first() relies on the caller having already checked that one preview was shown.
    const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
    return pdf ? Compatible(*pdf) : QString();
}

} // namespace

class TestSupplierAccountWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterConsumablesCommands(CommandTable::instance());
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    // Every test starts on a reset database with the administrator as operator.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    void providesTheirRequests()
    {
        QVERIFY(CommandTable::instance().provides<SupplierAccountsRequest>());
        QVERIFY(CommandTable::instance().provides<SupplierPayablesRequest>());
        QVERIFY(CommandTable::instance().provides<SupplierRefundsRequest>());
    }

    // A part payment from the payables: the figures as stored, the question, the payment listed
    // under the document and the document's row changed in place.
    void partPaymentFromThePayables()
    {
        // The settled document is listed second, after RK202612010002, which is the only one with
        // anything to pay.
        AddStockIn("RK202612010001", "50", "50", "现付");
        const qint64 id = AddStockIn("RK202612010002", "100.005", "30", "挂帐");
        SupplierLedgerWindow window(SettlementKind::Payment);
        window.show();
        QCOMPARE(Column(window, "rkdh"), (QStringList{"RK202612010002", "RK202612010001"}));
        QVERIFY(window.grid()->goToId(id));
        // The selected document has no payments yet, so the settlements list is empty.
        QCOMPARE(window.settlementsModel()->rowCount(), 0);

        MessagesRecorder messages;
        // Answers the coming confirmation with Yes so that the payment is written.
        messages.answerNext(QMessageBox::Yes);
        test::OnModal<SettlementDialog>([](SettlementDialog *dialog) {
            QCOMPARE(dialog->objectName(), QString("frmghsyfk_fk"));
            QCOMPARE(dialog->Lbldjh->text(), QString("RK202612010002"));
            QCOMPARE(dialog->Lblgysmc->text(), QString("甲公司"));
            // Labels round to two places, so 100.005 shows 100.01 and the unpaid 70.005 shows
            // 70.01. The amount field keeps 70.005, so accepting it would settle exactly and leave
            // 0.00.
            QCOMPARE(dialog->Lblzje->text(), QString("100.01"));
            QCOMPARE(dialog->Lblwjs->text(), QString("70.01"));
            QCOMPARE(dialog->Edtamount->text(), QString("70.005")); // exact, to settle in full
            QCOMPARE(dialog->Lblsy->text(), QString("0.00"));
            QVERIFY(dialog->Lbldh->text().startsWith("FK"));
            dialog->Cmbjsr->setEditText("李四");
            dialog->Edtamount->setText("25");
            dialog->Edtbz->setText("首付");
            // A picture of the dialog for a look by eye, where a folder is given.
            if (const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR"); !folder.isEmpty())
                dialog->grab().save(folder + "/payment_dialog.png");
            // OK is pressed with a real mouse click here, unlike the direct slot calls in
            // dialogChecks.
            QTest::mouseClick(dialog->Btnok, Qt::LeftButton);
        });
        window.runCommand("TBtnFukuan");
        // Paying 25 leaves 70.005 − 25 = 45.005, quoted rounded as 45.01.
        QCOMPARE(messages.texts(),
                 (QStringList{"本次付款【25】元，剩余【45.01】元未付，是否确认？", "本次付款操作成功！"}));
        // Stored with four decimals: paid 30 + 25 = 55 and unpaid 45.005. The way stays 挂帐 because
        // the document is still not settled.
        QCOMPARE(QueryValue("SELECT CONCAT_WS('/', yf, wfje, fkfs) FROM rkd WHERE id = ?", {id}).toString(),
                 QString("55.0000/45.0050/挂帐"));
        // The current row now holds the exact 45.005, updated in place. The new payment appears
        // under the document with the handler typed in the dialog.
        const int row = window.grid()->currentRow();
        QCOMPARE(window.model()->money(row, window.model()->columnOf("wfje")), *Money::parse(u"45.005"));
        QCOMPARE(window.settlementsModel()->rowCount(), 1);
        QCOMPARE(window.settlementsModel()->text(0, window.settlementsModel()->columnOf("jsr")),
                 QString("李四"));
    }

    // The opener's refusals: a settled document, a stock-out without a supplier.
    void openersRefuse()
    {
        // A fully paid document is refused when TBtnFukuan runs.
        const qint64 paid = AddStockIn("RK202612010001", "50", "50", "现付");
        SupplierLedgerWindow payables(SettlementKind::Payment);
        payables.show();
        payables.grid()->goToId(paid);
        MessagesRecorder messages;
        payables.runCommand("TBtnFukuan");
        QCOMPARE(messages.texts(), QStringList{"该笔入库单已经付过款了！"});

        // A stock-out with no supplier code: both the refund and its print are refused with
        // warnings.
        AddReturn("CK202612020001", "", "", "0");
        SupplierLedgerWindow refunds(SettlementKind::Refund);
        refunds.show();
        messages.clear();
        refunds.runCommand("TBtnTuiKuan");
        refunds.runCommand("TBtnPrint");
        QCOMPARE(messages.texts(), (QStringList{"该笔出库单没有退货给供应商，不存在退款！",
                                                "该笔出库单没有退货给供应商，不存在退款情况打印！"}));
        QVERIFY(messages.messages.at(0).message.icon == MessageIcon::Warning);

        // With the table emptied and the list refreshed, the refusal becomes the empty-list
        // message.
        Execute("DELETE FROM ckd");
        refunds.runCommand("TBtnRefresh");
        messages.clear();
        refunds.runCommand("TBtnTuiKuan");
        QCOMPARE(messages.texts(), QStringList{"表格内没有要退款的出库单数据！"});
    }

    // The dialog's own checks, in their order; No at the question writes nothing.
    void dialogChecks()
    {
        const qint64 id = AddReturn("CK202612020001", "G1", "挂帐", "80");
        // Built directly for a return of 80 with nothing refunded. The amount field carries the
        // refund name Edtbctk.
        SettlementDialog dialog(SettlementKind::Refund, id, nullptr);
        QCOMPARE(dialog.Edtamount->objectName(), QString("Edtbctk"));
        MessagesRecorder messages;
        // The checks come in this order: empty amount, 80.01 above the 80 still unrefunded,
        // missing handler, then the question. Answering No leaves gysytkinfo empty.
        dialog.Edtamount->clear();
        dialog.BtnokClick();
        dialog.Edtamount->setText("80.01");
        dialog.BtnokClick();
        dialog.Edtamount->setText("30");
        dialog.BtnokClick();
        dialog.Cmbjsr->setEditText("李四");
        messages.answerNext(QMessageBox::No);
        dialog.BtnokClick();
        QCOMPARE(messages.texts(),
                 (QStringList{"请填写本次退款金额！", "本次退款金额不能超过未退金额！", "请填写经手人！",
                              "本次退款【30】元，剩余【50.00】元未退，是否确认？"}));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysytkinfo").toInt(), 0);
        // Settled elsewhere since the dialog opened: refused as stored.
        Execute("UPDATE ckd SET yt = 80, wtje = 0, tkfs = '现付'");
        messages.clear();
        messages.answerNext(QMessageBox::Yes);
        dialog.BtnokClick();
        QCOMPARE(messages.texts().last(), QString("该笔出库单已经退过款了！"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysytkinfo").toInt(), 0);
    }

    // The search dialog: a field first, then its value under the switch.
    void searchThroughTheDialog()
    {
        AddStockIn("RK202612010001", "50", "50", "现付");
        AddStockIn("RK202612010002", "60", "0", "挂帐");
        SupplierLedgerWindow window(SettlementKind::Payment);
        window.show();
        MessagesRecorder messages;
        test::OnModal<OneFieldSearchDialog>([](OneFieldSearchDialog *dialog) {
            // Nine fields are offered. Searching without choosing one gives the warning and keeps
            // the dialog open for the steps that follow.
            QCOMPARE(dialog->TiaoJianCmb->count(), 9);
            dialog->SearchBtnClick();
            // Index 4 swaps the text edit for the Cmbfkfs combo with two values. With Opt2 and 挂帐,
            // only the unpaid document matches.
            dialog->TiaoJianCmb->setCurrentIndex(4);
            QCOMPARE(dialog->Cmbvalue->objectName(), QString("Cmbfkfs"));
            QVERIFY(dialog->Cmbvalue->isVisibleTo(dialog) && !dialog->SearchStrEdt->isVisibleTo(dialog));
            QCOMPARE(dialog->Cmbvalue->count(), 2);
            dialog->Cmbvalue->setEditText("挂帐");
            dialog->Opt2->setChecked(true);
            dialog->SearchBtnClick();
        });
        window.runCommand("TBtnSearch");
        QCOMPARE(messages.texts(), QStringList{"请选择查询依据！"});
        QCOMPARE(Column(window, "rkdh"), QStringList{"RK202612010002"});
        // Refresh drops the search and lists both documents again.
        window.runCommand("TBtnRefresh");
        QCOMPARE(Column(window, "rkdh").size(), 2);
    }

    // The payable note: the payments' sum in words, not the payable total.
    void payableNoteShowsThePaymentsInWords()
    {
        Execute("UPDATE baseset SET gs_name = '某某单位'");
        // 24680.97 is paid in two payments, 24000 and 680.97. The note spells that sum in words
        // and shows the total 30000.00 and the remainder 30000 − 24680.97 = 5319.03.
        const qint64 id = AddStockIn("RK202612010001", "30000", "24680.97", "挂帐");
        Execute("INSERT INTO gysyfkinfo (fkdh, fkrq, gysmc, fkje, rkdh) VALUES "
                "('FK202612010001', '2026-12-01', '甲公司', 24000, 'RK202612010001'), "
                "('FK202612050001', '2026-12-05', '甲公司', 680.97, 'RK202612010001')");
        SupplierLedgerWindow window(SettlementKind::Payment);
        window.show();
        window.grid()->goToId(id);
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        window.runCommand("TBtnPrint");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const ReportTemplate report = LoadReportTemplate(ReportTemplatePath("gysyfk.rmf"));
        // Each named text slot must be declared in the payable template.
        for (const char *text : {"Meo_Name", "Meo_Gys", "Meo_Rklx", "Meo_Rkdh", "Meo_Hj", "Meo_Bz",
                                 "Meo_fkfs", "Meo_yfje", "Meo_yf", "Meo_wfje"})
            QVERIFY2(report.declaration.texts.contains(text), text);
        // PdfOf returns empty without pdftotext, and the text checks are then skipped.
        const QString pdf = PdfOf(preview);
        if (pdf.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (const QString &line : {QString("人民币大写：贰万肆仟陆佰捌拾元玖角柒分"), QString("某某单位"),
                                    QString("30000.00"), QString("5319.03"), QString("680.97")})
            QVERIFY2(pdf.contains(Compatible(line)), qPrintable(line + "\n" + pdf));
    }

    // The refund note of a document without refunds: "整" alone after the prefix.
    void refundNoteWithoutRefunds()
    {
        // Nothing has been refunded on this return yet.
        AddReturn("CK202612020001", "G1", "挂帐", "80");
        SupplierLedgerWindow window(SettlementKind::Refund);
        window.show();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        window.runCommand("TBtnPrint");
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const QString pdf = PdfOf(preview);
        if (pdf.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY2(pdf.contains(Compatible("人民币大写：整")), qPrintable(pdf));
    }

    // The lines of a return show its supplier; those of an issue who took them. A draft under the
    // same number is not listed.
    void linesOfADocument()
    {
        AddReturn("CK202612020001", "G1", "挂帐", "80");
        AddReturn("CK202612020002", "", "", "0");
        // The first document gets two lines, W1 and W9. The W9 line's ckid_bak differs from the
        // document number, and the test expects only W1 to be listed.
        Execute("INSERT INTO ckinfo (ckdh, wpbh, sl, ckid_bak) VALUES ('CK202612020001', 'W1', 1, "
                "'CK202612020001'), "
                "('CK202612020001', 'W9', 1, 'CK202612020001PC-9'), ('CK202612020002', 'W2', 2, "
                "'CK202612020002')");
        SupplierLedgerLines ret(SettlementKind::Refund, "CK202612020001");
        ret.show();
        QCOMPARE(Column(ret, "wpbh"), QStringList{"W1"});
        // Reports whether a field's column is hidden in a lines window's grid.
        const auto hidden = [](SupplierLedgerLines &lines, const char *field) {
            return lines.grid()->view()->isColumnHidden(lines.model()->columnOf(field));
        };
        // For a return the recipient column is hidden and the supplier shown. For an issue it is
        // the other way round, and the refund way and handler are hidden as well.
        QVERIFY(hidden(ret, "lyr") && !hidden(ret, "gysmc"));
        SupplierLedgerLines issue(SettlementKind::Refund, "CK202612020002");
        issue.show();
        QVERIFY(!hidden(issue, "lyr") && hidden(issue, "gysmc") && hidden(issue, "tkfs") &&
                hidden(issue, "jsr"));
        // The issue's print shows the recipient and department headings, with the values from
        // AddReturn's empty-code branch.
        ReportPreviewRecorder preview;
        issue.runCommand("TBtnPrint");
        QCOMPARE(preview.shown().size(), 1);
        const QString pdf = PdfOf(preview);
        if (pdf.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (const QString &line : {QString("领用人"), QString("领用部门"), QString("赵六"),
                                    QString("办公室"), QString("单据总数：1")})
            QVERIFY2(pdf.contains(Compatible(line)), qPrintable(line + "\n" + pdf));
    }

    // Opened on a supplier's name it lists that name alone; "刷新" lists every supplier; a name
    // typed in part matches nothing.
    void balancesByName()
    {
        // Two suppliers with unpaid amounts of 6 and 5.
        Execute("INSERT INTO gyszl (bh, mc) VALUES ('G1', '甲公司'), ('G2', '乙公司')");
        Execute("INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje) VALUES ('G1', '甲公司', 10, 4, 6), "
                "('G2', '乙公司', 5, 0, 5)");
        // Opened on "甲公司", the window lists only G1, while the combo still offers both names.
        Tfrmgys_bill_info window("甲公司");
        window.show();
        QCOMPARE(Column(window, "gysbh"), QStringList{"G1"});
        QCOMPARE(window.Cmbgys->count(), 2);
        QCOMPARE(window.Cmbgys->currentText(), QString("甲公司"));
        window.runCommand("TBtnRefresh");
        QCOMPARE(Column(window, "gysbh"), (QStringList{"G1", "G2"}));
        // The footer sums unpaid amounts across the suppliers listed: 6 + 5 = 11.00.
        QCOMPARE(window.grid()->footerText(window.model()->columnOf("wfzje")), QString("11.00"));
        // Setting the edit text filters the list with no command. A partial name lists nothing;
        // the full name lists G2.
        window.Cmbgys->setEditText("乙");
        QCOMPARE(Column(window, "gysbh"), QStringList{});
        window.Cmbgys->setEditText("乙公司");
        QCOMPARE(Column(window, "gysbh"), QStringList{"G2"});
    }
};

QTEST_MAIN(TestSupplierAccountWindows)
#include "tst_supplieraccountwindows.moc"
