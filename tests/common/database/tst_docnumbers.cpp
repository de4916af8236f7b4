// Document numbers: the proposal from the day's newest row and the save-time check under the
// series lock, on the lend table (whose number column has no unique key).
#include "db.h"
#include "docnumbers.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>
#include <QThread>

using namespace lumora;

namespace {

// The lend series: a number is its prefix, the date as yyyyMMdd and a four-digit sequence, stored
// in the jc_id column of zc_jc.
const DocSeries kLend{"JC", "zc_jc", "jc_id"};
const QDate kDay(2026, 5, 31);

void storeNumbers(const QStringList &numbers, const QSqlDatabase &db = Db::database())
{
    // Rows go in one at a time, in list order, because the proposal follows the newest row by
    // insertion.
    for (const QString &number : numbers)
        Execute("INSERT INTO zc_jc (zcbh, jc_id) VALUES ('A1', ?)", {number}, db);
}

// One workstation's lend save: proposes, lingers so that the other one proposes the same, then
// checks and stores under the lock.
QString proposeAndStore(QSqlDatabase db)
{
    // Nothing proposed (the day is full) becomes an empty proposal, which the recheck treats as a
    // request to make a number afresh.
    const QString proposed = DocID_Add(kLend, kDay, db).value_or(QString());
    // The pause lets the other workstation read the same newest row and propose the same number.
    QThread::msleep(200);
    return test::CommitOrRefusal(db, [&] {
        const QString number = DocID_Recheck(kLend, proposed, kDay, db);
        // Holding the lock through a pause makes the other workstation's recheck wait for this
        // commit instead of checking too early.
        QThread::msleep(200);
        storeNumbers({number}, db);
        return number;
    });
}

} // namespace

class TestDocNumbers : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void proposal_data()
    {
        QTest::addColumn<QStringList>("stored"); // in insertion order
        QTest::addColumn<QString>("expected");   // empty: nothing proposed

        QTest::newRow("empty day") << QStringList() << "JC202605310001";
        QTest::newRow("other dates only")
            << QStringList({"JC202605300007", "JC202606010002"}) << "JC202605310001";
        QTest::newRow("other prefix on the day") << QStringList({"GH202605310005"}) << "JC202605310001";
        QTest::newRow("continues the day") << QStringList({"JC202605310009"}) << "JC202605310010";
        // 0003 was inserted after 0007, so it is the newest and the proposal is 0004, though 0008
        // would be higher.
        QTest::newRow("newest by insertion, not highest")
            << QStringList({"JC202605310007", "JC202605310003"}) << "JC202605310004";
        // The newest row ends in '00A1' rather than four digits, so it is passed over and 0005 is
        // continued.
        QTest::newRow("non-decimal newest tail passed over")
            << QStringList({"JC202605310005", "JC2026053100A1"}) << "JC202605310006";
        // One number lacks its sequence and one has a lower-case prefix; neither counts, so the
        // day starts at 0001.
        QTest::newRow("only malformed numbers")
            << QStringList({"JC20260531", "jc202605310004"}) << "JC202605310001";
        // After 9999 the day has no number left, so nothing is proposed.
        QTest::newRow("9999 is the day's last") << QStringList({"JC202605319999"}) << "";
    }
    void proposal()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        storeNumbers(stored);
        const std::optional<QString> proposed = DocID_Add(kLend, kDay);
        QCOMPARE(proposed.value_or(QString()), expected);
        // A proposal, when present, is never an empty string, so the empty expected value stands
        // only for none.
        QVERIFY(!proposed || !proposed->isEmpty());
    }

    void proposalFollowsTheDate()
    {
        storeNumbers({"JC202605300004", "JC202605310002"});
        // Each date continues its own numbers: the 30th from 0004, the 31st from 0002.
        QCOMPARE(DocID_Add(kLend, kDay.addDays(-1)), QString("JC202605300005"));
        QCOMPARE(DocID_Add(kLend, kDay), QString("JC202605310003"));
    }

    void recheck_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("expected"); // empty: refused, the day is full

        QTest::newRow("free proposal kept") << QStringList({"JC202605310003"}) << "JC202605310004"
                                            << "JC202605310004";
        QTest::newRow("taken moves on") << QStringList({"JC202605310004"}) << "JC202605310004"
                                        << "JC202605310005";
        QTest::newRow("moves on until free")
            << QStringList({"JC202605310004", "JC202605310005", "JC202605310006"}) << "JC202605310004"
            << "JC202605310007";
        // The recheck stops at the first free number past the proposal, 0006, not after the
        // highest stored, 0007.
        QTest::newRow("first gap after the taken run")
            << QStringList({"JC202605310004", "JC202605310005", "JC202605310007"}) << "JC202605310004"
            << "JC202605310006";
        // A stored lower-case number counts as taken, so 0004 is refused.
        QTest::newRow("letter case of a stored number folded")
            << QStringList({"jc202605310004"}) << "JC202605310004" << "JC202605310005";
        QTest::newRow("empty proposal made afresh") << QStringList({"JC202605310002"}) << ""
                                                    << "JC202605310003";
        QTest::newRow("proposal of another day made afresh")
            << QStringList({"JC202605310002"}) << "JC202605300009"
            << "JC202605310003";
        QTest::newRow("taken 9999 refused") << QStringList({"JC202605319999"}) << "JC202605319999"
                                            << "";
        QTest::newRow("full day refused afresh") << QStringList({"JC202605319999"}) << ""
                                                 << "";
    }
    void recheck()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, proposed);
        QFETCH(QString, expected);
        storeNumbers(stored);
        QString number;
        const TransactionResult result =
            RunInTransaction([&] { number = DocID_Recheck(kLend, proposed, kDay); });
        if (expected.isEmpty()) {
            // A full day is a failed check, not an error: the result carries DayFullMessage, whose
            // text names the day as 2026-05-31.
            QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
            QCOMPARE(result.message.text, DayFullMessage(kDay).text);
            QVERIFY(result.message.text.contains("2026-05-31"));
        } else {
            QVERIFY(result.ok());
            QCOMPARE(number, expected);
        }
    }

    // A proposal far behind the newest number is moved on in one statement, not one per number
    // taken since.
    void farBehindMovesOnInOneRead()
    {
        // seq_1_to_3000 is a sequence table yielding 1 to 3000, so the day holds 0001 to 3000 and
        // the free number is 3001.
        Execute("INSERT INTO zc_jc (zcbh, jc_id) SELECT 'A1', CONCAT('JC20260531', LPAD(seq, 4, '0'))"
                " FROM seq_1_to_3000");
        const auto selects = [] {
            return QueryValue("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS"
                              " WHERE VARIABLE_NAME = 'COM_SELECT'")
                .toInt();
        };
        QString number;
        const int before = selects();
        QVERIFY(RunInTransaction([&] { number = DocID_Recheck(kLend, "JC202605310001", kDay); }).ok());
        // COM_SELECT counts this session's SELECTs; subtracting one leaves out one of the counting
        // queries themselves.
        const int reads = selects() - before - 1;
        QCOMPARE(number, QString("JC202605313001"));
        QVERIFY2(reads <= 3, qPrintable(QString::number(reads)));
    }

    void recheckNeedsTheSavesTransaction()
    {
        // With no transaction open, the recheck throws logic_error instead of checking.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, DocID_Recheck(kLend, "JC202605310001", kDay));
    }

    void twoWorkstationsSavingAtOnceGetTwoNumbers()
    {
        storeNumbers({"JC202605310001"});
        // Both workstations propose 0002 at once; the lock makes one of them move on to 0003, and
        // three distinct numbers end up stored.
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {proposeAndStore, proposeAndStore});
        outcomes.sort();
        QCOMPARE(outcomes, QStringList({"JC202605310002", "JC202605310003"}));
        QCOMPARE(QueryValue("SELECT COUNT(DISTINCT jc_id) FROM zc_jc").toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDocNumbers)
#include "tst_docnumbers.moc"
