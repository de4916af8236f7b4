// The transfer windows as the operator meets them: the register's command opens the single
// transfer or the batch over its basket, the saves with their messages, the register showing the
// move, the vouchers on paper, the records list's modify, delete, search and prints.
#include "commandtable.h"
#include "datagrid.h"
#include "dateedit.h"
#include "db.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "messages.h"
#include "movementscommands.h"
#include "printtesting.h"
#include "queryrowsmodel.h"
#include "registertesting.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "shellfixture.h"
#include "testdatabase.h"
#include "tfrmmain.h"
#include "tfrmzcgl_zcdb.h"
#include "tfrmzcgl_zcdb_batch.h"
#include "tfrmzcgl_zcdb_info.h"
#include "tfrmzcgl_zcdb_search.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QAction>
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

// Exercises the transfer windows both through the main window shell and on their own: the single
// transfer dialog, the batch over the scratch basket tempzcdb, the records list with its search,
// and the delivered templates. init resets the database, starts the shell fixture, connects the
// scratch database and empties its basket, fixes the clock at kToday, and adds three assets that
// share one department, location and custodian. The helpers count rows in the main database
// (stored) or in the basket (basketRows), fill four transfer fields the same way each time, and
// read an asset's place from the register grid. cleanup undoes init in reverse.
const QDate kToday(2026, 5, 31);

int stored(const QString &sql)
{
    // Every caller passes a COUNT query, so a single integer is expected.
    return QueryValue(sql).toInt();
}

int basketRows(const QString &condition = QStringLiteral("1 = 1"))
{
    QSqlQuery query(TempDb());
    // The condition is pasted into the SQL text, so callers pass literal SQL with their quotes
    // already doubled.
    query.exec(QStringLiteral("SELECT COUNT(*) FROM tempzcdb WHERE ") + condition);
    // -1 marks a failed or empty query; no count can equal it, so a broken basket query never
    // passes as 0.
    return query.next() ? query.value(0).toInt() : -1;
}

void fillTransfer(TransferFields &fields, const QString &drbm = QStringLiteral("财务部"))
{
    fields.Edtdrbm->setText(drbm);
    fields.Cmbxcfdd->setCurrentText(QStringLiteral("二楼"));
    fields.Cmbxbgry->setCurrentText(QStringLiteral("李四"));
    // The operator name contains an apostrophe, and the stored-record checks match it with a
    // doubled quote, so the saves are checked to keep it intact.
    fields.Edtdbr->setText(QStringLiteral("O'Neil"));
}

// Department, location and custodian of the asset as the register grid shows it.
QString shownPlace(TfrmMain &main, const char *zcbh)
{
    const QList<RegisterRow> rows =
        static_cast<RegisterView &>(main).rows({IdOf(zcbh)}, {"sybm", "cfdd", "bgry"});
    // An empty result means the asset is not in the grid; otherwise the three values are joined
    // with bars, in the order department, location, custodian.
    if (rows.isEmpty())
        return {};
    const RegisterRow &row = rows.first();
    return QStringList{row.values.value("sybm").toString(), row.values.value("cfdd").toString(),
                       row.values.value("bgry").toString()}
        .join('|');
}

} // namespace

class TestTransferWindows : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // The fixture runs the shell against the test database; its folder also holds the scratch
    // database that ConnectTempDb opens.
    ShellFixture m_fx;
    // The clock is held by pointer, so init creates a fresh one and cleanup can release it before
    // the shell stops.
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        RegisterMovementsCommands(CommandTable::instance());
        // The templates come from DeliveredReports(), the same folder that
        // templatesHoldTheirFields loads from.
        SetReportFolder(DeliveredReports());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        // The scratch file persists across tests, so its basket is emptied after each connect.
        QSqlQuery(TempDb()).exec(QStringLiteral("DELETE FROM tempzcdb"));
        Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
        // With the clock on kToday, a test's first transfer number is the prefix, kToday's digits
        // and counter 0001.
        m_clock = std::make_unique<FixedClock>(QDateTime(kToday, QTime(9, 0)));
        Execute("UPDATE baseset SET gs_name = '某某公司'");
        // All three assets start in the same place, so any difference read back later comes from a
        // transfer. Each name is a fixed word plus the code's last character.
        for (const char *zcbh : {"ZC001", "ZC002", "ZC003"})
            Execute(
                "INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, cfdd, bgry, syqk, zcsl) VALUES (?, ?, 'T-1', "
                "'办公室', '一楼', '张三', '在用', 1)",
                {QString::fromUtf8(zcbh), QStringLiteral("电脑") + QString::fromUtf8(zcbh).right(1)});
    }

    void cleanup()
    {
        // The clock is released first and the scratch connection closed before the shell stops,
        // reversing init.
        m_clock.reset();
        DisconnectTempDb();
        m_fx.stop();
    }
    void cleanupTestCase()
    {
        SetReportFolder({});
        m_db.drop();
    }

    // "资产调拨" on the current asset: the new transfer with the asset's values, the first refusal
    // focusing its field, then the save moving the asset in the register's grid at once.
    void commandTransfersTheCurrentAsset()
    {
        MessagesRecorder messages;
        TfrmMain main;
        // ZC002 becomes the register's current asset, and the transfer command takes it as its
        // subject.
        ShowRegister(main, "ZC002");
        QStringList shown;
        bool locked = false;
        OnModal<Tfrmzcgl_zcdb>([&](Tfrmzcgl_zcdb *transfer) {
            shown << transfer->windowTitle() << transfer->Edtzcbh->text() << transfer->Edtzcmc->text()
                  << transfer->Edtdcbm->text() << transfer->Edtycfdd->text() << transfer->Edtybgry->text()
                  << QString::number(transfer->BtnPrint->isEnabled())
                  << QString::number(transfer->Btnfirst->isVisible()) << transfer->transferNumber();
            transfer->BtnSaveClick();
            // The empty save is refused for drbm, and the focus moves to that field.
            shown << QString::number(transfer->focusWidget() == transfer->fields.Edtdrbm);
            fillTransfer(transfer->fields);
            transfer->BtnSaveClick();
            // After a successful save the dialog locks: save and the destination field are
            // disabled, and print is enabled.
            locked = !transfer->BtnSave->isEnabled() && !transfer->fields.Edtdrbm->isEnabled() &&
                     transfer->BtnPrint->isEnabled();
        });
        // Triggering the action opens the dialog modally; the whole callback runs before trigger
        // returns.
        main.command(QStringLiteral("Menu_zcgl_zcdb"))->trigger();
        // For a new transfer, print starts disabled and Btnfirst hidden; the number is the first
        // of the fixed day.
        QCOMPARE(shown, QStringList({"资产调拨登记", "ZC002", "电脑2", "办公室", "一楼", "张三", "0", "0",
                                     "DB202605310001", "1"}));
        QCOMPARE(messages.texts(), QStringList({"请填写调入部门！", "资产调拨登记成功！"}));
        QVERIFY(locked);
        QCOMPARE(
            stored("SELECT COUNT(*) FROM zc_db WHERE zcbh = 'ZC002' AND dcbm = '办公室' AND drbm = '财务部' "
                   "AND dbr = 'O''Neil' AND db_id = 'DB202605310001'"),
            1);
        // The register already shows ZC002 in its new place, while ZC001 keeps the seeded values.
        QCOMPARE(shownPlace(main, "ZC002"), QString("财务部|二楼|李四"));
        QCOMPARE(shownPlace(main, "ZC001"), QString("办公室|一楼|张三"));
    }

    // The voucher prints the saved transfer alone beside an identical one, the company alone.
    void savedTransferPrintsItsVoucher()
    {
        // This test skips before any work when the tool is missing; the others check after
        // printing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // A record with counter 0001 already exists for the day, so the save draws 0002, and the
        // voucher must show only that number.
        Execute(
            "INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, ycfdd, xcfdd, ybgry, xbgry, dbr, db_id) VALUES "
            "('ZC001', "
            "'2026-05-31', '办公室', '财务部', '一楼', '二楼', '张三', '李四', 'O''Neil', 'DB202605310001')");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcgl_zcdb transfer(
            IdOf("ZC001"),
            {{"zcbh", "ZC001"}, {"zcmc", "电脑1"}, {"sybm", "办公室"}, {"cfdd", "一楼"}, {"bgry", "张三"}});
        fillTransfer(transfer.fields);
        transfer.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList{"资产调拨登记成功！"});
        QCOMPARE(transfer.transferNumber(), QStringLiteral("DB202605310002"));
        transfer.BtnPrintClick();
        QCOMPARE(previews.shown().size(), 1);
        const std::optional<QString> text = ReportPdfText(previews.shown().first().document);
        QVERIFY(text);
        QVERIFY2(text->contains("DB202605310002") && !text->contains("DB202605310001"), qPrintable(*text));
        QVERIFY(text->contains("某某公司"));
        // The voucher carries the company name without the list report's prefix.
        QVERIFY(!text->contains("制表单位："));
        QVERIFY2(text->contains("O'Neil"), qPrintable(*text));
    }

    // Three selected rows: the batch over the basket, one unticked; the save moves two under
    // one number and the register reads them again; the print stamps them and drops the third;
    // closing empties the basket.
    void batchOverTheBasket()
    {
        MessagesRecorder messages;
        // Every confirmation is answered Yes, so both the selection prompt and the save prompt go
        // ahead.
        messages.setDefaultAnswer(QMessageBox::Yes);
        ReportPreviewRecorder previews;
        TfrmMain main;
        ShowRegister(main, "ZC001");
        // With all three rows selected, the command asks about the count and then opens the batch
        // instead of the single dialog.
        main.DBGridEh1->view()->selectAll();
        QStringList listed;
        QString shownAfterSave;
        int basketAfterPrint = -1;
        int stampedAfterPrint = -1;
        OnModal<Tfrmzcgl_zcdb_batch>([&](Tfrmzcgl_zcdb_batch *batch) {
            // Column 0 of each item is the asset code and column 4 its current department.
            for (int i = 0; i < batch->ListView1->topLevelItemCount(); ++i)
                listed << batch->ListView1->topLevelItem(i)->text(0) + "/" +
                              batch->ListView1->topLevelItem(i)->text(4);
            // Unticking item 1, ZC002, leaves two assets for the save.
            batch->setTicked(1, false);
            fillTransfer(batch->fields);
            batch->BtnSaveClick();
            // The register is read while the batch is still open, so the new place is shown
            // without closing it.
            shownAfterSave = shownPlace(main, "ZC001");
            batch->BtnPrintClick();
            // After the print the basket holds just the two saved rows, each stamped with the
            // number, the new department and the operator.
            basketAfterPrint = basketRows();
            stampedAfterPrint =
                basketRows("db_id = 'DB202605310001' AND drbm = '财务部' AND dbr = 'O''Neil'");
            batch->BtnExit->click();
        });
        main.command(QStringLiteral("Menu_zcgl_zcdb"))->trigger();
        QCOMPARE(listed, QStringList({"ZC001/办公室", "ZC002/办公室", "ZC003/办公室"}));
        QCOMPARE(messages.texts(),
                 QStringList({"确实要批量调拨表格中选中的这些资产吗？  (共计：3条)",
                              "确实要批量调拨表格内选择的资产吗？", "资产批量调拨登记成功！"}));
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_db"), 2);
        // Both saved rows share one db_id.
        QCOMPARE(stored("SELECT COUNT(DISTINCT db_id) FROM zc_db"), 1);
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_db WHERE zcbh = 'ZC002'"), 0);
        QCOMPARE(shownAfterSave, QString("财务部|二楼|李四"));
        QCOMPARE(shownPlace(main, "ZC002"), QString("办公室|一楼|张三"));
        QCOMPARE(basketAfterPrint, 2);
        QCOMPARE(stampedAfterPrint, 2);
        QCOMPARE(previews.shown().size(), 1);
        // The report's data rows list only the two transferred codes.
        QCOMPARE(Column(previews.shown().first().document.data().rows(0), "zcbh"),
                 QStringList({"ZC001", "ZC003"}));
        // A fresh connection that still counts zero shows that closing the batch emptied the
        // basket table itself.
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        QCOMPARE(basketRows(), 0);
    }

    // Every item unticked, and the list emptied: the batch's own refusals after the fields.
    void batchRefusals()
    {
        // One basket row is written directly, so the batch opens with a single item.
        QSqlQuery(TempDb()).exec(
            QStringLiteral("INSERT INTO tempzcdb (zcbh, zcmc) VALUES ('ZC001', '电脑1')"));
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        Tfrmzcgl_zcdb_batch batch;
        batch.show();
        fillTransfer(batch.fields);
        batch.setTicked(0, false);
        // With its only item unticked, the first save is refused; pop_delete_all then asks and
        // empties the list, and the second save is refused for an empty list.
        batch.BtnSaveClick();
        batch.pop_delete_allClick();
        batch.BtnSaveClick();
        QCOMPARE(messages.texts(),
                 QStringList({"表格内还没有选取准备调拨的资产，请选取！",
                              "确实要移除当前表格内的所有待调拨资产吗？", "表格内没有要准备调拨的资产！"}));
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_db"), 0);
        // reject closes the dialog without the exit button used in batchOverTheBasket.
        batch.reject();
    }

    // The list's modify writes the record and its values into the asset again, though a later
    // transfer moved it; the list row shows the change.
    void listModifiesTheCurrentRecord()
    {
        Execute("INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, ycfdd, xcfdd, ybgry, xbgry, dbr, db_id) VALUES "
                "('ZC001', '2026-05-01', '办公室', '财务部', '一楼', '二楼', '张三', '李四', '王五', "
                "'DB202605010001'),"
                "('ZC001', '2026-05-20', '财务部', '技术部', '二楼', '三楼', '李四', '赵六', '王五', "
                "'DB202605200001')");
        // zcinfo matches the later transfer, so the modify below is seen to overwrite it.
        Execute("UPDATE zcinfo SET sybm = '技术部', cfdd = '三楼', bgry = '赵六' WHERE zcbh = 'ZC001'");
        // MIN(id) is taken as the older transfer.
        const qint64 older = QueryValue("SELECT MIN(id) FROM zc_db").toLongLong();
        MessagesRecorder messages;
        Tfrmzcgl_zcdb_info window;
        window.show();
        QVERIFY(window.grid()->goToId(older));
        QStringList shown;
        OnModal<Tfrmzcgl_zcdb>([&](Tfrmzcgl_zcdb *dialog) {
            shown << dialog->windowTitle() << dialog->Edtzcmc->text() << dialog->fields.Edtdrbm->text()
                  << dialog->transferNumber() << QString::number(dialog->Btnfirst->isVisible());
            dialog->fields.Edtdrbm->setText(QStringLiteral("销售部"));
            dialog->fields.DTdbrq->setDate(QDate(2026, 5, 2));
            dialog->BtnSaveClick();
            // A modify keeps the record's own number and leaves save enabled, unlike a new
            // transfer, which locks.
            shown << dialog->transferNumber() << QString::number(dialog->BtnSave->isEnabled());
        });
        // Emitting the signal directly stands in for a double click and opens the modify dialog
        // modally.
        emit window.grid()->rowDoubleClicked(window.grid()->currentRow());
        QCOMPARE(shown, QStringList({"资产调拨记录修改", "电脑1", "财务部", "DB202605010001", "1",
                                     "DB202605010001", "1"}));
        QCOMPARE(messages.texts(), QStringList{"资产调拨记录修改成功！"});
        // The asset takes the modified drbm together with the older record's new location and
        // custodian, replacing the later transfer's values.
        QCOMPARE(
            QueryValue("SELECT CONCAT_WS('|', sybm, cfdd, bgry) FROM zcinfo WHERE zcbh = 'ZC001'").toString(),
            QString("销售部|二楼|李四"));
        QCOMPARE(window.currentText("drbm"), QString("销售部"));
        QCOMPARE(window.currentText("dbrq"), QString("2026-05-02"));
    }

    // A delete asks with the record's name and date, removes that row alone, leaves the asset
    // where the transfer put it and shows the whole list again after a search.
    void listDeleteLeavesTheAsset()
    {
        // Two records share one db_id, so a delete by row can be told apart from a delete by
        // number.
        Execute("INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, db_id) VALUES "
                "('ZC001', '2026-05-01', '办公室', '财务部', 'DB202605010001'),"
                "('ZC002', '2026-05-01', '办公室', '财务部', 'DB202605010001'),"
                "('ZC003', '2026-05-03', '办公室', '技术部', 'DB202605030001')");
        // ZC001 is placed in its transfer's destination department, to show the delete does not
        // move it back.
        Execute("UPDATE zcinfo SET sybm = '财务部' WHERE zcbh = 'ZC001'");
        Tfrmzcgl_zcdb_info window;
        window.show();
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        // The search dialog is built with the window as both parent and target; searching by asset
        // name leaves one row.
        Tfrmzcgl_zcdb_search search(&window, &window);
        search.control<QComboBox>("Cmbzcmc")->setCurrentText(QStringLiteral("电脑1"));
        search.SearchBtnClick();
        QCOMPARE(window.model()->rowCount(), 1);
        QVERIFY(window.runCommand(QStringLiteral("TBtnDelete")));
        QCOMPARE(messages.texts(),
                 QStringList{"确实要删除资产【电脑1】在调拨日期〖2026-05-01〗的这条调拨记录吗？"});
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_db WHERE zcbh = 'ZC001'"), 0);
        // The other record with the same number survives.
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_db WHERE db_id = 'DB202605010001'"), 1);
        QCOMPARE(QueryValue("SELECT sybm FROM zcinfo WHERE zcbh = 'ZC001'").toString(), QString("财务部"));
        // After the delete the list shows both remaining records, not just the search result.
        QCOMPARE(window.model()->rowCount(), 2);
    }

    // The list report carries "制表单位：" before the company, the vouchers the company alone.
    void listPrintsCarryTheirCompanyLine()
    {
        Execute("INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, db_id) VALUES "
                "('ZC001', '2026-05-01', '办公室', '财务部', 'DB202605010001')");
        Tfrmzcgl_zcdb_info window;
        window.show();
        MessagesRecorder messages;
        QStringList texts;
        for (const char *item : {"pop_print_zcdbinfo", "pop_print_zcdbpz", "pop_print_zcdbpz_batch"}) {
            // Each pass has its own preview recorder, so each menu item must produce exactly one
            // preview.
            ReportPreviewRecorder preview;
            QVERIFY(window.runMenuItem(QString::fromLatin1(item)));
            QCOMPARE(preview.shown().size(), 1);
            const std::optional<QString> pdf = ReportPdfText(preview.shown().first().document);
            // A missing tool skips the whole test from inside the loop.
            if (!pdf)
                QSKIP("pdftotext (poppler-utils) is not installed");
            texts << pdf->normalized(QString::NormalizationForm_KC);
        }
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        // texts[0] is the list report, which carries the prefixed company line; the two vouchers
        // follow it.
        QVERIFY2(texts[0].contains(QString("制表单位：某某公司").normalized(QString::NormalizationForm_KC)) &&
                     texts[0].contains("资产调拨情况表"),
                 qPrintable(texts[0]));
        // Both vouchers show the company alone and the record's number.
        for (int i = 1; i < 3; ++i) {
            QVERIFY2(texts[i].contains("某某公司") &&
                         !texts[i].contains(QString("制表单位").normalized(QString::NormalizationForm_KC)),
                     qPrintable(texts[i]));
            QVERIFY(texts[i].contains("DB202605010001"));
        }
    }

    void theCommandOpensTheList()
    {
        QString title;
        OnModal<Tfrmzcgl_zcdb_info>([&](Tfrmzcgl_zcdb_info *window) { title = window->windowTitle(); });
        QVERIFY(CommandTable::instance().open(TransferRecordsRequest{}, {}).has_value());
        QCOMPARE(title, QStringLiteral("资产调拨情况查询"));
    }

    // The templates' fields are those their sources declare, within the paper.
    void templatesHoldTheirFields()
    {
        for (const char *name : {"zcdb.rmf", "zcdb_batch.rmf", "zcdb_info.rmf"}) {
            const ReportTemplate report = LoadReportTemplate(DeliveredReports() + QString::fromLatin1(name));
            // Comparing with an empty list prints every problem found when the check fails.
            QCOMPARE(TemplateFieldProblems(report), QStringList());
        }
    }
};

QTEST_MAIN(TestTransferWindows)
#include "tst_transferwindows.moc"
