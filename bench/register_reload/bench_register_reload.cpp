// bench_register_reload: the main window's asset grid reloading a register of many assets,
// through the navigation tree and through the search bar, against the same SELECT run by the
// mariadb client into a file.
//
//   bench_register_reload --port <p> [--host 127.0.0.1] [--user root] [--database lumora_bench]
//                         [--rows 100000] [--runs 3] [--seed] [--out <folder>]
// The database must hold the schema and the delivered rows; --seed first replaces its assets.
// The database password, when the account has one, is read from LUMORA_BENCH_DB_PASSWORD.
#include "assetregisterquery.h"
#include "assetsearch.h"
#include "benchdatabase.h"
#include "datagrid.h"
#include "db.h"
#include "gridtableview.h"
#include "lumoraconfig.h"
#include "mainstatusbar.h"
#include "navigationtree.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "searchbar.h"
#include "session.h"
#include "tfrmlogin.h"
#include "tfrmmain.h"
#include "translation.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QTextStream>
#include <QTimer>

#include <algorithm>

#include <malloc.h>

using namespace lumora;

namespace {

QTextStream out(stdout);

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Replaces the register with generated assets, 1,000 rows a statement, in one transaction.
void seed(int rows)
{
    static const QStringList names = {"台式电脑", "笔记本电脑", "激光打印机", "复印机", "投影仪",
                                      "办公桌",   "文件柜",     "空调",       "服务器", "交换机"};
    static const QStringList people = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九", "吴十"};
    const TransactionResult result = RunInTransaction([&] {
        Execute(QStringLiteral("DELETE FROM zc_fssb"));
        Execute(QStringLiteral("DELETE FROM zcinfo"));
        Execute(QStringLiteral("DELETE FROM bmfl WHERE pid <> -1"));
        for (int d = 1; d <= 10; ++d)
            Execute(QStringLiteral("INSERT INTO bmfl (id, bm_name, pid) VALUES (?, ?, 0)"),
                    {d, QStringLiteral("部门%1").arg(d, 2, 10, QLatin1Char('0'))});
        const QString columns = QStringLiteral("zcbh, zcmc, ggxh, zcfl, sybm, syqk, cfdd, bgry, gzrq, zcsl, "
                                               "jldw, dj, yz, ljzj, jz, zjff, yjsynx, bz, djrq, djr");
        const int perRow = 20;
        const int batch = 1000;
        for (int first = 0; first < rows; first += batch) {
            const int count = std::min(batch, rows - first);
            QStringList tuples;
            for (int i = 0; i < count; ++i)
                tuples << QStringLiteral("(") + QStringList(perRow, QStringLiteral("?")).join(u',') + u')';
            SqlQuery insert(QStringLiteral("INSERT INTO zcinfo (") + columns + QStringLiteral(") VALUES ") +
                            tuples.join(u','));
            for (int i = 0; i < count; ++i) {
                const int n = first + i + 1;
                const qint64 price = 100000 + (n * 7919LL) % 90000000; // ten-thousandths
                const qint64 depreciation = price / 5;
                insert.bind(QStringLiteral("GDZC%1").arg(n, 7, 10, QLatin1Char('0')))
                    .bind(names[n % names.size()])
                    .bind(QStringLiteral("型号-%1").arg(n % 97))
                    .bind(QStringLiteral("01.电子设备"))
                    .bind(QStringLiteral("部门%1").arg(n % 10 + 1, 2, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("在用"))
                    .bind(QStringLiteral("%1号楼%2室").arg(n % 5 + 1).arg(n % 300 + 100))
                    .bind(people[n % people.size()])
                    .bind(QDate(2015, 1, 1).addDays(n % 3650).toString(QStringLiteral("yyyy-MM-dd")))
                    .bind(n % 3 + 1)
                    .bind(QStringLiteral("台"))
                    .bind(Money::fromUnits(price))
                    .bind(Money::fromUnits(price))
                    .bind(Money::fromUnits(depreciation))
                    .bind(Money::fromUnits(price - depreciation))
                    .bind(QStringLiteral("平均年限法"))
                    .bind(5 + n % 6)
                    .bind(n % 4 == 0 ? QStringLiteral("年度采购") : QStringLiteral(""))
                    .bind(QStringLiteral("2024-01-01"))
                    .bind(QStringLiteral("系统管理员"));
            }
            insert.exec();
        }
        const QString accessory =
            QStringLiteral("INSERT INTO zc_fssb (fzcbh, szcbh, szcmc, sggxh, sjldw, sdj, `ssl`, szje, sdjrq) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        Execute(accessory,
                {"GDZC0000001", "FS01", "显示器", "27英寸", "台", "1299", 1, "1299", "2024-01-01"});
        Execute(accessory,
                {"GDZC0000001", "FS02", "键盘鼠标套装", "K120", "套", "89", 1, "89", "2024-01-01"});
    });
    if (!result.ok()) {
        out << "seeding failed: " << result.message.text << Qt::endl;
        std::exit(1);
    }
}

struct RawRun {
    double ms = 0;
    qint64 bytes = 0;
};

// The client's time and the size of what it wrote.
RawRun runRaw(const QStringList &clientArguments, const QString &sql, const QString &file)
{
    const double ms = bench::TimeClientQuery(clientArguments, sql, file, out);
    return {ms, QFileInfo(file).size()};
}

RawRun medianRaw(QList<RawRun> runs)
{
    std::sort(runs.begin(), runs.end(), [](const RawRun &a, const RawRun &b) { return a.ms < b.ms; });
    return runs[runs.size() / 2];
}

// Times a reload of the grid: until the reload call returns (rows read, footers summed) and
// until the end of the first paint pass that shows rows on the grid. A pass reaches the screen
// whole once its last widget is painted, so the widgets painted after the rows in the same pass
// count too; the pass is over once the program goes on reading rows or back to its event loop.
class ReloadProbe : public QObject {
public:
    explicit ReloadProbe(TfrmMain *main) : m_main(main)
    {
        connect(main->FDQy_Zcinfo, &GridRowsModel::loadFinished, this, [this] { m_inPass = false; });
    }

    struct Result {
        double callMs = 0;
        double firstPaintMs = 0;
        double listedMs = 0; // until every row is in and painting has been seen
        int rows = 0;
    };

    Result measure(const std::function<void()> &reload)
    {
        QApplication::processEvents();
        m_painted = -1;
        m_inPass = false;
        qApp->installEventFilter(this);
        m_clock.start();
        reload();
        Result result;
        result.callMs = double(m_clock.nsecsElapsed()) / 1e6;
        QElapsedTimer guard;
        guard.start();
        while (m_painted < 0 && guard.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        qApp->removeEventFilter(this);
        m_inPass = false;
        // The first show reads the register after the call, once the window is exposed.
        while (m_main->FDQy_Zcinfo->isLoading() && guard.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        result.listedMs = double(m_clock.nsecsElapsed()) / 1e6;
        result.firstPaintMs = double(m_painted) / 1e6;
        result.rows = m_main->FDQy_Zcinfo->rowCount();
        return result;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const bool rows = m_painted < 0 && watched == m_main->DBGridEh1->view()->viewport() &&
                          m_main->FDQy_Zcinfo->rowCount() > 0;
        if (!rows && !m_inPass)
            return false;
        // Time the paint itself as well: through the widget's own filters (the view's paints the
        // rows), then no further.
        qApp->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        qApp->installEventFilter(this);
        m_painted = m_clock.nsecsElapsed();
        m_inPass = true;
        return true;
    }

private:
    TfrmMain *m_main;
    QElapsedTimer m_clock;
    qint64 m_painted = -1;
    bool m_inPass = false; // the pass that painted the first rows is still painting
};

// The medians, then every round's ratios: a round is one reload and the raw run right after it.
void report(const QString &name, const QList<ReloadProbe::Result> &runs, const QList<RawRun> &raws)
{
    QList<double> calls, paints, wholes, rawMs;
    for (const auto &run : runs) {
        calls << run.callMs;
        paints << run.firstPaintMs;
        wholes << std::max(run.callMs, run.firstPaintMs);
    }
    for (const RawRun &raw : raws)
        rawMs << raw.ms;
    const RawRun raw = medianRaw(raws);
    out << QStringLiteral("%1: %2 rows; raw mariadb %3 ms (%4 bytes)\n")
               .arg(name)
               .arg(runs.first().rows)
               .arg(raw.ms, 0, 'f', 1)
               .arg(raw.bytes);
    out << QStringLiteral("  reload call %1 ms, first rows on screen %2 ms\n")
               .arg(bench::Median(calls), 0, 'f', 1)
               .arg(bench::Median(paints), 0, 'f', 1);
    out << QStringLiteral("  first rows / raw (target <= 1.0): %1\n  whole reload / raw (target <= 1.5): %2\n")
               .arg(bench::RatioRounds(paints, rawMs), bench::RatioRounds(wholes, rawMs));
}

// The window listing every asset, and the same with its close question over it.
void savePicture(TfrmMain &main, const QString &file)
{
    main.Panel1->pop_RefreshClick();
    main.TreeView1->setCurrentItem(main.TreeView1->topLevelItem(0));
    main.DBGridEh1->goToId(main.FDQy_Zcinfo->rowId(0));
    main.Timer1Timer();
    QApplication::processEvents();
    QPixmap window = main.grab();
    window.save(QString(file).replace(QStringLiteral(".png"), QStringLiteral("-plain.png")));

    QMessageBox question(QMessageBox::Question, QStringLiteral("提示"),
                         QStringLiteral("确定要退出") + TfrmMain::ProductName() +
                             QStringLiteral(" 客户端 吗？"),
                         QMessageBox::Yes | QMessageBox::No, &main);
    question.show();
    QApplication::processEvents();
    const QPixmap box = question.grab();
    QPainter painter(&window);
    painter.setPen(Qt::darkGray);
    const QPoint at((window.width() - box.width()) / 2, (window.height() - box.height()) / 2);
    painter.fillRect(QRect(at, box.size()).adjusted(-1, -22, 1, 1), QColor(0xdd, 0xe4, 0xee));
    painter.drawText(QRect(at + QPoint(8, -20), QSize(box.width(), 18)), Qt::AlignVCenter,
                     question.windowTitle());
    painter.drawRect(QRect(at, box.size()).adjusted(-1, -22, 0, 0));
    painter.drawPixmap(at, box);
    painter.end();
    question.hide();
    if (window.save(file))
        out << "saved " << file << Qt::endl;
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
    const QCommandLineOption rowsOption("rows", "Assets to seed.", "n", "100000");
    const QCommandLineOption runsOption("runs", "Reloads measured per road.", "n", "3");
    const QCommandLineOption seedOption("seed", "Replace the register with generated assets first.");
    const QCommandLineOption outOption("out", "Folder of the raw query's output files.", "folder", "/tmp");
    const QCommandLineOption shotOption("screenshot", "Also save a picture of the window to this PNG file.",
                                        "png");
    const QCommandLineOption noLoginOption("without-login-window",
                                           "Show the main window first, without the login window before it.");
    parser.addOptions({hostOption, portOption, userOption, databaseOption, rowsOption, runsOption, seedOption,
                       outOption, shotOption, noLoginOption});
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
    QStringList clientArguments = {QStringLiteral("--no-defaults"),
                                   QStringLiteral("--host=") + params.host,
                                   QStringLiteral("--port=") + QString::number(params.port),
                                   QStringLiteral("--user=") + params.user,
                                   QStringLiteral("--default-character-set=utf8mb4"),
                                   params.database};
    if (!params.password.isEmpty())
        clientArguments.insert(4, QStringLiteral("--password=") + params.password);

    if (parser.isSet(seedOption)) {
        QElapsedTimer clock;
        clock.start();
        seed(parser.value(rowsOption).toInt());
        out << "seeded " << parser.value(rowsOption) << " assets in " << clock.elapsed() << " ms" << Qt::endl;
    }
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString folder = parser.value(outOption);

    // The window as a login leaves it; its first show lists the whole register.
    TfrmMain main;
    main.resize(1280, 800);
    if (!parser.isSet(noLoginOption)) {
        // In the client the login window is on screen just before the main window: painted,
        // typed into, hidden.
        Tfrmlogin login;
        login.show();
        login.PasswordEdt->setText(QStringLiteral("947"));
        QElapsedTimer shown;
        shown.start();
        while (shown.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        login.hide();
    }
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    QApplication::processEvents();
    const qint64 before = residentKiB();
    ReloadProbe probe(&main);
    const ReloadProbe::Result first = probe.measure([&] { main.show(); });
    main.Timer3->stop();
    const qint64 after = residentKiB();
    malloc_trim(0); // what stays once freed heap pages go back: the rows the window holds
    const qint64 afterTrim = residentKiB();

    // Through the tree: from one department's assets back to "所有资产".
    QTreeWidgetItem *root = main.TreeView1->topLevelItem(0);
    QTreeWidgetItem *departments =
        main.TreeView1->findItem(QStringLiteral("使用部门"), NavNodeKind::DepartmentBranch);
    // Each reload is paired with a raw run right after it: a shared server's pace drifts.
    QList<ReloadProbe::Result> treeRuns;
    QList<RawRun> treeRaws;
    for (int i = 0; i < runs; ++i) {
        main.TreeView1->setCurrentItem(departments->child(0));
        treeRuns << probe.measure([&] { main.TreeView1->setCurrentItem(root); });
        treeRaws << runRaw(clientArguments, bench::LiteralSql(AssetRegisterQuery::SelectSql({}), {}),
                           folder + QStringLiteral("/lumora-bench-tree.tsv"));
    }
    const RawRun treeRaw = medianRaw(treeRaws);

    // Through the search bar: asset names holding "电脑".
    SearchInput input;
    input.fieldCaption = QStringLiteral("资产名称");
    input.text = QStringLiteral("电脑");
    const SqlCondition searchCondition = std::get<SqlCondition>(BuildSearchCondition(input));
    QList<ReloadProbe::Result> searchRuns;
    QList<RawRun> searchRaws;
    for (int i = 0; i < runs; ++i) {
        main.TreeView1->setCurrentItem(departments->child(0));
        main.Panel1->Cmbfield->setCurrentText(input.fieldCaption);
        main.Panel1->Edtsearch->setText(input.text);
        searchRuns << probe.measure([&] { main.Panel1->BtnSearchClick(); });
        searchRaws << runRaw(clientArguments, bench::LiteralSql(AssetRegisterQuery::SelectSql(searchCondition), searchCondition.values),
                             folder + QStringLiteral("/lumora-bench-search.tsv"));
    }

    // Where the time goes: the driver alone reading every value of the same statement.
    QList<double> driverRuns;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QSqlQuery query(Db::database());
        query.setForwardOnly(true);
        query.exec(AssetRegisterQuery::SelectSql({}));
        qint64 cells = 0;
        while (query.next())
            for (int c = 0; c < 42; ++c)
                cells += query.value(c).isValid();
        driverRuns << double(clock.nsecsElapsed()) / 1e6;
        if (cells == 0)
            out << "driver read nothing" << Qt::endl;
    }

    // The footers alone, over the whole register.
    QList<double> footerRuns;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const FooterTotals totals = AssetRegisterQuery::Footer({});
        footerRuns << double(clock.nsecsElapsed()) / 1e6;
        if (totals.count != first.rows)
            out << "footer count " << totals.count << " differs from the rows listed " << first.rows
                << Qt::endl;
    }

    out << QStringLiteral(
               "first show: %1 rows listed, first rows on screen after %2 ms, all listed after %3 ms\n")
               .arg(first.rows)
               .arg(first.firstPaintMs, 0, 'f', 1)
               .arg(first.listedMs, 0, 'f', 1);
    out << QStringLiteral("  first rows / raw = %1; whole first show / raw = %2 (the tree's raw query)\n")
               .arg(first.firstPaintMs / treeRaw.ms, 0, 'f', 2)
               .arg(first.listedMs / treeRaw.ms, 0, 'f', 2);
    report(QStringLiteral("tree \"所有资产\""), treeRuns, treeRaws);
    report(QStringLiteral("search bar 资产名称 contains 电脑"), searchRuns, searchRaws);
    out << QStringLiteral("footers in SQL (count and 9 sums, whole register): %1 ms\n")
               .arg(bench::Median(footerRuns), 0, 'f', 1);
    out << QStringLiteral("driver alone (QMYSQL, forward-only, every value read), whole register: %1 ms\n")
               .arg(bench::Median(driverRuns), 0, 'f', 1);
    out << QStringLiteral("footer count after the search: %1\n").arg(main.DBGridEh1->footerTotals().count);
    const qint64 growth = (after - before) * 1024;
    out << QStringLiteral(
               "resident memory growth over the first show: %1 MiB; raw output file %2 MiB; ratio %3 "
               "(target <= 3.0)\n")
               .arg(growth / 1048576.0, 0, 'f', 1)
               .arg(treeRaw.bytes / 1048576.0, 0, 'f', 1)
               .arg(double(growth) / double(treeRaw.bytes), 0, 'f', 2);
    out << QStringLiteral("  of which still held after returning freed heap pages: %1 MiB (ratio %2)\n")
               .arg((afterTrim - before) / 1024.0, 0, 'f', 1)
               .arg(double((afterTrim - before) * 1024) / double(treeRaw.bytes), 0, 'f', 2);
    out.flush();

    if (parser.isSet(shotOption))
        savePicture(main, parser.value(shotOption));

    // The window's close would log out and end the program: leave without it.
    Session::instance().LoggedIn = false;
    Execute(QStringLiteral("UPDATE rizhi SET out_time = ? WHERE bz = ?"),
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
             Session::instance().SessionMark});
    return 0;
}
