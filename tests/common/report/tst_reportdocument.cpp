// The two passes of a report: pages, totals, master/detail and label order from the layout;
// text, PDF and barcodes from the painting.
#include "filecontent.h"
#include "fulldisk.h"
#include "reportdocument.h"
#include "reporterror.h"
#include "reportfile.h"
#include "reportfixtures.h"
#include "reportoutput.h"
#include "reportpdf.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

// Lays report templates out over bound rows with ReportDocument::layOut and checks both passes.
// The first pass is the placed bands of each page: counts, positions, page numbers, group and
// report totals, master/detail nesting, label columns, and refusal of bands that cannot fit. The
// second is what painting makes of them: positioned texts, pixels of a rendered page, text taken
// from a PDF, scanned barcodes, and writes refused on a full disk. Most tests build the list
// template below, bind generated asset rows under one source name, lay out with a fixed date and
// read the result through pageBands, pageTexts and AllTexts. ReportBand is a metatype so
// data-driven columns can carry band lists, and tests needing pdftotext or zbarimg skip when the
// tool is absent.
Q_DECLARE_METATYPE(lumora::ReportBand)

namespace {

// Source name that the list template's data band iterates and its field placeholders name; bound
// data must use it, in any letter case, for its rows to print.
const QString kSource = QStringLiteral("RMDBDataSet1");

// Builds count rows with four fields. The code is zero-padded to four digits (row 7 gives Z0007),
// and rows 1 and 2 fall in the first department and the rest in the second. The value in units is
// 1,000,000 × i + 5000, which the expectations below print as i × 100 + 0.50: row 1 is 100.50 and
// row 57 is 5,700.50.
ReportRows AssetRows(int count)
{
    ReportRows rows;
    rows.fields = {QStringLiteral("zcbh"), QStringLiteral("zcmc"), QStringLiteral("sybm"), QStringLiteral("yz")};
    for (int i = 1; i <= count; ++i) {
        rows.rows << QList<ReportValue>{QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("电脑"),
                                        i <= 2 ? QStringLiteral("财务科") : QStringLiteral("办公室"),
                                        Money::fromUnits(10000 * 100 * i + 5000)};
    }
    return rows;
}

// The basic information list: 10 mm page header, 8 mm column header, 7 mm rows on A4 with
// 10 mm margins leave room for 37 rows a page.
ReportTemplate ListTemplate()
{
    ReportTemplate report;
    report.bands << Band(ReportBandKind::PageHeader, 10,
                         {Text(QStringLiteral("固定资产基本信息表")), Text(QStringLiteral("第[PAGE]页 共[TOTALPAGES]页"), 120)});
    report.bands << Band(ReportBandKind::ColumnHeader, 8, {Text(QStringLiteral("资产编号")), Text(QStringLiteral("原值"), 60)});
    // A4's 297 mm less two 10 mm margins leaves 277 mm; less 10 + 8 mm of headers leaves 259 mm,
    // and 259 / 7 gives 37 whole rows.
    report.bands << Band(ReportBandKind::Data, 7,
                         {Text(QStringLiteral("[RMDBDataSet1.\"zcbh\"]")),
                          Text(QStringLiteral("[RMDBDataSet1.\"yz\"]"), 60, 40, QStringLiteral("Memo_yz"))},
                         kSource);
    // The summary object starts with no text; tests give it one through setText on its name
    // Meo_hj, and it comes last on the last page.
    report.bands << Band(ReportBandKind::Summary, 10, {Text({}, 0, 150, QStringLiteral("Meo_hj"))});
    // Named in lower case while the object is Memo_yz, yet the format still reaches it: the first
    // test expects 100.50 on page 1.
    report.setFormat(QStringLiteral("memo_yz"), QStringLiteral("#,##0.00"));
    return report;
}

// Counts the bands placed on a page whose template band has the given kind; placed.band indexes
// the document's own template, so the count follows the copy that was laid out.
int CountOf(const ReportDocument &document, int page, ReportBandKind kind)
{
    int count = 0;
    for (const ReportPlacedBand &placed : document.pageBands(page))
        count += document.reportTemplate().bands.at(placed.band).kind == kind;
    return count;
}

// Counts pixels darker than mid-grey; QRect's right() and bottom() are inclusive, so the loops
// cover every pixel of area, which must lie inside the image.
int DarkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    return dark;
}

} // namespace

class TestReportDocument : public QObject {
    Q_OBJECT

private slots:
    // 57 rows: 37 fill page 1 and the other 20 go to page 2, which repeats the column header and
    // ends with the summary. [TOTALPAGES] resolves only once the page count is known, so page 1
    // already shows a total of 2.
    void listOf57RowsPagesAndCount()
    {
        ReportTemplate report = ListTemplate();
        ReportData data;
        data.bind(kSource, AssetRows(57));
        report.setText(QStringLiteral("Meo_hj"), QStringLiteral("合    计：  共有记录数：") + QString::number(57) + QStringLiteral("条"));
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 3, 5));
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(CountOf(document, 0, ReportBandKind::Data), 37);
        QCOMPARE(CountOf(document, 1, ReportBandKind::Data), 20);
        QCOMPARE(CountOf(document, 1, ReportBandKind::ColumnHeader), 1);
        QCOMPARE(CountOf(document, 1, ReportBandKind::Summary), 1);
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("第1页 共2页")));
        QVERIFY(document.pageTexts(1).contains(QStringLiteral("第2页 共2页")));
        QCOMPARE(document.pageTexts(1).last(), QStringLiteral("合    计：  共有记录数：57条"));
        QVERIFY(document.pageTexts(0).contains(QStringLiteral("100.50")));
        QVERIFY(document.pageTexts(1).contains(QStringLiteral("5,700.50")));
    }

    // [COUNT(...)] counts the rows the source printed, and [DATE] prints the date passed to layOut
    // as yyyy-MM-dd.
    void countPlaceholderAndDate()
    {
        ReportTemplate report = ListTemplate();
        report.setText(QStringLiteral("Meo_hj"), QStringLiteral("合    计：  共有记录数：[COUNT(RMDBDataSet1)]条 [DATE]"));
        ReportData data;
        data.bind(kSource, AssetRows(3));
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 3, 5));
        QCOMPARE(document.pageCount(), 1);
        QCOMPARE(document.pageTexts(0).last(), QStringLiteral("合    计：  共有记录数：3条 2026-03-05"));
    }

    void unboundSourceIsEmptyAndMissingFieldIsNamed()
    {
        // With no rows bound the data band prints nothing, yet one page is still made.
        const ReportDocument empty = ReportDocument::layOut(ListTemplate(), ReportData(), QDate(2026, 1, 1));
        QCOMPARE(empty.pageCount(), 1);
        QCOMPARE(CountOf(empty, 0, ReportBandKind::Data), 0);

        ReportRows rows = AssetRows(1);
        // Renaming the first field leaves the template's zcbh unresolved. The source, bound in
        // lower case, still matches, and the error names it as the template spells it.
        rows.fields[0] = QStringLiteral("bh");
        ReportData data;
        data.bind(QStringLiteral("rmdbdataset1"), rows);
        try {
            ReportDocument::layOut(ListTemplate(), data, QDate(2026, 1, 1));
            QFAIL("a missing field was not reported");
        } catch (const ReportError &error) {
            QVERIFY2(error.message().contains(QStringLiteral("“RMDBDataSet1”中没有字段“zcbh”")), qPrintable(error.message()));
        }
        // Binding under the name RMDBDataSet7 is expected to throw.
        QVERIFY_THROWS_EXCEPTION(ReportError, data.bind(QStringLiteral("RMDBDataSet7"), rows));
    }

    // Printed values are found by the source's and field's index, whatever the case they are
    // written in, and each total by its own index.
    void fieldsAndTotalsOfAnotherSourceInAnyCase()
    {
        ReportTemplate report;
        report.bands << Band(ReportBandKind::Data, 7,
                             {Text(QStringLiteral("[rmdbdataset3.\"ZCBH\"]/[RMDBDataSet3.\"Zcmc\"]"))},
                             QStringLiteral("RMDBDataSet3"));
        // COUNT and SUM accumulate only over rows a band prints. No band iterates RMDBDataSet1, so
        // its count and sum stay 0 although five rows are bound.
        report.bands << Band(ReportBandKind::Summary, 10,
                             {Text(QStringLiteral("[COUNT(RMDBDataSet1)] [COUNT(rmdbdataset3)] [SUM(RMDBDataSet3.\"YZ\")] "
                                                  "[SUM(RMDBDataSet1.yz)]"))});
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), AssetRows(5));
        ReportRows third = AssetRows(2);
        third.rows[1][0] = QStringLiteral("第二");
        // 2002500 units print as 200.25, so the third source counts 2 and sums 100.50 + 200.25 =
        // 300.75.
        third.rows[1][3] = Money::fromUnits(2002500);
        data.bind(QStringLiteral("RMDBDATASET3"), third);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        QCOMPARE(document.pageTexts(0), (QStringList{QStringLiteral("Z0001/电脑"), QStringLiteral("第二/电脑"),
                                                      QStringLiteral("0 2 300.75 0")}));
    }

    // Group footers total only their own group and restart at each change of sybm: 100.5 + 200.5 =
    // 301.00, and 300.5 + 400.5 + 500.5 = 1,201.50. The summary adds all five to 1502.5,
    // unformatted because its object has no format.
    void groupAndReportSums()
    {
        ReportTemplate report;
        ReportBand header = Band(ReportBandKind::GroupHeader, 6, {Text(QStringLiteral("部门：[RMDBDataSet1.\"sybm\"]"))}, kSource);
        header.groupField = QStringLiteral("sybm");
        ReportBand footer = Band(ReportBandKind::GroupFooter, 6,
                                 {Text(QStringLiteral("小计 [COUNT(RMDBDataSet1)] [SUM(RMDBDataSet1.\"yz\")]"))}, kSource);
        // The footer names the group field in other letter case than the header and still closes
        // each group.
        footer.groupField = QStringLiteral("SYBM");
        // The format applies to the count as well, giving 2.00 and 3.00.
        footer.objects[0].format = QStringLiteral("#,##0.00");
        report.bands << header << Band(ReportBandKind::Data, 6, {Text(QStringLiteral("[RMDBDataSet1.\"zcbh\"]"))}, kSource)
                     << footer
                     << Band(ReportBandKind::Summary, 6, {Text(QStringLiteral("总计 [SUM(RMDBDataSet1.yz)]"))});
        ReportData data;
        data.bind(kSource, AssetRows(5)); // 财务科 100.5, 200.5; 办公室 300.5, 400.5, 500.5
        const QStringList texts = AllTexts(ReportDocument::layOut(report, data, QDate(2026, 1, 1)));
        const QStringList expected = {
            QStringLiteral("部门：财务科"), QStringLiteral("Z0001"), QStringLiteral("Z0002"), QStringLiteral("小计 2.00 301.00"),
            QStringLiteral("部门：办公室"), QStringLiteral("Z0003"), QStringLiteral("Z0004"), QStringLiteral("Z0005"),
            QStringLiteral("小计 3.00 1,201.50"), QStringLiteral("总计 1502.5"),
        };
        QCOMPARE(texts, expected);
    }

    void masterAndDetail()
    {
        ReportTemplate report;
        ReportBand detail = Band(ReportBandKind::Data, 6, {Text(QStringLiteral("  [RMDBDataSet2.\"mc\"]"))},
                                 QStringLiteral("RMDBDataSet2"));
        detail.master = kSource;
        detail.masterField = QStringLiteral("zcbh");
        detail.detailField = QStringLiteral("fzcbh");
        ReportBand detailFooter = Band(ReportBandKind::Footer, 6, {Text(QStringLiteral("  附属 [COUNT(RMDBDataSet2)] 件"))},
                                       QStringLiteral("RMDBDataSet2"));
        // After each master row, its detail rows whose fzcbh equals the master's zcbh print in the
        // detail source's order, followed by the footer with their count. Z0002 has no details and
        // gets no footer either.
        report.bands << Band(ReportBandKind::Data, 6, {Text(QStringLiteral("[RMDBDataSet1.\"zcbh\"]"))}, kSource) << detail
                     << detailFooter;
        ReportRows parts;
        parts.fields = {QStringLiteral("fzcbh"), QStringLiteral("mc")};
        parts.rows = {{QStringLiteral("Z0001"), QStringLiteral("键盘")},
                      {QStringLiteral("Z0003"), QStringLiteral("鼠标")},
                      {QStringLiteral("Z0001"), QStringLiteral("显示器")}};
        ReportData data;
        data.bind(kSource, AssetRows(3));
        data.bind(QStringLiteral("RMDBDataSet2"), parts);
        const QStringList expected = {
            QStringLiteral("Z0001"), QStringLiteral("  键盘"), QStringLiteral("  显示器"), QStringLiteral("  附属 2 件"),
            QStringLiteral("Z0002"),
            QStringLiteral("Z0003"), QStringLiteral("  鼠标"), QStringLiteral("  附属 1 件"),
        };
        QCOMPARE(AllTexts(ReportDocument::layOut(report, data, QDate(2026, 1, 1))), expected);
    }

    void labelsFillAcrossThenDown()
    {
        ReportTemplate report;
        report.page.columns = 3;
        report.page.columnGapMm = 4;
        // Three columns share 190 mm less two 4 mm gaps, (190 − 8) / 3 ≈ 60.67 mm each. Labels
        // fill a line left to right before moving 30 mm down, so label i sits in column i % 3 and
        // line i / 3, and the last 3 of the 30 rows go to page 2.
        report.bands << Band(ReportBandKind::Data, 30, {Text(QStringLiteral("[RMDBDataSet1.\"zcbh\"]"))}, kSource);
        ReportData data;
        data.bind(kSource, AssetRows(30));
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        // 277 mm of A4 hold 9 lines of 30 mm: 27 labels on page 1.
        QCOMPARE(document.pageCount(), 2);
        const QList<ReportPlacedBand> &first = document.pageBands(0);
        QCOMPARE(first.size(), 27);
        const double width = (190.0 - 2 * 4) / 3;
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(first.at(i).rows.at(0), i);
            QCOMPARE(first.at(i).xMm, 10 + (i % 3) * (width + 4));
            QCOMPARE(first.at(i).yMm, 10.0 + (i / 3) * 30);
            QCOMPARE(first.at(i).widthMm, width);
        }
        QCOMPARE(document.pageBands(1).size(), 3);
    }

    // Every row of a long list in order, each band straight below the one before it, whatever
    // breaks the list up: a page break, a taller wrapped row, a group header.
    void listRowsFollowOneAnotherDownThePages_data()
    {
        QTest::addColumn<bool>("wrappedRow");
        QTest::addColumn<bool>("groups");
        QTest::newRow("rows over a page break") << false << false;
        QTest::newRow("a taller wrapped row") << true << false;
        QTest::newRow("group headers between rows") << false << true;
    }
    void listRowsFollowOneAnotherDownThePages()
    {
        QFETCH(bool, wrappedRow);
        QFETCH(bool, groups);
        ReportTemplate report = ListTemplate();
        ReportBand &rowsBand = report.bands[2];
        rowsBand.stretch = true;
        rowsBand.objects[0].wrap = true;
        if (groups) {
            ReportBand header = Band(ReportBandKind::GroupHeader, 6, {Text(QStringLiteral("[RMDBDataSet1.\"sybm\"]"))}, kSource);
            header.groupField = QStringLiteral("sybm");
            // Inserted before the data band, so report.bands matches the template that is laid out
            // when placed.band is looked up below.
            report.bands.insert(2, header);
        }
        ReportRows rows = AssetRows(80);
        const int tall = 40;
        if (wrappedRow)
            rows.rows[tall][0] = QStringLiteral("很长的资产编号").repeated(6);
        ReportData data;
        data.bind(kSource, rows);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        QCOMPARE(document.pageCount(), 3);
        int next = 0;
        for (int page = 0; page < document.pageCount(); ++page) {
            const QList<ReportPlacedBand> bands = document.pageBands(page);
            for (int i = 0; i < bands.size(); ++i) {
                const ReportPlacedBand &placed = bands.at(i);
                const ReportBandKind kind = report.bands.at(placed.band).kind;
                // Each band must start where the previous one on the page ends, the first on each
                // page being left unchecked; page footers are exempt from this check.
                if (i > 0 && kind != ReportBandKind::PageFooter)
                    QCOMPARE(placed.yMm, bands.at(i - 1).yMm + bands.at(i - 1).heightMm);
                if (kind != ReportBandKind::Data)
                    continue;
                // Data bands carry the row they print in rows[0]; counting them across pages shows
                // no row is lost, repeated or reordered.
                QCOMPARE(placed.rows.at(0), next);
                QCOMPARE(placed.heightMm > 7.0, wrappedRow && next == tall);
                ++next;
            }
        }
        QCOMPARE(next, 80);
    }

    void textsSayWhereTheyStand()
    {
        ReportData data;
        data.bind(kSource, AssetRows(2));
        const ReportDocument document = ReportDocument::layOut(ListTemplate(), data, QDate(2026, 1, 1));
        // Each item pairs a text with its rectangle in page millimetres, one item per pageTexts
        // entry.
        const QList<ReportPageText> items = document.pageTextItems(0);
        QCOMPARE(items.size(), document.pageTexts(0).size());
        // Page header, column header, then the first row 10 + 10 + 8 mm down.
        QCOMPARE(items.at(4).text, QString("Z0001"));
        // y = 10 mm margin + 10 mm page header + 8 mm column header = 28; the second object sits
        // at x 10 + 60 = 70 with width 40.
        QCOMPARE(items.at(4).rectMm, QRectF(10, 28, 60, 5));
        QCOMPARE(items.at(5).rectMm, QRectF(70, 28, 40, 5));
    }

    void anotherPageSetupLaysTheSameRowsOutAgain()
    {
        ReportTemplate report = ListTemplate();
        report.setText(QStringLiteral("Meo_hj"), QStringLiteral("[COUNT(RMDBDataSet1)]"));
        ReportData data;
        data.bind(kSource, AssetRows(57));
        const ReportDocument portrait = ReportDocument::layOut(report, data, QDate(2026, 3, 5));
        ReportPageSetup page = portrait.reportTemplate().page;
        page.landscape = true; // 190 mm less 18 mm of headers: 24 rows a page
        // Lays the same template and rows out again into a new document rather than changing
        // portrait.
        const ReportDocument landscape = portrait.withPageSetup(page);
        QCOMPARE(landscape.pageSizeMm(), QSizeF(297, 210));
        // 57 rows at 24 a page make 24 + 24 + 9, so three pages, and the page total in the header
        // follows.
        QCOMPARE(landscape.pageCount(), 3);
        QVERIFY(landscape.pageTexts(0).contains(QStringLiteral("第1页 共3页")));
        QCOMPARE(landscape.pageTexts(2).last(), QStringLiteral("57"));
        QCOMPARE(AllTexts(landscape).filter(QStringLiteral("Z00")).size(), 57);
        QCOMPARE(portrait.pageCount(), 2); // the first layout stands as it was
    }

    // Bands every page carries that leave no room were once placed page after page without end.
    void bandsThatCannotFitAPageAreRefusedByName_data()
    {
        QTest::addColumn<QList<ReportBand>>("bands");
        QTest::addColumn<double>("pageHeightMm");
        QTest::addColumn<QString>("named");
        const ReportBand data = Band(ReportBandKind::Data, 7, {Text(QStringLiteral("[RMDBDataSet1.\"zcbh\"]"))}, kSource);
        const auto named = [](ReportBand band, const QString &name) {
            band.name = name;
            return band;
        };
        QTest::newRow("page header taller than the page")
            << QList<ReportBand>{named(Band(ReportBandKind::PageHeader, 300, {}), QStringLiteral("PageHeader1")), data}
            << 297.0 << QStringLiteral("“页眉 PageHeader1”");
        // 150 + 150 mm of page and column header exceed the 277 mm between margins; an unnamed
        // band is named by its kind alone.
        QTest::newRow("column header under the page header")
            << QList<ReportBand>{Band(ReportBandKind::PageHeader, 150, {}), Band(ReportBandKind::ColumnHeader, 150, {}), data}
            << 297.0 << QStringLiteral("“栏头”");
        // A 10 mm header plus a 280 mm footer exceed 277 mm.
        QTest::newRow("page footer") << QList<ReportBand>{Band(ReportBandKind::PageHeader, 10, {}), data,
                                                          Band(ReportBandKind::PageFooter, 280, {})}
                                     << 297.0 << QStringLiteral("“页脚”");
        // A 260 mm row under 18 mm of headers needs 278 mm, one more than the 277 mm a page
        // offers.
        QTest::newRow("a row that never fits under the headers")
            << QList<ReportBand>{Band(ReportBandKind::PageHeader, 10, {}), Band(ReportBandKind::ColumnHeader, 8, {}),
                                 named(Band(ReportBandKind::Data, 260, {}, kSource), QStringLiteral("MasterData1"))}
            << 297.0 << QStringLiteral("“数据 MasterData1”");
        // Paper 40 mm tall cannot hold a 25 mm header once margins are taken; the message then
        // names the paper size instead of a band.
        QTest::newRow("small paper") << QList<ReportBand>{Band(ReportBandKind::PageHeader, 25, {}), data}
                                     << 40.0 << QStringLiteral("纸张 210.0 × 40.0 毫米");
    }
    void bandsThatCannotFitAPageAreRefusedByName()
    {
        QFETCH(QList<ReportBand>, bands);
        QFETCH(double, pageHeightMm);
        QFETCH(QString, named);
        ReportTemplate report;
        report.page.paper = QStringLiteral("Custom");
        report.page.heightMm = pageHeightMm;
        report.bands = bands;
        ReportData data;
        data.bind(kSource, AssetRows(40));
        // ReportBandsNotFitting judges the template alone, before any layout. layOut must then
        // refuse with a message naming the same band and saying it does not fit.
        QVERIFY(ReportBandsNotFitting(report).contains(named));
        try {
            ReportDocument::layOut(report, data, QDate(2026, 1, 1));
            QFAIL("a template whose bands cannot fit was laid out");
        } catch (const ReportError &error) {
            QVERIFY2(error.message().contains(named), qPrintable(error.message()));
            QVERIFY2(error.message().contains(QStringLiteral("放不下")), qPrintable(error.message()));
        }
        // Paper they fit lays the same bands out.
        report.page.heightMm = 2000;
        QVERIFY(ReportDocument::layOut(report, data, QDate(2026, 1, 1)).pageCount() >= 1);
    }

    void deliveredVoucherOnPaperTooSmallIsRefused()
    {
        // Loads a template kept in the source tree, found through LUMORA_SOURCE_DIR; paper 40 mm
        // tall makes layOut refuse it even with no rows bound.
        ReportTemplate voucher =
            LoadReportTemplate(qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report/rkd.rmf"));
        voucher.page.paper = QStringLiteral("Custom");
        voucher.page.widthMm = 210;
        voucher.page.heightMm = 40;
        QVERIFY_THROWS_EXCEPTION(ReportError, ReportDocument::layOut(voucher, ReportData(), QDate(2026, 1, 1)));
    }

    // Set to 10 mm wide and wrapped, the phrase repeated 2000 times makes row 2 taller than a
    // page. It moves alone to page 2, is placed with cut set and ends at 297 − 10 = 287 mm, the
    // bottom margin, and row 3 follows on page 3.
    void rowTallerThanAPageIsCutAtItsFoot()
    {
        ReportTemplate report = ListTemplate();
        ReportBand &row = report.bands[2];
        row.stretch = true;
        row.objects[0].wrap = true;
        row.objects[0].widthMm = 10;
        ReportRows rows = AssetRows(3);
        rows.rows[1][0] = QString(QStringLiteral("很长的编号 ")).repeated(2000);
        ReportData data;
        data.bind(kSource, rows);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        // Row 1 on the first page; row 2 alone on the next, cut at the page's foot; row 3 after it.
        QCOMPARE(document.pageCount(), 3);
        const QList<ReportPlacedBand> second = document.pageBands(1);
        const auto cut = std::find_if(second.cbegin(), second.cend(), [](const ReportPlacedBand &placed) { return placed.cut; });
        QVERIFY(cut != second.cend());
        QCOMPARE(cut->yMm + cut->heightMm, 297.0 - 10);
        QVERIFY(AllTexts(document).contains(QStringLiteral("Z0003")));
        // Painting a page that holds a cut band still gives an image.
        QVERIFY(!RenderReportPage(document, 1, 50).isNull());
    }

    void paintedPageHasTextWhereExpected()
    {
        ReportData data;
        data.bind(kSource, AssetRows(2));
        const ReportDocument document = ReportDocument::layOut(ListTemplate(), data, QDate(2026, 1, 1));
        const QImage image = RenderReportPage(document, 0, 100);
        // 100 dots per inch over 25.4 mm per inch gives about 3.94 pixels per millimetre.
        const double px = 100 / 25.4;
        // First data row: 10 + 10 + 8 mm down, its number in the first 60 mm.
        const QRect firstRow(qRound(10 * px), qRound(28 * px), qRound(60 * px), qRound(7 * px));
        // With two rows the data ends at 28 + 2 × 7 = 42 mm and the summary object has no text, so
        // a 150 × 100 mm area from 50 mm down must stay blank.
        const QRect belowRows(qRound(10 * px), qRound(50 * px), qRound(150 * px), qRound(100 * px));
        QVERIFY(DarkPixels(image, firstRow) > 20);
        QCOMPARE(DarkPixels(image, belowRows), 0);
    }

    void pdfCarriesTheTexts()
    {
        ReportTemplate report = ListTemplate();
        report.setText(QStringLiteral("Meo_hj"), QStringLiteral("合    计：  共有记录数：57条"));
        ReportData data;
        data.bind(kSource, AssetRows(57));
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        // The PDF's extracted text must hold the title, a column header, the last row's code, the
        // page total and the summary.
        const std::optional<QString> text = ReportPdfText(document);
        if (!text)
            QSKIP("pdftotext (poppler-utils) is not installed");
        for (const QString &expected : {QStringLiteral("固定资产基本信息表"), QStringLiteral("资产编号"), QStringLiteral("Z0057"),
                                        QStringLiteral("共2"), QStringLiteral("共有记录数：57条")})
            QVERIFY2(text->contains(expected), qPrintable(expected));
    }

    // A full disk was once met by a PDF reported written while cut off at what fitted.
    void filesOnAFullDiskAreRefusedAndTheOldStays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PDF") << QStringLiteral("voucher.pdf");
        QTest::newRow("template") << QStringLiteral("voucher.rmf");
    }
    void filesOnAFullDiskAreRefusedAndTheOldStays()
    {
        QFETCH(QString, name);
        ReportTemplate report = ListTemplate();
        // 20 KiB of image bytes make both the PDF and the saved template bigger than 16 KiB, more
        // than the 12 KiB the simulated disk has free.
        report.bands[0].objects[0].image = QByteArray(20 * 1024, 'p'); // a template larger than what is free
        ReportData data;
        data.bind(kSource, AssetRows(40));
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        // Both writers report failure as text: the PDF writer by returning it, the template save
        // by throwing. An empty string means the file was written.
        const auto write = [&](const QString &path) -> QString {
            if (name.endsWith(QStringLiteral(".pdf")))
                return WriteReportPdf(document, path, QStringLiteral("入库单"));
            try {
                SaveReportTemplate(report, path);
            } catch (const ReportError &error) {
                return error.message();
            }
            return {};
        };
        QTemporaryDir roomy;
        QVERIFY(write(roomy.filePath(name)).isEmpty());
        QVERIFY(QFileInfo(roomy.filePath(name)).size() > 16 * 1024);

        // The disk starts with an older file of the same name; after the failed write it must keep
        // its bytes, and no other file may be left beside it.
        test::FullDisk disk(12 * 1024, {{name, "the old file"}});
        const QString error = write(disk.filePath(name));
        QVERIFY2(error.contains(disk.expectedReason()), qPrintable(error));
        QCOMPARE(test::ReadFileBytes(disk.filePath(name)), QByteArray("the old file"));
        QCOMPARE(disk.files(), QStringList{name});
    }

    void barcodeLabelsScanInOrder()
    {
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QSKIP("zbarimg (zbar-tools) is not installed");
        ReportTemplate report;
        report.page.columns = 3;
        ReportObject bars;
        bars.kind = ReportObjectKind::Barcode;
        bars.text = QStringLiteral("[RMDBDataSet1.\"zcbh\"]");
        bars.xMm = 4;
        bars.yMm = 4;
        bars.widthMm = 50;
        bars.heightMm = 15;
        report.bands << Band(ReportBandKind::Data, 25, {bars}, kSource);
        ReportRows rows = AssetRows(6);
        // Six labels in three columns take two lines of 25 mm; the decoded list is compared label
        // by label, with nothing decoded from the sixth.
        rows.rows[5][0] = QStringLiteral("资产六"); // Code 128 cannot carry it: framed text, no bars
        ReportData data;
        data.bind(kSource, rows);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 1));
        const QStringList decoded = ScanBandBarcodes(zbarimg, document, 0, 300);
        QCOMPARE(decoded, (QStringList{QStringLiteral("Z0001"), QStringLiteral("Z0002"), QStringLiteral("Z0003"),
                                       QStringLiteral("Z0004"), QStringLiteral("Z0005"), QString()}));
        const QImage page = RenderReportPage(document, 0, 300);
        const double px = 300 / 25.4;
        // The sixth label's barcode area is its band's position plus the object's 4 mm offset, 50
        // × 15 mm, scaled at 300 / 25.4 pixels per millimetre.
        const QRect lastBars(qRound((document.pageBands(0).at(5).xMm + 4) * px), qRound((document.pageBands(0).at(5).yMm + 4) * px),
                             qRound(50 * px), qRound(15 * px));
        QVERIFY(DarkPixels(page, lastBars) > 0); // the framed text is there
    }
};

QTEST_MAIN(TestReportDocument)
#include "tst_reportdocument.moc"
