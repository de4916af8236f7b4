// The save-time guard of a number series, on a series whose table has no unique key (as some
// document numbers): only the lock and the current re-check keep a number single.
#include "db.h"
#include "numberseriesguard.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>
#include <QThread>


using namespace lumora;

namespace {

// A series is a name, its table and its number column; guard_probe has no unique key on number.
const NumberSeries kSeries{"probe.number", "guard_probe", "number"};
// The message a failed claim reports; tests compare its text with the transaction result.
const MessageText kDuplicate{"提示", "单据编号重复！", MessageIcon::Warning};

// One workstation: claims the number, lingers so that the other one arrives meanwhile, stores it.
QString claimAndStore(QSqlDatabase db)
{
    // The transaction is opened by hand because the guard refuses to work outside one.
    db.transaction();
    try {
        NumberSeriesGuard guard(kSeries, kDuplicate, db);
        guard.claim("DB202601010001");
        // The pause keeps this transaction, and its lock, open while the other workstation claims
        // the same number.
        QThread::msleep(300);
        Execute("INSERT INTO guard_probe (number) VALUES ('DB202601010001')", {}, db);
        return db.commit() ? "stored" : "commit failed";
    } catch (const NumberTaken &taken) {
        db.rollback();
        return "taken " + taken.number();
    } catch (const std::exception &failure) {
        db.rollback();
        return QString::fromUtf8(failure.what());
    }
}

} // namespace

class TestNumberSeriesGuard : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // uniquely carries a unique key only for the write test; number has none, so only the
        // guard keeps it single.
        Execute("CREATE TABLE guard_probe (id INT AUTO_INCREMENT PRIMARY KEY, number VARCHAR(20) NOT NULL,"
                " uniquely VARCHAR(20) NULL UNIQUE) ENGINE=InnoDB");
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("DELETE FROM guard_probe");
    }
    void cleanupTestCase() { m_database.drop(); }

    void refusesToRunOutsideATransaction()
    {
        NumberSeriesGuard guard(kSeries, kDuplicate);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, guard.lock());
    }

    // The claim that finds it runs outside a transaction changes nothing: a lock row neither
    // made nor counted up.
    void outsideATransactionNothingIsWritten()
    {
        NumberSeriesGuard guard(kSeries, kDuplicate);
        // The claim fails before it writes anything, so no lock row for the series exists
        // afterwards.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, guard.claim("DB202601010001"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM number_series_lock WHERE series = 'probe.number'").toInt(), 0);
        // A lock row set by hand at 5 must still read 5 after the refused lock.
        Execute("INSERT INTO number_series_lock (series, claims) VALUES ('probe.number', 5)");
        NumberSeriesGuard again(kSeries, kDuplicate);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, again.lock());
        QCOMPARE(QueryValue("SELECT claims FROM number_series_lock WHERE series = 'probe.number'").toInt(), 5);
    }

    void seriesNamesAreFixedIdentifiers()
    {
        // The table name is checked when the guard is built, so text holding a statement never
        // reaches SQL.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 NumberSeriesGuard({"x", "guard_probe; DROP TABLE x", "number"}, kDuplicate));
    }

    void twoWorkstationsNeverStoreOneNumber()
    {
        // Three rounds, since the order in which the two workstations arrive may vary; each round
        // must end with one stored and one taken.
        for (int round = 0; round < 3; ++round) {
            Execute("DELETE FROM guard_probe");
            QStringList outcomes = test::RunAsWorkstations(m_database.name(), {claimAndStore, claimAndStore});
            outcomes.sort();
            QCOMPARE(outcomes, QStringList({"stored", "taken DB202601010001"}));
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM guard_probe").toInt(), 1);
        }
    }

    // A cluster's nodes see two claims conflict only by a row both changed: each claim changes
    // the series' lock row.
    void everyClaimChangesTheLockRow()
    {
        const auto claims = [] {
            return QueryValue("SELECT claims FROM number_series_lock WHERE series = ?", {kSeries.name});
        };
        QVERIFY(RunInTransaction([] { NumberSeriesGuard(kSeries, kDuplicate).claim("A1"); }).ok());
        const qint64 first = claims().toLongLong();
        QVERIFY(RunInTransaction([] { NumberSeriesGuard(kSeries, kDuplicate).claim("A2"); }).ok());
        // Each claim raises claims by exactly one, so two claims in a row differ by one.
        QCOMPARE(claims().toLongLong(), first + 1);
    }

    void claimsLeaveTheRowBeingEditedOut()
    {
        Execute("INSERT INTO guard_probe (number) VALUES ('N1')");
        const qint64 id = QueryValue("SELECT id FROM guard_probe").toLongLong();
        const TransactionResult result = RunInTransaction([&] {
            NumberSeriesGuard guard(kSeries, kDuplicate);
            // Passing the row's own id leaves it out, so renaming it to n1 does not clash with
            // itself.
            guard.claim("n1", id);
        });
        QVERIFY(result.ok());
        const TransactionResult taken = RunInTransaction([&] {
            NumberSeriesGuard guard(kSeries, kDuplicate);
            guard.claim("n1");
        });
        // Without the id, 'n1' matches the stored 'N1' despite the case, and the claim fails the
        // check.
        QCOMPARE(taken.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(taken.message.text, kDuplicate.text);
    }

    void claimAllNamesTheFirstStoredInBatchOrder()
    {
        Execute("INSERT INTO guard_probe (number) VALUES ('N7'), ('N3')");
        QString clash;
        const TransactionResult result = RunInTransaction([&] {
            NumberSeriesGuard guard(kSeries, kDuplicate);
            try {
                guard.claimAll({"N1", "n3", "N5", "N7"});
            } catch (const NumberTaken &taken) {
                clash = taken.number();
                throw;
            }
        });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        // N7 was stored first, but n3 comes first in the batch, so the clash names n3 as the batch
        // spells it.
        QCOMPARE(clash, QString("n3"));
    }

    void uniqueKeyCollisionBecomesTheDuplicateMessage()
    {
        Execute("INSERT INTO guard_probe (number, uniquely) VALUES ('N1', 'U')");
        QString clash;
        const TransactionResult result = RunInTransaction([&] {
            NumberSeriesGuard guard(kSeries, kDuplicate);
            try {
                // The insert breaks the unique key on uniquely; write turns that duplicate-key
                // error into NumberTaken for 'U', and the rollback leaves only the first row.
                guard.write("U", [] { Execute("INSERT INTO guard_probe (number, uniquely) VALUES ('N2', 'U')"); });
            } catch (const NumberTaken &taken) {
                clash = taken.number();
                throw;
            }
        });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, kDuplicate.text);
        QCOMPARE(clash, QString("U"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM guard_probe").toInt(), 1);
    }

    void otherErrorsPassUnchanged()
    {
        const TransactionResult result = RunInTransaction([&] {
            NumberSeriesGuard guard(kSeries, kDuplicate);
            guard.write("X", [] { Execute("INSERT INTO guard_probe (missing) VALUES (1)"); });
        });
        // An unknown column is no clash, so the result is a plain error with the driver's text
        // instead of the duplicate message.
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QVERIFY(result.message.text.contains("missing"));
    }
};

QTEST_GUILESS_MAIN(TestNumberSeriesGuard)
#include "tst_numberseriesguard.moc"
