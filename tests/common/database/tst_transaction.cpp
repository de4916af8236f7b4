// One transaction per work, however deeply the works nest: only the outermost call commits,
// and a failure anywhere undoes the whole.
#include "conflictinjection.h"
#include "db.h"
#include "dbsession.h"
#include "numberseriesguard.h"
#include "testdatabase.h"
#include "transactionconflicts.h"
#include "transactionprobe.h"
#include "workstations.h"

#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <atomic>

using namespace lumora;

namespace {

void insert(const QString &name)
{
    Execute("INSERT INTO txprobe (name) VALUES (?)", {name});
}

} // namespace

class TestTransaction : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    test::TransactionProbe m_probe;

    int committedRows() const { return m_probe.committedRows(); }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QString error;
        QVERIFY2(m_probe.create(&error), qPrintable(error));
    }
    void init() { m_probe.clear(); }
    void cleanupTestCase()
    {
        m_probe.close();
        m_database.drop();
    }

    void innerCallDoesNotCommit()
    {
        int seenAfterInner = -1;
        const TransactionResult result = RunInTransaction([&] {
            insert("a");
            QVERIFY(RunInTransaction([] { insert("b"); }).ok());
            seenAfterInner = committedRows();
        });
        QVERIFY(result.ok());
        QCOMPARE(seenAfterInner, 0);
        QCOMPARE(committedRows(), 2);
    }

    void outerFailureUndoesInnerWork()
    {
        const TransactionResult result = RunInTransaction([] {
            RunInTransaction([] { insert("inner"); });
            throw CheckFailed("提示", "outer refused");
        });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, QString("outer refused"));
        QCOMPARE(committedRows(), 0);
    }

    // The outer work swallows the inner failure and carries on; the whole still rolls back
    // and the outermost call reports the inner refusal.
    void swallowedInnerFailureStillRollsBack()
    {
        const TransactionResult result = RunInTransaction([] {
            insert("a");
            try {
                RunInTransaction([] {
                    insert("b");
                    throw CheckFailed("重复", "inner refused", MessageIcon::Warning);
                });
            } catch (const CheckFailed &) {
            }
            insert("c");
        });
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.caption, QString("重复"));
        QCOMPARE(result.message.text, QString("inner refused"));
        QCOMPARE(result.message.icon, MessageIcon::Warning);
        QCOMPARE(committedRows(), 0);
    }

    void failedStatementLeavesNoEarlierStatement()
    {
        const TransactionResult result = RunInTransaction([] {
            insert("a");
            insert("b");
            insert("a"); // duplicate key
            insert("c");
        });
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QCOMPARE(result.message.caption, QString("错误"));
        QVERIFY2(result.message.text.contains("Duplicate"), qPrintable(result.message.text));
        QCOMPARE(committedRows(), 0);
    }

    // Two workstations lock two rows crosswise, and the work goes on past a failed statement as
    // careless code might: the server rolls the deadlock's victim back, and what the victim sends
    // afterwards would be kept on its own. Neither the server's text nor a half of a save remains:
    // the victim's later statements never reach the server, and its whole work runs again.
    void deadlockedWorkIsRunAgainWhole()
    {
        Execute("INSERT INTO txprobe (name) VALUES ('row A'), ('row B')");
        std::atomic<int> runs = 0;
        const auto crosswise = [&runs](const QString &first, const QString &second, const QString &mark) {
            return [&runs, first, second, mark](QSqlDatabase db) {
                const TransactionResult result = RunInTransaction(
                    [&] {
                        ++runs;
                        Execute("UPDATE txprobe SET name = name WHERE name = ?", {first}, db);
                        QThread::msleep(300);
                        try {
                            Execute("UPDATE txprobe SET name = name WHERE name = ?", {second}, db);
                        } catch (const DbError &) {
                        }
                        Execute("INSERT INTO txprobe (name) VALUES (?)", {mark}, db);
                    },
                    db);
                return result.ok() ? QStringLiteral("saved") : result.message.text;
            };
        };
        const QStringList outcomes = test::RunAsWorkstations(
            m_database.name(), {crosswise("row A", "row B", "one"), crosswise("row B", "row A", "two")});
        QCOMPARE(outcomes, (QStringList{"saved", "saved"}));
        QCOMPARE(runs.load(), 3);
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(name ORDER BY name) FROM txprobe WHERE name IN ('one', 'two')")
                     .toString(),
                 QString("one,two"));
    }

    // A row another workstation holds throughout: the work is tried a few times, then refused in
    // the system's words with nothing written.
    void conflictThatLastsIsRefusedInOwnWords()
    {
        Execute("INSERT INTO txprobe (name) VALUES ('held')");
        QSqlDatabase holder = QSqlDatabase::cloneDatabase(Db::database(), "holder");
        QVERIFY(holder.open());
        QVERIFY(Db::prepareSession(holder));
        QVERIFY(holder.transaction());
        Execute("UPDATE txprobe SET name = 'held' WHERE name = 'held'", {}, holder);
        Execute("SET SESSION innodb_lock_wait_timeout = 1");
        int runs = 0;
        const TransactionResult result = RunInTransaction([&] {
            ++runs;
            insert("first");
            Execute("UPDATE txprobe SET name = 'mine' WHERE name = 'held'");
        });
        Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
        holder.rollback();
        holder.close();
        holder = QSqlDatabase();
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(runs, 3);
        QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
        QCOMPARE(result.message.text, TransactionConflictMessage().text);
        QCOMPARE(committedRows(), 1);
    }

    // Once a statement failed, the rest of the work is not sent (the server may have ended the
    // transaction); a unique-key collision alone leaves it going.
    void nothingRunsAfterAFailedStatement()
    {
        bool laterSent = true;
        bool afterCollisionSent = false;
        const TransactionResult result = RunInTransaction([&] {
            insert("a");
            try {
                insert("a");
            } catch (const DbError &collision) {
                QVERIFY(collision.isDuplicateKey());
            }
            insert("b");
            afterCollisionSent = true;
            try {
                Execute("SELECT * FROM no_such_table");
            } catch (const DbError &) {
            }
            try {
                QueryValue("SELECT 1");
            } catch (const DbError &refused) {
                laterSent = false;
                QVERIFY(refused.message().contains("no_such_table"));
            }
        });
        QVERIFY(afterCollisionSent);
        QVERIFY(!laterSent);
        QCOMPARE(result.status, TransactionResult::Status::Error);
        QCOMPARE(committedRows(), 0);
        QVERIFY(RunInTransaction([] { insert("after"); }).ok());
        QCOMPARE(committedRows(), 1);
    }

    // The server ends the work's transaction with no failed statement to say so (a cluster node
    // giving it up for another node's does; here the end is sent behind the work's back): what
    // the work sends afterwards is kept by nobody, the work starts again and is stored once,
    // whole. A number claim made after such an end starts the work again too.
    void transactionEndedUnderTheWork_data()
    {
        QTest::addColumn<bool>("claimAfterTheEnd");
        QTest::newRow("rows after the end") << false;
        QTest::newRow("a number claimed after the end") << true;
    }
    void transactionEndedUnderTheWork()
    {
        QFETCH(bool, claimAfterTheEnd);
        int runs = 0;
        const TransactionResult result = RunInTransaction([&] {
            ++runs;
            insert("first");
            if (runs == 1)
                QSqlQuery(Db::database()).exec("ROLLBACK");
            if (claimAfterTheEnd)
                NumberSeriesGuard({QStringLiteral("probe"), QStringLiteral("txprobe"), QStringLiteral("name")},
                                  MessageText{}, Db::database())
                    .claim(QStringLiteral("second"));
            insert("second");
        });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QCOMPARE(runs, 2);
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(name ORDER BY name) FROM txprobe").toString(),
                 QString("first,second"));
        QCOMPARE(QueryValue("SELECT @@autocommit").toInt(), 1);
    }

    // The conflict a test injects meets each statement of a work, a nested work's included, and
    // its commit in turn: the work is run again from its start and stored once; past the last
    // point nothing happens, and a later work runs untouched.
    void injectedConflictAtEachPoint_data()
    {
        QTest::addColumn<int>("point");
        QTest::addColumn<bool>("happens");
        QTest::newRow("first statement") << 1 << true;
        QTest::newRow("the nested work's statement") << 2 << true;
        QTest::newRow("the read after it") << 3 << true;
        QTest::newRow("the commit") << 4 << true;
        QTest::newRow("past the last") << 5 << false;
    }
    void injectedConflictAtEachPoint()
    {
        QFETCH(int, point);
        QFETCH(bool, happens);
        int runs = 0;
        const auto work = [&runs] {
            ++runs;
            insert("first");
            RunInTransaction([] { insert("nested"); });
            QCOMPARE(QueryValue("SELECT COUNT(*) FROM txprobe").toInt(), 2);
        };
        Db::InjectConflict(point);
        const TransactionResult result = RunInTransaction(work);
        QVERIFY(result.ok());
        QCOMPARE(Db::InjectedConflictHappened(), happens);
        QCOMPARE(runs, happens ? 2 : 1);
        QCOMPARE(committedRows(), 2);
        Db::ClearInjectedConflict();
        runs = 0;
        m_probe.clear();
        QVERIFY(RunInTransaction(work).ok());
        QCOMPARE(runs, 1);
    }

    // Statements outside works are not counted; the points run on over the works that follow.
    void injectedConflictCountsOnlyWorks()
    {
        Db::InjectConflict(3);
        insert("outside");
        int runs = 0;
        QVERIFY(RunInTransaction([&] { ++runs; insert("one"); }).ok()); // its statement and commit
        QCOMPARE(runs, 1);
        QVERIFY(!Db::InjectedConflictHappened());
        QVERIFY(RunInTransaction([&] { ++runs; insert("two"); }).ok()); // the conflict at its statement
        QVERIFY(Db::InjectedConflictHappened());
        QCOMPARE(runs, 3);
        QCOMPARE(committedRows(), 3);
    }

    void nextTransactionStartsClean()
    {
        RunInTransaction([] { RunInTransaction([] { throw DbError("lost"); }); });
        QVERIFY(RunInTransaction([] { insert("after"); }).ok());
        QCOMPARE(committedRows(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
