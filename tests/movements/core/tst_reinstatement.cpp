// Reinstating a disposed asset on the real database: the card comes back column for column, the
// number rule when the old number is taken, the refusals that store nothing, a failure of the
// last statement, a reused number with two disposals and a live asset, disposals recorded before
// the link to their card, and two workstations at the same moment.
#include "db.h"
#include "disposalcard.h"
#include "disposalfixture.h"
#include "failingtrigger.h"
#include "movementfixture.h"
#include "reinstatement.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

// The reinstatement in its own transaction: the new id, or the refusal's text.
QString Reinstate(qint64 disposalId, Reinstated *done = nullptr, const QSqlDatabase &db = Db::database())
{
    Reinstated result;
    const TransactionResult outcome =
        RunInTransaction([&] { result = Reinstatement(db).reinstate(disposalId); }, db);
    if (done)
        *done = result;
    return outcome.ok() ? QString() : outcome.message.text;
}

void SetNumbering(const QString &mid)
{
    Execute(QStringLiteral("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = ?, zcid_last = ''"), {mid});
}

} // namespace

class TestReinstatement : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        SetNumbering(QStringLiteral("0000"));
    }
    void cleanupTestCase() { m_database.drop(); }

    void theCardComesBackAsItWasArchived()
    {
        qint64 cardId = 0;
        const qint64 disposal =
            test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")),
                          QStringLiteral("QL202612010001"), &cardId);
        test::InsertPhoto(QStringLiteral("ZC0003"));
        const QStringList archived = test::CardColumns(QStringLiteral("qlzcinfo"), cardId);
        QCOMPARE(archived.size(), 41);

        Reinstated done;
        QCOMPARE(Reinstate(disposal, &done), QString());
        QCOMPARE(done.zcbh, QStringLiteral("ZC0003"));
        QVERIFY(!done.renumbered);
        QCOMPARE(test::CardColumns(QStringLiteral("zcinfo"), done.id), archived);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM qlzcinfo")), 0);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_ql")), 0);
        // The photos stay under the number and are the asset's again.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zctp WHERE zcbh = 'ZC0003'")), 1);
    }

    void theNumberRule_data()
    {
        QTest::addColumn<QStringList>("live"); // live numbers, in the order inserted
        QTest::addColumn<QString>("mid");      // zcid_mid
        QTest::addColumn<QString>("number");   // the reinstated number; empty: refused
        QTest::addColumn<QString>("refusal");
        const QString noNumber = Reinstatement::NoNumberMessage(QStringLiteral("ZC0003")).text;
        QTest::newRow("free: the old number") << QStringList{"ZC0007"} << "0000"
                                              << "ZC0003" << QString();
        QTest::newRow("taken: the proposal") << QStringList{"ZC0003", "ZC0007"} << "0000"
                                             << "ZC0008" << QString();
        QTest::newRow("proposal taken: with -A") << QStringList{"ZC0008", "ZC0003", "ZC0007"} << "0000"
                                                 << "ZC0008-A" << QString();
        QTest::newRow("-A taken too: refused")
            << QStringList{"ZC0008", "ZC0008-A", "ZC0003", "ZC0007"} << "0000" << QString()
            << Reinstatement::SuffixTakenMessage(QStringLiteral("ZC0008-A")).text;
        QTest::newRow("empty zcid_mid: refused")
            << QStringList{"ZC0003", "ZC0007"} << "" << QString() << noNumber;
        QTest::newRow("tail not an integer: refused")
            << QStringList{"ZC0003", "ZCX001"} << "0000" << QString() << noNumber;
    }
    void theNumberRule()
    {
        QFETCH(QStringList, live);
        QFETCH(QString, mid);
        QFETCH(QString, number);
        QFETCH(QString, refusal);
        SetNumbering(mid);
        for (const QString &zcbh : live)
            test::InsertAsset(zcbh, QStringLiteral("在用资产"));
        const qint64 disposal =
            test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")));
        const QStringList before = test::Snapshot();

        Reinstated done;
        QCOMPARE(Reinstate(disposal, &done), refusal);
        if (number.isEmpty()) {
            QCOMPARE(test::Snapshot(), before);
            return;
        }
        QCOMPARE(done.zcbh, number);
        QCOMPARE(done.renumbered, number != QStringLiteral("ZC0003"));
        QCOMPARE(QueryValue(QStringLiteral("SELECT zcbh FROM zcinfo WHERE id = ?"), {done.id}).toString(),
                 number);
        QCOMPARE(QueryValue(QStringLiteral("SELECT zcmc FROM zcinfo WHERE id = ?"), {done.id}).toString(),
                 QStringLiteral("电脑"));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_ql")), 0);
        if (done.renumbered)
            QCOMPARE(Reinstatement::RenumberedMessage(number).text,
                     QStringLiteral("因准备恢复的该资产编号已经重复，现恢复后的新资产编号为：") + number +
                         QStringLiteral("！"));
    }

    void aFailingLastStatementLeavesEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("the disposal's delete") << "zc_ql";
        QTest::newRow("the card's delete") << "qlzcinfo";
        QTest::newRow("the register's insert") << "zcinfo";
    }
    void aFailingLastStatementLeavesEveryTable()
    {
        QFETCH(QString, table);
        test::InsertAsset(QStringLiteral("ZC0001"), QStringLiteral("打印机"));
        const qint64 disposal =
            test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")));
        test::InsertPhoto(QStringLiteral("ZC0003"));
        const QStringList before = test::Snapshot();
        {
            test::FailingTrigger refuse(table, table == u"zcinfo" ? test::RefusedWrite::Insert
                                                                  : test::RefusedWrite::Delete);
            QVERIFY(Reinstate(disposal).contains(QStringLiteral("refused by test")));
        }
        QCOMPARE(test::Snapshot(), before);
    }

    void aReusedNumberTouchesOnlyItsOwnCard()
    {
        // X disposed of, its number typed again for a new asset, that one disposed of too, and
        // the number typed a third time for the asset in use now, which has photos.
        qint64 first = 0;
        qint64 second = 0;
        const qint64 firstDisposal =
            test::Dispose(test::FullCard(QStringLiteral("X"), QStringLiteral("电脑"), "A-1"),
                          QStringLiteral("QL202601010001"), &first);
        const qint64 secondDisposal =
            test::Dispose(test::FullCard(QStringLiteral("X"), QStringLiteral("电脑"), "B-2"),
                          QStringLiteral("QL202602010001"), &second);
        test::InsertAsset(QStringLiteral("X"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC0005"), QStringLiteral("桌子"));
        test::InsertPhoto(QStringLiteral("X"), QStringLiteral("一"));
        test::InsertPhoto(QStringLiteral("X"), QStringLiteral("二"));
        const QStringList firstCard = test::CardColumns(QStringLiteral("qlzcinfo"), first);
        const QStringList secondCard = test::CardColumns(QStringLiteral("qlzcinfo"), second);

        Reinstated done;
        QCOMPARE(Reinstate(secondDisposal, &done), QString());
        QCOMPARE(done.zcbh, QStringLiteral("ZC0006"));
        QVERIFY(done.renumbered);
        // The second card came back, under its new number; the first card and its disposal stay.
        QCOMPARE(test::CardColumns(QStringLiteral("zcinfo"), done.id).mid(1), secondCard.mid(1));
        QCOMPARE(test::CardColumns(QStringLiteral("qlzcinfo"), first), firstCard);
        QVERIFY(test::CardColumns(QStringLiteral("qlzcinfo"), second).isEmpty());
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_ql")), 1);
        QCOMPARE(QueryValue(QStringLiteral("SELECT id FROM zc_ql")).toLongLong(), firstDisposal);
        // The live asset's photos are untouched.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zctp WHERE zcbh = 'X'")), 2);
    }

    void unlinkedDisposals_data()
    {
        QTest::addColumn<int>("disposals"); // unlinked disposals of the number
        QTest::addColumn<int>("cards");     // archived cards of the number
        QTest::addColumn<bool>("reinstated");
        QTest::newRow("one and one: told apart") << 1 << 1 << true;
        QTest::newRow("two disposals") << 2 << 1 << false;
        QTest::newRow("two cards") << 1 << 2 << false;
        QTest::newRow("no card") << 1 << 0 << false;
    }
    void unlinkedDisposals()
    {
        QFETCH(int, disposals);
        QFETCH(int, cards);
        QFETCH(bool, reinstated);
        for (int i = 0; i < cards; ++i)
            test::InsertArchivedCard(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")));
        qint64 disposal = 0;
        for (int i = 0; i < disposals; ++i)
            disposal = test::InsertDisposal(QStringLiteral("ZC0003"), 0);
        const QStringList before = test::Snapshot();
        const QString refusal = Reinstate(disposal);
        if (reinstated) {
            QCOMPARE(refusal, QString());
            QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zcinfo WHERE zcbh = 'ZC0003'")), 1);
            QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM qlzcinfo")), 0);
            return;
        }
        QCOMPARE(refusal, DisposalCard::UntoldMessage(QStringLiteral("ZC0003"), QStringLiteral("恢复")).text);
        QCOMPARE(test::Snapshot(), before);
    }

    // An archived amount beyond what the program holds (DECIMAL(19,4) holds more) stops the
    // reinstatement with the reason; no amount comes back as 0.
    void anAmountBeyondTheRangeStops()
    {
        qint64 cardId = 0;
        const qint64 disposal = test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")),
                                              QStringLiteral("QL202612010001"), &cardId);
        Execute(QStringLiteral("UPDATE qlzcinfo SET yz = 999999999999999.9999 WHERE id = ?"), {QVariant(cardId)});
        const QStringList before = test::Snapshot();
        QCOMPARE(Reinstate(disposal), Money::storedOutOfRangeText(QStringLiteral("999999999999999.9999")));
        QVERIFY(Reinstate(disposal).contains(QStringLiteral("超出了本系统能处理的范围")));
        QCOMPARE(test::Snapshot(), before);
    }

    void aDisposalGoneMeanwhileFails()
    {
        const qint64 disposal =
            test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")));
        Execute(QStringLiteral("DELETE FROM zc_ql"));
        const QStringList before = test::Snapshot();
        QCOMPARE(Reinstate(disposal), DisposalCard::GoneMessage().text);
        QCOMPARE(test::Snapshot(), before);
    }

    void twoWorkstationsAtTheSameMoment()
    {
        // Two disposals of one free number, reinstated side by side: one gets the number, the
        // other waits for it and is renumbered; never the same number twice.
        test::InsertAsset(QStringLiteral("ZC0007"), QStringLiteral("桌子"));
        const qint64 one = test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")));
        const qint64 two = test::Dispose(test::FullCard(QStringLiteral("ZC0003"), QStringLiteral("电脑")),
                                         QStringLiteral("QL202612010002"));
        const auto reinstate = [](qint64 disposal) {
            return [disposal](QSqlDatabase db) {
                return test::CommitOrRefusal(db, [&] { return Reinstatement(db).reinstate(disposal).zcbh; });
            };
        };
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {reinstate(one), reinstate(two)});
        outcomes.sort();
        // The reinstated asset is the newest, so the proposal continues from its number.
        QCOMPARE(outcomes, (QStringList{"ZC0003", "ZC0004"}));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zcinfo")), 3);
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_ql")), 0);

        // The same disposal twice at once: one reinstates it, the other finds it gone.
        const qint64 three = test::Dispose(test::FullCard(QStringLiteral("ZC0009"), QStringLiteral("电脑")),
                                           QStringLiteral("QL202612010003"));
        outcomes = test::RunAsWorkstations(m_database.name(), {reinstate(three), reinstate(three)});
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"ZC0009", DisposalCard::GoneMessage().text}));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zcinfo WHERE zcbh = 'ZC0009'")), 1);
    }
};

QTEST_GUILESS_MAIN(TestReinstatement)
#include "tst_reinstatement.moc"
