// The return dialog on the real database: a lend refused a second time by each of the three ways
// in (asset box, picker, selector), the save that leaves the dialog ready for the next return, a
// lend gone before the save, and the voucher's company line and number.
#include "assetrequests.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "fixedclock.h"
#include "messages.h"
#include "movementfixture.h"
#include "movementscommands.h"
#include "queryrowsmodel.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "returnentry.h"
#include "scratchdb.h"
#include "session.h"
#include "testdatabase.h"
#include "tfrmzcgl_zcgh.h"
#include "tfrmzcgl_zcgh_hireoutinfo.h"
#include "tfrmzcgl_zcgh_select.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

namespace {

// Drives the return dialog, its lend picker and its selector against the real database, plus the
// scratch database that holds the return basket, tempzcgh. init connects the scratch file created
// once in initTestCase, adds two assets with three open lends (two of them on ZC001), and keeps
// the lend ids so tests can move grids to a chosen lend. Type imitates typing a code and pressing
// Enter; makePicker and makeSelector return owned objects, so tests drive those two without a
// modal loop. FixedClock pins the day that return numbers carry, and recorders capture messages
// and previews.
const QString kTyped = QStringLiteral("该资产已经在欲还资产表格内了，不能重复输入！");
// The picker and the selector refuse with this text; the asset box refuses with kTyped.
const QString kPicked = QStringLiteral("该资产已经在欲还资产表格内了，不能重复选择！");

void Type(Tfrmzcgl_zcgh &dialog, const QString &text)
{
    // Calling EdtzcbhEnter directly stands in for the Enter key; the tests expect the box to be
    // empty afterwards, whether the code was added or refused.
    dialog.Edtzcbh->setText(text);
    dialog.EdtzcbhEnter();
}

} // namespace

class TestReturnWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    // The scratch file lives for the whole run, because each init connects to it again.
    QTemporaryDir m_folder;
    // These are the ids of the lends inserted by init: m_first and m_second are both on ZC001, and
    // m_printer is on ZC002.
    qint64 m_first = 0;
    qint64 m_second = 0;
    qint64 m_printer = 0;

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterMovementsCommands(CommandTable::instance());
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
        QString error;
        // The scratch file is created once here; cleanupTestCase disconnects from it before
        // dropping the main database.
        QVERIFY2(CreateScratchFile(m_folder.filePath(kScratchFileName), &error), qPrintable(error));
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // Basket queries go through TempDb(), and they need this connection in every test.
        QCOMPARE(ConnectTempDb(m_folder.path()), ScratchStatus::Connected);
        test::InsertAsset(QStringLiteral("ZC001"), QStringLiteral("电脑"));
        test::InsertAsset(QStringLiteral("ZC002"), QStringLiteral("打印机"));
        m_first = test::InsertLend(QStringLiteral("ZC001"), 1, QStringLiteral("JC202612010001"));
        m_second = test::InsertLend(QStringLiteral("ZC001"), 2, QStringLiteral("JC202612010002"));
        m_printer = test::InsertLend(QStringLiteral("ZC002"), 1, QStringLiteral("JC202612010003"));
    }
    void cleanupTestCase()
    {
        DisconnectTempDb();
        m_database.drop();
    }

    void theMenuOpensAnEmptyBasket()
    {
        // A leftover basket row is written to the scratch table first, so the empty basket checked
        // below shows that opening from the menu clears it.
        Execute(QStringLiteral("INSERT INTO tempzcgh (id, zcbh, gh_id) VALUES (1, 'OLD', 'GH202612140001')"),
                {}, TempDb());
        // With the day fixed and no return saved yet, the expected number is the prefix, the
        // clock's day and counter 0001.
        test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        int rows = -1;
        QString number;
        test::OnModal<Tfrmzcgl_zcgh>([&](Tfrmzcgl_zcgh *dialog) {
            rows = dialog->basketModel()->rowCount();
            number = dialog->returnNumber();
        });
        QVERIFY(CommandTable::instance().open(ReturnRequest{0}, {}).has_value());
        QCOMPARE(rows, 0);
        QCOMPARE(number, QStringLiteral("GH202612140001"));
    }

    void aLendIsRefusedTwiceInEachWay()
    {
        Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromMenu);
        dialog.show();
        MessagesRecorder messages;

        // The asset box: one lend found is added, the same again refused.
        Type(dialog, QStringLiteral("ZC002"));
        QVERIFY(messages.isEmpty());
        QCOMPARE(dialog.basketModel()->rowCount(), 1);
        // Typing the same code again is refused with the typed-entry text, and the box is cleared.
        Type(dialog, QStringLiteral("ZC002"));
        QCOMPARE(messages.texts(), QStringList{kTyped});
        QVERIFY(dialog.Edtzcbh->text().isEmpty());

        // The picker stays open on a refusal.
        {
            // With std::nullopt the picker lists all three open lends; the owned object is
            // destroyed at the end of the block.
            const auto owned = dialog.makePicker(std::nullopt);
            Tfrmzcgl_zcgh_hireoutinfo &picker = *owned;
            picker.show();
            QCOMPARE(picker.model()->rowCount(), 3);
            // The ZC002 lend is already in the basket, so saving it is refused with the
            // picked-entry text and the picker stays visible.
            QVERIFY(picker.DBGridEh1->goToId(m_printer));
            picker.BtnSaveClick();
            QCOMPARE(messages.texts().last(), kPicked);
            QVERIFY(picker.isVisible());
            // Another lend of an asset already in the basket is a row of its own.
            QVERIFY(picker.DBGridEh1->goToId(m_first));
            picker.BtnSaveClick();
            QVERIFY(!picker.isVisible());
        }
        // The basket now holds the ZC002 lend and m_first.
        QCOMPARE(dialog.basketModel()->rowCount(), 2);

        // The selector.
        {
            const auto owned = dialog.makeSelector();
            Tfrmzcgl_zcgh_select &selector = *owned;
            selector.show();
            // m_first is already in the basket, so the selector refuses it. m_second is on the
            // same asset but is a different lend, so it is added: the check is per lend, not per
            // asset code.
            QVERIFY(selector.DBGridEh1->goToId(m_first));
            selector.BtnAddClick();
            QCOMPARE(messages.texts().last(), kPicked);
            QVERIFY(selector.DBGridEh1->goToId(m_second));
            selector.BtnAddClick();
            // There are three messages in all, one typed refusal and two picked refusals, so
            // adding m_second raised none.
            QCOMPARE(messages.texts().size(), 3);
        }
        QCOMPARE(dialog.basketModel()->rowCount(), 3);
        // The scratch table count matches the model, so each accepted entry is written to tempzcgh
        // when it is added.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM tempzcgh"), TempDb()), 3);
    }

    void anAssetWithTwoLendsOpensThePicker()
    {
        Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromMenu);
        dialog.show();
        int offered = -1;
        // ZC001 has two open lends, so typing it opens the picker modally with just those two; the
        // callback picks m_second.
        test::OnModal<Tfrmzcgl_zcgh_hireoutinfo>([&](Tfrmzcgl_zcgh_hireoutinfo *picker) {
            offered = picker->model()->rowCount();
            QVERIFY(picker->DBGridEh1->goToId(m_second));
            picker->BtnSaveClick();
        });
        Type(dialog, QStringLiteral("ZC001"));
        QCOMPARE(offered, 2);
        QVERIFY(dialog.Edtzcbh->text().isEmpty());
        QCOMPARE(dialog.basketModel()->rowCount(), 1);
        QCOMPARE(dialog.basketModel()->rowId(0), m_second);

        MessagesRecorder messages;
        // A code with no open lend gives the not-found message.
        Type(dialog, QStringLiteral("没有的"));
        QCOMPARE(messages.texts(), QStringList{"没有找到符合该条件的资产信息！"});
    }

    void saveLeavesTheDialogReadyForTheNext()
    {
        test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromMenu);
        dialog.show();
        Type(dialog, QStringLiteral("ZC002"));
        MessagesRecorder messages;
        // The first save is refused because zxr is empty; the second succeeds once zxr is filled.
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList{"请填写注销人！"});
        dialog.Edtzxr->setText(QStringLiteral("赵六"));
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts().last(), QStringLiteral("资产归还登记成功！"));
        // After a successful save the dialog stays open with the basket and zxr emptied, and it
        // draws counter 0002 for the same fixed day.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.basketModel()->rowCount(), 0);
        QVERIFY(dialog.Edtzxr->text().isEmpty());
        QCOMPARE(dialog.returnNumber(), QStringLiteral("GH202612140002"));
        // The save removed the returned lend from zc_jc.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_jc WHERE id = %1").arg(m_printer)), 0);
        // Saving the now empty basket gives the empty-basket message.
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts().last(), QStringLiteral("表格内还没有选择有要归还的资产！"));
    }

    void aLendGoneBeforeTheSaveKeepsTheBasket()
    {
        Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromMenu);
        dialog.show();
        Type(dialog, QStringLiteral("ZC002"));
        // The lend is deleted after it entered the basket, so the save reports it through
        // ReturnEntry::LendGone.
        Execute(QStringLiteral("DELETE FROM zc_jc WHERE id = ?"), {m_printer});
        dialog.Edtzxr->setText(QStringLiteral("赵六"));
        MessagesRecorder messages;
        dialog.BtnSaveClick();
        QCOMPARE(messages.texts(), QStringList{ReturnEntry::LendGone(QStringLiteral("ZC002")).text});
        // The refused save leaves the basket, the zxr text and zc_gh unchanged.
        QCOMPARE(dialog.basketModel()->rowCount(), 1);
        QCOMPARE(dialog.Edtzxr->text(), QStringLiteral("赵六"));
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_gh")), 0);
    }

    void voucherCarriesTheCompanyAloneAndTheNumber()
    {
        test::FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
        Execute(QStringLiteral("UPDATE baseset SET gs_name = '某某单位'"));
        Tfrmzcgl_zcgh dialog(Tfrmzcgl_zcgh::Opening::FromMenu);
        dialog.show();
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        // Printing with an empty basket is refused with its own message, and no preview appears:
        // the preview count is one after the later print.
        dialog.BtnPrintClick();
        QCOMPARE(messages.texts(), QStringList{"表格内还没有要打印的资产归还数据！"});
        Type(dialog, QStringLiteral("ZC002"));
        dialog.Edtzxr->setText(QStringLiteral("赵六"));
        dialog.BtnPrintClick();
        QCOMPARE(preview.shown().size(), 1);
        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        for (const QString expected : {"某某单位", "GH202612140001", "赵六", "打印机", "2026-12-14"})
            QVERIFY2(text.contains(QString(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + text));
        // The voucher shows the company name alone, without the prefix that the list report puts
        // before it.
        QVERIFY(!text.contains(QStringLiteral("制表单位")));
        // Printing saved nothing.
        QCOMPARE(test::Count(QStringLiteral("SELECT COUNT(*) FROM zc_gh")), 0);
    }
};

QTEST_MAIN(TestReturnWindow)
#include "tst_returnwindow.moc"
