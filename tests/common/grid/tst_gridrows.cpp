// The rows behind a list grid: each row's id, values by kind, sorting by value, single-row
// refreshes, and footer totals added up from the rows or computed by the database.
#include "db.h"
#include "gridfooter.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// id comes first; the model keeps it with each row instead of as a column, so the other five
// fields are columns 0 to 4.
const QString kSelect = QStringLiteral("SELECT id, code, name, amount, qty, made FROM grid_rows");

// amount is text so each value is bound as written, such as "100.25", into the DECIMAL column.
struct ProbeRow {
    const char *code;
    const char *name;
    const char *amount;
    int qty;
};

// Inserted in this order; ids follow it.
const ProbeRow kRows[] = {
    {"10", "张三", "10", 10},
    {"9", "李四", "9.5", 9},
    {"100", "王五", "-1", 100},
    {"2", "赵六", "100.25", 2},
};

// Reads one field's displayed text down the rows in the model's current order, so sorts and
// refreshes compare as code lists.
QStringList column(const QueryRowsModel &model, const QString &field)
{
    QStringList values;
    const int c = model.columnOf(field);
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.text(row, c);
    return values;
}

} // namespace

class TestGridRows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // Ids of kRows in insertion order. init refills it because AUTO_INCREMENT keeps counting after
    // DELETE, so ids differ from test to test.
    QList<qint64> m_ids;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // DECIMAL(19,4) gives amount the Money kind; made is VARCHAR, so it stays text.
        Execute("CREATE TABLE IF NOT EXISTS grid_rows (id INT AUTO_INCREMENT PRIMARY KEY, "
                "code VARCHAR(255) NOT NULL DEFAULT '', name VARCHAR(255) NOT NULL DEFAULT '', "
                "amount DECIMAL(19,4) NOT NULL DEFAULT 0, qty INT NOT NULL DEFAULT 0, "
                "made VARCHAR(10) NOT NULL DEFAULT '') ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    }

    void init()
    {
        Execute("DELETE FROM grid_rows");
        m_ids.clear();
        for (const ProbeRow &row : kRows) {
            SqlQuery insert(
                "INSERT INTO grid_rows (code, name, amount, qty, made) VALUES (?, ?, ?, ?, '2024-01-02')");
            // The name is converted from UTF-8 so the Chinese text arrives intact; every row gets
            // the same made date.
            insert.bind(row.code).bind(QString::fromUtf8(row.name)).bind(row.amount).bind(row.qty).exec();
            m_ids << insert.lastInsertId().toLongLong();
        }
    }

    void cleanupTestCase() { m_database.drop(); }

    void eachRowCarriesItsId()
    {
        QueryRowsModel model;
        model.setQuery(kSelect + " ORDER BY id DESC");
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 5); // id travels with the row, not as a column
        QCOMPARE(model.columnOf("id"), -1);
        // ORDER BY id DESC reverses insertion, so row r holds m_ids[3 - r]. IdRole, asked of
        // column 2, still gives the row's id.
        for (int row = 0; row < 4; ++row) {
            const qint64 id = m_ids[3 - row];
            QCOMPARE(model.data(model.index(row, 2), QueryRowsModel::IdRole).toLongLong(), id);
            QCOMPARE(model.rowId(row), id);
            QCOMPARE(model.rowOfId(id), row);
        }
        QCOMPARE(model.rowOfId(-7), -1);
    }

    void columnsTakeTheirKindFromTheResult()
    {
        QueryRowsModel model;
        model.setQuery(kSelect + " WHERE qty = ?", {9});
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnKind(model.columnOf("code")), QueryRowsModel::ColumnKind::Text);
        QCOMPARE(model.columnKind(model.columnOf("qty")), QueryRowsModel::ColumnKind::Integer);
        QCOMPARE(model.columnKind(model.columnOf("amount")), QueryRowsModel::ColumnKind::Money);
        QCOMPARE(model.value(0, model.columnOf("amount")).value<Money>(), *Money::parse(u"9.5"));
        QCOMPARE(model.value(0, model.columnOf("qty")).toLongLong(), 9);
        // The stored 9.5000 is shown as 9.5 until a format is set.
        QCOMPARE(model.text(0, model.columnOf("amount")), QString("9.5"));
        QCOMPARE(model.text(0, model.columnOf("made")), QString("2024-01-02"));

        // Three places pad to 9.500. With the percent flag, two places give 9.50%: the sign is
        // appended and the value is not multiplied by 100.
        model.setNumberFormat(model.columnOf("amount"), GridNumberFormat{3, false});
        QCOMPARE(model.text(0, model.columnOf("amount")), QString("9.500"));
        model.setNumberFormat(model.columnOf("amount"), GridNumberFormat{2, true});
        QCOMPARE(model.text(0, model.columnOf("amount")), QString("9.50%"));
        // Display settings belong to the field and outlast a reload.
        model.reload();
        QCOMPARE(model.text(0, model.columnOf("amount")), QString("9.50%"));
    }

    // A share over a zero total is NULL: shown empty where asked, 0 elsewhere as before.
    void nullNumbersShowEmptyWhereAsked()
    {
        // NULLIF makes the second row's amount 9.5 and qty 9 NULL; the other three rows keep their
        // values.
        const QString sql = "SELECT code, NULLIF(amount, 9.5) AS amount, NULLIF(qty, 9) AS qty "
                            "FROM grid_rows ORDER BY id";
        QueryRowsModel plain;
        plain.setQuery(sql);
        QCOMPARE(plain.text(1, plain.columnOf("amount")), QString("0"));
        QCOMPARE(plain.value(1, plain.columnOf("qty")).toLongLong(), 0);

        QueryRowsModel model;
        // Field names match without regard to case, AMOUNT included. They are set before setQuery
        // and apply from the first read.
        model.setNullShownEmpty("AMOUNT");
        model.setNullShownEmpty("qty");
        model.setQuery(sql);
        for (const char *field : {"amount", "qty"}) {
            const int c = model.columnOf(field);
            // The NULL leaves the column numeric, so the percent format applies. The NULL cell
            // shows nothing, has no value and counts as a zero Money.
            QVERIFY(model.columnKind(c) != QueryRowsModel::ColumnKind::Text);
            model.setNumberFormat(c, kGridPercent);
            QCOMPARE(model.text(1, c), QString());
            QVERIFY(!model.value(1, c).isValid());
            QCOMPARE(model.money(1, c), Money());
        }
        QCOMPARE(model.text(0, model.columnOf("amount")), QString("10.00%"));
        QCOMPARE(model.text(0, model.columnOf("qty")), QString("10.00%"));
        // The footer sum skips the NULL: 10 + (-1) + 100.25 = 109.25.
        QCOMPARE(FooterTotalsFromModel(model, {"amount"}).sum("amount"), *Money::parse(u"109.25"));

        // A row read again takes its NULL or its value.
        model.setRowQuery("SELECT id, code, NULLIF(amount, 10) AS amount, qty FROM grid_rows WHERE id = ?");
        model.setQuery("SELECT id, code, amount, qty FROM grid_rows ORDER BY id");
        QCOMPARE(model.refreshRow(m_ids[0]), 0);
        QCOMPARE(model.text(0, model.columnOf("amount")), QString());
        QVERIFY(!model.value(0, model.columnOf("amount")).isValid());
    }

    void sortsByValue_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("codes");
        // Amounts 10, 9.5, -1, 100.25 ascend as -1, 9.5, 10, 100.25. Codes compared as text put
        // 100 before 2.
        QTest::newRow("money by value") << "amount" << QStringList{"100", "9", "10", "2"};
        QTest::newRow("number by value") << "qty" << QStringList{"2", "9", "10", "100"};
        QTest::newRow("text as text") << "code" << QStringList{"10", "100", "2", "9"};
        // The names ascend by their pinyin readings: li, wang, zhang, zhao.
        QTest::newRow("chinese text by pinyin") << "name" << QStringList{"9", "100", "10", "2"};
    }

    void sortsByValue()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, codes);
        QueryRowsModel model;
        model.setQuery(kSelect + " ORDER BY id");
        const int c = model.columnOf(field);

        model.sort(c, Qt::AscendingOrder);
        QCOMPARE(column(model, "code"), codes);
        std::reverse(codes.begin(), codes.end());
        model.sort(c, Qt::DescendingOrder);
        QCOMPARE(column(model, "code"), codes);
        // After the descending sort, the id of the row coded 10 is found where that code now
        // stands.
        QCOMPARE(model.rowOfId(m_ids[0]), codes.indexOf("10")); // ids follow their rows

        // A column of -1 drops the sort and restores the statement's id order.
        model.sort(-1);
        QCOMPARE(column(model, "code"), (QStringList{"10", "9", "100", "2"}));
    }

    void sortSurvivesReload()
    {
        QueryRowsModel model;
        model.setQuery(kSelect + " ORDER BY id");
        model.sort(model.columnOf("qty"), Qt::DescendingOrder);
        // Code 2 now has qty 1000. The reload reapplies the descending qty sort, so that row leads
        // instead of following the id order.
        Execute("UPDATE grid_rows SET qty = 1000 WHERE code = '2'");
        model.reload();
        QCOMPARE(column(model, "code"), (QStringList{"2", "100", "10", "9"}));
    }

    void clearedRowsKeepTheColumnsAndTheStatement()
    {
        QueryRowsModel model;
        // The bound 5 stays with the statement through clearRows, and the later reload reads the
        // three rows with qty above 5 again.
        model.setQuery(kSelect + " WHERE qty > ? ORDER BY id", {5});
        model.setCaption(model.columnOf("name"), "名称");
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // Clearing is one model reset: rows and ids go, columns and captions stay, and footer
        // totals of the empty model count 0.
        model.clearRows();
        QCOMPARE(resets.size(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.headerData(model.columnOf("name"), Qt::Horizontal).toString(), QString("名称"));
        QCOMPARE(model.rowOfId(m_ids[0]), -1);
        QCOMPARE(FooterTotalsFromModel(model, {}).count, 0);

        model.reload();
        QCOMPARE(column(model, "code"), (QStringList{"10", "9", "100"}));
        QCOMPARE(model.rowOfId(m_ids[1]), 1);
    }

    void refreshedRowIsChangedAddedOrRemoved()
    {
        QueryRowsModel model;
        model.setQuery(kSelect + " ORDER BY id");
        model.setRowQuery(kSelect + " WHERE id = ?");
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        Execute("UPDATE grid_rows SET amount = ? WHERE id = ?", {"7.25", m_ids[1]});
        // refreshRow returns the row it changed, here 1, and reports it with a single dataChanged.
        QCOMPARE(model.refreshRow(m_ids[1]), 1);
        QCOMPARE(model.money(1, model.columnOf("amount")), *Money::parse(u"7.25"));
        QCOMPARE(changed.count(), 1);
        // A text changed, then changed back to what the list first read.
        for (const QString &name : {QStringLiteral("改过"), QStringLiteral("李四")}) {
            Execute("UPDATE grid_rows SET name = ? WHERE id = ?", {name, m_ids[1]});
            QCOMPARE(model.refreshRow(m_ids[1]), 1);
            QCOMPARE(model.text(1, model.columnOf("name")), name);
        }

        SqlQuery insert("INSERT INTO grid_rows (code, amount) VALUES ('new', 3)");
        insert.exec();
        const qint64 added = insert.lastInsertId().toLongLong();
        // An id the list lacks but the row statement finds is appended at the end, as row 4.
        QCOMPARE(model.refreshRow(added), 4);
        QCOMPARE(model.rowId(4), added);
        QCOMPARE(model.text(4, model.columnOf("code")), QString("new"));

        Execute("DELETE FROM grid_rows WHERE id = ?", {m_ids[0]});
        // An id the row statement no longer finds gives -1 and its row leaves the list, so the new
        // row moves from 4 to 3.
        QCOMPARE(model.refreshRow(m_ids[0]), -1);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.rowOfId(m_ids[0]), -1);
        QCOMPARE(model.rowOfId(added), 3);
        QCOMPARE(column(model, "code"), (QStringList{"9", "100", "2", "new"}));
    }

    // The row statement is prepared once and kept between refreshes. Kept, it must hold no
    // result open (a scratch rebuild drops the table it reads), follow the list to another
    // connection, and give way to a new one when its connection is opened again.
    void keptRowStatementFollowsTheListAndHoldsNothing()
    {
        QTemporaryDir folder;
        // There are two SQLite connections, each with its own scratch_rows. The file can be closed
        // and opened again; the other lives in memory.
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "rows_file");
        file.setDatabaseName(folder.filePath("rows.db"));
        QVERIFY(file.open());
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "rows_other");
        other.setDatabaseName(":memory:");
        QVERIFY(other.open());
        // The guard closes both connections and drops the handles before removing them by name, so
        // no QSqlDatabase copy is still in use.
        const auto remove = qScopeGuard([&] {
            file.close();
            other.close();
            file = other = QSqlDatabase();
            QSqlDatabase::removeDatabase("rows_file");
            QSqlDatabase::removeDatabase("rows_other");
        });
        const auto makeTable = [](const QSqlDatabase &db, const QString &codes) {
            Execute("DROP TABLE IF EXISTS scratch_rows", {}, db);
            Execute("CREATE TABLE scratch_rows (id INTEGER PRIMARY KEY, code TEXT, qty INTEGER)", {}, db);
            for (const QString &code : codes.split(u' '))
                Execute("INSERT INTO scratch_rows (code, qty) VALUES (?, 1)", {code}, db);
        };
        makeTable(file, "A B");
        makeTable(other, "X Y");

        QueryRowsModel model;
        model.setQuery("SELECT id, code, qty FROM scratch_rows ORDER BY id", {}, file);
        model.setRowQuery("SELECT id, code, qty FROM scratch_rows WHERE id = ?");
        const int code = model.columnOf("code");
        Execute("UPDATE scratch_rows SET qty = 5", {}, file);
        // SQLite numbers the rows from 1, so ids 1 and 2 are rows 0 and 1.
        QCOMPARE(model.refreshRow(1), 0);
        QCOMPARE(model.refreshRow(2), 1);
        QCOMPARE(model.value(1, model.columnOf("qty")).toInt(), 5);

        // A rebuild drops and makes the table again: nothing may hold it, and the kept
        // statement reads the new table.
        makeTable(file, "C D");
        // After the rebuild, ids 1 and 2 hold C and D. The list's row 1 still carries id 2, so
        // refreshing it shows D.
        QCOMPARE(model.refreshRow(2), 1);
        QCOMPARE(model.text(1, code), QString("D"));

        // The file opened again: the kept statement belonged to the connection closed.
        file.close();
        QVERIFY(file.open());
        Execute("UPDATE scratch_rows SET code = 'E' WHERE id = 1", {}, file);
        // The refresh after reopening succeeds and reads the update made on the reopened file.
        QCOMPARE(model.refreshRow(1), 0);
        QCOMPARE(model.text(0, code), QString("E"));

        // The list moves to another connection: so do its single-row reads, the same statement.
        model.setQuery("SELECT id, code, qty FROM scratch_rows ORDER BY id", {}, other);
        Execute("UPDATE scratch_rows SET code = 'Z' WHERE id = 2", {}, other);
        // After the move, id 2 reads Z from the memory table, not D from the file.
        QCOMPARE(model.refreshRow(2), 1);
        QCOMPARE(model.text(1, code), QString("Z"));
        // A list read again on the same connection with another row statement uses that one.
        model.setRowQuery("SELECT id, UPPER('w') AS code, qty FROM scratch_rows WHERE id = ?");
        // UPPER('w') makes this statement's code W for every row, so W in row 0 shows the
        // replacing statement is used.
        QCOMPARE(model.refreshRow(1), 0);
        QCOMPARE(model.text(0, code), QString("W"));
    }

    // The server dropped the connection between two refreshes: the next one reads on a new
    // connection.
    void keptRowStatementSurvivesALostConnection()
    {
        QString openError;
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &openError, "rows_killer"),
                 qPrintable(openError));
        const auto closeKiller = qScopeGuard([] {
            Db::close("rows_killer");
            QSqlDatabase::removeDatabase("rows_killer");
        });
        QueryRowsModel model;
        model.setQuery(kSelect + " ORDER BY id");
        model.setRowQuery(kSelect + " WHERE id = ?");
        QCOMPARE(model.refreshRow(m_ids[0]), 0);
        // CONNECTION_ID() is read on the default connection the model uses and killed from
        // rows_killer; the update runs on rows_killer as well.
        Execute("KILL CONNECTION ?", {QueryValue("SELECT CONNECTION_ID()")}, Db::database("rows_killer"));
        Execute("UPDATE grid_rows SET code = 'after' WHERE id = ?", {m_ids[0]}, Db::database("rows_killer"));
        // refreshRow must read on a new connection and still find m_ids[0] at row 0 with the new
        // code.
        QCOMPARE(model.refreshRow(m_ids[0]), 0);
        QCOMPARE(model.text(0, model.columnOf("code")), QString("after"));
    }

    void footerTotalsFromTheDatabaseMatchTheRows_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<qint64>("count");
        // All four amounts: 10 + 9.5 - 1 + 100.25 = 118.75.
        QTest::newRow("every row") << "" << QVariantList{} << "118.75" << qint64(4);
        // qty above 9 keeps qty 10 and 100, with amounts 10 and -1, so the sum is 9 over 2 rows.
        QTest::newRow("bound condition") << "WHERE qty > ?" << QVariantList{9} << "9" << qint64(2);
        QTest::newRow("no row") << "WHERE code = ?" << QVariantList{"none"} << "0" << qint64(0);
    }

    void footerTotalsFromTheDatabaseMatchTheRows()
    {
        QFETCH(QString, where);
        QFETCH(QVariantList, values);
        QFETCH(QString, amount);
        QFETCH(qint64, count);
        const QStringList fields{"amount", "qty"};

        // The database totals take the FROM clause with its bound values; the model reads the same
        // WHERE after kSelect, so both see the same rows.
        const FooterTotals fromDatabase = QueryFooterTotals("FROM grid_rows " + where, values, fields);
        QueryRowsModel model;
        model.setQuery(kSelect + " " + where, values);
        const FooterTotals fromRows = FooterTotalsFromModel(model, fields);

        QCOMPARE(fromDatabase.count, count);
        QCOMPARE(fromDatabase.sum("AMOUNT"), *Money::parse(amount));
        QCOMPARE(fromRows, fromDatabase);
    }

    void footerTotalsRefuseAFieldThatIsNoName()
    {
        // A field that is not a plain name is refused with DbError instead of being placed into
        // the statement.
        QVERIFY_THROWS_EXCEPTION(DbError, QueryFooterTotals("FROM grid_rows", {}, {"qty) FROM x; --"}));
    }
};

QTEST_GUILESS_MAIN(TestGridRows)
#include "tst_gridrows.moc"
