// The lend, return and transfer searches, checked by the rows they find: fuzzy and exact text,
// the quantity operators, both ends of a date range, quote, "%" and "_" as themselves, nothing
// filled in.
#include "db.h"
#include "movementfixture.h"
#include "movementlists.h"
#include "movementsearch.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

// Lets QTest data columns hold MovementSearchInput values.
Q_DECLARE_METATYPE(lumora::MovementSearchInput)

namespace {

using Dates = QList<std::optional<std::pair<QDate, QDate>>>;

// One empty text per form column, then the given positions filled; each position must be below
// count. For example, fuzzy({{6, "财务部"}}) leaves every column blank except the seventh.
MovementSearchInput Texts(TextMatch match, QList<std::pair<int, QString>> texts, int count)
{
    MovementSearchInput input;
    input.match = match;
    for (int i = 0; i < count; ++i)
        input.texts << QString();
    for (const auto &[at, text] : texts)
        input.texts[at] = text;
    return input;
}

// Appends the built condition after WHERE only when it has SQL, and binds its values in order.
// Labels are sorted so expectations do not depend on the list's ORDER BY.
QStringList Found(const QString &key, const SqlCondition &condition, const QString &labelField)
{
    const MovementListConfig &list = MovementList(key);
    SqlQuery query(list.select +
                   (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql) +
                   list.order);
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList labels;
    while (query.next())
        labels << query.value(labelField).toString();
    labels.sort();
    return labels;
}

// A return row with fixed lend details and an empty planned return date. Only the asset, quantity,
// return date, 注销人 and number vary.
void InsertReturn(const QString &zcbh, int jysl, const QString &zxr, const QString &ghrq, const QString &ghId)
{
    Execute(QStringLiteral(
                "INSERT INTO zc_gh (zcbh, jcrq, jcr, jybm, jyr, jysl, jcpzr, nhrq, ghrq, zxr, zxpzr, bz, "
                "gh_id) VALUES (?, '2026-11-01', '张三', '财务部', '李四', ?, '王五', '', ?, ?, '', '', ?)"),
            {zcbh, jysl, ghrq, zxr, ghId});
}

} // namespace

// The fixture is built once in initTestCase and never reset. Every test only reads, so all share
// the same rows.
class TestMovementSearch : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC002"), QStringLiteral("打印机"));
        // An asset number containing "_", which a LIKE wildcard would also match.
        test::InsertAsset(QStringLiteral("AB_1"), QStringLiteral("投影仪"));
        // Lends named by their jc_id: the borrowing department, quantity, lend date, remark.
        const auto lend = [](const char *jcId, const char *zcbh, const char *jybm, int jysl, const char *jcrq,
                             const QVariant &nhrq, const char *bz) {
            Execute(
                QStringLiteral("INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jyr, jysl, pzr, nhrq, bz, jc_id) "
                               "VALUES (?, ?, '张三', ?, 'O''Neil', ?, '王五', ?, ?, ?)"),
                {QString::fromUtf8(zcbh), QString::fromUtf8(jcrq), QString::fromUtf8(jybm), jysl,
                 nhrq.isNull() ? QVariant(QMetaType::fromType<QString>()) : nhrq, QString::fromUtf8(bz),
                 QString::fromUtf8(jcId)});
        };
        // "50%_off" versus "500 off": only a literal "%_" tells them apart.
        lend("L1", "ZC001", "财务部", 1, "2026-12-01", QVariant(), "50%_off");
        lend("L2", "ZC001", "总部/财务部", 2, "2026-12-05", QStringLiteral("2026-12-20"), "500 off");
        lend("L3", "ZC002", "技术部", 3, "2026-12-06", QStringLiteral(""), "a\\b");
        lend("L4", "AB_1", "财务部", 2, "2026-11-30", QStringLiteral("2026-12-31"), "");
        // L4's borrower is changed from O'Neil, so the quote search matches L1 to L3 only.
        Execute(QStringLiteral("UPDATE zc_jc SET jyr = '陈' WHERE jc_id = 'L4'"));
        InsertReturn(QStringLiteral("ZC001"), 1, QStringLiteral("赵六"), QStringLiteral("2026-12-10"),
                     QStringLiteral("R1"));
        InsertReturn(QStringLiteral("ZC002"), 2, QStringLiteral("赵六六"), QStringLiteral("2026-12-11"),
                     QStringLiteral("R2"));
        InsertReturn(QStringLiteral("AB_1"), 3, QStringLiteral("孙"), QStringLiteral("2026-12-12"),
                     QStringLiteral("R3"));
        // Transfers named by their db_id; GONE's asset is not in the register, so never listed.
        const auto transfer = [](const char *dbId, const char *zcbh, const char *dbrq, const char *drbm,
                                 const char *dbr, const char *bz) {
            Execute(QStringLiteral("INSERT INTO zc_db (zcbh, dbrq, dcbm, drbm, ycfdd, xcfdd, ybgry, xbgry, dbr, pzr, "
                                   "bz, db_id) VALUES (?, ?, '办公室', ?, '一楼', '二楼', '张三', '李四', ?, '', ?, ?)"),
                    {QString::fromUtf8(zcbh), QString::fromUtf8(dbrq), QString::fromUtf8(drbm), QString::fromUtf8(dbr),
                     QString::fromUtf8(bz), QString::fromUtf8(dbId)});
        };
        transfer("T1", "ZC001", "2026-12-01", "财务部", "O'Neil", "50%_off");
        transfer("T2", "ZC002", "2026-12-05", "总部/财务部", "王五", "500 off");
        transfer("T3", "AB_1", "2026-12-06", "技术部", "王五", "");
        // GONE is never inserted as an asset.
        transfer("T4", "GONE", "2026-12-03", "财务部", "王五", "");
    }
    void cleanupTestCase() { m_database.drop(); }

    void lendSearch_data()
    {
        QTest::addColumn<MovementSearchInput>("input");
        QTest::addColumn<QStringList>("found");
        // Text positions below come from the form's column list: 0 asset number, 1 asset name, 6
        // department, 7 the column holding O'Neil, 9 remark.
        const int n = int(LendSearchForm().textColumns.size());
        const auto fuzzy = [n](QList<std::pair<int, QString>> t) { return Texts(TextMatch::Fuzzy, t, n); };
        const auto exact = [n](QList<std::pair<int, QString>> t) { return Texts(TextMatch::Exact, t, n); };

        QTest::newRow("nothing filled: every lend") << fuzzy({}) << QStringList{"L1", "L2", "L3", "L4"};
        // Blanks are trimmed before matching. "ZC00" is contained in ZC001 and ZC002 but not AB_1.
        QTest::newRow("number contains") << fuzzy({{0, " ZC00 "}}) << QStringList{"L1", "L2", "L3"};
        QTest::newRow("number exact") << exact({{0, "ZC001"}}) << QStringList{"L1", "L2"};
        QTest::newRow("department contains") << fuzzy({{6, "财务部"}}) << QStringList{"L1", "L2", "L4"};
        // Exact matching drops L2's "总部/财务部", which contains the text but is not equal to it.
        QTest::newRow("department exact") << exact({{6, "财务部"}}) << QStringList{"L1", "L4"};
        // As LIKE wildcards, "0%_" would also match "500 off" (L2). Finding only L1 shows both
        // characters are matched literally.
        QTest::newRow("% and _ as themselves") << fuzzy({{9, "0%_"}}) << QStringList{"L1"};
        QTest::newRow("backslash") << fuzzy({{9, "a\\b"}}) << QStringList{"L3"};
        QTest::newRow("quote") << fuzzy({{7, "O'N"}}) << QStringList{"L1", "L2", "L3"};
        QTest::newRow("asset name") << fuzzy({{1, "打印"}}) << QStringList{"L3"};

        MovementSearchInput notTwo = fuzzy({});
        notTwo.quantityOperator = QStringLiteral("<>");
        notTwo.quantity = QStringLiteral("2");
        QTest::newRow("quantity <> 2") << notTwo << QStringList{"L1", "L3"};
        MovementSearchInput atLeast = notTwo;
        atLeast.quantityOperator = QStringLiteral(">=");
        QTest::newRow("quantity >= 2") << atLeast << QStringList{"L2", "L3", "L4"};

        MovementSearchInput lent = fuzzy({});
        // Both ends are inclusive: 12-01 and 12-05 are in, while L3 (12-06) and L4 (11-30) fall
        // outside.
        lent.dates = Dates{std::pair{QDate(2026, 12, 1), QDate(2026, 12, 5)}, std::nullopt};
        QTest::newRow("lend dates, both ends in") << lent << QStringList{"L1", "L2"};
        MovementSearchInput due = fuzzy({});
        due.dates = Dates{std::nullopt, std::pair{QDate(2026, 1, 1), QDate(2026, 12, 31)}};
        // L1's NULL and L3's empty text are both left out of a planned-return range.
        QTest::newRow("planned return dates leave out none and empty") << due << QStringList{"L2", "L4"};
        MovementSearchInput both = exact({{6, "财务部"}});
        both.dates = Dates{std::pair{QDate(2026, 12, 1), QDate(2026, 12, 31)}, std::nullopt};
        // Exact department gives L1 and L4, and the December range then drops L4, lent on 11-30.
        QTest::newRow("criteria together") << both << QStringList{"L1"};
    }
    void lendSearch()
    {
        QFETCH(MovementSearchInput, input);
        QFETCH(QStringList, found);
        const MovementSearchResult result = BuildMovementSearch(LendSearchForm(), input);
        QVERIFY(!result.refusal);
        QCOMPARE(Found(QStringLiteral("zcjc"), result.condition, QStringLiteral("jc_id")), found);
    }

    void returnSearch_data()
    {
        QTest::addColumn<MovementSearchInput>("input");
        QTest::addColumn<QStringList>("found");
        // Position 9 here is 注销人. Contains "赵六" matches both 赵六 and 赵六六, while exact matches only
        // 赵六.
        const int n = int(ReturnSearchForm().textColumns.size());
        QTest::newRow("nothing filled") << Texts(TextMatch::Fuzzy, {}, n) << QStringList{"R1", "R2", "R3"};
        QTest::newRow("注销人 contains")
            << Texts(TextMatch::Fuzzy, {{9, "赵六"}}, n) << QStringList{"R1", "R2"};
        QTest::newRow("注销人 exact") << Texts(TextMatch::Exact, {{9, "赵六"}}, n) << QStringList{"R1"};
        MovementSearchInput returned = Texts(TextMatch::Fuzzy, {}, n);
        // The third range is the return date, 12-11 to 12-12 inclusive, which gives R2 and R3.
        returned.dates =
            Dates{std::nullopt, std::nullopt, std::pair{QDate(2026, 12, 11), QDate(2026, 12, 12)}};
        QTest::newRow("return dates") << returned << QStringList{"R2", "R3"};
        MovementSearchInput more = Texts(TextMatch::Fuzzy, {}, n);
        more.quantityOperator = QStringLiteral(">");
        more.quantity = QStringLiteral("1");
        QTest::newRow("quantity > 1") << more << QStringList{"R2", "R3"};
    }
    void returnSearch()
    {
        QFETCH(MovementSearchInput, input);
        QFETCH(QStringList, found);
        const MovementSearchResult result = BuildMovementSearch(ReturnSearchForm(), input);
        QVERIFY(!result.refusal);
        QCOMPARE(Found(QStringLiteral("zcgh"), result.condition, QStringLiteral("gh_id")), found);
    }

    void transferSearch_data()
    {
        QTest::addColumn<MovementSearchInput>("input");
        QTest::addColumn<QStringList>("found");
        const int n = int(TransferSearchForm().textColumns.size());
        const auto fuzzy = [n](QList<std::pair<int, QString>> t) { return Texts(TextMatch::Fuzzy, t, n); };
        const auto exact = [n](QList<std::pair<int, QString>> t) { return Texts(TextMatch::Exact, t, n); };

        // T4 is absent even with nothing filled, since its asset is not in the register.
        QTest::newRow("nothing filled: every listed transfer") << fuzzy({}) << QStringList{"T1", "T2", "T3"};
        QTest::newRow("part of the name, fuzzy") << fuzzy({{1, "打印"}}) << QStringList{"T2"};
        // Exact needs the whole name; a part finds nothing.
        QTest::newRow("part of the name, exact finds nothing") << exact({{1, "打印"}}) << QStringList{};
        QTest::newRow("department contains") << fuzzy({{5, "财务部"}}) << QStringList{"T1", "T2"};
        QTest::newRow("department exact") << exact({{5, "财务部"}}) << QStringList{"T1"};
        QTest::newRow("quote in transferred by") << fuzzy({{10, "O'N"}}) << QStringList{"T1"};
        QTest::newRow("% and _ as themselves") << fuzzy({{12, "0%_"}}) << QStringList{"T1"};
        // The quotes are matched as text, so no asset number contains them.
        QTest::newRow("pasted SQL is a text") << fuzzy({{0, "' OR '1'='1"}}) << QStringList{};
        MovementSearchInput dates = fuzzy({});
        dates.dates = Dates{std::pair{QDate(2026, 12, 1), QDate(2026, 12, 5)}};
        QTest::newRow("dates, both ends in") << dates << QStringList{"T1", "T2"};
        MovementSearchInput exactDates = exact({{5, "财务部"}});
        exactDates.dates = Dates{std::pair{QDate(2026, 12, 2), QDate(2026, 12, 31)}};
        // Exact department leaves T1, dated 12-01, which the range starting 12-02 excludes. So
        // dates also apply in exact mode.
        QTest::newRow("dates in exact mode too") << exactDates << QStringList{};
        // The transfer form has no quantity: an operator passed anyway adds nothing.
        MovementSearchInput quantity = fuzzy({});
        quantity.quantityOperator = QStringLiteral("=");
        // A quantity that the lend form refuses produces neither a refusal nor a condition here.
        quantity.quantity = QStringLiteral("1 OR 1=1");
        QTest::newRow("no quantity criterion") << quantity << QStringList{"T1", "T2", "T3"};
    }
    void transferSearch()
    {
        QFETCH(MovementSearchInput, input);
        QFETCH(QStringList, found);
        const MovementSearchResult result = BuildMovementSearch(TransferSearchForm(), input);
        QVERIFY(!result.refusal);
        QCOMPARE(Found(QStringLiteral("zcdb"), result.condition, QStringLiteral("db_id")), found);
    }

    // An operator needs a whole number; nothing is searched otherwise.
    void quantityRefusals_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  ");
        QTest::newRow("pasted SQL") << QStringLiteral("1 OR 1=1");
        QTest::newRow("decimal") << QStringLiteral("1.5");
        QTest::newRow("negative") << QStringLiteral("-1");
    }
    // Blank, non-numeric, decimal and negative quantities all get the same refusal. The condition
    // stays empty, so no search runs.
    void quantityRefusals()
    {
        QFETCH(QString, quantity);
        MovementSearchInput input = Texts(TextMatch::Fuzzy, {}, int(LendSearchForm().textColumns.size()));
        input.quantityOperator = QStringLiteral("=");
        input.quantity = quantity;
        const MovementSearchResult result = BuildMovementSearch(LendSearchForm(), input);
        QVERIFY(result.refusal);
        QCOMPARE(result.refusal->text, QStringLiteral("请输入借用数量！"));
        QVERIFY(result.condition.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestMovementSearch)
#include "tst_movementsearch.moc"
