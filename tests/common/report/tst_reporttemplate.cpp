// The report template: its file, run-time settings by name and the number formats.
#include "reporterror.h"
#include "reportfile.h"
#include "reportformat.h"
#include "reporttemplate.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lumora;

namespace {

// data/report/full.rmf holds one of every band kind and object kind, as a designer would save it.

QString FullTemplatePath()
{
    return qEnvironmentVariable("LUMORA_SOURCE_DIR") +
           QStringLiteral("/tests/common/report/data/report/full.rmf");
}

ReportTemplate FullTemplate()
{
    return LoadReportTemplate(FullTemplatePath());
}

} // namespace

class TestReportTemplate : public QObject {
    Q_OBJECT

private slots:
    // Spot-checks one value from each part of the loaded file: page geometry, the band list and
    // its order, an object's font and alignment, object kinds, visibility and embedded image
    // bytes.
    void readsEveryPart()
    {
        const ReportTemplate report = FullTemplate();
        QCOMPARE(report.page.pageWidthMm(), 297.0);
        QCOMPARE(report.page.columns, 3);
        QCOMPARE(report.page.columnGapMm, 2.5);
        // Bands keep the order they have in the file, so indices 4 and 5 pick fixed bands;
        // reordering the bands in full.rmf changes what these comparisons see.
        QCOMPARE(report.bands.size(), 10);
        QCOMPARE(report.bands.at(4).master, QStringLiteral("RMDBDataSet1"));
        QCOMPARE(report.bands.at(5).kind, ReportBandKind::GroupHeader);
        // object() returns a pointer that is null when no object has the name, which is why
        // QVERIFY checks it before the font and alignment are read.
        const ReportObject *title = report.object(QStringLiteral("Meo_Title"));
        QVERIFY(title);
        QVERIFY(title->font.bold);
        QCOMPARE(title->font.sizePt, 18.0);
        QCOMPARE(title->align, ReportHAlign::Center);
        QCOMPARE(report.object(QStringLiteral("Bar"))->kind, ReportObjectKind::Barcode);
        // Box is saved hidden in full.rmf; objectsByNameWithoutCase relies on this when it turns
        // Box visible and checks that the change took.
        QVERIFY(!report.object(QStringLiteral("Box"))->visible);
        // image holds the decoded bytes rather than their text form, so its first four bytes must
        // match the PNG file signature.
        QCOMPARE(report.object(QStringLiteral("Logo"))->image.left(4), QByteArray("\x89PNG"));
    }

    // Checks the round trip twice: load, save and load must give an equal template, and saving
    // that reloaded copy must write exactly the bytes ReportTemplateToJson gives for the first, so
    // nothing is lost and the written form is stable.
    void saveAndLoadKeepsEverything()
    {
        // QTemporaryDir deletes the folder and the saved file when the test returns.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("full.rmf"));
        const ReportTemplate first = FullTemplate();
        SaveReportTemplate(first, path);
        const ReportTemplate second = LoadReportTemplate(path);
        QCOMPARE(second, first);
        SaveReportTemplate(second, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing raw bytes rather than parsed values also pins the key order and number
        // formatting of the written JSON.
        QCOMPARE(file.readAll(), ReportTemplateToJson(first));
    }

    // Each row pairs a damaged file body with a fragment its error must contain;
    // damagedFileNamesItself also checks the common prefix naming the file, so only the reason is
    // listed here.
    void damagedFileNamesItself_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        // The text stops right after a key, so the JSON parse itself fails.
        QTest::newRow("not json") << QByteArray("{\"format\": ") << QStringLiteral("JSON 有误");
        QTest::newRow("no version") << QByteArray("{\"format\": \"lumora-report\"}")
                                    << QStringLiteral("version 缺少");
        // A version above the one the reader handles is refused, and the reason quotes the number
        // found, here 9.
        QTest::newRow("newer version") << QByteArray("{\"format\": \"lumora-report\", \"version\": 9}")
                                       << QStringLiteral("version 为 9");
        QTest::newRow("other format")
            << QByteArray("{\"format\": \"x\", \"version\": 1}") << QStringLiteral("format");
        // Reasons give a JSON path down to the failing value with array indices, such as
        // bands[0].kind or bands[0].objects[0].kind.
        QTest::newRow("unknown band")
            << QByteArray(
                   "{\"format\": \"lumora-report\", \"version\": 1, \"bands\": [{\"kind\": \"side\"}]}")
            << QStringLiteral("bands[0].kind “side”无法识别");
        QTest::newRow("height as text")
            << QByteArray("{\"format\": \"lumora-report\", \"version\": 1, \"bands\": [{\"kind\": \"data\", "
                          "\"heightMm\": \"7\"}]}")
            << QStringLiteral("bands[0].heightMm 应为数值");
        QTest::newRow("unknown object")
            << QByteArray("{\"format\": \"lumora-report\", \"version\": 1, \"bands\": [{\"kind\": \"data\", "
                          "\"objects\": [{\"kind\": \"qr\"}]}]}")
            << QStringLiteral("bands[0].objects[0].kind");
        QTest::newRow("declared source unknown")
            << QByteArray("{\"format\": \"lumora-report\", \"version\": 1, \"declaration\": {\"sources\": "
                          "[{\"name\": \"Query1\", \"fields\": [\"zcbh\"]}]}}")
            << QStringLiteral("declaration.sources[0].name");
        // The left and right margins add up to 230 mm, and the reason reports them as larger than
        // the paper.
        QTest::newRow("margins too wide")
            << QByteArray("{\"format\": \"lumora-report\", \"version\": 1, \"page\": {\"marginsMm\": "
                          "{\"left\": 150, \"right\": 80}}}")
            << QStringLiteral("page.marginsMm 比纸张还大");

        // A file from outside is bounded in what it holds before anything is built from it.
        const auto withBands = [](const QByteArray &bands, const QByteArray &page = "{}") {
            // withBands wraps band JSON in a header that is otherwise valid, so each later row
            // fails only on the limit it tests; page defaults to an empty object.
            return "{\"format\": \"lumora-report\", \"version\": 1, \"page\": " + page + ", \"bands\": [" + bands +
                   "]}";
        };
        // repeated joins count copies with commas, giving array items with no trailing comma.
        const auto repeated = [](const QByteArray &item, int count) {
            QByteArrayList items;
            for (int i = 0; i < count; ++i)
                items << item;
            return items.join(',');
        };
        const QByteArray band = "{\"kind\": \"data\", \"heightMm\": 5}";
        // 201 bands is one past the limit, so 200 bands are allowed and the 201st is refused.
        QTest::newRow("too many bands") << withBands(repeated(band, 201)) << QStringLiteral("bands 超过 200 项");
        // The items are empty objects, so the count is refused before any object kind matters;
        // 1001 items exceed the per-band limit of 1000.
        QTest::newRow("too many objects in a band")
            << withBands("{\"kind\": \"data\", \"objects\": [" + repeated("{}", 1001) + "]}")
            << QStringLiteral("bands[0].objects 超过 1000 项");
        // Six bands of 1000 objects each stay within the per-band limit but total 6000, over the
        // limit of 5000 for the whole template.
        QTest::newRow("too many objects")
            << withBands(repeated("{\"kind\": \"data\", \"objects\": [" + repeated("{}", 1000) + "]}", 6))
            << QStringLiteral("对象超过 5000 个");
        // 10001 characters is one over the text limit of 10000.
        QTest::newRow("text too long")
            << withBands("{\"kind\": \"data\", \"objects\": [{\"text\": \"" + QByteArray(10001, 'x') + "\"}]}")
            << QStringLiteral("bands[0].objects[0].text 超过 10000 个字符");
        // 1e300 is a valid JSON number, so this row is refused by the height limit of 10000, not
        // by the parser.
        QTest::newRow("band too tall") << withBands("{\"kind\": \"data\", \"heightMm\": 1e300}")
                                       << QStringLiteral("bands[0].heightMm 不能大于 10000");
        QTest::newRow("huge font")
            << withBands("{\"kind\": \"data\", \"objects\": [{\"font\": {\"sizePt\": 5000}}]}")
            << QStringLiteral("font.sizePt 不能大于 1000");
        QTest::newRow("too many columns") << withBands(band, "{\"columns\": 1000}")
                                          << QStringLiteral("page.columns 不能大于 100");
        // 6 MiB of base64 text decodes to 4.5 MiB, so the image exceeds 4 MB whether it is
        // measured before or after decoding.
        QTest::newRow("image too large")
            << withBands("{\"kind\": \"data\", \"objects\": [{\"kind\": \"image\", \"image\": \"" +
                         QByteArray(6 * 1024 * 1024, 'A') + "\"}]}")
            << QStringLiteral("image 超过 4 MB");
        // The root object, the bands array and the band object make three levels, and the 20
        // nested arrays under "x" bring it to 23, past the limit of 16.
        QTest::newRow("deep nesting") << withBands(band + ", {\"kind\": \"data\", \"x\": " + QByteArray(20, '[') +
                                                   QByteArray(20, ']') + "}")
                                      << QStringLiteral("嵌套超过 16 层");
        // 17 MiB of spaces between array items is still valid JSON, so only the file size limit of
        // 16 MB can refuse it.
        QTest::newRow("file too large") << withBands(band + QByteArray(17 * 1024 * 1024, ' '))
                                        << QStringLiteral("文件大于 16 MB");
    }
    // Each body is written to a file named baseinfo.rmf, so the prefix of every message can be
    // checked against that name.
    void damagedFileNamesItself()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("baseinfo.rmf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        // LoadReportTemplate has to throw ReportError; returning normally fails the row through
        // QFAIL.
        try {
            LoadReportTemplate(path);
            QFAIL("a damaged file loaded");
        } catch (const ReportError &error) {
            QVERIFY2(error.message().startsWith(QStringLiteral("报表文件“baseinfo.rmf”已损坏")),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
    }

    // A file that does not exist also throws ReportError, and its message quotes the file name in
    // corner quotes.
    void missingFileNamesItself()
    {
        QTemporaryDir dir;
        try {
            LoadReportTemplate(dir.filePath(QStringLiteral("zcdak2.rmf")));
            QFAIL("a missing file loaded");
        } catch (const ReportError &error) {
            QVERIFY(error.message().contains(QStringLiteral("“zcdak2.rmf”")));
        }
    }

    // All four setters and object() match names without regard to case: meo_name finds Meo_Name,
    // and box finds Box.
    void objectsByNameWithoutCase()
    {
        ReportTemplate report = FullTemplate();
        QVERIFY(report.setText(QStringLiteral("meo_name"), QStringLiteral("制表单位：某单位")));
        QCOMPARE(report.object(QStringLiteral("MEO_NAME"))->text, QStringLiteral("制表单位：某单位"));
        QVERIFY(report.setVisible(QStringLiteral("box"), true));
        QVERIFY(report.object(QStringLiteral("Box"))->visible);
        // setField stores a field reference as the object's text: source RMDBDataSet1 and field jz
        // become [RMDBDataSet1."jz"].
        QVERIFY(
            report.setField(QStringLiteral("memo_YZ"), QStringLiteral("RMDBDataSet1"), QStringLiteral("jz")));
        QCOMPARE(report.object(QStringLiteral("Memo_yz"))->text, QStringLiteral("[RMDBDataSet1.\"jz\"]"));
        QVERIFY(report.setFormat(QStringLiteral("MEMO_yz"), QStringLiteral("0.000")));
        QCOMPARE(report.object(QStringLiteral("Memo_yz"))->format, QStringLiteral("0.000"));
    }

    // Each setter returns false when no object has the name, and Meo_jzrq is not in full.rmf.
    void missingObjectIsIgnored()
    {
        ReportTemplate report = FullTemplate();
        const ReportTemplate before = report;
        QVERIFY(!report.setText(QStringLiteral("Meo_jzrq"), QStringLiteral("x")));
        QVERIFY(!report.setVisible(QStringLiteral("Meo_jzrq"), false));
        QVERIFY(!report.setFormat(QStringLiteral("Meo_jzrq"), QStringLiteral("0")));
        QVERIFY(!report.setField(QStringLiteral("Meo_jzrq"), QStringLiteral("RMDBDataSet1"),
                                 QStringLiteral("zcbh")));
        QVERIFY(!report.setText(QString(), QStringLiteral("x"))); // unnamed objects are not found
        // Comparing the whole template shows that none of the failed calls changed anything.
        QCOMPARE(report, before);
    }

    // The rows cover rounding, digit grouping, a literal percent sign, optional digits, integers
    // and text; the prefix of the value column picks the ReportValue type.
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("value"); // money text, or "i:" + integer, or "t:" + text
        QTest::addColumn<QString>("expected");
        QTest::newRow("###0.00") << "###0.00"
                                 << "1234.5"
                                 << "1234.50";
        // Halves round away from zero: 0.005 gives 0.01, and -2.345 gives -2.35 in the next row.
        QTest::newRow("###0.00 half up") << "###0.00"
                                         << "0.005"
                                         << "0.01";
        QTest::newRow("###0.00 half away below zero") << "###0.00"
                                                      << "-2.345"
                                                      << "-2.35";
        QTest::newRow("###0.00 under half") << "###0.00"
                                            << "2.3449"
                                            << "2.34";
        QTest::newRow("#,##0.00") << "#,##0.00"
                                  << "1234567.891"
                                  << "1,234,567.89";
        // 999.999 rounds up to 1000.00 first, so the grouping comma appears in the result
        // 1,000.00.
        QTest::newRow("#,##0.00 small") << "#,##0.00"
                                        << "999.999"
                                        << "1,000.00";
        QTest::newRow("#,##0.00 negative") << "#,##0.00"
                                           << "-1234.5"
                                           << "-1,234.50";
        QTest::newRow("0.000") << "0.000"
                               << "2.0005"
                               << "2.001";
        QTest::newRow("0") << "0"
                           << "2.5"
                           << "3";
        QTest::newRow("0 negative") << "0"
                                    << "-2.5"
                                    << "-3";
        QTest::newRow("0 integer") << "0"
                                   << "i:57"
                                   << "57";
        // The percent sign is printed as written and the value is not scaled: 12.345 gives 12.35%,
        // not 1234.50%.
        QTest::newRow("0.00% literal") << "0.00%"
                                       << "12.345"
                                       << "12.35%";
        QTest::newRow("###0.00% literal") << "###0.00%"
                                          << "100"
                                          << "100.00%";
        // A # after the point prints a digit only when it is not zero: 2.5 keeps .5, while 2
        // prints with no point at all.
        QTest::newRow("0.# optional") << "0.#"
                                      << "2.5"
                                      << "2.5";
        QTest::newRow("0.# whole") << "0.#"
                                   << "2"
                                   << "2";
        QTest::newRow("integer to money format") << "#,##0.00"
                                                 << "i:12000"
                                                 << "12,000.00";
        // Text is printed unchanged even under a numeric format, so the leading zeros of 0012
        // stay.
        QTest::newRow("text unchanged") << "0.00"
                                        << "t:0012"
                                        << "0012";
        // An empty or an unknown format both leave the value in its plain form, 12.5.
        QTest::newRow("no format") << ""
                                   << "12.5"
                                   << "12.5";
        QTest::newRow("unknown format") << "yyyy"
                                        << "12.5"
                                        << "12.5";
    }
    // Turns the value column into a ReportValue: i: gives a qlonglong, t: gives a QString, and
    // anything else is parsed as Money.
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        ReportValue typed;
        if (value.startsWith(QLatin1String("i:")))
            typed = value.mid(2).toLongLong();
        else if (value.startsWith(QLatin1String("t:")))
            typed = value.mid(2);
        else
            typed = *Money::parse(value);
        QCOMPARE(FormatReportValue(typed, format), expected);
    }
};

QTEST_GUILESS_MAIN(TestReportTemplate)
#include "tst_reporttemplate.moc"
