// The consumables catalogue on the real database: the dialog's checks in their order, adds and
// edits by id (stock and cost untouched), the delete refused for an item the store still knows,
// and the search with pasted values.
#include "consumableitems.h"
#include "db.h"
#include "itemsearch.h"
#include "recorddeletion.h"
#include "refusaltext.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

// Only the code and name are set; every other field stays at its default empty text.
ItemInput Item(const QString &code, const QString &name)
{
    ItemInput i;
    i.wpbh = code;
    i.wpmc = name;
    return i;
}

// Returns 0 when the add is refused, after logging the refusal as a warning.
qint64 Add(const ItemInput &input)
{
    qint64 id = 0;
    const QString refusal = test::RefusalText([&] { id = ConsumableItems::add(input); });
    if (!refusal.isEmpty())
        qWarning("%s", qPrintable(refusal));
    return id;
}

// Runs the condition's SQL with its values bound in order. An empty condition lists every item;
// codes are joined in id order.
QString Codes(const SqlCondition &condition)
{
    SqlQuery query(QStringLiteral("SELECT wpbh FROM dzyhp") +
                   (condition.sql.isEmpty() ? QString() : " WHERE " + condition.sql) + " ORDER BY id");
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList codes;
    while (query.next())
        codes << query.text(0);
    return codes.join(u',');
}

// Builds delete rows from ids alone. DeleteRecordsById then uses missingOne for a row already gone
// and refuseItemsInUse for rows the store still knows. Returns the refusal text, or empty when the
// delete went through.
QString DeleteRefusal(const QList<qint64> &ids)
{
    QList<RecordToDelete> rows;
    for (qint64 id : ids)
        rows.append(RecordToDelete{id, {}});
    return test::RefusalText([&] {
        DeleteRecordsById(
            "dzyhp", rows, [](const RecordToDelete &) { return ConsumableItems::missingOne(); },
            Db::database(),
            [](const QList<RecordToDelete> &locked) { ConsumableItems::refuseItemsInUse(locked); });
    });
}

} // namespace

class TestConsumableItems : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Each check stops the save at its field; the first failing one speaks.
    void checksInOrder_data()
    {
        QTest::addColumn<QStringList>("fields"); // code, name, price, upper, lower
        QTest::addColumn<QString>("refusal");
        // The expected focus is compared only when a refusal came back, so 0 on the passing rows
        // is never read.
        QTest::addColumn<int>("focus");
        QTest::newRow("everything empty")
            << QStringList{" ", "", "", "", ""} << "物品编号不能为空！" << int(ItemField::Code);
        // The quote check on the code comes before the empty-name check, so this refusal speaks
        // first.
        QTest::newRow("quote in code before empty name")
            << QStringList{"0'1", "", "", "", ""} << "物品编号中不能出现引号！" << int(ItemField::Code);
        QTest::newRow("name") << QStringList{"1", " ", "", "", ""} << "物品名称不能为空！"
                              << int(ItemField::Name);
        QTest::newRow("price") << QStringList{"1", "a", " ", "", ""} << "预设单价不能为空！"
                               << int(ItemField::Price);
        QTest::newRow("upper") << QStringList{"1", "a", "0", "", ""} << "库存上限不能为空！"
                               << int(ItemField::Upper);
        QTest::newRow("lower") << QStringList{"1", "a", "0", "0", " "} << "库存下限不能为空！"
                               << int(ItemField::Lower);
        // A quote is refused only in the code, not in the name. No check compares the upper limit
        // with the lower.
        QTest::newRow("quote in name is fine") << QStringList{"1", "O'Neil", "0", "0", "0"} << "" << 0;
        QTest::newRow("upper below lower is fine") << QStringList{"1", "a", "0", "1", "9"} << "" << 0;
    }
    void checksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, refusal);
        QFETCH(int, focus);
        ItemInput i = Item(fields[0], fields[1]);
        i.ysdj = fields[2];
        i.kcsx = fields[3];
        i.kcxx = fields[4];
        const auto outcome = ConsumableItems::Check(i);
        QCOMPARE(outcome ? outcome->message.text : QString(), refusal);
        if (outcome)
            QCOMPARE(int(outcome->focus), focus);
    }

    void addStoresTrimmedWithStockZero()
    {
        // The padded code and name are expected back trimmed. The quote in the remark is stored
        // unchanged.
        ItemInput i = Item(" 00001 ", " A4纸 ");
        i.pyjm = "A4Z";
        i.wpfl = "纸张";
        i.dw = "包";
        i.ysdj = "22.5";
        i.kcsx = "200";
        i.kcxx = "20";
        i.bz = "O'Neil";
        const qint64 id = Add(i);
        QVERIFY(id > 0);
        const std::optional<ItemRecord> stored = ConsumableItems::load(id);
        QVERIFY(stored);
        QCOMPARE(stored->input.wpbh, QString("00001"));
        QCOMPARE(stored->input.wpmc, QString("A4纸"));
        QCOMPARE(stored->input.ysdj, QString("22.5"));
        QCOMPARE(stored->input.kcsx, QString("200"));
        QCOMPARE(stored->input.bz, QString("O'Neil"));
        // A new item starts with stock 0 and a default Money cost, whatever else the input holds.
        QCOMPARE(stored->kcsl, 0);
        QCOMPARE(stored->cbj, Money());
    }

    void addRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("refusal");
        const QString taken = "该物品编号已存在！请重新输入。";
        QTest::newRow("code in use") << "W01"
                                     << "0"
                                     << "0" << taken;
        // The code clash ignores letter case, so "w01" is taken by "W01".
        QTest::newRow("code in other letter case") << "w01"
                                                   << "0"
                                                   << "0" << taken;
        QTest::newRow("price pasted as text") << "W02"
                                              << "abc"
                                              << "0"
                                              << "预设单价格式不是货币型数据！";
        QTest::newRow("limit pasted as text") << "W02"
                                              << "0"
                                              << "1x"
                                              << "库存上限格式不是整数型数据！";
        // 2147483648 is one above the largest 32-bit int, so it is refused like text.
        QTest::newRow("limit beyond 32 bits") << "W02"
                                              << "0"
                                              << "2147483648"
                                              << "库存上限格式不是整数型数据！";
    }
    void addRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QString, upper);
        QFETCH(QString, refusal);
        Add(Item("W01", "旧"));
        ItemInput i = Item(code, "新");
        i.ysdj = price;
        i.kcsx = upper;
        QCOMPARE(test::RefusalText([&] { ConsumableItems::add(i); }), refusal);
        // Only W01 from setup remains, so no refused add wrote a row.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhp").toInt(), 1);
    }

    // Two workstations saving one new code at the same moment: the key lets one through.
    void twoWorkstationsAddingOneCode()
    {
        const auto save = [](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                ConsumableItems::add(Item("W09", "并发"), db);
                return QString("saved");
            });
        };
        // Both workstations run the same save. After sorting, "saved" comes before the Chinese
        // refusal, since a Latin letter sorts below CJK characters.
        QStringList ended = test::RunAsWorkstations(m_database.name(), {save, save});
        ended.sort();
        QCOMPARE(ended, (QStringList{"saved", "该物品编号已存在！请重新输入。"}));
    }

    // An edit writes by id every field but the stock and the cost.
    void editKeepsStockAndCost()
    {
        const qint64 id = Add(Item("W01", "旧"));
        Add(Item("W02", "别的"));
        // Stock and cost are set directly so the test can show that the edit leaves them as they
        // were.
        Execute("UPDATE dzyhp SET kcsl = 7, cbj = 3.1416 WHERE id = ?", {id});
        // A stock-in line still uses W01. The edit is allowed all the same.
        Execute("INSERT INTO rkinfo (wpbh, wpmc) VALUES ('W01', '旧')");
        ItemInput i = Item("W03", "新");
        i.ysdj = "9.99";
        i.kcsx = "5";
        i.kcxx = "1";
        QCOMPARE(test::RefusalText([&] { ConsumableItems::edit(id, i); }), QString());
        SqlQuery row("SELECT wpbh, wpmc, ysdj, kcsx, kcxx, kcsl, cbj FROM dzyhp WHERE id = ?",
                     {QVariant(id)});
        row.exec();
        QVERIFY(row.next());
        QCOMPARE(row.text(0), QString("W03"));
        QCOMPARE(row.text(1), QString("新"));
        QCOMPARE(row.money(2), Money::parse(u"9.99").value());
        QCOMPARE(row.integer(3), 5);
        QCOMPARE(row.integer(4), 1);
        QCOMPARE(row.integer(5), 7);
        // The cost keeps all four decimals, 3.1416, after the edit.
        QCOMPARE(row.money(6), Money::parse(u"3.1416").value());
        // Document lines keep the old code.
        QCOMPARE(QueryValue("SELECT wpbh FROM rkinfo").toString(), QString("W01"));
    }

    void editRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unchanged code") << "W01" << false << "";
        // The item's own code in other letter case does not count as taken.
        QTest::newRow("own code in other case") << "w01" << false << "";
        QTest::newRow("another item's code") << "W02" << false << "该物品编号已存在！请重新输入。";
        // The row is deleted before the edit, so the edit has nothing to update.
        QTest::newRow("row deleted meanwhile")
            << "W05" << true << "准备修改的这条物品资料不存在，可能已经被其它客户端删除！";
    }
    void editRefusals()
    {
        QFETCH(QString, code);
        QFETCH(bool, gone);
        QFETCH(QString, refusal);
        const qint64 id = Add(Item("W01", "甲"));
        Add(Item("W02", "乙"));
        if (gone)
            Execute("DELETE FROM dzyhp WHERE id = ?", {id});
        QCOMPARE(test::RefusalText([&] { ConsumableItems::edit(id, Item(code, "改")); }), refusal);
        // A saved edit leaves exactly one row named 改; a refused one leaves none.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhp WHERE wpmc = '改'").toInt(),
                 refusal.isEmpty() ? 1 : 0);
    }

    // The delete of chosen items: one item the store still knows refuses them all, by name.
    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("use"); // what the second item has
        QTest::addColumn<QString>("refusal");
        // The refusal names the item in use by its name, 乙.
        const QString known = "物品“乙”已有库存或出入库记录，不能删除！";
        QTest::newRow("nothing") << ""
                                 << "";
        QTest::newRow("stock") << "UPDATE dzyhp SET kcsl = 3 WHERE wpbh = 'W02'" << known;
        // Negative stock also counts as stock.
        QTest::newRow("negative stock") << "UPDATE dzyhp SET kcsl = -1 WHERE wpbh = 'W02'" << known;
        QTest::newRow("stock-in line") << "INSERT INTO rkinfo (wpbh) VALUES ('W02')" << known;
        QTest::newRow("stock-out line") << "INSERT INTO ckinfo (wpbh) VALUES ('W02')" << known;
        QTest::newRow("stock-count line") << "INSERT INTO pdinfo (wpbh) VALUES ('W02')" << known;
        QTest::newRow("line of another item") << "INSERT INTO rkinfo (wpbh) VALUES ('W09')"
                                              << "";
    }
    void deleteRefusals()
    {
        QFETCH(QString, use);
        QFETCH(QString, refusal);
        const qint64 first = Add(Item("W01", "甲"));
        const qint64 second = Add(Item("W02", "乙"));
        Add(Item("W03", "丙"));
        if (!use.isEmpty())
            Execute(use);
        QCOMPARE(DeleteRefusal({first, second}), refusal);
        // Three items minus the two chosen leave 1. A refusal keeps all 3, so one item in use
        // stops the whole delete.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM dzyhp").toInt(), refusal.isEmpty() ? 1 : 3);
    }

    // Text fields bound and matched literally; numbers compared with the chosen operator.
    void search_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("codes");
        QTest::newRow("nothing: every item") << ""
                                             << "" << false << "W01,W02,W03,W04";
        QTest::newRow("fuzzy name") << "wpmc"
                                    << "纸" << false << "W01,W02";
        QTest::newRow("exact name") << "wpmc"
                                    << "A4纸" << true << "W01";
        QTest::newRow("quote") << "wpmc"
                               << "O'Neil" << false << "W03";
        QTest::newRow("percent matches itself") << "bz"
                                                << "%" << false << "W04";
        QTest::newRow("underscore matches itself") << "bz"
                                                   << "_" << false << "W04";
        // An exact search with a blank category adds no condition, so every item is listed.
        QTest::newRow("exact with empty category adds nothing") << "wpfl"
                                                                << " " << true << "W01,W02,W03,W04";
        QTest::newRow("fuzzy category") << "wpfl"
                                        << "纸张" << false << "W01,W02";
        // The field text holds the column in its first four letters and the operator in the rest:
        // "kcsl>" means stock greater than the value.
        QTest::newRow("stock > 0") << "kcsl>"
                                   << "0" << false << "W02,W04";
        QTest::newRow("price <= 2.5") << "ysdj<="
                                      << "2.5" << false << "W01,W03";
        QTest::newRow("upper <> 0") << "kcsx<>"
                                    << "0" << false << "W04";
    }
    void search()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QString, codes);
        // W04's remark contains both % and _, while W02's "100 percent" contains neither.
        // 'O''Neil' is the quote written in SQL.
        Execute("INSERT INTO dzyhp (wpbh, wpmc, wpfl, kcsl, ysdj, kcsx, bz) VALUES "
                "('W01', 'A4纸', '纸张', 0, 2.5, 0, ''), ('W02', 'B5纸', '纸张', 3, 3, 0, '100 percent'), "
                "('W03', 'O''Neil', '', 0, 1, 0, ''), ('W04', '笔', '文具', 5, 9, 10, '满100%_')");
        ItemSearchInput in;
        in.exact = exact;
        const QHash<QString, QString *> texts{{"wpmc", &in.wpmc}, {"wpfl", &in.wpfl}, {"bz", &in.bz}};
        const QStringList numbers{"ysdj", "kcsl", "kcsx", "kcxx"};
        if (texts.contains(field)) {
            *texts[field] = value;
        } else if (!field.isEmpty()) {
            const QString column = field.left(4);
            // Positions follow ysdj, kcsl, kcsx, kcxx. That is the same order searchRefusals uses
            // as field 0 to 3: price, stock, upper, lower.
            in.numbers[size_t(numbers.indexOf(column))] = {field.mid(4), value};
        }
        const auto outcome = ItemSearchCondition(in);
        QVERIFY(std::holds_alternative<SqlCondition>(outcome));
        QCOMPARE(Codes(std::get<SqlCondition>(outcome)), codes);
    }

    // A comparison chosen without a number stops the search at that field.
    void searchRefusals_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("price") << 0 << " "
                               << "请输入预设单价！";
        QTest::newRow("stock") << 1 << ""
                               << "请输入库存数量！";
        QTest::newRow("upper") << 2 << ""
                               << "请输入库存上限！";
        QTest::newRow("lower pasted text") << 3 << "x"
                                           << "请输入库存下限！";
    }
    void searchRefusals()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        ItemSearchInput in;
        // Choosing "=" with a blank value or non-number text makes the search refuse. The refusal
        // carries the index of that number field.
        in.numbers[size_t(field)] = {"=", value};
        const auto outcome = ItemSearchCondition(in);
        const auto *refused = std::get_if<ItemSearchRefusal>(&outcome);
        QVERIFY(refused);
        QCOMPARE(refused->message.text, refusal);
        QCOMPARE(refused->numberField, field);
    }

    // A parent category does not list the items of its children; the root lists every item.
    void categoryFilter()
    {
        Execute("INSERT INTO dzyhp (wpbh, wpfl) VALUES ('W01', '办公用品'), ('W02', '纸张'), ('W03', "
                "'所有分类')");
        // The category name is trimmed before matching. With the root's name and true, every item
        // is listed, W03 included.
        QCOMPARE(Codes(ConsumableItems::CategoryCondition(" 办公用品 ", false)), QString("W01"));
        QCOMPARE(Codes(ConsumableItems::CategoryCondition("所有分类", true)), QString("W01,W02,W03"));
    }

    void treeWidthRoundTrip()
    {
        // Stores the tree width and reads the same value back.
        ConsumableItems::saveTreeWidth(250);
        QCOMPARE(ConsumableItems::treeWidth(), 250);
    }
};

QTEST_GUILESS_MAIN(TestConsumableItems)
#include "tst_consumableitems.moc"
