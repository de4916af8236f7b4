// The dictionary import windows: each member's caption and template, a refusal that keeps the
// workbook, a sheet without the value column, a success that resets the window, the entry
// point the dictionary list calls, and an import run again after a conflict.
#include "conflictsweep.h"
#include "db.h"
#include "dictionaryimport.h"
#include "dictionaryimportwindow.h"
#include "importwindow.h"
#include "messages.h"
#include "testdatabase.h"
#include "testimport.h"
#include "urlrecorder.h"
#include "windowtesting.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lumora;
using namespace lumora::test;

// Fixture for the dictionary import windows: one test database shared by every test and reset
// before each one, and a temporary folder that holds the workbooks the tests write.
class TestDictionaryImportWindow : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Lives as long as the fixture, so every workbook written by any test stays in the folder
    // until the whole run ends.
    QTemporaryDir m_dir;

    // Writes the rows into the fixture's folder as a workbook, with the first row as the header,
    // and returns its path for the window's path field.
    QString workbook(const QString &name, const TestSheetRows &rows) { return TestWorkbookIn(m_dir.path(), name, rows); }

    // Counts the rows of a table. The name is spliced into the SQL because a table name cannot be
    // bound, so callers pass only fixed member table names.
    static int count(const char *table)
    {
        return QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    // Runs before each test, so row counts start from whatever that test inserts itself.
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    void membersWindows()
    {
        // Records the message boxes and URL opens instead of showing them, so clicks run without
        // blocking.
        MessagesRecorder messages;
        UrlRecorder urls;
        Tfrmcfdd_set_in_excel locations;
        QCOMPARE(locations.windowTitle(), QStringLiteral("存放地点信息Excel导入"));
        QCOMPARE(locations.objectName(), QStringLiteral("frmcfdd_set_in_excel"));
        Tfrmzcmc_set_in_excel names;
        QCOMPARE(names.windowTitle(), QStringLiteral("资产名称信息Excel导入"));
        QCOMPARE(names.objectName(), QStringLiteral("frmzcmc_set_in_excel"));

        // The program's folder of a test has no template; the message names the member's file.
        locations.BtnOpenClick();
        names.BtnOpenClick();
        QCOMPARE(messages.texts(),
                 (QStringList{"找不到导入模板文件“存放地点导入模板.xls”，重新安装软件可能会解决问题。",
                              "找不到导入模板文件“资产名称导入模板.xls”，重新安装软件可能会解决问题。"}));
        // A missing template produces only the message and no attempt to open a file.
        QVERIFY(urls.opened.isEmpty());

        // Cleared so that only the message from the OK click is compared.
        messages.clear();
        names.BtnokClick();
        QCOMPARE(messages.texts(), QStringList{"请选择要导入数据的外部EXCEL文件！"});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
    }

    void refusalThenSuccess()
    {
        MessagesRecorder messages;
        // A row already in the table, so a count of 1 after the refusal proves the refused import
        // wrote nothing.
        Execute("INSERT INTO cfdd_set (cfdd) VALUES ('办公室')");
        Tfrmcfdd_set_in_excel window;
        window.show();
        QSignalSpy imported(&window, &SpreadsheetImportDialog::rowsImported);

        // The header counts as sheet row 1, so the first "一楼" is row 2 and its repeat is row 4,
        // which are the numbers the refusal names.
        const QString repeated = workbook("repeated.xlsx", {{"存放地点"}, {"一楼"}, {"二楼"}, {"一楼"}});
        window.Edtexcelpath->setText(repeated);
        window.BtnokClick();
        QCOMPARE(messages.texts(), QStringList{"要导入的EXCEL数据中，第4行的存放地点与第2行的存放地点重复，不能导入！"});
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        QCOMPARE(window.Lblhint->text(), QStringLiteral("准备导入的数据不正确，请检查..."));
        QCOMPARE(window.ProgressBar1->value(), 0);
        QCOMPARE(window.Edtexcelpath->text(), repeated); // kept for another try
        // Still only the pre-existing row: the whole sheet is refused, not only the repeated row.
        QCOMPARE(count("cfdd_set"), 1);

        messages.clear();
        // The header differs from the first sheet's, so this window accepts more than one header
        // name for the location column.
        window.Edtexcelpath->setText(workbook("good.xlsx", {{"地点"}, {"一楼"}, {"二楼"}, {"三楼"}}));
        window.BtnokClick();
        QCOMPARE(messages.texts(), QStringList{"数据导入成功！本次共导入数据 3 条。"});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
        QVERIFY(window.Edtexcelpath->text().isEmpty());
        QVERIFY(!window.Lblcount->isVisible());
        QCOMPARE(window.Lblhint->text(), QStringLiteral("导入进度："));
        // The 1 existing row plus the 3 imported rows.
        QCOMPARE(count("cfdd_set"), 4);
        QCOMPARE(window.importedRows(), 3);
        // The signal fires once per successful import, and not for the refused one.
        QCOMPARE(imported.count(), 1);
    }

    void sheetWithoutValueColumnOrRows()
    {
        MessagesRecorder messages;
        Tfrmzcmc_set_in_excel window;
        window.show();
        // The header carries a trailing space, and the refusal shows it does not count as the
        // "资产名称" column.
        window.Edtexcelpath->setText(workbook("other.xlsx", {{"资产名称 ", "备注"}, {"桌子", "x"}, {"椅子", "y"}}));
        window.BtnokClick();
        QCOMPARE(messages.texts(),
                 QStringList{"要导入的EXCEL数据中没有“资产名称”、“资产名称信息”、“名称”或“资产”栏，不能导入！"});
        // This refusal uses the caption "提示", while the reminders above use "提醒".
        QCOMPARE(messages.last().message.caption, QStringLiteral("提示"));
        QCOMPARE(window.Lblhint->text(), QStringLiteral("准备导入的数据不正确，请检查..."));
        QCOMPARE(count("zcmc_set"), 0);
        QCOMPARE(window.importedRows(), 0);

        // The header row alone does nothing and says nothing.
        messages.clear();
        window.Edtexcelpath->setText(workbook("header.xlsx", {{"资产名称"}}));
        window.BtnokClick();
        QVERIFY(messages.isEmpty());
        QCOMPARE(count("zcmc_set"), 0);
    }

    // The dictionary list's "导入(&I)": the member's window, modal; true once rows went in.
    void entryPoint_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("header");
        // Each member accepts its own header names: "存放地点名称" for locations and "名称" for asset
        // names.
        QTest::newRow("locations") << "cfdd_set" << "存放地点信息Excel导入" << "存放地点名称";
        QTest::newRow("names") << "zcmc_set" << "资产名称信息Excel导入" << "名称";
    }

    void entryPoint()
    {
        QFETCH(QString, table);
        QFETCH(QString, caption);
        QFETCH(QString, header);
        MessagesRecorder messages;
        const QString path = workbook("entry.xlsx", {{header}, {"甲"}, {"乙"}});
        QString shownCaption;
        // A zero-delay timer fires once the modal dialog's event loop is running, so it can drive
        // the window that the blocking call below opened. If no modal window appeared,
        // shownCaption stays empty and the caption check fails.
        QTimer::singleShot(0, [&] {
            auto *window = qobject_cast<DictionaryImportWindow *>(QApplication::activeModalWidget());
            if (!window)
                return;
            shownCaption = window->windowTitle();
            window->Edtexcelpath->setText(path);
            window->BtnokClick();
            window->close();
        });
        // Blocks until the timer closes the window, and returns true because rows were imported.
        QVERIFY(ImportDictionaryFromExcel(table, nullptr));
        QCOMPARE(shownCaption, caption);
        QCOMPARE(messages.texts(), QStringList{"数据导入成功！本次共导入数据 2 条。"});
        QCOMPARE(QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 2);

        // Closed without an import: nothing to reload.
        QTimer::singleShot(0, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        QVERIFY(!ImportDictionaryFromExcel(table, nullptr));
    }

    // A conflict at any statement of the import or at its commit runs it again from its first
    // row: every value stored once, the count told once, the window's own bar the only progress.
    // The locations cross two insert chunks of 1,000.
    void importRunAgainAfterAConflict_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("header");
        QTest::addColumn<int>("rows");
        // With 2,500 rows the import crosses insert chunks of 1,000: two full chunks and one of
        // 500.
        QTest::newRow("locations") << "cfdd_set" << "存放地点" << 2500;
        QTest::newRow("names") << "zcmc_set" << "资产名称" << 3;
    }

    void importRunAgainAfterAConflict()
    {
        QFETCH(QString, table);
        QFETCH(QString, header);
        QFETCH(int, rows);
        // The header is followed by numbered values such as "存放地点1" up to "存放地点2500", all
        // distinct, so the duplicate check never refuses the sheet.
        TestSheetRows sheet{{header}};
        for (int i = 1; i <= rows; ++i)
            sheet.append({header + QString::number(i)});
        const QString path = workbook("conflicts.xlsx", sheet);
        QString told;
        SaveUnderConflicts save;
        // Resets the database before each run of the sweep, so every run starts from empty tables.
        save.prepare = [this] { LUMORA_RESET_TEST_DATABASE(m_database); };
        // One run: drives the modal window through an import and returns the message it showed,
        // followed by a line marking the reload when the entry point returned true.
        save.save = [&] {
            told.clear();
            OnModal<DictionaryImportWindow>(
                [&](DictionaryImportWindow *window) { told = ImportThroughWindow(*window, path); });
            const bool reload = ImportDictionaryFromExcel(table, nullptr);
            return told + (reload ? "\n重新读取列表" : "");
        };
        // Snapshot of the stored data after a run, taken for the sweep to compare.
        save.stored = [] { return StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(save);
        // The sweep's last run met no conflict.
        QCOMPARE(told, QStringLiteral("数据导入成功！本次共导入数据 %1 条。").arg(rows));
        // qPrintable's buffer lasts until the end of the full expression, which covers the count
        // call.
        QCOMPARE(count(qPrintable(table)), rows);
    }

    void otherDictionariesOpenNothing()
    {
        bool opened = false;
        // Closes any modal window that appears and notes that one did. syqk_set has no import
        // window, so this should never run on one.
        QTimer::singleShot(0, [&opened] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->close();
            }
        });
        QVERIFY(!ImportDictionaryFromExcel(QStringLiteral("syqk_set"), nullptr));
        // Lets the timer fire after the call has returned, so a window opened late would still be
        // caught.
        QCoreApplication::processEvents();
        QVERIFY(!opened);
    }
};

QTEST_MAIN(TestDictionaryImportWindow)
#include "tst_dictionaryimportwindow.moc"
