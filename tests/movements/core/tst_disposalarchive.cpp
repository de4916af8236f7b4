// The archive of disposed assets' cards on the real database: the cards of one number or all of
// them in archiving order, and the archive search's criteria against the cards they match.
#include "combinedsearch.h"
#include "db.h"
#include "disposalarchive.h"
#include "disposalfixture.h"
#include "testdatabase.h"

#include <QTest>

#include <variant>

using namespace lumora;

namespace {

// ggxh of the cards listed under the condition, in the archive's order.
QStringList Listed(const SqlCondition &condition)
{
    // The archive's own select and order are reused so this helper lists exactly what the archive
    // would show. The condition's SQL is added only when it is non-empty, so an empty condition
    // lists every card.
    QString sql = DisposalArchive::Select();
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    // The order is appended after the WHERE, so a condition must be a bare predicate. Its values
    // are bound one by one in their stored order, which must match the order of its placeholders.
    SqlQuery query(sql + DisposalArchive::Order());
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList rows;
    // Each row is reduced to its ggxh. The cards built in init have distinct ggxh letters, so the
    // returned list shows both which cards matched and their order.
    while (query.next())
        rows << query.value(QStringLiteral("ggxh")).toString();
    return rows;
}

} // namespace

class TestDisposalArchive : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // The database is reset before every test, so each test starts from the same three cards
        // whatever the previous test left.
        LUMORA_RESET_TEST_DATABASE(m_database);
        AssetRecord a = test::FullCard("ZC001", "电脑", "A");
        AssetRecord b = test::FullCard("ZC002", "电视", "B");
        // B's dj and gzrq are set apart from the other cards so that the "price at most 100" row
        // and the June 2026 date range each pick B alone.
        b.dj = Money::fromInt(100);
        b.gzrq = QStringLiteral("2026-06-30");
        AssetRecord c = test::FullCard("ZC001", "电脑", "C"); // the number archived a second time
        // C's zcsl of 10 and its category text "02.家具" let "quantity above 3" and the fuzzy
        // category row find C alone, while A shares C's number.
        c.zcsl = 10;
        c.zcfl = QStringLiteral("02.家具");
        // The cards are inserted as B, A, C, not sorted by number. The whole-archive rows expect
        // exactly B, A, C, so the archive lists cards in insertion order rather than by number.
        test::InsertArchivedCard(b);
        test::InsertArchivedCard(a);
        test::InsertArchivedCard(c);
    }
    void cleanupTestCase() { m_database.drop(); }

    void oneNumberOrTheWholeArchive()
    {
        // ZC001 was archived twice, so both A and C come back. The lowercase query finding the
        // same two shows that number matching ignores case. The "ZC00" row finds nothing, so a
        // number must match whole, not as a prefix. An empty number means no filter at all.
        QCOMPARE(Listed(DisposalArchive::OfNumber("ZC001")), (QStringList{"A", "C"}));
        QCOMPARE(Listed(DisposalArchive::OfNumber("zc001")), (QStringList{"A", "C"}));
        QCOMPARE(Listed(DisposalArchive::OfNumber(QString())), (QStringList{"B", "A", "C"}));
        QCOMPARE(Listed(DisposalArchive::OfNumber("ZC00")), QStringList{});
    }

    void theSearchFindsTheCardsItsCriteriaMatch_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("control"); // a text field, or an operator list
        QTest::addColumn<QString>("value");   // the text, or the number typed beside the operator
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("nothing filled: the whole archive") << false << "Edtzcbh"
                                                           << ""
                                                           << "" << QStringList{"B", "A", "C"};
        QTest::newRow("fuzzy number") << false << "Edtzcbh"
                                      << "001"
                                      << "" << QStringList{"A", "C"};
        // Fuzzy "001" finds A and C, but exact "001" finds nothing. Fuzzy matching therefore looks
        // for the text anywhere in the number, while exact matching needs the whole number.
        QTest::newRow("exact number") << true << "Edtzcbh"
                                      << "001"
                                      << "" << QStringList{};
        QTest::newRow("fuzzy category by its name") << false << "Edtzcfl"
                                                    << "家具"
                                                    << "" << QStringList{"C"};
        // C's category is stored as "02.家具". Fuzzy "家具" finds it and exact "家具" does not, so the
        // match is made against the stored text with its leading code.
        QTest::newRow("exact category by its name finds nothing") << true << "Edtzcfl"
                                                                  << "家具"
                                                                  << "" << QStringList{};
        // The quote-laden text finds no card rather than every card. The text is therefore bound
        // as a value, not spliced into the SQL.
        QTest::newRow("pasted SQL is a value") << false << "Edtggxh"
                                               << "' OR '1'='1"
                                               << "" << QStringList{};
        QTest::newRow("price at most 100") << false << "Cmbtj_dj"
                                           << "100"
                                           << "<=" << QStringList{"B"};
        QTest::newRow("quantity above 3") << false << "Cmbtj_zcsl"
                                          << "3"
                                          << ">" << QStringList{"C"};
        // "=" with nothing typed finds no card. Whatever value the empty number is taken as, none
        // of the three cards' zcsl equals it.
        QTest::newRow("operator without a value: its default") << false << "Cmbtj_zcsl"
                                                               << ""
                                                               << "=" << QStringList{};
    }
    void theSearchFindsTheCardsItsCriteriaMatch()
    {
        QFETCH(bool, exact);
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(QStringList, found);
        CombinedSearchInput input;
        input.match = exact ? TextMatch::Exact : TextMatch::Fuzzy;
        // An empty op marks a text criterion, keyed by its control. Any other op makes a numeric
        // criterion: an operator and value pair under the operator list's name.
        if (op.isEmpty())
            input.texts.insert(control, value);
        else
            input.numbers.insert(control, {op, value});
        // The outcome holds either a condition or a refusal. Every row in the table must yield a
        // condition, or the holds_alternative check fails before the listing runs.
        const auto outcome = CombinedSearchCondition(input, ArchiveSearchCriteria());
        QVERIFY(std::holds_alternative<SqlCondition>(outcome));
        QCOMPARE(Listed(std::get<SqlCondition>(outcome)), found);
    }

    void aDateRangeAndTheCustomColumnsAreNotSearched()
    {
        CombinedSearchInput input;
        // Only B's gzrq (2026-06-30) falls in June 2026, so the expected single B comes from this
        // range. The custom text and the expiry flag below must leave B unfiltered.
        input.ranges.insert("Check_gzrq", {QDate(2026, 6, 1), QDate(2026, 6, 30)});
        // The register's custom and expiry criteria are not the archive's: ignored if handed in.
        input.texts.insert("Cmblbx1", "甲");
        input.expiredOnly = true;
        const auto outcome = CombinedSearchCondition(input, ArchiveSearchCriteria());
        // std::get is called without a check. If the outcome were a refusal it would throw
        // std::bad_variant_access, which QTest reports as a failure.
        QCOMPARE(Listed(std::get<SqlCondition>(outcome)), QStringList{"B"});
    }

    void aPriceThatIsNoAmountIsRefused()
    {
        CombinedSearchInput input;
        // "1.2.3" cannot be read as an amount, so the search yields a refusal instead of a
        // condition.
        input.numbers.insert("Cmbtj_yz", {">", "1.2.3"});
        const auto outcome = CombinedSearchCondition(input, ArchiveSearchCriteria());
        QVERIFY(std::holds_alternative<CombinedSearchRefusal>(outcome));
        // The refusal names Edtvalue_yz, the control holding the typed value, not the Cmbtj_yz
        // operator list the criterion was keyed by.
        QCOMPARE(std::get<CombinedSearchRefusal>(outcome).control, QStringLiteral("Edtvalue_yz"));
    }
};

// QTEST_GUILESS_MAIN runs the test object under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDisposalArchive)
#include "tst_disposalarchive.moc"
