// One transaction per work, however deeply the works nest: only the outermost call commits,
// and a failure anywhere undoes the whole.
#include "db.h"
#include "testdatabase.h"
#include "transactionprobe.h"

#include <QTest>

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

    void nextTransactionStartsClean()
    {
        RunInTransaction([] { RunInTransaction([] { throw DbError("lost"); }); });
        QVERIFY(RunInTransaction([] { insert("after"); }).ok());
        QCOMPARE(committedRows(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
