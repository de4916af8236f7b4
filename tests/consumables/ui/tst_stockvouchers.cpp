// The vouchers of the open stock documents on the real database: the draft lines of this
// workstation in entry order, the header texts (amount in words, the amounts the save would
// book, the issue and return captions), and the checks in each document's order. The printed
// text is read with pdftotext; those cases skip without it.
#include "db.h"
#include "messages.h"
#include "reportfile.h"
#include "reportoutput.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "reporttemplate.h"
#include "stockdocumentprint.h"
#include "testdatabase.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;

// The data-driven tests put DocumentKind and DocumentField in QTest columns and read them with
// QFETCH, which needs both types registered as metatypes.
Q_DECLARE_METATYPE(DocumentKind)
Q_DECLARE_METATYPE(DocumentField)

namespace {

// Each draft key is a document number with this workstation name appended, as in
// "RK202612010001PC-1". Lines keyed with "PC-2" belong to another workstation and must not print.
const QString kHost = "PC-1";

// NFKC folds compatibility forms such as the full-width colon "：" to their plain forms. Applying
// it to both the extracted PDF text and every expected string lets the two compare equal whichever
// form pdftotext emits.
QString Compatible(const QString &text)
{
    return text.normalized(QString::NormalizationForm_KC);
}

// The voucher's text as pdftotext reads it, full-width forms folded; empty without the tool.
QString PdfOf(const ReportPreviewRecorder &preview)
{
    // Reads only the first shown preview, so callers confirm exactly one preview before calling. A
    // missing result becomes an empty string, which the tests take as the cue to skip.
    const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
    return pdf ? Compatible(*pdf) : QString();
}

// A label and its value on one printed line.
bool Shows(const QString &pdf, const QString &label, const QString &value)
{
    // Label and value are both regex-escaped, so the dot in "24680.97" matches only a dot. "\\s*"
    // lets pdftotext put spaces between the caption and its figure. Only the label is folded here,
    // so a caller passing a CJK value folds it first.
    return pdf.contains(QRegularExpression(QRegularExpression::escape(Compatible(label)) + "\\s*" +
                                           QRegularExpression::escape(value)));
}

// Any table other than "rkinfo" gets the stock-out column names "ckdh" and "ckid_bak". Only the
// table and column names are spliced into the SQL; every value is bound. The key fills the *_bak
// column, which ties a line to one workstation's draft.
void AddQuantityLine(const char *table, const QString &number, const char *code, const char *name,
                     const char *dj, int sl, const char *zje, const QString &key)
{
    const QString t = QString::fromLatin1(table);
    // The spec and unit columns are fixed to '' and '个', so the callers supply only the code,
    // name, price, quantity, amount and key.
    Execute("INSERT INTO " + t + " (" + (t == "rkinfo" ? "rkdh" : "ckdh") +
                ", wpbh, wpmc, ggxh, dw, dj, sl, zje, " + (t == "rkinfo" ? "rkid_bak" : "ckid_bak") +
                ") VALUES (?, ?, ?, '', '个', ?, ?, ?, ?)",
            {number, code, name, dj, sl, zje, key});
}

// Two lines making 24680.97 under this workstation's key, one of another workstation between them.
void AddLinesOf24680_97(const char *table, const QString &number)
{
    // In entry order, paper comes first and the stapler last, with the foreign line between them.
    // 20000 + 4680.97 = 24680.97, and 2340.485 × 2 = 4680.97. Counting the foreign line would give
    // 24681.97 instead.
    AddQuantityLine(table, number, "W2", "打印纸", "20000", 1, "20000", number + kHost);
    AddQuantityLine(table, number, "W9", "别人的", "1", 1, "1", number + "PC-2");
    AddQuantityLine(table, number, "W1", "订书机", "2340.485", 2, "4680.97", number + kHost);
}

// The number matches the one stockInVoucher passes to AddLinesOf24680_97, and the draft key is
// built the same way, so the print finds those lines.
StockDocumentPrint StockIn()
{
    StockDocumentPrint p;
    p.kind = DocumentKind::StockIn;
    p.number = "RK202612010001";
    p.draftKey = p.number + kHost;
    p.supplier = "甲公司";
    p.person = "张三";
    p.type = "采购入库";
    p.remark = "急用";
    p.way = "现付";
    p.operatorName = "系统管理员";
    return p;
}

// A return fills the supplier and refund way and leaves the department empty; an issue does the
// reverse. stockOutVoucher checks that only the matching captions print.
StockDocumentPrint StockOut(bool isReturn)
{
    StockDocumentPrint p;
    p.kind = DocumentKind::StockOut;
    p.number = "CK202612020001";
    p.draftKey = p.number + kHost;
    p.isReturn = isReturn;
    p.supplier = isReturn ? "甲公司" : "";
    p.department = isReturn ? "" : "办公室";
    p.person = "李四";
    p.type = isReturn ? "退货" : "领用";
    p.way = isReturn ? "挂帐" : "";
    p.operatorName = "系统管理员";
    return p;
}

// The count has no supplier, type or way; only its date, counter and remark head the voucher.
StockDocumentPrint StockCount()
{
    StockDocumentPrint p;
    p.kind = DocumentKind::StockCount;
    p.number = "PD202612030001";
    p.draftKey = p.number + kHost;
    p.date = QDate(2026, 12, 3);
    p.person = "王五";
    p.remark = "年末";
    p.operatorName = "系统管理员";
    return p;
}

// isReturn matters only for the stock-out; the other two kinds ignore it.
StockDocumentPrint PrintOf(DocumentKind kind, bool isReturn)
{
    return kind == DocumentKind::StockIn    ? StockIn()
           : kind == DocumentKind::StockOut ? StockOut(isReturn)
                                            : StockCount();
}

} // namespace

// Each slot runs against one real test database, created once and reset before every test
// function.
class TestStockVouchers : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init()
    {
        // The reset comes first, because it would otherwise undo the company name set below.
        // Resetting the report folder here also undoes the empty folder set by missingTemplate.
        LUMORA_RESET_TEST_DATABASE(m_database);
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
        // stockInVoucher expects this company name on the printed voucher.
        Execute("UPDATE baseset SET gs_name = '某某单位'");
    }
    void cleanupTestCase() { m_database.drop(); }

    // The templates declare what the print hands them.
    void templatesDeclareTheirTexts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("rkd") << "rkd.rmf" << QStringList{"Meo_Name", "Meo_gys",  "Meo_Rklx", "Meo_Rkdh",
                                                         "Meo_Hj",   "Meo_Bz",   "Meo_fkfs", "Meo_jsr",
                                                         "Meo_czy",  "Meo_yfje", "Meo_yf",   "Meo_wfje"};
        QTest::newRow("ckd") << "ckd.rmf" << QStringList{"Meo_Name",       "Meo_gys_title",  "Meo_gysorlybm",
                                                         "Meo_Cklx",       "Meo_Ckdh",       "Meo_Hj",
                                                         "Meo_Bz",         "Meo_tkfs_title", "Meo_tkfs",
                                                         "Meo_jsr_title",  "Meo_jsrorlyr",   "Meo_czy",
                                                         "Meo_ytje_title", "Meo_ytje",       "Meo_yt_title",
                                                         "Meo_yt",         "Meo_wtje_title", "Meo_wtje"};
        QTest::newRow("kcpdd") << "kcpdd.rmf" << QStringList{"Meo_Name", "Meo_pddh", "Meo_Bz",
                                                             "Meo_pdr",  "Meo_czy",  "Meo_pdrq"};
    }
    void templatesDeclareTheirTexts()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, texts);
        // QCOMPARE on the lists requires the same names in the same order. The loop then checks
        // that each declared name also exists as an object in the template.
        const ReportTemplate report = LoadReportTemplate(ReportTemplatePath(file));
        QCOMPARE(report.declaration.texts, texts);
        for (const QString &text : texts)
            QVERIFY2(report.hasObject(text), qPrintable(text));
    }

    void stockInVoucher_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("settled");
        QTest::addColumn<QString>("printedWay");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("unpaid");
        // The paid and unpaid columns split 24680.97. For "part paid", 24680.97 − 680.97 =
        // 24000.00 remains unpaid.
        QTest::newRow("paid in full") << "现付"
                                      << ""
                                      << "现付"
                                      << "24680.97"
                                      << "0.00";
        QTest::newRow("on account") << "挂帐"
                                    << ""
                                    << "挂帐"
                                    << "0.00"
                                    << "24680.97";
        QTest::newRow("part paid") << "挂帐"
                                   << "680.97"
                                   << "挂帐"
                                   << "680.97"
                                   << "24000.00";
        // Paid in full before more lines came: what the save books, on account for the rest.
        QTest::newRow("lines added after paying in full") << "现付"
                                                          << "20000"
                                                          << "挂帐"
                                                          << "20000.00"
                                                          << "4680.97";
    }
    // This workstation's lines in entry order, the total in words and the amounts of the way.
    void stockInVoucher()
    {
        QFETCH(QString, way);
        QFETCH(QString, settled);
        QFETCH(QString, printedWay);
        QFETCH(QString, paid);
        QFETCH(QString, unpaid);
        AddLinesOf24680_97("rkinfo", "RK202612010001");
        StockDocumentPrint print = StockIn();
        print.way = way;
        // An empty string leaves settled unset, so the way alone decides the paid and unpaid
        // amounts.
        if (!settled.isEmpty())
            print.settled = Money::parse(settled);
        // Both recorders exist before PrintStockDocument runs, so they capture every preview and
        // message it produces.
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        PrintStockDocument(print, nullptr);
        // Any message at all means some check refused the print, so the test shows every text it
        // recorded.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const QString pdf = PdfOf(preview);
        // The skip comes after the preview count, so that check still runs on machines without
        // pdftotext.
        if (pdf.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        // This is the total 24680.97 written out in words; it excludes the other workstation's
        // line worth 1.
        QVERIFY2(pdf.contains(Compatible("贰万肆仟陆佰捌拾元玖角柒分")), qPrintable(pdf));
        for (const QString &text :
             {QString("某某单位"), QString("物品入库单"), QString("甲公司"), QString("采购入库"),
              QString("RK202612010001"), QString("张三"), QString("系统管理员"), QString("急用")})
            QVERIFY2(pdf.contains(Compatible(text)), qPrintable(text + "\n" + pdf));
        QVERIFY2(pdf.indexOf(Compatible("打印纸")) < pdf.indexOf(Compatible("订书机")), qPrintable(pdf));
        // The unit price 2340.485 prints rounded to two places as 2340.49.
        QVERIFY2(pdf.contains("2340.49") && pdf.contains("4680.97"), qPrintable(pdf));
        QVERIFY2(!pdf.contains(Compatible("别人的")), qPrintable(pdf));
        QVERIFY2(Shows(pdf, "付款方式：", printedWay), qPrintable(pdf));
        QVERIFY2(Shows(pdf, "应付金额：", "24680.97"), qPrintable(pdf));
        QVERIFY2(Shows(pdf, "已付金额：", paid), qPrintable(pdf));
        QVERIFY2(Shows(pdf, "未付金额：", unpaid), qPrintable(pdf));
    }

    void stockOutVoucher_data()
    {
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        // Each shown entry is one caption and its value, split at the full-width colon. The spaced
        // captions such as "供 应 商" must match exactly as printed.
        QTest::newRow("return") << true
                                << QStringList{"供 应 商：甲公司",   "经 手 人：李四", "退款方式：挂帐",
                                               "应退金额：24680.97", "已退金额：0.00", "未退金额：24680.97"}
                                << QStringList{"领用部门", "领 用 人", "办公室"};
        QTest::newRow("issue") << false << QStringList{"领用部门：办公室", "领 用 人：李四"}
                               << QStringList{"供 应 商", "经 手 人", "退款方式",
                                              "应退金额", "已退金额", "未退金额"};
    }
    // An issue names its department and receiver and has no refund side; a return its supplier,
    // handler and refund.
    void stockOutVoucher()
    {
        QFETCH(bool, isReturn);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        AddLinesOf24680_97("ckinfo", "CK202612020001");
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        PrintStockDocument(StockOut(isReturn), nullptr);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const QString pdf = PdfOf(preview);
        if (pdf.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY2(pdf.contains(Compatible("贰万肆仟陆佰捌拾元玖角柒分")), qPrintable(pdf));
        QVERIFY2(pdf.contains("CK202612020001") && !pdf.contains(Compatible("别人的")), qPrintable(pdf));
        for (const QString &pair : shown) {
            // The +1 keeps the colon in the label. A string without a colon would give 0, leaving
            // an empty label and the whole string as the value.
            const qsizetype colon = pair.indexOf(u'：') + 1;
            // Shows folds only the label, so the value is folded here.
            QVERIFY2(Shows(pdf, pair.left(colon), Compatible(pair.mid(colon))),
                     qPrintable(pair + "\n" + pdf));
        }
        // Captions belonging to the other kind must not appear anywhere on the voucher, not merely
        // beside a value.
        for (const QString &text : absent)
            QVERIFY2(!pdf.contains(Compatible(text)), qPrintable(text + "\n" + pdf));
    }

    // The count's lines with their figures, its date and counter.
    void stockCountVoucher()
    {
        // Count lines go in directly, with the other workstation's row placed between this
        // workstation's two rows. Loss amounts follow quantity times cost: -2 × 2.5 = -5 and 3 ×
        // 30 = 90.
        Execute("INSERT INTO pdinfo (pddh, wpbh, wpmc, txm, cbj, kcsl, pdsl, yksl, ykje, pdid_bak) VALUES "
                "('PD202612030001', 'W1', '订书机', '690123', 2.5, 10, 8, -2, -5, 'PD202612030001PC-1'), "
                "('PD202612030001', 'W5', '别人的', '', 1, 1, 1, 0, 0, 'PD202612030001PC-2'), "
                "('PD202612030001', 'W2', '打印纸', '', 30, 4, 7, 3, 90, 'PD202612030001PC-1')");
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        PrintStockDocument(StockCount(), nullptr);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join('\n')));
        QCOMPARE(preview.shown().size(), 1);
        const QString pdf = PdfOf(preview);
        if (pdf.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY2(Shows(pdf, "盘点单号：", "PD202612030001"), qPrintable(pdf));
        QVERIFY2(Shows(pdf, "盘点日期：", "2026-12-03"), qPrintable(pdf));
        QVERIFY2(Shows(pdf, "盘 点 人：", Compatible("王五")), qPrintable(pdf));
        // Costs and amounts print with two decimals, so 2.5 appears as 2.50. "\\s*" separates
        // figures that pdftotext may run together without a space.
        QVERIFY2(pdf.contains(QRegularExpression(Compatible("订书机") +
                                                 "\\s+690123\\s+2\\.50\\s*10\\s+8\\s+-2\\s*-5\\.00")),
                 qPrintable(pdf));
        QVERIFY2(
            pdf.contains(QRegularExpression(Compatible("打印纸") + "\\s+30\\.00\\s*4\\s+7\\s+3\\s*90\\.00")),
            qPrintable(pdf));
        QVERIFY2(pdf.indexOf(Compatible("订书机")) < pdf.indexOf(Compatible("打印纸")), qPrintable(pdf));
        QVERIFY2(!pdf.contains(Compatible("别人的")), qPrintable(pdf));
    }

    void refusedChecks_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<bool>("isReturn");
        // change names the one field spoiled per row; "lines" means no line is inserted at all.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::addColumn<DocumentField>("field");
        const auto in = DocumentKind::StockIn;
        const auto out = DocumentKind::StockOut;
        const auto count = DocumentKind::StockCount;
        QTest::newRow("stock-in without handler") << in << false << "person"
                                                  << "请选择经手人！" << DocumentField::Person;
        QTest::newRow("stock-in without type") << in << false << "type"
                                               << "请选择入库类型！" << DocumentField::Type;
        QTest::newRow("stock-in without lines")
            << in << false << "lines"
            << "表格内没有要打印的入库明细数据！" << DocumentField::AddLines;
        QTest::newRow("stock-in paid above its total")
            << in << false << "settled"
            << "部分付款金额不能大于总应付金额！" << DocumentField::Partial;
        QTest::newRow("return without handler") << out << true << "person"
                                                << "请选择经手人！" << DocumentField::Person;
        QTest::newRow("issue without receiver") << out << false << "person"
                                                << "请选择领用人！" << DocumentField::Person;
        QTest::newRow("stock-out without type") << out << false << "type"
                                                << "请选择出库类型！" << DocumentField::Type;
        QTest::newRow("stock-out without lines")
            << out << true << "lines"
            << "表格内没有要打印的出库明细数据！" << DocumentField::AddLines;
        QTest::newRow("return refunded above its total")
            << out << true << "settled"
            << "部分退款金额不能大于总应退金额！" << DocumentField::Partial;
        QTest::newRow("count without counter") << count << false << "person"
                                               << "请选择盘点人！" << DocumentField::Person;
        QTest::newRow("count without lines") << count << false << "lines"
                                             << "表格内没有要打印的盘点明细数据！" << DocumentField::AddLines;
    }
    // Each refusal shows its message, names its field to the window and shows no preview.
    void refusedChecks()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(bool, isReturn);
        QFETCH(QString, change);
        QFETCH(QString, message);
        QFETCH(DocumentField, field);
        StockDocumentPrint print = PrintOf(kind, isReturn);
        // Every case except "lines" adds one valid line under the draft key, so only the spoiled
        // field can cause the refusal.
        if (change != "lines") {
            if (kind == DocumentKind::StockCount)
                Execute("INSERT INTO pdinfo (pddh, wpbh, pdid_bak) VALUES (?, 'W1', ?)",
                        {print.number, print.draftKey});
            else
                AddQuantityLine(kind == DocumentKind::StockIn ? "rkinfo" : "ckinfo", print.number, "W1",
                                "订书机", "5", 2, "10", print.draftKey);
        }
        // A single space counts as no person, just as an empty string would.
        if (change == "person")
            print.person = " ";
        else if (change == "type")
            print.type = "";
        else if (change == "settled")
            print.settled = Money::parse(u"10.0001");
        // The callback records the field the print names. The optional stays empty if the callback
        // is never called, which the QVERIFY below catches.
        std::optional<DocumentField> refused;
        print.refused = [&refused](DocumentField f) { refused = f; };
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        PrintStockDocument(print, nullptr);
        // Exactly one message is expected, so a second refusal or an error would also fail the
        // test.
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(refused);
        QCOMPARE(*refused, field);
        QVERIFY(preview.shown().isEmpty());
    }

    // A missing template is named before the fields are checked, except on the stock-out, which
    // checks its fields first.
    void missingTemplate_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("stock-in") << DocumentKind::StockIn
                                  << "找不到报表文件“rkd.rmf”，重新安装软件可能会解决问题。";
        QTest::newRow("stock-out") << DocumentKind::StockOut << "请选择经手人！";
        QTest::newRow("count") << DocumentKind::StockCount
                               << "找不到报表文件“kcpdd.rmf”，重新安装软件可能会解决问题。";
    }
    void missingTemplate()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, message);
        // The temporary directory holds no templates and is removed when the test returns.
        QTemporaryDir empty;
        // The trailing slash matches the form used in init.
        SetReportFolder(empty.path() + "/");
        // Passing true makes the stock-out a return, and clearing the person gives it a field
        // error. The stock-out's handler message then shows that it checks fields before looking
        // for its template.
        StockDocumentPrint print = PrintOf(kind, true);
        print.person.clear();
        ReportPreviewRecorder preview;
        MessagesRecorder messages;
        PrintStockDocument(print, nullptr);
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(preview.shown().isEmpty());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestStockVouchers)
#include "tst_stockvouchers.moc"
