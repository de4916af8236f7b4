// The database server restarts under open workstations (the hub starts a MariaDB that died by
// itself): a workstation that was saving and one that was idle both save a stock-in, a lend and
// a transfer afterwards, on sessions prepared as a new one is.
#include "db.h"
#include "lendsave.h"
#include "lumoraconfig.h"
#include "privatemariadb.h"
#include "stockfixture.h"
#include "stockinsave.h"
#include "transfersave.h"

#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// The private server creates this database, and the configuration override below points the code
// under test at it.
const QString kDatabase = QStringLiteral("lt_restart");

// The asset has zcsl 3, so it can be lent three times at one each. The function returns the
// generated id that LendSave and TransferSave take.
qint64 insertAsset(const QString &zcbh, const QSqlDatabase &db)
{
    SqlQuery insert("INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, cfdd, bgry, syqk, zcsl)"
                    " VALUES (?, ?, 'T-1', '办公室', '一楼', '张三', '在用', 3)",
                    {zcbh, "名称" + zcbh}, db);
    insert.exec();
    return insert.lastInsertId().toLongLong();
}

LendInput lendInput()
{
    LendInput input;
    input.jcrq = kDay;
    input.jcr = "张三";
    input.jybm = "财务部";
    input.jysl = "1";
    input.jyr = "李四";
    input.pzr = "王五";
    return input;
}

TransferInput transferInput()
{
    TransferInput input;
    input.dbrq = kDay;
    input.drbm = "财务部";
    input.xcfdd = "二楼";
    input.xbgry = "李四";
    input.dbr = "赵六";
    input.pzr = "王五";
    return input;
}

} // namespace

// Two named connections to one private server stand for two workstations: "busy" does all the
// saving before the restart, and "idle" only holds its session open.
class TestDatabaseRestart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_server.start(kDatabase, &error), qPrintable(error));
        LumoraConfig::overrideDatabaseName(kDatabase);
        // Both connections are opened before the restart, so after it each one still holds the
        // session the restart cut off.
        for (const QString &name : {m_busy, m_idle})
            QVERIFY2(Db::open(m_server.connectionParams(kDatabase), &error, name), qPrintable(error));
    }

    void cleanupTestCase()
    {
        Db::close(m_busy);
        Db::close(m_idle);
        m_server.stop();
    }

    void everyWorkstationSavesAfterTheRestart()
    {
        const QSqlDatabase busy = Db::database(m_busy);
        const QSqlDatabase idle = Db::database(m_idle);
        AddItem("W1", "纸", 10, "2.00", busy);
        const qint64 lent = insertAsset("ZC001", busy);
        const QHash<QString, qint64> moved = {{"busy", insertAsset("ZC002", busy)}, {"idle", insertAsset("ZC003", busy)}};
        for (const QString &host : {QStringLiteral("busy"), QStringLiteral("idle")})
            AddLine("rkinfo", "RK202605310001", "RK202605310001" + host, "W1", 2, "3.00", busy);
        // This lend is the save the busy workstation makes before the restart. With one lend per
        // host afterwards, the asset ZC001 is lent 1 + 1 + 1 = 3 times.
        QVERIFY(RunInTransaction([&] { LendSave(busy).lend(lent, lendInput(), "JC202605310001"); }, busy).ok());

        QString error;
        // Both sessions now point at a server that was stopped and started again under them.
        QVERIFY2(m_server.restart(&error), qPrintable(error));

        // db and host are taken again as named init-captures, so each lambda captures plain
        // variables and not the structured bindings.
        for (const auto &[db, host] : {std::pair{busy, QStringLiteral("busy")}, std::pair{idle, QStringLiteral("idle")}}) {
            const TransactionResult stockIn =
                RunInTransaction([&, db = db, host = host] { SaveStockIn(StockInOn(host), db); }, db);
            QVERIFY2(stockIn.ok(), qPrintable(host + ": " + stockIn.message.text));
            const TransactionResult lend = RunInTransaction(
                [&, db = db] { LendSave(db).lend(lent, lendInput(), "JC202605310002"); }, db);
            QVERIFY2(lend.ok(), qPrintable(host + ": " + lend.message.text));
            const TransactionResult transfer = RunInTransaction(
                [&, db = db, host = host] {
                    // Each host moves its own asset, ZC002 or ZC003, so the two transfers never
                    // touch the same row.
                    const QString zcbh = host == u"busy" ? "ZC002" : "ZC003";
                    TransferSave(db).transfer(moved.value(host), {zcbh, "名称" + zcbh, "办公室", "一楼", "张三"},
                                              transferInput(), "DB202605310001");
                },
                db);
            QVERIFY2(transfer.ok(), qPrintable(host + ": " + transfer.message.text));
            // A collation check on each connection shows that the session in use after the restart
            // is set up as a new session would be.
            QCOMPARE(QueryValue("SELECT @@collation_connection", {}, db).toString(),
                     QString("utf8mb4_uca1400_nopad_as_ci"));
        }
        QCOMPARE(QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W1'", {}, busy).toInt(), 14);
        QCOMPARE(QueryValue("SELECT SUM(jysl) FROM zc_jc WHERE zcbh = 'ZC001'", {}, busy).toInt(), 3);
    }

private:
    PrivateMariaDb m_server;
    const QString m_busy = QStringLiteral("busy");
    const QString m_idle = QStringLiteral("idle");
};

QTEST_GUILESS_MAIN(TestDatabaseRestart)
#include "tst_databaserestart.moc"
