// The repair windows on the real database: the register's request opens the entry on its asset;
// the cost on leaving and on saving (an empty cost stored as 0 even when the save comes first);
// the saved repair's voucher beside an identical repair; the records list's modify stepping
// through the list (a stored date it cannot read kept), a record deleted meanwhile, delete,
// search, the empty-list messages and the printed list with its count.
#include "assetrequests.h"
#include "commandtable.h"
#include "datagrid.h"
#include "dateedit.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "movementfixture.h"
#include "movementscommands.h"
#include "movementsearchdialog.h"
#include "printtesting.h"
#include "queryrowsmodel.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmzcwx.h"
#include "tfrmzcwx_info.h"
#include "tfrmzcwx_info_search.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace lumora;

namespace {

// The fixed clock's day. A new repair entry shows it in DTxlrq and stores it as xlrq.
const QDate kToday(2026, 12, 14);

// The date and cost are passed as text, so a date that is no calendar date, such as 2026-02-30, is
// handed to the table as written. Reason, situation, parts and approver are the same for every
// inserted repair.
qint64 InsertRepair(const char *zcbh, const char *xlrq, const char *wxfy, const char *bz)
{
    SqlQuery insert(
        QStringLiteral("INSERT INTO zc_wx (zcbh, xlrq, xlyy, wxqk, wxfy, pjsm, pzr, bz)"
                       " VALUES (?, ?, '风扇坏', '已修好', ?, '风扇', '王五', ?)"),
        {QString::fromUtf8(zcbh), QString::fromUtf8(xlrq), QString::fromUtf8(wxfy), QString::fromUtf8(bz)});
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

QString Stored(const QString &sql, qint64 id)
{
    // Runs the query with the id bound and returns the first value as text.
    return QueryValue(sql, {id}).toString();
}

QString PdfOf(const ReportPreviewRecorder &preview)
{
    // Both the PDF text and the expected strings are NFKC-normalized before comparing, so
    // compatibility forms such as full-width punctuation match. An empty string is returned when
    // no PDF text can be extracted.
    const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
    return pdf ? pdf->normalized(QString::NormalizationForm_KC) : QString();
}

} // namespace

class TestRepairWindows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    std::unique_ptr<test::FixedClock> m_clock;
    // The id of ZC001, which init inserts fresh for every test; the register's request opens the
    // entry on it.
    qint64 m_asset = 0;

    // The register fields the entry receives. No cost is among them, so the cost field starts from
    // the window's own default, "0".
    AssetFieldTexts prefill() const
    {
        return {{"zcbh", "ZC001"}, {"zcmc", "电脑"}, {"ggxh", "X1"}, {"sybm", "办公室"}, {"syqk", "在用"}};
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The movements commands are registered once so that CommandTable::open can serve the
        // requests; reports are read from the delivered folder until cleanupTestCase clears it.
        RegisterMovementsCommands(CommandTable::instance());
        SetReportFolder(test::DeliveredReports());
    }
    void init()
    {
        // Every test starts from a reset database, the same operator and clock, a company name the
        // printed headers show, and the assets ZC001 and ZC002.
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        m_clock = std::make_unique<test::FixedClock>(QDateTime(kToday, QTime(9, 0)));
        Execute(QStringLiteral("UPDATE baseset SET gs_name = '某某公司'"));
        m_asset = test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC002"), QStringLiteral("打印机"));
    }
    void cleanup() { m_clock.reset(); }
    void cleanupTestCase()
    {
        SetReportFolder({});
        m_database.drop();
    }

    void theRequestOpensTheEntryOnTheAsset()
    {
        QStringList shown;
        // The callback records the modal entry's state when it opens: its title, the prefilled
        // fields, cost "0", today's date, print disabled, and the first navigation button hidden.
        test::OnModal<Tfrmzcwx>([&](Tfrmzcwx *dialog) {
            shown << dialog->windowTitle() << dialog->Edtzcbh->text() << dialog->Edtzcmc->text()
                  << dialog->Edtsybm->text() << dialog->Edtsyqk->text() << dialog->Edtwxfy->text()
                  << dialog->DTxlrq->date().toString(Qt::ISODate)
                  << QString::number(dialog->BtnPrint->isEnabled())
                  << QString::number(dialog->navigation.first->isVisible());
        });
        QVERIFY(CommandTable::instance().open(SingleMovementRequest{MovementKind::Repair, m_asset, prefill()},
                                              {}));
        QCOMPARE(shown, (QStringList{"资产维修登记", "ZC001", "电脑", "办公室", "在用", "0", "2026-12-14",
                                     "0", "0"}));
    }

    // The cost field on leaving it, then the save; "save first" saves while the field still has
    // the focus, as the accelerator of "确定(&S)" does.
    void costOnLeavingAndSaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QStringList>("messages");
        // left is the cost field's text after the save. A stored value is read back through CAST
        // AS CHAR, so 12.5 reads as "12.5000".
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        const QString saved = QStringLiteral("资产维修记录登记成功！");
        const QString notCurrency = QStringLiteral("输入的不是货币型数据！请检查。");
        QTest::newRow("emptied, left") << "" << true << "0" << QStringList{saved} << "0.0000";
        QTest::newRow("emptied, save first") << "" << false << "0" << QStringList{saved} << "0.0000";
        QTest::newRow("12.5") << "12.5" << true << "12.5" << QStringList{saved} << "12.5000";
        // Leaving the field with "1.2.3" gives the field's own message and then the save's
        // message; with save first, only the save's message appears.
        QTest::newRow("1.2.3") << "1.2.3" << true << "1.2.3"
                               << QStringList{notCurrency, "维修费用栏里输入的不是货币型数据！请检查。"}
                               << "";
        QTest::newRow("1.2.3, save first")
            << "1.2.3" << false << "1.2.3" << QStringList{"维修费用栏里输入的不是货币型数据！请检查。"} << "";
    }
    void costOnLeavingAndSaving()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leave);
        QFETCH(QString, left);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        MessagesRecorder recorder;
        Tfrmzcwx dialog(prefill());
        dialog.show();
        // The window must be active before the focus can be set; QTRY_COMPARE waits until the cost
        // field really holds the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.Edtxlyy->setText(QStringLiteral("风扇坏"));
        dialog.Edtwxfy->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog.Edtwxfy);
        dialog.Edtwxfy->setText(typed);
        // Moving the focus away and processing events lets the field's leave handling run before
        // the save; without this the save runs while the field still has focus.
        if (leave) {
            dialog.Edtpzr->setFocus();
            QCoreApplication::processEvents();
        }
        dialog.BtnSaveClick();
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(dialog.Edtwxfy->text(), left);
        // When nothing is stored, the table stays empty and the entry stays open for a correction:
        // save enabled, print disabled.
        if (stored.isEmpty()) {
            QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_wx")), 0);
            QVERIFY(dialog.BtnSave->isEnabled());
            QVERIFY(!dialog.BtnPrint->isEnabled());
            return;
        }
        QCOMPARE(
            Stored(QStringLiteral("SELECT CAST(wxfy AS CHAR) FROM zc_wx WHERE id = ?"), dialog.savedId()),
            stored);
        QCOMPARE(Stored(QStringLiteral("SELECT xlrq FROM zc_wx WHERE id = ?"), dialog.savedId()),
                 QStringLiteral("2026-12-14"));
        // One opening records one repair: it can only be printed now.
        QVERIFY(!dialog.BtnSave->isEnabled());
        QVERIFY(!dialog.Edtxlyy->isEnabled());
        QVERIFY(!dialog.Edtwxfy->isEnabled());
        QVERIFY(!dialog.DTxlrq->isEnabled());
        QVERIFY(dialog.BtnPrint->isEnabled());
    }

    void reasonOfBlanksIsRefused()
    {
        MessagesRecorder recorder;
        Tfrmzcwx dialog(prefill());
        // A reason of blanks alone counts as empty, and no row is written.
        dialog.Edtxlyy->setText(QStringLiteral("   "));
        dialog.BtnSaveClick();
        QCOMPARE(recorder.texts(), QStringList{"请填写修理原因！"});
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_wx")), 0);
    }

    // Two repairs alike in asset, date, reason, situation, parts and approver: the voucher of the
    // one just saved shows it alone, under "制表单位：" and the company.
    void voucherShowsOnlyItsRepair()
    {
        // The earlier repair shares asset, date, reason, situation, parts and approver with the
        // one saved next and differs only in cost and remark, so only "另一次维修" tells whether the
        // voucher picked up the wrong row.
        InsertRepair("ZC001", "2026-12-14", "99", "另一次维修");
        Execute(QStringLiteral("UPDATE zc_wx SET pjsm = '风扇', pzr = '王五'"));
        MessagesRecorder recorder;
        ReportPreviewRecorder preview;
        Tfrmzcwx dialog(prefill());
        dialog.Edtxlyy->setText(QStringLiteral("风扇坏"));
        dialog.Edtwxqk->setText(QStringLiteral("已修好"));
        dialog.Edtpjsm->setText(QStringLiteral("风扇"));
        dialog.Edtpzr->setText(QStringLiteral("王五"));
        dialog.Edtwxfy->setText(QStringLiteral("35.5"));
        dialog.Edtbz->setText(QStringLiteral("这一次维修"));
        dialog.BtnSaveClick();
        QCOMPARE(recorder.texts(), QStringList{"资产维修记录登记成功！"});
        dialog.BtnPrintClick();
        QCOMPARE(preview.shown().size(), 1);
        // Skips when pdftotext cannot be run, because the voucher text can only be checked through
        // it.
        if (!test::ReportPdfText(preview.shown().first().document))
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = PdfOf(preview);
        for (const char *expected : {"制表单位：某某公司", "资产维修凭证", "这一次维修", "35.50", "电脑"})
            QVERIFY2(text.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(QString::fromUtf8(expected) + "\n" + text));
        QVERIFY2(!text.contains(QStringLiteral("另一次维修")), qPrintable(text));
    }

    void templatesHoldTheirFields()
    {
        // Loads both delivered templates, the single voucher and the records list, and expects no
        // field problems in either.
        for (const char *name : {"zcwx.rmf", "zcwx_info.rmf"}) {
            const ReportTemplate report =
                LoadReportTemplate(test::DeliveredReports() + QString::fromLatin1(name));
            QCOMPARE(test::TemplateFieldProblems(report), QStringList());
        }
    }

    // The list's modify steps through the list; a stored date that is no date shows blank, the
    // record's other fields show in full, and the save keeps the stored date.
    void modifyStepsAndKeepsAnUnreadableDate()
    {
        // The list's row order is not fixed here, so the test finds the first record's row and
        // steps to the other one with next or prior, whichever applies.
        const qint64 first = InsertRepair("ZC001", "2026-12-01", "150", "第一条");
        const qint64 bad = InsertRepair("ZC002", "2026-02-30", "12.5", "日期坏的");
        Tfrmzcwx_info window;
        window.show();
        QVERIFY(window.grid()->goToId(first));
        const int firstRow = window.grid()->currentRow();
        QVERIFY(window.model()->rowId(1 - firstRow) == bad);
        MessagesRecorder recorder;
        QStringList shown;
        test::OnModal<Tfrmzcwx>([&](Tfrmzcwx *dialog) {
            shown << dialog->windowTitle() << dialog->Edtwxfy->text()
                  << QString::number(dialog->BtnPrint->isEnabled());
            if (firstRow == 0)
                dialog->navigation.next->click();
            else
                dialog->navigation.prior->click();
            // After the step the dialog shows the second record, ZC002 with cost 12.5; its date
            // 2026-02-30 shows blank and is still stored unchanged after the save.
            shown << dialog->Edtzcbh->text() << dialog->Edtzcmc->text() << dialog->Edtwxfy->text()
                  << dialog->Edtbz->text() << dialog->DTxlrq->text().trimmed();
            dialog->Edtbz->setText(QStringLiteral("改过了"));
            dialog->BtnSaveClick();
            shown << QString::number(dialog->BtnPrint->isEnabled());
        });
        // The expected list reads: modify title, the first record's cost "150", print disabled on
        // opening, then the stepped-to record's fields, and print enabled after its save.
        QVERIFY(window.runCommand(QStringLiteral("TBtnModify")));
        QCOMPARE(shown, (QStringList{"资产维修记录修改", "150", "0", "ZC002", "打印机", "12.5", "日期坏的",
                                     "", "1"}));
        QCOMPARE(recorder.texts(), QStringList{"该资产维修记录修改成功！"});
        QCOMPARE(Stored(QStringLiteral("SELECT xlrq FROM zc_wx WHERE id = ?"), bad),
                 QStringLiteral("2026-02-30"));
        QCOMPARE(Stored(QStringLiteral("SELECT bz FROM zc_wx WHERE id = ?"), bad), QStringLiteral("改过了"));
        QCOMPARE(Stored(QStringLiteral("SELECT bz FROM zc_wx WHERE id = ?"), first),
                 QStringLiteral("第一条"));
        // The list shows the change at once, on the record the dialog ended on.
        QCOMPARE(window.grid()->currentId(), bad);
        QCOMPARE(window.currentText(QStringLiteral("bz")), QStringLiteral("改过了"));
    }

    // Another workstation deleted the record while it was on screen: the save fails.
    void modifyOfADeletedRecordFails()
    {
        const qint64 id = InsertRepair("ZC001", "2026-12-01", "150", "第一条");
        Tfrmzcwx_info window;
        window.show();
        QVERIFY(window.grid()->goToId(id));
        MessagesRecorder recorder;
        test::OnModal<Tfrmzcwx>([&](Tfrmzcwx *dialog) {
            // The record is deleted from inside the open dialog, after the dialog has loaded it,
            // so the save meets a row that is gone.
            Execute(QStringLiteral("DELETE FROM zc_wx WHERE id = ?"), {id});
            dialog->Edtbz->setText(QStringLiteral("改过了"));
            dialog->BtnSaveClick();
            QVERIFY(!dialog->BtnPrint->isEnabled());
        });
        QVERIFY(window.runCommand(QStringLiteral("TBtnModify")));
        QCOMPARE(recorder.count(), 1);
        QVERIFY2(recorder.texts().first().contains(QStringLiteral("要修改的记录已不存在")),
                 qPrintable(recorder.texts().join('|')));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_wx")), 0);
    }

    void deleteAfterASearchBringsBackTheWholeList()
    {
        const qint64 first = InsertRepair("ZC001", "2026-12-01", "150", "第一条");
        const qint64 second = InsertRepair("ZC002", "2026-12-02", "0", "第二条");
        const qint64 third = InsertRepair("ZC002", "2026-12-03", "1", "第三条");
        Tfrmzcwx_info window;
        window.show();
        // The search leaves only ZC002's two repairs. Deleting the second (day 2) must reload the
        // whole list: of three rows, first and third remain, so the list shows 2 rows, not the 1
        // left under the search.
        QVERIFY(window.loadList({QStringLiteral("zc_wx.zcbh = ?"), {QStringLiteral("ZC002")}}));
        QVERIFY(window.grid()->goToId(second));
        MessagesRecorder recorder;
        QVERIFY(window.runCommand(QStringLiteral("TBtnDelete")));
        QCOMPARE(recorder.texts(), QStringList{"确实要删除资产【打印机】在〖2026-12-02〗的这条维修记录吗？"});
        QCOMPARE(window.model()->rowCount(), 2);
        QCOMPARE(test::Count(
                     QStringLiteral("SELECT COUNT(*) FROM zc_wx WHERE id IN (%1, %2)").arg(first).arg(third)),
                 2);

        // Gone meanwhile: said, nothing else deleted.
        QVERIFY(window.grid()->goToId(third));
        // The third record is deleted behind the list's back. The second message reports that it
        // is already gone, and only the first repair remains.
        Execute(QStringLiteral("DELETE FROM zc_wx WHERE id = ?"), {third});
        recorder.clear();
        QVERIFY(window.runCommand(QStringLiteral("TBtnDelete")));
        QCOMPARE(recorder.texts().value(1),
                 QStringLiteral("资产“ZC002”的这条维修记录已经不存在（已在别处被删除）！"));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_wx")), 1);
    }

    void searchByCost()
    {
        InsertRepair("ZC001", "2026-12-01", "150", "第一条");
        InsertRepair("ZC002", "2026-12-02", "0", "第二条");
        Tfrmzcwx_info window;
        window.show();
        MessagesRecorder recorder;
        Tfrmzcwx_info_search search(&window, &window);
        // The search dialog's cost edit keeps the member name Edtjysl, but its objectName is
        // Edtwxfy and it starts at "0".
        QCOMPARE(search.Edtjysl->objectName(), QStringLiteral("Edtwxfy"));
        QCOMPARE(search.Edtjysl->text(), QStringLiteral("0"));
        // With "<>" and an empty cost the search is refused and the list keeps both rows. With "<>
        // 0" only the repair with cost 150 remains, so the footer sum is 150.00.
        search.Cmbjysl_tj->setCurrentText(QStringLiteral("<>"));
        search.Edtjysl->clear();
        search.SearchBtnClick();
        QCOMPARE(recorder.texts(), QStringList{"请输入维修费用！"});
        QCOMPARE(window.model()->rowCount(), 2);
        search.Edtjysl->setText(QStringLiteral("0"));
        search.SearchBtnClick();
        QCOMPARE(window.model()->rowCount(), 1);
        QCOMPARE(window.currentText(QStringLiteral("bz")), QStringLiteral("第一条"));
        // The footer's sum follows the rows shown.
        QCOMPARE(window.grid()->footerText(window.model()->columnOf(QStringLiteral("wxfy"))),
                 QStringLiteral("150.00"));
    }

    void emptyListRefusesBeforeTheRight_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("messages");
        // On an empty list, modify shows nothing, while each other command names the missing data.
        QTest::newRow("modify does nothing") << "TBtnModify" << QStringList{};
        QTest::newRow("delete") << "TBtnDelete" << QStringList{"表格内没有要删除的资产维修数据！"};
        QTest::newRow("export") << "TBtnExport" << QStringList{"表格内没有要导出的资产维修数据！"};
        QTest::newRow("report") << "pop_print_zcwxinfo"
                                << QStringList{"表格内没有要打印的资产维修情况数据！"};
        QTest::newRow("vouchers") << "pop_print_zcwxpz"
                                  << QStringList{"表格内没有要打印的资产维修情况数据！"};
    }
    void emptyListRefusesBeforeTheRight()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, messages);
        // The edit and delete rights are removed, so each expected message proves the empty-list
        // check comes before the rights check. Each command is tried as a menu item first and then
        // as a command.
        Execute(QStringLiteral("UPDATE operator SET zcgl_zcwx_info_edit = 0, zcgl_zcwx_info_del = 0"));
        Tfrmzcwx_info window;
        window.show();
        MessagesRecorder recorder;
        if (!window.runMenuItem(command))
            window.runCommand(command);
        QCOMPARE(recorder.texts(), messages);
    }

    // The report and the vouchers print every listed repair; the report under "制表单位：" with
    // the count of rows printed, the vouchers under the company line without it.
    void listPrints()
    {
        InsertRepair("ZC001", "2026-12-01", "150", "第一条");
        InsertRepair("ZC002", "2026-12-02", "12.5", "第二条");
        QString title;
        // Opening the records request must show the list window modally under its title; the
        // callback only records that title.
        test::OnModal<Tfrmzcwx_info>([&](Tfrmzcwx_info *window) { title = window->windowTitle(); });
        QVERIFY(CommandTable::instance().open(RepairRecordsRequest{}, {}).has_value());
        QCOMPARE(title, QStringLiteral("资产维修情况查询"));

        Tfrmzcwx_info window;
        window.show();
        ReportPreviewRecorder preview;
        MessagesRecorder recorder;
        QVERIFY(window.runMenuItem(QStringLiteral("pop_print_zcwxinfo")));
        QVERIFY(window.runMenuItem(QStringLiteral("pop_print_zcwxpz")));
        QVERIFY2(recorder.isEmpty(), qPrintable(recorder.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 2);
        const ReportTemplate delivered = LoadReportTemplate(test::DeliveredReports() + "zcwx_info.rmf");
        // Only Meo_Name and Meo_count are filled into the delivered list template. The count is 2,
        // and the sum of the costs is 150 + 12.5 = 162.50.
        QCOMPARE(test::FilledTexts(delivered, preview.shown().at(0).document.reportTemplate()),
                 (QStringList{"Meo_Name", "Meo_count"}));
        const std::optional<QString> report = test::ReportPdfText(preview.shown().at(0).document);
        if (!report)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString listed = report->normalized(QString::NormalizationForm_KC);
        for (const char *expected :
             {"制表单位：某某公司", "资产维修情况表", "共打印记录数：2", "162.50", "第一条", "第二条"})
            QVERIFY2(listed.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(QString::fromUtf8(expected) + "\n" + listed));
        // Reached only after the report's PDF text was extracted. The vouchers carry the company
        // line but no printed-record count.
        const QString vouchers =
            test::ReportPdfText(preview.shown().at(1).document)->normalized(QString::NormalizationForm_KC);
        for (const char *expected : {"制表单位：某某公司", "第一条", "第二条"})
            QVERIFY2(vouchers.contains(QString::fromUtf8(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(QString::fromUtf8(expected) + "\n" + vouchers));
        QVERIFY(!vouchers.contains(QStringLiteral("共打印记录数")));
    }
};

// Creates the application object the windows and modal dialogs need and runs every private slot.
QTEST_MAIN(TestRepairWindows)
#include "tst_repairwindows.moc"
