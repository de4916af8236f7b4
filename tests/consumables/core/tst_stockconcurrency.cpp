// Stock documents saved at the same moment on several workstations: the items are locked and read
// as committed, so no receipt's cost or issue's check is lost.
#include "db.h"
#include "encipheredsettings.h"
#include "filecontent.h"
#include "stockfixture.h"
#include "stockinsave.h"
#include "stockledger.h"
#include "stockoutsave.h"
#include "testdatabase.h"
#include "workstationid.h"
#include "workstations.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using test::AddItem;
using test::AddLine;
using test::kDay;
using test::Stock;

namespace {

const QString kIn = QStringLiteral("RK202605310001");
const QString kOut = QStringLiteral("CK202605310001");

std::function<QString(QSqlDatabase)> SaveIn(const QString &host)
{
    return [host](QSqlDatabase db) {
        return test::CommitOrRefusal(db, [&] { return SaveStockIn(test::StockInOn(host), db).rkdh; });
    };
}

std::function<QString(QSqlDatabase)> SaveOut(const QString &host)
{
    return [host](QSqlDatabase db) {
        return test::CommitOrRefusal(db, [&] { return SaveStockOut(test::StockOutOn(host), db).ckdh; });
    };
}

QString mariadbClient()
{
    return QStandardPaths::findExecutable(QStringLiteral("mariadb"));
}

} // namespace

class TestStockConcurrency : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // 10 at 2.5; 5 for 20 and 5 for 30 at once: 20 at (20 + 30 + 25) / 20, whichever goes first.
    // 3 or 3.6667 would be a receipt's cost lost. Both are counted on the supplier's first row.
    void twoReceiptsAtOnce()
    {
        AddItem("W1", "铅笔", 10, "2.5");
        AddLine("rkinfo", kIn, kIn + "HOSTA", "W1", 5, "4");
        AddLine("rkinfo", kIn, kIn + "HOSTB", "W1", 5, "6");
        QStringList saved = test::RunAsWorkstations(m_database.name(), {SaveIn("HOSTA"), SaveIn("HOSTB")});
        saved.sort();
        QCOMPARE(saved, (QStringList{"RK202605310001", "RK202605310002"}));
        QCOMPARE(Stock("W1"), QString("20@3.7500"));
        QCOMPARE(QueryValue("SELECT CONCAT_WS('/', yfje, yf) FROM gysyfyt WHERE gysbh = 'G1'").toString(),
                 QString("50.0000/50.0000"));
        QCOMPARE(test::Count("SELECT COUNT(*) FROM gysyfyt"), 1);
    }

    // Two workstations cloned from one prepared machine (same machine identity, same folder, the
    // image's settings file) and named apart draft under the proposed number on one day: each
    // save books its own lines alone, so neither takes the other's goods into its document.
    void clonedWorkstationsSaveTheirOwnLines_data()
    {
        QTest::addColumn<bool>("startedBeforeTheImage");
        QTest::newRow("image made before the first start") << false;
        QTest::newRow("image made after a start") << true;
    }

    void clonedWorkstationsSaveTheirOwnLines()
    {
        QFETCH(bool, startedBeforeTheImage);
        const QByteArray machine = "3f6e1c0d9a8b47e2b5c4d3e2f1a09b8c";
        QTemporaryDir folder;
        const QString path = folder.path() + u'/';
        const QString file = path + kClientSettingsFile;
        EncipheredSettings installed = EncipheredSettings::client(path);
        installed.setValue(kSettingServer, QStringLiteral("10.0.0.1"));
        QVERIFY(installed.save());
        if (startedBeforeTheImage)
            WorkstationIdIn(WorkstationPlace{machine, QStringLiteral("asset-office-prepared"), path});
        const QByteArray image = test::ReadFileBytes(file);
        QVERIFY(!image.isEmpty());
        // Each clone sees the folder at the same path, its own disk holding the image's file.
        const auto cloneNamed = [&](const QString &name) {
            test::WriteFileBytes(file, image);
            return WorkstationIdIn(WorkstationPlace{machine, name, path});
        };
        const QString a = cloneNamed(QStringLiteral("asset-office-pc-0001"));
        const QString b = cloneNamed(QStringLiteral("asset-office-pc-0002"));

        AddItem("W1", "铅笔", 0, "0");
        AddItem("W2", "橡皮", 0, "0");
        AddLine("rkinfo", kIn, kIn + a, "W1", 5, "4");
        AddLine("rkinfo", kIn, kIn + b, "W2", 7, "3");
        // Both proposed the day's first number; each window's lines are under its own key.
        const StockInDocument first = test::StockInOn(a);
        const StockInDocument second = test::StockInOn(b);
        QCOMPARE(test::Saved([&] { return SaveStockIn(first).rkdh; }), QString("RK202605310001"));
        QCOMPARE(test::Saved([&] { return SaveStockIn(second).rkdh; }), QString("RK202605310002"));
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(CONCAT(rkdh, ':', wpbh, 'x', sl) ORDER BY rkdh SEPARATOR ' ')"
                            " FROM rkinfo")
                     .toString(),
                 QString("RK202605310001:W1x5 RK202605310002:W2x7"));
        QCOMPARE(Stock("W1"), QString("5@4.0000"));
        QCOMPARE(Stock("W2"), QString("7@3.0000"));
    }

    // Stock 5, two stock-outs of 3 at once: one is refused, 2 are left.
    void twoIssuesOfTheLastUnits()
    {
        AddItem("W1", "铅笔", 5, "2.5");
        AddLine("ckinfo", kOut, kOut + "HOSTA", "W1", 3, "2.5");
        AddLine("ckinfo", kOut, kOut + "HOSTB", "W1", 3, "2.5");
        QStringList saved = test::RunAsWorkstations(m_database.name(), {SaveOut("HOSTA"), SaveOut("HOSTB")});
        saved.sort();
        QCOMPARE(saved, (QStringList{"CK202605310001", "“铅笔”出库数量不能大于库存数量！"}));
        QCOMPARE(Stock("W1"), QString("2@2.5000"));
        QCOMPARE(test::Count("SELECT COUNT(*) FROM ckd"), 1);
    }

    // Another workstation (the mariadb client) holds the item and changes it: the save waits and
    // averages with what it committed.
    void waitsForTheItemsLock()
    {
        if (mariadbClient().isEmpty())
            QSKIP("the mariadb client is not installed (scripts/packages.sh installs it)");
        AddItem("W1", "铅笔", 10, "2.5");
        AddLine("rkinfo", kIn, kIn + "HOSTA", "W1", 5, "4");
        QProcess client;
        client.start(mariadbClient(), test::TestDatabase::clientArguments()
                                          << "--unbuffered"
                                          << "--batch"
                                          << "--skip-column-names" << m_database.name());
        client.write("BEGIN; SELECT kcsl FROM dzyhp WHERE wpbh = 'W1' FOR UPDATE;"
                     " UPDATE dzyhp SET kcsl = 20, cbj = 3 WHERE wpbh = 'W1'; SELECT 'locked';"
                     " DO SLEEP(1.5); COMMIT;\n");
        client.closeWriteChannel();
        QVERIFY(client.waitForStarted(10000));
        QByteArray said;
        while (!said.contains("locked") && client.waitForReadyRead(10000))
            said += client.readAllStandardOutput();
        QVERIFY2(said.contains("locked"), client.readAllStandardError().constData());

        QElapsedTimer waited;
        waited.start();
        const TransactionResult result = RunInTransaction([&] { SaveStockIn(test::StockInOn("HOSTA")); });
        QVERIFY2(waited.elapsed() > 500, "the save did not wait for the other workstation");
        QVERIFY(client.waitForFinished(10000));
        QCOMPARE(client.exitCode(), 0);
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        // (20 + 20 × 3) / 25.
        QCOMPARE(Stock("W1"), QString("25@3.2000"));
    }

    // A document of more than a thousand items locks its own items alone: another workstation
    // holding an item the document does not name never delays it.
    void largeDocumentLocksItsItemsAlone()
    {
        Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) SELECT CONCAT('W', LPAD(seq, 4, '0')), seq, 1, 1 "
                "FROM seq_1_to_1100");
        Execute("INSERT INTO rkinfo (rkdh, wpbh, dj, sl, zje, rkid_bak) SELECT 'RK202605310001', "
                "CONCAT('W', LPAD(seq, 4, '0')), 1, 1, 1, 'RK202605310001HOSTA' FROM seq_1_to_1001");
        QString error;
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &error, "holder"),
                 qPrintable(error));
        {
            QSqlDatabase holder = Db::database("holder");
            QVERIFY(holder.transaction());
            QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W1100' FOR UPDATE", {}, holder);
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            const TransactionResult result = RunInTransaction([&] { SaveStockIn(test::StockInOn("HOSTA")); });
            Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
            QVERIFY2(result.ok(), qPrintable(result.message.text));
            QVERIFY(holder.rollback());
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(Stock("W1001"), QString("2@1.0000"));
        QCOMPARE(Stock("W1002"), QString("1@1.0000"));
    }

    // In a catalogue of a few items, where the server would rather scan than look up, a document
    // still locks and writes its own items alone: another workstation holding the item the
    // document does not name never delays it.
    void smallDocumentLocksItsItemsAlone_data()
    {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("saved");
        QTest::newRow("stock-in") << true << "W1 4@2.0000, W2 4@2.0000, W3 1@1.0000";
        QTest::newRow("stock-out") << false << "W1 0@1.0000, W2 0@1.0000, W3 1@1.0000";
    }
    void smallDocumentLocksItsItemsAlone()
    {
        QFETCH(bool, in);
        QFETCH(QString, saved);
        for (const char *code : {"W1", "W2", "W3"})
            AddItem(code, code, in ? 2 : 1, "1");
        Execute("UPDATE dzyhp SET kcsl = 1 WHERE wpbh = 'W3'");
        for (const char *code : {"W2", "W1"})
            AddLine(in ? "rkinfo" : "ckinfo", in ? kIn : kOut, (in ? kIn : kOut) + "HOSTA", code, in ? 2 : 1,
                    "3");
        QString error;
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &error, "holder"),
                 qPrintable(error));
        TransactionResult result;
        {
            QSqlDatabase holder = Db::database("holder");
            QVERIFY(holder.transaction());
            QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W3' FOR UPDATE", {}, holder);
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            result = RunInTransaction([&] {
                in ? SaveStockIn(test::StockInOn("HOSTA")).rkdh
                   : SaveStockOut(test::StockOutOn("HOSTA")).ckdh;
            });
            Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
            holder.rollback();
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QStringList figures;
        for (const char *code : {"W1", "W2", "W3"})
            figures << QString::fromUtf8(code) + u' ' + Stock(code);
        QCOMPARE(figures.join(QStringLiteral(", ")), saved);
    }

    // A lock held longer than the server waits: a clear refusal, nothing written.
    void lockHeldTooLong()
    {
        AddItem("W1", "铅笔", 10, "2.5");
        AddLine("rkinfo", kIn, kIn + "HOSTA", "W1", 5, "4");
        QString error;
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &error, "holder"),
                 qPrintable(error));
        {
            QSqlDatabase holder = Db::database("holder");
            QVERIFY(holder.transaction());
            QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W1' FOR UPDATE", {}, holder);
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            const TransactionResult result = RunInTransaction([&] { SaveStockIn(test::StockInOn("HOSTA")); });
            Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
            QCOMPARE(result.status, TransactionResult::Status::CheckFailed);
            QCOMPARE(result.message.text, StockLedger::lockTimeoutMessage().text);
            QVERIFY(holder.rollback());
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(Stock("W1"), QString("10@2.5000"));
        QCOMPARE(test::Count("SELECT COUNT(*) FROM rkd"), 0);
    }

    // Four workstations save stock-ins (on account with one supplier) and stock-outs of the same
    // items, each through the one transaction runner: every save ends saved or refused in the
    // system's words, never with the server's text, and the stock, documents and account hold
    // exactly the saved ones.
    void severalWorkstationsMixingDocuments()
    {
        AddItem("W1", "纸", 1000, "2.00");
        AddItem("W2", "笔", 1000, "2.00");
        constexpr int kRounds = 12;
        const auto workstation = [](int station) {
            return [station](QSqlDatabase db) {
                const QString host = QStringLiteral("HOST%1").arg(station);
                QStringList outcomes;
                for (int round = 0; round < kRounds; ++round) {
                    const bool in = (round + station) % 2 == 0;
                    const QString key = (in ? kIn : kOut) + host + QString::number(round);
                    // Lines in either order: the ledger locks its items in code order anyway.
                    const QStringList codes =
                        round % 3 == 0 ? QStringList{"W2", "W1"} : QStringList{"W1", "W2"};
                    for (const QString &code : codes)
                        AddLine(in ? "rkinfo" : "ckinfo", in ? kIn : kOut, key, code, in ? 2 : 1, "3.00", db);
                    const TransactionResult result = RunInTransaction(
                        [&] {
                            if (in) {
                                StockInDocument d = test::StockInOn(host);
                                d.draftKey = key;
                                SaveStockIn(d, db);
                            } else {
                                StockOutDocument d = test::StockOutOn(host);
                                d.draftKey = key;
                                SaveStockOut(d, db);
                            }
                        },
                        db);
                    outcomes << (result.ok() ? (in ? "in" : "out") : result.message.text);
                }
                return outcomes.join(u'|');
            };
        };
        const QStringList stations = test::RunAsWorkstations(
            m_database.name(), {workstation(0), workstation(1), workstation(2), workstation(3)});
        int ins = 0;
        int outs = 0;
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        for (const QString &station : stations) {
            for (const QString &outcome : station.split(u'|')) {
                if (outcome == u"in")
                    ++ins;
                else if (outcome == u"out")
                    ++outs;
                else
                    QVERIFY2(!outcome.contains(latin), qPrintable(outcome));
            }
        }
        QVERIFY2(ins + outs > 0, qPrintable(stations.join(u'\n')));
        // Every figure at once when one differs, with what each workstation was told.
        const QList<int> stored = {test::Count("SELECT kcsl FROM dzyhp WHERE wpbh = 'W1'"),
                                   test::Count("SELECT kcsl FROM dzyhp WHERE wpbh = 'W2'"),
                                   test::Count("SELECT COUNT(*) FROM rkd"), test::Count("SELECT COUNT(*) FROM ckd")};
        const QList<int> expected = {1000 + 2 * ins - outs, 1000 + 2 * ins - outs, ins, outs};
        QVERIFY2(stored == expected,
                 qPrintable(QStringLiteral("stock W1 %1, W2 %2, stock-ins %3, stock-outs %4; told: %5 in, %6 out\n")
                                .arg(stored[0]).arg(stored[1]).arg(stored[2]).arg(stored[3]).arg(ins).arg(outs) +
                            stations.join(u'\n')));
        QCOMPARE(test::Count("SELECT kcsl FROM dzyhp WHERE wpbh = 'W1'"), 1000 + 2 * ins - outs);
        QCOMPARE(test::Count("SELECT kcsl FROM dzyhp WHERE wpbh = 'W2'"), 1000 + 2 * ins - outs);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM rkd"), ins);
        QCOMPARE(test::Count("SELECT COUNT(DISTINCT rkdh) FROM rkd"), ins);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM ckd"), outs);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM rkinfo WHERE rkid_bak = rkdh"), 2 * ins);
        QCOMPARE(test::Count("SELECT COUNT(*) FROM ckinfo WHERE ckid_bak = ckdh"), 2 * outs);
        QCOMPARE(QueryValue("SELECT ROUND(SUM(yfje)) FROM gysyfyt WHERE gysbh = 'G1'").toInt(), 12 * ins);
    }
};

QTEST_GUILESS_MAIN(TestStockConcurrency)
#include "tst_stockconcurrency.moc"
