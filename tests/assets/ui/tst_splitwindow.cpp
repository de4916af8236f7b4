// The split window as the operator meets it: "资产拆分" opens it on the current asset, the two
// modes and their proposals, the question, a refused batch keeping its number, and the notice
// and the main grid after the commit.
#include "assetscommands.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "registertesting.h"
#include "shellfixture.h"
#include "testdatabase.h"
#include "tfrmmain.h"
#include "tfrmzcgl_chaifen.h"
#include "windowtesting.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// Runs the query and reads its one result as an integer, so callers pass a count or a single
// column of a single row to check what a save left in the database.
int stored(const char *sql, std::initializer_list<QVariant> values = {})
{
    return QueryValue(QString::fromUtf8(sql), values).toInt();
}

// Builds the request the window opens with, prefilled with the code, name and quantity 5 of the
// row init() inserts, so the proposals are computed from that quantity.
AssetSplitRequest requestFor(const char *zcbh)
{
    AssetSplitRequest request;
    request.assetId = IdOf(zcbh);
    request.prefill = {{"zcbh", QString::fromUtf8(zcbh)}, {"zcmc", "电脑"}, {"zcsl", "5"}};
    return request;
}

// Fills the three target fields that every save case sets besides the quantity and the new number,
// before BtnSaveClick runs.
void fillTarget(Tfrmzcgl_chaifen &window)
{
    window.Edtnewsybm->setText(QStringLiteral("财务部"));
    window.Edtnewcfdd->setText(QStringLiteral("三楼"));
    window.Edtnewbgry->setText(QStringLiteral("李四"));
}

} // namespace

class TestSplitWindow : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    // Points at the case's database once in initTestCase; it is started in init and stopped in
    // cleanup for each case.
    ShellFixture m_fx;
    // Replaced in init for each case and released in cleanup before the shell stops.
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        // Registers the asset commands in the shared table, so F7 and the Menu_zcgl_chaifen
        // command of the main window can reach the split.
        RegisterAssetsCommands(CommandTable::instance());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        m_clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        // Sets the number series so proposed numbers take the ZC0001 form; modesAndProposals
        // expects ZC0002 as the next free one.
        Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
        // One asset with quantity 5 and no booked depreciation; the depreciation case raises ljzj
        // and lowers jz before it opens the split.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl, dj, yz, ljzj, jz) VALUES ('ZC0001', '电脑', 5, 100, "
                "500, 0, 500)");
    }

    void cleanup()
    {
        m_clock.reset();
        m_fx.stop();
    }
    void cleanupTestCase() { m_db.drop(); }

    // F7 on the current asset: the split shows it, single mode, one unit to split off.
    void commandOpensTheSplitOnTheCurrentAsset()
    {
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "ZC0001");
        QStringList shown;
        // The split opens modally, so its fields are read inside the callback OnModal runs on the
        // open window, while the key press is still being handled.
        OnModal<Tfrmzcgl_chaifen>([&](Tfrmzcgl_chaifen *split) {
            shown << split->windowTitle() << split->Edtzcbh->text() << split->Edtzcmc->text()
                  << split->Edtzcsl->text() << split->Edtcfsl->text()
                  << QString::number(split->Panel1->isVisible())
                  << QString::number(split->Panel2->isVisible());
        });
        QTest::keyClick(&main, Qt::Key_F7);
        // Title, code, name, quantity 5, one unit to split off, the single panel shown and the
        // batch panel hidden.
        QCOMPARE(shown, QStringList({"资产拆分", "ZC0001", "电脑", "5", "1", "1", "0"}));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));
    }

    void modesAndProposals()
    {
        MessagesRecorder messages;
        Tfrmzcgl_chaifen split(requestFor("ZC0001"));
        split.show();
        // The window must be active for the focus checks below to mean anything.
        QVERIFY(QTest::qWaitForWindowActive(&split));
        split.Chkautoid->setChecked(true);
        QCOMPARE(split.Edtnewzcbh->text(), QStringLiteral("ZC0002"));
        split.Chkautoid->setChecked(false);
        QCOMPARE(split.Edtnewzcbh->text(), QString());
        QVERIFY(split.Edtnewzcbh->hasFocus());

        split.Edtnewzcbh->setText(QStringLiteral("typed"));
        // Batch mode swaps the panels and proposes quantity minus one as the count (5 - 1 = 4) and
        // ZC0002 as the first number, ignoring the text typed in single mode.
        split.CheckBox1->setChecked(true);
        QVERIFY(!split.Panel1->isVisible());
        QVERIFY(split.Panel2->isVisible());
        QCOMPARE(split.Edtcfsl_pl->text(), QStringLiteral("4"));
        QCOMPARE(split.Edtnewzcbh_pl->text(), QStringLiteral("ZC0002"));
        QVERIFY(split.Edtcfsl_pl->hasFocus());
        // Leaving N empty gives back the quantity minus 1.
        split.Edtcfsl_pl->clear();
        // Moving the focus away from the empty count field is what puts the proposal back.
        split.Edtnewzcbh_pl->setFocus();
        QCOMPARE(split.Edtcfsl_pl->text(), QStringLiteral("4"));
        split.CheckBox1->setChecked(false);
        QVERIFY(split.Panel1->isVisible());
        QCOMPARE(split.Edtnewzcbh->text(), QStringLiteral("typed"));
        QVERIFY(messages.isEmpty());
    }

    void answeringNoWritesNothing()
    {
        MessagesRecorder messages;
        // The confirmation question is answered No, so the save must stop before any write.
        messages.answerNext(QMessageBox::No);
        Tfrmzcgl_chaifen split(requestFor("ZC0001"));
        split.Edtcfsl->setText("2");
        split.Edtnewzcbh->setText("ZC0100");
        fillTarget(split);
        split.BtnSaveClick();
        // Only the question was shown, and the one row still holds quantity 5.
        QCOMPARE(messages.texts(), QStringList{"确实要拆分当前资产吗？"});
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), 1);
        QCOMPARE(stored("SELECT zcsl FROM zcinfo"), 5);
    }

    // The batch stops at the third number: nothing is written, the message names it and the
    // field shows it.
    void refusedBatchKeepsItsNumber()
    {
        // A batch of four starting at ZC0100 would use ZC0100, ZC0101 and ZC0102, so this row
        // makes the third number collide.
        Execute("INSERT INTO zcinfo (zcbh, zcmc) VALUES ('ZC0102', '别的')");
        MessagesRecorder messages;
        Tfrmzcgl_chaifen split(requestFor("ZC0001"));
        // Batch mode proposes the count 4 from the quantity 5.
        split.CheckBox1->setChecked(true);
        split.Edtnewzcbh_pl->setText("ZC0100");
        fillTarget(split);
        split.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList({"确实要将该资产批量拆分成4个资产吗？",
                                                "拆分后的新资产编号：ZC0102 重复，请检查！"}));
        // The number field is moved to the colliding number, the dialog is not accepted, and only
        // the two inserted rows exist with ZC0001 still at 5.
        QCOMPARE(split.Edtnewzcbh_pl->text(), QStringLiteral("ZC0102"));
        QCOMPARE(split.result(), int(QDialog::Rejected));
        QCOMPARE(stored("SELECT COUNT(*) FROM zcinfo"), 2);
        QCOMPARE(stored("SELECT zcsl FROM zcinfo WHERE zcbh = 'ZC0001'"), 5);
    }

    // With depreciation booked the notice comes once the split is committed (another
    // workstation already sees it), then the success; the main grid shows both rows.
    void depreciationNoticeAfterTheCommit()
    {
        // Booked depreciation of 50 leaves jz at 450; this is what brings up the depreciation
        // notice.
        Execute("UPDATE zcinfo SET ljzj = 50, jz = 450");
        QString error;
        // A second connection named other sees only committed data, standing in for another
        // workstation.
        QVERIFY2(Db::open(TestDatabase::connectionParams(m_db.name()), &error, "other"), qPrintable(error));
        MessagesRecorder messages;
        QList<int> seenByOther;
        // Each message reads ZC0001's quantity through the other connection: 5 while the question
        // is open, then 5 - 2 = 3 at the notice and at the success, which proves the notice comes
        // after the commit.
        messages.setOnMessage([&](const RecordedMessage &) {
            seenByOther << QueryValue("SELECT zcsl FROM zcinfo WHERE zcbh = 'ZC0001'", {},
                                      Db::database("other"))
                               .toInt();
        });
        TfrmMain main;
        ShowRegister(main, "ZC0001");
        OnModal<Tfrmzcgl_chaifen>([&](Tfrmzcgl_chaifen *split) {
            split->Edtcfsl->setText("2");
            split->Edtnewzcbh->setText("ZC0100");
            fillTarget(*split);
            split->BtnSaveClick();
        });
        // Opens the split through the menu command instead of F7.
        main.command(QStringLiteral("Menu_zcgl_chaifen"))->trigger();
        Db::close("other");
        QCOMPARE(messages.texts(),
                 QStringList({"确实要拆分当前资产吗？",
                              "拆分的资产有计提折旧，请保存后重新进行计提折旧计算！", "当前资产拆分成功！"}));
        QCOMPARE(seenByOther, QList<int>({5, 3, 3}));
        // The remaining asset's jz reads back unchanged at 450, with four decimals.
        QCOMPARE(QueryValue("SELECT jz FROM zcinfo WHERE zcbh = 'ZC0001'").toString(),
                 QStringLiteral("450.0000"));
        QCOMPARE(stored("SELECT zcsl FROM zcinfo WHERE zcbh = 'ZC0100'"), 2);
        QVERIFY(main.DBGridEh1->goToId(IdOf("ZC0100")));
        // The grid's footer sum of zcsl is 3 + 2 = 5 once both rows show.
        QCOMPARE(main.DBGridEh1->footerTotals().sum("zcsl"), Money::fromInt(5));
    }
};

QTEST_MAIN(TestSplitWindow)
#include "tst_splitwindow.moc"
