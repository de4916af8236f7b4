// Every delivered template printed to a PDF: its Chinese texts read back from the file exactly
// as typed (a Japanese face would give Kangxi radicals, "使⽤部门" for "使用部门", and a search
// finds nothing), and the face embedded is the Simplified Chinese one.
#include "reportdocument.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportsampledata.h"
#include "reporttext.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;
using namespace lumora::test;

namespace {

QString ReportFolder()
{
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report");
}

bool HasHan(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

QString WithoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The literal parts of the shown texts that hold Chinese.
QStringList ChineseTexts(const ReportTemplate &report)
{
    QStringList texts;
    for (const ReportBand &band : report.bands) {
        for (const ReportObject &object : band.objects) {
            if (object.kind != ReportObjectKind::Text || !object.visible)
                continue;
            for (const ReportTextPart &part : ParseReportText(object.text))
                if (part.kind == ReportTextPart::Literal && HasHan(part.text))
                    texts << part.text.trimmed();
        }
    }
    return texts;
}

} // namespace

class TestDeliveredTemplates : public QObject {
    Q_OBJECT

private slots:
    void chineseReadsBackFromThePdf_data()
    {
        QTest::addColumn<QString>("file");
        const QStringList files =
            QDir(ReportFolder()).entryList({QStringLiteral("*.rmf")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 19);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void chineseReadsBackFromThePdf()
    {
        QFETCH(QString, file);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        if (pdftotext.isEmpty() || pdffonts.isEmpty())
            QSKIP("pdftotext and pdffonts (poppler-utils) are not installed");

        ReportTemplate report = LoadReportTemplate(ReportFolder() + QLatin1Char('/') + file);
        FillDeclaredTextsWithNames(report);
        const QStringList expected = ChineseTexts(report);
        if (expected.isEmpty())
            QSKIP("the template holds no Chinese text of its own (barcodes and fields only)");
        const ReportDocument document =
            ReportDocument::layOut(report, ReportSampleData(report, 2), QDate(2026, 1, 5));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(WriteReportPdf(document, pdf));

        if (const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(pdf, folder + QLatin1Char('/') +
                                 QString(file).replace(QStringLiteral(".rmf"), QStringLiteral(".pdf")));
        const QString text = PdfText(pdftotext, pdf);
        const QString flat = WithoutBlanks(text);
        for (const QString &literal : expected)
            QVERIFY2(flat.contains(WithoutBlanks(literal)),
                     qPrintable(file + QStringLiteral(": ") + literal));
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("%1: radical U+%2").arg(file).arg(c.unicode(), 4, 16)));

        QProcess fonts;
        fonts.start(pdffonts, {pdf});
        QVERIFY(fonts.waitForFinished(30000));
        const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
        // UMing CN, WenQuanYi Micro Hei, or a Noto CJK SC face where neither is installed.
        QVERIFY2(listed.contains(QRegularExpression(QStringLiteral("UMingCN|WenQuanYi|CJK ?SC"),
                                                    QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(listed));
        QVERIFY2(!listed.contains(QRegularExpression(QStringLiteral("CJK ?JP"),
                                                     QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(listed));
    }

    // A long name or department in the basic information list stays inside its cell: the row
    // grows until the wrapped text fits, nothing is cut at the cell's edge.
    void longTextsOfTheBasicInformationListStayInTheirCells()
    {
        ReportTemplate report = LoadReportTemplate(ReportFolder() + QStringLiteral("/baseinfo.rmf"));
        const QString name = QStringLiteral("便携式多功能数字化超声波诊断仪（含彩色多普勒探头及移动推车）");
        const QString department = QStringLiteral("总院/医疗设备管理委员会/第二住院部/心血管内科/导管室");
        ReportRows rows;
        rows.fields = report.declaration.source(QStringLiteral("RMDBDataSet1"))->fields;
        QList<ReportValue> row;
        for (const QString &field : rows.fields)
            row << (field == u"zcmc" ? name : field == u"sybm" ? department : QStringLiteral("1"));
        rows.rows << row;
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), rows);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 5));

        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(600 / 0.0254));
        device.setDotsPerMeterY(qRound(600 / 0.0254));
        const double pxPerMm = 600 / 25.4;
        const ReportFont font = report.object(QStringLiteral("Memo_zcmc"))->font;
        const QFontMetricsF metrics(ReportQFont(font), &device);
        int checked = 0;
        for (const ReportPageText &item : document.pageTextItems(0)) {
            if (item.text != name && item.text != department)
                continue;
            ++checked;
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, (item.rectMm.width() - 1) * pxPerMm, 1e6),
                                                       Qt::TextWordWrap, item.text);
            QVERIFY2(needed.width() / pxPerMm <= item.rectMm.width(), qPrintable(item.text));
            QVERIFY2(needed.height() / pxPerMm <= item.rectMm.height(),
                     qPrintable(QStringLiteral("%1: %2 mm needed, %3 mm given")
                                    .arg(item.text)
                                    .arg(needed.height() / pxPerMm)
                                    .arg(item.rectMm.height())));
        }
        QCOMPARE(checked, 2);
    }

    // Every column caption of every delivered template fits its cell on one line, inside the half
    // millimetre the painter keeps free on each side ("借出批准人" cut to "出批准" reads as
    // another word).
    void columnCaptionsFitTheirCells()
    {
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(qRound(600 / 0.0254));
        device.setDotsPerMeterY(qRound(600 / 0.0254));
        const double pxPerMm = 600 / 25.4;
        QStringList cut;
        const QStringList files =
            QDir(ReportFolder()).entryList({QStringLiteral("*.rmf")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            const ReportTemplate report = LoadReportTemplate(ReportFolder() + u'/' + file);
            for (const ReportBand &band : report.bands) {
                if (band.kind != ReportBandKind::ColumnHeader)
                    continue;
                for (const ReportObject &object : band.objects) {
                    if (object.kind != ReportObjectKind::Text || !object.visible || object.wrap ||
                        object.text.contains(u'['))
                        continue;
                    const QFontMetricsF metrics(ReportQFont(object.font), &device);
                    const double neededMm = metrics.horizontalAdvance(object.text.trimmed()) / pxPerMm + 1.0;
                    if (neededMm > object.widthMm)
                        cut << QStringLiteral("%1 %2: %3 mm needed, %4 mm given")
                                   .arg(file, object.text)
                                   .arg(neededMm, 0, 'f', 1)
                                   .arg(object.widthMm);
                }
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void chineseFacesBecomeSimplifiedChinese_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("families");
        const QStringList serif{QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")};
        const QStringList sans{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
        QTest::newRow("宋体") << "宋体" << serif;
        QTest::newRow("SimSun") << "SimSun" << serif;
        QTest::newRow("楷体") << "楷体" << serif;
        QTest::newRow("仿宋") << "仿宋" << serif;
        QTest::newRow("黑体") << "黑体" << sans;
        QTest::newRow("SimHei") << "simhei" << sans;
        QTest::newRow("微软雅黑") << "微软雅黑" << sans;
        QTest::newRow("Arial") << "Arial" << QStringList{QStringLiteral("Arial")} + sans;
    }

    void chineseFacesBecomeSimplifiedChinese()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, families);
        QCOMPARE(ReportFontFamilies(family), families);
        QCOMPARE(ReportQFont(ReportFont{family, 12, false}).families(), families);
    }
};

QTEST_MAIN(TestDeliveredTemplates)
#include "tst_deliveredtemplates.moc"
