// The disposal records list on the real database: which rows it shows beside which card, the
// delete of a disposal with its own card and (only when nothing else keeps the number) its
// photos, and the search's criteria against the rows they match.
#include "db.h"
#include "disposalcard.h"
#include "disposalfixture.h"
#include "disposalrecords.h"
#include "failingtrigger.h"
#include "movementfixture.h"
#include "movementlists.h"
#include "recorddeletion.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

// The delete as the list runs it: the disposal rows by id, their cards and photos first.
QString Delete(const QList<qint64> &ids)
{
    // Each id becomes a RecordToDelete whose text part is left empty.
    QList<RecordToDelete> rows;
    for (qint64 id : ids)
        rows << RecordToDelete{id, QString()};
    // Everything runs in one transaction. An empty string means success, and any failure returns
    // the outcome's message text. The tests compare against QString() to assert success and
    // against a message text to assert which refusal occurred.
    const TransactionResult outcome = RunInTransaction([&] {
        // The first lambda supplies GoneMessage, which aDeleteMatchingNoRowFails expects when an
        // id matches no row. The last lambda is handed the rows that DeleteRecordsById has locked,
        // and removes their cards and photos through DisposalRecords::RemoveCards.
        DeleteRecordsById(
            QStringLiteral("zc_ql"), rows, [](const RecordToDelete &) { return DisposalCard::GoneMessage(); },
            Db::database(),
            [](const QList<RecordToDelete> &locked) { DisposalRecords::RemoveCards(locked); });
    });
    return outcome.ok() ? QString() : outcome.message.text;
}

// The list's rows under a condition: "disposal id:card's ggxh", in the list's order.
QStringList Listed(const SqlCondition &condition = {})
{
    // The zcql list's own select and order are reused so this helper shows the rows the list would
    // show.
    const MovementListConfig &list = MovementList(QStringLiteral("zcql"));
    QString sql = list.select;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    SqlQuery query(sql + list.order);
    for (const QVariant &value : condition.values)
        query.bind(value);
    query.exec();
    QStringList rows;
    while (query.next())
        rows << query.value(QStringLiteral("id")).toString() + u':' +
                    query.value(QStringLiteral("ggxh")).toString();
    return rows;
}

// Builds the same "id:ggxh" text that Listed produces, for writing the expected rows.
QString Row(qint64 id, const QString &ggxh)
{
    return QString::number(id) + u':' + ggxh;
}

} // namespace

class TestDisposalRecords : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void eachDisposalIsListedBesideItsOwnCard()
    {
        // Two disposals of the same number X, each with its own card, so the list must tell the
        // cards apart by disposal, not by number.
        const qint64 first = test::Dispose(test::FullCard("X", "电脑", "A-1"), "QL202601010001");
        const qint64 second = test::Dispose(test::FullCard("X", "电脑", "B-2"), "QL202602010001");
        // Recorded before the link: beside the card of its number.
        test::InsertArchivedCard(test::FullCard("OLD", "椅子", "C-3"));
        // A card id of 0 leaves this disposal without a card link, so the list has to find its
        // card by the number OLD. It was inserted last yet is expected first, so the list does not
        // order by id.
        const qint64 old = test::InsertDisposal("OLD", 0, "QL202512010001");
        QCOMPARE(Listed(), (QStringList{Row(old, "C-3"), Row(first, "A-1"), Row(second, "B-2")}));
    }

    void aReusedNumberDeletesOnlyItsOwnCardAndNoLivePhotos()
    {
        qint64 firstCard = 0;
        qint64 secondCard = 0;
        // The last argument receives the id of the card each disposal created, so the test can
        // check each card on its own.
        const qint64 first = test::Dispose(test::FullCard("X", "电脑", "A-1"), "QL202601010001", &firstCard);
        const qint64 second =
            test::Dispose(test::FullCard("X", "电脑", "B-2"), "QL202602010001", &secondCard);
        test::InsertAsset("X", "电脑");
        // A live asset and a photo of X exist. Deleting the first disposal must keep the photo,
        // because both the live asset and the second card still hold the number.
        test::InsertPhoto("X");

        QCOMPARE(Delete({first}), QString());
        QVERIFY(test::CardColumns("qlzcinfo", firstCard).isEmpty());
        QCOMPARE(test::CardColumns("qlzcinfo", secondCard).value(2), QStringLiteral("B-2"));
        // Only the second disposal and the photo remain.
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zc_ql"), 1);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp"), 1);

        // The live asset goes; the other card still keeps the photos of the number.
        Execute("DELETE FROM zcinfo");
        QCOMPARE(Delete({second}), QString());
        QCOMPARE(test::Count("SELECT COUNT(*) FROM qlzcinfo"), 0);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp"), 0);
    }

    void thePhotosGoWithTheLastHolderOfTheNumber()
    {
        const qint64 first = test::Dispose(test::FullCard("X", "电脑", "A-1"), "QL202601010001");
        const qint64 second = test::Dispose(test::FullCard("X", "电脑", "B-2"), "QL202602010001");
        test::InsertPhoto("X");
        // The photo of Y belongs to no card here and must survive both deletes.
        test::InsertPhoto("Y");
        // Both photos stay after this delete, because the first card still holds X.
        QCOMPARE(Delete({second}), QString());
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp"), 2);
        QCOMPARE(Delete({first}), QString());
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp WHERE zcbh = 'X'"), 0);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp WHERE zcbh = 'Y'"), 1);
    }

    void anUnlinkedDisposalIsDeletedOnlyWhenToldApart()
    {
        test::InsertArchivedCard(test::FullCard("OLD", "椅子"));
        // Card id 0 leaves each disposal unlinked. OLD has exactly one archived card, so its
        // disposal can be matched to that card. TWO has two cards and two unlinked disposals, so
        // which card belongs to which disposal cannot be told apart.
        const qint64 alone = test::InsertDisposal("OLD", 0);
        test::InsertPhoto("OLD");
        test::InsertArchivedCard(test::FullCard("TWO", "桌子", "A"));
        test::InsertArchivedCard(test::FullCard("TWO", "桌子", "B"));
        const qint64 shared = test::InsertDisposal("TWO", 0);
        test::InsertDisposal("TWO", 0);

        const QStringList before = test::Snapshot();
        // The shared delete is refused with UntoldMessage for TWO, and the unchanged snapshot
        // shows that nothing was partly deleted.
        QCOMPARE(Delete({shared}), DisposalCard::UntoldMessage("TWO", "删除").text);
        QCOMPARE(test::Snapshot(), before);

        // The lone disposal deletes its OLD card and the OLD photo, and leaves both TWO cards in
        // place.
        QCOMPARE(Delete({alone}), QString());
        QCOMPARE(test::Count("SELECT COUNT(*) FROM qlzcinfo WHERE zcbh = 'OLD'"), 0);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp"), 0);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM qlzcinfo WHERE zcbh = 'TWO'"), 2);
    }

    void aDeleteMatchingNoRowFails()
    {
        const qint64 disposal = test::Dispose(test::FullCard("X", "电脑"));
        const QStringList before = test::Snapshot();
        // disposal + 100 is expected to match no row in this fresh database. The delete then fails
        // with GoneMessage and changes nothing.
        QCOMPARE(Delete({disposal + 100}), DisposalCard::GoneMessage().text);
        QCOMPARE(test::Snapshot(), before);
    }

    void aFailingLastStatementLeavesEveryTable_data()
    {
        // Each row makes the delete on one of the three tables fail in turn, so every step of the
        // delete is shown to roll back.
        QTest::addColumn<QString>("table");
        QTest::newRow("the disposal's delete") << "zc_ql";
        QTest::newRow("the card's delete") << "qlzcinfo";
        QTest::newRow("the photos' delete") << "zctp";
    }
    void aFailingLastStatementLeavesEveryTable()
    {
        QFETCH(QString, table);
        const qint64 disposal = test::Dispose(test::FullCard("X", "电脑"));
        test::InsertPhoto("X");
        const QStringList before = test::Snapshot();
        {
            // Inside this block, deletes on the row's table are refused.
            test::FailingTrigger refuse(table, test::RefusedWrite::Delete);
            QVERIFY(Delete({disposal}).contains(QStringLiteral("refused by test")));
        }
        // Whichever table's delete failed, the snapshot matches the one taken before, so every
        // table was rolled back together.
        QCOMPARE(test::Snapshot(), before);
    }

    void theSearchFindsTheRowsItsCriteriaMatch_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("texts"); // in the form's order
        QTest::addColumn<bool>("dates");        // 2026-12-01 .. 2026-12-31 ticked
        QTest::addColumn<QStringList>("found"); // ggxh of the rows found, in list order
        const QStringList none;
        // The texts are positioned by form field, as the rows show. Index 0 is the number (exact
        // "zc002" finds B), 1 the name, 4 the department, 6 the custodian (C's 李四), 7 the disposal
        // method and 10 the remark set below.
        QTest::newRow("nothing filled: every disposal")
            << false << none << false << QStringList{"A", "B", "C"};
        QTest::newRow("fuzzy name") << false << QStringList{"", "电"} << false << QStringList{"A", "B"};
        QTest::newRow("exact name") << true << QStringList{"", "电"} << false << QStringList{};
        // Exact "zc002" matches ZC002, so exact matching also ignores case.
        QTest::newRow("exact number") << true << QStringList{"zc002"} << false << QStringList{"B"};
        // C's department is changed to "分部/仓库". A and B keep the fixture's department, which the
        // expected A and B show lies under "总部".
        QTest::newRow("department below the typed one")
            << false << QStringList{"", "", "", "", "总部"} << false << QStringList{"A", "B"};
        QTest::newRow("disposal method and date range")
            << false << QStringList{"", "", "", "", "", "", "", "出售"} << true << QStringList{"C"};
        // The range 2026-12-01 to 2026-12-31 finds B, disposed on the 1st, and C, on the 31st, so
        // both ends are inclusive. A, on 11-30, is left out.
        QTest::newRow("date range alone") << false << none << true << QStringList{"B", "C"};
        QTest::newRow("custodian") << false << QStringList{"", "", "", "", "", "", "李"} << false
                                   << QStringList{"C"};
        QTest::newRow("pasted SQL is a value")
            << false << QStringList{"' OR '1'='1"} << false << QStringList{};
        // "100%" finds only C's "折价100%", not the others' "折价1000". The percent sign is therefore
        // matched literally rather than as a LIKE wildcard.
        QTest::newRow("a percent sign matches itself")
            << false << QStringList{"", "", "", "", "", "", "", "", "", "", "100%"} << false
            << QStringList{"C"};
    }
    void theSearchFindsTheRowsItsCriteriaMatch()
    {
        QFETCH(bool, exact);
        QFETCH(QStringList, texts);
        QFETCH(bool, dates);
        QFETCH(QStringList, found);
        AssetRecord a = test::FullCard("ZC001", "电脑", "A");
        AssetRecord b = test::FullCard("ZC002", "电视", "B");
        AssetRecord c = test::FullCard("ZC003", "桌子", "C");
        c.sybm = QStringLiteral("分部/仓库");
        c.bgry = QStringLiteral("李四");
        test::InsertDisposal("ZC001", test::InsertArchivedCard(a), "QL202611010001", "2026-11-30");
        test::InsertDisposal("ZC002", test::InsertArchivedCard(b), "QL202612010001", "2026-12-01");
        const qint64 third = test::InsertDisposal("ZC003", test::InsertArchivedCard(c), "QL202612310001",
                                                  "2026-12-31", "出售");
        // C's remark alone contains a literal percent sign. The others get a near miss that a
        // wildcard "%" would also match.
        Execute("UPDATE zc_ql SET bz = '折价100%' WHERE id = ?", {third});
        Execute("UPDATE zc_ql SET bz = '折价1000' WHERE id <> ?", {third});

        MovementSearchInput input;
        input.match = exact ? TextMatch::Exact : TextMatch::Fuzzy;
        input.texts = texts;
        input.dates = {dates ? std::optional(std::pair{QDate(2026, 12, 1), QDate(2026, 12, 31)})
                             : std::nullopt};
        // Every row in the table must be accepted: a refusal fails the test before the listing
        // runs.
        const MovementSearchResult result = BuildMovementSearch(DisposalSearchForm(), input);
        QVERIFY(!result.refusal);
        QStringList ggxh;
        // section keeps only the ggxh after the colon, because the expected lists name cards, not
        // disposal ids.
        for (const QString &row : Listed(result.condition))
            ggxh << row.section(u':', 1);
        QCOMPARE(ggxh, found);
    }

    void theQuestionsNameTheRecord()
    {
        // Both questions quote the record's values inside the fixed sentence exactly as they were
        // passed in.
        QCOMPARE(DisposalRecords::DeleteQuestion("电脑", "2026-12-01"),
                 QStringLiteral("确实要删除资产【电脑】在清理日期〖2026-12-01〗的这条清理记录吗？"));
        QCOMPARE(DisposalRecords::ReinstateQuestion("ZC001", "电脑"),
                 QStringLiteral("确实要恢复已清理的资产【ZC001】，【电脑】吗？"));
    }
};

QTEST_GUILESS_MAIN(TestDisposalRecords)
#include "tst_disposalrecords.moc"
