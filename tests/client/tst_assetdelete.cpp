// "删除资产": the current asset leaves the register with its attached equipment and photos, in
// one transaction under its row lock; a lent asset, or one with history, stays.
#include "assetdeletion.h"
#include "assetscommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "failingtrigger.h"
#include "gridtableview.h"
#include "messages.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "searchbar.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "tfrmmain.h"
#include "accessorypanel.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

#include <atomic>
#include <optional>
#include <thread>

using namespace lumora;
using namespace lumora::test;

namespace {

int count(const char *sql)
{
    // Runs a single-value query and reads the result as an int.
    return QueryValue(QString::fromUtf8(sql)).toInt();
}

// What is left of Z1 and of its neighbour Z2: assets, attached rows, photos.
QString leftOver()
{
    // Six counts in the form "Z1 assets, attached rows, photos / the same for Z2"; right after
    // init it reads "1 2 1 / 1 1 1".
    return QStringLiteral("%1 %2 %3 / %4 %5 %6")
        .arg(count("SELECT COUNT(*) FROM zcinfo WHERE zcbh = 'Z1'"))
        .arg(count("SELECT COUNT(*) FROM zc_fssb WHERE fzcbh = 'Z1'"))
        .arg(count("SELECT COUNT(*) FROM zctp WHERE zcbh = 'Z1'"))
        .arg(count("SELECT COUNT(*) FROM zcinfo WHERE zcbh = 'Z2'"))
        .arg(count("SELECT COUNT(*) FROM zc_fssb WHERE fzcbh = 'Z2'"))
        .arg(count("SELECT COUNT(*) FROM zctp WHERE zcbh = 'Z2'"));
}

} // namespace

class TestAssetDelete : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;

    void showMain(TfrmMain &main, const char *current)
    {
        // Shows the register with the given asset current; all three assets are expected in the
        // list.
        ShowRegister(main, current);
        QCOMPARE(main.FDQy_Zcinfo->rowCount(), 3);
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        RegisterAssetsCommands(CommandTable::instance());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        // Z1 has two attached rows and a photo, Z2 one of each, and Z3 none, so the counts show
        // whether a delete reached past its own asset.
        const char *asset = "INSERT INTO zcinfo (zcbh, zcmc, zcsl, yz) VALUES (?, ?, ?, ?)";
        Execute(asset, {"Z1", "电脑", 1, "5000"});
        Execute(asset, {"Z2", "打印机", 2, "1200"});
        Execute(asset, {"Z3", "办公桌", 3, "800"});
        const char *accessory = "INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, `ssl`) VALUES (?, ?, ?, 1)";
        Execute(accessory, {"Z1", "F1", "键盘"});
        Execute(accessory, {"Z1", "F2", "鼠标"});
        Execute(accessory, {"Z2", "F3", "硒鼓"});
        Execute("INSERT INTO zctp (zcbh, tpmc, photo_type) VALUES ('Z1', '正面', 'jpg'), ('Z2', '正面', 'jpg')");
    }

    void cleanup()
    {
        m_fx.stop();
    }
    void cleanupTestCase() { m_db.drop(); }

    // The rules without a window: what refuses the delete, and what a delete takes along.
    void deletion_data()
    {
        QTest::addColumn<QString>("setup");
        // An empty refusal means the delete is expected to succeed.
        QTest::addColumn<QString>("refusal"); // empty: deleted
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("deleteFails"); // the delete of the asset's own row fails
        // The state after init, expected whenever the delete is refused or rolled back.
        const QString kept = QStringLiteral("1 2 1 / 1 1 1");
        const QString history = QStringLiteral("该资产(编号：“Z1”，名称：“电脑”)有调拨、归还或维修记录，不能被删除！\n\n"
                                               "不再使用的资产请通过“资产清理”处理。");
        // Z1 and everything attached to it are gone, while Z2 keeps all of its rows.
        QTest::newRow("deleted") << QString() << QString() << QStringLiteral("0 0 0 / 1 1 1") << false;
        QTest::newRow("lent") << QStringLiteral("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES ('z1', '2024-01-01', 'JC1')")
                              << QStringLiteral("该资产(编号：“Z1”，名称：“电脑”)借出过，暂时不能被删除！") << kept << false;
        QTest::newRow("returned") << QStringLiteral("INSERT INTO zc_gh (zcbh, jcrq, ghrq, gh_id) VALUES ('Z1', '2024-01-01', '2024-02-01', 'GH1')")
                                  << history << kept << false;
        QTest::newRow("transferred") << QStringLiteral("INSERT INTO zc_db (zcbh, dbrq, db_id) VALUES ('Z1', '2024-01-01', 'DB1')")
                                     << history << kept << false;
        QTest::newRow("repaired") << QStringLiteral("INSERT INTO zc_wx (zcbh, xlrq) VALUES ('Z1', '2024-01-01')")
                                  << history << kept << false;
        // Only the asset row was removed beforehand, so its attached rows and photo remain, "0 2
        // 1", and the delete refuses.
        QTest::newRow("deleted elsewhere") << QStringLiteral("DELETE FROM zcinfo WHERE zcbh = 'Z1'")
                                           << QStringLiteral("该资产已不存在，可能已被其他工作站删除！")
                                           << QStringLiteral("0 2 1 / 1 1 1") << false;
        // A failure after the attached rows and the photo went: all of it comes back.
        QTest::newRow("failure mid-way")
            << QString() << QStringLiteral("disk full") << kept << true;
    }

    void deletion()
    {
        QFETCH(QString, setup);
        QFETCH(QString, refusal);
        QFETCH(QString, left);
        QFETCH(bool, deleteFails);
        // The id is read before the setup, because one setup deletes Z1's row.
        const qint64 id = IdOf("Z1");
        if (!setup.isEmpty())
            Execute(setup);
        std::optional<FailingTrigger> refuse;
        // Makes the delete of the zcinfo row fail with "disk full", after the attached rows and
        // the photo were already deleted in the same transaction.
        if (deleteFails)
            refuse.emplace("zcinfo", RefusedWrite::Delete, QString(), "disk full");
        // The delete runs in a transaction; a refusal or a failure comes back in the result's
        // message.
        const TransactionResult result = RunInTransaction([id] { AssetDeletion::Delete(id); });
        QCOMPARE(result.ok(), refusal.isEmpty());
        if (!refusal.isEmpty())
            QVERIFY2(result.message.text.contains(refusal), qPrintable(result.message.text));
        QCOMPARE(leftOver(), left);
    }

    // A lend committed by another workstation while the delete waits for the row: refused.
    void aLendCommittedWhileWaitingForTheRow()
    {
        const qint64 id = IdOf("Z1");
        std::atomic<bool> locked = false;
        QString lenderError;
        // A thread with its own connection locks Z1's row with FOR UPDATE, records a lend, holds
        // the lock for 600 ms, then commits.
        std::thread lender([&] {
            const QString name = QStringLiteral("lender");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
                db.setHostName(TestDatabase::host());
                db.setPort(TestDatabase::port());
                db.setUserName(QStringLiteral("root"));
                db.setDatabaseName(m_db.name());
                if (!db.open() || !db.transaction()) {
                    lenderError = db.lastError().text();
                    // locked is set on failure as well, so the wait loop below ends; the error is
                    // checked after join.
                    locked = true;
                    return;
                }
                QSqlQuery query(db);
                query.exec(QStringLiteral("SELECT id FROM zcinfo WHERE id = %1 FOR UPDATE").arg(id));
                query.exec(QStringLiteral("INSERT INTO zc_jc (zcbh, jcrq, jc_id) VALUES ('Z1', '2024-01-01', 'JC1')"));
                locked = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                db.commit();
                db.close();
            }
            // The connection is removed only after the QSqlDatabase in the inner scope has been
            // destroyed.
            QSqlDatabase::removeDatabase(name);
        });
        // Waits until the lender holds the row lock, so the delete below has to queue behind it.
        while (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        QElapsedTimer waited;
        waited.start();
        // The delete blocks on the row lock until the lender commits, and only then reads the
        // lend.
        const TransactionResult result = RunInTransaction([id] { AssetDeletion::Delete(id); });
        lender.join();
        QVERIFY2(lenderError.isEmpty(), qPrintable(lenderError));
        // 300 ms is well under the lender's 600 ms hold, so the wait is measured without depending
        // on exact timing.
        QVERIFY(waited.elapsed() >= 300); // it did wait for the lender's commit
        QVERIFY(!result.ok());
        QVERIFY(result.message.text.contains(QStringLiteral("借出过，暂时不能被删除！")));
        QCOMPARE(leftOver(), QStringLiteral("1 2 1 / 1 1 1"));
    }

    // The command: empty list, no right, refusals before the question, "No", success.
    void theCommand()
    {
        MessagesRecorder messages;
        TfrmMain main;
        showMain(main, "Z1");
        QAction *command = main.command(QStringLiteral("Menu_zcgl_delete"));

        // With the delete right switched off for the operator, the command refuses before anything
        // else.
        Execute("UPDATE operator SET zcgl_deletezc = 0");
        command->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("对不起，您没有这个权限！")});
        Execute("UPDATE operator SET zcgl_deletezc = 1");

        messages.clear();
        // A transfer record gives history, and the command refuses without asking first.
        Execute("INSERT INTO zc_db (zcbh, dbrq, db_id) VALUES ('Z1', '2024-01-01', 'DB1')");
        command->trigger();
        QCOMPARE(messages.count(), 1); // refused before any question
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        Execute("DELETE FROM zc_db");

        messages.clear();
        // Answering No to the question leaves every row in place.
        messages.answerNext(QMessageBox::No);
        command->trigger();
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("确实要删除资产【电脑】(编号：Z1)吗？其附属资产设备和图片将一并删除。")});
        QCOMPARE(leftOver(), QStringLiteral("1 2 1 / 1 1 1"));

        // Yes: the row leaves the list, the next one is current and its attached list shows.
        messages.clear();
        // No answer is queued this time, and the test expects the delete to go ahead.
        command->trigger();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(leftOver(), QStringLiteral("0 0 0 / 1 1 1"));
        QCOMPARE(main.shownIds(), (QList<qint64>{IdOf("Z2"), IdOf("Z3")}));
        QCOMPARE(main.DBGridEh1->currentId(), IdOf("Z2"));
        QCOMPARE(main.FssbPanel->currentAsset()->zcbh, QStringLiteral("Z2"));
        QCOMPARE(main.FssbPanel->rowCount(), 1);
        // The quantity total is 5: Z2's 2 plus Z3's 3.
        QCOMPARE(main.DBGridEh1->footerTotals().sum(QStringLiteral("zcsl")), Money::fromInt(5));

        // A filter that matches no asset leaves the list empty, so the command refuses.
        main.reloadWith({QStringLiteral("zcbh = ?"), {QStringLiteral("无")}});
        messages.clear();
        command->trigger();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("表格内没有要删除的资产数据！")});
    }

    // Del in the search field edits its text; in the grid it deletes the asset.
    void theDeleteKey()
    {
        MessagesRecorder messages;
        // Every question is answered No, so the grid's Delete key only asks and deletes nothing.
        messages.setDefaultAnswer(QMessageBox::No);
        TfrmMain main;
        showMain(main, "Z3");
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QLineEdit *search = main.Panel1->Edtsearch;
        search->setFocus();
        search->setText(QStringLiteral("电脑"));
        search->setCursorPosition(0);
        // With the cursor at 0, Delete removes the first character and runs no command.
        QTest::keyClick(search, Qt::Key_Delete);
        QCOMPARE(search->text(), QStringLiteral("脑"));
        QVERIFY(messages.isEmpty());

        main.DBGridEh1->view()->setFocus();
        // In the grid, Delete runs the delete command on Z3, the current asset.
        QTest::keyClick(main.DBGridEh1->view(), Qt::Key_Delete);
        QCOMPARE(messages.texts(),
                 QStringList{QStringLiteral("确实要删除资产【办公桌】(编号：Z3)吗？其附属资产设备和图片将一并删除。")});
    }
};

QTEST_MAIN(TestAssetDelete)
#include "tst_assetdelete.moc"
