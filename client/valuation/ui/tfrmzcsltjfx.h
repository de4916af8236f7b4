// The statistics window: the register broken down by one grouping and one measure, as a pie, a
// bar chart and a table, all three from the rows of one statement; charts saved as bitmaps or
// printed straight to the printer, the table exported or printed through zctjfx.rmf.
#pragma once

#include "assetstatistics.h"

#include <QDialog>
#include <QList>
#include <QPrinterInfo>

#include <functional>

class QAreaSeries;
class QBarCategoryAxis;
class QBarSeries;
class QChartView;
class QListWidget;
class QPieSeries;
class QPrinter;
class QPushButton;
class QRadioButton;
class QValueAxis;
class QTabWidget;

namespace lumora {

class DataGrid;
class QueryRowsModel;

class Tfrmzcsltjfx : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmzcsltjfx(QWidget *parent = nullptr);
    ~Tfrmzcsltjfx() override;

    static constexpr int kPiePage = 0;
    static constexpr int kBarPage = 1;
    static constexpr int kTablePage = 2;

    QTabWidget *PageControl1 = nullptr;
    QChartView *DBChart1 = nullptr; // pie
    QChartView *DBChart2 = nullptr; // bar
    DataGrid *DBGridEh1 = nullptr;
    QListWidget *ListBox = nullptr;
    QRadioButton *Rdo_zcsl = nullptr;
    QRadioButton *Rdo_yzzyl = nullptr;
    QRadioButton *Rdo_jzzyl = nullptr;
    QPushButton *CmdExport = nullptr;
    QPushButton *ExcelBtn = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *ExitBtn = nullptr;

    // Where a chart print goes; tests stand in for the system's default printer.
    std::function<QPrinterInfo()> defaultPrinter = [] { return QPrinterInfo::defaultPrinter(); };

    // Fills the list and shows grouping 0 with the quantity on the pie page; false when the
    // captions could not be read (the error is shown).
    bool FormShow();
    void ListBoxClick();
    void measureClicked(StatisticsMeasure measure);
    void PageControl1Change(int index);
    void CmdExportClick();
    void BtnPrintClick();
    void ExcelBtnClick();

    // The chart of the page shown (the bar chart on the table page) drawn onto printer's page.
    void printChart(QPrinter &printer);

    StatisticsMeasure measure() const;
    const QList<StatisticsGrouping> &groupings() const { return m_groupings; }
    QueryRowsModel *model() const { return m_model; }
    QPieSeries *pieSeries() const { return m_pie; }
    QBarSeries *barSeries() const { return m_bars; }
    // The bars' outline, drawn instead of the bar series when there are too many bars to draw apart.
    QAreaSeries *barOutline() const { return m_outline; }
    // The statement of the choice in force; empty before a grouping is chosen.
    const QString &SqlString() const { return m_sql; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Runs the statement of the choice and fills the chart shown, and the table while it is shown.
    void loadChoice();
    // Fills the chart shown from the rows held, when it has not taken them yet.
    void LoadChartSeries();
    void layOutTable();
    void enableButtons();
    QChartView *shownChart() const;
    static void settleChart(QChartView *chart);
    const StatisticsGrouping *chosenGrouping() const;

    QueryRowsModel *m_model = nullptr;
    QPieSeries *m_pie = nullptr;
    QBarSeries *m_bars = nullptr;
    QAreaSeries *m_outline = nullptr;
    QValueAxis *m_outlinePositions = nullptr;
    QBarCategoryAxis *m_barCategories = nullptr;
    QValueAxis *m_barValues = nullptr;
    QList<StatisticsGrouping> m_groupings;
    QString m_sql;
    // What the rows held were read for, and which charts still wait for them.
    QString m_rowsColumn;
    QString m_rowsCaption;
    StatisticsMeasure m_rowsMeasure = StatisticsMeasure::Quantity;
    bool m_pieDue = false;
    bool m_barsDue = false;
    bool m_shown = false;
};

} // namespace lumora
