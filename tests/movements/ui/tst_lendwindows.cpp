// The lend windows as the operator meets them: the register's command opens the single lend or
// the batch over its basket, the saves with their messages and locked state, the vouchers on
// paper, the basket's pop-up commands and its emptying on close, and the kinds not there yet.
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "fixedclock.h"
#include "gridtableview.h"
#include "messages.h"
#include "movementscommands.h"
#include "optionaldateedit.h"
#include "printtesting.h"
#include "registertesting.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "shellfixture.h"
#include "testdatabase.h"
#include "tfrmmain.h"
#include "tfrmzcgl_zcjc.h"
#include "tfrmzcgl_zcjc_batch.h"
#include "windowtesting.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

const QDate kToday(2026, 5, 31);

int stored(const char *sql)
{
    return QueryValue(QString::fromUtf8(sql)).toInt();
}

int basketRows()
{
    QSqlQuery query(TempDb());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM tempzcjc"));
    return query.next() ? query.value(0).toInt() : -1;
}

void fillLend(QLineEdit *jybm, QLineEdit *jysl, const QString &quantity)
{
    jybm->setText(QStringLiteral("财务部"));
    jysl->setText(quantity);
}

} // namespace

class TestLendWindows : public QObject {
    Q_OBJECT

    TestDatabase m_db;
    ShellFixture m_fx;
    std::unique_ptr<FixedClock> m_clock;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_db);
        m_fx.databaseName = m_db.name();
        RegisterMovementsCommands(CommandTable::instance());
        SetReportFolder(DeliveredReports());
    }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_db);
        m_fx.start();
        QVERIFY(m_fx.openTestDatabase());
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        QSqlQuery(TempDb()).exec(QStringLiteral("DELETE FROM tempzcjc"));
        m_clock = std::make_unique<FixedClock>(QDateTime(kToday, QTime(9, 0)));
        Execute("UPDATE baseset SET gs_name = '某某公司'");
        for (const char *zcbh : {"ZC001", "ZC002", "ZC003"})
            Execute("INSERT INTO zcinfo (zcbh, zcmc, ggxh, sybm, syqk, zcsl) VALUES (?, ?, 'T-1', '办公室', "
                    "'在用', 5)",
                    {QString::fromUtf8(zcbh), QStringLiteral("电脑") + QString::fromUtf8(zcbh).right(1)});
    }

    void cleanup()
    {
        m_clock.reset();
        DisconnectTempDb();
        m_fx.stop();
    }
    void cleanupTestCase()
    {
        SetReportFolder({});
        m_db.drop();
    }

    // "资产借出" on the current asset: the new lend, its fields from the register, a number
    // proposed for the lend date and again for another date.
    void commandOpensTheLendOnTheCurrentAsset()
    {
        Execute("INSERT INTO zc_jc (zcbh, jc_id) VALUES ('ZC009', 'JC202605300004')");
        MessagesRecorder messages;
        TfrmMain main;
        ShowRegister(main, "ZC002");
        QStringList shown;
        OnModal<Tfrmzcgl_zcjc>([&](Tfrmzcgl_zcjc *lend) {
            shown << lend->windowTitle() << lend->Edtzcbh->text() << lend->Edtzcmc->text()
                  << lend->Edtjcbm->text() << lend->Edtzcsl->text() << lend->fields.Edtjysl->text()
                  << lend->BtnSave->text() << QString::number(lend->BtnPrint->isEnabled())
                  << QString::number(lend->Btnfirst->isVisible()) << lend->lendNumber();
            lend->fields.DTjcrq->setDate(kToday.addDays(-1));
            shown << lend->lendNumber();
        });
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        QCOMPARE(shown, QStringList({"资产借出登记", "ZC002", "电脑2", "办公室", "5", "1", "借出(&S)", "0",
                                     "0", "JC202605310001", "JC202605300005"}));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('|')));
    }

    // A save that passes locks the window and enables the voucher, which prints the saved lend
    // alone despite an identical one, a quote in its values and the company name alone.
    void savedLendPrintsItsVoucher()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        Execute("INSERT INTO zc_jc (zcbh, jcrq, jcr, jybm, jysl, jc_id) VALUES ('ZC001', '2026-05-31', "
                "'O''Neil', '财务部', 2,"
                " 'JC202605310001')");
        MessagesRecorder messages;
        ReportPreviewRecorder previews;
        Tfrmzcgl_zcjc lend(IdOf("ZC001"), {{"zcbh", "ZC001"}, {"zcmc", "电脑1"}, {"zcsl", "5"}});
        fillLend(lend.fields.Edtjybm, lend.fields.Edtjysl, "2");
        lend.fields.Edtjcr->setText("O'Neil");
        lend.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList{"资产借出记录登记成功！"});
        QCOMPARE(lend.lendNumber(), QStringLiteral("JC202605310002"));
        QVERIFY(!lend.BtnSave->isEnabled());
        QVERIFY(!lend.fields.Edtjysl->isEnabled());
        QVERIFY(lend.BtnPrint->isEnabled());
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_jc WHERE zcbh = 'ZC001' AND jcr = 'O''Neil' AND jysl = 2"),
                 2);

        lend.BtnPrintClick();
        QCOMPARE(previews.shown().size(), 1);
        const std::optional<QString> text = ReportPdfText(previews.shown().first().document);
        QVERIFY(text);
        QVERIFY2(text->contains("JC202605310002") && !text->contains("JC202605310001"), qPrintable(*text));
        QVERIFY(text->contains("某某公司"));
        QVERIFY(!text->contains("制表单位："));
        QCOMPARE(text->count("ZC001"), 1);
        QVERIFY2(text->contains("O'Neil"), qPrintable(*text));
    }

    // The first refusal in the window's order, its field focused; nothing is written.
    void refusalsFocusTheirField()
    {
        MessagesRecorder messages;
        Tfrmzcgl_zcjc lend(IdOf("ZC001"), {{"zcbh", "ZC001"}, {"zcsl", "5"}});
        lend.show();
        QVERIFY(QTest::qWaitForWindowActive(&lend));
        lend.fields.Edtjybm->setText("财务部");
        lend.fields.Edtjysl->setText("6");
        lend.BtnSaveClick();
        lend.fields.DTnhrq->setOptionalDate(kToday);
        lend.BtnSaveClick();
        QCOMPARE(messages.texts(),
                 QStringList({"本次借用数量大于资产数量，不能借出！", "拟还日期不能小于和等于借出日期！"}));
        QVERIFY(lend.fields.DTnhrq->hasFocus());
        QVERIFY(lend.BtnSave->isEnabled());
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_jc"), 0);
    }

    // Three selected rows: the batch over the basket, one unticked; the save lends two under
    // one number; the print stamps them and drops the third; closing empties the basket.
    void batchOverTheBasket()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        ReportPreviewRecorder previews;
        TfrmMain main;
        ShowRegister(main, "ZC001");
        main.DBGridEh1->view()->selectAll();
        QStringList listed;
        int basketAfterPrint = -1;
        OnModal<Tfrmzcgl_zcjc_batch>([&](Tfrmzcgl_zcjc_batch *batch) {
            for (int i = 0; i < batch->ListView1->topLevelItemCount(); ++i)
                listed << batch->ListView1->topLevelItem(i)->text(0);
            batch->setTicked(1, false);
            fillLend(batch->fields.Edtjybm, batch->fields.Edtjysl, "2");
            batch->BtnSaveClick();
            batch->BtnPrintClick();
            basketAfterPrint = basketRows();
            batch->BtnExit->click();
        });
        main.command(QStringLiteral("Menu_zcgl_hireout"))->trigger();
        QCOMPARE(listed, QStringList({"ZC001", "ZC002", "ZC003"}));
        QCOMPARE(messages.texts(),
                 QStringList({"确实要批量借出表格中选中的这些资产吗？  (共计：3条)",
                              "确实要批量借出表格内选择的资产吗？", "资产批量借出登记成功！"}));
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_jc WHERE jc_id = 'JC202605310001' AND jysl = 2"), 2);
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_jc WHERE zcbh = 'ZC002'"), 0);
        QCOMPARE(basketAfterPrint, 2);
        QCOMPARE(previews.shown().size(), 1);
        QStringList printed = Column(previews.shown().first().document.data().rows(0), "jc_id");
        QCOMPARE(printed, QStringList({"JC202605310001", "JC202605310001"}));
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        QCOMPARE(basketRows(), 0);
    }

    // The pop-up commands over an empty list and a list without a highlighted row; removing
    // the current row asks, then leaves the basket.
    void popUpCommands()
    {
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::Yes);
        {
            Tfrmzcgl_zcjc_batch batch;
            batch.show();
            batch.pop_select_allClick();
            batch.pop_select_unallClick();
            batch.pop_delete_selectClick();
            batch.pop_delete_allClick();
            batch.BtnSaveClick();
            batch.reject();
        }
        QCOMPARE(messages.texts(),
                 QStringList({"表格内没有要选择的待借资产！", "表格内没有要取消的待借资产！",
                              "表格内没有要移除的待借资产！", "表格内没有要移除的待借资产！",
                              "表格内没有要准备借出的资产！"}));
        messages.clear();
        QCOMPARE(ConnectTempDb(m_fx.folder.path()), ScratchStatus::Connected);
        // Two rows of one number and name: the one removed is the one highlighted.
        QSqlQuery(TempDb()).exec(
            QStringLiteral("INSERT INTO tempzcjc (zcbh, zcmc, zcsl) VALUES ('ZC001', '电脑1', 5),"
                           " ('ZC001', '电脑1', 5), ('ZC003', '电脑3', 5)"));
        Tfrmzcgl_zcjc_batch batch;
        batch.show();
        batch.pop_delete_selectClick();
        batch.ListView1->setCurrentItem(batch.ListView1->topLevelItem(1));
        batch.pop_delete_selectClick();
        QCOMPARE(messages.texts(),
                 QStringList({"没有在表格内选取要移除的待借资产！",
                              "确实要移除当前行待借资产(资产编号：ZC001，资产名称：电脑1)吗？"}));
        QCOMPARE(batch.ListView1->topLevelItemCount(), 2);
        QCOMPARE(basketRows(), 2);
        batch.reject();
    }

    // An over-lent asset refuses the whole batch before the question, naming it.
    void overLentAssetStopsTheBatch()
    {
        Execute("INSERT INTO zc_jc (zcbh, jysl, jc_id) VALUES ('ZC002', 4, 'JC202605300001')");
        QSqlQuery(TempDb()).exec(
            QStringLiteral("INSERT INTO tempzcjc (zcbh, zcmc, zcsl) VALUES ('ZC001', '电脑1', 5),"
                           " ('ZC002', '电脑2', 5)"));
        MessagesRecorder messages;
        Tfrmzcgl_zcjc_batch batch;
        batch.show();
        fillLend(batch.fields.Edtjybm, batch.fields.Edtjysl, "2");
        batch.BtnSaveClick();
        QCOMPARE(
            messages.texts(),
            QStringList{
                "本次借用数量：2，该资产未还数量：4，两者之和已超过资产\n\n“ZC002”，“电脑2”的总资产数量：5，"
                "不能借出！\n\n请取消选择或移除该资产！"});
        QCOMPARE(stored("SELECT COUNT(*) FROM zc_jc"), 1);
        batch.reject();
    }

    // The vouchers' fields are those their sources declare, within the paper.
    void templatesHoldTheirFields()
    {
        for (const char *name : {"zcjc.rmf", "zcjc_batch.rmf"}) {
            const ReportTemplate report = LoadReportTemplate(DeliveredReports() + QString::fromLatin1(name));
            QCOMPARE(TemplateFieldProblems(report), QStringList());
        }
    }

    // Repairs are entered one at a time: a batch of them has no window, and the one provider says so.
    void aBatchOfRepairsIsNotProvided()
    {
        MessagesRecorder messages;
        QVERIFY(CommandTable::instance().open(BatchBasketRequest{MovementKind::Repair, 2}, {}));
        QCOMPARE(messages.texts(), QStringList({"该功能尚未提供。"}));
    }
};

QTEST_MAIN(TestLendWindows)
#include "tst_lendwindows.moc"
