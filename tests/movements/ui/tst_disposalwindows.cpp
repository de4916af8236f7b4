// The disposal windows as the operator meets them: the register's command opens the single
// disposal or the batch over its basket, the saves with their messages, the register after
// them, the vouchers on paper, a lend saved while the window was open, the basket's pop-up
// commands and its emptying on close.
#include "commandtable.h"
#include "datagrid.h"
#include "dateedit.h"
#include "db.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "lendsave.h"
#include "messages.h"
#include "movementscommands.h"
#include "printtesting.h"
#include "registertesting.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "shellfixture.h"
#include "testdatabase.h"
#include "tfrmmain.h"
#include "tfrmzcgl_zcql.h"
#include "tfrmzcgl_zcql_batch.h"
#include "windowtesting.h"
#include "workstations.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

const QDate kToday(2026, 5, 31);

// The clock is held at 9:00 on this date in init, and every expected disposal number below, such
// as QL202605310002, carries it; changing the date changes those expectations.
int stored(const char *sql)
{
    // Takes the first column of the first row of a query on the main database as an int; the tests
    // use it only for COUNT(*) checks.
    return QueryValue(QString::fromUtf8(sql)).toInt();
}

// Counts the basket table tempzcql in the scratch database; -1 when the query yields no row, so a
// failed read differs from an empty basket.
int basketRows()
{
    QSqlQuery query(TempDb());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM tempzcql"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Sets the two values every save here needs: a method typed as free text, which is not one of the
// two in qlfs_set, and a person whose name holds a quote, so the tests see that quote survive the
// save, the stored rows and the voucher.
void fillDisposal(DisposalFields &fields)
{
    fields.Cmbqlfs->setEditText(QStringLiteral("自定方式"));
    fields.Edtqlr->setText(QStringLiteral("O'Neil"));
}

} // namespace

class TestDisposalWindows : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;
    // Held by pointer so init gives each test a fresh clock and cleanup drops it before the
    // scratch database and the shell are stopped.
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        // Registers the movements commands once, so that the register's "Menu_zcgl_zcql" command
        // can open the disposal windows.
        RegisterMovementsCommands(CommandTable::instance());
        // Vouchers load their templates from the delivered report folder; cleanupTestCase sets it
        // back to empty.
        SetReportFolder(DeliveredReports());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // The basket lives in the scratch database under the fixture's folder; the connection must
        // succeed before the basket is emptied on the next line.
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        // Clears any basket rows left by an earlier test, so the batch lists only what the
        // register selected.
        QSqlQuery(TempDb()).exec(QStringLiteral("DELETE FROM tempzcql"));
        m_clock = std::make_unique<FixedClock>(QDateTime(kToday, QTime(9, 0)));
        Execute("UPDATE baseset SET gs_name = '某某公司'");
        // Exactly two methods remain, which is the "2" the single window reports for its list.
        Execute("DELETE FROM qlfs_set");
        Execute("INSERT INTO qlfs_set (qlfs) VALUES ('报废'), ('出售')");
        // Three assets, ZC001 to ZC003, named 电脑1 to 电脑3 from the last character of the number,
        // each with quantity 5, department 办公室, place 库房 and keeper 张三. These are the values the
        // windows are expected to copy.
        for (const char *zcbh : {"ZC001", "ZC002", "ZC003"})
            Execute(
                "INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, syqk, cfdd, bgry, zcsl) VALUES (?, ?, 'T-1', "
                "'办公室', '在用', '库房', '张三', 5)",
                {QString::fromUtf8(zcbh), QStringLiteral("电脑") + QString::fromUtf8(zcbh).right(1)});
    }

    void cleanup()
    {
        // The clock goes first, then the scratch connection, then the shell, reversing the order
        // of init.
        m_clock.reset();
        DisconnectTempDb();
        m_fx.stop();
    }
    void cleanupTestCase()
    {
        SetReportFolder({});
        m_db.drop();
    }

    // "资产清理" on the current asset: its fields from the register, the methods' list, the
    // number for the date; the save says so, takes the row off the register and locks the
    // window; the voucher prints this disposal alone (the company name alone, a quote kept).
    void singleDisposalFromTheRegister()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // An earlier disposal of the same number and values, its card still archived.
        Execute("INSERT INTO qlzcinfo (zcbh, zcmc) VALUES ('ZC002', '旧电脑')");
        // Records an earlier disposal numbered QL202605310001 on the same day with the same
        // values, so the window must propose 0002. LAST_INSERT_ID() points it at the card inserted
        // just before, so these two statements must stay in this order.
        Execute(
            "INSERT INTO zc_ql (zcbh, qlrq, qlfs, qlr, ql_id, qlzcinfo_id) VALUES ('ZC002', '2026-05-31', "
            "'自定方式', 'O''Neil', 'QL202605310001', LAST_INSERT_ID())");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        TfrmMain main;
        // Makes ZC002 the register's current row, which the command then disposes of.
        ShowRegister(main, "ZC002");
        QStringList shown;
        QString printed;
        // The callback runs when the disposal window opens modally. It is registered before the
        // trigger at the end, and it finishes by clicking exit.
        OnModal<Tfrmzcgl_zcql>([&](Tfrmzcgl_zcql *disposal) {
            // Captured before anything is typed: the title, the copied fields, the two methods
            // with none chosen, print disabled as "0", and the proposed number.
            shown << disposal->windowTitle() << disposal->Edtzcbh->text() << disposal->Edtzcmc->text()
                  << disposal->Edtsybm->text() << disposal->Edtcfdd->text() << disposal->Edtbgry->text()
                  << QString::number(disposal->fields.Cmbqlfs->count())
                  << disposal->fields.Cmbqlfs->currentText()
                  << QString::number(disposal->BtnPrint->isEnabled()) << disposal->fields.number();
            // A day back, with no disposal on 05-30, gives QL202605300001. The date is then
            // restored so the save uses the 05-31 number.
            disposal->fields.DTqlrq->setDate(kToday.addDays(-1));
            shown << disposal->fields.number();
            disposal->fields.DTqlrq->setDate(kToday);
            fillDisposal(disposal->fields);
            disposal->BtnSaveClick();
            // After the save, both the save button and the person field are locked as "0", print
            // is enabled, and the number stays QL202605310002.
            shown << QString::number(disposal->BtnSave->isEnabled())
                  << QString::number(disposal->fields.Edtqlr->isEnabled())
                  << QString::number(disposal->BtnPrint->isEnabled()) << disposal->fields.number();
            disposal->BtnPrintClick();
            // Without a preview, printed stays empty and the checks below fail instead of reading
            // a missing entry.
            if (!previews.shown().isEmpty())
                printed = ReportPdfText(previews.shown().first().document).value_or(QString());
            disposal->BtnExit->click();
        });
        main.command(QStringLiteral("Menu_zcgl_zcql"))->trigger();
        QCOMPARE(shown, QStringList({"资产清理", "ZC002", "电脑2", "办公室", "库房", "张三", "2", "", "0",
                                     "QL202605310002", "QL202605300001", "0", "0", "1", "QL202605310002"}));
        QCOMPARE(messages.texts(), QStringList{"资产清理登记成功！"});
        // The disposed ZC002 leaves the register, and only ZC001 and ZC003 are shown.
        QCOMPARE(main.shownIds(), (QList<qint64>{IdOf("ZC001"), IdOf("ZC003")}));
        // Two rows with identical values, the earlier one and the new one. The voucher can
        // therefore be told apart only by its number, as checked below.
        QCOMPARE(
            stored(
                "SELECT COUNT(*) FROM zc_ql WHERE zcbh = 'ZC002' AND qlfs = '自定方式' AND qlr = 'O''Neil'"),
            2);
        QVERIFY2(printed.contains("QL202605310002") && !printed.contains("QL202605310001"),
                 qPrintable(printed));
        QVERIFY(printed.contains("电脑2") && !printed.contains("旧电脑"));
        QVERIFY(printed.contains("某某公司"));
        // The company name appears without the "制表单位：" label.
        QVERIFY(!printed.contains("制表单位："));
        QVERIFY2(printed.contains("O'Neil"), qPrintable(printed));
    }

    // A lend saved at another workstation after the window opened refuses the save; the window
    // stays as it was and nothing is written.
    void lendSavedAfterTheWindowOpenedRefuses()
    {
        MessagesRecorder messages;
        const qint64 asset = IdOf("ZC001");
        // The window is built directly over ZC001 with a field map, not through the register.
        Tfrmzcgl_zcql disposal(asset, {{"zcbh", "ZC001"}, {"zcmc", "电脑1"}});
        fillDisposal(disposal.fields);
        // The lend goes through a separate workstation connection after the window was built. The
        // compare that follows requires it to have been committed before the save is tried.
        const QStringList lent = RunAsWorkstations(m_db.name(), {[&](QSqlDatabase db) {
                                                       return CommitOrRefusal(db, [&] {
                                                           LendInput lend;
                                                           lend.jcrq = kToday;
                                                           lend.jybm = QStringLiteral("财务部");
                                                           lend.jysl = QStringLiteral("1");
                                                           LendSave(db).lend(asset, lend, QString());
                                                           return QStringLiteral("lent");
                                                       });
                                                   }});
        QCOMPARE(lent, QStringList{"lent"});
        disposal.BtnSaveClick();
        // The refusal names the asset by its number and name.
        QCOMPARE(messages.texts(),
                 QStringList{"该资产(编号：“ZC001”，名称：“电脑1”)借出过，暂时不能被清理！"});
        // The window stays editable with print off. No disposal row and no archived card are
        // written, and all three assets remain.
        QVERIFY(disposal.BtnSave->isEnabled());
        QVERIFY(!disposal.BtnPrint->isEnabled());
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_ql"), 0);
        QCOMPARE(stored("SELECT COUNT(*) FROM qlzcinfo"), 0);
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), 3);
    }

    // Three selected rows: the batch over the basket, one unticked; the save disposes of two
    // under one number and the register reloads; the print stamps them and drops the third;
    // closing empties the basket.
    void batchOverTheBasket()
    {
        MessagesRecorder messages;
        // Every question is answered Yes: the one on opening the batch and the one before the
        // save.
        messages.setDefaultAnswer(QMessageBox::Yes);
        ReportPreviewRecorder previews;
        TfrmMain main;
        ShowRegister(main, "ZC001");
        // All three rows are selected, so the command opens the batch over a basket rather than
        // the single window.
        main.DBGridEh1->view()->selectAll();
        QStringList listed;
        QList<qint64> registerAfterSave;
        int basketAfterPrint = -1;
        OnModal<Tfrmzcgl_zcql_batch>([&](Tfrmzcgl_zcql_batch *batch) {
            for (int i = 0; i < batch->ListView1->topLevelItemCount(); ++i)
                listed << batch->ListView1->topLevelItem(i)->text(0) + u'/' +
                              batch->ListView1->topLevelItem(i)->text(5);
            // Unticks the second row, ZC002, so only ZC001 and ZC003 are disposed of.
            batch->setTicked(1, false);
            fillDisposal(batch->fields);
            batch->BtnSaveClick();
            // The register is read inside the modal callback, after the save and before the batch
            // closes.
            registerAfterSave = main.shownIds();
            batch->BtnPrintClick();
            // After the print the basket holds only the two disposed rows.
            basketAfterPrint = basketRows();
            batch->BtnExit->click();
        });
        const QList<qint64> kept = {IdOf("ZC002")};
        main.command(QStringLiteral("Menu_zcgl_zcql"))->trigger();
        QCOMPARE(listed, QStringList({"ZC001/库房", "ZC002/库房", "ZC003/库房"}));
        // The messages are the question on opening, counting all 3 selected rows, then the
        // question before the save, then the success message.
        QCOMPARE(messages.texts(),
                 QStringList({"确实要批量清理表格中选中的这些资产吗？  (共计：3条)",
                              "确实要批量清理表格内选择的资产吗？", "资产批量清理登记成功！"}));
        QCOMPARE(registerAfterSave, kept);
        // Both disposals share QL202605310001, the day's first number, since no disposal existed
        // yet.
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_ql WHERE ql_id = 'QL202605310001' AND qlr = 'O''Neil'"), 2);
        // Each disposal row links to an archived card of its own asset number.
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_ql JOIN qlzcinfo ON qlzcinfo.id = zc_ql.qlzcinfo_id"
                        " AND qlzcinfo.zcbh = zc_ql.zcbh"),
                 2);
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_ql WHERE zcbh = 'ZC002'"), 0);
        QCOMPARE(basketAfterPrint, 2);
        QCOMPARE(previews.shown().size(), 1);
        const ReportRows &rows = previews.shown().first().document.data().rows(0);
        QCOMPARE(Column(rows, "ql_id"), QStringList({"QL202605310001", "QL202605310001"}));
        QCOMPARE(Column(rows, "qlr"), QStringList({"O'Neil", "O'Neil"}));
        // Connects to the scratch database again before reading it; once the batch has closed the
        // basket is expected to be empty.
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        QCOMPARE(basketRows(), 0);
    }

    // The pop-up commands over an empty list and the batch's first check.
    void popUpCommands()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        // Built over an empty basket, because init cleared tempzcql.
        Tfrmzcgl_zcql_batch batch;
        batch.show();
        batch.pop_select_allClick();
        batch.pop_select_unallClick();
        batch.pop_delete_selectClick();
        batch.pop_delete_allClick();
        batch.BtnSaveClick();
        batch.reject();
        // One refusal per call, in call order. The two removal commands share the same text, and
        // the save gives the batch's first check.
        QCOMPARE(messages.texts(),
                 QStringList({"表格内没有要选择的待清理资产！", "表格内没有要取消的待清理资产！",
                              "表格内没有要移除的待清理资产！", "表格内没有要移除的待清理资产！",
                              "表格内没有要准备要清理的资产！"}));
    }

    // The vouchers' fields are those their sources declare, within the paper.
    void templatesHoldTheirFields()
    {
        for (const char *name : {"zcql.rmf", "zcql_batch.rmf"}) {
            const ReportTemplate report = LoadReportTemplate(DeliveredReports() + QString::fromLatin1(name));
            QCOMPARE(TemplateFieldProblems(report), QStringList());
        }
    }
};

QTEST_MAIN(TestDisposalWindows)
#include "tst_disposalwindows.moc"
