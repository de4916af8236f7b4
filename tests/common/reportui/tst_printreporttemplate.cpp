// The print sequence every print runs: the order of its checks, what it fills, what it binds,
// its errors, and the cursor after every ending.
#include "db.h"
#include "messages.h"
#include "printreporttemplate.h"
#include "reportdata.h"
#include "reportfile.h"
#include "reportfixtures.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "testdatabase.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;
using namespace lumora::test;

namespace {

// The data band of ListTemplate and every bindData in these tests use this source name.
const QString kSource = QStringLiteral("RMDBDataSet1");
const QString kPrinter = QStringLiteral("打印员");   // holds tjbb_baseinfo
const QString kNoRights = QStringLiteral("无权限员"); // holds nothing

// The messages that the injected checks in stepOrder return; the expected texts are compared with
// what the recorder captures.
const MessageText kEmptyList{"提示", "表格内没有要打印的资产数据！", MessageIcon::Information};
const MessageText kNoSelection{"提示", "请在表格内选择要打印的行！", MessageIcon::Warning};
const MessageText kNoRows{"提醒", "没有到期资产，不能打印！", MessageIcon::Information};

// A list of asset numbers under a company line and a count.
ReportTemplate ListTemplate(bool withCompanyLine = true)
{
    // Title and optional Meo_Name sit in the page header; companyLine passes false to show that a
    // template without Meo_Name still prints.
    ReportTemplate report;
    QList<ReportObject> header{Text("固定资产基本信息表")};
    if (withCompanyLine)
        header << Text("(公司)", 80, 60, "Meo_Name");
    report.bands << Band(ReportBandKind::PageHeader, 8, header);
    report.bands << Band(ReportBandKind::Data, 8, {Text("[RMDBDataSet1.\"zcbh\"]")}, kSource);
    // Meo_hj starts empty, and fillTexts in recordingPrint writes the record count into it.
    report.bands << Band(ReportBandKind::Summary, 8, {Text("", 0, 60, "Meo_hj")});
    return report;
}

// Each row holds its values in the order of fields: the asset number, then the name.
ReportRows Assets(const QStringList &numbers)
{
    ReportRows rows;
    rows.fields = {"zcbh", "zcmc"};
    for (const QString &number : numbers)
        rows.rows << QList<ReportValue>{number, QStringLiteral("电脑")};
    return rows;
}

// Reads Meo_Name from the template the shown document carries, giving an empty string when that
// template has no such object.
QString CompanyText(const ReportDocument &document)
{
    const ReportObject *object = document.reportTemplate().object("Meo_Name");
    return object ? object->text : QString();
}

bool SameMessage(const MessageText &a, const MessageText &b)
{
    return a.caption == b.caption && a.text == b.text && a.icon == b.icon;
}

} // namespace

// Each test runs against a freshly reset test database and a temporary report folder holding
// baseinfo.rmf, with the printer operator logged in.
class TestPrintReportTemplate : public QObject {
    Q_OBJECT

    TestDatabase m_database;
    // initTestCase points the report folder at this directory, and cleanupTestCase clears that
    // setting again.
    QTemporaryDir m_folder;

    QString templatePath() const { return m_folder.filePath("baseinfo.rmf"); }
    void writeTemplate(const ReportTemplate &report) { SaveReportTemplate(report, templatePath()); }

    // A print whose every step writes its name into log, so a test sees which ran and in what
    // order; each step also notes whether the hourglass was on when it ran.
    ReportPrint recordingPrint(QStringList &log, QList<bool> &hourglass)
    {
        // note captures log and hourglass by reference, so these lists must outlive the print;
        // each test keeps them on its stack for the whole call.
        auto note = [&log, &hourglass](const char *step) {
            log << QString::fromLatin1(step);
            hourglass << (QApplication::overrideCursor() != nullptr);
        };
        ReportPrint print;
        print.templateFile = "baseinfo.rmf";
        // The operator's right under this name is checked; init gives kPrinter the right and
        // kNoRights none.
        print.permission = "tjbb_baseinfo";
        // Prefixed puts the 制表单位： prefix before the company name, as stepOrder's expected texts
        // show.
        print.companyLine = CompanyLine::Prefixed;
        // beforeTemplate and beforePermission are lists; a test may append a failing check after
        // these recording ones, so the step name is still logged when the appended check stops the
        // print.
        print.beforeTemplate << [note]() -> std::optional<MessageText> {
            note("beforeTemplate");
            return std::nullopt;
        };
        print.beforePermission << [note]() -> std::optional<MessageText> {
            note("beforePermission");
            return std::nullopt;
        };
        // Binds two asset rows, which fillTexts reports as 2 records.
        print.bindData = [note](ReportData &data) {
            note("bindData");
            data.bind(kSource, Assets({"Z001", "Z002"}));
        };
        print.checkRows = [note](const ReportData &) -> std::optional<MessageText> {
            note("checkRows");
            return std::nullopt;
        };
        print.fillTexts = [note](ReportTemplate &report, const ReportData &data) {
            note("fillTexts");
            // Takes the count from the bound rows: the two rows of bindData give 共有记录数：2条.
            report.setText("Meo_hj", QStringLiteral("合    计：  共有记录数：%1条").arg(data.rows(kSource).count()));
        };
        return print;
    }

private slots:
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        QVERIFY(m_folder.isValid());
        SetReportFolder(m_folder.path());
    }

    void cleanupTestCase() { SetReportFolder({}); }

    // Each test starts with both operators inserted, kPrinter logged in and a newly written
    // ListTemplate, so a test that deletes or overwrites the file does not affect the next.
    void init()
    {
        LUMORA_RESET_TEST_DATABASE(m_database);
        Execute("INSERT INTO operator (czy, pass, tjbb_baseinfo) VALUES (?, '', 1)", {kPrinter});
        Execute("INSERT INTO operator (czy, pass) VALUES (?, '')", {kNoRights});
        Session::instance().CurrentOperator = kPrinter;
        QFile::remove(templatePath());
        writeTemplate(ListTemplate());
    }

    // The rows prove the order beforeTemplate checks, template file, beforePermission checks,
    // operator right, bindData, checkRows, fillTexts, and that the first failing step ends the
    // print.
    void stepOrder_data()
    {
        QTest::addColumn<bool>("emptyList");
        QTest::addColumn<bool>("templateMissing");
        QTest::addColumn<bool>("noSelection");
        QTest::addColumn<bool>("rightRefused");
        QTest::addColumn<bool>("noRowsRead");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message"); // empty: the preview is shown

        // The expected logs: only the steps that ran before the first failing check.
        const QStringList toTemplate{"beforeTemplate"};
        const QStringList toRight{"beforeTemplate", "beforePermission"};
        const QStringList toRows{"beforeTemplate", "beforePermission", "bindData", "checkRows"};
        const QString missing = "找不到报表文件“baseinfo.rmf”，重新安装软件可能会解决问题。";
        const QString refused = "对不起，您没有这个权限！";
        // Each row also fails every later check, so only the first failing one may speak.
        QTest::newRow("empty list before missing template") << true << true << true << true << true << toTemplate
                                                            << kEmptyList.text;
        QTest::newRow("missing template before selection") << false << true << true << true << true << toTemplate
                                                           << missing;
        QTest::newRow("selection before right") << false << false << true << true << true << toRight
                                                << kNoSelection.text;
        // A refused right comes after both before-lists have logged, and bindData is never
        // reached.
        QTest::newRow("right before data") << false << false << false << true << true << toRight << refused;
        QTest::newRow("rows read stop the print") << false << false << false << false << true << toRows
                                                  << kNoRows.text;
        // When every check passes, fillTexts also runs, and the preview is shown with no message.
        QTest::newRow("printed") << false << false << false << false << false << (QStringList(toRows) << "fillTexts")
                                 << QString();
    }

    void stepOrder()
    {
        QFETCH(bool, emptyList);
        QFETCH(bool, templateMissing);
        QFETCH(bool, noSelection);
        QFETCH(bool, rightRefused);
        QFETCH(bool, noRowsRead);
        QFETCH(QStringList, steps);
        QFETCH(QString, message);

        if (templateMissing)
            QVERIFY(QFile::remove(templatePath()));
        // kNoRights has no right for tjbb_baseinfo, so the right check refuses the print.
        if (rightRefused)
            Session::instance().CurrentOperator = kNoRights;
        QStringList log;
        QList<bool> hourglass;
        ReportPrint print = recordingPrint(log, hourglass);
        // The failing checks still log that they ran.
        if (emptyList)
            print.beforeTemplate << [] { return std::optional<MessageText>(kEmptyList); };
        if (noSelection)
            print.beforePermission << [] { return std::optional<MessageText>(kNoSelection); };
        if (noRowsRead) {
            // Keeps the recording checkRows and calls it first, so the step is still logged before
            // kNoRows stops the print.
            const auto checkRows = print.checkRows;
            print.checkRows = [checkRows](const ReportData &data) {
                checkRows(data);
                return std::optional<MessageText>(kNoRows);
            };
        }

        MessagesRecorder messages;
        QList<bool> hourglassAtMessage;
        // Notes whether the hourglass is on each time a message is shown.
        messages.setOnMessage([&](const RecordedMessage &) {
            hourglassAtMessage << (QApplication::overrideCursor() != nullptr);
        });
        ReportPreviewRecorder preview;
        // Returns true only when the preview was shown, which the comparison with an empty message
        // checks.
        const bool shown = PrintReportTemplate(print, nullptr);

        QCOMPARE(log, steps);
        QCOMPARE(shown, message.isEmpty());
        QCOMPARE(preview.shown().size(), message.isEmpty() ? 1 : 0);
        QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // The checks before the right run with the normal cursor, the data under the hourglass;
        // no message is shown under it, and no ending leaves it on.
        for (int i = 0; i < log.size(); ++i)
            QCOMPARE(hourglass.at(i), i >= 2);
        QCOMPARE(hourglassAtMessage, QList<bool>(messages.count(), false));
        QVERIFY(QApplication::overrideCursor() == nullptr);
        // The message for a missing template comes from MissingReportTemplateMessage, and all
        // three of its fields are checked, not just its text.
        if (message == MissingReportTemplateMessage("baseinfo.rmf").text)
            QVERIFY(SameMessage(messages.last().message,
                                {"报表文件丢失", "找不到报表文件“baseinfo.rmf”，重新安装软件可能会解决问题。", MessageIcon::Warning}));
        if (shown) {
            const ReportDocument &document = preview.shown().first().document;
            // The preview title is the template file name without .rmf.
            QCOMPARE(preview.shown().first().title, QString("baseinfo"));
            // Meo_Name gets the prefix plus 本单位, the company name the reset database holds, and
            // Meo_hj the count from fillTexts.
            QCOMPARE(AllTexts(document), QStringList({"固定资产基本信息表", "制表单位：本单位", "Z001", "Z002",
                                                      "合    计：  共有记录数：2条"}));
        }
    }

    // With permission empty, no right is checked, so even kNoRights gets the preview and no
    // message.
    void printWithoutRightAsksNoOperator()
    {
        Session::instance().CurrentOperator = kNoRights;
        QStringList log;
        QList<bool> hourglass;
        ReportPrint print = recordingPrint(log, hourglass);
        print.permission.clear();
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        QVERIFY(PrintReportTemplate(print, nullptr));
        QVERIFY(messages.isEmpty());
    }

    void errorsNameWhatIsWrong_data()
    {
        QTest::addColumn<QByteArray>("file");  // written over the template, when not empty
        QTest::addColumn<QString>("field");    // the data band prints this field
        QTest::addColumn<QStringList>("named"); // what the error dialog's text names
        // The bands array is left open, so the template cannot be read, and the error names the
        // file.
        QTest::newRow("damaged template") << QByteArray("{\"format\": \"lumora-report\", \"version\": 1, \"bands\": [")
                                          << "zcbh" << QStringList{"baseinfo.rmf"};
        QTest::newRow("newer version") << QByteArray("{\"format\": \"lumora-report\", \"version\": 99}") << "zcbh"
                                       << QStringList{"baseinfo.rmf"};
        // With no file body, the valid template stays, but its data band now prints ggxh, a field
        // Assets does not provide; the error names both field and source.
        QTest::newRow("field the source lacks") << QByteArray() << "ggxh" << QStringList{"ggxh", "RMDBDataSet1"};
    }

    void errorsNameWhatIsWrong()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, field);
        QFETCH(QStringList, named);
        ReportTemplate report = ListTemplate();
        // ReportFieldReference builds the same [source."field"] text the data band of ListTemplate
        // holds.
        report.bands[1].objects[0].text = ReportFieldReference(kSource, field);
        writeTemplate(report);
        if (!file.isEmpty()) {
            QFile out(templatePath());
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(file);
        }
        QStringList log;
        QList<bool> hourglass;
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        // Every row ends with one critical 错误 dialog, no preview and the cursor restored.
        QVERIFY(!PrintReportTemplate(recordingPrint(log, hourglass), nullptr));
        QVERIFY(preview.shown().isEmpty());
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.caption, QString("错误"));
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        for (const QString &name : named)
            QVERIFY2(messages.last().message.text.contains(name), qPrintable(messages.last().message.text));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // The query on a missing table fails while bindData runs; the print shows one critical message
    // starting with 读取数据失败： and containing the database's text, which names the table.
    void databaseErrorInDataShowsTheStandardDialog()
    {
        QStringList log;
        QList<bool> hourglass;
        ReportPrint print = recordingPrint(log, hourglass);
        print.bindData = [](ReportData &data) {
            data.bind(kSource, ReportRowsFromQuery("SELECT zcbh FROM no_such_table"));
        };
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        QVERIFY(!PrintReportTemplate(print, nullptr));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().message.icon, MessageIcon::Critical);
        QVERIFY(messages.last().message.text.startsWith("读取数据失败："));
        QVERIFY(messages.last().message.text.contains("no_such_table"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void companyLine_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("templateHasIt");
        QTest::addColumn<QString>("printed"); // Meo_Name's text; empty when the template lacks it
        // None leaves the template's own (公司), while Prefixed and Alone take the name from the
        // database.
        QTest::newRow("none keeps the template's text") << int(CompanyLine::None) << true << "(公司)";
        QTest::newRow("prefixed") << int(CompanyLine::Prefixed) << true << "制表单位：华东分公司";
        QTest::newRow("alone") << int(CompanyLine::Alone) << true << "华东分公司";
        QTest::newRow("template without Meo_Name") << int(CompanyLine::Prefixed) << false << QString();
    }

    void companyLine()
    {
        QFETCH(int, line);
        QFETCH(bool, templateHasIt);
        QFETCH(QString, printed);
        // The company name comes from gs_name in baseset, set here for every row.
        Execute("UPDATE baseset SET gs_name = '华东分公司'");
        writeTemplate(ListTemplate(templateHasIt));
        QStringList log;
        QList<bool> hourglass;
        ReportPrint print = recordingPrint(log, hourglass);
        print.companyLine = CompanyLine(line);
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        QVERIFY(PrintReportTemplate(print, nullptr));
        QVERIFY(messages.isEmpty());
        const ReportDocument &document = preview.shown().first().document;
        QCOMPARE(CompanyText(document), printed);
        if (!printed.isEmpty())
            QVERIFY(AllTexts(document).contains(printed));
    }

    // Each row renames one zdsz row; a caption object takes the new name only when its kind and
    // number match that row, and the others keep the name their own row already holds.
    void customCaptions_data()
    {
        QTest::addColumn<QStringList>("objects");  // caption objects the template holds
        QTest::addColumn<QString>("field");        // the zdsz row renamed
        QTest::addColumn<QStringList>("captions"); // the objects' texts after the print, in order
        QTest::newRow("second list caption without the first")
            << QStringList{"Meo_lbx2"} << "zdylb2" << QStringList{"部门自定义"};
        QTest::newRow("first list caption does not take the second's row")
            << QStringList{"Meo_lbx1"} << "zdylb2" << QStringList{"自定义列表一"};
        // Renaming zdysz1 reaches only Meo_szx1; the list, text and date captions print their own
        // rows' names.
        QTest::newRow("each kind its own object")
            << QStringList{"Meo_lbx1", "Meo_szx1", "Meo_wbx1", "Meo_rqx1"} << "zdysz1"
            << QStringList{"自定义列表一", "部门自定义", "自定义文本一", "自定义日期一"};
        QTest::newRow("last date caption") << QStringList{"Meo_rqx3", "Meo_wbx4"} << "zdyrq3"
                                           << QStringList{"部门自定义", "自定义文本四"};
        QTest::newRow("objects found without regard to case")
            << QStringList{"MEO_SZX4"} << "zdysz4" << QStringList{"部门自定义"};
    }

    void customCaptions()
    {
        QFETCH(QStringList, objects);
        QFETCH(QString, field);
        QFETCH(QStringList, captions);
        Execute("UPDATE zdsz SET new_name = '部门自定义' WHERE zd = ?", {field});
        ReportTemplate report = ListTemplate();
        QList<ReportObject> captionObjects;
        for (const QString &name : objects)
            captionObjects << Text("(原文)", 0, 60, name);
        report.bands << Band(ReportBandKind::Summary, 8, captionObjects);
        writeTemplate(report);
        QStringList log;
        QList<bool> hourglass;
        ReportPrint print = recordingPrint(log, hourglass);
        // customCaptions makes the print read the zdsz names into the caption objects.
        print.customCaptions = true;
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        QVERIFY(PrintReportTemplate(print, nullptr));
        const ReportTemplate &printed = preview.shown().first().document.reportTemplate();
        QStringList texts;
        for (const QString &name : objects)
            texts << printed.object(name)->text;
        QCOMPARE(texts, captions);
    }

    // FillCustomCaptions gets the pairs directly: zdylb2 belongs to Meo_lbx2 and zdyrq4 to
    // Meo_rqx4, and ZDYLB1x, though it starts with zdylb1 ignoring case, matches neither object.
    void customCaptionsLeaveTheTemplateWhenNoRowMatches()
    {
        ReportTemplate report;
        report.bands << Band(ReportBandKind::Summary, 8, {Text("(原文)", 0, 60, "Meo_lbx1"), Text("(原文)", 60, 60, "Meo_rqx3")});
        FillCustomCaptions(report, {{"zdylb2", "甲"}, {"zdyrq4", "乙"}, {"ZDYLB1x", "丙"}});
        QCOMPARE(report.object("Meo_lbx1")->text, QString("(原文)"));
        QCOMPARE(report.object("Meo_rqx3")->text, QString("(原文)"));
    }

    void eachPrintBindsItsOwnSources()
    {
        // A second data band prints the attached assets of RMDBDataSet2 when it is bound.
        ReportTemplate report = ListTemplate();
        // Inserted at index 2, between the first data band and the summary.
        report.bands.insert(2, Band(ReportBandKind::Data, 8, {Text("附属：[RMDBDataSet2.\"sbmc\"]")}, "RMDBDataSet2"));
        writeTemplate(report);
        ReportPrint first;
        first.templateFile = "baseinfo.rmf";
        first.bindData = [](ReportData &data) {
            data.bind(kSource, Assets({"Z001"}));
            ReportRows parts;
            parts.fields = {"sbmc"};
            parts.rows << QList<ReportValue>{QStringLiteral("显示器")};
            data.bind("RMDBDataSet2", parts);
        };
        ReportPrint second;
        second.templateFile = "baseinfo.rmf";
        // second binds only kSource, so the RMDBDataSet2 band adds no text to its preview; what
        // first bound does not carry over.
        second.bindData = [](ReportData &data) { data.bind(kSource, Assets({"Z777"})); };
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        QVERIFY(PrintReportTemplate(first, nullptr));
        QVERIFY(PrintReportTemplate(second, nullptr));
        QVERIFY(messages.isEmpty());
        // Neither print sets companyLine or fillTexts, so Meo_Name keeps (公司) and Meo_hj stays
        // empty.
        QCOMPARE(AllTexts(preview.shown().at(0).document), QStringList({"固定资产基本信息表", "(公司)", "Z001",
                                                                       "附属：显示器", ""}));
        QCOMPARE(AllTexts(preview.shown().at(1).document), QStringList({"固定资产基本信息表", "(公司)", "Z777", ""}));
    }
};

QTEST_MAIN(TestPrintReportTemplate)
#include "tst_printreporttemplate.moc"
