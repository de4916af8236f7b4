// The depreciation functions against the same computation done by the database: one SELECT of
// CASE expressions in the database's decimal arithmetic, its power terms in floating point,
// run by the mariadb client over a sweep of methods, lives, months and values.
#include "depreciation.h"
#include "depreciationcasesql.h"
#include "testdatabase.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace lumora;

namespace {

const QDate kChosenMonth(2020, 1, 1);

// The rows of the sweep, in a temporary table that shadows zcinfo for this session only.
const char *const kSweepRows = R"sql(
create temporary table zcinfo (zcbh varchar(255) not null, zjff varchar(255), yz decimal(19,4),
  jczl decimal(19,4), yjsynx int, gzrq varchar(10));
insert into zcinfo (zcbh, zjff, yz, jczl, yjsynx, gzrq)
with recursive ms as (select -30 as m union all select m + 1 from ms where m < 700),
ns as (select 0 as n union all select n + 1 from ns where n < 50),
methods as (select '平均年限法' as zjff union all select '双倍余额递减法' union all select '年数总和法'),
vals as (select 1 as v, 12000.0000 as yz, 5.0000 as jczl union all select 2, 1234.5678, 3.3333
  union all select 3, 0.0007, 0 union all select 4, 987654321.9876, 12.5)
select concat(zjff, '/', n, '/', m, '/', v), zjff, yz, jczl, n,
  date_format(date_sub('2020-01-01', interval m month) + interval 14 day, '%Y-%m-%d')
from ms, ns, methods, vals;
)sql";

// The database's own computation over the sweep.
QString SweepStatement()
{
    const test::DepreciationCaseSql sql = test::DepreciationCaseExpressions(QStringLiteral("'2020-01-01'"));
    // Stored as currency: DECIMAL(19,4) rounds half away from zero.
    return "select zcbh, zjff, yz, jczl, yjsynx, gzrq, cast(" + sql.r + " as decimal(19,4)), " + sql.M +
           ", " + sql.N + ", cast(" + sql.byzj + " as decimal(19,4)), cast(" + sql.ljzj +
           " as decimal(19,4)), cast(" + sql.jz +
           " as decimal(19,4)) from zcinfo where zjff<>'不计提折旧';\n";
}

// Rows whose figures carry a power of q: declining balance from year 1 to n with n >= 3.
bool HasPowerTerms(const QString &zjff, int n, int N)
{
    return zjff == u"双倍余额递减法" && n >= 3 && N >= 1 && N <= n;
}

} // namespace

class TestDepreciationCrossCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("mariadb")).isEmpty())
            QSKIP("the mariadb client is not installed (scripts/packages.sh installs mariadb-client)");
        LUMORA_CREATE_TEST_DATABASE(m_db);
    }

    void cleanupTestCase() { m_db.drop(); }

    void sweepAgreesWithTheDatabase()
    {
        QProcess client;
        client.start(QStringLiteral("mariadb"), test::TestDatabase::clientArguments()
                                                    << QStringLiteral("--batch")
                                                    << QStringLiteral("--skip-column-names") << m_db.name());
        QVERIFY2(client.waitForStarted(10000), qPrintable(client.errorString()));
        client.write(QByteArray(kSweepRows) + SweepStatement().toUtf8());
        client.closeWriteChannel();
        QByteArray output;
        while (client.state() != QProcess::NotRunning) {
            client.waitForReadyRead(1000);
            output += client.readAllStandardOutput();
        }
        output += client.readAllStandardOutput();
        QVERIFY2(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0,
                 client.readAllStandardError().constData());

        const char *const columns[] = {"cz", "byzj", "ljzj", "jz"};
        const int columnIndex[] = {6, 9, 10, 11};
        int rows = 0;
        int unitDifferences[4] = {};
        int halvesApart = 0;
        int powerDifferences[4] = {};
        int quotientDifferences[4] = {};
        QStringList faults;
        for (const QByteArray &line : output.split('\n')) {
            if (line.isEmpty())
                continue;
            const QStringList f = QString::fromUtf8(line).split(u'\t');
            QCOMPARE(f.size(), 12);
            ++rows;
            const DepreciationInput input{*Money::parse(f[2]), *Money::parse(f[3]), f[4].toInt()};
            const AssetDepreciation mine = DepreciateAsset(f[1], input, f[5], kChosenMonth);
            if (mine.exclusion != DepreciationExclusion::None || mine.period.months != f[7].toInt() ||
                mine.period.year != f[8].toInt()) {
                faults << f[0] + QStringLiteral(": excluded or other period");
                continue;
            }
            const Money figures[4] = {mine.figures.cz, mine.figures.byzj, mine.figures.ljzj, mine.figures.jz};
            for (int c = 0; c < 4; ++c) {
                const Money theirs = *Money::parse(f[columnIndex[c]]);
                const std::int64_t difference = std::llabs(figures[c].units() - theirs.units());
                if (difference == 0)
                    continue;
                // The database rounds yz - ljzj on its own, so at a half its jz and ljzj do not add
                // up to yz; here jz is yz less the rounded ljzj.
                if (c == 3 && difference == 1 && mine.figures.ljzj == *Money::parse(f[10]) &&
                    theirs != *Money::parse(f[2]) - *Money::parse(f[10])) {
                    ++halvesApart;
                    continue;
                }
                // The database holds q = 1 - 2/n to 8 or 10 decimals before its power, here it is
                // worked in long double: figures with powers of q part by up to yz x n x 1e-8.
                if (HasPowerTerms(f[1], input.yjsynx, mine.period.year)) {
                    const double allowed = 1.0 + double(input.yz.units()) * input.yjsynx * 1e-8;
                    if (double(difference) <= allowed) {
                        ++(difference == 1 ? unitDifferences : powerDifferences)[c];
                        continue;
                    }
                } else if (difference == 1) {
                    // The database's quotients keep only a few decimals, so near a half it can round
                    // the other way: 0.0007 / 12 x 6 is 0.00035, to the database 0.000349999...
                    ++quotientDifferences[c];
                    continue;
                }
                faults << QStringLiteral("%1 %2: %3 here, %4 by the database")
                              .arg(f[0], QLatin1String(columns[c]), figures[c].toSqlText(),
                                   theirs.toSqlText());
            }
        }
        qInfo("%d rows. Power terms 0.0001 apart: byzj %d, ljzj %d, jz %d; more apart: byzj %d, ljzj %d, jz "
              "%d. "
              "Near a half, the database's quotients rounded: byzj %d, ljzj %d, jz %d. "
              "jz at a half where the database's ljzj and jz do not add up to yz: %d",
              rows, unitDifferences[1], unitDifferences[2], unitDifferences[3], powerDifferences[1],
              powerDifferences[2], powerDifferences[3], quotientDifferences[1], quotientDifferences[2],
              quotientDifferences[3], halvesApart);
        QCOMPARE(unitDifferences[0] + powerDifferences[0] + quotientDifferences[0], 0); // cz has no power
        QCOMPARE(rows, 3 * 51 * 731 * 4);
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QString::number(faults.size()) + QStringLiteral(" differences, first: ") +
                            faults.mid(0, 400).join(u"\n")));
    }

private:
    test::TestDatabase m_db;
};

QTEST_MAIN(TestDepreciationCrossCheck)
#include "tst_depreciationcrosscheck.moc"
