// The combined search's rules on a seeded register: every one of its criteria searches its own
// column, value fields left empty take their defaults, a wrong amount is refused with the field
// to focus, the expiry box keeps the expired assets alone, and nothing set lists everything.
#include "combinedsearch.h"
#include "db.h"
#include "fixedclock.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

using K = CombinedCriterionKind;

// Z1 holds "甲" + column in every text column, 7 in every number and 2024-05-05 in every date;
// Z2 the same with "乙", 3 and 2023-01-01; Z3 keeps the defaults (quantity 1, amounts 0).
void seedRegister()
{
    const struct {
        const char *zcbh, *text;
        int number;
        const char *date;
    } assets[] = {{"Z1", "甲", 7, "2024-05-05"}, {"Z2", "乙", 3, "2023-01-01"}};
    // Each of the two assets gets a value in every criterion's column. A text value joins the
    // asset's character and the column name, so each text column holds a value no other column
    // holds.
    for (const auto &asset : assets) {
        QStringList columns{"zcbh"};
        QVariantList values{QString::fromLatin1(asset.zcbh)};
        for (const CombinedCriterion &criterion : CombinedSearchCriteria()) {
            // Criteria without a column, such as the expiry box, are skipped, and so is zcbh,
            // which is already the first column.
            if (criterion.column.isEmpty() || criterion.column == u"zcbh")
                continue;
            columns << criterion.column;
            if (criterion.kind == K::Text)
                values << QString::fromUtf8(asset.text) + criterion.column;
            else if (criterion.kind == K::DateRange)
                values << QString::fromLatin1(asset.date);
            else
                values << asset.number;
        }
        // Builds a parameterised insert with one placeholder per column, bound in the same order
        // as the values.
        SqlQuery insert("INSERT INTO zcinfo (" + columns.join(u',') + ") VALUES (" +
                        QStringList(columns.size(), QStringLiteral("?")).join(u',') + ")");
        for (const QVariant &value : values)
            insert.bind(value);
        insert.exec();
    }
    // Z3 sets only its number, so every other column keeps the table's defaults.
    Execute(QStringLiteral("INSERT INTO zcinfo (zcbh) VALUES ('Z3')"));
}

// The database server's date for this connection (its session's timestamp) for a scope.
class ServerDate {
public:
    explicit ServerDate(const QDate &date)
    {
        // Setting the session timestamp makes this connection's CURDATE() report the given day at
        // noon.
        Execute(QStringLiteral("SET timestamp = UNIX_TIMESTAMP(?)"), {date.toString(Qt::ISODate) + QStringLiteral(" 12:00:00")});
    }
    // Restores the session clock when the scope ends. Copying is deleted so the reset runs only
    // once.
    ~ServerDate() { Execute(QStringLiteral("SET timestamp = DEFAULT")); }
    ServerDate(const ServerDate &) = delete;
    ServerDate &operator=(const ServerDate &) = delete;
};

QStringList found(const SqlCondition &condition)
{
    // An empty condition lists the whole register. Ordering by id keeps the seeded order Z1, Z2,
    // Z3.
    SqlQuery query("SELECT zcbh FROM zcinfo" + (condition.isEmpty() ? QString() : " WHERE " + condition.sql) +
                   " ORDER BY id");
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList numbers;
    while (query.next())
        numbers << query.text(0);
    return numbers;
}

} // namespace

class TestCombinedSearch : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The register is seeded once for all cases. Cases that change Z1 or Z2 put back the
        // seeded dates and years before they end.
        seedRegister();
    }
    void cleanupTestCase() { m_database.drop(); }

    void fortyTwoCriteriaOnTwoPages()
    {
        const QList<CombinedCriterion> &criteria = CombinedSearchCriteria();
        // 42 criteria, counted by their one-based rows below.
        QCOMPARE(criteria.size(), 42);
        QStringList custom;
        for (int i = 0; i < criteria.size(); ++i) {
            if (criteria[i].customPage)
                custom << QString::number(i + 1);
        }
        // Rows 24 to 35 and 39 to 41.
        QCOMPARE(custom.join(u','), QStringLiteral("24,25,26,27,28,29,30,31,32,33,34,35,39,40,41"));
        // The expiry box is the last criterion.
        QCOMPARE(criteria.last().control, QStringLiteral("Check_DaoQi"));
    }

    void everyCriterionSearchesItsColumn_data()
    {
        QTest::addColumn<QString>("control");
        for (const CombinedCriterion &criterion : CombinedSearchCriteria()) {
            // Every criterion but the expiry box gets a row named after its control.
            if (criterion.kind != K::Expiry)
                QTest::newRow(qPrintable(criterion.control)) << criterion.control;
        }
    }
    void everyCriterionSearchesItsColumn()
    {
        QFETCH(QString, control);
        const CombinedCriterion *criterion = FindCombinedCriterion(control);
        QVERIFY(criterion);
        CombinedSearchInput input;
        // Only Z1 holds "甲" text, the number 7 and dates in May 2024, so each criterion must find
        // Z1 alone.
        QStringList expected{"Z1"};
        switch (criterion->kind) {
        case K::Text:
            input.match = TextMatch::Exact;
            input.texts[control] = control == u"Edtzcbh" ? QStringLiteral("Z1") : "甲" + criterion->column;
            break;
        case K::Integer:
        case K::Money:
            // "> 5" matches Z1's 7 but not Z2's 3 nor Z3's defaults of 1 or 0.
            input.numbers[control] = {QStringLiteral(">"), QStringLiteral("5")};
            break;
        case K::DateRange:
            // The May 2024 range holds Z1's 2024-05-05 and not Z2's 2023-01-01.
            input.ranges[control] = {QDate(2024, 5, 1), QDate(2024, 5, 31)};
            break;
        case K::Expiry:
            break;
        }
        const auto condition = CombinedSearchCondition(input);
        QVERIFY(std::holds_alternative<SqlCondition>(condition));
        QCOMPARE(found(std::get<SqlCondition>(condition)), expected);
    }

    void valueFields_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("focus");
        const QStringList all{"Z1", "Z2", "Z3"};
        // A blank quantity counts as 1, so "<= 1" finds Z3 alone, since Z1 holds 7 and Z2 holds 3.
        QTest::newRow("empty quantity is 1") << "Cmbtj_zcsl"
                                             << "<="
                                             << " " << QStringList{"Z3"} << ""
                                             << "";
        QTest::newRow("empty service life is 1") << "Cmbtj_synx"
                                                 << "="
                                                 << "" << QStringList{"Z3"} << ""
                                                 << "";
        QTest::newRow("empty amount is 0") << "Cmbtj_dj"
                                           << "="
                                           << "" << QStringList{"Z3"} << ""
                                           << "";
        // A blank custom number counts as 0, so "> 0" finds Z1 and Z2.
        QTest::newRow("empty custom number is 0") << "Cmbtj_szx4"
                                                  << ">"
                                                  << "" << QStringList{"Z1", "Z2"} << ""
                                                  << "";
        // Decimals are kept: "< 3.0001" takes Z2's 3 and Z3's 0.
        QTest::newRow("an amount with decimals") << "Cmbtj_jz"
                                                 << "<"
                                                 << "3.0001" << QStringList{"Z2", "Z3"} << ""
                                                 << "";
        // With no operator chosen the criterion is left out, so even "1.2.3" is not refused and
        // all three assets are listed.
        QTest::newRow("no operator: the value is not looked at") << "Cmbtj_dj"
                                                                 << ""
                                                                 << "1.2.3" << all << ""
                                                                 << "";
        // A refused amount names the value edit of its own criterion as the control to focus,
        // under the caption "提示".
        QTest::newRow("not an amount") << "Cmbtj_yz"
                                       << ">="
                                       << "1.2.3" << QStringList{} << "输入的不是货币型数据！请检查。"
                                       << "Edtvalue_yz";
        QTest::newRow("custom number not an amount")
            << "Cmbtj_szx2"
            << "="
            << "-" << QStringList{} << "输入的不是货币型数据！请检查。"
            << "Edtvalue_szx2";
        // A count does not take "1e3" and draws its own message, unlike an amount.
        QTest::newRow("pasted letters in a count") << "Cmbtj_zcsl"
                                                   << ">"
                                                   << "1e3" << QStringList{} << "输入的数据不合法！请检查。"
                                                   << "Edtvalue_zcsl";
    }
    void valueFields()
    {
        QFETCH(QString, control);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        CombinedSearchInput input;
        input.numbers[control] = {op, value};
        const auto condition = CombinedSearchCondition(input);
        if (refusal.isEmpty()) {
            QVERIFY(std::holds_alternative<SqlCondition>(condition));
            // QTEST compares the list found with the row's "found" column.
            QTEST(found(std::get<SqlCondition>(condition)), "found");
        } else {
            QVERIFY(std::holds_alternative<CombinedSearchRefusal>(condition));
            const CombinedSearchRefusal &refused = std::get<CombinedSearchRefusal>(condition);
            QCOMPARE(refused.message.text, refusal);
            QCOMPARE(refused.message.caption, QStringLiteral("提示"));
            QTEST(refused.control, "focus");
        }
    }

    // Each clause of the expiry by the program's date, held on 2026-06-15: expired by whole
    // years, in an earlier month of the final year, on an earlier day of its final month; not
    // on the day itself, nor later. Each expired row needs its own clause.
    void expiryClauses_data()
    {
        QTest::addColumn<QString>("gzrq");
        QTest::addColumn<int>("yjsynx");
        QTest::addColumn<bool>("expired");
        QTest::newRow("whole years, later month and day") << "2020-08-20" << 3 << true;
        QTest::newRow("whole years, the last of a year") << "2022-12-31" << 3 << true;
        QTest::newRow("earlier month of the final year, later day") << "2023-03-20" << 3 << true;
        QTest::newRow("earlier day of the final month") << "2023-06-10" << 3 << true;
        QTest::newRow("the day itself") << "2023-06-15" << 3 << false;
        QTest::newRow("later day of the final month") << "2023-06-20" << 3 << false;
        QTest::newRow("later month, earlier day") << "2023-07-01" << 3 << false;
        QTest::newRow("a year to go, earlier month and day") << "2024-01-01" << 3 << false;
        QTest::newRow("no years of use, earlier month") << "2026-05-31" << 0 << true;
    }
    void expiryClauses()
    {
        QFETCH(QString, gzrq);
        QFETCH(int, yjsynx);
        QFETCH(bool, expired);
        // The server's date decides, whatever this workstation's clock says.
        const test::FixedClock clock(QDateTime(QDate(2031, 1, 1), QTime(8, 0)));
        const ServerDate serverDate(QDate(2026, 6, 15));
        // With 3 years of use, a purchase on 2023-06-10 runs out on 2026-06-10, before the
        // server's 2026-06-15, so that row is expired.
        Execute(QStringLiteral("INSERT INTO zcinfo (zcbh, gzrq, yjsynx) VALUES ('E1', ?, ?)"), {gzrq, yjsynx});
        CombinedSearchInput input;
        input.expiredOnly = true;
        const QStringList matched = found(std::get<SqlCondition>(CombinedSearchCondition(input)));
        // E1 is removed before the comparison, so a failing row does not leave it in the register
        // for later rows.
        Execute(QStringLiteral("DELETE FROM zcinfo WHERE zcbh = 'E1'"));
        QCOMPARE(matched.contains(QStringLiteral("E1")), expired);
    }

    // Two workstations whose clocks disagree find the same expired assets: the server's date.
    void expiryByTheServersDate()
    {
        const ServerDate serverDate(QDate(2026, 6, 15));
        // Z1 runs out on 2026-06-14, a day before the server's date, and is expired. Z2 runs out
        // on 2026-06-16 and is not.
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = '2023-06-14', yjsynx = 3 WHERE zcbh = 'Z1'"));
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = '2023-06-16', yjsynx = 3 WHERE zcbh = 'Z2'"));
        CombinedSearchInput input;
        input.expiredOnly = true;
        // The workstation days lie before, on and after the server's date, and each must give the
        // same Z1.
        for (const QDate workstationToday : {QDate(2026, 6, 1), QDate(2026, 6, 15), QDate(2026, 7, 1)}) {
            const test::FixedClock clock(QDateTime(workstationToday, QTime(9, 0)));
            QCOMPARE(found(std::get<SqlCondition>(CombinedSearchCondition(input))), QStringList{"Z1"});
        }
        // Puts back the seeded date and years of Z1 and Z2 for the cases that follow.
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = '2024-05-05', yjsynx = 7 WHERE zcbh = 'Z1'"));
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = '2023-01-01', yjsynx = 3 WHERE zcbh = 'Z2'"));
    }

    // The box keeps only the assets past their years of use; nothing set and the box unticked
    // lists the whole register.
    void expiryAndNothingSet()
    {
        // Takes today from the server, which the expiry clauses go by, because this case sets no
        // ServerDate.
        const QDate today = QueryValue(QStringLiteral("SELECT CURDATE()")).toDate();
        // Three years and a day ago is past three years of use, but exactly three years ago is
        // not, so only Z1 is expired.
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = ?, yjsynx = 3 WHERE zcbh = 'Z1'"),
                {today.addYears(-3).addDays(-1).toString(Qt::ISODate)});
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = ?, yjsynx = 3 WHERE zcbh = 'Z2'"),
                {today.addYears(-3).toString(Qt::ISODate)});
        CombinedSearchInput input;
        input.expiredOnly = true;
        QCOMPARE(found(std::get<SqlCondition>(CombinedSearchCondition(input))), QStringList{"Z1"});
        input.expiredOnly = false;
        // With nothing set, the condition is empty and found adds no WHERE, so every asset is
        // listed.
        const SqlCondition nothing = std::get<SqlCondition>(CombinedSearchCondition(input));
        QVERIFY(nothing.isEmpty());
        QCOMPARE(found(nothing), (QStringList{"Z1", "Z2", "Z3"}));
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = '2024-05-05', yjsynx = 7 WHERE zcbh = 'Z1'"));
        Execute(QStringLiteral("UPDATE zcinfo SET gzrq = '2023-01-01', yjsynx = 3 WHERE zcbh = 'Z2'"));
    }
};

QTEST_GUILESS_MAIN(TestCombinedSearch)
#include "tst_combinedsearch.moc"
