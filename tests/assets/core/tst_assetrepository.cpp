// The repository's shared reads: the locking read by id that a save decides from, the lookup of
// an asset by its number, and the same statements on the archive of disposed assets.
#include "assetcardcheck.h"
#include "assetcardfixture.h"
#include "assetrepository.h"
#include "db.h"
#include "testdatabase.h"

#include <QTest>

using namespace lumora;

namespace {

AssetRecord recordOf(const QString &number)
{
    AssetCardInput card = test::ValidAssetCard(number);
    card.zcsl = QStringLiteral("5");
    card.dj = QStringLiteral("12.5");
    return CheckAssetCard(card, AssetCardMode::Add).record;
}

} // namespace

class TestAssetRepository : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    // A second workstation's connection, for the length of a test.
    QSqlDatabase other()
    {
        QString error;
        if (!Db::isOpen(QStringLiteral("other")))
            Db::open(test::TestDatabase::connectionParams(m_database.name()), &error,
                     QStringLiteral("other"));
        return Db::database(QStringLiteral("other"));
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanup()
    {
        if (Db::isOpen(QStringLiteral("other"))) {
            Db::database(QStringLiteral("other")).rollback();
            Db::close(QStringLiteral("other"));
        }
    }
    void cleanupTestCase() { m_database.drop(); }

    // Inside a transaction a plain read keeps showing what the transaction first saw; the
    // locking read shows what another workstation committed since.
    void lockingReadSeesTheLatestCommit()
    {
        AssetRepository repository;
        const qint64 id = repository.insert(recordOf("ZC0001"));
        QVERIFY(Db::database().transaction());
        QCOMPARE(repository.read(id)->zcsl, 5);
        Execute("UPDATE zcinfo SET zcsl = 2 WHERE id = ?", {id}, other());
        QCOMPARE(repository.read(id)->zcsl, 5);
        QCOMPARE(repository.readForUpdate(id)->zcsl, 2);
        QVERIFY(Db::database().rollback());
    }

    // The row stays locked until the transaction ends: another workstation's change waits and,
    // when the lock outlasts its patience, fails with a lock time-out.
    void lockingReadHoldsTheRow()
    {
        AssetRepository repository;
        const qint64 id = repository.insert(recordOf("ZC0001"));
        const qint64 neighbour = repository.insert(recordOf("ZC0002"));
        QSqlDatabase otherDb = other();
        Execute("SET SESSION innodb_lock_wait_timeout = 1", {}, otherDb);
        QVERIFY(Db::database().transaction());
        QVERIFY(repository.readForUpdate(id));
        try {
            Execute("UPDATE zcinfo SET zcsl = 1 WHERE id = ?", {id}, otherDb);
            QFAIL("the locked row was changed");
        } catch (const DbError &error) {
            QVERIFY2(error.isLockTimeout(), qPrintable(error.message()));
        }
        // Only that row.
        QCOMPARE(Execute("UPDATE zcinfo SET zcsl = 1 WHERE id = ?", {neighbour}, otherDb), 1);
        QVERIFY(Db::database().commit());
        QCOMPARE(Execute("UPDATE zcinfo SET zcsl = 1 WHERE id = ?", {id}, otherDb), 1);
    }

    void lockByNumber()
    {
        AssetRepository repository;
        const qint64 id = repository.insert(recordOf("ZC0001"));
        QSqlDatabase otherDb = other();
        Execute("SET SESSION innodb_lock_wait_timeout = 1", {}, otherDb);
        QVERIFY(Db::database().transaction());
        QCOMPARE(repository.idOf("zc0001", true), std::optional<qint64>(id)); // the column's collation
        QCOMPARE(repository.idOf("ZC0002", true), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(DbError, Execute("UPDATE zcinfo SET bz = 'x' WHERE id = ?", {id}, otherDb));
        QVERIFY(Db::database().rollback());
    }

    void goneRows()
    {
        AssetRepository repository;
        const qint64 id = repository.insert(recordOf("ZC0001"));
        Execute("DELETE FROM zcinfo WHERE id = ?", {id});
        QCOMPARE(repository.readForUpdate(id), std::nullopt);
        AssetRecord record = recordOf("ZC0001");
        record.id = id;
        QVERIFY_THROWS_EXCEPTION(DbError, repository.update(record));
    }

    // The archive takes the same 41 columns; each table's rows stay in their own table.
    void archiveTable()
    {
        AssetRepository repository;
        AssetRecord record = recordOf("ZC0001");
        record.ljzj = Money::fromUnits(12345);
        const qint64 archived = repository.insert(record, AssetTable::Archive);
        const qint64 registered = repository.insert(recordOf("ZC0002"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM qlzcinfo").toInt(), 1);
        QCOMPARE(QueryValue("SELECT zcbh FROM qlzcinfo").toString(), QString("ZC0001"));

        record.id = archived;
        QCOMPARE(repository.readForUpdate(archived, AssetTable::Archive), std::optional<AssetRecord>(record));
        record.bz = QStringLiteral("已清理");
        repository.update(record, AssetTable::Archive);
        QCOMPARE(repository.read(archived, AssetTable::Archive)->bz, QString::fromUtf8("已清理"));
        QCOMPARE(repository.read(registered)->zcbh, QString("ZC0002"));
        QCOMPARE(QueryValue("SELECT bz FROM zcinfo WHERE id = ?", {registered}).toString(), QString());
        QCOMPARE(AssetRepository::TableName(AssetTable::Archive), QString("qlzcinfo"));
    }
};

QTEST_GUILESS_MAIN(TestAssetRepository)
#include "tst_assetrepository.moc"
