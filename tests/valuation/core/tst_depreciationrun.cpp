// The month's depreciation over a small register on the real database: what a computation
// writes for its workstation, which assets it leaves out, what the save writes (and leaves), a
// save that fails half-way, two workstations computing different months side by side, and the
// search's conditions.
#include "db.h"
#include "depreciationrun.h"
#include "depreciationsearch.h"
#include "failingtrigger.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

// Two workstation names, so that each test can tell one workstation's rows in zc_zj from the
// other's.
const QString kHere = QStringLiteral("WS-A");
const QString kThere = QStringLiteral("WS-B");
// March 2019 is the month most tests compute and save; June 2019 is the other workstation's month,
// so a mix-up between the two shows in the figures.
const QDate kMarch(2019, 3, 1);
const QDate kJune(2019, 6, 1);

// Only the fields that differ from asset to asset; InsertAssets adds the figures every asset
// shares. sybm is the department that the Edtsybm search matches, and zcfl is the category that
// the totals are grouped by.
struct Asset {
    const char *zcbh;
    const char *zjff;
    const char *gzrq;
    int yjsynx;
    const char *sybm;
    const char *zcfl;
};

// yz 12000, jczl 5 and a stored ljzj/jz of 1/11999 for all; Z05 to Z07 must keep theirs.
const QList<Asset> kAssets{
    {"Z01", "平均年限法", "2018-08-20", 5, "财务部", "01.电脑"},     // March 2019: M 7, N 1
    {"Z02", "双倍余额递减法", "2018-08-01", 5, "财务部", "02.家具"}, // M 7
    {"Z03", "年数总和法", "2018-03-15", 5, "行政部", "01.电脑"},     // M 12
    {"Z04", "平均年限法", "2019-05-01", 5, "行政部", "02.家具"},     // bought after March
    {"Z05", "不计提折旧", "2010-01-01", 5, "行政部", "01.电脑"},
    {"Z06", "平均年限法", "", 5, "行政部", "01.电脑"}, // date unreadable
    {"Z07", "", "2010-01-01", 5, "行政部", "01.电脑"}, // no method
    {"A010", "平均年限法", "2018-08-20", 5, "财务部", "01.电脑"},
};

// Inserts kAssets in list order with ids 1 to 8, so A010 is written last with id 8. Each asset
// gets yz 12000, jczl 5, a stored ljzj/jz of 1/11999 and zcsl 2. A register row that a save leaves
// alone therefore still reads "1/11999".
void InsertAssets()
{
    int id = 0;
    for (const Asset &a : kAssets) {
        Execute(QStringLiteral(
                    "INSERT INTO zcinfo (id, zcbh, zjff, gzrq, yjsynx, sybm, zcfl, yz, jczl, ljzj, jz, "
                    "zcsl) VALUES (?, ?, ?, ?, ?, ?, ?, 12000, 5, 1, 11999, 2)"),
                {++id, a.zcbh, QString::fromUtf8(a.zjff), a.gzrq, a.yjsynx, QString::fromUtf8(a.sybm),
                 QString::fromUtf8(a.zcfl)});
    }
}

// zcbh -> "ljzj/jz" of the register.
QMap<QString, QString> RegisterFigures(const QSqlDatabase &db = Db::database())
{
    // Builds "ljzj/jz" per asset number in display text, such as "1330/10670". Tests compare whole
    // maps or single entries to spot any row that a save changed.
    QMap<QString, QString> figures;
    SqlQuery query(QStringLiteral("SELECT zcbh, ljzj, jz FROM zcinfo"), db);
    query.exec();
    while (query.next())
        figures.insert(query.text(0), query.money(1).toDisplayText() + u'/' + query.money(2).toDisplayText());
    return figures;
}

// zcbh -> "byzj/ljzj/jz" of a bound statement's rows (its columns found by name).
QMap<QString, QString> StatementFigures(const BoundStatement &statement,
                                        const QSqlDatabase &db = Db::database())
{
    // Values are bound one by one in the order the statement lists them. Columns are read by name,
    // so any column order in the statement works.
    SqlQuery query(statement.sql, db);
    for (const QVariant &value : statement.values)
        query.bind(value);
    query.exec();
    // A QMap keeps its keys in ascending order, which is why the expected keys() lists below are
    // sorted ("A010" before "Z01"). A repeated zcbh would keep only its last row.
    QMap<QString, QString> figures;
    while (query.next())
        figures.insert(query.value("zcbh").toString(),
                       StoredMoney(query.value("byzj")).toDisplayText() + u'/' +
                           StoredMoney(query.value("ljzj")).toDisplayText() + u'/' +
                           StoredMoney(query.value("jz")).toDisplayText());
    return figures;
}

// Runs Compute inside a transaction and hands back the outcome that the lambda captured. A failure
// calls qFatal and stops the whole run, so callers only ever see the outcome of a committed
// computation.
DepreciationRunOutcome ComputeIn(const QString &workstation, const QDate &month,
                                 const QSqlDatabase &db = Db::database())
{
    DepreciationRunOutcome outcome;
    const TransactionResult result =
        RunInTransaction([&] { outcome = DepreciationRun::Compute(workstation, month, db); }, db);
    if (!result.ok())
        qFatal("compute failed: %s", qPrintable(result.message.text));
    return outcome;
}

// Returns the transaction result instead of stopping, so a test can expect a failed save. An empty
// condition means the whole computed list is saved.
TransactionResult SaveIn(const QString &workstation, const SqlCondition &search = {},
                         const QSqlDatabase &db = Db::database())
{
    return RunInTransaction([&] { DepreciationRun::Save(workstation, search, db); }, db);
}

// DepreciationSearchCondition yields either a condition or a refusal. Here a refusal is fatal,
// because refusals are tested on their own in searchRefusals.
SqlCondition Condition(const DepreciationSearchInput &input)
{
    const auto outcome = DepreciationSearchCondition(input);
    if (!std::holds_alternative<SqlCondition>(outcome))
        qFatal("refused: %s", qPrintable(std::get<DepreciationSearchRefusal>(outcome).message.text));
    return std::get<SqlCondition>(outcome);
}

} // namespace

// Needed so that QTest::addColumn and QFETCH can carry DepreciationSearchInput in the data-driven
// tests.
Q_DECLARE_METATYPE(DepreciationSearchInput)

class TestDepreciationRun : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Runs before every test function and every data row, so each starts from an empty reset
    // database holding only the eight assets.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        InsertAssets();
    }
    void cleanupTestCase() { m_database.drop(); }

    void computationListsTheMonthAndNamesWhatItLeavesOut()
    {
        const DepreciationRunOutcome outcome = ComputeIn(kHere, kMarch);
        // Z01 to Z04 and A010 are computed. Z05 is not depreciated, so it is neither computed nor
        // reported as excluded.
        QCOMPARE(outcome.computed, 5);
        QCOMPARE(outcome.excluded.size(), 2);
        QCOMPARE(outcome.excluded[0].zcbh, QStringLiteral("Z06"));
        QCOMPARE(outcome.excluded[0].reason, DepreciationExclusion::UnreadableDate);
        QCOMPARE(outcome.excluded[1].zcbh, QStringLiteral("Z07"));
        QCOMPARE(outcome.excluded[1].reason, DepreciationExclusion::UnknownMethod);
        const auto message = DepreciationRun::ExcludedAssetsMessage(outcome.excluded);
        QVERIFY(message);
        QVERIFY(message->text.contains(QStringLiteral("Z06（购置日期无法识别）")));
        QVERIFY(message->text.contains(QStringLiteral("Z07（折旧方法无法识别）")));
        QVERIFY(!DepreciationRun::ExcludedAssetsMessage({}));

        const QMap<QString, QString> listed = StatementFigures(DepreciationRun::ListStatement(kHere));
        // Worked figures for March. Z01: (12000 − 5%) / 60 months = 190 a month, times M 7 gives
        // 1330, leaving 10670. Z02: 12000 × 2/5 / 12 = 400, times 7 gives 2800. Z03: 11400 × 5/15
        // / 12 = 316.6667, over M 12 gives 3800. Z04 was bought after March, so it reads
        // 0/0/12000.
        const QMap<QString, QString> expected{{"Z01", "190/1330/10670"},
                                              {"Z02", "400/2800/9200"},
                                              {"Z03", "316.6667/3800/8200"},
                                              {"Z04", "0/0/12000"},
                                              {"A010", "190/1330/10670"}};
        QCOMPARE(listed, expected);
        QCOMPARE(DepreciationRun::OwnRowCount(kHere), 5);
        // yf/nf are Z03's month and year within its life: month 12 of year 1.
        QCOMPARE(QueryValue("SELECT CONCAT(yf, '/', nf) FROM zc_zj JOIN zcinfo ON zcinfo.id = zc_zj.zcinfo_id "
                            "WHERE zcbh = 'Z03'").toString(),
                 QStringLiteral("12/1"));
    }

    void saveWritesTheListAndLeavesTheRest()
    {
        const QMap<QString, QString> before = RegisterFigures();
        ComputeIn(kHere, kMarch);
        // The save copies the computed ljzj/jz into zcinfo.
        QVERIFY(SaveIn(kHere).ok());
        QMap<QString, QString> after = RegisterFigures();
        QCOMPARE(after.value("Z01"), QStringLiteral("1330/10670"));
        QCOMPARE(after.value("Z03"), QStringLiteral("3800/8200"));
        QCOMPARE(after.value("Z04"), QStringLiteral("0/12000"));
        // Not depreciated, unreadable date, no method: as they were.
        for (const char *kept : {"Z05", "Z06", "Z07"})
            QCOMPARE(after.value(kept), before.value(kept));

        // The same save again, and the same month computed and saved again, change nothing.
        QVERIFY(SaveIn(kHere).ok());
        // Saving again writes the same values. Recomputing after the first save, which changed the
        // stored ljzj from 1 to 1330, still yields 1330. The computation therefore does not add
        // onto the register's stored ljzj.
        QCOMPARE(RegisterFigures(), after);
        ComputeIn(kHere, kMarch);
        QVERIFY(SaveIn(kHere).ok());
        QCOMPARE(RegisterFigures(), after);
        QCOMPARE(DepreciationRun::SavedMessage(kMarch), QStringLiteral("2019年3月的折旧数据保存成功！"));
    }

    void theSaveWritesTheRegisterAsItReadsIt_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<int>("written");
        // The 行政 search finds only Z03 and Z04. Z05 to Z07 are also in 行政部 but are not in the
        // computed list.
        QTest::newRow("the whole list") << QString() << 5;
        QTest::newRow("after a search") << QStringLiteral("行政") << 2;
    }

    // Rows kept aside in a temporary copy before the register is written cost the save of a
    // large register more than twice its time.
    void theSaveWritesTheRegisterAsItReadsIt()
    {
        QFETCH(QString, department);
        QFETCH(int, written);
        // WS-B's June rows are in zc_zj when WS-A saves, so the save must pick out WS-A's own
        // rows.
        ComputeIn(kThere, kJune);
        ComputeIn(kHere, kMarch);
        DepreciationSearchInput input;
        if (!department.isEmpty())
            input.texts.insert("Edtsybm", department);
        const SqlCondition search = department.isEmpty() ? SqlCondition() : Condition(input);
        const auto temporaryWrites = [] {
            // Handler_tmp_write counts rows written to internal temporary tables in this session.
            // An unchanged count across the save means the save kept no rows aside in a temporary
            // copy.
            SqlQuery status(QStringLiteral("SHOW SESSION STATUS LIKE 'Handler_tmp_write'"));
            status.exec();
            return status.next() ? status.value(1).toLongLong() : -1;
        };
        const qint64 before = temporaryWrites();
        int saved = 0;
        QVERIFY(RunInTransaction([&] { saved = DepreciationRun::Save(kHere, search); }).ok());
        // Save returns the number of register rows it wrote.
        QCOMPARE(saved, written);
        QCOMPARE(temporaryWrites(), before);
    }

    void aSaveFailingAtTheLastRowWritesNothing()
    {
        const QMap<QString, QString> before = RegisterFigures();
        ComputeIn(kHere, kMarch);
        {
            // The trigger refuses only the update of A010, the last inserted asset. The inner
            // block bounds the trigger object's life before the register is read back.
            test::FailingTrigger refuse(QStringLiteral("zcinfo"), test::RefusedWrite::Update,
                                        QStringLiteral("NEW.zcbh = 'A010'"));
            QVERIFY(!SaveIn(kHere).ok());
        }
        // The rows that the save reached before A010 are also unchanged, because the whole
        // transaction rolled back.
        QCOMPARE(RegisterFigures(), before);
    }

    void afterASearchOnlyTheFoundRowsAreWritten()
    {
        const QMap<QString, QString> before = RegisterFigures();
        ComputeIn(kHere, kMarch);
        DepreciationSearchInput input;
        input.texts.insert("Edtsybm", QStringLiteral("行政"));
        const SqlCondition search = Condition(input);
        // The list after the search holds only the computed 行政部 assets.
        QCOMPARE(StatementFigures(DepreciationRun::ListStatement(kHere, search)).keys(),
                 QStringList({"Z03", "Z04"}));
        QVERIFY(SaveIn(kHere, search).ok());
        const QMap<QString, QString> after = RegisterFigures();
        QCOMPARE(after.value("Z03"), QStringLiteral("3800/8200"));
        QCOMPARE(after.value("Z04"), QStringLiteral("0/12000"));
        // Every asset outside the search keeps its inserted 1/11999, whether it was computed or
        // not.
        for (const char *kept : {"Z01", "Z02", "A010", "Z05", "Z06", "Z07"})
            QCOMPARE(after.value(kept), before.value(kept));
    }

    void aComputationWithoutResultEmptiesTheOwnRows()
    {
        ComputeIn(kHere, kMarch);
        ComputeIn(kThere, kMarch);
        // With every asset marked not depreciated, the June computation finds nothing to compute.
        Execute("UPDATE zcinfo SET zjff = '不计提折旧'");
        const DepreciationRunOutcome outcome = ComputeIn(kHere, kJune);
        QCOMPARE(outcome.computed, 0);
        // The empty result still replaces WS-A's earlier March rows, while WS-B's five March rows
        // stay.
        QCOMPARE(DepreciationRun::OwnRowCount(kHere), 0);
        QCOMPARE(DepreciationRun::OwnRowCount(kThere), 5);
    }

    void twoWorkstationsKeepTheirOwnMonths()
    {
        // A computes March while B computes June, each on a connection of its own.
        const QStringList ended = test::RunAsWorkstations(
            m_database.name(),
            {[](QSqlDatabase db) {
                 // Each lambda runs on its own connection. CommitOrRefusal returns the lambda's
                 // text when the transaction commits, so "5" means five assets were computed and
                 // committed.
                 return test::CommitOrRefusal(db, [&] {
                     return QString::number(DepreciationRun::Compute(kHere, kMarch, db).computed);
                 });
             },
             [](QSqlDatabase db) {
                 return test::CommitOrRefusal(db, [&] {
                     return QString::number(DepreciationRun::Compute(kThere, kJune, db).computed);
                 });
             }});
        QCOMPARE(ended, QStringList({"5", "5"}));
        // June: Z01 M 10, Z03 M 15 (N 2).
        QCOMPARE(StatementFigures(DepreciationRun::ListStatement(kThere)).value("Z01"),
                 QStringLiteral("190/1900/10100"));

        // A's search, print and save read March whatever B did.
        DepreciationSearchInput input;
        // The fuzzy "Z0" matches Z01 to Z07 but not A010. Only Z01's figures are checked.
        input.texts.insert("Edtzcbh", QStringLiteral("Z0"));
        QCOMPARE(StatementFigures(DepreciationRun::ListStatement(kHere, Condition(input))).value("Z01"),
                 QStringLiteral("190/1330/10670"));
        QCOMPARE(StatementFigures(DepreciationRun::PrintListStatement(kHere)).value("Z01"),
                 QStringLiteral("190/1330/10670"));
        QCOMPARE(StatementFigures(DepreciationRun::PrintDetailStatement(
                                      kHere, DepreciationRun::DepreciationGroup::Department))
                     .value("Z03"),
                 QStringLiteral("316.6667/3800/8200"));
        // The save writes WS-A's March figures (1330/10670), not WS-B's June 1900/10100.
        QVERIFY(SaveIn(kHere).ok());
        QCOMPARE(RegisterFigures().value("Z01"), QStringLiteral("1330/10670"));

        // B opening its window empties B's rows only.
        QVERIFY(RunInTransaction([] { DepreciationRun::ClearOwnRows(kThere); }).ok());
        QCOMPARE(DepreciationRun::OwnRowCount(kThere), 0);
        QCOMPARE(DepreciationRun::OwnRowCount(kHere), 5);
    }

    void totalsGroupTheOwnRows()
    {
        ComputeIn(kHere, kMarch);
        ComputeIn(kThere, kJune);
        const BoundStatement totals =
            DepreciationRun::PrintTotalsStatement(kHere, DepreciationRun::DepreciationGroup::Category);
        SqlQuery query(totals.sql);
        for (const QVariant &value : totals.values)
            query.bind(value);
        query.exec();
        QStringList rows;
        while (query.next())
            rows << query.text(0) + u' ' + QString::number(query.integer(1)) + u' ' +
                        query.money(4).toDisplayText();
        // 01.电脑: Z01, Z03, A010; 02.家具: Z02, Z04.
        QCOMPARE(rows, QStringList({"01.电脑 6 6460", "02.家具 4 2800"}));
    }

    void searchConditions_data()
    {
        QTest::addColumn<DepreciationSearchInput>("input");
        QTest::addColumn<QStringList>("found");
        DepreciationSearchInput fuzzy;
        // The spaces around "01" do not stop the fuzzy match, which finds every asset number
        // containing 01: A010 and Z01.
        fuzzy.texts.insert("Edtzcbh", QStringLiteral(" 01 "));
        QTest::newRow("fuzzy 01") << fuzzy << QStringList({"A010", "Z01"});
        DepreciationSearchInput exact = fuzzy;
        exact.match = TextMatch::Exact;
        exact.texts["Edtzcbh"] = QStringLiteral("Z01");
        QTest::newRow("exact Z01") << exact << QStringList({"Z01"});
        exact.texts["Edtzcbh"] = QStringLiteral("01");
        // An exact match of "01" finds nothing, since no asset number is exactly 01.
        QTest::newRow("exact 01") << exact << QStringList();
        DepreciationSearchInput quote;
        // The quote in the name must reach the database as part of the text and not end the
        // literal.
        quote.texts.insert("Cmbzcmc", QStringLiteral("O'Brien"));
        QTest::newRow("quote") << quote << QStringList({"Z02"});
        DepreciationSearchInput percent;
        // The percent sign is matched literally. Z04's name 1000纸 would also be found if % acted
        // as a wildcard.
        percent.texts.insert("Cmbzcmc", QStringLiteral("100%"));
        QTest::newRow("percent literal") << percent << QStringList({"Z03"});
        DepreciationSearchInput dates;
        dates.dateTicked = true;
        dates.from = QDate(2018, 8, 1);
        dates.to = QDate(2018, 8, 20);
        // Both ends of the range are included: 2018-08-01 (Z02) and 2018-08-20 (Z01, A010).
        QTest::newRow("date range, both ends") << dates << QStringList({"A010", "Z01", "Z02"});
        DepreciationSearchInput number;
        number.numbers.insert("Cmbbyzj_tj", {QStringLiteral(">="), QStringLiteral("316.6667")});
        // Z03's byzj of exactly 316.6667 passes >=, while 190 (Z01, A010) and 0 (Z04) do not.
        QTest::newRow("byzj >= 316.6667") << number << QStringList({"Z02", "Z03"});
        number.numbers["Cmbbyzj_tj"] = {QString(), QString()};
        // With no operator and no value, the byzj condition adds nothing, so all five listed
        // assets are found.
        QTest::newRow("no operator") << number << QStringList({"A010", "Z01", "Z02", "Z03", "Z04"});
    }

    void searchConditions()
    {
        QFETCH(DepreciationSearchInput, input);
        QFETCH(QStringList, found);
        // Names are set before the computation. The list joins its results to these rows, so the
        // conditions on zcmc see them.
        Execute("UPDATE zcinfo SET zcmc = 'O''Brien' WHERE zcbh = 'Z02'");
        Execute("UPDATE zcinfo SET zcmc = '100%纸' WHERE zcbh = 'Z03'");
        Execute("UPDATE zcinfo SET zcmc = '1000纸' WHERE zcbh = 'Z04'");
        ComputeIn(kHere, kMarch);
        QCOMPARE(StatementFigures(DepreciationRun::ListStatement(kHere, Condition(input))).keys(), found);
    }

    void searchRefusals_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row gives a comparison list, the text entered with "=", the refusal message
        // expected and the control that should get focus. A single space counts as empty for 原值.
        QTest::newRow("原值 emptied") << "Cmbyz_tj"
                                      << " "
                                      << "请输入资产原值！"
                                      << "Edtyz";
        QTest::newRow("数量 emptied") << "Cmbzcsl_tj"
                                      << ""
                                      << "请输入资产数量！"
                                      << "Edtzcsl";
        QTest::newRow("残值 emptied") << "Cmbcz_tj"
                                      << ""
                                      << "请输入残值！"
                                      << "Edtcz";
        QTest::newRow("原值 no number") << "Cmbyz_tj"
                                        << "1.2.3"
                                        << "输入的不是货币型数据！请检查。"
                                        << "Edtyz";
        QTest::newRow("净残值率 no number") << "Cmbjczl_tj"
                                            << "5;"
                                            << "输入的数据不合法！请检查。"
                                            << "Edtjczl";
    }

    void searchRefusals()
    {
        QFETCH(QString, list);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        DepreciationSearchInput input;
        // The numbers map holds one comparison list name with its operator and value, which is
        // enough for the refusal to occur.
        input.numbers.insert(list, {QStringLiteral("="), value});
        const auto outcome = DepreciationSearchCondition(input);
        QVERIFY(std::holds_alternative<DepreciationSearchRefusal>(outcome));
        QCOMPARE(std::get<DepreciationSearchRefusal>(outcome).message.text, message);
        QCOMPARE(std::get<DepreciationSearchRefusal>(outcome).control, focus);
    }

    // From the shared result of the first schema, through the per-workstation rows, to the rows
    // keyed by workstation and asset id: each step applies twice and the old rows go.
    void upgradesApplyTwice()
    {
        Execute("DROP TABLE zc_zj");
        // Rebuilds zc_zj as the first schema had it, with no workstation column and one row.
        // Version 6 makes 0007 the next upgrade.
        Execute("CREATE TABLE zc_zj (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                "zcbh VARCHAR(255) NOT NULL DEFAULT '', byzj DECIMAL(19,4) NOT NULL DEFAULT 0, "
                "ljzj DECIMAL(19,4) NOT NULL DEFAULT 0, jz DECIMAL(19,4) NOT NULL DEFAULT 0, "
                "cz DECIMAL(19,4) NOT NULL DEFAULT 0, KEY ix_zc_zj_zcbh (zcbh))");
        Execute("INSERT INTO zc_zj (zcbh, byzj) VALUES ('Z01', 1)");
        Execute("UPDATE schema_version SET version = 6");
        QString error;
        // applyUpgradeTwice runs the script twice, so it has to succeed on a database it has
        // already upgraded.
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_database.name(),
                                                       "0007_depreciation_per_workstation.sql", &error),
                 qPrintable(error));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 7);
        // The old shared rows are deleted rather than carried over.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_zj").toInt(), 0);
        Execute("INSERT INTO zc_zj (computer_name, zcbh, byzj) VALUES ('PC-1', 'Z01', 1)");
        Execute("UPDATE schema_version SET version = 9");
        QVERIFY2(test::TestDatabase::applyUpgradeTwice(m_database.name(), "0010_depreciation_result_key.sql",
                                                       &error),
                 qPrintable(error));
        QCOMPARE(QueryValue("SELECT version FROM schema_version").toInt(), 10);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM zc_zj").toInt(), 0);
        // Across all of zc_zj's indexes only computer_name and zcinfo_id remain, in that order, so
        // the old id key and the zcbh index are gone.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(column_name ORDER BY seq_in_index) FROM "
                            "information_schema.statistics WHERE table_schema = DATABASE() AND "
                            "table_name = 'zc_zj'")
                     .toString(),
                 QStringLiteral("computer_name,zcinfo_id"));
        // A computation on the upgraded table must still produce the usual March rows.
        ComputeIn(kHere, kMarch);
        QCOMPARE(DepreciationRun::OwnRowCount(kHere), 5);
        QCOMPARE(StatementFigures(DepreciationRun::ListStatement(kHere)).value("Z01"),
                 QStringLiteral("190/1330/10670"));
    }
};

// A QCoreApplication is enough for these tests, since they open no windows.
QTEST_GUILESS_MAIN(TestDepreciationRun)
#include "tst_depreciationrun.moc"
