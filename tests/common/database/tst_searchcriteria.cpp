// Search conditions built from criterion sets: the rows they find on a seeded register are the
// rows the pasted statement finds in the mariadb client; quotes, "%", "_" and "\" in a typed
// text match themselves on MariaDB and on SQLite.
#include "db.h"
#include "searchcriteria.h"
#include "testdatabase.h"

#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <stdexcept>

using namespace lumora;

namespace {

struct Criterion {
    enum Kind { Text, Number, Range, Fixed } kind = Text;
    QString column = {};
    QString value = {}; // text, number; the fixed piece's SQL
    QString op = {};    // number
    QString from = {}, to = {};
};

Criterion text(const char *column, const char *value)
{
    // The aggregate fills kind, column and value in that order; the value is decoded from UTF-8 so
    // the Chinese literals in the data rows survive, and op, from and to stay empty.
    return {Criterion::Text, column, QString::fromUtf8(value)};
}
Criterion number(const char *column, const char *op, const char *value)
{
    // The struct's order is column, value, op, so the operator and value change places here
    // against the parameter order.
    return {Criterion::Number, column, value, op};
}
Criterion range(const char *column, const char *from, const char *to)
{
    // value and op stay empty; from and to stay ISO text and are parsed only in build().
    return {Criterion::Range, column, {}, {}, from, to};
}

// Assets whose purchase date moved on by their years of use lies before the server's today.
const QString kExpiry = QStringLiteral(" and ( year(gzrq)+yjsynx<year(curdate()) or "
                                       "( year(gzrq)+yjsynx=year(curdate()) and "
                                       "month(gzrq)<month(curdate()) ) or "
                                       "(  year(gzrq)+yjsynx=year(curdate()) and "
                                       "month(gzrq)=month(curdate()) and "
                                       "day(gzrq)<day(curdate())  ) )");
Criterion expiry()
{
    // mid(5) drops the leading " and " (five characters) so the piece stands alone, while
    // pastedStatement() appends kExpiry whole because it strips the first " and " only once, at
    // the end.
    return {Criterion::Fixed, {}, kExpiry.mid(5)};
}

using Criteria = QList<Criterion>;

// The column names SearchCriteria is built with; as onlyListedNamesAndOperators() shows, a name
// outside this list makes the criteria throw std::invalid_argument.
const QStringList kColumns = {"zcbh", "zcmc",   "ggxh", "zcfl", "sybm", "zcsl",
                              "dj",   "yjsynx", "djrq", "gzrq", "bz"};

// Hands each criterion to SearchCriteria in list order, so the condition it yields lines up piece
// by piece with the one pastedStatement() builds from the same list.
SearchCriteria build(const Criteria &criteria, TextMatch match, SqlDialect dialect = SqlDialect::MariaDb)
{
    SearchCriteria search(kColumns, match, dialect);
    for (const Criterion &c : criteria) {
        switch (c.kind) {
        case Criterion::Text:
            search.text(c.column, c.value);
            break;
        case Criterion::Number:
            search.number(c.column, c.op, c.value);
            break;
        case Criterion::Range:
            search.dateRange(c.column, QDate::fromString(c.from, Qt::ISODate),
                             QDate::fromString(c.to, Qt::ISODate));
            break;
        case Criterion::Fixed:
            // The expiry piece uses only server functions, so it carries no values to bind.
            search.fixed({c.value, {}});
            break;
        }
    }
    return search;
}

// The statement as the register's search pastes it together.
QString pastedStatement(const Criteria &criteria, TextMatch match)
{
    QString condition;
    for (const Criterion &c : criteria) {
        switch (c.kind) {
        case Criterion::Text:
            // A blank or all-space text adds nothing, which is why "empty texts set nothing" finds
            // all eight rows; numbers and ranges are never skipped.
            if (c.value.trimmed().isEmpty())
                break;
            condition += match == TextMatch::Fuzzy
                             ? " and " + c.column + " like '%" + c.value.trimmed() + "%'"
                             : " and " + c.column + "='" + c.value.trimmed() + "'";
            break;
        case Criterion::Number:
            // Operator and trimmed value are pasted straight after the column, e.g. "zcsl >1".
            condition += " and " + c.column + " " + c.op + c.value.trimmed();
            break;
        case Criterion::Range:
            condition += " and " + c.column + " between '" + c.from + "' and '" + c.to + "'";
            break;
        case Criterion::Fixed:
            condition += kExpiry;
            break;
        }
    }
    condition.remove(0, 5);
    // Only the first column, zcbh, is compared by the test; the rest make the statement the
    // register's full select.
    QString statement = "select zcbh,zcmc,ggxh,zcfl,xxpz,gbbm,sccj,ccrq,zjfs,\n"
                        "sybm,syqk,cfdd,bgry,gzrq,zcsl,jldw,dj,yz,jczl,ljzj,jz,\n"
                        "yjsynx,zjff,djrq,djr,bz,zdylb1,zdylb2,zdylb3,zdylb4,\n"
                        "zdysz1,zdysz2,zdysz3,zdysz4,zdywb1,zdywb2,zdywb3,zdywb4,\n";
    statement += condition.isEmpty() ? QStringLiteral("zdyrq1,zdyrq2,zdyrq3 from zcinfo order by id")
                                     : "zdyrq1,zdyrq2,zdyrq3 from zcinfo where " + condition + " order by id";
    // The ";" ends the statement the client reads from its standard input.
    return statement + ";\n";
}

// Binds the condition's values in order to its placeholders and returns zcbh of each row; ORDER BY
// id matches the pasted statement's order, so the two lists compare position by position.
QStringList numbersFound(const SqlCondition &condition, const QSqlDatabase &db = Db::database())
{
    SqlQuery query(QStringLiteral("SELECT zcbh FROM zcinfo") +
                       (condition.isEmpty() ? "" : " WHERE " + condition.sql) + " ORDER BY id",
                   db);
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList numbers;
    while (query.next())
        numbers << query.text(0);
    return numbers;
}

QString mariadbClient()
{
    // Gives an empty string when no mariadb executable is on the path, which the test turns into a
    // skip.
    return QStandardPaths::findExecutable(QStringLiteral("mariadb"));
}

} // namespace

// Lets these types serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Criteria)
Q_DECLARE_METATYPE(lumora::TextMatch)
Q_DECLARE_METATYPE(lumora::SqlDialect)

class TestSearchCriteria : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    // Z01..Z08; Z01, Z04 and Z05 are past their years of use today, Z06 ends its last year today.
    void seed(const QSqlDatabase &db, const QDate &today)
    {
        // gzrq is given relative to today so the expiry outcome holds on any day: Z04 bought
        // thirteen months ago with one year of use ended a month ago, while Z06 bought exactly a
        // year ago with one year has equal year, month and day and so is not yet past.
        struct Row {
            const char *zcbh, *zcmc, *ggxh, *zcfl, *sybm;
            int zcsl;
            const char *dj;
            int yjsynx;
            QDate gzrq;
            const char *djrq, *bz;
        };
        // Rows come in near pairs: Z02's department lies under Z01's, Z05 and Z06 differ only by
        // "%", Z06's "AXB" and "Cdata" would meet a wildcard "_" or a dropped "\", and Z08's
        // "1200.2500" equals Z04's "1200.25" only as a number.
        const Row rows[] = {
            {"Z01", "台式电脑", "HP-800", "01.电子设备", "财务部", 1, "4500", 5, today.addYears(-6),
             "2024-01-01", ""},
            {"Z02", "笔记本电脑", "X1", "01.电子设备", "财务部/会计科", 2, "6000.5", 3, today.addYears(-1),
             "2024-01-31", ""},
            {"Z03", "办公桌", "", "02.家具", "行政部", 5, "800", 10, {}, "2024-02-01", ""},
            {"Z04", "文件柜", "", "02.家具", "行政部", 1, "1200.25", 1, today.addMonths(-13), "2023-12-31",
             ""},
            {"Z05", "折扣50%以上", "", "", "", 1, "0", 1, today.addYears(-1).addDays(-1), "", ""},
            {"Z06", "折扣50以上", "AXB", "", "", 1, "0", 1, today.addYears(-1), "", "Cdata"},
            {"Z07", "型号A_B", "A_B", "", "", 3, "0", 2, {}, "", "C:\\data"},
            {"Z08", "O'Neil显示器", "", "", "", 1, "1200.2500", 2, {}, "", ""},
        };
        // A null text would be bound as NULL; the columns hold "" for nothing.
        const auto t = [](const QString &text) { return text.isNull() ? QStringLiteral("") : text; };
        // Values are bound in the insert's column order; zcsl and yjsynx go in as ints, dj as
        // text.
        for (const Row &r : rows) {
            Execute(QStringLiteral(
                        "INSERT INTO zcinfo (zcbh, zcmc, ggxh, zcfl, sybm, zcsl, dj, yjsynx, gzrq, djrq, bz)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {t(r.zcbh), t(QString::fromUtf8(r.zcmc)), t(r.ggxh), t(QString::fromUtf8(r.zcfl)),
                     t(QString::fromUtf8(r.sybm)), r.zcsl, t(r.dj), r.yjsynx, t(r.gzrq.toString(Qt::ISODate)),
                     t(r.djrq), t(r.bz)},
                    db);
        }
    }

    // The scratch-file kind of table, in memory.
    QSqlDatabase sqlite()
    {
        const QString name = QStringLiteral("searchcriteria_sqlite");
        // The fixed name makes a second call return the connection already seeded instead of
        // seeding again; cleanupTestCase() removes it.
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // A failed open returns the closed handle, and typedTextMatchesItself() reports it through
        // isOpen().
        if (!db.open())
            return db;
        Execute(QStringLiteral(
                    "CREATE TABLE zcinfo (id INTEGER PRIMARY KEY, zcbh TEXT, zcmc TEXT, ggxh TEXT, zcfl TEXT,"
                    " sybm TEXT, zcsl INTEGER, dj NUMERIC, yjsynx INTEGER, gzrq TEXT, djrq TEXT, bz TEXT)"),
                {}, db);
        // SQLite gets the local clock's date, but its rows only face text, number and range
        // criteria, never the server's CURDATE().
        seed(db, QDate::currentDate());
        return db;
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The MariaDB rows are dated from the server's CURDATE(), the same clock kExpiry reads, so
        // a client clock set differently cannot change which rows have expired.
        seed(Db::database(), QueryValue(QStringLiteral("SELECT CURDATE()")).toDate());
    }
    void cleanupTestCase()
    {
        QSqlDatabase::removeDatabase(QStringLiteral("searchcriteria_sqlite"));
        m_database.drop();
    }

    void sameRowsAsThePastedStatement_data()
    {
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<TextMatch>("match");
        QTest::addColumn<QStringList>("found");
        const auto fuzzy = TextMatch::Fuzzy;
        const auto exact = TextMatch::Exact;
        const QStringList all = {"Z01", "Z02", "Z03", "Z04", "Z05", "Z06", "Z07", "Z08"};

        QTest::newRow("nothing set") << Criteria{} << fuzzy << all;
        QTest::newRow("empty texts set nothing")
            << Criteria{text("zcmc", "  "), text("bz", "")} << exact << all;
        QTest::newRow("fuzzy text") << Criteria{text("zcmc", "电脑")} << fuzzy << QStringList{"Z01", "Z02"};
        // No name equals 电脑 exactly, though Z01 and Z02 contain it.
        QTest::newRow("exact text") << Criteria{text("zcmc", "电脑")} << exact << QStringList{};
        QTest::newRow("exact text, trimmed")
            << Criteria{text("zcmc", " 台式电脑 ")} << exact << QStringList{"Z01"};
        QTest::newRow("fuzzy department holds its sub-departments")
            << Criteria{text("sybm", "财务部")} << fuzzy << QStringList{"Z01", "Z02"};
        QTest::newRow("exact department alone")
            << Criteria{text("sybm", "财务部")} << exact << QStringList{"Z01"};
        QTest::newRow("bare category name, exact")
            << Criteria{text("zcfl", "电子设备")} << exact << QStringList{};
        QTest::newRow("bare category name, fuzzy")
            << Criteria{text("zcfl", "电子设备")} << fuzzy << QStringList{"Z01", "Z02"};
        QTest::newRow("operator with the default 1")
            << Criteria{number("zcsl", ">", "1")} << fuzzy << QStringList{"Z02", "Z03", "Z07"};
        QTest::newRow("not equal") << Criteria{number("zcsl", "<>", "1")} << fuzzy
                                   << QStringList{"Z02", "Z03", "Z07"};
        QTest::newRow("money, equal with fewer decimals")
            << Criteria{number("dj", "=", "1200.25")} << fuzzy << QStringList{"Z04", "Z08"};
        QTest::newRow("money, more decimals than stored")
            << Criteria{number("dj", "<", "1200.25001")} << fuzzy
            << QStringList{"Z03", "Z04", "Z05", "Z06", "Z07", "Z08"};
        // yjsynx up to 2 keeps Z04 to Z08, and dj at least 0.5 drops Z05, Z06 and Z07, whose dj is
        // 0.
        QTest::newRow("two numbers") << Criteria{number("yjsynx", "<=", "2"), number("dj", ">=", "0.5")}
                                     << exact << QStringList{"Z04", "Z08"};
        QTest::newRow("inclusive range")
            << Criteria{range("djrq", "2024-01-01", "2024-01-31")} << fuzzy << QStringList{"Z01", "Z02"};
        QTest::newRow("from after to")
            << Criteria{range("djrq", "2024-01-31", "2024-01-01")} << fuzzy << QStringList{};
        QTest::newRow("expiry only") << Criteria{expiry()} << fuzzy << QStringList{"Z01", "Z04", "Z05"};
        QTest::newRow("everything together")
            << Criteria{text("zcmc", "电脑"), text("zcfl", "01"), number("zcsl", ">=", "1"),
                        range("djrq", "2023-12-31", "2024-12-31"), expiry()}
            << fuzzy << QStringList{"Z01"};
    }
    void sameRowsAsThePastedStatement()
    {
        QFETCH(Criteria, criteria);
        QFETCH(TextMatch, match);
        QFETCH(QStringList, found);
        // The built condition is checked first, so it is still tested when the client is missing
        // and the rest is skipped.
        QCOMPARE(numbersFound(build(criteria, match).condition()), found);

        if (mariadbClient().isEmpty())
            QSKIP("the mariadb client is not installed (scripts/packages.sh installs it)");
        QProcess client;
        // --batch prints rows separated by tabs and --skip-column-names drops the header, so each
        // output line starts with zcbh.
        client.start(mariadbClient(), test::TestDatabase::clientArguments()
                                          << "--batch"
                                          << "--skip-column-names" << m_database.name());
        QVERIFY(client.waitForStarted(10000));
        client.write(pastedStatement(criteria, match).toUtf8());
        client.closeWriteChannel();
        QVERIFY(client.waitForFinished(30000));
        // On a failing exit the client's error text becomes the failure message.
        QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
        QStringList pasted;
        for (const QString &line :
             QString::fromUtf8(client.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            pasted << line.section(u'\t', 0, 0);
        QCOMPARE(pasted, found);
    }

    void typedTextMatchesItself_data()
    {
        QTest::addColumn<SqlDialect>("dialect");
        QTest::addColumn<Criteria>("criteria");
        QTest::addColumn<TextMatch>("match");
        QTest::addColumn<QStringList>("found");
        const auto fuzzy = TextMatch::Fuzzy;
        for (const auto &[dialect, name] :
             {std::pair{SqlDialect::MariaDb, "mariadb"}, {SqlDialect::Sqlite, "sqlite"}}) {
            const auto row = [name](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QString(name) + ": " + what));
            };
            // Were "%" a wildcard, Z06's "折扣50以上" would be found too.
            row("percent") << dialect << Criteria{text("zcmc", "50%以")} << fuzzy << QStringList{"Z05"};
            row("percent alone") << dialect << Criteria{text("zcmc", "%")} << fuzzy << QStringList{"Z05"};
            // Were "_" a wildcard, Z06's "AXB" would be found too; alone on the next line it would
            // match every non-empty name.
            row("underscore") << dialect << Criteria{text("ggxh", "A_B")} << fuzzy << QStringList{"Z07"};
            row("underscore alone") << dialect << Criteria{text("zcmc", "_")} << fuzzy << QStringList{"Z07"};
            // Were the backslash taken as an escape, "\d" would become "d" and Z06's "Cdata" would
            // be found too.
            row("backslash") << dialect << Criteria{text("bz", "\\d")} << fuzzy << QStringList{"Z07"};
            row("quote, fuzzy") << dialect << Criteria{text("zcmc", "O'Nei")} << fuzzy << QStringList{"Z08"};
            row("quote, exact") << dialect << Criteria{text("zcmc", "O'Neil显示器")} << TextMatch::Exact
                                << QStringList{"Z08"};
            row("number and range") << dialect
                                    << Criteria{number("zcsl", ">=", "2"),
                                                range("djrq", "2024-01-01", "2024-01-31")}
                                    << fuzzy << QStringList{"Z02"};
        }
    }
    void typedTextMatchesItself()
    {
        QFETCH(SqlDialect, dialect);
        QFETCH(Criteria, criteria);
        QFETCH(TextMatch, match);
        QFETCH(QStringList, found);
        // MariaDB rows are the ones initTestCase() seeded; SQLite ones live in the in-memory
        // connection.
        const QSqlDatabase db = dialect == SqlDialect::Sqlite ? sqlite() : Db::database();
        QVERIFY2(db.isOpen(), "no SQLite driver");
        QCOMPARE(numbersFound(build(criteria, match, dialect).condition(), db), found);
    }

    // Names and operators come from the dialog's own lists; anything else never reaches SQL.
    void onlyListedNamesAndOperators()
    {
        // Only zcbh is listed, so zcmc is refused below.
        SearchCriteria search({"zcbh"});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 search.text(QStringLiteral("zcmc"), QStringLiteral("x")));
        // An operator outside the list and a value that is not a number each throw, as does a
        // listed-looking column name carrying more SQL.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, search.number("zcbh", "= 1 OR 1=", "1"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, search.number("zcbh", "=", "1 OR 1=1"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SearchCriteria({"zcbh; DROP TABLE zcinfo"}));
        // The refused calls left no piece behind.
        QVERIFY(search.isEmpty());
        // An empty operator is accepted but adds nothing, and its value is never read.
        search.number("zcbh", "", "not looked at");
        QVERIFY(search.condition().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSearchCriteria)
#include "tst_searchcriteria.moc"
