// The asset import window: its texts, the register reloaded after a committed import and not
// after a refused one, the buttons held while it writes, an import run again after a conflict,
// and the delivered template.
#include "assetscommands.h"
#include "commandtable.h"
#include "conflictsweep.h"
#include "countingregister.h"
#include "db.h"
#include "dialogs.h"
#include "importwindow.h"
#include "messages.h"
#include "registerview.h"
#include "session.h"
#include "testdatabase.h"
#include "testimport.h"
#include "tfrmzc_in_excel.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lumora;
using namespace lumora::test;

namespace {

// The header row every test workbook starts with; Asset gives one value per header in the same
// order, thirteen columns in all, so header row plus data rows make a sheet the window accepts.
const QVariantList kHeaders{"资产编号", "资产名称", "资产分类", "使用部门", "存放地点",
                            "保管人员", "购置日期", "资产数量", "单价",     "净残值率",
                            "折旧方法", "使用年限", "登记日期"};

// Only the number, price and quantity change between rows (defaults 100 and 1); passing an empty
// number makes the row the window refuses for its missing number.
QVariantList Asset(const QString &number, const QVariant &price = 100, const QVariant &quantity = 1)
{
    return {number, "电脑", "01.电子设备", "总部", "201室",     "张三", "2019-05-01", quantity,
            price,  5,      "平均年限法",  5,      "2019-05-10"};
}

// Counts what zcinfo holds, so a test can show that a refused or rolled-back workbook left no row
// behind.
int AssetCount()
{
    return QueryValue("SELECT COUNT(*) FROM zcinfo").toInt();
}

} // namespace

class TestAssetImportWindow : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds the workbooks the tests write; QTemporaryDir removes it with the test object.
    QTemporaryDir m_dir;

    // Writes the rows to a workbook called name inside m_dir and returns its full path.
    QString workbook(const QString &name, const TestSheetRows &rows)
    {
        return TestWorkbookIn(m_dir.path(), name, rows);
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // Registered once for the whole run, so tests can open the window through CommandTable
        // with AssetImportRequest.
        RegisterAssetsCommands(CommandTable::instance());
    }
    void init()
    {
        // Every test starts from the same reset database, so AssetCount begins at zero and numbers
        // taken in one test are free in the next.
        LUMORA_RESET_TEST_DATABASE(m_database);
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    void textsAndNoWorkbook()
    {
        MessagesRecorder messages;
        Tfrmzc_in_excel window;
        QCOMPARE(window.windowTitle(), QStringLiteral("从外部Excel数据中导入固定资产资料"));
        QCOMPARE(window.BtnOpen->text(), QStringLiteral("打开模板(&E)"));
        // With Edtexcelpath still empty, OK only reminds the operator and imports nothing.
        window.BtnokClick();
        QCOMPARE(messages.texts(), QStringList{"请选择要导入资产数据的外部EXCEL文件！"});
        QCOMPARE(messages.last().message.caption, QStringLiteral("提醒"));
    }

    // Opened as the shell opens it: each committed workbook reloads the register once; a refused
    // one and one rolled back reload nothing and write nothing.
    void registerReloadedAfterACommittedImport()
    {
        MessagesRecorder messages;
        CountingRegister view;
        const QString good = workbook("good.xlsx", {kHeaders, Asset("ZC1"), Asset("ZC2")});
        // The header is sheet row 1 and ZC3 row 2, so the empty number sits on row 3, which is the
        // row the refusal names.
        const QString refused = workbook("refused.xlsx", {kHeaders, Asset("ZC3"), Asset("")});
        // Row 3 asks for 2147483647 × 900000000000, about 1.9e21, a product past what can be
        // stored, so this workbook is refused after ZC4 has been read.
        const QString tooLarge =
            workbook("large.xlsx", {kHeaders, Asset("ZC4"), Asset("ZC5", "900000000000", 2147483647)});
        QList<int> reloads;
        // The lambda runs once the command below has opened the window modally; all three
        // workbooks go through that one window in the order refused, good, tooLarge.
        OnModal<Tfrmzc_in_excel>([&](Tfrmzc_in_excel *window) {
            for (const QString &path : {refused, good, tooLarge}) {
                window->Edtexcelpath->setText(path);
                window->BtnokClick();
                // A snapshot after each import: 0 after the refused one, 1 after the good one, and
                // still 1 after the too-large one.
                reloads << view.reloads;
            }
        });
        QVERIFY(CommandTable::instance().open(AssetImportRequest{}, CommandContext{nullptr, &view}));
        QCOMPARE(messages.texts(),
                 (QStringList{
                     "要导入的EXCEL数据中，第3行的资产编号栏为空，不能导入！",
                     "数据导入成功！本次共导入数据 2 条。",
                     "要导入的EXCEL数据中，第3行的资产数量与资产单价的乘积超出了能够保存的范围，请检查！"}));
        QCOMPARE(reloads, (QList<int>{0, 1, 1}));
        // Only ZC1 and ZC2 remain; ZC3 and ZC4, the valid first rows of the other workbooks, were
        // not kept.
        QCOMPARE(AssetCount(), 2);
    }

    // While the rows go in the buttons are disabled, so no second import can start; afterwards
    // they are back.
    void buttonsHeldWhileWriting()
    {
        MessagesRecorder messages;
        TestSheetRows rows{kHeaders};
        // 2500 rows, so the progress bar passes through positive values while the rows are
        // written.
        for (int i = 1; i <= 2500; ++i)
            rows.append(Asset(QStringLiteral("B%1").arg(i)));
        Tfrmzc_in_excel window;
        window.show();
        window.Edtexcelpath->setText(workbook("many.xlsx", rows));
        bool seenWhileWriting = false;
        bool enabledWhileWriting = false;
        // Zero and negative values are skipped; any positive value counts as a moment of writing,
        // and the OR keeps a single enabled button at any such moment as a failure.
        QObject::connect(window.ProgressBar1, &QProgressBar::valueChanged, &window, [&](int value) {
            if (value <= 0)
                return;
            seenWhileWriting = true;
            enabledWhileWriting = enabledWhileWriting || window.Btnok->isEnabled() ||
                                  window.BitBtn1->isEnabled() || window.BtnOpen->isEnabled();
        });
        window.BtnokClick();
        QVERIFY(seenWhileWriting);
        QVERIFY(!enabledWhileWriting);
        // When BtnokClick returns, the buttons are enabled again.
        QVERIFY(window.Btnok->isEnabled());
        QCOMPARE(messages.texts(), QStringList{"数据导入成功！本次共导入数据 2500 条。"});
        QCOMPARE(window.importedRows(), 2500);
        QCOMPARE(AssetCount(), 2500);
    }

    // Opened as the shell opens it: a conflict at any statement (the numbers' claim, the insert)
    // or at the commit runs the import again from its first row, and the register reloads once.
    void importRunAgainAfterAConflict()
    {
        const QString path =
            workbook("conflicts.xlsx", {kHeaders, Asset("ZC1"), Asset("ZC2", "12.5", 3), Asset("ZC3")});
        // Captured by reference and cleared at the start of each run, so after the sweep it holds
        // what the last run told.
        QString told;
        SaveUnderConflicts save;
        // Each run, first or repeated, starts from the same reset database.
        save.prepare = [this] { LUMORA_RESET_TEST_DATABASE(m_database); };
        save.save = [&] {
            told.clear();
            CountingRegister view;
            OnModal<Tfrmzc_in_excel>(
                [&](Tfrmzc_in_excel *window) { told = ImportThroughWindow(*window, path); });
            CommandTable::instance().open(AssetImportRequest{}, CommandContext{nullptr, &view});
            // The window's message and the reload count are joined into one text, so a run that
            // reloads twice gives a different text from one that reloads once.
            return told + QStringLiteral("\n重新读取登记簿 %1 次").arg(view.reloads);
        };
        save.stored = [] { return StoredDatabase(); };
        LUMORA_SWEEP_CONFLICTS(save);
        // The last run still reports all three rows, ZC2 with its 12.5 price included.
        QCOMPARE(told, QStringLiteral("数据导入成功！本次共导入数据 3 条。"));
        QCOMPARE(AssetCount(), 3);
    }

    void deliveredTemplateStoresItsSampleRow()
    {
        // The template shipped in the source tree's data folder, under the file name the window
        // itself uses.
        const QString path =
            TestDatabase::sourceDir() + QStringLiteral("/data/") + Tfrmzc_in_excel::kTemplateFile;
        QVERIFY(QFile::exists(path));
        MessagesRecorder messages;
        Tfrmzc_in_excel window;
        window.Edtexcelpath->setText(path);
        window.BtnokClick();
        QCOMPARE(messages.texts(), QStringList{"数据导入成功！本次共导入数据 1 条。"});
        SqlQuery query(
            "SELECT zcbh, zcmc, zcfl, ccrq, gzrq, zcsl, dj, yz, jz, ljzj, zjff, djrq, djr FROM zcinfo");
        query.exec();
        QVERIFY(query.next());
        QStringList stored;
        // Thirteen columns, the same number the SELECT lists, each read as text.
        for (int i = 0; i < 13; ++i)
            stored << query.text(i);
        // yz is 2 × 4500.5000 = 9001.0000; with ljzj at 0.0000, jz equals yz.
        QCOMPARE(stored, (QStringList{"ZC0001", "台式计算机", "01.电子设备", "2019-03-01", "2019-05-01", "2",
                                      "4500.5000", "9001.0000", "9001.0000", "0.0000", "平均年限法",
                                      "2019-05-10", "李四"}));
    }

    // What LibreOffice shows of the template: the accepted long headers and the sample row.
    void deliveredTemplateHeadersBySoffice()
    {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // The test is skipped, not failed, where soffice is not on the PATH.
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        const QString path =
            TestDatabase::sourceDir() + QStringLiteral("/data/") + Tfrmzc_in_excel::kTemplateFile;
        QTemporaryDir dir;
        QProcess process;
        // The UserInstallation option gives LibreOffice a fresh profile inside the temporary dir,
        // so a headless run does not touch the user's own profile.
        process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                    dir.filePath(QStringLiteral("profile")),
                                QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                QStringLiteral("--outdir"), dir.path(), path});
        // Waits up to 90 seconds for the conversion.
        QVERIFY(process.waitForFinished(90000));
        // The output file takes the template's base name with a .csv extension.
        QFile csv(dir.filePath(QStringLiteral("固定资产数据导入模板.csv")));
        // When the file is missing, the failure shows what soffice wrote to stderr.
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        // SkipEmptyParts drops the empty piece after the final newline, so a sheet with a header
        // and one sample row gives exactly two lines; trimmed() takes away any trailing carriage
        // return.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(
            lines[0].trimmed(),
            QStringLiteral(
                "资产编号,资产名称,规格型号,资产分类,详细配置,国标编码,生产厂家,出厂日期,增加方式,使用部门,"
                "使用情况,存放地点,保管人员,购置日期,资产数量,计量单位,单价,净残值率,折旧方法,使用年限,备注,"
                "登记日期,登记人,列表项一,列表项二,列表项三,列表项四,文本项一,文本项二,文本项三,文本项四,"
                "数字项一,数字项二,数字项三,数字项四,日期项一,日期项二,日期项三"));
        // Only the start of the sample row is checked; on failure the whole line is shown.
        QVERIFY2(lines[1].startsWith(QStringLiteral("ZC0001,台式计算机,")), qPrintable(lines[1]));
    }
};

QTEST_MAIN(TestAssetImportWindow)
#include "tst_assetimportwindow.moc"
