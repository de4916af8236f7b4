// The depreciation of one asset: corrections of the chosen month, months and year of service,
// and the figures of the three methods, exact except the power terms, rounded once.
#include "datetext.h"
#include "depreciation.h"

#include <QTest>

using namespace lumora;

// Registered so the exclusion can be a QTest data column.
Q_DECLARE_METATYPE(lumora::DepreciationExclusion)

namespace {

// A year or month that fails correction falls back to this date's year, 2026, and month, 12.
const QDate kToday(2026, 12, 15);
// Service periods are counted up to this month; only its year and month matter.
const QDate kChosenMonth(2020, 1, 1);
// Placeholder M and N for excluded rows, which the test never compares.
constexpr int kNone = -9999;

// A purchase M months before the chosen month, late in its month: only the month counts.
QString BoughtMonthsBefore(int months)
{
    // Day 28 of the month M months earlier: M 7 gives 2019-06-28 and M -13 gives 2021-02-28; every
    // month has a day 28, so addDays never crosses into the next month.
    return DateText(kChosenMonth.addMonths(-months).addDays(27));
}

Money Amount(const char *text)
{
    // value() throws when the text does not parse, which fails the test at once.
    return Money::parse(QString::fromUtf8(text)).value();
}

} // namespace

class TestDepreciation : public QObject {
    Q_OBJECT

private slots:
    void corrections_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("correctedYear");
        QTest::addColumn<QString>("month");
        QTest::addColumn<int>("correctedMonth");

        // Accepted years run from 1900 to 2070 and months from 1 to 12. Blank, non-numeric,
        // out-of-range or overflowing text falls back to kToday; blanks around a number and
        // leading zeros are accepted.
        QTest::newRow("empty") << "" << 2026 << "" << 12;
        QTest::newRow("blanks") << "  " << 2026 << " " << 12;
        QTest::newRow("zero") << "0" << 2026 << "0" << 12;
        QTest::newRow("year 1899, month 13") << "1899" << 2026 << "13" << 12;
        QTest::newRow("year 1900, month 1") << "1900" << 1900 << "1" << 1;
        QTest::newRow("year 2070, month 12") << "2070" << 2070 << "12" << 12;
        QTest::newRow("year 2071, month 99") << "2071" << 2026 << "99" << 12;
        QTest::newRow("kept, blanks around") << " 2019 " << 2019 << " 3 " << 3;
        QTest::newRow("leading zero") << "02019" << 2019 << "03" << 3;
        QTest::newRow("not a number") << "20l9" << 2026 << "x" << 12;
        QTest::newRow("too many digits") << "99999999999" << 2026 << "99999999999" << 12;
    }

    void corrections()
    {
        QFETCH(QString, year);
        QFETCH(int, correctedYear);
        QFETCH(QString, month);
        QFETCH(int, correctedMonth);
        QCOMPARE(CorrectYear(year, kToday), correctedYear);
        QCOMPARE(CorrectMonth(month, kToday), correctedMonth);
    }

    void serviceYear_data()
    {
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("year");

        // A positive M gives the year it falls in, ceil(M / 12), so 12 is year 1 and 13 is year 2.
        // Zero and negative M truncate toward zero, so -11 is year 0, -12 and -23 are year -1, and
        // -24 is year -2.
        const QList<std::pair<int, int>> cases = {{-25, -2}, {-24, -2}, {-23, -1}, {-13, -1}, {-12, -1},
                                                  {-11, 0},  {-1, 0},   {0, 0},    {1, 1},    {12, 1},
                                                  {13, 2},   {24, 2},   {25, 3},   {600, 50}, {601, 51}};
        for (const auto &[months, year] : cases)
            QTest::addRow("M %d", months) << months << year;
    }

    void serviceYear()
    {
        QFETCH(int, months);
        QFETCH(int, year);
        QCOMPARE(ServicePeriodOfMonths(months).year, year);
        // The same M must come back from a purchase date, which ties ServicePeriodOf to
        // BoughtMonthsBefore.
        QCOMPARE(ServicePeriodOf(BoughtMonthsBefore(months), kChosenMonth)->months, months);
    }

    void servicePeriodIgnoresDays()
    {
        // Only months count: 31 March to 1 April is one month, and a purchase in 2021-02 measured
        // at 2019-03 gives (2019 - 2021) x 12 + (3 - 2) = -23.
        QCOMPARE(ServicePeriodOf("2019-03-31", QDate(2019, 4, 1))->months, 1);
        QCOMPARE(ServicePeriodOf("2019-03-01", QDate(2019, 3, 1))->months, 0);
        QCOMPARE(ServicePeriodOf("2021-02-28", QDate(2019, 3, 1))->months, -23);
        QVERIFY(!ServicePeriodOf("", QDate(2019, 3, 1)));
        QVERIFY(!ServicePeriodOf("2019-13-01", QDate(2019, 3, 1)));
        // Read as the register's date text is read everywhere else.
        for (const char *text : {"2019-02-29", "2020-02-29", "0000-01-01", "2019-00-10", "2019-1-011", " 2019-1-01",
                                 "2019/01/01", "2019-01-0x", "+019-01-01", "２０１９-01-01"}) {
            // ServicePeriodOf must accept exactly the texts ParseDateText accepts; then months is
            // the year difference times 12 plus the month difference.
            const QDate read = ParseDateText(QString::fromUtf8(text));
            const std::optional<ServicePeriod> period = ServicePeriodOf(QString::fromUtf8(text), QDate(2021, 3, 1));
            QVERIFY2(period.has_value() == read.isValid(), text);
            if (period)
                QCOMPARE(period->months, (2021 - read.year()) * 12 + (3 - read.month()));
        }
    }

    void depreciation_data()
    {
        QTest::addColumn<QString>("zjff");
        QTest::addColumn<QString>("yz");
        QTest::addColumn<QString>("jczl");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("gzrq");
        QTest::addColumn<DepreciationExclusion>("exclusion");
        QTest::addColumn<int>("M");
        QTest::addColumn<int>("N");
        QTest::addColumn<QString>("byzj");
        QTest::addColumn<QString>("ljzj");
        QTest::addColumn<QString>("jz");
        QTest::addColumn<QString>("cz");

        const QString sl = QStringLiteral("平均年限法");
        const QString ddb = QStringLiteral("双倍余额递减法");
        const QString syd = QStringLiteral("年数总和法");
        const auto ok = DepreciationExclusion::None;
        // yz 12000, jczl 5, n 5: r 600, d 11400.
        const auto worked = [&](const char *name, const QString &method, int months, const char *byzj,
                                const char *ljzj, const char *jz) {
            // Every worked row shares yz 12000, jczl 5 and n 5, expects cz 600, and takes N from
            // ServicePeriodOfMonths.
            QTest::newRow(name) << method << "12000"
                                << "5" << 5 << BoughtMonthsBefore(months) << ok << months
                                << ServicePeriodOfMonths(months).year << byzj << ljzj << jz << "600";
        };
        // A purchase in or after the chosen month depreciates nothing under every method, so jz
        // stays 12000.
        for (const QString &method : {sl, ddb, syd}) {
            const QByteArray m = method.toUtf8();
            worked(("bought in the month, " + m).constData(), method, 0, "0", "0", "12000");
            worked(("M -13, " + m).constData(), method, -13, "0", "0", "12000");
            worked(("bought 300 months later, " + m).constData(), method, -300, "0", "0", "12000");
            worked(("M -1, " + m).constData(), method, -1, "0", "0", "12000");
        }
        // Straight line: 11400 over 60 months is 190 a month; past month 60 the monthly figure is
        // 0 and ljzj stays at 11400.
        worked("straight line M 1", sl, 1, "190", "190", "11810");
        worked("straight line M 7", sl, 7, "190", "1330", "10670");
        worked("straight line M 60", sl, 60, "190", "11400", "600");
        worked("straight line M 61", sl, 61, "0", "11400", "600");
        // Declining at 40% a year: 4800 in year 1 (400 a month), 2880 in year 2 (240 a month) and
        // 1728 in year 3. The last two years then share 11400 - 9408 = 1992 evenly, 83 a month, so
        // M 37 gives 9408 + 83 = 9491.
        worked("declining M 7", ddb, 7, "400", "2800", "9200");
        worked("declining M 15", ddb, 15, "240", "5520", "6480");
        worked("declining M 37", ddb, 37, "83", "9491", "2509");
        worked("declining M 60", ddb, 60, "83", "11400", "600");
        worked("declining M 61", ddb, 61, "0", "11400", "600");
        // Sum of years: year k takes (6 - k)/15 of 11400, that is 3800, 3040, 2280, 1520 and 760.
        // ljzj is built from the exact amounts, so M 12 gives 3800, and M 18 gives 3800 + 6 x
        // 253.3333 = 5320 after rounding.
        worked("sum of years M 12: 3800, not 316.6667 x 12", syd, 12, "316.6667", "3800", "8200");
        worked("sum of years M 18", syd, 18, "253.3333", "5320", "6680");
        worked("sum of years M 30", syd, 30, "190", "7980", "4020");
        worked("sum of years M 60", syd, 60, "63.3333", "11400", "600");
        worked("sum of years M 100", syd, 100, "0", "11400", "600");

        const auto row = [&](const char *name, const QString &method, const char *yz, const char *jczl, int n,
                             int months, const char *byzj, const char *ljzj, const char *jz, const char *cz) {
            QTest::newRow(name) << method << yz << jczl << n << BoughtMonthsBefore(months) << ok << months
                                << ServicePeriodOfMonths(months).year << byzj << ljzj << jz << cz;
        };
        // With n 2 the declining method runs straight line from the start: 11400 / 24 = 475 a
        // month, 6175 at M 13. With n 3, year 1 takes 8000 (666.6667 a month), and the last two
        // years share 3400, 141.6667 a month.
        row("declining n 2 M 13: straight line", ddb, "12000", "5", 2, 13, "475", "6175", "5825", "600");
        row("declining n 3 M 13", ddb, "12000", "5", 3, 13, "141.6667", "8141.6667", "3858.3333", "600");
        row("declining n 3 M 5", ddb, "12000", "5", 3, 5, "666.6667", "3333.3333", "8666.6667", "600");
        // With n 1 every method spreads 11400 over 12 months, 950 a month.
        row("declining n 1 M 12", ddb, "12000", "5", 1, 12, "950", "11400", "600", "600");
        row("straight line n 1 M 5", sl, "12000", "5", 1, 5, "950", "4750", "7250", "600");
        row("sum of years n 1 M 12", syd, "12000", "5", 1, 12, "950", "11400", "600", "600");
        for (const QString &method : {sl, ddb, syd}) {
            const QByteArray m = method.toUtf8();
            // With n 0, nothing is taken at N 0, and the whole 11400 is already taken at N 1 with
            // a monthly figure of 0.
            row(("n 0 N 0, " + m).constData(), method, "12000", "5", 0, 0, "0", "0", "12000", "600");
            row(("n 0 N 1, " + m).constData(), method, "12000", "5", 0, 1, "0", "11400", "600", "600");
        }
        // One rounding per figure, half away from zero; jz is yz less the rounded ljzj.
        row("half a unit a month", sl, "0.0006", "0", 1, 1, "0.0001", "0.0001", "0.0005", "0");
        // Negative values round the same way: -0.00005 a month becomes -0.0001.
        row("negative value, half a unit", sl, "-0.0006", "0", 1, 1, "-0.0001", "-0.0001", "-0.0005", "0");
        // jczl 0.005 percent of 1 is 0.00005, which shows as cz 0.0001, while ljzj rounds the
        // exact 0.99995 to 1 and jz is 1 - 1 = 0: each figure is rounded from exact values, not
        // from the other rounded figures.
        row("residual with a half unit", sl, "1", "0.005", 1, 13, "0", "1", "0", "0.0001");
        // 4 / 12 shows as 0.3333 a month, yet twelve months give 4, not 3.9996.
        row("a third a month, twelve months", sl, "4", "0", 1, 12, "0.3333", "4", "0", "0");
        // 900000000000000 over 600 months is 1500000000000 a month, and seven months still come
        // out exact.
        row("largest values stay exact", sl, "900000000000000", "0", 50, 7, "1500000000000", "10500000000000",
            "889500000000000", "0");

        const auto excluded = [&](const char *name, const QString &method, const QString &gzrq,
                                  DepreciationExclusion why) {
            // Excluded rows carry kNone and empty texts in the fields the test skips once the
            // exclusion matches.
            QTest::newRow(name) << method << "12000"
                                << "5" << 5 << gzrq << why << kNone << kNone << ""
                                << ""
                                << ""
                                << "";
        };
        excluded("empty purchase date", sl, "", DepreciationExclusion::UnreadableDate);
        excluded("purchase date not a date", ddb, "2019-13-01", DepreciationExclusion::UnreadableDate);
        excluded("purchase date text", syd, "不详", DepreciationExclusion::UnreadableDate);
        // The method must match exactly: an empty name, another method's name or a trailing blank
        // counts as unknown.
        excluded("empty method", "", "2019-01-01", DepreciationExclusion::UnknownMethod);
        excluded("other method", "工作量法", "2019-01-01", DepreciationExclusion::UnknownMethod);
        excluded("method with a blank", sl + u' ', "2019-01-01", DepreciationExclusion::UnknownMethod);
        excluded("not depreciated", "不计提折旧", "2019-01-01", DepreciationExclusion::NotDepreciated);
        // When both the method and the date are unusable, the method's exclusion is the one
        // reported.
        excluded("unknown method and date", "", "", DepreciationExclusion::UnknownMethod);
    }

    void depreciation()
    {
        QFETCH(QString, zjff);
        QFETCH(QString, yz);
        QFETCH(QString, jczl);
        QFETCH(int, n);
        QFETCH(QString, gzrq);
        QFETCH(DepreciationExclusion, exclusion);
        QFETCH(int, M);
        QFETCH(int, N);
        QFETCH(QString, byzj);
        QFETCH(QString, ljzj);
        QFETCH(QString, jz);
        QFETCH(QString, cz);

        // Every row's yz and jczl parse, so the optionals are taken without checks.
        const DepreciationInput input{*Money::parse(yz), *Money::parse(jczl), n};
        const AssetDepreciation result = DepreciateAsset(zjff, input, gzrq, kChosenMonth);
        QCOMPARE(result.exclusion, exclusion);
        if (exclusion != DepreciationExclusion::None)
            return;
        QCOMPARE(result.period.months, M);
        QCOMPARE(result.period.year, N);
        QCOMPARE(result.figures.byzj.toDisplayText(), byzj);
        QCOMPARE(result.figures.ljzj.toDisplayText(), ljzj);
        QCOMPARE(result.figures.jz.toDisplayText(), jz);
        QCOMPARE(result.figures.cz.toDisplayText(), cz);
        // Under every method, the rounded ljzj and jz add back to yz exactly.
        QCOMPARE(result.figures.ljzj + result.figures.jz, *Money::parse(yz));
    }

    void beyondMoneyIsRefused()
    {
        // With jczl -100 the amount to depreciate is yz less minus yz, twice 9e18 units, past a
        // signed 64-bit count, so the asset is refused.
        const DepreciationInput input{Money::fromUnits(9000000000000000000LL), Amount("-100"), 1};
        const AssetDepreciation result =
            DepreciateAsset("平均年限法", input, "2018-01-01", QDate(2019, 3, 1));
        QCOMPARE(result.exclusion, DepreciationExclusion::OutOfRange);
    }
};

// No application object is needed for these calculations.
QTEST_APPLESS_MAIN(TestDepreciation)
#include "tst_depreciation.moc"
