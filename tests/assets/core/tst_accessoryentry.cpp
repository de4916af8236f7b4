// The attached-equipment saves against the database: numbers unique under one parent only, an
// edit that keeps its number, the quote refused before any statement, the amount, a row or a
// parent gone, and the parent's lock that keeps two workstations from storing one number twice.
#include "accessoryentry.h"
#include "db.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// Writes a row straight into zc_fssb without going through AccessoryEntry, so a case can seed rows
// the entry itself would refuse, such as a second F1 under Z1. Quantity, price, amount and date
// are fixed. The id comes from lastInsertId after the insert.
qint64 addRow(const char *parent, const char *number, const char *name = "键盘")
{
    SqlQuery insert("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, `ssl`, sdj, szje, sdjrq) VALUES (?, ?, ?, 1, "
                    "5, 5, '2025-03-01')",
                    {QString::fromUtf8(parent), QString::fromUtf8(number), QString::fromUtf8(name)});
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

// The type and remark are padded (" M1 ", " 备注 ") so that save can show they are stored trimmed.
// Quantity 3 at 12.5 agrees with the amount 37.5, and the date 2026-12-14 should come back as that
// ISO text.
AccessoryInput entryOf(const QString &parent, const QString &number,
                       const QString &name = QStringLiteral("鼠标"))
{
    AccessoryInput input;
    input.fzcbh = parent;
    input.szcbh = number;
    input.szcmc = name;
    input.sggxh = QStringLiteral(" M1 ");
    input.sjldw = QStringLiteral("个");
    input.ssl = QStringLiteral("3");
    input.sdj = QStringLiteral("12.5");
    input.szje = QStringLiteral("37.5");
    input.sdjrq = QDate(2026, 12, 14);
    input.sbz = QStringLiteral(" 备注 ");
    return input;
}

// Counts every attachment row by default. Another COUNT query can be passed, and the first column
// of its first row is read as an int.
int rows(const char *sql = "SELECT COUNT(*) FROM zc_fssb")
{
    return QueryValue(QString::fromUtf8(sql)).toInt();
}

} // namespace

class TestAccessoryEntry : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Runs before each case. It creates parents Z1 and Z2 and puts attachments F1 and F2 under Z1
    // only, so each case starts from two rows. save's rowsAfter column is counted against that
    // start.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES ('Z1', '电脑'), ('Z2', '打印机')");
        addRow("Z1", "F1");
        addRow("Z1", "F2", "鼠标");
    }
    void cleanup()
    {
        // A failed case must not leave the other workstation's lock behind.
        if (Db::isOpen("other")) {
            // The rollback discards the other connection's uncommitted row before the named
            // connection is closed, so the next open of "other" starts from nothing.
            Db::database("other").rollback();
            Db::close("other");
        }
    }
    void cleanupTestCase() { m_database.drop(); }

    // One save of the dialog: add (no row) or edit of the row numbered `editing` under Z1.
    void save_data()
    {
        QTest::addColumn<QString>("editing");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: saved
        // Holds the AccessoryField the refusal should focus, as an int. None is used when the save
        // succeeds or when the refusal names no field.
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<bool>("repeated"); // F1 stored twice under Z1, from before the check
        using F = AccessoryField;
        const char *duplicate = "附属资产设备编号重复，请检查！";
        // The padded " F3 " is compared against number.trimmed() in save, so the stored number
        // must have lost its spaces.
        QTest::newRow("new number") << ""
                                    << "Z1"
                                    << " F3 "
                                    << "显示器"
                                    << "" << int(F::None) << 3 << false;
        // F1 already exists under Z1, yet Z2 accepts it, because numbers only have to be unique
        // within one parent.
        QTest::newRow("number of another parent") << ""
                                                  << "Z2"
                                                  << "F1"
                                                  << "显示器"
                                                  << "" << int(F::None) << 3 << false;
        QTest::newRow("number repeated under the parent")
            << ""
            << "Z1"
            << "F1"
            << "显示器" << duplicate << int(F::Edtfszcbh) << 2 << false;
        // "f1" is refused against the stored "F1", so the duplicate comparison ignores case.
        QTest::newRow("repeated in other case") << ""
                                                << "Z1"
                                                << "f1"
                                                << "显示器" << duplicate << int(F::Edtfszcbh) << 2 << false;
        // Both the number and the name are blank here, and the number's message wins, so the
        // number is checked before the name.
        QTest::newRow("number empty") << ""
                                      << "Z1"
                                      << " "
                                      << ""
                                      << "请填写附属资产设备编号！" << int(F::Edtfszcbh) << 2 << false;
        QTest::newRow("name empty") << ""
                                    << "Z1"
                                    << "F3"
                                    << " "
                                    << "请填写附属资产设备名称！" << int(F::Edtfszcmc) << 2 << false;
        // The quote message comes back, not the duplicate one, and the row count stays at two.
        QTest::newRow("quoted number refused before the duplicate")
            << ""
            << "Z1"
            << "F1'"
            << "显示器"
            << "附属资产设备编号中不能出现引号！" << int(F::Edtfszcbh) << 2 << false;
        // A quote in the name is stored as given; only the number is refused for quotes.
        QTest::newRow("quoted name accepted") << ""
                                              << "Z1"
                                              << "F3"
                                              << "O'Neil 键盘"
                                              << "" << int(F::None) << 3 << false;
        // Z9 was never inserted into zcinfo. The refusal names the missing parent and focuses no
        // field.
        QTest::newRow("parent gone") << ""
                                     << "Z9"
                                     << "F3"
                                     << "显示器"
                                     << "资产“Z9”已不存在，可能已被其他用户删除。" << int(F::None) << 2
                                     << false;
        // With repeated set, save first stores a second F1 under Z1. Editing the older F1 while
        // keeping its number must still save, even though another F1 remains.
        QTest::newRow("edit keeping its number") << "F1"
                                                 << "Z1"
                                                 << "F1"
                                                 << "新名"
                                                 << "" << int(F::None) << 2 << true;
        // Changing only the case of its own number must not count as a clash with itself.
        QTest::newRow("edit changing the case of its number") << "F1"
                                                              << "Z1"
                                                              << "f1"
                                                              << "新名"
                                                              << "" << int(F::None) << 2 << false;
        // Editing F1 to take F2's number is refused like an add would be. The row count stays at
        // two because the edit inserts nothing.
        QTest::newRow("edit to another row's number")
            << "F1"
            << "Z1"
            << "F2"
            << "新名" << duplicate << int(F::Edtfszcbh) << 2 << false;
        QTest::newRow("edit to a free number") << "F1"
                                               << "Z1"
                                               << "F7"
                                               << "新名"
                                               << "" << int(F::None) << 2 << false;
    }
    void save()
    {
        QFETCH(QString, editing);
        QFETCH(QString, parent);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, focus);
        QFETCH(int, rowsAfter);
        QFETCH(bool, repeated);
        // A number repeated under one parent before the check existed: an edit that keeps it saves.
        if (repeated)
            addRow("Z1", "F1", "重复的旧行");
        // Normally two, or three when a repeated F1 was just added. Edits leave this count
        // unchanged.
        const int before = rows();

        AccessoryEntry entry;
        qint64 id = 0;
        const AccessoryInput input = entryOf(parent, number, name);
        // A refusal or a failure inside the lambda ends up in result instead of escaping, and the
        // transaction writes nothing in that case.
        const TransactionResult result = RunInTransaction([&] {
            if (editing.isEmpty()) {
                id = entry.add(input);
            } else {
                // MIN(id) picks the first-inserted F1, which is the one init seeded, even when a
                // repeated F1 exists.
                id = QueryValue("SELECT MIN(id) FROM zc_fssb WHERE szcbh = ?", {editing}).toLongLong();
                entry.edit(id, editing, input);
            }
        });
        // rowsAfter assumes the two seeded rows. With repeated, before is 3 and rowsAfter is 2, so
        // 3 is expected. A successful add has before 2 and rowsAfter 3, so 3 is expected.
        QCOMPARE(rows(), rowsAfter + before - 2);
        if (!message.isEmpty()) {
            QCOMPARE(result.message.text, message);
            // entry.refusal() is dereferenced, so the entry must hold a refusal whenever a message
            // is expected.
            QCOMPARE(int(entry.refusal()->focus), focus);
            // Neither test name reached the table. A refused edit therefore kept its old name, and
            // a refused add left no partial row.
            QCOMPARE(rows("SELECT COUNT(*) FROM zc_fssb WHERE szcmc IN ('新名', '显示器')"), 0);
            return;
        }
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        // Reads back by the id that add returned, or by the id that was edited.
        SqlQuery stored("SELECT fzcbh, szcbh, szcmc, sggxh, sjldw, sdj, `ssl`, szje, sdjrq, sbz FROM zc_fssb "
                        "WHERE id = ?",
                        {id});
        stored.exec();
        QVERIFY(stored.next());
        QStringList values;
        for (int i = 0; i < 10; ++i)
            values << stored.text(i);
        // Type and remark come back trimmed. Price and amount come back with four decimals
        // ("12.5000", "37.5000"), quantity as "3", and the date in ISO form.
        QCOMPARE(values, QStringList({parent, number.trimmed(), name, "M1", "个", "12.5000", "3", "37.5000",
                                      "2026-12-14", "备注"}));
    }

    void amount_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        // 3 × 12.5 gives 37.5 with no trailing zeros in the returned text.
        QTest::newRow("3 x 12.5") << "12.5"
                                  << "3"
                                  << "37.5";
        // 33.3333 × 3 is exactly 99.9999, so the amount is neither rounded nor cut.
        QTest::newRow("four decimals exact") << "33.3333"
                                             << "3"
                                             << "99.9999";
        // A price that does not parse yields no amount, which value_or turns into an empty string.
        QTest::newRow("no price") << "abc"
                                  << "3"
                                  << "";
        QTest::newRow("no quantity") << "1"
                                     << ""
                                     << "";
    }
    void amount()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        // value_or(QString()) maps "no amount" to an empty string, so one column covers both
        // outcomes.
        QCOMPARE(AccessoryAmount(price, quantity).value_or(QString()), amount);
    }

    void fieldsOnLeaving()
    {
        // A blank quantity becomes 1 when the field is left.
        QCOMPARE(AccessoryQuantityOnExit(" ").text, QString("1"));
        // A zero quantity also becomes 1.
        QCOMPARE(AccessoryQuantityOnExit("0").text, QString("1"));
        // Eleven digits are refused rather than converted.
        QVERIFY(AccessoryQuantityOnExit("12345678901").refused());
        QCOMPARE(AccessoryPriceOnExit("").text, QString("0"));
        // A price with two points is refused with the currency message.
        QCOMPARE(AccessoryPriceOnExit("1.5.2").refusal->text,
                 QString::fromUtf8("输入的不是货币型数据！请检查。"));
    }

    void editOfAVanishedRowFails()
    {
        // The row is added and then deleted, so the id points at nothing when the edit runs.
        const qint64 id = addRow("Z1", "F5");
        Execute("DELETE FROM zc_fssb WHERE id = ?", {id});
        AccessoryEntry entry;
        const TransactionResult result = RunInTransaction([&] { entry.edit(id, "F5", entryOf("Z1", "F5")); });
        // A missing row ends in Error. The edit must not quietly save nothing or insert a new row.
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QCOMPARE(rows(), 2);
    }

    // Another workstation is adding F3 under Z1 and has not committed: this add waits for it
    // instead of missing its row.
    void parentLockedWhileChecking()
    {
        QString error;
        // A second named connection to the same test database plays the other workstation.
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &error, "other"),
                 qPrintable(error));
        QSqlDatabase other = Db::database("other");
        // The transaction stays open, so whatever the other add locks stays locked until the
        // commit below.
        QVERIFY(other.transaction());
        // This entry is bound to the other connection. Its add stores F3 under Z1, uncommitted.
        AccessoryEntry(other).add(entryOf("Z1", "F3"));
        // The one-second wait makes the blocked add fail quickly instead of hanging for the
        // server's default wait.
        Execute("SET SESSION innodb_lock_wait_timeout = 1");
        AccessoryEntry entry;
        const TransactionResult result = RunInTransaction([&] { entry.add(entryOf("Z1", "F3")); });
        Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
        // The add on the default connection has to wait for the other connection's lock and times
        // out, so it fails instead of missing the uncommitted F3 and storing it again.
        QVERIFY(!result.ok());
        QVERIFY(other.commit());
        // After the other connection commits, exactly one F3 exists, which proves the blocked add
        // wrote nothing.
        QCOMPARE(rows("SELECT COUNT(*) FROM zc_fssb WHERE szcbh = 'F3'"), 1);
    }
};

QTEST_GUILESS_MAIN(TestAccessoryEntry)
#include "tst_accessoryentry.moc"
