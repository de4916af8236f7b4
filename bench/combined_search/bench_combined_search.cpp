// bench_combined_search: the combined search with 1, 5 and 20 criteria on the main window, from
// the click on "查询(&S)" to the first rows on screen and to every row listed, against the same
// SELECT run by the mariadb client into a file.
//
//   bench_combined_search --port <p> [--database lumora_bench_search] [--runs 3] [--out /tmp]
// The database must hold the schema, the delivered rows and the register of bench/benchdb.sh
// (bench_fill_register).
#include "assetregisterquery.h"
#include "assetscommands.h"
#include "benchdatabase.h"
#include "commandtable.h"
#include "datagrid.h"
#include "dateedit.h"
#include "gridtableview.h"
#include "lumoraconfig.h"
#include "operatorlogin.h"
#include "queryrowsmodel.h"
#include "searchbar.h"
#include "session.h"
#include "tfrmmain.h"
#include "tfrmzczhsearch.h"
#include "translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace lumora;

namespace {

QTextStream out(stdout);

// What the operator fills in: texts, operators with values, ticked ranges.
struct Filling {
    QString name;
    QList<std::pair<const char *, QString>> texts;
    QList<std::tuple<const char *, const char *, QString>> numbers; // operator list, operator, value
    QList<std::tuple<const char *, QDate, QDate>> ranges;           // check box, from, to
    // The number of criteria set: the second filling gives 2 + 2 + 1 = 5 and the third 13 + 5 + 2
    // = 20.
    int count() const { return int(texts.size() + numbers.size() + ranges.size()); }
};

QList<Filling> fillings()
{
    // Every ticked range in these fillings spans the same dates.
    const QDate from(2016, 1, 1), to(2024, 12, 31);
    Filling one{"1 criterion", {{"Cmbzcmc", "电脑"}}, {}, {}};
    Filling five{"5 criteria",
                 {{"Cmbzcmc", "电脑"}, {"Edtsybm", "部门"}},
                 {{"Cmbtj_zcsl", ">=", "1"}, {"Cmbtj_dj", ">", "100"}},
                 {{"Check_gzrq", from, to}}};
    Filling twenty{"20 criteria",
                   {{"Cmbzcmc", "电脑"},
                    {"Edtggxh", "型号"},
                    {"Edtzcfl", "01.电子设备"},
                    {"Edtxxpz", "酷睿"},
                    {"Edtsccj", "联想"},
                    {"Cmbzjfs", "购入"},
                    {"Edtsybm", "部门"},
                    {"Cmbsyqk", "在用"},
                    {"Cmbcfdd", "号楼"},
                    {"Cmbzjff", "平均"},
                    {"Cmbjldw", "台"},
                    {"Cmbdjr", "管理员"},
                    {"Cmblbx1", "甲"}},
                   {{"Cmbtj_zcsl", ">=", "1"},
                    {"Cmbtj_dj", ">", "0"},
                    {"Cmbtj_yz", ">", "0"},
                    {"Cmbtj_synx", ">=", "5"},
                    {"Cmbtj_jczl", ">=", "0"}},
                   {{"Check_gzrq", from, to}, {"Check_djrq", from, to}}};
    return {one, five, twenty};
}

// A combo box gets edit text rather than a chosen item, so the value need not be in its list.
void fill(Tfrmzczhsearch &dialog, const Filling &filling)
{
    for (const auto &[name, text] : filling.texts) {
        QWidget *control = dialog.control(QString::fromLatin1(name));
        if (auto *combo = qobject_cast<QComboBox *>(control))
            combo->setEditText(text);
        else
            qobject_cast<QLineEdit *>(control)->setText(text);
    }
    for (const auto &[name, op, value] : filling.numbers) {
        const QString control = QString::fromLatin1(name);
        qobject_cast<QComboBox *>(dialog.control(control))->setCurrentText(QString::fromLatin1(op));
        // The value box is named after the operator list, with "Edtvalue_" in place of "Cmbtj_":
        // "Cmbtj_dj" becomes "Edtvalue_dj". The copy keeps replace from changing control.
        qobject_cast<QLineEdit *>(dialog.control(QString(control).replace("Cmbtj_", "Edtvalue_")))
            ->setText(value);
    }
    for (const auto &[name, from, to] : filling.ranges) {
        // FindCombinedCriterion supplies the names of a range's check box and its two date edits.
        // The box is ticked first, then both dates are set.
        const CombinedCriterion *criterion = FindCombinedCriterion(QString::fromLatin1(name));
        qobject_cast<QCheckBox *>(dialog.control(criterion->control))->setChecked(true);
        qobject_cast<DateEdit *>(dialog.control(criterion->valueControl))->setDate(from);
        qobject_cast<DateEdit *>(dialog.control(criterion->toControl))->setDate(to);
    }
}

// From the click on "查询(&S)": the grid's first paint that shows rows, then every row in.
class SearchProbe : public QObject {
public:
    // The filter stays on the grid's viewport for the probe's whole life. eventFilter ignores
    // every paint unless a search is armed.
    explicit SearchProbe(TfrmMain *main) : m_main(main) { viewport()->installEventFilter(this); }

    struct Result {
        double firstRowsMs = 0;
        double listedMs = 0;
        int rows = 0;
        SqlCondition condition;
    };

    Result measure(const Filling &filling)
    {
        Result result;
        // The zero timer is queued before the main window's button is clicked. It fires from the
        // event loop the opening dialog runs, and it finds the dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Tfrmzczhsearch *>(QApplication::activeModalWidget());
            if (!dialog) {
                out << "the combined search did not open" << Qt::endl;
                std::exit(1);
            }
            fill(*dialog, filling);
            QApplication::processEvents();
            // The filling's own events are processed first. The clock starts, and paints count,
            // only from the click on the search button.
            m_painted = -1;
            m_armed = true;
            m_clock.start();
            dialog->SearchBtn->click();
            // The dialog's condition is kept so the client can run the same SELECT. Without one an
            // empty condition is used.
            result.condition = dialog->condition().value_or(SqlCondition{});
        });
        m_main->Panel1->Btnzuhe_search->click();
        QElapsedTimer guard;
        guard.start();
        // Both waits share one guard of 600,000 ms, ten minutes in all. Each processEvents call
        // runs for at most 5 ms.
        while (m_painted < 0 && guard.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        // Disarmed, so paints during the rest of the load are not taken as the first rows.
        m_armed = false;
        while (m_main->FDQy_Zcinfo->isLoading() && guard.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        result.listedMs = bench::MsSince(m_clock);
        // Nanoseconds to milliseconds: 12,500,000 ns gives 12.5 ms. When no paint was caught, the
        // value stays -1.
        result.firstRowsMs = double(m_painted) / 1e6;
        result.rows = m_main->FDQy_Zcinfo->rowCount();
        return result;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only a paint while armed and with rows in the model marks the first rows on screen.
        if (m_armed && event->type() == QEvent::Paint && m_main->FDQy_Zcinfo->rowCount() > 0) {
            // The filter comes off while the viewport paints itself, so the timestamp falls after
            // the paint has finished. Returning its result keeps Qt from delivering the same paint
            // again.
            viewport()->removeEventFilter(this);
            const bool handled = watched->event(event); // the paint itself counts
            m_painted = m_clock.nsecsElapsed();
            viewport()->installEventFilter(this);
            m_armed = false;
            return handled;
        }
        return false;
    }

private:
    QWidget *viewport() const { return m_main->DBGridEh1->view()->viewport(); }

    TfrmMain *m_main;
    QElapsedTimer m_clock;
    qint64 m_painted = -1;
    bool m_armed = false;
};

// The dialog over the main window, each page in turn, filled as the widest search fills it.
void savePages(TfrmMain &main, const QString &prefix)
{
    // The same zero-timer step as in measure works inside the dialog opened by the click below.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<Tfrmzczhsearch *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The widest filling plus one custom number and one custom date tick, so both pages show
        // filled controls.
        fill(*dialog, fillings().last());
        qobject_cast<QComboBox *>(dialog->control("Cmbtj_szx1"))->setCurrentText(">=");
        qobject_cast<QLineEdit *>(dialog->control("Edtvalue_szx1"))->setText("10");
        qobject_cast<QCheckBox *>(dialog->control("Check_rqx1"))->setChecked(true);
        const struct {
            int page;
            const char *suffix;
        } pages[] = {{0, "-basic.png"}, {1, "-custom.png"}};
        for (const auto &page : pages) {
            dialog->PageControl1->setCurrentIndex(page.page);
            // Twenty rounds of event processing let the page switch paint before each grab.
            for (int i = 0; i < 20; ++i)
                QApplication::processEvents();
            const QString file = prefix + QString::fromLatin1(page.suffix);
            if (dialog->grab().save(file))
                out << "saved " << file << Qt::endl;
        }
        // Rejected, so the dialog closes without running a search.
        dialog->reject();
    });
    main.Panel1->Btnzuhe_search->click();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    bench::AddDatabaseOptions(parser);
    parser.setApplicationDescription("The combined search against the mariadb client.");
    parser.addOption({"out", "Folder of the client's output files.", "folder", "/tmp"});
    parser.addOption({"screenshot",
                      "Also save the dialog's two pages, filled for 20 criteria, as <prefix>-basic.png "
                      "and <prefix>-custom.png (run under Xvfb with QT_QPA_PLATFORM=xcb for real fonts).",
                      "prefix"});
    parser.process(app);
    // The translation is installed before any window is built, so the windows appear in Chinese.
    installChineseTranslation(app);
    if (!parser.isSet("port")) {
        out << "--port is required" << Qt::endl;
        return 1;
    }
    const QString database = parser.value("database");
    // The database name is overridden before the database opens and before the main window is
    // built.
    LumoraConfig::overrideDatabaseName(database);
    if (!bench::OpenBenchDatabase(parser, out))
        return 1;
    const QStringList clientArguments = {QStringLiteral("--no-defaults"),
                                         QStringLiteral("--host=127.0.0.1"),
                                         QStringLiteral("--port=") + parser.value("port"),
                                         QStringLiteral("--user=root"),
                                         QStringLiteral("--default-character-set=utf8mb4"),
                                         database};
    // At least one run, so every median has a value.
    const int runs = std::max(1, parser.value("runs").toInt());
    // Every client run overwrites this one file; the size printed is that of the last run.
    const QString file = parser.value("out") + QStringLiteral("/lumora-bench-combined-search.tsv");

    // The commands are registered and an administrator is logged in before the main window is
    // built and shown.
    RegisterAssetsCommands(CommandTable::instance());
    TfrmMain main;
    main.resize(1280, 800);
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    main.show();
    // This wait has no time limit: it ends only once the register has finished loading and holds
    // rows.
    while (main.FDQy_Zcinfo->isLoading() || main.FDQy_Zcinfo->rowCount() == 0)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Timer3 is stopped so its timeouts do not fall into the timed searches.
    main.Timer3->stop();
    out << "register: " << main.FDQy_Zcinfo->rowCount() << " assets" << Qt::endl;

    SearchProbe probe(&main);
    for (const Filling &filling : fillings()) {
        QList<double> firstRows, listed, raws;
        int rows = 0;
        for (int i = 0; i < runs; ++i) {
            const SearchProbe::Result result = probe.measure(filling);
            firstRows << result.firstRowsMs;
            listed << result.listedMs;
            rows = result.rows;
            // Each search is paired with a raw run right after it: a shared server's pace drifts.
            raws << bench::TimeClientQuery(clientArguments, bench::LiteralSql(AssetRegisterQuery::SelectSql(result.condition), result.condition.values), file, out);
        }
        const double raw = bench::Median(raws);
        const double first = bench::Median(firstRows);
        const double all = bench::Median(listed);
        out << QStringLiteral("%1 (%2 set): %3 rows; raw mariadb %4 ms (%5 bytes)\n")
                   .arg(filling.name)
                   .arg(filling.count())
                   .arg(rows)
                   .arg(raw, 0, 'f', 1)
                   .arg(QFileInfo(file).size());
        out << QStringLiteral("  button to first rows on screen %1 ms (ratio %2), to every row listed %3 ms "
                              "(ratio %4; target <= 1.5)\n")
                   .arg(first, 0, 'f', 1)
                   .arg(first / raw, 0, 'f', 2)
                   .arg(all, 0, 'f', 1)
                   .arg(all / raw, 0, 'f', 2);
        out << QStringLiteral("  first rows: %1\n  every row: %2\n")
                   .arg(bench::RatioRounds(firstRows, raws), bench::RatioRounds(listed, raws));
    }
    out.flush();

    // The pictures are taken after all measuring, so their events do not fall into any round.
    if (parser.isSet("screenshot"))
        savePages(main, parser.value("screenshot"));

    // The window's close would log out and end the program: leave without it.
    Session::instance().LoggedIn = false;
    // The session's log row, found by its session mark, gets its logout time, which closing the
    // window would otherwise write.
    Execute(QStringLiteral("UPDATE rizhi SET out_time = ? WHERE bz = ?"),
            {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
             Session::instance().SessionMark});
    // The exit code is 0 whatever the ratios; only the printed report compares them with the
    // target.
    return 0;
}
