// bench_catalogue: on a catalogue of 50,000 items, (1) the item import of a workbook of 10,000
// new items (read, checks, inserts in one transaction) against LOAD DATA LOCAL INFILE of the same
// rows through the mariadb client, and (2) the catalogue window's list of every item, from the
// load to the last row held, against the same SELECT run by the client into a file.
//   bench_catalogue --port <port> --database <name> [--runs 3] [--rows 10000]
//   bench_catalogue --port <port> --database <name> --screenshot <file.png> [--select <category>]
//     shows the catalogue on the database as it stands, the whole tree open and the category
//     selected, saves the window's picture and stops.
#include "benchdatabase.h"
#include "consumablecategorytree.h"
#include "consumableitems.h"
#include "consumablesgridsettings.h"
#include "datagrid.h"
#include "db.h"
#include "getpy.h"
#include "importrun.h"
#include "itemimportrules.h"
#include "queryrowsmodel.h"
#include "tfrmdzyhpgl.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <vector>

using namespace lumora;
using bench::Median;
using bench::MsSince;

namespace {

// One stream to standard output, shared by the workbook writer, both benchmarks and the final
// report.
QTextStream out(stdout);

// New items "N0000001"...: every column filled, codes with leading zeros, numbers as numbers.
void makeWorkbook(const QString &path, int rows)
{
    // libxlsxwriter takes a char path, so the name goes through QFile::encodeName, the local
    // file-name encoding.
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    // The eleven headers give the column order that the index loop below and every column number
    // in the row loop follow.
    const char *headers[] = {"物品编号", "物品名称", "条形码",   "物品分类", "规格型号", "单位",
                             "产地",     "预设单价", "库存上限", "库存下限", "备注"};
    for (int c = 0; c < 11; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
    // Names cycle through these eight with r % 8, plus a suffix r % 97: row 10 gets "文件夹10".
    const QStringList names{"复印纸", "签字笔", "文件夹", "订书机", "墨盒", "胶带", "拖把", "洗手液"};
    for (int r = 1; r <= rows; ++r) {
        const auto text = [&](int c, const QString &value) {
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), value.toUtf8().constData(), nullptr);
        };
        // The code is "N" and the row number padded to seven digits: row 42 gives "N0000042".
        text(0, QStringLiteral("N%1").arg(r, 7, 10, QChar(u'0')));
        text(1, names[r % names.size()] + QString::number(r % 97));
        // The barcode is "69" and the row padded to eleven digits, thirteen characters in all: row
        // 42 gives "6900000000042".
        text(2, QStringLiteral("69%1").arg(r, 11, 10, QChar(u'0')));
        // Odd rows go to 办公用品 and even rows to 清洁用品, so both categories hold half the new items.
        text(3, r % 2 ? QStringLiteral("办公用品") : QStringLiteral("清洁用品"));
        text(4, QStringLiteral("规格%1").arg(r % 13));
        text(5, QStringLiteral("个"));
        text(6, QStringLiteral("产地%1").arg(r % 31));
        // The unit price is 1 + (r % 500) / 4, from 1 up to 125.75: row 42 gives 11.5.
        worksheet_write_number(sheet, lxw_row_t(r), 7, 1 + (r % 500) / 4.0, nullptr);
        // The upper limit runs from 100 to 149 and the lower limit from 0 to 9, so every lower
        // limit stays below its upper one.
        worksheet_write_number(sheet, lxw_row_t(r), 8, 100 + r % 50, nullptr);
        worksheet_write_number(sheet, lxw_row_t(r), 9, r % 10, nullptr);
        // Only every third row has a note, so the import also meets empty cells in the last
        // column.
        if (r % 3 == 0)
            text(10, QStringLiteral("备注%1").arg(r));
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        qFatal("cannot write %s", qPrintable(path));
}

// The rows the import writes, as a tab-separated file for LOAD DATA.
void writeLoadFile(const ImportRun &run, const QString &path)
{
    // Fields 0 to 10 go out in the order of the LOAD DATA column list in benchImport. The pinyin
    // code comes from GetPY of the name, and a fixed 0 is written for kcsl. The two lists must
    // change together.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream stream(&file);
    const ImportRows &rows = run.rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto v = [&](int field) { return rows.value(row, field); };
        stream << v(0) << '\t' << v(1) << '\t' << GetPY(v(1)).toUpper() << '\t' << v(2) << '\t' << v(3)
               << '\t' << v(4) << '\t' << v(5) << '\t' << v(6) << '\t' << v(7) << '\t' << 0 << '\t' << v(8)
               << '\t' << v(9) << '\t' << v(10) << '\n';
    }
}

struct Ratio {
    double ours = 0;
    double client = 0;
    QString rounds; // every round's ratio
};

Ratio benchImport(int port, const QString &database, int runs, const QString &workbook,
                  const QString &loadFile)
{
    // The count before any run: the row count check after each load and the report both use it.
    const int present = QueryValue("SELECT COUNT(*) FROM dzyhp").toInt();
    // COALESCE makes an empty table give 0. removeImported then deletes every row above the
    // catalogue as it stood, which assumes new rows always get higher ids.
    const int lastPresent = QueryValue("SELECT COALESCE(MAX(id), 0) FROM dzyhp").toInt();
    const auto removeImported = [lastPresent] { Execute("DELETE FROM dzyhp WHERE id > ?", {lastPresent}); };
    std::vector<double> importMs;
    std::vector<double> loadMs;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        // Each run starts from the same catalogue, so every import and every load inserts into the
        // same number of present items.
        removeImported();
        QElapsedTimer timer;
        // The timed span covers reading the workbook, the checks and the transaction. Writing the
        // load file comes after the time is taken.
        timer.start();
        const SheetRowSource source = SheetRowSource::FromFile(workbook);
        ItemImportRules rules;
        ImportRun import(source, rules);
        // Any refusal from the checks ends the benchmark, since a partial import would not match
        // the load it is compared with.
        if (const auto refusal = import.check()) {
            out << "refused: " << refusal->text << Qt::endl;
            std::exit(1);
        }
        // The time is stored before the result is tested; a failed transaction still ends the
        // program.
        const TransactionResult result = RunInTransaction([&import] { import.insertAll(); });
        importMs.push_back(MsSince(timer));
        if (!result.ok()) {
            out << "import failed: " << result.message.text << Qt::endl;
            std::exit(1);
        }
        rows = import.rowCount();
        // The load file is built from the rows this import read, so both sides write the same
        // data.
        writeLoadFile(import, loadFile);
        // The imported rows are removed before the load, so LOAD DATA meets the same baseline the
        // import met.
        removeImported();
        const QString load =
            QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE dzyhp CHARACTER SET utf8mb4 "
                           "(wpbh, wpmc, pyjm, txm, wpfl, ggxh, dw, cd, ysdj, kcsl, kcsx, kcxx, bz)")
                .arg(loadFile);
        loadMs.push_back(bench::TimeLoadData(port, database, load, out));
        // After the load the table must hold the present items plus the imported rows: 50,000 +
        // 10,000 = 60,000.
        if (QueryValue("SELECT COUNT(*) FROM dzyhp").toInt() != present + rows) {
            out << "LOAD DATA loaded a different number of rows" << Qt::endl;
            std::exit(1);
        }
    }
    // The last cleanup leaves the catalogue as found, so the list benchmark counts only the
    // present items.
    removeImported();
    out << rows << " items imported into a catalogue of " << present << Qt::endl;
    return {Median(importMs), Median(loadMs), bench::RatioRounds(importMs, loadMs)};
}

Ratio benchList(int port, const QString &database, int runs, const QString &file)
{
    // The window is shown and its events processed before the loop, so the work of opening it
    // stays out of the timed rounds.
    Tfrmdzyhpgl window;
    window.show();
    QApplication::processEvents();
    std::vector<double> listMs;
    std::vector<double> clientMs;
    // --no-defaults keeps the client from reading option files; host, port, user and character set
    // are passed here instead.
    const QStringList client{"--no-defaults",
                             "--host=127.0.0.1",
                             QStringLiteral("--port=%1").arg(port),
                             "--user=root",
                             "--default-character-set=utf8mb4",
                             database};
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A round ends only when the model holds every row, not when the first rows appear.
        window.loadList();
        window.model()->waitUntilLoaded();
        listMs.push_back(MsSince(timer));
        // Each list round is paired with one client run of the window's own SELECT, ordered by id
        // and written to a file.
        clientMs.push_back(bench::TimeClientQuery(
            client, ConsumableItems::ListSelect() + QStringLiteral(" ORDER BY id"), file, out));
    }
    out << window.model()->rowCount() << " items listed" << Qt::endl;
    return {Median(listMs), Median(clientMs), bench::RatioRounds(listMs, clientMs)};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    bench::AddDatabaseOptions(parser);
    parser.addOption({"rows", "rows of the imported workbook", "n", "10000"});
    parser.addOption({"screenshot", "save the catalogue window's picture and stop", "file"});
    parser.addOption({"select", "the category selected in the picture", "name"});
    parser.process(app);
    // The database opens before the grid settings are registered and before any window is built.
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    // As the client does when it registers the subsystem: the catalogue's formats and footer.
    RegisterConsumablesGridSettings();
    // The picture mode returns before anything is timed and leaves the tables unchanged.
    if (parser.isSet("screenshot")) {
        Tfrmdzyhpgl window;
        window.resize(1180, 560);
        window.show();
        QApplication::processEvents();
        window.TreeView1->expandAll();
        // When no category matches the name, the current item stays as it is.
        if (QTreeWidgetItem *item = window.TreeView1->findByName(parser.value("select")))
            window.TreeView1->setCurrentItem(item);
        // Fifty rounds of event processing let pending loads, layouts and paints finish before the
        // grab.
        for (int i = 0; i < 50; ++i)
            QApplication::processEvents();
        const bool saved = window.grab().save(parser.value("screenshot"));
        out << (saved ? "saved " : "cannot save ") << parser.value("screenshot") << Qt::endl;
        return saved ? 0 : 1;
    }
    const int port = parser.value("port").toInt();
    const QString database = parser.value("database");
    const int runs = parser.value("runs").toInt();

    // The workbook, the load file and the client's output live in this folder until main returns.
    QTemporaryDir dir;
    const QString workbook = dir.filePath(QStringLiteral("items.xlsx"));
    makeWorkbook(workbook, parser.value("rows").toInt());
    // The import runs first: its cleanup returns the catalogue to its size before the list is
    // timed.
    const Ratio import =
        benchImport(port, database, runs, workbook, dir.filePath(QStringLiteral("items.tsv")));
    const Ratio list = benchList(port, database, runs, dir.filePath(QStringLiteral("items.txt")));
    out << "import (read .xlsx, check, insert):  " << qRound(import.ours) << " ms\n"
        << "LOAD DATA LOCAL INFILE (mariadb):    " << qRound(import.client) << " ms\n"
        << "import ratio " << QString::number(import.ours / import.client, 'f', 2) << " (target: within 2)\n"
        << "  " << import.rounds << "\n"
        << "catalogue list, every row held:      " << qRound(list.ours) << " ms\n"
        << "the same SELECT by mariadb to a file: " << qRound(list.client) << " ms\n"
        << "list ratio " << QString::number(list.ours / list.client, 'f', 2) << " (target: within 1.5)\n"
        << "  " << list.rounds << Qt::endl;
    // The exit code is 0 only when both medians meet their targets, 2 otherwise. An import of 1800
    // ms against a 1000 ms load gives 1.8, within 2.
    return import.ours <= 2 * import.client && list.ours <= 1.5 * list.client ? 0 : 2;
}
