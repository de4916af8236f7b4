// bench_batch_basket: a batch lend of many selected assets in the main window, from the moment
// the question is answered to the moment the batch window is asked for (the lend command's own
// work: the selection read in order, the basket emptied and filled in one scratch transaction,
// the selection cleared), against a bare QSqlQuery loop writing the same rows into the same
// scratch table in one transaction.
//
//   bench_batch_basket --port <p> [--host 127.0.0.1] [--user root] [--database lumora_bench]
//                      [--rows 10000] [--runs 5] [--screenshots <folder>]
// With --screenshots (under a real display, e.g. xvfb-run), it first saves the asset grid's
// pop-up menu and the batch-lend question as PNG files.
// The database must hold the schema and the delivered rows; its assets are replaced.
#include "benchdatabase.h"
#include "commandtable.h"
#include "datagrid.h"
#include "db.h"
#include "gridtableview.h"
#include "lumoraconfig.h"
#include "messages.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "scratchdb.h"
#include "session.h"
#include "tfrmmain.h"
#include "translation.h"
#include "assetrequests.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

using namespace lumora;

namespace {

QTextStream out(stdout);

void seed(int rows)
{
    const TransactionResult result = RunInTransaction([&] {
        Execute(QStringLiteral("DELETE FROM zcinfo"));
        const int batch = 1000;
        for (int first = 0; first < rows; first += batch) {
            QStringList marks;
            QVariantList values;
            for (int i = first; i < std::min(rows, first + batch); ++i) {
                marks << QStringLiteral("(?, ?, ?, ?, ?, ?)");
                values << QStringLiteral("ZC%1").arg(i, 6, 10, QLatin1Char('0')) << QStringLiteral("台式电脑")
                       << QStringLiteral("T%1").arg(i % 50) << QStringLiteral("在用")
                       << QStringLiteral("部门%1/科室%2").arg(i % 10).arg(i % 7) << (i % 5 + 1);
            }
            SqlQuery insert(
                QStringLiteral("INSERT INTO zcinfo (zcbh, zcmc, ggxh, syqk, sybm, zcsl) VALUES ") +
                marks.join(QStringLiteral(", ")));
            for (const QVariant &value : values)
                insert.bind(value);
            insert.exec();
        }
    });
    if (!result.ok())
        out << "seeding failed: " << result.message.text << Qt::endl;
}

struct BasketRow {
    QString zcbh, zcmc, ggxh, syqk, jcbm;
    qint64 zcsl = 0;
};

// The bare way: the same rows, already at hand, written with one prepared statement.
double rawFill(const QList<BasketRow> &rows)
{
    QElapsedTimer clock;
    clock.start();
    QSqlDatabase db = TempDb();
    db.transaction();
    QSqlQuery query(db);
    query.exec(QStringLiteral("DELETE FROM tempzcjc"));
    query.prepare(QStringLiteral(
        "INSERT INTO tempzcjc (zcbh, zcmc, ggxh, syqk, jcbm, zcsl) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const BasketRow &row : rows) {
        query.bindValue(0, row.zcbh);
        query.bindValue(1, row.zcmc);
        query.bindValue(2, row.ggxh);
        query.bindValue(3, row.syqk);
        query.bindValue(4, row.jcbm);
        query.bindValue(5, row.zcsl);
        if (!query.exec())
            out << "raw insert failed: " << query.lastError().text() << Qt::endl;
    }
    db.commit();
    return clock.nsecsElapsed() / 1e6;
}

void settle(int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

QPixmap grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0);
}

// The asset grid's pop-up menu open over three selected rows, then the batch-lend question
// (answered No, so nothing is filled).
void saveScreenshots(TfrmMain &main, const QString &folder)
{
    QueryRowsModel *model = main.FDQy_Zcinfo;
    QItemSelectionModel *selection = main.DBGridEh1->view()->selectionModel();
    selection->clearSelection();
    for (int row : {4, 2, 0})
        selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    main.activateWindow();
    settle(500);
    QMenu *popup = main.DBGridEh1->popupMenu();
    popup->popup(main.DBGridEh1->mapToGlobal(QPoint(220, 120)));
    settle(500);
    grabScreen().save(folder + QStringLiteral("/asset-popup.png"));
    popup->close();
    settle(200);
    QTimer::singleShot(800, [folder] {
        grabScreen().save(folder + QStringLiteral("/batch-lend-question.png"));
        if (QWidget *box = QApplication::activeModalWidget())
            QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
    });
    main.runCommand(QStringLiteral("Menu_zcgl_hireout"));
    selection->clearSelection();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption hostOption("host", "Database host.", "host", "127.0.0.1");
    const QCommandLineOption portOption("port", "Database port.", "port", "3309");
    const QCommandLineOption userOption("user", "Database account.", "user", "root");
    const QCommandLineOption databaseOption("database", "Database name.", "name", "lumora_bench");
    const QCommandLineOption rowsOption("rows", "Assets seeded and selected.", "n", "10000");
    const QCommandLineOption runsOption("runs", "Batch lends measured.", "n", "5");
    const QCommandLineOption shotsOption("screenshots",
                                         "Save the pop-up menu and the question to this folder.", "folder");
    parser.addOptions(
        {hostOption, portOption, userOption, databaseOption, rowsOption, runsOption, shotsOption});
    parser.process(app);
    installChineseTranslation(app);

    DbParams params;
    params.host = parser.value(hostOption);
    params.port = parser.value(portOption).toInt();
    params.user = parser.value(userOption);
    params.password = qEnvironmentVariable("LUMORA_BENCH_DB_PASSWORD");
    params.database = parser.value(databaseOption);
    LumoraConfig::overrideDatabaseName(params.database);
    QString error;
    if (!Db::open(params, &error)) {
        out << "cannot connect: " << error << Qt::endl;
        return 1;
    }
    const int rows = parser.value(rowsOption).toInt();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    seed(rows);

    QTemporaryDir folder;
    if (!CreateScratchFile(folder.filePath(kScratchFileName), &error) ||
        ConnectTempDb(folder.path(), &error) != ScratchStatus::Connected) {
        out << "no scratch database: " << error << Qt::endl;
        return 1;
    }

    TfrmMain main;
    main.resize(1280, 800);
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    main.show();
    while (main.FDQy_Zcinfo->isLoading() || main.FDQy_Zcinfo->rowCount() < rows)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    main.Timer3->stop();

    if (parser.isSet(shotsOption))
        saveScreenshots(main, parser.value(shotsOption));

    // The answer starts the clock, the batch window's request stops it.
    MessagesRecorder messages;
    QElapsedTimer clock;
    double stopped = 0;
    messages.setOnMessage([&](const RecordedMessage &) { clock.start(); });
    CommandTable::instance().provide<BatchBasketRequest>(
        [&](const BatchBasketRequest &, const CommandContext &) { stopped = clock.nsecsElapsed() / 1e6; });

    // Selected bottom-up, as the rows the basket must keep in that order.
    QueryRowsModel *model = main.FDQy_Zcinfo;
    QItemSelectionModel *selection = main.DBGridEh1->view()->selectionModel();
    QList<BasketRow> sameRows;
    for (int row = model->rowCount() - 1; row >= 0; --row) {
        auto text = [&](const char *field) { return model->value(row, model->columnOf(field)).toString(); };
        sameRows.append({text("zcbh"), text("zcmc"), text("ggxh"), text("syqk"), text("sybm"),
                         model->value(row, model->columnOf("zcsl")).toLongLong()});
    }

    QList<double> commandRuns;
    QList<double> rawRuns;
    for (int run = 0; run < runs; ++run) {
        selection->clearSelection();
        for (int row = model->rowCount() - 1; row >= 0; --row)
            selection->select(model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        stopped = 0;
        main.runCommand(QStringLiteral("Menu_zcgl_hireout"));
        if (stopped == 0 || QueryValue(QStringLiteral("SELECT 1")).isNull()) {
            out << "the batch window was not asked for: " << messages.texts().join(u'|') << Qt::endl;
            return 1;
        }
        commandRuns << stopped;
        rawRuns << rawFill(sameRows);
    }
    QSqlQuery check(TempDb());
    check.exec(QStringLiteral("SELECT COUNT(*) FROM tempzcjc"));
    check.next();

    const double command = bench::Median(commandRuns);
    const double raw = bench::Median(rawRuns);
    out << "rows selected:            " << rows << " (basket rows " << check.value(0).toInt() << ")"
        << Qt::endl;
    out << "batch lend (answer→window) median " << QString::number(command, 'f', 1) << " ms over " << runs
        << " runs" << Qt::endl;
    out << "bare QSqlQuery loop        median " << QString::number(raw, 'f', 1) << " ms" << Qt::endl;
    out << "ratio                      " << QString::number(raw > 0 ? command / raw : 0, 'f', 2)
        << "× (target: within 2×)" << Qt::endl;
    out << "  " << bench::RatioRounds(commandRuns, rawRuns) << Qt::endl;
    CommandTable::instance().withdraw<BatchBasketRequest>();
    return 0;
}
