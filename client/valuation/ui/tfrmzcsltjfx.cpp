/*
 * Dialog that charts asset statistics. The user picks a grouping from the list and a measure:
 * quantity, original value or net value. The statement from AssetStatistics runs into a
 * QueryRowsModel, whose rows appear as a pie, a bar chart and a grid on three tabs. loadChoice is
 * the only path that queries: it records the grouping column and measure the rows belong to and
 * marks both charts due. LoadChartSeries then fills only the chart on the visible tab; the other
 * is filled when its tab is opened. Charts can be saved as a bitmap or printed; the table can be
 * exported to Excel or printed through the zctjfx.rmf report. FormShow loads the groupings on the
 * first non-spontaneous show and selects the first one, which starts the first load.
 */
#include "tfrmzcsltjfx.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "dialogs.h"
#include "exportgridtoexcel.h"
#include "gridlayout.h"
#include "gridsettings.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "queryrowsmodel.h"
#include "reportdata.h"
#include "reportdocument.h"
#include "reporttemplate.h"
#include "waitcursor.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QLinearGradient>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>
#include <numeric>

namespace lumora {

namespace {

// Slices and bars take these in turn.
const QList<QColor> &Palette()
{
    // Pie slices take these by group index modulo the list's size, and the bars use the entry at
    // index 3.
    static const QList<QColor> colours{
        QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0xFF, 0xFF, 0x00),
        QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF), QColor(0x80, 0x80, 0x80),
        QColor(0xFF, 0x00, 0xFF), QColor(0x80, 0x00, 0x80), QColor(0x00, 0x00, 0x80),
        QColor(0x80, 0x80, 0x00), QColor(0x00, 0xFF, 0x00), QColor(0x80, 0x00, 0x00),
        QColor(0x00, 0xFF, 0xFF), QColor(0x00, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0),
        QColor(0xFF, 0x80, 0x40),
    };
    return colours;
}

// The charts' titles: 宋体 at 14 pixels, through the faces the reports use for it.
QFont TitleFont()
{
    const QStringList faces = ReportFontFamilies(QStringLiteral("宋体"));
    // The first face names the font and the whole list becomes its family fallbacks, so a missing
    // face falls through to the next.
    QFont font(faces.first());
    font.setFamilies(faces);
    font.setPixelSize(14);
    return font;
}

// A pie shows this many slices at most: beyond, the largest keep their slices and the rest are
// gathered into one "其他" (the table still lists every group). Bars carry their value and a
// whole category label while there are few enough; more take the axis's scale alone.
constexpr int kPieSlices = 12;
constexpr int kLabelledBars = 24;
// Beyond this many bars a bar is narrower than a pixel of the page: they are drawn as one filled
// outline of their heights (one item, where a bar series makes an item per bar and needs a
// third of a second for 2,000 of them).
constexpr int kBarsApart = 400;
// Money is drawn on the bar chart's axis in ten thousands of yuan.
constexpr double kYuanPerAxisUnit = 10000.0;

QChart *NewChart()
{
    auto *chart = new QChart;
    // With animation off, a replaced series is drawn at its final state at once, which the bitmap
    // grab and the print rely on.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setTitleFont(TitleFont());
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setBackgroundRoundness(0);
    return chart;
}

QBarSeries *NewBarSeries()
{
    auto *series = new QBarSeries;
    // Each bar fills 0.8 of its category's width, leaving a gap between neighbours.
    series->setBarWidth(0.8);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(QStringLiteral("@value"));
    // Wide enough that no value is written with an exponent.
    series->setLabelsPrecision(15);
    return series;
}

// A figure as an accountant reads it: thousands separated, money with two decimals.
QString FigureText(StatisticsMeasure measure, Money value)
{
    const QLocale locale(QLocale::Chinese, QLocale::China);
    if (measure == StatisticsMeasure::Quantity)
        return locale.toString(qlonglong(value.units() / Money::kScale));
    // Money is written with two decimals and grouped thousands, so 1234567.891 shows as
    // 1,234,567.89.
    return locale.toString(value.toDouble(), 'f', 2);
}

// One pie slice: a group, or the groups gathered.
struct PieSliceRows {
    QString label;
    Money value;
    // The colour index is the group's row position k, reduced modulo the palette size when the
    // slice is painted.
    int colour = 0; // in the palette; -1: the gathered rest
};

// The slices of the pie for the groups' labels and values, in the groups' order: all of them
// while they fit, else the largest kPieSlices − 1 and "其他" with the rest, last.
QList<PieSliceRows> PieSlicesOf(const QStringList &labels, const QList<Money> &values)
{
    QList<PieSliceRows> slices;
    const qsizetype count = values.size();
    // Every group owns a slice when there are at most kPieSlices; otherwise none does until the
    // largest are picked below.
    QList<bool> own(count, count <= kPieSlices);
    if (count > kPieSlices) {
        QList<qsizetype> order(count);
        std::iota(order.begin(), order.end(), 0);
        // The sort is descending by value and stable, so among equal values the group earlier in
        // the statement wins a slice.
        std::stable_sort(order.begin(), order.end(),
                         [&](qsizetype a, qsizetype b) { return values[b] < values[a]; });
        // The largest kPieSlices − 1 groups keep their own slices. With 20 groups, 11 keep slices
        // and 9 are gathered, giving 12 slices in all.
        for (qsizetype i = 0; i < kPieSlices - 1; ++i)
            own[order[i]] = true;
    }
    Money rest;
    qsizetype gathered = 0;
    // The walk follows the statement's order, so owned slices keep that order and the gathered
    // rest comes last.
    for (qsizetype k = 0; k < count; ++k) {
        if (own[k]) {
            slices.append({labels[k], values[k], int(k)});
        } else {
            rest = rest + values[k];
            ++gathered;
        }
    }
    // The count of gathered groups goes into the label, so 9 gathered groups give 其他（9项）; with 12
    // or fewer groups nothing is gathered and no such slice appears.
    if (gathered > 0)
        slices.append({QStringLiteral("其他（%1项）").arg(gathered), rest, -1});
    return slices;
}

} // namespace

Tfrmzcsltjfx::Tfrmzcsltjfx(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmzcsltjfx"));
    setWindowTitle(QStringLiteral("资产统计图表分析"));
    setFixedSize(800, 497);

    m_model = new QueryRowsModel(this);
    // The quantity sum column is shown as a whole number.
    m_model->setColumnKind(AssetStatistics::texts(StatisticsMeasure::Quantity).sumAlias,
                           QueryRowsModel::ColumnKind::Integer);
    // A null share is shown as an empty cell for each of the three measures.
    for (StatisticsMeasure m :
         {StatisticsMeasure::Quantity, StatisticsMeasure::OriginalValue, StatisticsMeasure::NetValue})
        m_model->setNullShownEmpty(AssetStatistics::texts(m).shareAlias);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    QChart *pie = NewChart();
    m_pie = new QPieSeries;
    pie->addSeries(m_pie);
    DBChart1 = new QChartView(pie, PageControl1);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    // The scene is refilled with a new series on every load, and a bar series makes one item per
    // bar, so the scene keeps no spatial index.
    DBChart1->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    PageControl1->addTab(DBChart1, QStringLiteral(" 饼状图 "));

    QChart *bar = NewChart();
    m_bars = NewBarSeries();
    bar->addSeries(m_bars);
    // The category and value axes live as long as the chart; LoadChartSeries attaches each new bar
    // series to these same two axes.
    auto *categories = m_barCategories = new QBarCategoryAxis(bar);
    categories->setTitleText(QStringLiteral("统计选项"));
    categories->setTitleFont(TitleFont());
    categories->setTitleBrush(QBrush(Qt::blue));
    bar->addAxis(categories, Qt::AlignBottom);
    m_bars->attachAxis(categories);
    auto *values = m_barValues = new QValueAxis(bar);
    values->setLabelFormat(QStringLiteral("%.0f"));
    bar->addAxis(values, Qt::AlignLeft);
    m_bars->attachAxis(values);
    // The outline's own horizontal axis, in place of the categories while it draws: the bars'
    // positions, from the first to the number of groups.
    m_outline = new QAreaSeries(bar);
    // With only an upper series, the area is filled between that line and the horizontal axis, so
    // the outline reads as solid bars.
    m_outline->setUpperSeries(new QLineSeries(m_outline));
    bar->addSeries(m_outline);
    m_outlinePositions = new QValueAxis(bar);
    m_outlinePositions->setTitleText(categories->titleText());
    m_outlinePositions->setTitleFont(TitleFont());
    m_outlinePositions->setTitleBrush(QBrush(Qt::blue));
    // Two ticks label only the ends of the position axis; it stays hidden until the outline is
    // used.
    m_outlinePositions->setTickCount(2);
    m_outlinePositions->setLabelFormat(QStringLiteral("%.0f"));
    m_outlinePositions->setGridLineVisible(false);
    m_outlinePositions->setVisible(false);
    // This axis and the category axis both sit at the bottom, and LoadChartSeries shows exactly
    // one of them.
    bar->addAxis(m_outlinePositions, Qt::AlignBottom);
    m_outline->attachAxis(m_outlinePositions);
    // The outline shares the bars' value axis, so its heights use the same scale and title.
    m_outline->attachAxis(values);
    DBChart2 = new QChartView(bar, PageControl1);
    DBChart2->setObjectName(QStringLiteral("DBChart2"));
    DBChart2->setRenderHint(QPainter::Antialiasing);
    DBChart2->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    PageControl1->addTab(DBChart2, QStringLiteral(" 柱状图 "));

    DBGridEh1 = new DataGrid(PageControl1);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    PageControl1->addTab(DBGridEh1, QStringLiteral(" 统计表 "));

    auto *options = new QGroupBox(QStringLiteral("统计选项"), this);
    ListBox = new QListWidget(options);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(ListBox);

    auto *measures = new QGroupBox(QStringLiteral("统计数值"), this);
    Rdo_zcsl = new QRadioButton(AssetStatistics::texts(StatisticsMeasure::Quantity).button, measures);
    Rdo_zcsl->setObjectName(QStringLiteral("Rdo_zcsl"));
    Rdo_yzzyl = new QRadioButton(AssetStatistics::texts(StatisticsMeasure::OriginalValue).button, measures);
    Rdo_yzzyl->setObjectName(QStringLiteral("Rdo_yzzyl"));
    Rdo_jzzyl = new QRadioButton(AssetStatistics::texts(StatisticsMeasure::NetValue).button, measures);
    Rdo_jzzyl->setObjectName(QStringLiteral("Rdo_jzzyl"));
    auto *measuresLayout = new QVBoxLayout(measures);
    for (QRadioButton *button : {Rdo_zcsl, Rdo_yzzyl, Rdo_jzzyl})
        measuresLayout->addWidget(button);

    CmdExport = new QPushButton(QStringLiteral("保存图片(&S)"), this);
    CmdExport->setObjectName(QStringLiteral("CmdExport"));
    ExcelBtn = new QPushButton(QStringLiteral("导出EXCEL(&E)"), this);
    ExcelBtn->setObjectName(QStringLiteral("ExcelBtn"));
    BtnPrint = new QPushButton(QStringLiteral("打印(&P)"), this);
    BtnPrint->setObjectName(QStringLiteral("BtnPrint"));
    ExitBtn = new QPushButton(QStringLiteral("退出(&X)"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));

    auto *side = new QVBoxLayout;
    side->addWidget(options, 1);
    side->addWidget(measures);
    for (QPushButton *button : {CmdExport, ExcelBtn, BtnPrint, ExitBtn}) {
        button->setAutoDefault(false);
        side->addWidget(button);
    }
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setFixedWidth(170);
    layout->addWidget(sideWidget);

    DialogKeys::install(this, DialogKeyOptions{true, false});

    // Clearing the list also emits currentRowChanged with -1; chosenGrouping then returns null and
    // loadChoice does nothing.
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { ListBoxClick(); });
    // toggled fires for both the button that goes off and the one that comes on; reacting only to
    // "on" gives one load per change.
    connect(Rdo_zcsl, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            measureClicked(StatisticsMeasure::Quantity);
    });
    connect(Rdo_yzzyl, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            measureClicked(StatisticsMeasure::OriginalValue);
    });
    connect(Rdo_jzzyl, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            measureClicked(StatisticsMeasure::NetValue);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, &Tfrmzcsltjfx::PageControl1Change);
    connect(CmdExport, &QPushButton::clicked, this, &Tfrmzcsltjfx::CmdExportClick);
    connect(ExcelBtn, &QPushButton::clicked, this, &Tfrmzcsltjfx::ExcelBtnClick);
    connect(BtnPrint, &QPushButton::clicked, this, &Tfrmzcsltjfx::BtnPrintClick);
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog opens on the pie tab, so Excel export starts disabled and picture saving enabled.
    enableButtons();
}

Tfrmzcsltjfx::~Tfrmzcsltjfx()
{
    // The grid drops the model before the dialog's children, the model and the grid among them,
    // are destroyed.
    DBGridEh1->setModel(nullptr);
}

void Tfrmzcsltjfx::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore from minimised; only
    // the first show the program makes loads the groupings.
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        FormShow();
    }
}

bool Tfrmzcsltjfx::FormShow()
{
    WaitCursor wait;
    // setCurrentIndex emits no signal when the pie tab is already current, so the buttons are set
    // here directly.
    PageControl1->setCurrentIndex(kPiePage);
    enableButtons();
    try {
        m_groupings = AssetStatistics::load();
    } catch (const DbError &error) {
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    ListBox->clear();
    for (const StatisticsGrouping &grouping : std::as_const(m_groupings))
        ListBox->addItem(grouping.caption);
    {
        // The signal is blocked so checking quantity does not load on its own; the single load
        // comes from setCurrentRow below, and an empty grouping list loads nothing.
        const QSignalBlocker blocker(Rdo_zcsl);
        Rdo_zcsl->setChecked(true);
    }
    ListBox->setCurrentRow(0); // chooses the grouping, as a click does
    return true;
}

StatisticsMeasure Tfrmzcsltjfx::measure() const
{
    if (Rdo_yzzyl->isChecked())
        return StatisticsMeasure::OriginalValue;
    if (Rdo_jzzyl->isChecked())
        return StatisticsMeasure::NetValue;
    return StatisticsMeasure::Quantity;
}

const StatisticsGrouping *Tfrmzcsltjfx::chosenGrouping() const
{
    const int row = ListBox->currentRow();
    // A row outside the loaded groupings, including -1 for no selection, gives null, and every
    // caller then does nothing.
    return row >= 0 && row < m_groupings.size() ? &m_groupings[row] : nullptr;
}

void Tfrmzcsltjfx::ListBoxClick()
{
    // m_sql stays empty only when no grouping is chosen; otherwise loadChoice writes the new
    // statement.
    m_sql.clear();
    loadChoice();
}

void Tfrmzcsltjfx::measureClicked(StatisticsMeasure)
{
    // The measure passed in is not used; loadChoice reads the radio buttons again.
    loadChoice();
}

void Tfrmzcsltjfx::loadChoice()
{
    const StatisticsGrouping *grouping = chosenGrouping();
    if (!grouping)
        return;
    const StatisticsMeasure chosen = measure();
    m_sql = AssetStatistics::statement(grouping->position, chosen);
    const QString title = AssetStatistics::title(*grouping, chosen);
    // The titles change before the query runs, so a failed query leaves the new titles over the
    // old points.
    DBChart1->chart()->setTitle(title);
    DBChart2->chart()->setTitle(title);
    WaitCursor wait;
    try {
        m_model->setQuery(m_sql);
        // The model is waited on so that the row count and values read next are complete.
        m_model->waitUntilLoaded();
    } catch (const DbError &error) {
        // The charts keep the points they had.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    // These are recorded only after a successful load. LoadChartSeries reads them rather than the
    // current selections, so a chart always describes the rows in the model.
    m_rowsColumn = grouping->column();
    m_rowsCaption = grouping->caption;
    m_rowsMeasure = chosen;
    m_pieDue = m_barsDue = true;
    // The grid is laid out only when the table tab is showing; opening that tab later runs
    // loadChoice again.
    if (PageControl1->currentIndex() == kTablePage)
        layOutTable();
    LoadChartSeries();
}

void Tfrmzcsltjfx::LoadChartSeries()
{
    // A chart takes the rows when it is shown (or printed, or saved): with thousands of groups
    // QtCharts needs seconds for each, so a chart nobody looks at is not filled.
    const int page = PageControl1->currentIndex();
    const bool pieNow = m_pieDue && page == kPiePage;
    const bool barsNow = m_barsDue && page == kBarPage;
    if (!pieNow && !barsNow)
        return;
    const StatisticsMeasure chosen = m_rowsMeasure;
    const int groupColumn = m_model->columnOf(m_rowsColumn);
    const int sumColumn = m_model->columnOf(AssetStatistics::texts(chosen).sumAlias);
    // If either column is missing from the result, the due flags stay set and nothing is drawn.
    if (groupColumn < 0 || sumColumn < 0)
        return;

    // Point k is the k-th row of the statement, whatever order the table is sorted in.
    const int count = m_model->rowCount();
    QStringList labels;
    QList<Money> values;
    labels.reserve(count);
    values.reserve(count);
    for (int k = 0; k < count; ++k) {
        // rowOfKey maps the statement's k-th row to where it sits in the possibly re-sorted model;
        // a negative result is skipped.
        const int row = m_model->rowOfKey(k);
        if (row < 0)
            continue;
        labels << m_model->value(row, groupColumn).toString();
        values << m_model->money(row, sumColumn);
    }
    // New series, filled before they join their charts: the legend takes its lines at once,
    // where clearing and refilling a shown series redoes it for every slice.
    if (pieNow) {
        m_pieDue = false;
        auto *pie = new QPieSeries;
        QList<QPieSlice *> slices;
        for (const PieSliceRows &rows : PieSlicesOf(labels, values)) {
            // A slice's label is the group, two spaces and its figure, so the legend alone carries
            // every value.
            auto *slice = new QPieSlice(rows.label + QStringLiteral("  ") + FigureText(chosen, rows.value),
                                        rows.value.toDouble());
            // The gathered rest takes a fixed colour outside the palette; every other slice takes
            // the palette colour of its group index.
            slice->setBrush(rows.colour < 0 ? QColor(0xE0, 0xE0, 0xE0)
                                            : Palette().at(rows.colour % Palette().size()));
            slice->setPen(QPen(Qt::black, 0.5));
            slices << slice;
        }
        pie->append(slices);
        // The legend lists every slice with its label whole; labels beside the slices would be
        // cut at the chart's edge.
        QChart *pieChart = DBChart1->chart();
        // The legend is hidden while the series is swapped and shown once afterwards, so it is
        // laid out a single time.
        pieChart->legend()->hide(); // laid out once, below
        pieChart->removeSeries(m_pie);
        // removeSeries hands the old series back to the caller, so it is deleted here before the
        // new one takes its place.
        delete m_pie;
        m_pie = pie;
        pieChart->addSeries(m_pie);
        pieChart->legend()->show();
    }
    if (!barsNow)
        return;
    m_barsDue = false;

    // One set of all the values, one category each: the chart's cost does not grow with a
    // series per group. Money in ten thousands of yuan, so the scale stays readable.
    const bool money = chosen != StatisticsMeasure::Quantity;
    auto *set = new QBarSet(AssetStatistics::texts(chosen).sumCaption);
    QList<qreal> heights;
    heights.reserve(values.size());
    double highest = 0;
    for (const Money &value : std::as_const(values)) {
        // Money heights are in ten thousands of yuan, rounded to two decimals: 1,234,567.89 yuan
        // becomes 123.46.
        const double height = money ? std::round(value.toDouble() / kYuanPerAxisUnit * 100.0) / 100.0
                                    : value.toDouble();
        heights << height;
        highest = std::max(highest, height);
    }
    // Up to kBarsApart groups are drawn as bars; more are drawn as the outline, and the set stays
    // empty.
    const bool apart = heights.size() <= kBarsApart;
    QList<QPointF> outline;
    if (!apart) {
        // The outline climbs and steps along each height. Heights [2, 5] give (0,0), (0,2), (1,2),
        // (1,5), (2,5), (2,0), one unit per group.
        outline.reserve(heights.size() * 2 + 2);
        outline << QPointF(0, 0);
        for (qsizetype k = 0; k < heights.size(); ++k)
            outline << QPointF(k, heights[k]) << QPointF(k + 1, heights[k]);
        outline << QPointF(heights.size(), 0);
    }
    // The outline is replaced on every load, with an empty list when bars are drawn, so an earlier
    // outline does not linger.
    m_outline->upperSeries()->replace(outline);
    // The range is at least 0 to 1, so an empty result still gives the position axis a valid span.
    m_outlinePositions->setRange(0, std::max<qsizetype>(1, heights.size()));
    m_outlinePositions->setVisible(!apart);
    m_barCategories->setVisible(apart);
    if (apart)
        set->append(heights);
    const QColor colour = Palette().at(3);
    // The gradient runs left to right across each bar's own bounding box, so every bar is shaded
    // the same way.
    QLinearGradient gradient(0, 0, 1, 0);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, colour.lighter(170));
    gradient.setColorAt(0.5, colour);
    gradient.setColorAt(1, colour.darker(150));
    set->setBrush(QBrush(gradient));
    set->setPen(QPen(colour.darker(200), 0.5));
    set->setLabelColor(Qt::black);
    m_outline->setBrush(colour);
    m_outline->setPen(QPen(colour.darker(200), 0.5));
    // Value labels and category texts appear only up to kLabelledBars groups; beyond that the axis
    // scale alone is read.
    const bool labelled = values.size() <= kLabelledBars;
    auto *barSeries = NewBarSeries();
    barSeries->setLabelsVisible(labelled);
    if (apart)
        barSeries->append(set);
    else
        delete set;
    QChart *barChart = DBChart2->chart();
    barChart->legend()->hide();
    barChart->removeSeries(m_bars);
    delete m_bars;
    m_bars = barSeries;
    barChart->addSeries(m_bars);
    m_bars->attachAxis(m_barCategories);
    m_bars->attachAxis(m_barValues);
    if (QBarCategoryAxis *axis = m_barCategories) {
        axis->clear();
        // Categories must differ from each other; the group values of one statement do. Whole
        // labels, slanted when many share the width.
        if (labelled)
            axis->append(labels);
        axis->setTruncateLabels(false);
        // More than six categories slant their labels by 45 degrees to fit the width.
        axis->setLabelsAngle(labels.size() > 6 ? -45 : 0);
    }

    if (QValueAxis *axis = m_barValues) {
        axis->setTitleText(money ? QStringLiteral("万元") : QString());
        // The top sits 10% above the highest height; with no rows or all zero, the range is 0 to
        // 1.
        axis->setRange(0, highest > 0 ? highest * 1.1 : 1);
        axis->applyNiceNumbers();
        // applyNiceNumbers may change both the range and the tick count, so the step is taken
        // afterwards. A range of 0 to 120 with 7 ticks gives a step of 20 and whole labels; 0 to
        // 0.5 with 6 ticks gives 0.1 and two decimals.
        const double step = (axis->max() - axis->min()) / std::max(1, axis->tickCount() - 1);
        const bool whole = std::abs(step - std::round(step)) < 1e-9;
        axis->setLabelFormat(whole ? QStringLiteral("%.0f") : QStringLiteral("%.2f"));
    }
}

void Tfrmzcsltjfx::layOutTable()
{
    const StatisticsGrouping *grouping = chosenGrouping();
    if (!grouping)
        return;
    const StatisticsMeasureTexts &t = AssetStatistics::texts(measure());
    const bool quantity = measure() == StatisticsMeasure::Quantity;
    GridSettings settings;
    // The share column is shown as a percentage; money sums take three decimals, while quantity
    // sums keep the integer kind set in the constructor.
    settings.formats = GridFormats({t.shareAlias}, kGridPercent);
    if (!quantity)
        settings.formats += GridFormats({t.sumAlias}, kGridThreeDecimals);
    settings.footerSums =
        GridSums({t.sumAlias}, quantity ? std::nullopt : std::optional<GridNumberFormat>(kGridThreeDecimals));
    settings.footerLabel = QStringLiteral("记录数合计：");
    settings.countBesideLabel = true;
    settings.freezable = false;
    // The three columns are the grouping's column at width 250, the sum at 90 and the share at
    // 150, in that order.
    DBGridEh1->applyLayout(GridLayout(QString(), {{0, grouping->column(), grouping->caption, 250, true, 0},
                                                  {0, t.sumAlias, t.sumCaption, 90, true, 1},
                                                  {0, t.shareAlias, t.shareCaption, 150, true, 2}}),
                           settings);
}

void Tfrmzcsltjfx::PageControl1Change(int index)
{
    enableButtons();
    if (index == kTablePage)
        loadChoice(); // the table shows the register as it is now, and the charts the same rows
    else
        LoadChartSeries();
}

void Tfrmzcsltjfx::enableButtons()
{
    const bool table = PageControl1->currentIndex() == kTablePage;
    // Excel export works only on the table and picture saving only on a chart; printing covers all
    // three tabs.
    ExcelBtn->setEnabled(table);
    CmdExport->setEnabled(!table);
}

QChartView *Tfrmzcsltjfx::shownChart() const
{
    // Any tab other than the pie gives the bar chart; callers reach this only when the table is
    // not showing.
    return PageControl1->currentIndex() == kPiePage ? DBChart1 : DBChart2;
}

void Tfrmzcsltjfx::CmdExportClick()
{
    QString file = Dialogs::getSaveFileName(this, QStringLiteral("保存图片"), QString(),
                                            QStringLiteral("Bitmaps (*.bmp)"));
    if (file.isEmpty())
        return;
    // A name typed without a suffix gets .bmp; one with another suffix keeps it, but the file is
    // still written as BMP.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".bmp");
    QChartView *chart = shownChart();
    settleChart(chart);
    // grab renders the view as it currently stands on screen, which is why settleChart runs first.
    if (!chart->grab().save(file, "BMP"))
        Messages::warning(QStringLiteral("提示"), QStringLiteral("图片“%1”保存失败！").arg(file), this);
}

void Tfrmzcsltjfx::printChart(QPrinter &printer)
{
    QChartView *chart = shownChart();
    settleChart(chart);
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    QSize size = chart->size();
    // The chart is scaled to fit the page with its aspect kept and is drawn from the page's
    // top-left corner.
    size.scale(page.size(), Qt::KeepAspectRatio);
    chart->render(&painter, QRect(page.topLeft(), size));
}

void Tfrmzcsltjfx::settleChart(QChartView *chart)
{
    // A chart lays out its title and legend for new points only on its next turn of the event
    // loop; a print or a picture taken before would show them unfitted.
    QCoreApplication::sendPostedEvents(chart->chart(), QEvent::LayoutRequest);
    // Type 0 sends every posted event for the scene; the final call then flushes any that remain
    // elsewhere.
    QCoreApplication::sendPostedEvents(chart->scene(), 0);
    QCoreApplication::sendPostedEvents();
}

void Tfrmzcsltjfx::BtnPrintClick()
{
    if (PageControl1->currentIndex() != kTablePage) {
        const QPrinterInfo info = defaultPrinter();
        // Printing a chart needs a default printer; without one, the user is told and nothing
        // prints.
        if (info.isNull()) {
            Messages::info(QStringLiteral("提示"), QStringLiteral("没有安装打印机，不能打印图表！"), this);
            return;
        }
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageOrientation(QPageLayout::Landscape);
        printChart(printer);
        return;
    }

    const StatisticsGrouping *grouping = chosenGrouping();
    const StatisticsMeasure chosen = measure();
    const StatisticsMeasureTexts &t = AssetStatistics::texts(chosen);
    // With no grouping chosen, the group column and caption are empty strings.
    const QString groupColumn = grouping ? grouping->column() : QString();
    const QString groupCaption = grouping ? grouping->caption : QString();
    // The report refers to the sum and share fields by their aliases in lower case.
    const QString sumField = t.sumAlias.toLower();
    const QString shareField = t.shareAlias.toLower();
    // The sum format, 0 for quantity and 0.000 for money, matches the grid's number formats.
    const QString sumFormat =
        chosen == StatisticsMeasure::Quantity ? QStringLiteral("0") : QStringLiteral("0.000");

    ReportPrint print;
    print.templateFile = QStringLiteral("zctjfx.rmf");
    print.title = QStringLiteral("资产统计数据");
    print.beforeTemplate << [this]() -> std::optional<MessageText> {
        // This waits for the model to finish loading and returns a message when it holds no rows,
        // and nothing otherwise.
        m_model->waitUntilLoaded();
        if (m_model->rowCount() == 0)
            return MessageText{QStringLiteral("提示"), QStringLiteral("没有要打印的资产统计数据！")};
        return std::nullopt;
    };
    print.bindData = [this](ReportData &data) {
        data.bind(QStringLiteral("RMDBDataSet1"), ReportRowsFromGrid(*m_model));
    };
    print.companyLine = CompanyLine::Prefixed;
    print.fillTexts = [=](ReportTemplate &report, const ReportData &) {
        const QString source = QStringLiteral("RMDBDataSet1");
        report.setText(QStringLiteral("Meo_xiangmu"), groupCaption);
        report.setField(QStringLiteral("Meo_data_xiangmu"), source, groupColumn);
        report.setText(QStringLiteral("Meo_neirong"), t.sumCaption);
        report.setField(QStringLiteral("Meo_data_neirong"), source, sumField);
        report.setFormat(QStringLiteral("Meo_data_neirong"), sumFormat);
        report.setText(QStringLiteral("Meo_bili"), t.shareCaption);
        report.setField(QStringLiteral("Meo_data_bili"), source, shareField);
        report.setFormat(QStringLiteral("Meo_data_bili"), QStringLiteral("0.00%"));
        // The total cell is a SUM expression over the bound dataset's sum field, using the same
        // format as the detail rows.
        report.setText(QStringLiteral("CalcMeo_neirong"),
                       QStringLiteral("[SUM(%1.\"%2\")]").arg(source, sumField));
        report.setFormat(QStringLiteral("CalcMeo_neirong"), sumFormat);
    };
    PrintReportTemplate(print, this);
}

void Tfrmzcsltjfx::ExcelBtnClick()
{
    ExcelExportOptions options;
    options.rule = ExcelHeaderRule::Statistics;
    options.widthAddend = 20;
    options.fileName = QStringLiteral("资产统计数据");
    options.emptyMessage = QStringLiteral("没有要导出的资产统计数据！");
    // Every grouping's column and caption is passed, not only the chosen one, so the Statistics
    // header rule can caption whichever grouping column the grid holds.
    for (const StatisticsGrouping &grouping : std::as_const(m_groupings))
        options.groupingCaptions.append({grouping.column(), grouping.caption});
    ExportGridToExcel(DBGridEh1, options, this);
}

} // namespace lumora
