// bench_custodian_import: the custodian import of a workbook (read, checks, inserts in one
// transaction) against LOAD DATA LOCAL INFILE of the same rows through the mariadb client,
// both in one run on one database that already holds the present custodians.
//   bench_custodian_import --port <port> --database <name> --xlsx <file> [--xls <file>] [--runs 3]
// The .xls, when given, is imported too (the same rows saved as .xls) against the same baseline.
//   bench_custodian_import --make <file.xlsx> [--rows 10000]   writes the workbook to commit
#include "benchdatabase.h"
#include "custodianimportrules.h"
#include "db.h"
#include "getpy.h"
#include "importbench.h"
#include "importrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <vector>

using namespace lumora;

namespace {

QTextStream out(stdout);

// The import's median within this many times the baseline's.
constexpr double kTarget = 1.5;

// New custodians "N0000001"...: every field filled, numbers with leading zeros, dates as date cells.
int makeWorkbook(const QString &path, int rows)
{
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    const char *headers[] = {"编号", "姓名", "性别", "部门", "录用时间", "身份证号", "联系电话", "手机", "联系地址", "是否离职", "离职时间", "备注"};
    for (int c = 0; c < 12; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
    const QStringList surnames{"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴"};
    const QStringList given{"伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳"};
    for (int r = 1; r <= rows; ++r) {
        auto text = [&](int c, const QString &value) {
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), value.toUtf8().constData(), nullptr);
        };
        text(0, QStringLiteral("N%1").arg(r, 7, 10, QChar(u'0')));
        text(1, surnames[r % 10] + given[r % 12] + given[(r / 12) % 12]);
        text(2, r % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        text(3, QStringLiteral("总部/部门%1/科室%2").arg(r % 20 + 1).arg(r % 7 + 1));
        lxw_datetime employed = {2000 + r % 24, r % 12 + 1, r % 28 + 1, 0, 0, 0};
        worksheet_write_datetime(sheet, lxw_row_t(r), 4, &employed, date);
        text(5, QStringLiteral("1101011980%1").arg(r, 8, 10, QChar(u'0')));
        text(6, QStringLiteral("010-6%1").arg(r, 7, 10, QChar(u'0')));
        text(7, QStringLiteral("138%1").arg(r, 8, 10, QChar(u'0')));
        text(8, QStringLiteral("北京市海淀区中关村大街%1号").arg(r));
        const bool left = r % 10 == 0;
        text(9, left ? QStringLiteral("是") : QStringLiteral("否"));
        if (left) {
            lxw_datetime leftOn = {2024, r % 12 + 1, r % 28 + 1, 0, 0, 0};
            worksheet_write_datetime(sheet, lxw_row_t(r), 10, &leftOn, date);
        }
        if (r % 3 == 0)
            text(11, QStringLiteral("备注%1").arg(r));
    }
    if (workbook_close(book) != LXW_NO_ERROR) {
        out << "cannot write " << path << Qt::endl;
        return 1;
    }
    out << "wrote " << rows << " custodians to " << path << Qt::endl;
    return 0;
}

// The rows the import would write, as a tab-separated file for LOAD DATA.
void writeLoadFile(const ImportRun &run, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QTextStream stream(&file);
    const ImportRows &rows = run.rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
        const auto v = [&](int field) { return rows.value(row, field); };
        const auto day = [&](int field) {
            const QDate date = ImportDate(v(field));
            return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
        };
        stream << v(0) << '\t' << v(1) << '\t' << GetPY(v(1)).toUpper() << '\t' << v(2) << '\t' << v(3) << '\t' << day(4)
               << '\t' << v(5) << '\t' << v(6) << '\t' << v(7) << '\t' << v(8) << '\t' << day(10) << '\t'
               << (CustodianImportRules::HasLeft(v(9)) ? 1 : 0) << '\t' << v(11) << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"port", "database port", "port"},
                       {"database", "database name", "name", "lumora_bench"},
                       {"xlsx", "workbook to import", "file"},
                       {"xls", "the same workbook as .xls, for its read time", "file"},
                       {"runs", "runs of each", "n", "3"},
                       {"make", "write the workbook and stop", "file"},
                       {"rows", "rows of --make", "n", "10000"}});
    parser.process(app);
    if (parser.isSet("make"))
        return makeWorkbook(parser.value("make"), parser.value("rows").toInt());

    const int port = parser.value("port").toInt();
    const QString database = parser.value("database");
    if (!bench::OpenBenchDatabase(port, database, out))
        return 1;
    const int present = QueryValue("SELECT COUNT(*) FROM bgry").toInt();
    const int lastPresent = QueryValue("SELECT COALESCE(MAX(id), 0) FROM bgry").toInt();
    auto removeImported = [lastPresent] { Execute("DELETE FROM bgry WHERE id > ?", {lastPresent}); };

    QTemporaryDir dir;
    const QString loadFile = dir.filePath(QStringLiteral("custodians.tsv"));
    const auto timeLoad = [&](int rows) {
        const QString load = QStringLiteral("LOAD DATA LOCAL INFILE '%1' INTO TABLE bgry CHARACTER SET utf8mb4 "
            "(ygbh, ygxm, pyjm, xb, bmmc, lysj, sfzh, lxdh, sj, lxdz, lzsj, sflz, bz)")
            .arg(loadFile);
        return bench::TimeLoadChecked(port, database, load, QStringLiteral("bgry"), present + rows, out);
    };
    const bool met = bench::RunImports<CustodianImportRules>(
        parser, removeImported, [&](const ImportRun &import) { writeLoadFile(import, loadFile); }, timeLoad,
        QStringLiteral("custodians imported into a table of %1").arg(present), kTarget, out);
    out.flush();
    return met ? 0 : 2;
}
