// The statistics window on the real database: its captions and titles, the buttons per page,
// charts that hold the table's rows, the table's reloads and footer, the export read back by
// LibreOffice, the print through zctjfx.rmf, the chart's print and bitmap, and shares taken
// against the register as it is when the rows are read.
#include "commandtable.h"
#include "customfieldcaptions.h"
#include "datagrid.h"
#include "db.h"
#include "dialogs.h"
#include "gridfooterrow.h"
#include "gridtableview.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "testdatabase.h"
#include "tfrmzcsltjfx.h"
#include "urlrecorder.h"
#include "valuationcommands.h"
#include "windowrequests.h"
#include "windowtesting.h"
#include "workstations.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QLineSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace lumora;

namespace {

// zcbh, zcfl, sybm, zdylb2, zcsl, yz, jz
void AddAsset(const QString &zcbh, const QString &zcfl, const QString &sybm, const QString &zdylb2, int zcsl,
              const char *yz, const char *jz, const QSqlDatabase &db = Db::database())
{
    // The seven values are bound in column order. yz and jz arrive as text such as "500.5", so the
    // test gives the exact decimals. A caller on another connection passes its own db.
    SqlQuery query("INSERT INTO zcinfo (zcbh, zcfl, sybm, zdylb2, zcsl, yz, jz) VALUES (?, ?, ?, ?, ?, ?, ?)",
                   db);
    query.bind(zcbh).bind(zcfl).bind(sybm).bind(zdylb2).bind(zcsl).bind(yz).bind(jz).exec();
}

// The fixture gives these totals. By category the quantities are 3, 5 and 2 (10 in all), the
// original values 1500.5, 250 and 0.25 (1750.75), and the net values 1300.5, 100 and 0. There are
// two departments, and zdylb2 has three values: 联想, 戴尔 and empty.
void AddFixture()
{
    AddAsset("A1", "01.电脑", "财务部", "联想", 2, "1000", "800");
    AddAsset("A2", "01.电脑", "财务部", "戴尔", 1, "500.5", "500.5");
    AddAsset("A3", "02.家具", "行政部", "联想", 5, "250", "100");
    AddAsset("A4", "03.车辆", "行政部", "", 2, "0.25", "0");
}

// The table's rows as shown: group, sum and share texts.
QList<QStringList> TableRows(const Tfrmzcsltjfx &window)
{
    // Reads the display texts of the first three columns, so the tests compare formatting as
    // shown, such as "30.00%".
    QList<QStringList> rows;
    const QueryRowsModel *model = window.model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringList{model->text(row, 0), model->text(row, 1), model->text(row, 2)};
    return rows;
}

QStringList Captions(const Tfrmzcsltjfx &window)
{
    QStringList captions;
    // Only the visible columns count, so any hidden column of the model stays out of the caption
    // list.
    for (int column : window.DBGridEh1->visibleColumns())
        captions << window.model()->headerData(column, Qt::Horizontal).toString();
    return captions;
}

double ShareTotal(const Tfrmzcsltjfx &window)
{
    double total = 0;
    for (int row = 0; row < window.model()->rowCount(); ++row)
        total += window.model()->value(row, 2).value<Money>().toDouble();
    return total;
}

} // namespace

class TestStatisticsWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

    // The charts, each once shown, hold one point per row of the statement, in its order, with
    // its label and sum: a slice each (few rows here), and one bar set of a value each (money in
    // ten thousands of yuan, rounded to two decimals).
    static void chartsMatchTheRows(Tfrmzcsltjfx &window)
    {
        // Each chart takes its rows only when its page is first shown. From the table page, this
        // first moves to the pie page. It then switches between the two chart tabs so that both
        // have been shown before they are compared.
        const int page = window.PageControl1->currentIndex();
        if (page == Tfrmzcsltjfx::kTablePage)
            window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kPiePage);
        window.PageControl1->setCurrentIndex(window.PageControl1->currentIndex() == 0 ? 1 : 0);
        const QueryRowsModel *model = window.model();
        const bool money = !window.Rdo_zcsl->isChecked();
        const QList<QPieSlice *> slices = window.pieSeries()->slices();
        QCOMPARE(window.barSeries()->barSets().size(), 1);
        const QBarSet *bars = window.barSeries()->barSets().first();
        QCOMPARE(slices.size(), model->rowCount());
        QCOMPARE(bars->count(), model->rowCount());
        for (int k = 0; k < model->rowCount(); ++k) {
            // The k-th chart point belongs to the model row that rowOfKey(k) returns, so the
            // comparison follows the chart's order, not the model's.
            const int row = model->rowOfKey(k);
            const QString group = model->value(row, 0).toString();
            const double sum = model->money(row, 1).toDouble();
            QVERIFY2(slices[k]->label().startsWith(group + "  "), qPrintable(slices[k]->label()));
            QCOMPARE(slices[k]->value(), sum);
            // Money values go onto the bars in ten thousands of yuan, rounded to two decimals. For
            // example, 1500.5 becomes 15.005 after dividing by 100, rounds to 15, and gives 0.15.
            // Quantities go in unchanged.
            QCOMPARE(bars->at(k), money ? std::round(sum / 100) / 100 : sum);
        }
        // The page the caller had is restored, so the test goes on from where it was.
        window.PageControl1->setCurrentIndex(page);
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        // The report folder points at the source tree's report directory, so the print test can
        // load zctjfx.rmf.
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    void init()
    {
        // Each test starts from a reset database holding only the four fixture assets.
        LUMORA_RESET_TEST_DATABASE(m_database);
        AddFixture();
    }
    void cleanupTestCase()
    {
        // Clears the report folder before dropping the test database.
        SetReportFolder(QString());
        m_database.drop();
    }

    void opensOnTheQuantityByCategoryPie()
    {
        Tfrmzcsltjfx window;
        window.show();
        QCOMPARE(window.windowTitle(), QString("资产统计图表分析"));
        QCOMPARE(window.size(), QSize(800, 497));
        QCOMPARE(window.PageControl1->currentIndex(), 0);
        QCOMPARE((QStringList{window.PageControl1->tabText(0), window.PageControl1->tabText(1),
                              window.PageControl1->tabText(2)}),
                 (QStringList{" 饼状图 ", " 柱状图 ", " 统计表 "}));
        // The list offers twelve groupings, and the index of each is fixed. The tests use row 1
        // for a second short grouping, row 2 for department, row 7 for asset name and row 9 for
        // the second custom list.
        QCOMPARE(window.ListBox->count(), 12);
        QCOMPARE(window.ListBox->item(0)->text(), QString("资产分类"));
        QCOMPARE(window.ListBox->item(9)->text(), QString("自定义列表二"));
        QCOMPARE(window.ListBox->currentRow(), 0);
        QVERIFY(window.Rdo_zcsl->isChecked());
        QCOMPARE(window.DBChart1->chart()->title(), QString("按资产分类统计资产数量"));
        QCOMPARE(window.DBChart2->chart()->title(), QString("按资产分类统计资产数量"));
        QCOMPARE(window.CmdExport->text(), QString("保存图片(&S)"));
        QCOMPARE(window.ExcelBtn->text(), QString("导出EXCEL(&E)"));
        QVERIFY(window.CmdExport->isEnabled());
        QVERIFY(!window.ExcelBtn->isEnabled());
        chartsMatchTheRows(window);
        QStringList slices;
        for (const QPieSlice *slice : window.pieSeries()->slices())
            slices << slice->label();
        slices.sort();
        // Slice order follows the statement, so the labels are sorted first. Each label is the
        // group, two spaces and the count: 2 + 1 computers, 5 furniture, 2 vehicles.
        QCOMPARE(slices, (QStringList{"01.电脑  3", "02.家具  5", "03.车辆  2"}));

        // Pictures of the two charts for the record, when asked for.
        const QString shots = qEnvironmentVariable("LUMORA_SHOT_DIR");
        if (!shots.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(window.grab().save(shots + "/statistics-pie.png"));
        }
        window.PageControl1->setCurrentIndex(1);
        if (!shots.isEmpty()) {
            QTest::qWait(200);
            QVERIFY(window.grab().save(shots + "/statistics-bar.png"));
        }
        // Save picture works only on the two chart pages and Excel export only on the table page.
        // Each switch of page changes both buttons.
        QVERIFY(window.CmdExport->isEnabled());
        QVERIFY(!window.ExcelBtn->isEnabled());
        window.PageControl1->setCurrentIndex(2);
        QVERIFY(!window.CmdExport->isEnabled());
        QVERIFY(window.ExcelBtn->isEnabled());
        window.PageControl1->setCurrentIndex(0);
        QVERIFY(window.CmdExport->isEnabled());

        // Esc closes.
        QTest::keyClick(window.ListBox, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    void aRenamedCustomListNamesItsGroupingAndTitle()
    {
        // The stored caption is renamed before the window is built. The list item, both chart
        // titles and the table's first header then all use the new name.
        for (const CustomFieldCaption &row : CustomFieldCaptions::load()) {
            if (row.field == "zdylb2")
                CustomFieldCaptions::rename(row, "品牌");
        }
        Tfrmzcsltjfx window;
        window.show();
        QCOMPARE(window.ListBox->item(9)->text(), QString("品牌"));
        window.ListBox->setCurrentRow(9);
        QCOMPARE(window.DBChart1->chart()->title(), QString("按品牌统计资产数量"));
        QCOMPARE(window.DBChart2->chart()->title(), QString("按品牌统计资产数量"));
        chartsMatchTheRows(window);
        // A1 and A3 share 联想, A2 is 戴尔, and A4's empty value forms a group of its own.
        QCOMPARE(window.pieSeries()->count(), 3); // 联想, 戴尔 and the empty value
        window.PageControl1->setCurrentIndex(2);
        QCOMPARE(Captions(window), (QStringList{"品牌", "资产数量", "占资产总数百分比(%)"}));
    }

    void aMeasureSwitchOnTheTableReloadsItAtOnce()
    {
        Tfrmzcsltjfx window;
        window.show();
        window.PageControl1->setCurrentIndex(2);
        QCOMPARE(Captions(window), (QStringList{"资产分类", "资产数量", "占资产总数百分比(%)"}));
        // The first footer cell counts the groups (3), the second adds up the quantities (10), and
        // the share column has no footer.
        QCOMPARE(window.DBGridEh1->footerText(0), QString("记录数合计：3"));
        QCOMPARE(window.DBGridEh1->footerText(1), QString("10"));
        QCOMPARE(window.DBGridEh1->footerText(2), QString());
        QCOMPARE(window.DBGridEh1->view()->columnWidth(0), 250);
        QCOMPARE(window.DBGridEh1->view()->columnWidth(1), 90);
        QCOMPARE(window.DBGridEh1->view()->columnWidth(2), 150);
        QList<QStringList> rows = TableRows(window);
        // Rows come in the statement's order, so they are sorted before the comparison.
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows,
                 (QList<QStringList>{
                     {"01.电脑", "3", "30.00%"}, {"02.家具", "5", "50.00%"}, {"03.车辆", "2", "20.00%"}}));

        // Switching to original value reloads the table at once. The shares are 1500.5/1750.75 =
        // 85.707% shown as 85.71%, 250/1750.75 = 14.279% shown as 14.28%, and 0.25/1750.75 =
        // 0.014% shown as 0.01%.
        window.Rdo_yzzyl->click();
        QCOMPARE(Captions(window), (QStringList{"资产分类", "资产原值", "占资产原值总额百分比(%)"}));
        rows = TableRows(window);
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<QStringList>{{"01.电脑", "1500.500", "85.71%"},
                                           {"02.家具", "250.000", "14.28%"},
                                           {"03.车辆", "0.250", "0.01%"}}));
        QCOMPARE(window.DBGridEh1->footerText(0), QString("记录数合计：3"));
        QCOMPARE(window.DBGridEh1->footerText(1), QString("1750.750"));
        QCOMPARE(window.DBChart1->chart()->title(), QString("按资产分类统计资产原值"));
        chartsMatchTheRows(window);

        // Another grouping while the table is shown: its caption and rows at once.
        window.ListBox->setCurrentRow(2);
        QCOMPARE(Captions(window), (QStringList{"使用部门", "资产原值", "占资产原值总额百分比(%)"}));
        QCOMPARE(window.DBGridEh1->footerText(0), QString("记录数合计：2"));
        QCOMPARE(window.model()->rowCount(), 2);
    }

    void aMeasureSwitchOnAChartPageChangesTheCharts()
    {
        Tfrmzcsltjfx window;
        window.show();
        window.PageControl1->setCurrentIndex(1);
        window.Rdo_jzzyl->click();
        QCOMPARE(window.DBChart2->chart()->title(), QString("按资产分类统计资产净值"));
        chartsMatchTheRows(window);
        QStringList slices;
        for (const QPieSlice *slice : window.pieSeries()->slices())
            slices << slice->label();
        slices.sort();
        // Pie labels on money values use thousands separators and two decimals. The net values are
        // 800 + 500.5 for computers, 100 for furniture and 0 for vehicles.
        QCOMPARE(slices, (QStringList{"01.电脑  1,300.50", "02.家具  100.00", "03.车辆  0.00"}));

        // The table, once shown, reads the rows of the choice again.
        Execute("UPDATE zcinfo SET jz = 200 WHERE zcbh = 'A4'");
        window.PageControl1->setCurrentIndex(2);
        QCOMPARE(Captions(window), (QStringList{"资产分类", "资产净值", "占资产净值总额百分比(%)"}));
        QCOMPARE(window.DBGridEh1->footerText(1), QString("1600.500"));
        chartsMatchTheRows(window);
    }

    // Another workstation adds an asset while the window is open: the next grouping still adds
    // up to 100 per cent.
    void sharesAddUpAfterAnotherWorkstationAdds()
    {
        Tfrmzcsltjfx window;
        window.show();
        QVERIFY(std::abs(ShareTotal(window) - 100) < 0.01);
        // The insert runs on another workstation's connection, and the lambda's returned text
        // shows that it finished.
        const QStringList ended =
            test::RunAsWorkstations(m_database.name(), {[](QSqlDatabase db) {
                                        AddAsset("B1", "04.仪器", "仓库", "", 10, "5000", "5000", db);
                                        return QStringLiteral("added");
                                    }});
        QCOMPARE(ended, QStringList{"added"});
        // Each pass switches the measure, then toggles the grouping between row 2 and row 0. Row 2
        // (department) gains 仓库 for 3 rows, and row 0 (category) gains 04.仪器 for 4 rows. The
        // shares must still add up to 100 with the new asset counted.
        for (QRadioButton *measure : {window.Rdo_zcsl, window.Rdo_yzzyl, window.Rdo_jzzyl}) {
            measure->click();
            window.ListBox->setCurrentRow(window.ListBox->currentRow() == 2 ? 0 : 2);
            QCOMPARE(window.model()->rowCount(), window.ListBox->currentRow() == 2 ? 3 : 4);
            QVERIFY2(std::abs(ShareTotal(window) - 100) < 0.01,
                     qPrintable(QString::number(ShareTotal(window))));
        }
    }

    void aZeroTotalShowsNoShares()
    {
        // With a total of zero, every share cell is empty text, while the footer still shows
        // 0.000.
        Execute("UPDATE zcinfo SET jz = 0");
        Tfrmzcsltjfx window;
        window.show();
        window.Rdo_jzzyl->click();
        window.PageControl1->setCurrentIndex(2);
        for (const QStringList &row : TableRows(window))
            QCOMPARE(row.at(2), QString());
        QCOMPARE(window.DBGridEh1->footerText(1), QString("0.000"));
    }

    // A statement that fails is shown, and the charts keep the points they had.
    void aFailedReadKeepsTheCharts()
    {
        Tfrmzcsltjfx window;
        window.show();
        QCOMPARE(window.pieSeries()->count(), 3);
        // The rename makes the department statement fail. The recorder, created after the rename,
        // catches that one message. The column is renamed back at once so that later resets see
        // the usual table.
        Execute("ALTER TABLE zcinfo RENAME COLUMN sybm TO sybm_gone");
        MessagesRecorder messages;
        window.ListBox->setCurrentRow(2);
        Execute("ALTER TABLE zcinfo RENAME COLUMN sybm_gone TO sybm");
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.last().message.text.startsWith("读取数据失败："),
                 qPrintable(messages.last().message.text));
        QCOMPARE(window.pieSeries()->count(), 3);
        // The pie keeps the three category slices, whose labels such as "01.电脑" contain a dot. The
        // bar page, shown afterwards, also holds the old three groups.
        QVERIFY(window.pieSeries()->slices().first()->label().contains("."));
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kBarPage);
        QCOMPARE(window.barSeries()->barSets().first()->count(), 3);
    }

    // 2,000 groups: the pie shows the eleven largest and gathers the rest into "其他", the bars
    // are one set of 2,000 values, and the table lists every group.
    void manyGroupsGatherIntoOneSliceAndOneBarSet()
    {
        // Adds 1,999 assets, each with quantity 1 and original and net values equal to its number.
        // The fixture's assets have no name, so they form one group of their own.
        Execute("INSERT INTO zcinfo (zcbh, zcmc, zcsl, yz, jz) "
                "SELECT CONCAT('N', seq), CONCAT('名称', seq), 1, seq, seq FROM seq_1_to_1999");
        Tfrmzcsltjfx window;
        window.show();
        window.Rdo_yzzyl->click();
        window.ListBox->setCurrentRow(7); // 资产名称: 1,999 names and the fixture's empty one
        QCOMPARE(window.model()->rowCount(), 2000);
        const QList<QPieSlice *> slices = window.pieSeries()->slices();
        // There are 12 slices: the 11 largest and one "其他" slice gathering the remaining 2000 − 11
        // = 1989 groups.
        QCOMPARE(slices.size(), 12);
        QStringList shown;
        double total = 0;
        for (const QPieSlice *slice : slices) {
            shown << slice->label();
            total += slice->value();
        }
        QVERIFY2(shown.last().startsWith("其他（1989项）  "), qPrintable(shown.last()));
        // The slices together keep the whole value: 1 + … + 1999 = 1,999,000, plus the fixture's
        // 1750.75 in the unnamed group.
        QCOMPARE(total, 1999.0 * 2000 / 2 + 1750.75);
        // The largest, in the statement's order.
        QStringList largest = shown.mid(0, 11);
        largest.sort();
        // The eleven largest are 名称1989 to 名称1999. The unnamed group's 1750.75 is smaller, so it
        // falls into "其他".
        QCOMPARE(largest.first(), QString("名称1989  1,989.00"));
        QCOMPARE(largest.last(), QString("名称1999  1,999.00"));
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kBarPage);
        // Too many to draw apart: one outline of the 2,000 heights, in the statement's order.
        QVERIFY(window.barSeries()->barSets().isEmpty());
        const QList<QPointF> outline = window.barOutline()->upperSeries()->points();
        // Each of the 2,000 groups gives two points to the outline, plus one point at each end at
        // zero height, so 4,002 points in all.
        QCOMPARE(outline.size(), 2 * 2000 + 2);
        QCOMPARE(outline.first(), QPointF(0, 0));
        QCOMPARE(outline.last(), QPointF(2000, 0));
        double highest = 0;
        for (const QPointF &point : outline)
            highest = std::max(highest, point.y());
        // The highest value, 1999 yuan, becomes 0.1999 in ten thousands and rounds to 0.2.
        QCOMPARE(highest, 0.2); // 1,999 yuan in ten thousands, rounded to the hundredth
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kTablePage);
        QCOMPARE(window.model()->rowCount(), 2000);
        // A grouping of few groups after it: bars again, the outline empty.
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kBarPage);
        // Going back to a short grouping on the bar page brings back a single bar set and empties
        // the outline.
        window.ListBox->setCurrentRow(1);
        QCOMPARE(window.barSeries()->barSets().size(), 1);
        QVERIFY(window.barOutline()->upperSeries()->points().isEmpty());
    }

    // A chart not shown waits for its page before it takes the rows.
    void aHiddenChartFillsWhenItsPageShows()
    {
        Tfrmzcsltjfx window;
        window.show();
        QCOMPARE(window.pieSeries()->count(), 3);
        // The bar page has not been shown yet, so its series holds no set.
        QCOMPARE(window.barSeries()->count(), 0);
        window.ListBox->setCurrentRow(2);
        QCOMPARE(window.pieSeries()->count(), 2);
        window.PageControl1->setCurrentIndex(Tfrmzcsltjfx::kBarPage);
        QCOMPARE(window.barSeries()->barSets().first()->count(), 2);
        QCOMPARE(window.DBChart2->chart()->title(), QString("按使用部门统计资产数量"));
        window.Rdo_yzzyl->click();
        // 1500.5 and 250.25 yuan, in ten thousands on the axis.
        QCOMPARE(window.barSeries()->barSets().first()->sum(), 0.15 + 0.03);
    }

    void exportReadBackByLibreOffice()
    {
        Tfrmzcsltjfx window;
        window.show();
        window.PageControl1->setCurrentIndex(2);
        QTemporaryDir dir;
        const QString file = dir.filePath("statistics.xlsx");
        DialogsRecorder dialogs;
        // The save dialog is answered with the temporary path, and the question to open the file
        // is answered No. The UrlRecorder stands in for any request to open a URL.
        dialogs.answerNext(file);
        MessagesRecorder messages;
        messages.answerNext(QMessageBox::No);
        test::UrlRecorder urls;
        window.ExcelBtn->click();
        QCOMPARE(messages.texts(), QStringList{"数据导出成功！现在要打开查看吗？"});
        // The path the dialog is given ends with Excel/资产统计数据.xlsx.
        QVERIFY(dialogs.last().dir.endsWith("Excel/资产统计数据.xlsx"));
        QVERIFY(QFile::exists(file));

        const QString soffice = QStandardPaths::findExecutable("soffice");
        if (soffice.isEmpty())
            QSKIP("soffice (LibreOffice) is not installed");
        QProcess process;
        // LibreOffice runs headless with a profile inside the temporary folder and writes the CSV
        // beside the xlsx.
        process.start(soffice, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                                "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir",
                                dir.path(), file});
        QVERIFY(process.waitForFinished(90000));
        QFile csv(dir.filePath("statistics.csv"));
        QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(process.readAllStandardError()));
        QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
        for (QString &line : lines)
            line = line.trimmed();
        // There are five lines: the header, three groups and the total row.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines.first(), QString("资产分类,资产数量,占资产总数百分比(%)"));
        QStringList data = lines.mid(1, 3);
        data.sort();
        QCOMPARE(data, (QStringList{"01.电脑,3,30.00%", "02.家具,5,50.00%", "03.车辆,2,20.00%"}));
        // The total row as the grid's footer shows it: the count beside its label, the sum.
        QCOMPARE(lines.last(), window.DBGridEh1->footerText(0) + "," + window.DBGridEh1->footerText(1) + ",");
        QCOMPARE(window.DBGridEh1->footerText(0), QString("记录数合计：3"));
    }

    void anEmptyTableIsNeitherExportedNorPrinted()
    {
        // With no rows at all, both buttons only say so. No file dialog opens and no preview is
        // shown.
        Execute("DELETE FROM zcinfo");
        Tfrmzcsltjfx window;
        window.show();
        window.PageControl1->setCurrentIndex(2);
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        ReportPreviewRecorder preview;
        window.ExcelBtn->click();
        window.BtnPrint->click();
        QCOMPARE(messages.texts(), (QStringList{"没有要导出的资产统计数据！", "没有要打印的资产统计数据！"}));
        QCOMPARE(dialogs.count(), 0);
        QVERIFY(preview.shown().isEmpty());
    }

    void theTablePrintsThroughItsTemplate()
    {
        // The company name is set in baseset, and the printed header is checked for it as
        // "制表单位：某某单位".
        Execute("UPDATE baseset SET gs_name = '某某单位'");
        Tfrmzcsltjfx window;
        window.show();
        window.PageControl1->setCurrentIndex(2);
        window.Rdo_yzzyl->click();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        window.BtnPrint->click();
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const ReportDocument &document = preview.shown().first().document;

        // What the print binds and fills, the template declares.
        const ReportTemplate report = LoadReportTemplate(ReportTemplatePath("zctjfx.rmf"));
        // Every model field, lowercased, must be declared in the template's RMDBDataSet1 source,
        // and every named memo must exist in it.
        const ReportDeclaredSource *source = report.declaration.source("RMDBDataSet1");
        QVERIFY(source);
        for (int column = 0; column < window.model()->columnCount(); ++column) {
            const QString field = window.model()->fieldName(column).toLower();
            QVERIFY2(source->fields.contains(field), qPrintable(field));
        }
        for (const QString name : {"Meo_Name", "Meo_xiangmu", "Meo_data_xiangmu", "Meo_neirong",
                                   "Meo_data_neirong", "Meo_bili", "Meo_data_bili", "CalcMeo_neirong"})
            QVERIFY2(report.declaration.texts.contains(name), qPrintable(name));
        QCOMPARE(document.reportTemplate().object("Meo_data_neirong")->format, QString("0.000"));
        QCOMPARE(document.reportTemplate().object("Meo_data_bili")->text,
                 QString("[RMDBDataSet1.\"zcyzbfb\"]"));

        const std::optional<QString> pdf = test::ReportPdfText(document);
        if (!pdf)
            QSKIP("pdftotext (poppler-utils) is not installed");
        // Both the extracted text and the expected strings get NFKC normalization, so
        // compatibility forms of characters in the PDF still match.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        for (const QString expected :
             {"制表单位：某某单位", "资产分类", "资产原值", "占资产原值总额百分比(%)", "01.电脑", "02.家具",
              "03.车辆", "1500.500", "85.71%", "14.28%", "0.01%", "1750.750"})
            QVERIFY2(text.contains(expected.normalized(QString::NormalizationForm_KC)),
                     qPrintable(expected + "\n" + text));
    }

    void aChartPrintsAndSavesAsABitmap()
    {
        Tfrmzcsltjfx window;
        window.show();
        QTemporaryDir dir;

        // No printer: said so, nothing printed.
        window.defaultPrinter = [] { return QPrinterInfo(); };
        MessagesRecorder messages;
        window.BtnPrint->click();
        QCOMPARE(messages.texts(), QStringList{"没有安装打印机，不能打印图表！"});

        // The chart shown to a PDF file.
        const auto printed = [&](const QString &name) {
            const QString file = dir.filePath(name);
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            window.printChart(printer);
            return file;
        };

        // The pie: one page that carries the chart.
        const QString pdf = printed("pie.pdf");
        QVERIFY(QFileInfo(pdf).size() > 10000);
        const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
        if (!pdftoppm.isEmpty()) {
            QProcess render;
            // Renders at 20 dpi. page-1.png must exist and page-2.png must not, so the chart fits
            // on one page. Pixels with a gray level below 200 must cover more than a twentieth of
            // the page.
            render.start(pdftoppm, {"-r", "20", "-png", pdf, dir.filePath("page")});
            QVERIFY(render.waitForFinished(30000));
            const QImage page(dir.filePath("page-1.png"));
            QVERIFY(!page.isNull());
            QVERIFY(!QFile::exists(dir.filePath("page-2.png")));
            int coloured = 0;
            for (int y = 0; y < page.height(); ++y) {
                for (int x = 0; x < page.width(); ++x)
                    coloured += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
            }
            // The pie's slices cover a good part of the page.
            QVERIFY2(coloured > page.width() * page.height() / 20, qPrintable(QString::number(coloured)));
        }
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (!pdftotext.isEmpty()) {
            const QString text = test::PdfText(pdftotext, pdf).normalized(QString::NormalizationForm_KC);
            for (const QString expected : {"按资产分类统计资产数量", "01.电脑 3", "02.家具 5", "03.车辆 2"})
                QVERIFY2(text.contains(expected.normalized(QString::NormalizationForm_KC)), qPrintable(text));
        }

        // The bar chart of a large value: its figures read back as the grid writes them, never
        // with an exponent, the axis in ten thousands of yuan.
        Execute("UPDATE zcinfo SET yz = 4289550.25 WHERE zcbh = 'A4'");
        window.Rdo_yzzyl->click();
        window.PageControl1->setCurrentIndex(1);
        const QString barsPdf = printed("bars.pdf");
        window.PageControl1->setCurrentIndex(0);
        const QString piePdf = printed("pie-values.pdf");
        if (!pdftotext.isEmpty()) {
            const QString bars = test::PdfText(pdftotext, barsPdf).normalized(QString::NormalizationForm_KC);
            for (const QString expected : {"按资产分类统计资产原值", "万元", "01.电脑", "03.车辆", "428.96"})
                QVERIFY2(bars.contains(expected.normalized(QString::NormalizationForm_KC)), qPrintable(bars));
            const QString pie = test::PdfText(pdftotext, piePdf).normalized(QString::NormalizationForm_KC);
            QVERIFY2(pie.contains("03.车辆 4,289,550.25"), qPrintable(pie));
            for (const QString &text : {bars, pie})
                QVERIFY2(!text.contains("e+"), qPrintable(text));
        }

        // The bar chart as a bitmap at the chart's size.
        window.PageControl1->setCurrentIndex(1);
        DialogsRecorder dialogs;
        // The dialog is answered without an extension, and the bitmap is then read from bars.bmp.
        // Its size must equal DBChart2's.
        dialogs.answerNext(dir.filePath("bars"));
        window.CmdExport->click();
        QCOMPARE(dialogs.last().filter, QString("Bitmaps (*.bmp)"));
        QImage image(dir.filePath("bars.bmp"), "BMP");
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), window.DBChart2->size());
    }

    void theCommandOpensTheWindow()
    {
        CommandTable &table = CommandTable::instance();
        // Registration happens only when the command table does not yet provide the request, so a
        // table that already has it is not registered twice.
        if (!table.provides<StatisticsChartRequest>())
            RegisterValuationCommands(table);
        QString title;
        // The hook reads the title when the window opens modally. By then the pie must already
        // hold the default grouping and measure.
        test::OnModal<Tfrmzcsltjfx>(
            [&](Tfrmzcsltjfx *window) { title = window->DBChart1->chart()->title(); });
        QVERIFY(table.open(StatisticsChartRequest{}, CommandContext{}));
        QCOMPARE(title, QString("按资产分类统计资产数量"));
    }
};

QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
