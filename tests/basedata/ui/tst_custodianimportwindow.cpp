// The custodian import window: choosing the workbook, the refusals and success it shows, the
// progress of a large import, an import run again after a conflict, the template and the right
// that guards the window.
#include "conflictsweep.h"
#include "db.h"
#include "messages.h"
#include "dialogs.h"
#include "importwindow.h"
#include "openimporttemplate.h"
#include "session.h"
#include "testdatabase.h"
#include "testimport.h"
#include "tfrmbmygzl_in_excel.h"
#include "urlrecorder.h"
#include "windowtesting.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumora;
using namespace lumora::test;

class TestCustodianImportWindow : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    QTemporaryDir m_dir;

    // Writes rows into a workbook named name inside m_dir and returns its path; the first row is
    // the header the window reads the column names from.
    QString workbook(const QString &name, const TestSheetRows &rows) { return TestWorkbookIn(m_dir.path(), name, rows); }

    // Counts the rows of bgry, the table the import fills; init empties it, so each case starts
    // from 0.
    static int staffCount() { return QueryValue("SELECT COUNT(*) FROM bgry").toInt(); }

private slots:
    // The database is created once for the whole run; init only resets it before each case.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // The session is set to "系统管理员" before each case because the window and
        // OpenCustodianImport read the current operator.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    // With the path box left empty, the OK button gives one information reminder and nothing else.
    void noWorkbookChosen()
    {
        MessagesRecorder messages;
        Tfrmbmygzl_in_excel window;
        QCOMPARE(window.windowTitle(), QStringLiteral("保管人员资料Excel导入"));
        window.BtnokClick();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QCOMPARE(messages.last().message.text, QStringLiteral("请选择要导入数据的外部EXCEL文件！"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Information);
    }

    // Five rows come in: the header, then 甲, 乙, an empty row and 丙. The expected "4" counts every
    // row beneath the header, the empty one included.
    void choosingShowsTheRowCount()
    {
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        const QString path = workbook("count.xlsx", {{"姓名"}, {"甲"}, {"乙"}, {""}, {"丙"}});
        Tfrmbmygzl_in_excel window;
        window.show();
        // The answer is queued before the click because BitBtn1Click asks the file dialog while it
        // runs and takes the queued path as the choice.
        dialogs.answerNext(path);
        window.BitBtn1Click();
        QCOMPARE(dialogs.last().caption, QStringLiteral("请选择相应的Excel文件"));
        QVERIFY(dialogs.last().filter.contains(QStringLiteral("*.xls")));
        QCOMPARE(window.Edtexcelpath->text(), path);
        QVERIFY(window.Lblcount->isVisible());
        QCOMPARE(window.Lblcount->text(), QStringLiteral("4"));
        QVERIFY(messages.isEmpty());
    }

    // One window is used for a refused import and then a good one, to show that a refusal leaves
    // the window ready for another try.
    void importAndRefusal()
    {
        MessagesRecorder messages;
        Tfrmbmygzl_in_excel window;
        window.show();
        QSignalSpy imported(&window, &SpreadsheetImportDialog::rowsImported);

        window.Edtexcelpath->setText(workbook("bad.xlsx", {{"编号", "姓名"}, {"1", "甲"}, {"2", ""}}));
        window.BtnokClick();
        // Row numbers count the header as row 1, so the empty name in the third workbook row is
        // reported as 第3行. Nothing is written (staffCount stays 0), so a single bad row refuses
        // the whole sheet.
        QCOMPARE(messages.texts(), QStringList{"要导入的EXCEL数据中，第3行的姓名栏为空，不能导入！"});
        QCOMPARE(window.Lblhint->text(), QStringLiteral("准备导入的数据不正确，请检查..."));
        QCOMPARE(window.ProgressBar1->value(), 0);
        QVERIFY(!window.Edtexcelpath->text().isEmpty()); // kept for another try
        QCOMPARE(staffCount(), 0);

        // The third row has no 编号 but has a name, and it is still imported: only the name is
        // checked, so 3 rows go in.
        messages.clear();
        window.Edtexcelpath->setText(workbook("good.xlsx", {{"编号", "姓名"}, {"1", "甲"}, {"2", "乙"}, {"", "丙"}}));
        window.BtnokClick();
        QCOMPARE(messages.texts(), QStringList{"数据导入成功！本次共导入数据 3 条。"});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QCOMPARE(window.Lblhint->text(), QStringLiteral("导入进度："));
        // After success the window resets itself: the path is cleared and the row count is hidden
        // and set back to "0".
        QVERIFY(window.Edtexcelpath->text().isEmpty());
        QVERIFY(!window.Lblcount->isVisible());
        QCOMPARE(window.Lblcount->text(), QStringLiteral("0"));
        QCOMPARE(staffCount(), 3);
        QCOMPARE(window.importedRows(), 3);
        // The spy was attached before the refused attempt, so a count of 1 shows rowsImported
        // fires only for the import that succeeded.
        QCOMPARE(imported.count(), 1);
    }

    // A workbook that has only its header shows no message at all. A file that cannot be read as a
    // workbook gives one "错误" message naming the file.
    void headerOnlyAndUnreadable()
    {
        MessagesRecorder messages;
        Tfrmbmygzl_in_excel window;
        window.Edtexcelpath->setText(workbook("header.xlsx", {{"编号", "姓名"}}));
        window.BtnokClick();
        QVERIFY(messages.isEmpty());

        // The file has an Excel extension but holds plain text, so reading it fails rather than
        // yielding rows.
        const QString broken = m_dir.filePath(QStringLiteral("broken.xls"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
        file.close();
        window.Edtexcelpath->setText(broken);
        window.BtnokClick();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QStringLiteral("错误"));
        QVERIFY(messages.last().message.text.contains(QStringLiteral("broken.xls")));
        QCOMPARE(staffCount(), 0);
    }

    // Above one insert chunk the rows still go in one piece, the window's own bar moving chunk by
    // chunk; no window of its own shows the progress.
    void largeImportMovesTheWindowsBar()
    {
        // A header plus 2500 rows whose numbers are padded to five digits (i = 1 gives "P00001"),
        // all in the department "总部".
        TestSheetRows rows{{"编号", "姓名", "部门"}};
        const int count = 2500;
        for (int i = 1; i <= count; ++i)
            rows.append({QStringLiteral("P%1").arg(i, 5, 10, QChar(u'0')), QStringLiteral("员工%1").arg(i), "总部"});
        Tfrmbmygzl_in_excel window;
        window.show();
        QList<int> shown;
        // Records every value the window's own bar takes, in order, so the check below sees each
        // step of the bar.
        connect(window.ProgressBar1, &QProgressBar::valueChanged, &window,
                [&shown](int value) { shown << value; });
        QCOMPARE(ImportThroughWindow(window, workbook("large.xlsx", rows)),
                 QStringLiteral("数据导入成功！本次共导入数据 %1 条。").arg(count));
        // Written in chunks of 1000, the bar moves to 1000, 2000 and then 2500 (the last, short
        // chunk), and goes back to 0 once the import has succeeded.
        QCOMPARE(shown, (QList<int>{1000, 2000, 2500, 0}));
        QCOMPARE(staffCount(), count);
    }

    // Opened as the custodian list opens it: a conflict at any statement or at the commit runs the
    // import again from its first row.
    void importRunAgainAfterAConflict()
    {
        // Three rows covering a full date, an empty date with the departed flag "是", and an empty
        // number with "FALSE" as the departed flag.
        const QString path = workbook("conflicts.xlsx", {{"编号", "姓名", "录用时间", "是否离职"},
                                                         {"P1", "甲", "2020-01-02", "否"},
                                                         {"P2", "乙", "", "是"},
                                                         {"", "丙", "", "FALSE"}});
        QString told;
        SaveUnderConflicts save;
        // Each attempt of the sweep first resets the database, so an import that is run again
        // starts from empty tables.
        save.prepare = [this] { LUMORA_RESET_TEST_DATABASE(m_database); };
        // One attempt opens the window the way the list does and imports through it. The result is
        // the window's message, plus "重新读取列表" when OpenCustodianImport reports that the list
        // should be read again.
        save.save = [&] {
            told.clear();
            // The handler is registered before OpenCustodianImport runs because the window is
            // modal and the call only returns once the window has closed.
            OnModal<Tfrmbmygzl_in_excel>(
                [&](Tfrmbmygzl_in_excel *window) { told = ImportThroughWindow(*window, path); });
            const bool reload = OpenCustodianImport(nullptr);
            return told + (reload ? "\n重新读取列表" : "");
        };
        // The sweep compares what is stored after each attempt by taking snapshots of the
        // database.
        save.stored = [] { return StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(save);
        // told holds the message of the last run, and the table ends with exactly the three rows
        // of the sheet.
        QCOMPARE(told, QStringLiteral("数据导入成功！本次共导入数据 3 条。"));
        QCOMPARE(staffCount(), 3);
    }

    // The template is looked for first in the test program's folder, where it is absent, and then
    // in m_dir, where an empty file of the same name is created.
    void importTemplate()
    {
        MessagesRecorder messages;
        UrlRecorder urls;
        // The program's folder of a test has no template.
        Tfrmbmygzl_in_excel window;
        window.BtnOpenClick();
        QCOMPARE(messages.texts(),
                 QStringList{"找不到导入模板文件“保管人员资料导入模板.xls”，重新安装软件可能会解决问题。"});
        QVERIFY(urls.opened.isEmpty());

        messages.clear();
        QFile sample(m_dir.filePath(Tfrmbmygzl_in_excel::kTemplateFile));
        QVERIFY(sample.open(QIODevice::WriteOnly));
        sample.close();
        // Found, the template is handed to QDesktopServices as a local file URL, which UrlRecorder
        // takes in place of a real program.
        QVERIFY(OpenImportTemplate(Tfrmbmygzl_in_excel::kTemplateFile, nullptr, m_dir.path()));
        QVERIFY(messages.isEmpty());
        QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(sample.fileName())});

        // Nothing on the desktop takes the file (a handler that cannot be called stands for it).
        QObject noProgram;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &noProgram, "noSuchSlot");
        const bool opened = OpenImportTemplate(Tfrmbmygzl_in_excel::kTemplateFile, nullptr, m_dir.path());
        // The recorder's handler is put back before the checks, so that a failed check cannot
        // leave the "file" scheme pointing at noProgram after it is destroyed.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");
        // QDesktopServices::openUrl fails when the registered handler's slot cannot be invoked, so
        // OpenImportTemplate returns false and shows the message about the missing program.
        QVERIFY(!opened);
        QCOMPARE(messages.texts(),
                 QStringList{"无法打开导入模板文件“保管人员资料导入模板.xls”，请检查本机是否装有能打开它的程序。"});
    }

    void deliveredTemplateReadsAsAnImport()
    {
        // The template shipped in the source tree's data folder must itself import without a
        // refusal: exactly one message, beginning with the success text.
        const QString path = TestDatabase::sourceDir() + QStringLiteral("/data/") + Tfrmbmygzl_in_excel::kTemplateFile;
        QVERIFY(QFile::exists(path));
        MessagesRecorder messages;
        Tfrmbmygzl_in_excel window;
        window.Edtexcelpath->setText(path);
        window.BtnokClick();
        QCOMPARE(messages.count(), 1);
        QVERIFY2(messages.last().message.text.startsWith(QStringLiteral("数据导入成功！")),
                 qPrintable(messages.last().message.text));
        QVERIFY(staffCount() > 0);
    }

    void rightGuardsTheWindow()
    {
        MessagesRecorder messages;
        // The new operator row sets only czy and pass, so its rights come from the column
        // defaults; the refusal below shows the import right is off for it.
        Execute("INSERT INTO operator (czy, pass) VALUES ('无权限', '')");
        Session::instance().CurrentOperator = QStringLiteral("无权限");
        // Without the right, OpenCustodianImport returns false and shows only the refusal, without
        // opening the window.
        QVERIFY(!OpenCustodianImport(nullptr));
        QCOMPARE(messages.texts(), QStringList{"对不起，您没有这个权限！"});

        // With the right the window opens; closed at once, it imported nothing.
        messages.clear();
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
        // A zero-delay timer fires once the modal window's event loop runs and closes whatever
        // modal widget is active. The false return then shows that closing without importing
        // reports nothing to reload.
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QVERIFY(!OpenCustodianImport(nullptr));
        QVERIFY(messages.isEmpty());
    }
};

QTEST_MAIN(TestCustodianImportWindow)
#include "tst_custodianimportwindow.moc"
