// What the import benchmarks share: one import of a workbook timed in its parts (read, checks,
// inserts in one transaction), and the figures of a workbook's runs against the LOAD DATA runs.
#pragma once

#include "benchdatabase.h"
#include "importrun.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace lumora::bench {

struct ImportTimes {
    std::vector<double> total;
    std::vector<double> read;
    std::vector<double> check;
    std::vector<double> insert;
};

// Imports the workbook once with the rules, adding its times; afterCommit gets the run that
// committed (to write the LOAD DATA file of its rows). A refusal or a failure ends the benchmark.
inline int TimeImport(const QString &path, ImportRules &rules, ImportTimes &times, QTextStream &out,
                      const std::function<void(const ImportRun &)> &afterCommit = {})
{
    QElapsedTimer timer;
    timer.start();
    const SheetRowSource source = SheetRowSource::FromFile(path);
    ImportRun import(source, rules);
    const double readDone = MsSince(timer);
    if (const auto refusal = import.check()) {
        out << "refused: " << refusal->text << Qt::endl;
        std::exit(1);
    }
    const double checkDone = MsSince(timer);
    const TransactionResult result = RunInTransaction([&import] { import.insertAll(); });
    const double done = MsSince(timer);
    if (!result.ok()) {
        out << "import failed: " << result.message.text << Qt::endl;
        std::exit(1);
    }
    times.total.push_back(done);
    times.read.push_back(readDone);
    times.check.push_back(checkDone - readDone);
    times.insert.push_back(done - checkDone);
    if (afterCommit)
        afterCommit(import);
    return import.rowCount();
}

struct BenchWorkbook {
    QString kind; // ".xlsx", ".xls"
    QString path;
    ImportTimes times;
};

// The baseline once: TimeLoadData, then the table must hold expected rows; ends the benchmark
// when it does not.
inline double TimeLoadChecked(int port, const QString &database, const QString &statement,
                              const QString &table, int expected, QTextStream &out)
{
    const double ms = TimeLoadData(port, database, statement, out);
    if (QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt() != expected) {
        out << "LOAD DATA loaded a different number of rows" << Qt::endl;
        std::exit(1);
    }
    return ms;
}

// "min / median / max ms".
inline QString Spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    if (values.empty())
        return QStringLiteral("-");
    return QStringLiteral("%1 / %2 / %3 ms")
        .arg(qRound(values.front()))
        .arg(qRound(Median(values)))
        .arg(qRound(values.back()));
}

// Prints one workbook's import against the baseline, every run's ratio among them; true when
// the median ratio is within target.
inline bool ReportImport(const QString &kind, const ImportTimes &times, const std::vector<double> &loadMs,
                         double target, QTextStream &out)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < times.total.size() && i < loadMs.size(); ++i)
        ratios.push_back(times.total[i] / loadMs[i]);
    out << "import from " << kind << " (min / median / max): " << Spread(times.total) << "\n"
        << "  median read " << qRound(Median(times.read)) << " ms, checks " << qRound(Median(times.check))
        << " ms, inserts " << qRound(Median(times.insert)) << " ms\n"
        << "  import / LOAD DATA " << RatioRounds(times.total, loadMs) << " (target: within " << target << ")\n";
    return !ratios.empty() && Median(ratios) <= target;
}

// The baseline's spread and every workbook's import; true when all are within target.
inline bool ReportImports(const std::vector<BenchWorkbook> &workbooks, const std::vector<double> &loadMs,
                          double target, QTextStream &out)
{
    out << "LOAD DATA LOCAL INFILE (min / median / max): " << Spread(loadMs) << "\n";
    bool met = true;
    for (const BenchWorkbook &workbook : workbooks)
        met = ReportImport(workbook.kind, workbook.times, loadMs, target, out) && met;
    return met;
}

// The workbooks the options name: --xlsx, and --xls when given.
inline std::vector<BenchWorkbook> BenchWorkbooks(const QCommandLineParser &parser)
{
    std::vector<BenchWorkbook> workbooks{{QStringLiteral(".xlsx"), parser.value("xlsx"), {}}};
    if (parser.isSet("xls"))
        workbooks.push_back({QStringLiteral(".xls"), parser.value("xls"), {}});
    return workbooks;
}

// The runs on the workbooks the options name: each run imports every workbook in turn with fresh
// Rules (the rows it adds removed before and after), then times the baseline of that many rows
// once by timeLoad; the first import's rows go to writeLoad before the first baseline. Prints
// "<rows> <summary>" and the figures; true when every import is within target of the baseline.
template <typename Rules>
bool RunImports(const QCommandLineParser &parser, const std::function<void()> &removeImported,
                const std::function<void(const ImportRun &)> &writeLoad,
                const std::function<double(int rows)> &timeLoad, const QString &summary, double target,
                QTextStream &out)
{
    std::vector<BenchWorkbook> workbooks = BenchWorkbooks(parser);
    std::vector<double> loadMs;
    int rows = 0;
    for (int run = 0; run < parser.value("runs").toInt(); ++run) {
        for (size_t i = 0; i < workbooks.size(); ++i) {
            removeImported();
            Rules rules;
            const int imported =
                TimeImport(workbooks[i].path, rules, workbooks[i].times, out, [&](const ImportRun &import) {
                    if (run == 0 && i == 0)
                        writeLoad(import);
                });
            if (i == 0)
                rows = imported;
            else if (imported != rows)
                out << "the " << workbooks[i].kind << " holds " << imported << " rows" << Qt::endl;
        }
        removeImported();
        loadMs.push_back(timeLoad(rows));
    }
    removeImported();
    out << rows << ' ' << summary << "\n";
    return ReportImports(workbooks, loadMs, target, out);
}

} // namespace lumora::bench
