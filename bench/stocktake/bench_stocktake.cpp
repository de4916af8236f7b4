// bench_stocktake: (1) the stock-take's open (the working copy), a count file of one line per
// asset imported, and the save, against set-based statements run by the mariadb client that
// reach the same state; (2) scans typed as key events into the window, against a bare statement
// loop of the same lookups and updates, with the time per scan over the run.
//
//   bench_stocktake --port <p> [--database lumora_bench] [--scans 100000] [--out /tmp] [--scans-only]
// The database must hold the schema, the delivered rows and the assets (run.sh seeds them).
#include "benchdatabase.h"
#include "dateedit.h"
#include "importrowsource.h"
#include "lumoraconfig.h"
#include "queryrowsmodel.h"
#include "scratchdb.h"
#include "scratchtables.h"
#include "stocktakecopy.h"
#include "stocktakeimport.h"
#include "stocktakesave.h"
#include "tfrmzcpd.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ctime>
#include <vector>

using namespace lumora;

namespace {

QTextStream out(stdout);

void Type(QWidget *field, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(field, &enter);
}

struct Timing {
    double wall = 0; // ms
    double cpu = 0;  // ms of this thread
};

// This thread's processor time: unlike the wall clock, not stretched by other work on the machine.
double ThreadCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1000.0 + double(time.tv_nsec) / 1e6;
}

QStringList Numbers()
{
    QStringList numbers;
    SqlQuery query(QStringLiteral("SELECT zcbh FROM zcinfo ORDER BY id"));
    query.exec();
    while (query.next())
        numbers << query.text(0);
    return numbers;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    bench::AddDatabaseOptions(parser);
    parser.addOption({"scans", "scans typed into the window", "n", "100000"});
    parser.addOption({"out", "folder of the files written", "folder", "/tmp"});
    parser.addOption({"scans-only", "only (2): the scans against the bare loop"});
    parser.process(app);
    const QString database = parser.value("database");
    LumoraConfig::overrideDatabaseName(database);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    QTemporaryDir folder;
    if (!CreateScratchFile(folder.filePath(kScratchFileName)) ||
        ConnectTempDb(folder.path()) != ScratchStatus::Connected) {
        out << "no scratch file" << Qt::endl;
        return 1;
    }
    const QStringList numbers = Numbers();
    const QString countFile = QDir(parser.value("out")).filePath(QStringLiteral("stocktake_counts.txt"));
    {
        QFile file(countFile);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < numbers.size(); ++i)
            file.write(QStringLiteral("%1,%2\n").arg(numbers[i]).arg(i % 5).toUtf8());
    }

    QElapsedTimer clock;
    if (!parser.isSet("scans-only")) {
        // (1) Open, import, save, against the mariadb client, in rounds that take the two in
        // turn. Before each side every book quantity is moved off the counts, so both write every
        // asset, and the records of the side before are gone.
        const auto freshRegister = [] {
            Execute(QStringLiteral("UPDATE zcinfo SET zcsl = zcsl + 10"));
            Execute(QStringLiteral("DELETE FROM zc_pd_info"));
        };
        const QString baseline =
            QStringLiteral(
                "CREATE TEMPORARY TABLE c AS SELECT id, zcbh, zcmc, ggxh, zcfl, zcsl, sybm, cfdd, sccj, "
                "ccrq, "
                "gzrq, yz, dj, zjfs, syqk, bgry, zjff, xxpz FROM zcinfo ORDER BY id; "
                "CREATE TEMPORARY TABLE t (seq INT AUTO_INCREMENT PRIMARY KEY, zcbh VARCHAR(255), pdsl INT, "
                "KEY (zcbh)); "
                "LOAD DATA LOCAL INFILE '%1' INTO TABLE t CHARACTER SET utf8mb4 FIELDS TERMINATED BY ',' "
                "(zcbh, pdsl); "
                "START TRANSACTION; SELECT COUNT(*) FROM zcinfo z JOIN t ON z.zcbh = t.zcbh FOR UPDATE; "
                "INSERT INTO zc_pd_info (zcbh, zcsl, pdsl, yksl, pdrq, pdr) SELECT z.zcbh, z.zcsl, t.pdsl, "
                "t.pdsl - z.zcsl, CURDATE(), '' FROM t JOIN zcinfo z ON z.zcbh = t.zcbh ORDER BY t.seq; "
                "UPDATE zcinfo z JOIN t ON z.zcbh = t.zcbh SET z.zcsl = t.pdsl, z.yz = t.pdsl * z.dj, "
                "z.jz = t.pdsl * z.dj - z.ljzj; COMMIT;")
                .arg(countFile);
        const int runs = std::max(1, parser.value("runs").toInt());
        QList<double> opens, imports, saves, ours, clients;
        StocktakeImportResult imported;
        StocktakeSaveResult saved;
        int changed = 0;
        for (int run = 0; run < runs; ++run) {
            freshRegister();
            clock.restart();
            StocktakeCopy copy;
            if (!copy.rebuild().ok())
                return 1;
            opens << bench::MsSince(clock);
            clock.restart();
            imported = ImportStocktakeText(TextRowSource::FromFile(countFile), StocktakeImportForm::TextSimple, copy,
                                           QDate::currentDate());
            imports << bench::MsSince(clock);
            clock.restart();
            // As the window's save: the shown rows' ids, the counted ones, the save, the marks.
            QList<qint64> ids;
            {
                SqlQuery all(QStringLiteral("SELECT id FROM tempzcpd ORDER BY id"), TempDb());
                all.exec();
                while (all.next())
                    ids << all.value(0).toLongLong();
            }
            const QList<StocktakeCountedRow> rows = copy.countedRows(ids);
            if (!RunInTransaction([&] { saved = WriteStocktakeCounts(rows); }).ok())
                return 1;
            QList<qint64> savedIds;
            for (const StocktakeCountedRow &row : rows)
                savedIds << row.id;
            copy.markSaved(savedIds);
            saves << bench::MsSince(clock);
            ours << opens.last() + imports.last() + saves.last();
            // Every asset was moved off its count before: those back within it were written.
            changed = QueryValue(QStringLiteral("SELECT COUNT(*) FROM zcinfo WHERE zcsl < 10")).toInt();

            freshRegister();
            clients << bench::TimeLoadData(parser.value("port").toInt(), database, baseline, out);
        }
        out << QStringLiteral(
                   "%1 lines imported (%2 applied), %3 records, %4 assets changed by the last save; medians of %5 "
                   "rounds in ms: open %6, import %7, save %8, together %9; mariadb client %10\n"
                   "  ratio %11\n")
                   .arg(imported.dataRows)
                   .arg(imported.applied)
                   .arg(saved.saved)
                   .arg(changed)
                   .arg(runs)
                   .arg(bench::Median(opens), 0, 'f', 0)
                   .arg(bench::Median(imports), 0, 'f', 0)
                   .arg(bench::Median(saves), 0, 'f', 0)
                   .arg(bench::Median(ours), 0, 'f', 0)
                   .arg(bench::Median(clients), 0, 'f', 0)
                   .arg(bench::RatioRounds(ours, clients));
        out.flush();
    }

    // (2) Scans as key events into the window, against a bare loop of the same statements and
    // against the statements as the window runs them. The three take turns in chunks of a
    // hundredth of the run, so a busy spell of the machine stretches all three alike, and each
    // works on its own copy, made with the window's: a row's first count lengthens it (its date
    // and person), which costs more than writing the same values again.
    const int scans = std::min<int>(parser.value("scans").toInt(), int(numbers.size()));
    Tfrmzcpd window(nullptr);
    window.show();
    QApplication::processEvents();
    window.Opt2->click();
    window.Cmbpdr->setEditText(QStringLiteral("张三"));
    const QStringList loopTables = {QStringLiteral("tempzcpd_bare"), QStringLiteral("tempzcpd_same")};
    for (const QString &table : loopTables) {
        Execute(QStringLiteral("DROP TABLE IF EXISTS ") + table, {}, TempDb());
        for (const QString &statement : ScratchTableStatements(QStringLiteral("tempzcpd")))
            Execute(QString(statement).replace(QStringLiteral("tempzcpd"), table), {}, TempDb());
        Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM tempzcpd").arg(table), {}, TempDb());
    }
    // The bare loop: a lookup, the update and the row read, each statement on its own. The
    // window's statements: the number's lookup, then the count's lookup, update and row read in
    // one transaction; what the window takes over them is its own work.
    struct Loop {
        QSqlQuery find;
        QSqlQuery update;
        QSqlQuery row;
        bool asTheWindow = false;
    };
    QSqlDatabase scratch = TempDb();
    std::vector<Loop> loops(loopTables.size());
    for (qsizetype l = 0; l < loopTables.size(); ++l) {
        const auto on = [&](const QString &sql) {
            return QString(sql).replace(QStringLiteral("tempzcpd"), loopTables[l]);
        };
        Loop &loop = loops[size_t(l)];
        loop.asTheWindow = l == 1;
        loop.find = QSqlQuery(scratch);
        loop.find.prepare(on(QStringLiteral("SELECT id, zcbh, zcsl FROM tempzcpd WHERE zcbh = ?")));
        loop.update = QSqlQuery(scratch);
        loop.update.prepare(on(QStringLiteral(
            "UPDATE tempzcpd SET pdsl = ?, yksl = ? - zcsl, pdrq = ?, pdr = ?, saved = 0 WHERE id = ?")));
        loop.row = QSqlQuery(scratch);
        loop.row.prepare(on(StocktakeCopy::rowSql()));
    }
    const auto lookUp = [](QSqlQuery &find, const QString &number) {
        find.bindValue(0, number);
        find.exec();
        find.next();
        const qint64 id = find.value(0).toLongLong();
        find.finish();
        return id;
    };
    // Numbers scanned in a spread order, as a walk through the rooms would.
    const auto numberOf = [&](int i) -> const QString & {
        return numbers[(qint64(i) * 7919) % numbers.size()];
    };
    const auto scanWindow = [&](int i) {
        Type(window.Edtid, numberOf(i));
        window.Edtpdsl->selectAll();
        Type(window.Edtpdsl, QString::number(i % 4 + 1));
    };
    const auto runLoop = [&](Loop &loop, int i) {
        if (loop.asTheWindow) {
            lookUp(loop.find, numberOf(i));
            scratch.transaction();
        }
        const qint64 id = lookUp(loop.find, numberOf(i));
        loop.update.bindValue(0, i % 4 + 1);
        loop.update.bindValue(1, i % 4 + 1);
        loop.update.bindValue(2, QStringLiteral("2024-05-06"));
        loop.update.bindValue(3, QStringLiteral("张三"));
        loop.update.bindValue(4, id);
        loop.update.exec();
        loop.row.bindValue(0, id);
        loop.row.exec();
        loop.row.next();
        loop.row.finish();
        if (loop.asTheWindow)
            scratch.commit();
    };
    const int slices = 10;
    const int chunk = std::max(1, scans / 100);
    // Per run (window, bare loop, the window's statements): the whole and each tenth.
    Timing totals[3];
    QList<Timing> tenthTimes[3];
    for (QList<Timing> &t : tenthTimes)
        t.resize(slices);
    for (int first = 0; first < scans; first += chunk) {
        const int end = std::min(scans, first + chunk);
        const int tenth = std::min(slices - 1, int(qint64(first) * slices / scans));
        for (int run = 0; run < 3; ++run) {
            clock.restart();
            const double cpuStart = ThreadCpuMs();
            for (int i = first; i < end; ++i) {
                if (run == 0)
                    scanWindow(i);
                else
                    runLoop(loops[size_t(run - 1)], i);
            }
            const Timing spent{bench::MsSince(clock), ThreadCpuMs() - cpuStart};
            totals[run].wall += spent.wall;
            totals[run].cpu += spent.cpu;
            tenthTimes[run][tenth].wall += spent.wall;
            tenthTimes[run][tenth].cpu += spent.cpu;
        }
    }
    const Timing windowTime = totals[0];
    const Timing bare = totals[1];
    const Timing same = totals[2];
    const double perTenth = 1000.0 / std::max(1, scans / slices); // ms per tenth -> us per scan
    const auto tenths = [perTenth](const QList<Timing> &slices) {
        QStringList wall;
        QStringList cpu;
        for (const Timing &t : slices) {
            wall << QString::number(t.wall * perTenth, 'f', 0);
            cpu << QString::number(t.cpu * perTenth, 'f', 0);
        }
        return wall.join(u' ') + QStringLiteral(" (cpu ") + cpu.join(u' ') + u')';
    };
    out << QStringLiteral(
               "%1 scans: window %2 ms (cpu %3 ms, %4 us each), bare loop %5 ms (cpu %6 ms), "
               "the window's statements %7 ms (cpu %8 ms); ratio %9 (cpu %10), against its statements %11 "
               "(cpu %12)\nus per scan by tenth: window %13; bare loop %14; the window's statements %15\n")
               .arg(scans)
               .arg(windowTime.wall, 0, 'f', 0)
               .arg(windowTime.cpu, 0, 'f', 0)
               .arg(windowTime.wall * 1000.0 / std::max(1, scans), 0, 'f', 0)
               .arg(bare.wall, 0, 'f', 0)
               .arg(bare.cpu, 0, 'f', 0)
               .arg(same.wall, 0, 'f', 0)
               .arg(same.cpu, 0, 'f', 0)
               .arg(windowTime.wall / bare.wall, 0, 'f', 2)
               .arg(windowTime.cpu / bare.cpu, 0, 'f', 2)
               .arg(windowTime.wall / same.wall, 0, 'f', 2)
               .arg(windowTime.cpu / same.cpu, 0, 'f', 2)
               .arg(tenths(tenthTimes[0]), tenths(tenthTimes[1]), tenths(tenthTimes[2]));
    return 0;
}
