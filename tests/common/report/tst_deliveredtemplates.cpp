// Every delivered template printed to a PDF: its Chinese texts read back from the file exactly
// as typed (a Japanese face would give Kangxi radicals, "使⽤部门" for "使用部门", and a search
// finds nothing), and the face embedded is the Simplified Chinese one.
#include "reportdocument.h"
#include "reportfile.h"
#include "reportformat.h"
#include "reportoutput.h"
#include "reportsampledata.h"
#include "reporttext.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using namespace lumora;
using namespace lumora::test;

namespace {

// Every template path is built from the LUMORA_SOURCE_DIR environment variable; when it is unset
// the folder is just "/report", and the data row count check below then fails.
QString ReportFolder()
{
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/report");
}

// Returns true at the first Han character, so an empty or purely Latin text gives false.
bool HasHan(const QString &text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

// Strips every whitespace character, so line breaks and spaces that pdftotext puts inside wrapped
// or spaced-out text do not stop a match. For example, "使用 部门" and "使用部门" compare equal.
QString WithoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The literal parts of the shown texts that hold Chinese.
QStringList ChineseTexts(const ReportTemplate &report)
{
    // Only literal parts are collected, because field and sum parts print data, not text typed
    // into the template. Hidden objects and non-text objects are skipped, since they never reach
    // the PDF.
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

// The names of the money columns: every DECIMAL column of the schema but the residual rate
// (printed as a percentage) and the free numbers an operator names, and the amounts the lists
// compute (the supplier balances, the stock cost).
QSet<QString> MoneyFields()
{
    // If the schema cannot be opened the set comes back empty; moneyPrintsWithTwoDecimals catches
    // that by requiring zje and yz to be present.
    QFile schema(qEnvironmentVariable("LUMORA_SOURCE_DIR") + QStringLiteral("/db/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> fields;
    // Matches a backquoted column name directly followed by " DECIMAL" and captures the name, so
    // any decimal precision written after the type does not matter.
    static const QRegularExpression decimal(QStringLiteral("`(\\w+)` DECIMAL"));
    for (const QRegularExpressionMatch &match : decimal.globalMatch(QString::fromUtf8(schema.readAll())))
        fields << match.captured(1);
    // These names are removed after the schema scan, so they stay out even though the schema
    // declares them DECIMAL.
    for (const char *notMoney : {"jczl", "zdysz1", "zdysz2", "zdysz3", "zdysz4"})
        fields.remove(QString::fromLatin1(notMoney));
    // These are added by hand because they are computed by the lists and have no DECIMAL column in
    // the schema.
    for (const char *computed : {"jhzje", "yfzje", "wfzje", "thzje", "ytzje", "wtzje", "kccb"})
        fields << QString::fromLatin1(computed);
    return fields;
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
        // A floor on the template count, so that a wrong source folder fails here instead of
        // passing with no rows at all.
        QVERIFY(files.size() >= 19);
        for (const QString &file : files)
            QTest::newRow(qPrintable(file)) << file;
    }

    void chineseReadsBackFromThePdf()
    {
        QFETCH(QString, file);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
        // Both tools are needed to read the PDF back, so the whole test is skipped rather than
        // failed when either one is missing.
        if (pdftotext.isEmpty() || pdffonts.isEmpty())
            QSKIP("pdftotext and pdffonts (poppler-utils) are not installed");

        ReportTemplate report = LoadReportTemplate(ReportFolder() + QLatin1Char('/') + file);
        // Declared texts are filled with their own names before the Chinese literals are
        // collected, so both the expectation and the laid-out document see the same text as a
        // preview would.
        FillDeclaredTextsWithNames(report);
        const QStringList expected = ChineseTexts(report);
        if (expected.isEmpty())
            QSKIP("the template holds no Chinese text of its own (barcodes and fields only)");
        // Two sample rows are enough to print the data bands and their captions.
        const ReportDocument document =
            ReportDocument::layOut(report, ReportSampleData(report, 2), QDate(2026, 1, 5));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QVERIFY(WriteReportPdf(document, pdf));

        // Optional: when LUMORA_SCREENSHOT_DIR is set, the PDF is kept there under the template's
        // name with .pdf in place of .rmf, for inspection by eye.
        if (const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR"); !folder.isEmpty())
            QFile::copy(pdf, folder + QLatin1Char('/') +
                                 QString(file).replace(QStringLiteral(".rmf"), QStringLiteral(".pdf")));
        const QString text = PdfText(pdftotext, pdf);
        const QString flat = WithoutBlanks(text);
        // Each expected literal must appear in the extracted text with all whitespace removed on
        // both sides. The failure message names the template and the missing literal.
        for (const QString &literal : expected)
            QVERIFY2(flat.contains(WithoutBlanks(literal)),
                     qPrintable(file + QStringLiteral(": ") + literal));
        // Any code point from U+2E80 to U+2FDF fails the test. The message reports it as a
        // radical, the sign that a face mapped the glyphs to the wrong characters.
        for (const QChar c : text)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("%1: radical U+%2").arg(file).arg(c.unicode(), 4, 16)));

        QProcess fonts;
        fonts.start(pdffonts, {pdf});
        // Waits up to 30 seconds for pdffonts; a hang or crash fails here instead of yielding an
        // empty font list.
        QVERIFY(fonts.waitForFinished(30000));
        const QString listed = QString::fromUtf8(fonts.readAllStandardOutput());
        // UMing CN, WenQuanYi Micro Hei, or a Noto CJK SC face where neither is installed.
        QVERIFY2(listed.contains(QRegularExpression(QStringLiteral("UMingCN|WenQuanYi|CJK ?SC"),
                                                    QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(listed));
        // A Japanese CJK face in the font list fails the test even when a Simplified Chinese face
        // is embedded as well.
        QVERIFY2(!listed.contains(QRegularExpression(QStringLiteral("CJK ?JP"),
                                                     QRegularExpression::CaseInsensitiveOption)),
                 qPrintable(listed));
    }

    // A long name or department in the basic information list stays inside its cell: the row
    // grows until the wrapped text fits, nothing is cut at the cell's edge.
    void longTextsOfTheBasicInformationListStayInTheirCells()
    {
        // The template is given one hand-made row, so the long name and department are the only
        // texts that can overflow.
        ReportTemplate report = LoadReportTemplate(ReportFolder() + QStringLiteral("/baseinfo.rmf"));
        const QString name = QStringLiteral("便携式多功能数字化超声波诊断仪（含彩色多普勒探头及移动推车）");
        const QString department = QStringLiteral("总院/医疗设备管理委员会/第二住院部/心血管内科/导管室");
        ReportRows rows;
        // Every declared field of the source gets a value: the two long texts for zcmc and sybm,
        // and "1" for all the others.
        rows.fields = report.declaration.source(QStringLiteral("RMDBDataSet1"))->fields;
        QList<ReportValue> row;
        for (const QString &field : rows.fields)
            row << (field == u"zcmc" ? name : field == u"sybm" ? department : QStringLiteral("1"));
        rows.rows << row;
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), rows);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 5));

        QImage device(1, 1, QImage::Format_RGB32);
        // 600 / 0.0254 ≈ 23622 dots per metre, i.e. 600 dpi, so the text is measured at printer
        // resolution and not at screen resolution.
        device.setDotsPerMeterX(qRound(600 / 0.0254));
        device.setDotsPerMeterY(qRound(600 / 0.0254));
        // About 23.62 device pixels per millimetre, used to turn measurements back into
        // millimetres.
        const double pxPerMm = 600 / 25.4;
        // Both cells are measured with the font of Memo_zcmc, so the department cell is assumed to
        // share that font.
        const ReportFont font = report.object(QStringLiteral("Memo_zcmc"))->font;
        const QFontMetricsF metrics(ReportQFont(font), &device);
        int checked = 0;
        for (const ReportPageText &item : document.pageTextItems(0)) {
            if (item.text != name && item.text != department)
                continue;
            ++checked;
            // The width given is the cell less 1 mm, for the half millimetre kept free on each
            // side. The height of 1e6 leaves room for any number of wrapped lines, so the result
            // reports the height the text really needs.
            const QRectF needed = metrics.boundingRect(QRectF(0, 0, (item.rectMm.width() - 1) * pxPerMm, 1e6),
                                                       Qt::TextWordWrap, item.text);
            QVERIFY2(needed.width() / pxPerMm <= item.rectMm.width(), qPrintable(item.text));
            QVERIFY2(needed.height() / pxPerMm <= item.rectMm.height(),
                     qPrintable(QStringLiteral("%1: %2 mm needed, %3 mm given")
                                    .arg(item.text)
                                    .arg(needed.height() / pxPerMm)
                                    .arg(item.rectMm.height())));
        }
        // Exactly two items must match. This proves each long text was printed as one whole item
        // on the first page, and not missed, split or repeated.
        QCOMPARE(checked, 2);
    }

    // Every column caption of every delivered template fits its cell on one line, inside the half
    // millimetre the painter keeps free on each side ("借出批准人" cut to "出批准" reads as
    // another word).
    void columnCaptionsFitTheirCells()
    {
        // The same 600 dpi measuring device as in the test above.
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
                    // Wrapped captions may take several lines, and texts containing '[' hold field
                    // references whose printed width depends on data. Neither kind can be judged
                    // against one line here.
                    if (object.kind != ReportObjectKind::Text || !object.visible || object.wrap ||
                        object.text.contains(u'['))
                        continue;
                    const QFontMetricsF metrics(ReportQFont(object.font), &device);
                    // The 1.0 mm adds the half millimetre on each side. For example, a caption
                    // 14.2 mm wide needs 15.2 mm and fails in a 15 mm cell.
                    const double neededMm = metrics.horizontalAdvance(object.text.trimmed()) / pxPerMm + 1.0;
                    if (neededMm > object.widthMm)
                        cut << QStringLiteral("%1 %2: %3 mm needed, %4 mm given")
                                   .arg(file, object.text)
                                   .arg(neededMm, 0, 'f', 1)
                                   .arg(object.widthMm);
                }
            }
        }
        // All cut captions across all templates are gathered first and reported together in one
        // failure.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    // Every field or total of a money column prints with two decimals, and right-aligned in a
    // table (a template with column captions; the asset cards are forms).
    void moneyPrintsWithTwoDecimals()
    {
        const QSet<QString> money = MoneyFields();
        // A guard against an unread or renamed schema, which would otherwise leave every money
        // check vacuously passing.
        QVERIFY(money.contains(QStringLiteral("zje")) && money.contains(QStringLiteral("yz")));
        // The supplier list's cz is the fax number, not the salvage value.
        const QSet<QString> notMoneyHere{QStringLiteral("gyszl.rmf/cz")};
        QStringList wrong;
        const QStringList files =
            QDir(ReportFolder()).entryList({QStringLiteral("*.rmf")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            const ReportTemplate report = LoadReportTemplate(ReportFolder() + u'/' + file);
            // A template counts as a table when any band is a column header; only tables also
            // require right alignment.
            const bool table = std::any_of(report.bands.cbegin(), report.bands.cend(), [](const ReportBand &band) {
                return band.kind == ReportBandKind::ColumnHeader;
            });
            for (const ReportBand &band : report.bands) {
                for (const ReportObject &object : band.objects) {
                    if (object.kind != ReportObjectKind::Text)
                        continue;
                    QString field;
                    // When several money parts appear in one text, the last one found names the
                    // field; the checks below concern the object's single format, not the part.
                    for (const ReportTextPart &part : ParseReportText(object.text))
                        if ((part.kind == ReportTextPart::Field || part.kind == ReportTextPart::Sum) &&
                            money.contains(part.field) && !notMoneyHere.contains(file + u'/' + part.field))
                            field = part.field;
                    if (field.isEmpty())
                        continue;
                    const std::optional<ReportNumberFormat> format = ReportNumberFormat::parse(object.format);
                    // A format that fails to parse, has any count of decimals other than two, has
                    // optional decimals, or has a suffix is reported. This keeps percentage-style
                    // formats off money.
                    if (!format || format->decimals != 2 || format->optionalDecimals != 0 || !format->suffix.isEmpty())
                        wrong << QStringLiteral("%1 %2: format \"%3\"").arg(file, object.name, object.format);
                    if (table && object.align != ReportHAlign::Right)
                        wrong << QStringLiteral("%1 %2: not right-aligned").arg(file, object.name);
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    // The consumables lists and vouchers total under their columns what the window's footer
    // sums, the amounts with two decimals.
    void listsTotalTheirFooterColumns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("totals");
        // The per-template total columns each row of the data table expects to find summed in the
        // template's summary, money and quantity columns mixed.
        const QStringList documents{"yfje", "yf", "wfje"};
        const QStringList returns{"ytje", "yt", "wtje"};
        const QStringList lines{"sl", "zje"};
        // These four total columns are shared by the two stock-count templates.
        const QStringList counted{"kcsl", "pdsl", "yksl", "ykje"};
        QTest::newRow("rkd_all") << "rkd_all.rmf" << documents;
        QTest::newRow("rkd_info") << "rkd_info.rmf" << lines;
        QTest::newRow("ckd_all") << "ckd_all.rmf" << returns;
        QTest::newRow("ckd_info") << "ckd_info.rmf" << lines;
        QTest::newRow("pdd_info") << "pdd_info.rmf" << counted;
        QTest::newRow("kcpdd") << "kcpdd.rmf" << counted;
        QTest::newRow("gysyfk") << "gysyfk.rmf" << QStringList{"fkje"};
        QTest::newRow("gysytk") << "gysytk.rmf" << QStringList{"tkje"};
        QTest::newRow("gysfkinfo") << "gysfkinfo.rmf" << QStringList{"fkje"};
        QTest::newRow("gystkinfo") << "gystkinfo.rmf" << QStringList{"tkje"};
        QTest::newRow("ghsyfk_rkinfo") << "ghsyfk_rkinfo.rmf" << lines;
        QTest::newRow("ghsytk_ckinfo") << "ghsytk_ckinfo.rmf" << lines;
        QTest::newRow("gysbill") << "gysbill.rmf"
                                 << QStringList{"jhzje", "yfzje", "wfzje", "thzje", "ytzje", "wtzje"};
    }

    void listsTotalTheirFooterColumns()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, totals);
        const QSet<QString> money = MoneyFields();
        const ReportTemplate report = LoadReportTemplate(ReportFolder() + u'/' + file);
        ReportRows rows;
        // The fields come from the template's own declaration of RMDBDataSet1, so the rows match
        // whatever columns the template expects.
        rows.fields = report.declaration.source(QStringLiteral("RMDBDataSet1"))->fields;
        // Two rows: 1234.5 and 0.125 in every money column, 3 and -1 in every quantity.
        for (const bool first : {true, false}) {
            QList<ReportValue> row;
            for (const QString &field : rows.fields) {
                if (money.contains(field))
                    row << ReportValue(*Money::parse(first ? u"1234.5" : u"0.125"));
                else if (totals.contains(field))
                    row << ReportValue(qint64(first ? 3 : -1));
                else
                    row << ReportValue(field);
            }
            rows.rows << row;
        }
        ReportData data;
        data.bind(QStringLiteral("RMDBDataSet1"), rows);
        const ReportDocument document = ReportDocument::layOut(report, data, QDate(2026, 1, 5));
        // A single page is required so that every total is among the texts of page 0.
        QCOMPARE(document.pageCount(), 1);
        if (const QString folder = qEnvironmentVariable("LUMORA_SCREENSHOT_DIR"); !folder.isEmpty())
            QVERIFY(WriteReportPdf(document, folder + u'/' + QString(file).replace(".rmf", "-totals.pdf")));
        QStringList printed;
        for (const ReportPageText &item : document.pageTextItems(0))
            printed << item.text;
        const QString all = printed.join(u'|');
        QVERIFY2(printed.contains(QStringLiteral("合计：")), qPrintable(all));
        // The second row's 0.125 must print as 0.13, showing that detail amounts are rounded to
        // two decimals and not printed as stored.
        QVERIFY2(!printed.contains(QStringLiteral("0.125")) && printed.contains(QStringLiteral("0.13")), qPrintable(all));
        // The number of money totals among the expected ones; the rest are quantities.
        const qsizetype amounts = std::count_if(totals.cbegin(), totals.cend(), [&money](const QString &field) {
            return money.contains(field);
        });
        // Each money total is 1234.5 + 0.125 = 1234.625, printed as 1234.63. It must appear once
        // per money total, so a missing or doubled total changes the count.
        QCOMPARE(printed.count(QStringLiteral("1234.63")), amounts);
        // Each quantity total is 3 + (-1) = 2, expected once per non-money total. Any other text
        // printing exactly "2" would also be counted here.
        QCOMPARE(printed.count(QStringLiteral("2")), totals.size() - amounts);
    }

    void chineseFacesBecomeSimplifiedChinese_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("families");
        // The serif Chinese faces map to the serif list and the sans ones to the sans list, in
        // that order of preference.
        const QStringList serif{QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC")};
        const QStringList sans{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")};
        QTest::newRow("宋体") << "宋体" << serif;
        QTest::newRow("SimSun") << "SimSun" << serif;
        QTest::newRow("楷体") << "楷体" << serif;
        QTest::newRow("仿宋") << "仿宋" << serif;
        QTest::newRow("黑体") << "黑体" << sans;
        // The family is given in lower case, so the mapping has to ignore case.
        QTest::newRow("SimHei") << "simhei" << sans;
        QTest::newRow("微软雅黑") << "微软雅黑" << sans;
        // A Latin face keeps itself first, with the sans Chinese faces after it, so Chinese
        // characters in an Arial text still find a Simplified Chinese glyph.
        QTest::newRow("Arial") << "Arial" << QStringList{QStringLiteral("Arial")} + sans;
    }

    void chineseFacesBecomeSimplifiedChinese()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, families);
        // Both the plain family list and the QFont built from the report font must give the same
        // ordered list.
        QCOMPARE(ReportFontFamilies(family), families);
        QCOMPARE(ReportQFont(ReportFont{family, 12, false}).families(), families);
    }
};

QTEST_MAIN(TestDeliveredTemplates)
#include "tst_deliveredtemplates.moc"
