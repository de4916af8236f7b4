// The disposal records list and the archive of disposed cards on the real database: the command
// that opens the list, reinstatement and delete through the window, the archive opened from a
// record (and unfiltered from an empty list), its photos, and its export read back by LibreOffice.
#include "assetrequests.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "disposalfixture.h"
#include "disposalrecords.h"
#include "messages.h"
#include "movementfixture.h"
#include "recordlisttesting.h"
#include "registerevents.h"
#include "reinstatement.h"
#include "sofficeconvert.h"
#include "testdatabase.h"
#include "tfrmzcgl_zcql_info.h"
#include "tfrmzcgl_zcql_info_history.h"
#include "urlrecorder.h"
#include "windowrequests.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace lumora;

// init resets the database and signs in before disposing three cards. The m_ fields keep the ids
// test::Dispose returned, and the tests use them to select a row with grid()->goToId.
class TestDisposalRecordsWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;
    qint64 m_first = 0;  // X, archived first
    qint64 m_second = 0; // X again
    qint64 m_other = 0;  // Y

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registers the commands and the report folder once for the whole program.
        test::ProvideMovementLists();
    }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        test::SignInAsAdministrator();
        // Three disposals: X twice (its number reused in between), Y once.
        Execute("UPDATE baseset SET zcid_first = 'ZC', zcid_mid = '0000', zcid_last = ''");
        // The three cards differ in model (A-1, B-2, C-3), and the tests use that to tell the
        // disposals apart.
        m_first = test::Dispose(test::FullCard("X", "电脑", "A-1"), "QL202601010001");
        m_second = test::Dispose(test::FullCard("X", "电脑", "B-2"), "QL202602010001");
        m_other = test::Dispose(test::FullCard("Y", "椅子", "C-3"), "QL202603010001");
    }
    void cleanupTestCase() { m_database.drop(); }

    void theCommandOpensTheList()
    {
        // The list opens with the three disposals made in init.
        QCOMPARE((test::OpenedList<Tfrmzcgl_zcql_info>(DisposalRecordsRequest{})),
                 (std::pair{QStringLiteral("资产清理情况查询"), 3}));
    }

    void toolBarKeepsItsOrder()
    {
        Tfrmzcgl_zcql_info window;
        QStringList texts;
        // Separators are skipped, so the comparison covers only the order of the named actions.
        for (const QAction *action : window.toolBar()->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        QCOMPARE(texts, (QStringList{"查找(&S)", "全部(&A)", "恢复(&R)", "删除(&D)", "导出Excel(&E)",
                                     "历史记录(&H)", "打印(&P)", "报表设计(&G)", "关闭(&X)"}));
    }

    void reinstatementUnderANewNumberWarnsAndAnnouncesTheAsset()
    {
        // A live asset already holds X, so the reinstated card needs a new number. ZC0004 exists,
        // and the expected number is ZC0005.
        test::InsertAsset("X", "电脑");
        test::InsertAsset("ZC0004", "桌子");
        Tfrmzcgl_zcql_info window;
        window.show();
        QVERIFY(window.grid()->goToId(m_second));
        QSignalSpy announced(&RegisterEvents::instance(), &RegisterEvents::assetsChanged);
        MessagesRecorder messages;
        QVERIFY(window.runCommand("TBtnRecove"));
        // Three messages in order: the question, the renumber notice and the success message.
        QCOMPARE(messages.texts(),
                 (QStringList{DisposalRecords::ReinstateQuestion("X", "电脑"),
                              Reinstatement::RenumberedMessage("ZC0005").text, "该清理资产恢复成功！"}));
        QCOMPARE(messages.messages.value(1).message.caption, QStringLiteral("资产编号重新赋值"));
        const qint64 id = QueryValue("SELECT id FROM zcinfo WHERE zcbh = 'ZC0005'").toLongLong();
        // The reinstated asset is the B-2 card of m_second, not A-1.
        QCOMPARE(QueryValue("SELECT ggxh FROM zcinfo WHERE id = ?", {id}).toString(), QStringLiteral("B-2"));
        // One announcement, carrying only the new asset's id.
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().first().value<QList<qint64>>(), QList<qint64>{id});
        // The reinstated disposal leaves the list, so three rows become two.
        QCOMPARE(window.model()->rowCount(), 2);
    }

    void aRefusedReinstatementStoresNothing()
    {
        test::InsertAsset("X", "电脑");
        test::InsertAsset("ZCX01", "桌子");
        // The snapshot taken here must compare equal afterwards, so the refusal stores nothing.
        const QStringList before = test::Snapshot();
        Tfrmzcgl_zcql_info window;
        window.show();
        QVERIFY(window.grid()->goToId(m_first));
        MessagesRecorder messages;
        QVERIFY(window.runCommand("TBtnRecove"));
        QCOMPARE(messages.texts().value(1), Reinstatement::NoNumberMessage("X").text);
        // Only the question and the refusal appear, with no success message.
        QCOMPARE(messages.texts().size(), 2);
        QCOMPARE(test::Snapshot(), before);
    }

    void deleteAsksAndRemovesOnlyItsOwnCard()
    {
        test::InsertAsset("X", "电脑");
        test::InsertPhoto("X");
        Tfrmzcgl_zcql_info window;
        window.show();
        // m_first is the A-1 card. After the delete, only the B-2 card of X remains in qlzcinfo,
        // and the photo of X stays.
        QVERIFY(window.grid()->goToId(m_first));
        MessagesRecorder messages;
        QVERIFY(window.runCommand("TBtnDelete"));
        QCOMPARE(messages.texts().value(0), DisposalRecords::DeleteQuestion("电脑", "2026-12-01"));
        QCOMPARE(test::Count("SELECT COUNT(*) FROM qlzcinfo WHERE zcbh = 'X'"), 1);
        QCOMPARE(QueryValue("SELECT ggxh FROM qlzcinfo WHERE zcbh = 'X'").toString(), QStringLiteral("B-2"));
        QCOMPARE(test::Count("SELECT COUNT(*) FROM zctp"), 1);
        QCOMPARE(window.model()->rowCount(), 2);
    }

    void historyOpensTheArchiveOfTheCurrentNumber()
    {
        Tfrmzcgl_zcql_info window;
        window.show();
        QVERIFY(window.grid()->goToId(m_second));
        // The footers: the list's count under its label, the archive's likewise.
        QCOMPARE(window.grid()->footerText(0), QStringLiteral("合计："));
        QCOMPARE(window.grid()->footerText(1), QStringLiteral("3"));
        QStringList archiveFooter;
        QString title;
        bool popupEmpty = false;
        int filtered = -1;
        int all = -1;
        // Registered before the command, so the handler runs while the modal archive is open.
        test::OnModal<Tfrmzcgl_zcql_info_history>([&](Tfrmzcgl_zcql_info_history *archive) {
            title = archive->windowTitle();
            popupEmpty = archive->grid()->popupMenu()->isEmpty();
            filtered = archive->model()->rowCount();
            archiveFooter = {archive->grid()->footerText(0), archive->grid()->footerText(1)};
            // Refresh inside the archive drops the filter, and all three cards appear.
            archive->runCommand("TBtnRefresh");
            all = archive->model()->rowCount();
        });
        QVERIFY(window.runCommand("TBtnHistory"));
        QCOMPARE(title, QStringLiteral("已清理的历史资产"));
        QVERIFY(popupEmpty);
        // The filter on X finds both of its archived cards.
        QCOMPARE(filtered, 2);
        QCOMPARE(archiveFooter, (QStringList{"数据记录：", "2"}));
        QCOMPARE(all, 3);

        // From an empty list: the whole archive.
        Execute("DELETE FROM zc_ql");
        QVERIFY(window.runCommand("TBtnRefresh"));
        test::OnModal<Tfrmzcgl_zcql_info_history>(
            [&](Tfrmzcgl_zcql_info_history *archive) { filtered = archive->model()->rowCount(); });
        QVERIFY(window.runCommand("TBtnHistory"));
        QCOMPARE(filtered, 3);
    }

    void theArchiveShowsPhotosReadOnly()
    {
        std::optional<AssetPhotosRequest> opened;
        CommandTable::instance().provide<AssetPhotosRequest>(
            [&](const AssetPhotosRequest &request, const CommandContext &) { opened = request; });
        // An archive opened for Y.
        Tfrmzcgl_zcql_info_history archive("Y");
        archive.show();
        MessagesRecorder messages;
        QVERIFY(archive.runCommand("ToolButton1"));
        // Without a photo, only the message appears and no request is made.
        QCOMPARE(messages.texts(), QStringList{"没有该资产的图片信息！"});
        QVERIFY(!opened);

        // Once a photo exists, the request goes out for Y and is marked read-only.
        test::InsertPhoto("Y");
        QVERIFY(archive.runCommand("ToolButton1"));
        QVERIFY(opened);
        QCOMPARE(opened->zcbh, QStringLiteral("Y"));
        QVERIFY(opened->readOnly);
        CommandTable::instance().withdraw<AssetPhotosRequest>();
    }

    void emptyListRefusesBeforeTheRight_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("reinstate") << "TBtnRecove"
                                   << "表格内没有准备要恢复的资产数据！";
        QTest::newRow("delete") << "TBtnDelete"
                                << "表格内没有要删除的资产清理数据！";
        QTest::newRow("print") << "pop_print_zcqlinfo"
                               << "表格内没有要打印的资产清理情况数据！";
        QTest::newRow("export") << "TBtnExport"
                                << "没有要导出的资产清理数据！";
    }
    void emptyListRefusesBeforeTheRight()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        Execute("DELETE FROM zc_ql");
        // Both rights are withdrawn, yet the empty-list message still comes, so emptiness is
        // checked before the right.
        Execute("UPDATE operator SET zcgl_zcql_info_restore = 0, zcgl_zcql_info_del = 0");
        Tfrmzcgl_zcql_info window;
        window.show();
        QCOMPARE(test::MessagesOf(window, command), QStringList{message});
    }

    void listReportCarriesTheCompanyLine()
    {
        Execute("UPDATE baseset SET gs_name = '某某单位'");
        Tfrmzcgl_zcql_info window;
        window.show();
        QStringList messages;
        const std::optional<QString> text = test::PrintedText(window, "pop_print_zcqlinfo", &messages);
        // No message may replace the preview. A nullopt text only means that pdftotext is missing.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        if (!text)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Both sides use the same KC normalization, so the compatibility characters that PDF text
        // extraction can produce still match.
        for (const QString expected :
             {"制表单位：某某单位", "资产清理情况表", "A-1", "B-2", "C-3", "共3条记录"})
            QVERIFY2(text->contains(QString(expected).normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + *text));
    }

    void archiveExportReadBackBySoffice()
    {
        // Only four card columns stay visible, so the export has exactly these four columns.
        Execute("UPDATE fieldshow SET is_show = 0 WHERE table_name = 'zcinfo' AND field_name NOT IN "
                "('zcbh', 'zcmc', 'ggxh', 'zcsl')");
        Tfrmzcgl_zcql_info_history archive("X");
        archive.show();
        QTemporaryDir dir;
        const QString file = dir.filePath("archive.xlsx");
        DialogsRecorder dialogs;
        // The file dialog answers with the file, and No answers the "open now?" question.
        // UrlRecorder catches any attempt to open a URL.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        test::UrlRecorder urls;
        QVERIFY(archive.runCommand("TBtnExport"));
        // No question before the file is chosen.
        QCOMPARE(messages.texts(), QStringList{"数据导出成功！现在要打开查看吗？"});
        // The suggested path is the Excel folder with the archive's title as the file name.
        QVERIFY(dialogs.last().dir.endsWith("Excel/已清理的历史资产.xlsx"));

        const std::optional<QStringList> lines = test::SofficeCsvLines(file, dir.path());
        if (!lines)
            QSKIP("soffice (LibreOffice) is not installed");
        // One row for each archived X card, with the fixture's quantity of 3.
        QCOMPARE(*lines,
                 (QStringList{"资产编号,资产名称,规格型号,资产数量", "X,电脑,A-1,3", "X,电脑,B-2,3"}));

        // An empty archive says so and writes nothing.
        Execute("DELETE FROM qlzcinfo");
        // After refresh, the archive is empty, and the export refuses with its own message.
        QVERIFY(archive.runCommand("TBtnRefresh"));
        messages.clear();
        QVERIFY(archive.runCommand("TBtnExport"));
        QCOMPARE(messages.texts(), QStringList{"没有要导出的清理历史资产数据！"});
    }
};

// QTEST_MAIN, because the windows under test need a widget application.
QTEST_MAIN(TestDisposalRecordsWindow)
#include "tst_disposalrecordswindow.moc"
