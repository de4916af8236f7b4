// The export of a list grid to an .xlsx file: the header rules, the rows in the grid's order and
// the fields in the list's order, and the messages and dialogs of every way it can end.
#include "assetregisterquery.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "exportgridtoexcel.h"
#include "failingwrites.h"
#include "filecontent.h"
#include "gridtableview.h"
#include "loadingrows.h"
#include "longtaskdialog.h"
#include "messages.h"
#include "programfolder.h"
#include "queryrowsmodel.h"
#include "testdatabase.h"
#include "urlrecorder.h"
#include "xlsxreadback.h"

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>

using namespace lumora;
using namespace lumora::test;

namespace {

// The query every grid uses unless a test passes its own; ORDER BY id keeps the three rows from
// init in insertion order, and the expected sheet rows depend on that order.
const char *const kSelect = "SELECT id, zcbh, zcmc, ggxh, yz, zcsl, gzrq, bz FROM zcinfo ORDER BY id";

// These asset export settings are shared by most tests. The header comes from the zcinfo fieldshow
// rows, and 20 pixels are added to each column width. 固定资产数据 is the file name proposed in the
// program's Excel folder, followed by the question asked before exporting and the message for an
// empty list.
const ExcelExportOptions kAssets{ExcelHeaderRule::FieldShow, "zcinfo", 20, "固定资产数据",
                                 "确实要将表格内的固定资产数据导出到EXCEL文件吗？",
                                 "表格内没有要导出的资产信息记录！", {}, {}};

// A model and the grid that shows it. Members are destroyed in reverse order, so the grid goes
// before the model it points at.
struct Fixture {
    QueryRowsModel model;
    DataGrid grid;
    QHeaderView *header() const { return grid.view()->horizontalHeader(); }
    // The model index of a field, so a column can still be found after it is moved on screen.
    int column(const char *field) const { return model.columnOf(field); }
    // The pixel width of the column showing the field, read from the horizontal header.
    int width(const char *field) const { return header()->sectionSize(column(field)); }
};

// The asset export into file, with Yes to the question and No to opening the file. The dialog
// shown, or nullopt when the export failed or said anything unexpected.
std::optional<RecordedDialog> ExportAssets(DataGrid &grid, const QString &file)
{
    // Answers are consumed in order: Yes to the question before the save dialog, then No to the
    // offer to open the written file, so nothing is launched.
    MessagesRecorder messages;
    messages.answerNext(QMessageBox::Yes);
    messages.answerNext(QMessageBox::No);
    DialogsRecorder dialogs;
    // The save dialog returns file as if the user had picked it.
    dialogs.answerNext(file);
    // Any extra message, such as an error after Yes, changes texts() and makes the helper fail
    // even when the export returned true.
    if (!ExportGridToExcel(&grid, kAssets, nullptr) ||
        messages.texts() != QStringList({kAssets.question, "数据导出成功！现在要打开查看吗？"}) || dialogs.count() != 1)
        return std::nullopt;
    return dialogs.last();
}

} // namespace

class TestExportGridToExcel : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // Holds every target file; QTemporaryDir removes it with its contents when the test object is
    // destroyed.
    QTemporaryDir m_dir;

    // Runs sql, applies the zcinfo column layout and sizes the widget. The grid keeps a pointer to
    // the model in the same Fixture, so both must live and die together.
    std::unique_ptr<Fixture> grid(const QString &sql = kSelect)
    {
        auto f = std::make_unique<Fixture>();
        f->model.setQuery(sql);
        f->grid.setModel(&f->model);
        f->grid.LoadGirdView(QStringLiteral("zcinfo"));
        f->grid.resize(900, 300);
        return f;
    }

    QString target(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs once before the first test; init then resets the tables before each test.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }

    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        // Each test starts from the same three rows. 0012 has an empty ggxh, A001 has empty gzrq
        // and bz, and 0012's bz holds a double quote to exercise quoting.
        const QVariantList rows[] = {
            {"0012", "打印机", "", "2680.5", 1, "2020-03-01", "带引号\"的备注"},
            {"A001", "电脑", "ThinkPad", "5000", 2, "", ""},
            {"B7", "桌子", "1.2米", "300.25", 3, "2019-01-15", "会议室"},
        };
        for (const QVariantList &row : rows) {
            // One statement per row; values bind by position to the seven listed columns, and id
            // is left to the table.
            SqlQuery insert("INSERT INTO zcinfo (zcbh, zcmc, ggxh, yz, zcsl, gzrq, bz) VALUES (?,?,?,?,?,?,?)");
            for (const QVariant &value : row)
                insert.bind(value);
            insert.exec();
        }
    }

    void fieldShowCaptionsInListOrder()
    {
        auto f = grid();
        // A hidden column in front, columns moved and resized: the export keeps the list's order
        // and takes each width from the column that shows the field.
        f->header()->hideSection(f->column("zcbh"));
        f->header()->moveSection(f->header()->visualIndex(f->column("bz")), 0);
        f->header()->moveSection(f->header()->visualIndex(f->column("yz")), 1);
        f->header()->resizeSection(f->column("zcmc"), 111);
        f->header()->resizeSection(f->column("yz"), 77);
        // Without a fieldshow row, ggxh's header falls back to the field name, is not bold and
        // gets no column width in the sheet.
        Execute("DELETE FROM fieldshow WHERE table_name='zcinfo' AND field_name='ggxh'");
        // Descending zcsl puts B7 (3) first, then A001 (2) and 0012 (1), so sheet rows follow the
        // grid's sort, not id.
        f->model.sort(f->column("zcsl"), Qt::DescendingOrder);
        // Row 1 is made current; the export must not move it.
        f->grid.goToId(f->model.rowId(1));

        const std::optional<RecordedDialog> dialog = ExportAssets(f->grid, target("a.xlsx"));
        QVERIFY(dialog);
        QCOMPARE(dialog->caption, QString("导出Excel文件"));
        QCOMPARE(dialog->dir, ProgramFolder() + "Excel/固定资产数据.xlsx");
        QCOMPARE(dialog->filter, QString("Excel文件 (*.xlsx)"));
        QCOMPARE(f->grid.currentRow(), 1);

        const XlsxSheetContent sheet = ReadXlsxSheet(target("a.xlsx"));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        // On screen bz and yz come first, but the header keeps the list order; zcbh is left out
        // because it is hidden.
        QCOMPARE(sheet.row(0), QStringList({"资产名称", "ggxh", "原值", "资产数量", "购置日期", "备注"}));
        QCOMPARE(sheet.row(1), QStringList({"桌子", "1.2米", "300.25", "3", "2019-01-15", "会议室"}));
        QCOMPARE(sheet.row(2), QStringList({"电脑", "ThinkPad", "5000", "2", "", ""}));
        QCOMPARE(sheet.row(3), QStringList({"打印机", "", "2680.5", "1", "2020-03-01", "带引号\"的备注"}));
        QCOMPARE(sheet.rowCount, 4);
        const QList<bool> bold = {true, false, true, true, true, true};
        for (int c = 0; c < 6; ++c)
            QCOMPARE(sheet.cell(0, c).style.bold, bold[c]);
        // Column 0 is zcmc, so 111 + 20 gives 131. Column 2 is yz, so 77 + 20 gives 97.
        QCOMPARE(sheet.columnPixels.value(0), 111 + 20);
        QVERIFY(!sheet.columnPixels.contains(1));
        QCOMPARE(sheet.columnPixels.value(2), 77 + 20);
        QCOMPARE(sheet.columnPixels.value(5), f->width("bz") + 20);
        // Row 1 is B7: yz and zcsl are written as numbers, while gzrq stays a string.
        QCOMPARE(sheet.cell(1, 2).type, QString("n"));
        QCOMPARE(sheet.cell(1, 3).type, QString("n"));
        QCOMPARE(sheet.cell(1, 4).type, QString("s"));
        // All 24 cells of the header and three rows must exist with thin borders, including A001's
        // empty gzrq and bz.
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 6; ++c)
                QVERIFY(sheet.cells.contains({r, c}) && sheet.cell(r, c).style.thinBorders);
        }
    }

    void gridTitlesDictionaryAndStatistics()
    {
        auto f = grid();
        f->model.setCaption(f->column("zcmc"), "名称");
        f->header()->hideSection(f->column("zcbh"));
        MessagesRecorder messages;
        // A default No answers each offer to open the file.
        messages.setDefaultAnswer(QMessageBox::No);
        DialogsRecorder dialogs;

        // Grid titles, +30, no question.
        dialogs.answerNext(target("b.xlsx"));
        QVERIFY(ExportGridToExcel(&f->grid,
                                  {ExcelHeaderRule::GridTitles, {}, 30, "系统日志", {}, "无", {}, {}}, nullptr));
        XlsxSheetContent sheet = ReadXlsxSheet(target("b.xlsx"));
        QCOMPARE(sheet.row(0), QStringList({"名称", "规格型号", "原值", "资产数量", "购置日期", "备注"}));
        QCOMPARE(sheet.cell(0, 1).style.bold, true);
        QCOMPARE(sheet.columnPixels.value(0), f->width("zcmc") + 30);
        QCOMPARE(dialogs.last().dir, ProgramFolder() + "Excel/系统日志.xlsx");

        // A dictionary: one column named after the first title, as wide as the first column.
        dialogs.answerNext(target("c.xlsx"));
        QVERIFY(ExportGridToExcel(&f->grid,
                                  {ExcelHeaderRule::Dictionary, {}, 0, {}, {}, "表格内没有要导出的数据！", "ggxh", {}},
                                  nullptr));
        // With no file name in the options, the proposed file takes the first title, 名称.
        QCOMPARE(dialogs.last().dir, ProgramFolder() + "Excel/名称.xlsx");
        sheet = ReadXlsxSheet(target("c.xlsx"));
        QCOMPARE(sheet.columnCount, 1);
        QCOMPARE(sheet.row(0), QStringList({"名称"}));
        // Rows follow id order: 0012's empty ggxh, then ThinkPad, and 1.2米 in row 3.
        QCOMPARE(sheet.row(1), QStringList({""}));
        QCOMPARE(sheet.row(2), QStringList({"ThinkPad"}));
        // No extra pixels are added: the width equals zcmc's, since zcmc is the first shown column
        // once zcbh is hidden.
        QCOMPARE(sheet.columnPixels.value(0), f->width("zcmc"));
        QVERIFY(sheet.cell(0, 0).style.bold && sheet.cell(3, 0).style.thinBorders);

        // A custom list: the first cell named after the first title, the others keep names.
        dialogs.answerNext(target("c2.xlsx"));
        QVERIFY(ExportGridToExcel(&f->grid, {ExcelHeaderRule::CustomList, {}, 0, "自定义列表一", {}, "无", {}, {}},
                                  nullptr));
        sheet = ReadXlsxSheet(target("c2.xlsx"));
        // Unlike the grid-title rule, the later cells keep the raw field names and are not bold.
        QCOMPARE(sheet.row(0), QStringList({"名称", "ggxh", "yz", "zcsl", "gzrq", "bz"}));
        QCOMPARE(sheet.cell(0, 1).style.bold, false);
        // Three exports ran without a question, so each left only its success offer, answered No.
        QCOMPARE(messages.texts(), QStringList(3, "数据导出成功！现在要打开查看吗？"));
    }

    void statisticsTotalsRow()
    {
        auto f = std::make_unique<Fixture>();
        f->model.setQuery("SELECT id, zcmc, zcsl AS sumzcsl, yz AS sumzcyz, bz FROM zcinfo ORDER BY id");
        f->grid.setModel(&f->model);
        GridSettings settings;
        settings.key = "zcsltjfx_probe";
        settings.footerSums = GridSums({"sumzcsl", "sumzcyz"});
        // Four shown columns with widths 100, 60, 80 and 70 pixels; the two sum fields carry the
        // footer totals.
        f->grid.applyLayout(GridLayout("zcsltjfx_probe", {{1, "zcmc", "资产名称", 100, true, 0},
                                                          {2, "sumzcsl", "数量", 60, true, 1},
                                                          {3, "sumzcyz", "原值", 80, true, 2},
                                                          {4, "bz", "备注", 70, true, 3}}),
                            settings);
        MessagesRecorder messages;
        messages.setDefaultAnswer(QMessageBox::No);
        DialogsRecorder dialogs;
        dialogs.answerNext(target("d.xlsx"));
        ExcelExportOptions options{ExcelHeaderRule::Statistics, {}, 20, "资产统计数据", {}, "没有要导出的资产统计数据！", {}, {}};
        // This query has no zcfl column; zcmc's entry gives the first header cell.
        options.groupingCaptions = {{"zcfl", "资产分类"}, {"zcmc", "资产名称"}};
        QVERIFY(ExportGridToExcel(&f->grid, options, nullptr));
        const XlsxSheetContent sheet = ReadXlsxSheet(target("d.xlsx"));
        // bz has no grouping caption, so it shows its field name rather than the grid title 备注.
        QCOMPARE(sheet.row(0), QStringList({"资产名称", "资产数量", "资产原值", "bz"}));
        // Row 4 follows the three data rows. Its first cell counts the records, 6 is 1 + 2 + 3 of
        // zcsl, and 7980.75 is 2680.5 + 5000 + 300.25.
        QCOMPARE(sheet.row(4), QStringList({"记录数合计：3", "6", "7980.75", ""}));
        for (int c = 0; c < 4; ++c) {
            QVERIFY(sheet.cell(0, c).style.bold);
            QVERIFY(sheet.cell(4, c).style.centred && sheet.cell(4, c).style.thinBorders);
            // Widths come from the layout plus 20: 120, 80, 100 and 90.
            QCOMPARE(sheet.columnPixels.value(c), QList<int>({100, 60, 80, 70})[c] + 20);
        }
    }

    void messagesOfEveryEnding()
    {
        const QString question = kAssets.question;
        const QString success = "数据导出成功！现在要打开查看吗？";
        // old.xlsx already holds the three bytes "old" and every case targets it, so an export
        // that ends without writing must leave those bytes in place.
        QFile old(target("old.xlsx"));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();

        // answers feeds the message boxes in order, texts lists the expected messages, dialogs is
        // the expected count of save dialogs, and opened says whether the file's URL should be
        // opened.
        struct Case {
            const char *name;
            QList<QMessageBox::StandardButton> answers;
            bool hideAll = false, emptyList = false, cancel = false, failWrite = false;
            QStringList texts;
            int dialogs = 0;
            bool opened = false;
        };
        // The cases follow the export's path. An empty list ends before the question and No ends
        // at it. A grid with every column hidden stops after Yes but before the dialog. Then come
        // cancel, a failed write and the two answers to the success offer.
        const Case cases[] = {
            {"empty list", {}, false, true, false, false, {kAssets.emptyMessage}, 0},
            {"No to the question", {QMessageBox::No}, false, false, false, false, {question}, 0},
            {"no visible column", {QMessageBox::Yes}, true, false, false, false, {question, "表格内没有要导出的字段！"}, 0},
            {"cancelled dialog", {QMessageBox::Yes}, false, false, true, false, {question}, 1},
            {"write fails", {QMessageBox::Yes}, false, false, false, true, {question, "*"}, 1},
            {"No: not opened", {QMessageBox::Yes, QMessageBox::No}, false, false, false, false, {question, success}, 1},
            {"Yes: opened", {QMessageBox::Yes, QMessageBox::Yes}, false, false, false, false, {question, success}, 1, true},
        };
        for (const Case &c : cases) {
            auto g = grid(c.emptyList ? "SELECT id, zcbh FROM zcinfo WHERE id < 0" : kSelect);
            // Row 2 is made current (id 0 for the empty list) to check that no ending moves it.
            g->grid.goToId(g->model.rowCount() ? g->model.rowId(2) : 0);
            if (c.hideAll) {
                for (int col = 0; col < g->model.columnCount(); ++col)
                    g->header()->hideSection(col);
            }
            MessagesRecorder messages;
            for (auto answer : c.answers)
                messages.answerNext(answer);
            DialogsRecorder dialogs;
            if (c.cancel)
                dialogs.cancelNext();
            else
                dialogs.answerNext(target("old.xlsx"));
            UrlRecorder urls;
            bool written = false;
            {
                // The FailingWrites object, made only for the write-fail case, lives just for the
                // export call, so the checks below read the folder after it is gone.
                std::unique_ptr<FailingWrites> failing(c.failWrite ? new FailingWrites(m_dir.path()) : nullptr);
                written = ExportGridToExcel(&g->grid, kAssets, nullptr);
            }
            QStringList texts = messages.texts();
            // The error text varies, so only its caption and critical icon are checked, and it is
            // compared as "*".
            if (c.failWrite) {
                QCOMPARE(texts.size(), 2);
                QCOMPARE(messages.last().message.caption, QString("错误"));
                QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
                texts.last() = "*";
            }
            QVERIFY2(texts == c.texts, c.name);
            QVERIFY2(dialogs.count() == c.dialogs, c.name);
            QVERIFY2(urls.opened == (c.opened ? QList<QUrl>{QUrl::fromLocalFile(target("old.xlsx"))} : QList<QUrl>()),
                     c.name);
            if (!c.emptyList)
                QVERIFY2(g->grid.currentRow() == 2, c.name);
            // The success offer is the sign of a written file: the return value and that message
            // must agree in every case.
            QVERIFY2(written == (texts.contains(success)), c.name);
            // A written file replaces the old bytes with a header and three rows.
            if (written)
                QVERIFY2(ReadXlsxSheet(target("old.xlsx")).rowCount == 4, c.name);
            else
                QVERIFY2(ReadFileBytes(target("old.xlsx")) == "old", c.name);
        }
        // No file whose name contains .old.xlsx, hidden ones included, may be left in the folder
        // by any case.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".old.xlsx"), QStringList());
    }

    void waitsForTheListToFinishLoading()
    {
        // A list still reading its rows: the export starts once the last row is in.
        LoadingRows model;
        model.setQuery(kSelect);
        DataGrid grid;
        grid.setModel(&model);
        grid.LoadGirdView("zcinfo");
        int rowsWhenAsked = -1;
        // After 50 ms the model gets its last rows. The timer can only fire if the export runs the
        // event loop while it waits.
        QTimer::singleShot(50, &model, [&] { model.finish(); });
        MessagesRecorder messages;
        // Records the row count at the first message, or 0 if loading is still going on; the
        // expected 3 shows the question came only after loading ended.
        messages.setOnMessage([&](const RecordedMessage &) {
            if (rowsWhenAsked < 0)
                rowsWhenAsked = model.loading ? 0 : model.rowCount();
        });
        messages.answerNext(QMessageBox::No);
        ExportGridToExcel(&grid, kAssets, nullptr);
        QCOMPARE(messages.texts(), QStringList({kAssets.question}));
        QCOMPARE(rowsWhenAsked, 3);
    }

    void aLargeExportShowsItsProgress()
    {
        // Adds 12000 rows: zcbh runs from P00001 to P12000 and yz is seq / 4.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, yz) SELECT CONCAT('P', LPAD(seq, 5, '0')), '批量', seq / 4 "
                "FROM seq_1_to_12000");
        auto f = grid(AssetRegisterQuery::SelectSql());
        bool progressShown = false;
        QTimer poll;
        // Checks every millisecond for a visible LongTaskDialog; this only runs while the export
        // lets events through.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (qobject_cast<LongTaskDialog *>(window) && window->isVisible())
                    progressShown = true;
            }
        });
        poll.start(1);
        QVERIFY(ExportAssets(f->grid, target("large.xlsx")));
        poll.stop();
        QVERIFY(progressShown);
        const XlsxSheetContent sheet = ReadXlsxSheet(target("large.xlsx"));
        // 12004 is the header, plus the 3 rows from init, plus the 12000 inserted.
        QCOMPARE(sheet.rowCount, 12004);
        QCOMPARE(sheet.columnCount, int(f->grid.visibleColumns().size()));
        // The last row is seq 12000: P followed by 12000, and its yz is 12000 / 4 = 3000.
        QCOMPARE(sheet.cell(12003, 0).value, QString("P12000"));
        const QList<int> shown = f->grid.visibleColumns();
        // yz's sheet column is the number of shown columns before it in list order, since hidden
        // columns are left out.
        const int yz = int(std::count_if(shown.cbegin(), shown.cend(), [&](int c) { return c < f->column("yz"); }));
        QCOMPARE(sheet.cell(12003, yz).value, QString("3000"));
    }

    void libreOfficeReadsTheExport()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        // Without soffice the read-back through LibreOffice cannot run, so the test is skipped.
        if (soffice.isEmpty())
            QSKIP("soffice is not installed (libreoffice-calc-nogui)");
        auto f = grid();
        QVERIFY(ExportAssets(f->grid, target("lo.xlsx")));
        // A throwaway profile keeps the conversion apart from any existing LibreOffice user
        // settings.
        QTemporaryDir profile;
        QProcess convert;
        convert.setWorkingDirectory(m_dir.path());
        // The CSV is written into m_dir as lo.csv, next to the xlsx it came from.
        convert.start(soffice, {"-env:UserInstallation=file://" + profile.path(), "--headless", "--convert-to",
                                "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true", "--outdir", m_dir.path(),
                                target("lo.xlsx")});
        // Allows the headless conversion up to 90 seconds.
        QVERIFY(convert.waitForFinished(90000));
        const QStringList lines = QString::fromUtf8(ReadFileBytes(target("lo.csv"))).split('\n', Qt::SkipEmptyParts);
        // Every text cell is quoted, numbers are not: "0012" stays text, 2680.5 is a number and
        // the empty date an empty cell. Money shows the grid's three decimals.
        QCOMPARE(lines.value(0).trimmed(),
                 QString(R"("资产编号","资产名称","规格型号","原值","资产数量","购置日期","备注")"));
        // 0012's ggxh is empty, so that cell is bare, and the quote inside bz comes back doubled.
        QCOMPARE(lines.value(1).trimmed(), QString(R"("0012","打印机",,2680.500,1,"2020-03-01","带引号""的备注")"));
        QCOMPARE(lines.value(2).trimmed(), QString(R"("A001","电脑","ThinkPad",5000.000,2,,)"));
    }
};

// Qt Test runs each private slot in turn, calling init before every test function.
QTEST_MAIN(TestExportGridToExcel)
#include "tst_exportgridtoexcel.moc"
