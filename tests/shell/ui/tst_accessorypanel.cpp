// The attached-assets panel: its list follows the current asset, its footers, the order of its
// checks, the delete and the hand-over to the entry dialog.
#include "accessorypanel.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "session.h"
#include "testdatabase.h"

#include <QHeaderView>
#include <QtTest>

using namespace lumora;

namespace {

// Z1 has three attached rows, Z2 one, Z3 none and empty fields.
const CurrentAsset kComputer{"Z1", "台式电脑", "T100", "2025-01-10", "A/B", "张三"};
const CurrentAsset kPrinter{"Z2", "打印机", "P2", "2025-02-01", "C/B", "李四"};
const CurrentAsset kChair{"Z3", "椅子", "", "", "", ""};

// Prices and totals go in as text so their decimals reach the database as written; returns the new
// row's id.
qint64 addAccessory(const QString &asset, const QString &number, const QString &name, int quantity,
                    const QString &price, const QString &total, const QString &date = "2025-03-01")
{
    SqlQuery insert("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, sggxh, sjldw, `ssl`, sdj, szje, sdjrq, sbz) "
                    "VALUES (?, ?, ?, 'M', '个', ?, ?, ?, ?, '')",
                    {asset, number, name, quantity, price, total, date});
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

// The attached names in the panel's row order.
QStringList names(const AccessoryPanel &panel)
{
    QStringList result;
    for (const AccessoryRow &row : panel.rows())
        result << row.szcmc;
    return result;
}

// The operator row inserted here has only a name and empty password; init resets the database each
// case, so inserting it again never duplicates.
void useOperator(bool granted)
{
    if (granted) {
        Session::instance().CurrentOperator = "系统管理员";
        return;
    }
    Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
    Session::instance().CurrentOperator = "无权限";
}

} // namespace

class TestAccessoryPanel : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::reset();
        useOperator(true);
        // Takes away any entry-dialog provider a previous case left, so entry commands fall back
        // to the not-available message.
        CommandTable::instance().withdraw<AccessoryEntryRequest>();
        addAccessory("Z1", "F1", "键盘", 2, "50", "100");
        addAccessory("Z2", "F9", "硒鼓", 1, "300.5", "300.5");
        addAccessory("Z1", "F2", "鼠标", 3, "33.333", "99.999");
        addAccessory("Z1", "F3", "显示器", 1, "1200", "1200");
        // Z10 starts with "Z1", so this row shows the list matches the whole asset number, not a
        // prefix.
        addAccessory("Z10", "F4", "别人的", 1, "1", "1");
    }
    void cleanupTestCase() { m_database.drop(); }

    void followsTheCurrentAsset()
    {
        AccessoryPanel panel;
        QVERIFY(!panel.isOpen());
        panel.setCurrentAsset(kComputer);
        QVERIFY(panel.isOpen());
        QCOMPARE(names(panel), QStringList({"键盘", "鼠标", "显示器"})); // order of entry
        QCOMPARE(panel.currentRow()->szcmc, QString("键盘"));
        panel.setCurrentAsset(kPrinter);
        QCOMPARE(names(panel), QStringList({"硒鼓"}));
        panel.setCurrentAsset(kChair);
        QVERIFY(panel.isOpen());
        QCOMPARE(panel.rowCount(), 0);
        panel.setCurrentAsset(std::nullopt); // the asset list became empty
        QVERIFY(!panel.isOpen());
        QCOMPARE(panel.rowCount(), 0);
    }

    // Z1's totals: 100 + 99.999 + 1200 = 1399.999, kept to four places as "1399.9990"; quantity 2
    // + 3 + 1 = 6.
    void footersEqualTheRowsSums()
    {
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        QVERIFY(panel.LoadFszc_GirdView());
        qint64 quantity = 0;
        Money total;
        for (const AccessoryRow &row : panel.rows()) {
            quantity += row.ssl;
            total += row.szje;
        }
        QCOMPARE(total.toSqlText(), QString("1399.9990"));
        QCOMPARE(panel.totals().count, qint64(3));
        QCOMPARE(panel.totals().sum("ssl"), Money::fromInt(quantity));
        QCOMPARE(panel.totals().sum("szje"), total);
        // The same totals as the statement the prints use.
        const AccessoryTotals stored = AccessoryList::Totals("Z1");
        QCOMPARE(stored.count, 3);
        QCOMPARE(stored.ssl, quantity);
        QCOMPARE(stored.szje, total);

        const QueryRowsModel *model = panel.FDQy_Fssb;
        QCOMPARE(panel.DBGridEh_Fssb->footerText(model->columnOf("szcbh")), QString("合计："));
        // The name column's footer carries the row count.
        QCOMPARE(panel.DBGridEh_Fssb->footerText(model->columnOf("szcmc")), QString("3"));
        // The money footer rounds to two places: 1399.999 shows as "1400.00".
        QCOMPARE(panel.DBGridEh_Fssb->footerText(model->columnOf("szje")), QString("1400.00"));
        QCOMPARE(model->headerData(model->columnOf("szcbh"), Qt::Horizontal).toString(),
                 QString("附属资产编号"));
    }

    // `command` indexes the action array: 0 add, 1 copy-add, 2 edit, 3 delete. The Z3 asset has no
    // attached rows, so edit and delete stop on the missing row even with an asset, while add and
    // copy-add reach the permission check.
    void checksComeBeforeThePermission_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("hasAsset");
        QTest::addColumn<QString>("message");
        QTest::newRow("add, no asset") << 0 << false << "表格内没有主资产数据，无法再添加附属设备！";
        QTest::newRow("copy-add, no asset") << 1 << false << "表格内没有主资产数据，无法再添加附属设备！";
        QTest::newRow("edit, no asset") << 2 << false << "表格内没有要修改的附属资产设备！";
        QTest::newRow("delete, no asset") << 3 << false << "表格内没有要删除的附属资产设备！";
        QTest::newRow("edit, no attached row") << 2 << true << "表格内没有要修改的附属资产设备！";
        QTest::newRow("delete, no attached row") << 3 << true << "表格内没有要删除的附属资产设备！";
        QTest::newRow("add without the right") << 0 << true << "对不起，您没有这个权限！";
        QTest::newRow("copy-add without the right") << 1 << true << "对不起，您没有这个权限！";
    }

    // Every row runs as the rightless operator, so the permission message appears only once the
    // emptiness checks pass.
    void checksComeBeforeThePermission()
    {
        QFETCH(int, command);
        QFETCH(bool, hasAsset);
        QFETCH(QString, message);
        useOperator(false);
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(hasAsset ? std::optional<CurrentAsset>(kChair) : std::nullopt);
        QAction *actions[] = {panel.TBtn_AddFszc, panel.TBtn_Copy_AddFszc, panel.TBtn_EditFszc,
                              panel.TBtn_DeleteFszc};
        actions[command]->trigger();
        QCOMPARE(messages.texts(), QStringList({message}));
        QCOMPARE(messages.last().message.caption, QString("提示"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Information);
    }

    // With rows present, only the permission message shows and all five rows stay.
    void deleteWithoutTheRightDeletesNothing()
    {
        useOperator(false);
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        panel.TBtn_DeleteFszcClick();
        QCOMPARE(messages.texts(), QStringList({"对不起，您没有这个权限！"}));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_fssb").toInt(), 5);
    }

    // Row 1 is "鼠标" (second in entry order); the question names it, and No leaves both table and
    // list as they were.
    void deleteAsksWithTheNameAndNoKeepsTheRow()
    {
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        panel.setCurrentRow(1);
        panel.pop_deletefszc->trigger();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.text, QString("确实要删除该附属资产设备(附属资产名称：鼠标)吗？"));
        QCOMPARE(messages.last().message.caption, QString("提示"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Question);
        QVERIFY(messages.last().buttons.testFlag(QMessageBox::Yes));
        QVERIFY(messages.last().buttons.testFlag(QMessageBox::No));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_fssb").toInt(), 5);
        QCOMPARE(panel.rowCount(), 3);
    }

    // Deleting row 1 makes the next row, "显示器", current; deleting that last row then moves back to
    // "键盘".
    void deleteRemovesOnlyThatRowAndMovesToTheNext()
    {
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::Yes);
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        panel.setCurrentRow(1);
        panel.TBtn_DeleteFszcClick();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(names(panel), QStringList({"键盘", "显示器"}));
        QCOMPARE(panel.currentRow()->szcmc, QString("显示器"));
        QCOMPARE(panel.totals().count, qint64(2));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_fssb WHERE szcmc = '鼠标'").toInt(), 0);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_fssb").toInt(), 4);

        // The last row deleted: the one before it becomes current.
        messages.answerNext(QMessageBox::Yes);
        panel.TBtn_DeleteFszcClick();
        QCOMPARE(panel.currentRow()->szcmc, QString("键盘"));
    }

    // The panel loaded the row before the statement removed it; the delete ends with a Critical
    // message as the second of two.
    void deleteOfARowAlreadyGoneIsReported()
    {
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kPrinter);
        Execute("DELETE FROM zc_fssb WHERE fzcbh = 'Z2'"); // another workstation was first
        panel.TBtn_DeleteFszcClick();
        QCOMPARE(messages.count(), 2);
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
    }

    // No provider is registered here (init withdrew it), so add, copy-add and edit all show the
    // not-available message.
    void entryDialogIsNotAvailableYet_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("add") << 0;
        QTest::newRow("copy-add") << 1;
        QTest::newRow("edit") << 2;
    }

    void entryDialogIsNotAvailableYet()
    {
        QFETCH(int, command);
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        QAction *actions[] = {panel.TBtn_AddFszc, panel.TBtn_Copy_AddFszc, panel.TBtn_EditFszc};
        actions[command]->trigger();
        QCOMPARE(messages.texts(), QStringList({"该功能尚未提供。"}));
    }

    // The provider saves a row for the requested asset and returns its id; the panel reloads and
    // makes that row current.
    void handsTheAssetAndRowToTheEntryDialog()
    {
        QList<AccessoryEntryRequest> requests;
        CommandTable::instance().provide<AccessoryEntryRequest>(
            [&requests](const AccessoryEntryRequest &request, const CommandContext &) {
                requests.append(request);
                return addAccessory(request.asset.zcbh, "F5", "新配件", 1, "1", "1");
            });
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        panel.setCurrentRow(1);

        panel.TBtn_AddFszcClick();
        QCOMPARE(requests.last().AccessoryAddMode, 1);
        QCOMPARE(requests.last().AccessoryCopyMode, 0);
        QCOMPARE(requests.last().asset.zcmc, QString("台式电脑"));
        QCOMPARE(requests.last().asset.bgry, QString("张三"));
        QVERIFY(!requests.last().row);
        QCOMPARE(panel.rowCount(), 4); // the list shows what the dialog saved, current
        QCOMPARE(panel.currentRow()->szcmc, QString("新配件"));

        // Copy-add from "鼠标" carries the row itself, its price to four places (33.333 as
        // "33.3330") and its date read as 2025-03-01.
        panel.setCurrentRow(1);
        panel.TBtn_Copy_AddFszcClick();
        QCOMPARE(requests.last().AccessoryCopyMode, 1);
        QCOMPARE(requests.last().row->szcmc, QString("鼠标"));
        QCOMPARE(requests.last().row->sdj.toSqlText(), QString("33.3330"));
        QCOMPARE(requests.last().copiedDate, QDate(2025, 3, 1));

        // The handler saves "新配件" under Z3 here, so the edit at 721 targets that row, now current.
        panel.setCurrentAsset(kChair); // no attached rows: only the asset's fields
        panel.TBtn_Copy_AddFszcClick();
        QCOMPARE(requests.last().AccessoryCopyMode, 1);
        QVERIFY(!requests.last().row);

        panel.TBtn_EditFszcClick();
        QCOMPARE(requests.last().AccessoryAddMode, 0);
        QCOMPARE(requests.last().row->szcmc, QString("新配件"));
        QVERIFY(messages.isEmpty());
    }

    // The open dialog moves the panel's row and shows each save there at once.
    void entryDialogStepsThroughTheListAndShowsSaves()
    {
        QStringList seen;
        QString shownAfterSave;
        CommandTable::instance().provide<AccessoryEntryRequest>(
            [&](const AccessoryEntryRequest &request, const CommandContext &context) {
                auto *panel = qobject_cast<AccessoryPanel *>(context.parent);
                const auto name = [](const std::optional<AccessoryRow> &row) {
                    return row ? row->szcmc : QStringLiteral("-");
                };
                seen << name(request.move(RecordStep::Next)) << name(request.move(RecordStep::Next))
                     << name(request.move(RecordStep::Prior)) << name(request.move(RecordStep::First))
                     << name(request.move(RecordStep::Prior)) << name(request.move(RecordStep::Last))
                     << name(panel->currentRow());
                const qint64 id = addAccessory(request.asset.zcbh, "F6", "扫描仪", 1, "1", "1");
                request.saved(id);
                // Read before the handler returns, so `saved` must refresh the panel at once.
                shownAfterSave = name(panel->currentRow());
                return id;
            });
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kComputer);
        panel.setCurrentRow(1);
        panel.TBtn_EditFszcClick();
        QCOMPARE(seen, QStringList({"显示器", "-", "鼠标", "键盘", "-", "显示器", "显示器"}));
        QCOMPARE(shownAfterSave, QString("扫描仪"));
        QCOMPARE(panel.rowCount(), 4);
        QVERIFY(messages.isEmpty());
    }

    // Month 13 cannot be read, so copy-add of the printer's row stops with one Critical message
    // before the provider is called.
    void copyOfAnUnreadableDateStops()
    {
        Execute("UPDATE zc_fssb SET sdjrq = '2025-13-01' WHERE szcbh = 'F9'");
        int opened = 0;
        CommandTable::instance().provide<AccessoryEntryRequest>(
            [&opened](const AccessoryEntryRequest &, const CommandContext &) {
                ++opened;
                return qint64(0);
            });
        MessagesRecorder messages;
        AccessoryPanel panel;
        panel.setCurrentAsset(kPrinter);
        panel.TBtn_Copy_AddFszcClick();
        QCOMPARE(opened, 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
    }

    void doubleClickOnADataRowEdits()
    {
        MessagesRecorder messages;
        AccessoryPanel panel;
        // Mouse positions depend on laid-out geometry, so the panel is shown and exposed first.
        panel.resize(800, 300);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        panel.setCurrentAsset(kComputer);
        QTableView *grid = panel.DBGridEh_Fssb->view();
        QHeaderView *header = grid->horizontalHeader();
        // A double click on a header section must not edit; only the one on a data cell reaches
        // the edit command.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                           QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
        QVERIFY(messages.isEmpty());
        const QRect cell = grid->visualRect(grid->model()->index(0, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(messages.texts(), QStringList({"该功能尚未提供。"}));
    }
};

QTEST_MAIN(TestAccessoryPanel)
#include "tst_accessorypanel.moc"
