// The current asset and the selection handed to the card, split, movement, photo and batch
// windows: the prefilled values, the single or batch choice, the lent checks and the baskets
// of the scratch database.
#include "datagrid.h"
#include "db.h"
#include "failingtrigger.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "messages.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "requestrecorder.h"
#include "scratchdb.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "tfrmmain.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// The rows of a basket in the order they were written, the named columns joined by "|".
QStringList basket(const QString &table, const QString &columns)
{
    // Reads through the scratch connection from TempDb(), not the main database; ORDER BY rowid
    // returns the rows in the order they were inserted.
    QSqlQuery query(TempDb());
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columns, table);
    // If the query fails, the driver's error text becomes the only row, so a QCOMPARE against
    // expected rows prints the reason instead of an empty list.
    if (!query.exec(sql))
        return {query.lastError().text()};
    QStringList rows;
    while (query.next()) {
        QStringList values;
        // Each column goes through toString, so an empty column leaves an empty field between the
        // bars. For example, Z3 has no ggxh, which gives "Z3|办公桌||在用|财务部/会计科|3".
        for (int c = 0; c < query.record().count(); ++c)
            values << query.value(c).toString();
        rows << values.join(u'|');
    }
    return rows;
}

// Runs one statement on the scratch database. QVERIFY2 records a failure with the driver's error
// text, and it returns only from this helper.
void scratch(const QString &sql)
{
    QSqlQuery query(TempDb());
    QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
}

} // namespace

// Each test builds a fresh TfrmMain with recorders for message boxes and opened windows. It then
// triggers one menu command and checks what was handed over, the messages shown, and the scratch
// baskets.
class TestHandOff : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Shared by all tests: it is started in init and stopped in cleanup, and its folder holds the
    // scratch database.
    ShellFixture m_fx;

    void showMain(TfrmMain &main)
    {
        ShowRegister(main, "Z2");
        // The four assets inserted by init must all be listed before a test selects rows by their
        // numbers.
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 4);
    }

    // Ctrl-clicks the rows in this order, then puts the cursor on `current` without selecting it.
    void select(TfrmMain &main, const QList<const char *> &order, const char *current)
    {
        // The old selection is cleared first, so a second call replaces the selection instead of
        // adding to it; batchTransferAndDisposalColumns relies on this.
        GridTableView *grid = main.DBGridEh1->view();
        grid->clearSelection();
        for (const char *zcbh : order) {
            // The row is looked up by id, not by position, so the click still lands on the right
            // asset after the list has been sorted.
            const QModelIndex index = main.FDQy_Zcinfo->index(main.FDQy_Zcinfo->rowOfId(IdOf(zcbh)), 1);
            // With Control held, each click adds its row to the selection. The click order is
            // deliberately different from the row order, to show that results follow the list.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, grid->visualRect(index).center());
        }
        const QModelIndex cursor = main.FDQy_Zcinfo->index(main.FDQy_Zcinfo->rowOfId(IdOf(current)), 1);
        // NoUpdate moves the cursor without changing the selection, so the current row may lie
        // outside the selection, as in oneSelectedRowIsNotABatch.
        grid->selectionModel()->setCurrentIndex(cursor, QItemSelectionModel::NoUpdate);
    }

private slots:
    void initTestCase()
    {
        // The database is created once for the whole run. Its name must reach the fixture before
        // the fixture's first start.
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
    }

    void init()
    {
        // Every test starts from a reset database. The order matters: start the fixture, open the
        // database, connect the scratch database in the fixture's folder, and only then empty the
        // baskets.
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // The scratch database must be connected before the scratch() calls below, because
        // scratch() writes through TempDb().
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        // All three baskets start empty. Tests that need a previous basket row insert "旧的"
        // themselves, to show whether it is replaced or kept.
        for (const char *table : {"tempzcjc", "tempzcql", "tempzcdb"})
            scratch(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        // Twenty-two columns and twenty-two placeholders; each Execute below supplies its values
        // in this column order.
        const char *sql = "INSERT INTO zcinfo (zcbh, zcmc, ggxh, syqk, sybm, cfdd, bgry, zcsl, dj, yz, ljzj, jz, "
                          "jczl, yjsynx, ccrq, gzrq, djrq, djr, zdysz1, zdyrq1, zdywb1, xxpz) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
        // Z1 has quantity 1, so it cannot be split, and Z3 has quantity 3. Z3's department
        // contains a slash, which the split prefill must keep whole.
        Execute(sql, {"Z1", "电脑", "T480", "在用", "财务部", "一楼", "张三", 1, "12.5", "12.5", "0", "12.5", "0.0001",
                      5, "2019-03-01", "2019-04-02", "2019-04-03", "旧登记人", "3.25", "2020-01-01", "备注一", "i5"});
        Execute(sql, {"Z2", "打印机", "M1", "闲置", "后勤部", "二楼", "李四", 2, "600", "1200", "100", "1100", "0",
                      8, "", "2020-05-06", "2020-05-06", "旧登记人", "0", "", "", ""});
        Execute(sql, {"Z3", "办公桌", "", "在用", "财务部/会计科", "三楼", "王五", 3, "800", "2400", "0", "2400", "0",
                      10, "", "2021-01-01", "2021-01-01", "旧登记人", "0", "", "", ""});
        Execute(sql, {"Z4", "椅子", "", "在用", "后勤部", "三楼", "王五", 1, "50", "50", "0", "50", "0", 3, "",
                      "2021-01-01", "2021-01-01", "旧登记人", "0", "", "", ""});
    }

    void cleanup()
    {
        // Teardown runs in the reverse order of init: the scratch connection goes first, then the
        // fixture.
        DisconnectTempDb();
        m_fx.stop();
    }
    void cleanupTestCase() { m_db.drop(); }

    // Copy-add takes every field as the card shows it; the registration is today's, by the operator.
    void copyAddPrefill_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // Every expected text is the card's text for Z1 except the last two. djrq is the
        // FixedClock date set in copyAddPrefill, and djr is the operator rather than the stored
        // "旧登记人".
        const char *rows[][2] = {
            {"zcbh", "Z1"},        {"zcmc", "电脑"},          {"ggxh", "T480"},     {"xxpz", "i5"},
            {"zcsl", "1"},         {"yjsynx", "5"},           {"dj", "12.5"},       {"yz", "12.5"},
            {"ljzj", "0"},         {"jczl", "0.0001"},        {"zdysz1", "3.25"},   {"ccrq", "2019-03-01"},
            {"gzrq", "2019-04-02"}, {"zdyrq1", "2020-01-01"}, {"zdywb1", "备注一"}, {"sybm", "财务部"},
            {"djrq", "2024-06-30"}, {"djr", "系统管理员"},
        };
        // Each data row is named after its field, so a failure names the field that differs.
        for (const auto &row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
    }

    void copyAddPrefill()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // The clock is fixed at 2024-06-30 09:00, which is why the expected djrq is "2024-06-30".
        FixedClock clock(QDateTime(QDate(2024, 6, 30), QTime(9, 0)));
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        main.DBGridEh1->goToId(IdOf("Z1"));
        main.command(QStringLiteral("Menu_zcgl_copy"))->trigger();
        QCOMPARE(windows.opened, QStringList{"card 1/1"});
        // The prefill holds 41 entries; each data row checks one of them.
        QCOMPARE(windows.card->prefill.size(), 41);
        QCOMPARE(windows.card->prefill.value(field), text);
    }

    void copyAddOnAnEmptyListFillsNothing()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // The filter value "无" matches none of the four numbers, so the list is empty. The card
        // still opens, with nothing prefilled and no message.
        main.reloadWith({QStringLiteral("zcbh = ?"), {QStringLiteral("无")}});
        main.command(QStringLiteral("Menu_zcgl_copy"))->trigger();
        QCOMPARE(windows.opened, QStringList{"card 1/1"});
        QVERIFY(windows.card->prefill.isEmpty());
        QVERIFY(messages.isEmpty());
    }

    // A quantity of 1 cannot be split, whatever the right; more hands the asset over.
    void splitNeedsMoreThanOne()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // The right is withdrawn first: the refusal for Z1 must come from its quantity of 1, so
        // the quantity check runs before any right is looked at.
        SetAdministratorRight(QStringLiteral("zcgl_zccf"), false);
        main.DBGridEh1->goToId(IdOf("Z1"));
        main.command(QStringLiteral("Menu_zcgl_chaifen"))->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("资产数量不足，不能拆分！资产数量必须要大于1")});
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        SetAdministratorRight(QStringLiteral("zcgl_zccf"), true);
        messages.clear();
        main.DBGridEh1->goToId(IdOf("Z3"));
        main.command(QStringLiteral("Menu_zcgl_chaifen"))->trigger();
        QCOMPARE(windows.opened, QStringList{"split"});
        QCOMPARE(windows.split->assetId, IdOf("Z3"));
        QCOMPARE(windows.split->prefill.value(QStringLiteral("zcsl")), QStringLiteral("3"));
        QCOMPARE(windows.split->prefill.value(QStringLiteral("sybm")), QStringLiteral("财务部/会计科"));
        // The split-off quantity starts at 1.
        QCOMPARE(windows.split->Edtcfsl, QStringLiteral("1"));
        QVERIFY(messages.isEmpty());
    }

    // One selected row that is not the current one: the current asset is handed over.
    void oneSelectedRowIsNotABatch()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // Only Z3 is selected while the cursor is on Z2. A single selected row does not make a
        // batch, so Z2, the current asset, is lent.
        select(main, {"Z3"}, "Z2");
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        QCOMPARE(windows.opened, QStringList{"single lend"});
        QCOMPARE(windows.single->assetId, IdOf("Z2"));
        const AssetFieldTexts expected = {{"zcbh", "Z2"}, {"zcmc", "打印机"}, {"ggxh", "M1"},
                                          {"sybm", "后勤部"}, {"syqk", "闲置"}, {"zcsl", "2"}};
        QCOMPARE(windows.single->prefill, expected);
        QVERIFY(messages.isEmpty());
    }

    // Three rows clicked out of order fill the basket in the list's row order, in place of what
    // was there; the register then stands on the last of them.
    void batchLendFillsTheBasketInRowOrder()
    {
        // An older row in the basket, which the batch must replace.
        scratch("INSERT INTO tempzcjc (zcbh) VALUES ('旧的')");
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        select(main, {"Z4", "Z1", "Z3"}, "Z2");
        QStringList seenByTheWindow;
        // The basket is read when the batch window opens, so the check sees the contents the
        // window would work on.
        windows.onBatch = [&] { seenByTheWindow = basket("tempzcjc", "zcbh, zcmc, ggxh, syqk, jcbm, zcsl"); };
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        // A single question, which counts the three selected rows.
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("确实要批量借出表格中选中的这些资产吗？  (共计：3条)")});
        QCOMPARE(messages.last().message.icon, MessageIcon::Question);
        QCOMPARE(windows.opened, QStringList{"batch lend 3"});
        // The rows come out as Z1, Z3, Z4 although they were clicked as Z4, Z1, Z3. The old row is
        // gone, and jcbm holds each asset's department.
        QCOMPARE(seenByTheWindow, QStringList({"Z1|电脑|T480|在用|财务部|1", "Z3|办公桌||在用|财务部/会计科|3",
                                               "Z4|椅子||在用|后勤部|1"}));
        // After the hand-over the selection is cleared and the cursor stands on Z4, the last asset
        // in row order.
        QVERIFY(main.DBGridEh1->selectedIds().isEmpty());
        QCOMPARE(main.DBGridEh1->currentId(), IdOf("Z4"));
    }

    // The row order is the order the list shows: sorted down, the basket runs down too.
    void batchTransferAndDisposalColumns()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        select(main, {"Z2", "Z4"}, "Z2");
        main.command(QStringLiteral("Menu_zcgl_zcdb"))->trigger();
        // The transfer basket copies each asset's department, place and keeper into dcbm, ycfdd
        // and ybgry.
        QCOMPARE(basket("tempzcdb", "zcbh, dcbm, ycfdd, ybgry"), QStringList({"Z2|后勤部|二楼|李四", "Z4|后勤部|三楼|王五"}));
        // Sorting the list by number in descending order changes the row order. select() finds the
        // rows by id, so the same two assets are picked.
        main.FDQy_Zcinfo->sort(main.FDQy_Zcinfo->columnOf(QStringLiteral("zcbh")), Qt::DescendingOrder);
        select(main, {"Z2", "Z4"}, "Z2");
        main.command(QStringLiteral("Menu_zcgl_zcql"))->trigger();
        // After the sort the basket runs Z4 then Z2, the order the list now shows.
        QCOMPARE(basket("tempzcql", "zcbh, sybm, cfdd, bgry, syqk"), QStringList({"Z4|后勤部|三楼|王五|在用", "Z2|后勤部|二楼|李四|闲置"}));
        // The cursor moves to the last asset in row order, which after the descending sort is Z2.
        QCOMPARE(main.DBGridEh1->currentId(), IdOf("Z2"));
        QCOMPARE(windows.opened, QStringList({"batch transfer 2", "batch disposal 2"}));
        QCOMPARE(messages.texts().last(), QStringLiteral("确实要批量清理表格中选中的这些资产吗？  (共计：2条)"));
    }

    // "No" leaves the selection and the basket as they were.
    void noLeavesSelectionAndBasket()
    {
        scratch("INSERT INTO tempzcjc (zcbh) VALUES ('旧的')");
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        select(main, {"Z3", "Z1"}, "Z2");
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        QVERIFY(windows.opened.isEmpty());
        // The selection is unchanged and still reports the assets in the order they were clicked.
        QCOMPARE(main.DBGridEh1->selectedIds(), (QList<qint64>{IdOf("Z3"), IdOf("Z1")}));
        QCOMPARE(basket("tempzcjc", "zcbh"), QStringList{"旧的"});
    }

    // A basket that cannot be written stays as it was, and no batch window opens.
    void aFailedFillKeepsThePreviousBasket()
    {
        scratch("INSERT INTO tempzcjc (zcbh) VALUES ('旧的')");
        // The trigger refuses only the insert of Z1, which comes first in row order, so the fill
        // fails on its first row.
        test::FailingTrigger refuse("tempzcjc", test::RefusedWrite::Insert, "NEW.zcbh = 'Z1'", "磁盘已满", TempDb());
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        select(main, {"Z3", "Z1", "Z2"}, "Z2");
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        // The trigger is removed before the checks, because a failing QCOMPARE returns early.
        refuse.remove();
        QVERIFY(windows.opened.isEmpty());
        // Even the delete of the old row does not remain; the basket is exactly as it was before
        // the fill.
        QCOMPARE(basket("tempzcjc", "zcbh"), QStringList{"旧的"});
        // Two messages: first the batch question, then the error box with the refusal text.
        QCOMPARE(messages.count(), 2);
        QVERIFY(messages.last().message.text.contains(QStringLiteral("磁盘已满")));
        QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
    }

    // The current asset lent out: its warning, no question, even with rows selected.
    void disposalOfALentCurrentAsset()
    {
        // A row in zc_jc for Z2 marks the current asset as lent.
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES ('Z2', '2024-01-01', 'JC202401010001')");
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        select(main, {"Z1", "Z3"}, "Z2");
        main.command(QStringLiteral("Menu_zcgl_zcql"))->trigger();
        // The check on the current asset comes before the batch question. Only this warning
        // appears, even though two other rows are selected.
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("该资产(编号：“Z2”，名称：“打印机”)借出过，暂时不能被清理！")});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        QVERIFY(windows.opened.isEmpty());
    }

    // The first lent asset in the list's row order is named, not the first one clicked; the
    // selection goes, the basket stays.
    void disposalOfALentSelectedAsset()
    {
        scratch("INSERT INTO tempzcql (zcbh) VALUES ('旧的')");
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES ('z4', '2024-01-01', 'JC202401010001')");
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES ('Z3', '2024-01-01', 'JC202401010002')");
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        select(main, {"Z4", "Z1", "Z3"}, "Z2");
        // The question appears first, and the lent check runs after it is answered.
        main.command(QStringLiteral("Menu_zcgl_zcql"))->trigger();
        // Z3 is named because it comes before Z4 in row order, although Z4 was clicked first.
        QCOMPARE(messages.texts(),
                 QStringList({QStringLiteral("确实要批量清理表格中选中的这些资产吗？  (共计：3条)"),
                              QStringLiteral("所选中的资产中有“编号：Z3”、“名称：办公桌”借出过，\n\n"
                                             "暂时不能被清理！请另选。。。")}));
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        QVERIFY(main.DBGridEh1->selectedIds().isEmpty());
        // The disposal basket keeps its old row, and no window opens.
        QCOMPARE(basket("tempzcql", "zcbh"), QStringList{"旧的"});
        QVERIFY(windows.opened.isEmpty());
    }

    // Photos: an asset without any is refused before the right is read.
    void photosNeedAPhotoFirst()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // The right is withdrawn, yet the message is still about missing photos, so the photo
        // check comes first.
        SetAdministratorRight(QStringLiteral("zcgl_zctp"), false);
        main.command(QStringLiteral("pop_ViewZcPhoto"))->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("没有该资产的图片信息！")});
        // The number is bound: a quote in it is just a character.
        Execute("UPDATE zcinfo SET zcbh = 'Z''2' WHERE zcbh = 'Z2'");
        Execute("INSERT INTO zctp (zcbh, tpmc, photo_type) VALUES ('Z''2', '正面', 'jpg')");
        // The list is reloaded so the cursor row carries the new number.
        main.reload();
        SetAdministratorRight(QStringLiteral("zcgl_zctp"), true);
        messages.clear();
        main.command(QStringLiteral("pop_ViewZcPhoto"))->trigger();
        QCOMPARE(windows.opened, QStringList{"photos Z'2 read-only"});
        QVERIFY(messages.isEmpty());
    }

    // Batch edit wants two rows or more, and hands them over in the list's row order.
    void batchEdit()
    {
        MessagesRecorder messages;
        RequestRecorder windows;
        TfrmMain main;
        showMain(main);
        // With the right withdrawn and a single row selected, the refusal asks for several rows,
        // so the count check comes before the right.
        SetAdministratorRight(QStringLiteral("zcgl_batch_editzc"), false);
        select(main, {"Z3"}, "Z3");
        main.command(QStringLiteral("pop_BatchEditZc"))->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("请在表格内选取多个资产，这样才能批量修改！")});
        SetAdministratorRight(QStringLiteral("zcgl_batch_editzc"), true);
        messages.clear();
        select(main, {"Z4", "Z1", "Z3"}, "Z3");
        main.command(QStringLiteral("pop_BatchEditZc"))->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("确实要批量修改表格中选中的这些资产吗？  (共计：3条)")});
        QCOMPARE(windows.opened, QStringList{"batch edit 3"});
        // The ids are handed over in row order (Z1, Z3, Z4), not in the order they were clicked.
        QCOMPARE(windows.batchEdit->ids, (QList<qint64>{IdOf("Z1"), IdOf("Z3"), IdOf("Z4")}));
        // The window clears the selection itself.
        QCOMPARE(main.DBGridEh1->selectedIds().size(), 3);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestHandOff)
#include "tst_handoff.moc"
