// The list rows read straight from the MariaDB connection: each column type as the grid shows it,
// through the text protocol (no values) and through a prepared statement (bound values), and a
// long result that shows its first rows before the rest are read.
#include "db.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"

#include <QSignalSpy>
#include <QTest>

using namespace lumora;

namespace {

// One long stored value for the text-column case: 700 copies of one character and then a different
// last character, so a value that comes back cut short or with its tail repeated fails the
// comparison.
const QString kLongText = QString(700, QChar(0x8d44)) + QStringLiteral("尾"); // over 2,000 bytes

// A null QVariant that still carries the QString type. The tests use it to store or bind SQL NULL,
// and they expect it to read back as empty text or as a zero number.
QVariant nothing()
{
    return QVariant(QMetaType::fromType<QString>());
}

} // namespace

// QtTest runs each private slot in turn. initTestCase creates the database and the stream_rows
// table once, cleanupTestCase drops the database, and each case refills stream_rows through
// insertCodes.
class TestStreamedRows : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    // Empties stream_rows and inserts count rows coded C1..Cn with qty 1..n, one statement per
    // row. It returns the new ids in insert order, so index i of the list belongs to the row coded
    // C(i+1).
    QList<qint64> insertCodes(int count)
    {
        // Deleting rows does not reset an InnoDB AUTO_INCREMENT counter, so ids keep growing from
        // case to case; the cases must compare against the returned ids, never against 1..count.
        Execute("DELETE FROM stream_rows");
        QList<qint64> ids;
        for (int i = 1; i <= count; ++i) {
            SqlQuery insert("INSERT INTO stream_rows (code, qty) VALUES (?, ?)");
            insert.bind(QStringLiteral("C%1").arg(i)).bind(i).exec();
            ids << insert.lastInsertId().toLongLong();
        }
        return ids;
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // IF NOT EXISTS lets the table survive a rerun. The id column comes first in every SELECT
        // below, and the model reports it through rowId rather than as a numbered column.
        Execute("CREATE TABLE IF NOT EXISTS stream_rows (id INT AUTO_INCREMENT PRIMARY KEY, "
                "code VARCHAR(20) NOT NULL DEFAULT '', qty INT NOT NULL DEFAULT 0) "
                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    }

    void cleanupTestCase() { m_database.drop(); }

    // Each row gives a column type, the value stored in it, the kind the model must report, and
    // one expectation. The text expectation is used for Text kinds and the number expectation for
    // Integer and Money kinds; the unused one stays empty.
    void everyTypeReadsAsTheGridShowsIt_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");   // Text columns
        QTest::addColumn<QString>("number"); // Integer and Money columns, as Money::parse reads it

        const int text = int(QueryRowsModel::ColumnKind::Text);
        const int integer = int(QueryRowsModel::ColumnKind::Integer);
        const int money = int(QueryRowsModel::ColumnKind::Money);
        QTest::newRow("chinese text") << "VARCHAR(50)" << QVariant("张三 Zhang") << text << "张三 Zhang"
                                      << "";
        QTest::newRow("empty text") << "VARCHAR(50)" << QVariant("") << text << ""
                                    << "";
        QTest::newRow("null text") << "VARCHAR(50)" << nothing() << text << ""
                                   << "";
        QTest::newRow("text longer than a buffer")
            << "TEXT" << QVariant(kLongText) << text << kLongText << "";
        QTest::newRow("int") << "INT" << QVariant(42) << integer << ""
                             << "42";
        QTest::newRow("negative bigint") << "BIGINT" << QVariant(-4000000001LL) << integer << ""
                                         << "-4000000001";
        // A NULL in a numeric column is expected to read as zero, not as a missing value.
        QTest::newRow("null int") << "INT" << nothing() << integer << ""
                                  << "0";
        QTest::newRow("tinyint flag") << "TINYINT(1)" << QVariant(1) << integer << ""
                                      << "1";
        // Decimals are stored from strings so the exact digits reach the server unchanged.
        QTest::newRow("decimal") << "DECIMAL(19,4)" << QVariant("1234.5678") << money << ""
                                 << "1234.5678";
        QTest::newRow("negative decimal") << "DECIMAL(19,4)" << QVariant("-0.5") << money << ""
                                          << "-0.5";
        // This value has nineteen significant digits, more than a double holds exactly, so the
        // expectation only matches a read that keeps the decimal digits as they are.
        QTest::newRow("large decimal") << "DECIMAL(19,4)" << QVariant("123456789012345.1234") << money << ""
                                       << "123456789012345.1234";
        QTest::newRow("null decimal") << "DECIMAL(19,4)" << nothing() << money << ""
                                      << "0";
        // A DOUBLE column is expected to be reported as a Money column, not an Integer one.
        QTest::newRow("double") << "DOUBLE" << QVariant(2.5) << money << ""
                                << "2.5";
        QTest::newRow("date") << "DATE" << QVariant("2024-02-29") << text << "2024-02-29"
                              << "";
        // A zero date is expected to show as an empty cell rather than as its zero digits.
        QTest::newRow("zero date") << "DATE" << QVariant("0000-00-00") << text << ""
                                   << "";
        QTest::newRow("datetime") << "DATETIME" << QVariant("2024-03-01 08:09:10") << text
                                  << "2024-03-01 08:09:10"
                                  << "";
        // The milliseconds of a DATETIME(3) are dropped; the grid shows the value to the second.
        QTest::newRow("datetime to the second")
            << "DATETIME(3)" << QVariant("2024-03-01 08:09:10.123") << text << "2024-03-01 08:09:10"
            << "";
        QTest::newRow("zero datetime") << "DATETIME" << QVariant("0000-00-00 00:00:00") << text << ""
                                       << "";
    }

    // For each data row this recreates stream_types with a nullable v of the given type and stores
    // one row with id 7. It then reads that row once through each protocol, and both reads must
    // give the same kind and value.
    void everyTypeReadsAsTheGridShowsIt()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, stored);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, number);

        Execute("DROP TABLE IF EXISTS stream_types");
        // The type is spliced into the DDL because a column type cannot be bound; NULL is needed
        // so the null rows can be stored.
        Execute("CREATE TABLE stream_types (id INT PRIMARY KEY, v " + type +
                " NULL) DEFAULT CHARSET=utf8mb4");
        Execute("INSERT INTO stream_types (id, v) VALUES (7, ?)", {stored});

        // Without values the text protocol, with a value a prepared statement.
        const QList<QPair<QString, QVariantList>> statements = {
            {"SELECT id, v FROM stream_types", {}},
            {"SELECT id, v FROM stream_types WHERE id = ?", {7}},
        };
        // A fresh model is made for each statement, so the second read cannot reuse columns or
        // rows from the first.
        for (const auto &[sql, values] : statements) {
            QueryRowsModel model;
            model.setQuery(sql, values);
            // Only v counts as a column: column 0 is v, while the leading id is checked through
            // rowId.
            QCOMPARE(model.rowCount(), 1);
            QCOMPARE(model.rowId(0), qint64(7));
            QCOMPARE(int(model.columnKind(0)), kind);
            if (kind == int(QueryRowsModel::ColumnKind::Text)) {
                QCOMPARE(model.text(0, 0), text);
                QCOMPARE(model.value(0, 0).toString(), text);
            } else {
                // Integer and Money columns are both read through money(). Money::parse returns an
                // optional, and it is dereferenced here because every number expectation is a
                // valid number text; for example "0" covers the null rows.
                QCOMPARE(model.money(0, 0), *Money::parse(number));
            }
        }
    }

    // Each row is a WHERE condition, the values bound to its placeholders, and the codes expected
    // in id order from the five rows C1..C5 (qty 1..5).
    void boundValuesOfEveryKindSelectTheirRows_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("codes");

        QTest::newRow("int") << "qty = ?" << QVariantList{3} << QStringList{"C3"};
        QTest::newRow("long long") << "qty > ?" << QVariantList{QVariant(3LL)} << QStringList{"C4", "C5"};
        QTest::newRow("text") << "code = ?" << QVariantList{"C2"} << QStringList{"C2"};
        QTest::newRow("text like") << "code LIKE ?" << QVariantList{"%5"} << QStringList{"C5"};
        // The quotes stay part of the compared text, so no code equals it and nothing is listed.
        QTest::newRow("quote stays text") << "code = ?" << QVariantList{"C1' OR '1'='1"} << QStringList{};
        // With qty 1..5, qty < 2.5 keeps C1 and C2, so a Money value must bind as a number.
        QTest::newRow("money") << "qty < ?" << QVariantList{QVariant::fromValue(*Money::parse(u"2.5"))}
                               << QStringList{"C1", "C2"};
        QTest::newRow("double") << "qty < ?" << QVariantList{1.5} << QStringList{"C1"};
        // true is expected to compare as 1, which matches only C1.
        QTest::newRow("bool") << "qty = ?" << QVariantList{true} << QStringList{"C1"};
        // In SQL, = NULL is never true, so a bound null selects no row at all.
        QTest::newRow("null matches nothing") << "code = ?" << QVariantList{nothing()} << QStringList{};
        // Three placeholders filled in order: BETWEEN 2 AND 4 gives C2, C3 and C4, and <> 'C3'
        // drops C3.
        QTest::newRow("several") << "qty BETWEEN ? AND ? AND code <> ?" << QVariantList{2, 4, "C3"}
                                 << QStringList{"C2", "C4"};
    }

    void boundValuesOfEveryKindSelectTheirRows()
    {
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, codes);

        insertCodes(5);
        QueryRowsModel model;
        // ORDER BY id fixes the order, so listed can be compared to codes element by element.
        model.setQuery("SELECT id, code FROM stream_rows WHERE " + condition + " ORDER BY id", values);
        QStringList listed;
        for (int row = 0; row < model.rowCount(); ++row)
            listed << model.text(row, 0);
        QCOMPARE(listed, codes);
        // The MariaDB client protocol cannot send a new statement while a result is still unread,
        // so this query also shows that the model read its result to the end.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM stream_rows").toInt(), 5); // the connection is free
    }

    // Each row sets how many rows to insert and firstRows. shownEarly is the row count the
    // firstRowsShown handler is expected to see, or 0 when that signal must not fire.
    void aLongResultShowsItsFirstRowsBeforeTheRest_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstRows");
        QTest::addColumn<int>("shownEarly"); // 0: all rows at once

        const QString all = "SELECT id, code, qty FROM stream_rows ORDER BY id";
        const QString bound = "SELECT id, code, qty FROM stream_rows WHERE qty > ? ORDER BY id";
        QTest::newRow("text protocol") << all << QVariantList{} << 7 << 3 << 3;
        QTest::newRow("prepared statement") << bound << QVariantList{0} << 7 << 3 << 3;
        // Four rows with three first: the first three appear early and the fourth follows.
        QTest::newRow("one row more than the first") << all << QVariantList{} << 4 << 3 << 3;
        // With nothing left after the first three rows there is no early batch, so neither
        // firstRowsShown nor loadFinished is expected.
        QTest::newRow("exactly the first rows") << all << QVariantList{} << 3 << 3 << 0;
        QTest::newRow("fewer rows") << bound << QVariantList{0} << 2 << 3 << 0;
        // A firstRows of 0 turns early showing off even for a long result.
        QTest::newRow("nothing early") << all << QVariantList{} << 7 << 0 << 0;
    }

    void aLongResultShowsItsFirstRowsBeforeTheRest()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        QFETCH(int, rows);
        QFETCH(int, firstRows);
        QFETCH(int, shownEarly);

        const QList<qint64> ids = insertCodes(rows);
        QueryRowsModel model;
        // An empty result (no row is coded 'old') is read before the setting and the handlers, so
        // only the read under test is counted.
        model.setQuery("SELECT id, code, qty FROM stream_rows WHERE code = 'old'"); // the rows before
        model.setFirstRows(firstRows);
        QList<int> seen;
        // The handler runs inside setQuery while reading is still under way; it records the row
        // count and checks that the first row is already readable.
        connect(&model, &QueryRowsModel::firstRowsShown, this, [&] {
            QVERIFY(model.isLoading());
            seen << model.rowCount();
            QCOMPARE(model.text(0, model.columnOf("code")), QString("C1"));
        });
        QSignalSpy finished(&model, &QueryRowsModel::loadFinished);
        model.setQuery(sql, values);

        // setQuery returns only after every row is read, so both counts are final here.
        QCOMPARE(seen, shownEarly ? QList<int>{shownEarly} : QList<int>{});
        // loadFinished is expected once after an early batch and not at all when the rows arrived
        // in one go.
        QCOMPARE(finished.count(), shownEarly ? 1 : 0);
        QVERIFY(!model.isLoading());
        QCOMPARE(model.rowCount(), rows);
        for (int row = 0; row < rows; ++row) {
            QCOMPARE(model.rowId(row), ids[row]);
            // rowOfId must be the exact inverse of rowId for every row.
            QCOMPARE(model.rowOfId(ids[row]), row);
            QCOMPARE(model.text(row, model.columnOf("code")), QStringLiteral("C%1").arg(row + 1));
            // qty is an INT column, read through money() and compared with the whole amount row +
            // 1.
            QCOMPARE(model.money(row, model.columnOf("qty")), Money::fromInt(row + 1));
        }
        // The connection is free again and a row read later lands on its own row.
        Execute("UPDATE stream_rows SET code = 'changed' WHERE id = ?", {ids.last()});
        model.setRowQuery("SELECT id, code, qty FROM stream_rows WHERE id = ?");
        // refreshRow runs the row query for the id and returns the row it updated in place; with 7
        // rows the last id lands on row 6.
        QCOMPARE(model.refreshRow(ids.last()), rows - 1);
        QCOMPARE(model.text(rows - 1, model.columnOf("code")), QString("changed"));
    }

    // When the list is sorted, a reload must not show early rows. The rows are expected fully in,
    // in the sorted order, once reload returns.
    void aSortedListShowsItsRowsOnlyOnceAllAreIn()
    {
        insertCodes(6);
        QueryRowsModel model;
        model.setFirstRows(2);
        model.setQuery("SELECT id, code, qty FROM stream_rows ORDER BY id");
        // The sort is set before the reload, so it is still in force when the reload reads the
        // rows in id order.
        model.sort(model.columnOf("qty"), Qt::DescendingOrder);
        QSignalSpy early(&model, &QueryRowsModel::firstRowsShown);
        model.reload();
        QCOMPARE(early.count(), 0);
        QStringList codes;
        for (int row = 0; row < model.rowCount(); ++row)
            codes << model.text(row, model.columnOf("code"));
        // qty equals the code number, so sorting qty descending gives C6 down to C1.
        QCOMPARE(codes, (QStringList{"C6", "C5", "C4", "C3", "C2", "C1"}));
    }

    // A statement that fails, through either protocol, must throw DbError and leave the earlier
    // four rows, the loading state and the connection as they were.
    void aFailingStatementKeepsTheRowsShown()
    {
        insertCodes(4);
        QueryRowsModel model;
        model.setFirstRows(2);
        model.setQuery("SELECT id, code FROM stream_rows ORDER BY id");
        // firstRows is 2, so the failing read is set up to show early rows.
        QVERIFY_THROWS_EXCEPTION(DbError, model.setQuery("SELECT id, code FROM no_such_table"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 model.setQuery("SELECT id, code FROM no_such_table WHERE id = ?", {1}));
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(!model.isLoading());
        // A follow-up query succeeding shows the connection was left usable.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM stream_rows").toInt(), 4);
    }

    void aFailingStreamCarriesTheServersErrorNumber_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("text protocol") << QVariantList{};
        QTest::newRow("prepared statement") << QVariantList{1};
    }

    void aFailingStreamCarriesTheServersErrorNumber()
    {
        QFETCH(QVariantList, values);
        // The values pick the protocol: none for the text protocol, one bound id for the prepared
        // statement.
        const QString sql = values.isEmpty() ? QString("SELECT id FROM no_such_table")
                                             : QString("SELECT id FROM no_such_table WHERE id = ?");
        QueryRowsModel model;
        try {
            model.setQuery(sql, values);
            // Reached only if setQuery did not throw.
            QFAIL("no error");
        } catch (const DbError &error) {
            QCOMPARE(error.serverCode(), 1146); // ER_NO_SUCH_TABLE
            // The message is expected to name the missing table.
            QVERIFY(error.message().contains("no_such_table"));
        }
    }

    // Cells edited through setValue must sort by their new text, and their row ids must move with
    // them.
    void editedCellsKeepTheirTextThroughSorting()
    {
        const QList<qint64> ids = insertCodes(3);
        QueryRowsModel model;
        model.setQuery("SELECT id, code, qty FROM stream_rows ORDER BY id");
        const int code = model.columnOf("code");
        // Row 0 (id ids[0], code C1) becomes Z9 and row 1 (C2) becomes A1; row 2 keeps C3.
        model.setValue(0, code, QString("Z9"));
        model.setValue(1, code, QString("A1"));
        // An ascending sort of A1, C3, Z9 puts the edited C1 row last, still carrying ids[0].
        model.sort(code);
        QCOMPARE(model.text(0, code), QString("A1"));
        QCOMPARE(model.text(1, code), QString("C3"));
        QCOMPARE(model.text(2, code), QString("Z9"));
        QCOMPARE(model.rowId(2), ids[0]);
    }
};

// A GUI-less application is enough: the model needs an event loop but no widgets.
QTEST_GUILESS_MAIN(TestStreamedRows)
#include "tst_streamedrows.moc"
