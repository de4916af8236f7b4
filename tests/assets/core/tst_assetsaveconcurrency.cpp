// Two workstations saving asset numbers at once: the mariadb client as the other workstation,
// and two connections running batch adds side by side.
#include "assetcardcheck.h"
#include "assetcardfixture.h"
#include "assetcardsave.h"
#include "db.h"
#include "numberseriesguard.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

using namespace lumora;

namespace {

int count(const QString &sql, std::initializer_list<QVariant> values = {})
{
    return QueryValue(sql, values).toInt();
}

AssetRecord recordOf(const QString &number)
{
    return CheckAssetCard(test::ValidAssetCard(number), AssetCardMode::Add).record;
}

// One workstation's batch add: stored, or the refusal's text.
QString batchAdd(QSqlDatabase db, const QString &start, int size)
{
    return test::CommitOrRefusal(db, [&] {
        AssetCardSave(db).addBatch(recordOf(start), size);
        return QStringLiteral("stored");
    });
}

} // namespace

class TestAssetSaveConcurrency : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    QString mariadbClient() const { return QStandardPaths::findExecutable("mariadb"); }

    // The other workstation: inserts the number, says so, waits, then ends its transaction.
    QProcess *otherWorkstation(const QByteArray &ending)
    {
        auto *client = new QProcess(this);
        client->start(mariadbClient(), test::TestDatabase::clientArguments()
                                           << "--unbuffered" << "--batch" << "--skip-column-names" << m_database.name());
        client->write("BEGIN; INSERT INTO zcinfo (zcbh, zcmc) VALUES ('ZC0100', '另一台工作站');"
                      " SELECT 'inserted'; DO SLEEP(1.5); "
                      + ending + ";\n");
        client->closeWriteChannel();
        return client;
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // The card's save waits for the other workstation's insert of the same number and then
    // refuses it, or stores it when the other one gives up.
    void uncommittedInsertOfTheSameNumber_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::addColumn<bool>("saved");
        QTest::newRow("other commits") << QByteArray("COMMIT") << false;
        QTest::newRow("other rolls back") << QByteArray("ROLLBACK") << true;
    }
    void uncommittedInsertOfTheSameNumber()
    {
        if (mariadbClient().isEmpty())
            QSKIP("the mariadb client is not installed (scripts/packages.sh installs it)");
        QFETCH(QByteArray, ending);
        QFETCH(bool, saved);
        QProcess *client = otherWorkstation(ending);
        QVERIFY(client->waitForStarted(10000));
        QByteArray said;
        while (!said.contains("inserted") && client->waitForReadyRead(10000))
            said += client->readAllStandardOutput();
        QVERIFY2(said.contains("inserted"), client->readAllStandardError().constData());

        AssetCardSave save;
        QElapsedTimer waited;
        waited.start();
        const TransactionResult result = RunInTransaction([&] { save.add(recordOf("ZC0100")); });
        QVERIFY2(waited.elapsed() > 500, "the save did not wait for the other workstation");
        QVERIFY(client->waitForFinished(10000));
        QCOMPARE(client->exitCode(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo WHERE zcbh = 'ZC0100'"), 1);
        if (saved) {
            QVERIFY(result.ok());
            QCOMPARE(QueryValue("SELECT zcmc FROM zcinfo WHERE zcbh = 'ZC0100'").toString(),
                     QString::fromUtf8("台式电脑"));
        } else {
            QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
            QCOMPARE(result.message.text, QString::fromUtf8("资产编号重复，请检查！"));
            QCOMPARE(save.refusal()->focus, AssetCardField::Edtzcbh);
        }
    }

    // Another workstation holds the numbers' lock longer than the server waits: a clear message,
    // nothing written.
    void lockHeldTooLong()
    {
        QString error;
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &error, "holder"),
                 qPrintable(error));
        {
            QSqlDatabase holder = Db::database("holder");
            QVERIFY(holder.transaction());
            NumberSeriesGuard(AssetRepository::AssetNumbers(), AssetCardSave::DuplicateMessage(), holder).lock();
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            AssetCardSave save;
            const TransactionResult result = RunInTransaction([&] { save.add(recordOf("ZC0001")); });
            Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
            QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
            QCOMPARE(result.message.text, NumberSeriesGuard::lockTimeoutMessage().text);
            QCOMPARE(save.refusal()->focus, AssetCardField::None);
            QVERIFY(holder.rollback());
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 0);
    }

    // The server stops a card's insert as another transaction's deadlock victim (a cluster's
    // conflicting node says the same): the save is tried again from its start and stored once.
    void insertStoppedAsADeadlockVictimIsTriedAgain()
    {
        Execute("SET @refused = NULL");
        Execute("CREATE TRIGGER test_deadlock_once BEFORE INSERT ON zcinfo FOR EACH ROW"
                " IF @refused IS NULL THEN SET @refused = 1;"
                " SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = 'Deadlock found'; END IF");
        const auto dropTrigger = qScopeGuard([] { Execute("DROP TRIGGER IF EXISTS test_deadlock_once"); });
        AssetCardSave save;
        const TransactionResult result = RunInTransaction([&] { save.addBatch(recordOf("ZC0001"), 3); });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QCOMPARE(QueryValue("SELECT @refused").toInt(), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 3);
    }

    // Overlapping batches started at the same moment: one is stored whole, the other refused
    // whole, and no number is stored twice.
    void twoConnectionsBatchAdds_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("same start") << "ZC0001" << "ZC0001";
        QTest::newRow("overlapping") << "ZC0001" << "ZC0011";
        QTest::newRow("overlap by case") << "ZC0001" << "zc0020";
    }
    void twoConnectionsBatchAdds()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
        for (int round = 0; round < 5; ++round) {
            Execute("DELETE FROM zcinfo");
            QStringList outcomes = test::RunAsWorkstations(
                m_database.name(), {[&](QSqlDatabase db) { return batchAdd(db, first, 20); },
                                    [&](QSqlDatabase db) { return batchAdd(db, second, 20); }});
            outcomes.sort();
            QCOMPARE(outcomes, QStringList({"stored", QString::fromUtf8("资产编号重复，请检查！")}));
            QCOMPARE(count("SELECT COUNT(*) FROM zcinfo"), 20);
            QCOMPARE(count("SELECT COUNT(DISTINCT zcbh) FROM zcinfo"), 20);
        }
    }
};

QTEST_GUILESS_MAIN(TestAssetSaveConcurrency)
#include "tst_assetsaveconcurrency.moc"
