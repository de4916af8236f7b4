// The report preview: pages painted only when shown, navigation, zoom, find, page setup,
// printing a page range and the PDF file.
#include "dialogs.h"
#include "failingwrites.h"
#include "filecontent.h"
#include "messages.h"
#include "reportfixtures.h"
#include "reportpagesetupdialog.h"
#include "reportpageview.h"
#include "reportpreviewdialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using lumora::test::Band;
using lumora::test::Text;

namespace {

// The data band reads RMDBDataSet1, and AssetList binds its rows under the same name.
const QString kSource = QStringLiteral("RMDBDataSet1");

// rows assets, 37 to an A4 page: 10 mm page header, 8 mm column header, 7 mm rows.
ReportDocument AssetList(int rows)
{
    // Page header, column header, one data row per asset and a summary that counts the rows;
    // [PAGE] and [TOTALPAGES] let tests find the page numbers in the page texts.
    ReportTemplate report;
    report.bands << Band(ReportBandKind::PageHeader, 10,
                         {Text("固定资产基本信息表", 0, 100), Text("第[PAGE]页 共[TOTALPAGES]页", 120, 60)});
    report.bands << Band(ReportBandKind::ColumnHeader, 8, {Text("资产编号", 0, 60), Text("资产名称", 60, 60)});
    report.bands << Band(ReportBandKind::Data, 7,
                         {Text("[RMDBDataSet1.\"zcbh\"]", 0, 60), Text("[RMDBDataSet1.\"zcmc\"]", 60, 60)}, kSource);
    report.bands << Band(ReportBandKind::Summary, 10, {Text("合    计：  共有记录数：[COUNT(RMDBDataSet1)]条", 0, 150)});
    ReportRows data;
    data.fields = {"zcbh", "zcmc"};
    // Row i is numbered with four zero-padded digits, so row 38 is Z0038, and every tenth row, 10,
    // 20 and so on, is the laser printer the find test searches for.
    for (int i = 1; i <= rows; ++i)
        data.rows << QList<ReportValue>{QStringLiteral("Z%1").arg(i, 4, 10, QLatin1Char('0')),
                                        i % 10 == 0 ? QStringLiteral("激光打印机") : QStringLiteral("台式电脑")};
    ReportData sources;
    sources.bind(kSource, data);
    // A fixed date keeps the laid-out document the same from run to run.
    return ReportDocument::layOut(report, sources, QDate(2026, 3, 5));
}

// Paints what the view shows now, as the window system would.
void PaintNow(ReportPreviewDialog &dialog)
{
    dialog.pageView()->viewport()->grab();
}

// Returns an empty string if the tool has not finished within 30 seconds, so the text checks that
// follow fail rather than hang.
QString RunTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestReportPreviewDialog : public QObject {
    Q_OBJECT

private slots:
    // A preview opens on the whole screen.
    void opensMaximised()
    {
        const ReportDocument document = AssetList(3);
        ReportPreviewDialog dialog(document, "baseinfo");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.windowState() & Qt::WindowMaximized);
    }

    void pagesArePaintedOnlyWhenShown()
    {
        // 37 × 40 rows fill 40 pages exactly, so the summary goes on a 41st.
        const ReportDocument document = AssetList(37 * 40); // 40 pages and the summary's
        ReportPreviewDialog dialog(document, "baseinfo");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        PaintNow(dialog);
        const QList<int> first = dialog.pageView()->paintedPages();
        QVERIFY(!first.isEmpty());
        // The first paint covers page 0 and at most the page below it, not the whole document.
        QVERIFY(first.size() <= 2);
        QCOMPARE(first.first(), 0);

        dialog.goToPage(30);
        PaintNow(dialog);
        const QList<int> painted = dialog.pageView()->paintedPages();
        QVERIFY(painted.contains(30));
        for (int page : painted)
            QVERIFY2(page <= 1 || page >= 29, qPrintable(QString::number(page))); // nothing passed over
        // A page already painted at this zoom comes from the cache.
        dialog.goToPage(0);
        PaintNow(dialog);
        // paintedPages does not grow when page 0 is shown again at the same zoom.
        QCOMPARE(dialog.pageView()->paintedPages().size(), painted.size());
        // Another zoom paints again, and again only what is shown.
        dialog.zoomBox->setCurrentIndex(dialog.zoomBox->findText("整页"));
        PaintNow(dialog);
        // A new zoom adds at most three pages, all from the view now shown.
        QVERIFY(dialog.pageView()->paintedPages().size() <= painted.size() + 3);
    }

    void pageNavigation()
    {
        // 100 rows at 37 a page give 37, 37 and 26, three pages in all.
        const ReportDocument document = AssetList(100); // 37 + 37 + 26 rows
        ReportPreviewDialog dialog(document, "baseinfo");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(document.pageCount(), 3);
        QCOMPARE(dialog.pageTotal->text().trimmed(), QString("/ 共 3 页"));
        QCOMPARE(dialog.pageField->text(), QString("第 1 页"));
        QVERIFY(!dialog.previousAction->isEnabled());
        QVERIFY(!dialog.firstAction->isEnabled());

        // Each step's action and the zero-based page it must reach; the page field shows the same
        // page counted from 1.
        struct Step {
            QAction *action;
            int page;
        };
        const Step steps[] = {{dialog.nextAction, 1}, {dialog.nextAction, 2}, {dialog.previousAction, 1},
                              {dialog.firstAction, 0}, {dialog.lastAction, 2}};
        for (const Step &step : steps) {
            step.action->trigger();
            QCOMPARE(dialog.currentPage(), step.page);
            QCOMPARE(dialog.pageField->value(), step.page + 1);
        }
        QVERIFY(!dialog.nextAction->isEnabled());
        QVERIFY(!dialog.lastAction->isEnabled());
        // A number typed into the page field goes there; one past the end stays on the last.
        dialog.pageField->setValue(2);
        // The field counts from 1, so 2 is page index 1.
        QCOMPARE(dialog.currentPage(), 1);
        dialog.goToPage(9);
        // goToPage(9) stops at the last page, index 2.
        QCOMPARE(dialog.currentPage(), 2);
        QCOMPARE(dialog.pageField->text(), QString("第 3 页"));
        // Esc closes the preview wherever the focus is.
        dialog.findField->setFocus();
        QTest::keyClick(dialog.findField, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void zoomChoices()
    {
        const ReportDocument document = AssetList(50);
        ReportPreviewDialog dialog(document, "baseinfo");
        dialog.resize(900, 700);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ReportPageView *view = dialog.pageView();
        // Pixels per millimetre at 100 %: logical dots per inch over 25.4 mm per inch.
        const double pxPerMm100 = view->logicalDpiX() / 25.4;

        dialog.zoomBox->setCurrentIndex(dialog.zoomBox->findText("200%"));
        QCOMPARE(view->zoom(), ReportPageView::Zoom::Percent);
        QCOMPARE(view->zoomPercent(), 200);

        dialog.zoomBox->setCurrentIndex(dialog.zoomBox->findText("整页"));
        const double whole = view->zoomPercent() / 100.0 * pxPerMm100;
        // Whole page: the full A4 sheet, 210 by 297 mm, fits inside the viewport both ways.
        QVERIFY(297 * whole <= view->viewport()->height());
        QVERIFY(210 * whole <= view->viewport()->width());

        dialog.zoomBox->setCurrentIndex(dialog.zoomBox->findText("页宽"));
        const double width = view->zoomPercent() / 100.0 * pxPerMm100;
        QVERIFY(width > whole);
        // Page width: 210 mm fills the viewport width less 24 pixels, to within 2 % of the width.
        QVERIFY(qAbs(210 * width - (view->viewport()->width() - 24)) < 0.02 * view->viewport()->width());
        // The page shown stays when the zoom changes.
        dialog.goToPage(1);
        dialog.zoomBox->setCurrentIndex(dialog.zoomBox->findText("50%"));
        // Changing the zoom keeps page index 1 in view.
        QCOMPARE(dialog.currentPage(), 1);
        QCOMPARE(view->zoomPercent(), 50);
    }

    void findGoesFromMatchToMatchAndRoundToTheStart()
    {
        const ReportDocument document = AssetList(100);
        ReportPreviewDialog dialog(document, "baseinfo");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        MessagesRecorder messages;

        // Matches Z0050 although typed in lower case; row 50 is on the second page, index 1.
        QVERIFY(dialog.find("z0050")); // without regard to case
        QCOMPARE(dialog.currentPage(), 1);
        // "激光打印机" is every tenth row: 10 to 30 on the first page, 40 to 70 on the second,
        // 80 to 100 on the third; the search starts on the page shown and goes round once.
        dialog.findField->setText("激光打印机");
        QList<int> pages;
        for (int i = 0; i < 11; ++i) {
            dialog.findAction->trigger();
            pages << dialog.currentPage();
        }
        // Matches are rows 40 to 70 on page 1, then 80 to 100 on page 2, then round to 10 to 30 on
        // page 0, and the eleventh find lands on row 40 again.
        QCOMPARE(pages, QList<int>({1, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1}));
        QVERIFY(messages.isEmpty());

        QVERIFY(!dialog.find("不存在的文字"));
        // A failed find says so in one message captioned 提示.
        QCOMPARE(messages.texts(), QStringList({"没有找到“不存在的文字”。"}));
        QCOMPARE(messages.last().message.caption, QString("提示"));
        // Page texts: the totals line is found on the last page.
        dialog.goToPage(0);
        // The summary line counts all 100 rows and is on the last page, index 2.
        QVERIFY(dialog.find("共有记录数：100条"));
        QCOMPARE(dialog.currentPage(), 2);
    }

    void pageSetupLaysTheReportOutAgain()
    {
        const ReportDocument document = AssetList(100);
        ReportPreviewDialog dialog(document, "baseinfo");
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ReportPageSetup page = document.reportTemplate().page;
        page.landscape = true; // 210 mm high less 25 mm of margins: 23 rows a page
        page.topMm = 15;
        dialog.applyPageSetup(page);
        QCOMPARE(dialog.document().pageSizeMm(), QSizeF(297, 210));
        // 100 rows at 23 a page fill four pages with 92, and the last 8 make a fifth.
        QCOMPARE(dialog.document().pageCount(), 5);
        QCOMPARE(dialog.pageTotal->text().trimmed(), QString("/ 共 5 页"));
        QVERIFY(dialog.document().pageTexts(4).contains("第5页 共5页"));
        // Laying out again goes back to the first page and paints it first.
        QCOMPARE(dialog.currentPage(), 0);
        PaintNow(dialog);
        QCOMPARE(dialog.pageView()->paintedPages().first(), 0);
    }

    void pageSetupDialogOffersThePaperAndRefusesMarginsThatLeaveNothing()
    {
        ReportPageSetup page;
        page.paper = "A5";
        page.widthMm = 148;
        page.heightMm = 210;
        ReportPageSetupDialog dialog(page);
        QCOMPARE(dialog.paper->currentText(), QString("A5"));
        // A named paper fixes the size, so the width field is disabled until 自定义 is chosen.
        QVERIFY(!dialog.paperWidth->isEnabled());
        dialog.paper->setCurrentIndex(dialog.paper->findText("A3"));
        QCOMPARE(dialog.pageSetup().widthMm, 297.0);
        QCOMPARE(dialog.pageSetup().heightMm, 420.0);
        dialog.paper->setCurrentIndex(dialog.paper->findText("自定义"));
        QVERIFY(dialog.paperWidth->isEnabled());
        dialog.paperWidth->setValue(100);
        dialog.paperHeight->setValue(150);
        dialog.landscape->setChecked(true);
        QCOMPARE(dialog.pageSetup().paper, QString("Custom"));
        // Landscape swaps the custom sides: 100 by 150 becomes a page 150 mm wide.
        QCOMPARE(dialog.pageSetup().pageWidthMm(), 150.0);

        MessagesRecorder messages;
        dialog.marginLeft->setValue(70);
        dialog.marginRight->setValue(75);
        dialog.accept();
        // Margins of 70 and 75 mm leave 5 of the 150 mm; the dialog warns and stays Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.icon, MessageIcon::Warning);
        dialog.marginRight->setValue(10);
        // With a 10 mm right margin 70 mm are left, and the dialog accepts with no further
        // message.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(messages.count(), 1);
    }

    void pageSetupRefusesPaperTheFixedBandsCannotFit()
    {
        ReportBand header;
        header.kind = ReportBandKind::PageHeader;
        header.name = "PageHeader1";
        header.heightMm = 30;
        ReportBand footer = header;
        footer.kind = ReportBandKind::PageFooter;
        footer.name = "PageFooter1";
        footer.heightMm = 12;
        ReportPageSetupDialog dialog{ReportPageSetup()};
        dialog.setBands({header, footer});
        dialog.paper->setCurrentIndex(dialog.paper->findText("自定义"));
        dialog.paperWidth->setValue(210);
        dialog.paperHeight->setValue(40);
        dialog.marginTop->setValue(0);
        dialog.marginBottom->setValue(0);
        MessagesRecorder messages;
        dialog.accept();
        // The header's 30 mm and the footer's 12 mm need 42 mm, more than the 40 mm paper has even
        // with no margins.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(messages.count(), 1);
        // The refusal names the footer by kind and name and gives the paper as 210.0 × 40.0.
        QVERIFY2(messages.last().message.text.contains("“页脚 PageFooter1”") &&
                     messages.last().message.text.contains("210.0 × 40.0"),
                 qPrintable(messages.last().message.text));
        // 60 mm leaves room for both bands, so the dialog accepts.
        dialog.paperHeight->setValue(60);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void pdfIsWrittenWithItsTextsAndFonts()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
        if (pdftotext.isEmpty() || pdffonts.isEmpty())
            QSKIP("pdftotext and pdffonts (poppler-utils) are not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath("基本信息表.pdf");
        // 57 rows: 37 on page 1, then 20 and the summary on page 2.
        const ReportDocument document = AssetList(57);
        ReportPreviewDialog dialog(document, "baseinfo");
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        // The answer has no suffix; .pdf is added, so the file is written at path.
        dialogs.answerNext(dir.filePath("基本信息表")); // the suffix is added
        dialog.pdfAction->trigger();
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().caption, QString("导出PDF文件"));
        // The first offer is the title with .pdf.
        QVERIFY(dialogs.last().dir.endsWith("/baseinfo.pdf"));
        QCOMPARE(dialogs.last().filter, QString("PDF文件 (*.pdf)"));
        QCOMPARE(messages.texts(), QStringList({"PDF文件导出成功！"}));

        const QString text = RunTool(pdftotext, {"-layout", path, "-"});
        for (const char *expected : {"固定资产基本信息表", "Z0001", "Z0057", "共2", "共有记录数：57条"})
            QVERIFY2(text.contains(expected), expected);
        // pdftotext ends each page with a form feed, so two form feeds mean two pages.
        QCOMPARE(text.count(QChar('\f')), 2); // two pages
        // Every font the file uses is embedded, so it reads the same on any machine.
        const QStringList fonts = RunTool(pdffonts, {path}).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &font : fonts) {
            const QStringList columns = font.split(' ', Qt::SkipEmptyParts); // … emb sub uni id gen
            // Columns are counted from the end, because a font's name and type can hold spaces,
            // and emb is fifth from last.
            QVERIFY2(columns.size() > 5 && columns.at(columns.size() - 5) == "yes", qPrintable(font));
        }
        // The next offer is the folder of the last file.
        dialogs.cancelNext();
        dialog.exportPdf();
        // The second offer is in the folder of the PDF just written.
        QVERIFY(dialogs.last().dir.startsWith(dir.path() + "/"));
    }

    // The tool bar's letters work from the keyboard: Alt+D offers the PDF, Ctrl+P and Alt+P print.
    void altLettersRunTheToolBar()
    {
        ReportPreviewDialog dialog(AssetList(3), "baseinfo");
        dialog.show();
        // Made active so the Alt key click reaches the dialog and its shortcuts.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        DialogsRecorder dialogs;
        // Cancelled, so Alt+D only shows the file dialog and writes nothing.
        dialogs.cancelNext();
        QTest::keyClick(&dialog, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.last().caption, QString("导出PDF文件"));
        QVERIFY(dialog.printAction->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_P)));
        QVERIFY(dialog.printAction->shortcuts().contains(QKeySequence::Print));
    }

    // Where one document is printed the PDF is offered under its number; a number that cannot
    // be a file name gives way to the title.
    void pdfOffersTheDocumentNumber()
    {
        const ReportDocument document = AssetList(3);
        ReportPreviewDialog dialog(document, "入库单");
        DialogsRecorder dialogs;
        dialogs.cancelNext();
        dialog.exportPdf();
        // Without a document number the offer is the title, 入库单.pdf.
        QVERIFY(dialogs.last().dir.endsWith("/入库单.pdf"));
        dialog.setPdfName("RK202612150001");
        dialogs.cancelNext();
        dialog.exportPdf();
        QVERIFY2(dialogs.last().dir.endsWith("/RK202612150001.pdf"), qPrintable(dialogs.last().dir));
        dialog.setPdfName("../x");
        dialogs.cancelNext();
        dialog.exportPdf();
        // "../x" cannot be used as a file name, so the offer falls back to the title.
        QVERIFY(dialogs.last().dir.endsWith("/入库单.pdf"));
    }

    void failedPdfKeepsTheOldFileAndSaysWhy()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("old.pdf");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the old file");
        }
        // 400 rows make the PDF long enough for the failing writes to be met.
        const ReportDocument document = AssetList(400);
        ReportPreviewDialog dialog(document, "baseinfo");
        MessagesRecorder messages;
        DialogsRecorder dialogs;
        dialogs.answerNext(path);
        {
            // Writes under dir fail while failing is in scope; the export runs inside it.
            test::FailingWrites failing(dir.path());
            dialog.exportPdf();
        }
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("错误"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QVERIFY(messages.last().message.text.startsWith("PDF文件“" + path + "”保存失败："));
        QCOMPARE(test::ReadFileBytes(path), QByteArray("the old file"));
        // No part-written or leftover file is left beside old.pdf.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"old.pdf"}));
    }

    void printingSendsTheChosenPagesOneByOne()
    {
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QTemporaryDir dir;
        const ReportDocument document = AssetList(100);
        ReportPreviewDialog dialog(document, "baseinfo");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        // Pages 2 and 3 in the printer's count from 1, that is rows 38 to 100.
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        QVERIFY(dialog.printTo(printer));
        const QString text = RunTool(pdftotext, {"-layout", dir.filePath("printed.pdf"), "-"});
        // Two form feeds: only the two chosen pages reach the printer.
        QCOMPARE(text.count(QChar('\f')), 2);
        QVERIFY(!text.contains("Z0001"));
        QVERIFY(text.contains("Z0038"));
        QVERIFY(text.contains("Z0100"));
    }
};

// Builds the application and runs each private slot; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestReportPreviewDialog)
#include "tst_reportpreviewdialog.moc"
