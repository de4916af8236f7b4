// bench_asset_import: the asset import of a workbook (read, checks with the number checks, inserts
// in one transaction) against LOAD DATA LOCAL INFILE of the same rows as CSV through the mariadb
// client, both in one run on one database that already holds the present register.
//   bench_asset_import --port <port> --database <name> --xlsx <file> [--xls <file>] [--runs 3]
// The .xls, when given, is imported too (the same rows saved as .xls) against the same baseline.
//   bench_asset_import --make <file.xlsx> [--rows 10000]   writes the workbook
//   bench_asset_import --peak <file>                       reads it and prints the peak memory
#include "assetimportrules.h"
#include "assetrepository.h"
#include "benchdatabase.h"
#include "bulkinsert.h"
#include "db.h"
#include "importbench.h"
#include "importrun.h"
#include "numberseriesguard.h"
#include "peakmemory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <vector>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

// Shared by every function here; each line that ends in Qt::endl is flushed at once, and main
// flushes the rest before it returns.
QTextStream out(stdout);

// The import's median within this many times the baseline's.
constexpr double kTarget = 1.5;

// The 38 headers of row 0, in the same order as the column indexes 0..37 that makeWorkbook writes
// on each data row; kColumns takes its count from this array.
const char *const kHeaders[] = {
    "资产编号", "资产名称", "规格型号", "资产分类", "详细配置", "国标编码", "生产厂家", "出厂日期",
    "增加方式", "使用部门", "使用情况", "存放地点", "保管人员", "购置日期", "资产数量", "计量单位",
    "单价",     "净残值率", "折旧方法", "使用年限", "备注",     "登记日期", "登记人",   "列表项一",
    "列表项二", "列表项三", "列表项四", "文本项一", "文本项二", "文本项三", "文本项四", "数字项一",
    "数字项二", "数字项三", "数字项四", "日期项一", "日期项二", "日期项三"};

// New assets "XZ0000001"...: every column filled, texts as text, amounts and counts as numbers,
// dates as date cells.
int makeWorkbook(const QString &path, int rows)
{
    // The options struct is zero-initialised, so constant_memory is the only setting that differs
    // from the library's defaults.
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes each row to disk once a later row is started,
    // so cells must go in strictly ascending row order: the header first, then rows 1..rows, never
    // back.
    options.constant_memory = LXW_TRUE;
    // encodeName gives the path in the file system's encoding, which the C library expects.
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    // One shared format; every date cell written by the day lambda uses it, so the cells hold
    // dates and show as yyyy-mm-dd.
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    constexpr int kColumns = int(std::size(kHeaders));
    for (int c = 0; c < kColumns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), kHeaders[c], nullptr);
    const QStringList names{"台式电脑", "笔记本电脑", "激光打印机", "办公桌", "空调", "服务器", "投影仪"};
    const QStringList methods{"不计提折旧", "平均年限法", "年数总和法", "双倍余额递减法"};
    for (int r = 1; r <= rows; ++r) {
        // The three lambdas capture r by reference, so each one writes into the row the loop is
        // on; the UTF-8 buffer lives until the write call returns.
        auto text = [&](int c, const QString &value) {
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), value.toUtf8().constData(), nullptr);
        };
        auto number = [&](int c, double value) {
            worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), value, nullptr);
        };
        auto day = [&](int c, int year, int month, int dayOfMonth) {
            // The fields are year, month, day, hour, minute, second; the time is always midnight.
            lxw_datetime value = {year, month, dayOfMonth, 0, 0, 0};
            worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &value, date);
        };
        // Zero-padded to seven digits: r = 42 gives "XZ0000042".
        text(0, QStringLiteral("XZ%1").arg(r, 7, 10, QChar(u'0')));
        // The names cycle by r modulo 7: r = 1 gives 笔记本电脑, r = 7 gives 台式电脑.
        text(1, names[r % names.size()]);
        text(2, QStringLiteral("型号-%1").arg(r % 97));
        // Both %1 take the same value: r = 7 gives 7 % 5 + 1 = 3, so "03.类别3".
        text(3, QStringLiteral("0%1.类别%1").arg(r % 5 + 1));
        text(4, QStringLiteral("酷睿i7/32G/1T 第%1批").arg(r % 13));
        // r % 9000 padded to four digits: r = 12 gives "700012".
        text(5, QStringLiteral("70%1").arg(r % 9000, 4, 10, QChar(u'0')));
        text(6, QStringLiteral("联想(北京)有限公司"));
        // The day stays within 1..28 and the month within 1..12, so every date is valid. For r = 1
        // this gives 2011-02-02.
        day(7, 2010 + r % 10, r % 12 + 1, r % 28 + 1);
        text(8, QStringLiteral("购入"));
        text(9, QStringLiteral("总部/部门%1/科室%2").arg(r % 20 + 1).arg(r % 7 + 1));
        text(10, QStringLiteral("在用"));
        text(11, QStringLiteral("%1号楼%2室").arg(r % 5 + 1).arg(r % 300 + 100));
        text(12, QStringLiteral("保管员%1").arg(r % 50));
        day(13, 2015 + r % 9, r % 12 + 1, r % 28 + 1);
        number(14, r % 5 + 1);
        text(15, QStringLiteral("台"));
        // The unit price is derived from r: r = 1 gives 100 + 7919 + 0.25 = 8019.25, and r = 2
        // gives 100 + 15838 + 0.25 = 15938.25. Its range is 100.25..90099.25.
        number(16, 100 + (r * 7919) % 90000 + 0.25);
        number(17, r % 10);
        text(18, methods[r % 4]);
        number(19, 3 + r % 8);
        // Only rows where r is a multiple of 3 get a remark; the other rows get an empty string.
        text(20, r % 3 ? QString() : QStringLiteral("备注%1").arg(r));
        day(21, 2024, r % 12 + 1, r % 28 + 1);
        text(22, QStringLiteral("登记员%1").arg(r % 9));
        for (int i = 0; i < 4; ++i)
            text(23 + i, QStringLiteral("列表%1-%2").arg(i + 1).arg(r % 11));
        for (int i = 0; i < 4; ++i)
            text(27 + i, QStringLiteral("文本%1-%2").arg(i + 1).arg(r));
        for (int i = 0; i < 4; ++i)
            number(31 + i, (r % 1000) / 4.0 + i);
        for (int i = 0; i < 3; ++i)
            day(35 + i, 2025 + i, r % 12 + 1, r % 28 + 1);
    }
    // The file is only completed here, so a failure to write shows up at close, not at the earlier
    // calls.
    if (workbook_close(book) != LXW_NO_ERROR) {
        out << "cannot write " << path << Qt::endl;
        return 1;
    }
    out << "wrote " << rows << " assets to " << path << Qt::endl;
    return 0;
}

// Encloses the value in double quotes and doubles any quote inside it, so a"b becomes "a""b". This
// matches ENCLOSED BY '"' with ESCAPED BY '' in the LOAD statement built in main.
QString CsvField(const QString &value)
{
    return u'"' + QString(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The rows the import writes, as CSV for LOAD DATA.
void writeLoadFile(const ImportRun &run, const QString &path)
{
    // The file is opened WriteOnly, which truncates it, so each import writes the CSV afresh over
    // the previous one.
    QFile file(path);
    // qFatal ends the whole process, so the benchmark stops when the load file cannot be written.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream stream(&file);
    // The values list is reused for every row. The LOAD statement in main names
    // AssetImportRules::Columns(), so the order of the fields comes from StoredValues, the same
    // call detail passes to BulkInsert with those columns.
    QStringList values;
    for (int row = 0; row < run.rows().rowCount(); ++row) {
        AssetImportRules::StoredValues(run.rows(), row, values);
        QStringList fields;
        for (const QString &value : values)
            fields << CsvField(value);
        // The comma and the '\n' must match FIELDS TERMINATED BY ',' and LINES TERMINATED BY '\n'
        // in main.
        stream << fields.join(u',') << '\n';
    }
}

// In a process of its own, so that nothing else counts: the peak before and after the read.
int peak(const QString &path)
{
    // The first number is the program's own peak before the workbook is read. The output line
    // "before after rows", separated by spaces, is what PeakOf parses.
    const long before = PeakKb();
    const SheetRowSource source = SheetRowSource::FromFile(path);
    out << before << ' ' << PeakKb() << ' ' << source.rowCount() << Qt::endl;
    return 0;
}

// Runs this program again with --peak on the file and turns the child's kilobytes into MB. For
// example, "51200 204800 10000" gives "200.0 MB (the program alone: 50.0 MB)". Output with fewer
// than three parts, such as a child that printed nothing, gives "?".
QString PeakOf(const QString &program, const QString &path)
{
    QProcess child;
    child.start(program, {QStringLiteral("--peak"), path});
    // A timeout of -1 waits as long as the child runs.
    child.waitForFinished(-1);
    const QStringList parts = QString::fromUtf8(child.readAllStandardOutput()).split(u' ');
    if (parts.size() < 3)
        return QStringLiteral("?");
    return QStringLiteral("%1 MB (the program alone: %2 MB)")
        .arg(parts[1].toDouble() / 1024, 0, 'f', 1)
        .arg(parts[0].toDouble() / 1024, 0, 'f', 1);
}

// The inserting pass taken apart: the numbers claimed, the values built, the rows sent; rolled back.
int detail(const QString &path)
{
    // One timer is restarted before each step, so every printed figure covers that step alone.
    QElapsedTimer timer;
    timer.start();
    const SheetRowSource source = SheetRowSource::FromFile(path);
    AssetImportRules rules;
    ImportRun import(source, rules);
    out << "read " << qRound(MsSince(timer)) << " ms" << Qt::endl;
    timer.restart();
    // A true result from check ends the run with code 1 before anything touches the database.
    if (import.check())
        return 1;
    out << "check " << qRound(MsSince(timer)) << " ms" << Qt::endl;
    // Column 0 of each row is the asset number; all of them are claimed at once before any row is
    // built.
    QStringList numbers;
    for (int row = 0; row < import.rowCount(); ++row)
        numbers << import.rows().value(row, 0);
    RunInTransaction([&] {
        timer.restart();
        NumberSeriesGuard(AssetRepository::AssetNumbers(), {}).claimAll(numbers);
        out << "claim " << qRound(MsSince(timer)) << " ms" << Qt::endl;
        double valuesMs = 0;
        double statementsMs = 0;
        QStringList values;
        // The rows go in chunks of rowsPerInsert, and qMin shortens the last chunk. With 10000
        // rows and 500 per statement, that is 20 statements.
        for (int first = 0; first < import.rowCount(); first += rules.rowsPerInsert()) {
            timer.restart();
            BulkInsert insert(QStringLiteral("zcinfo"), AssetImportRules::Columns());
            for (int row = first; row < qMin(import.rowCount(), first + rules.rowsPerInsert()); ++row) {
                AssetImportRules::StoredValues(import.rows(), row, values);
                insert.addRow(values);
            }
            // The build time and the exec time add up separately over all chunks, so each total
            // covers every statement.
            valuesMs += MsSince(timer);
            timer.restart();
            insert.exec();
            statementsMs += MsSince(timer);
        }
        out << "values " << qRound(valuesMs) << " ms\nstatements " << qRound(statementsMs) << " ms"
            << Qt::endl;
        // The exception is what keeps the transaction from committing, so the timed inserts and
        // claims leave nothing behind; RunInTransaction's result is not looked at.
        throw CheckFailed(QString(), QStringLiteral("rolled back"));
    });
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOptions({{"xlsx", "workbook to import", "file"},
                       {"xls", "the same workbook as .xls, for its read time", "file"},
                       {"make", "write the workbook and stop", "file"},
                       {"rows", "rows of --make", "n", "10000"},
                       {"peak", "read the workbook and print the peak memory", "file"},
                       {"detail", "time the steps of the inserting pass apart, writing nothing"}});
    parser.process(app);
    // --make and --peak return before any database option is read, so they need no server.
    if (parser.isSet("make"))
        return makeWorkbook(parser.value("make"), parser.value("rows").toInt());
    if (parser.isSet("peak"))
        return peak(parser.value("peak"));

    const int port = parser.value("port").toInt();
    if (parser.isSet("detail")) {
        if (!bench::OpenBenchDatabase(port, parser.value("database"), out))
            return 1;
        return detail(parser.value("xlsx"));
    }
    const QString database = parser.value("database");
    if (!bench::OpenBenchDatabase(port, database, out))
        return 1;
    // The register's size and its highest id before any import. COALESCE makes the id 0 on an
    // empty table, so removeImported then deletes every row.
    const int present = QueryValue("SELECT COUNT(*) FROM zcinfo").toInt();
    const int lastPresent = QueryValue("SELECT COALESCE(MAX(id), 0) FROM zcinfo").toInt();
    // Passed to RunImports to bring the register back to its first state. It deletes only ids
    // above the ones already present.
    auto removeImported = [lastPresent] { Execute("DELETE FROM zcinfo WHERE id > ?", {lastPresent}); };

    // The temporary folder, with the CSV in it, is removed when main returns.
    QTemporaryDir dir;
    const QString loadFile = dir.filePath(QStringLiteral("assets.csv"));
    const auto timeLoad = [&](int rows) {
        // ESCAPED BY '' takes backslashes literally, so the only escape inside a field is the
        // doubled quote written by CsvField.
        const QString load = QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE zcinfo CHARACTER SET utf8mb4 "
            "FIELDS TERMINATED BY ',' ENCLOSED BY '\"' ESCAPED BY '' "
            "LINES TERMINATED BY '\\n' (%2)")
            .arg(loadFile, AssetImportRules::Columns().join(u", "));
        // The expected count is the register as it was plus the rows loaded, for example 50000 +
        // 10000 = 60000.
        return bench::TimeLoadChecked(port, database, load, QStringLiteral("zcinfo"), present + rows, out);
    };
    const bool met = bench::RunImports<AssetImportRules>(
        parser, removeImported, [&](const ImportRun &import) { writeLoadFile(import, loadFile); }, timeLoad,
        QStringLiteral("assets imported into a register of %1").arg(present), kTarget, out);
    const QString self = QCoreApplication::applicationFilePath();
    // Each workbook's peak is measured in a child started from this same executable.
    for (const bench::BenchWorkbook &workbook : bench::BenchWorkbooks(parser))
        out << "peak memory reading the " << workbook.kind << ": " << PeakOf(self, workbook.path) << "\n";
    out.flush();
    // Exit code 2 means the runs finished but missed kTarget; 1 is kept for setup failures.
    return met ? 0 : 2;
}
