// The stock document records ("入库单查询", "出库单查询", "盘点单查询") on the real database: both
// lists with saved lines only, the flat list read when first shown, footers, mode warnings, the
// one-field search, the export's captions read back by LibreOffice and a print read back from PDF.
#include "commandtable.h"
#include "consumablescommands.h"
#include "datagrid.h"
#include "db.h"
#include "dateedit.h"
#include "dialogs.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "reportoutput.h"
#include "reportfixtures.h"
#include "reportpreview.h"
#include "reportprinting.h"
#include "session.h"
#include "settlementdialog.h"
#include "sofficeconvert.h"
#include "onefieldsearchdialog.h"
#include "stockdocumenttesting.h"
#include "stockrecordswindow.h"
#include "testdatabase.h"
#include "windowrequests.h"
#include "windowtesting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace lumora;


namespace {

const QString kOtherHost = QStringLiteral("OTHERPC");

// Per kind: header table, number column, line table, key column.
struct Tables {
    const char *header, *number, *date, *lines, *key;
};

// Stock count falls out of the switch into the final return, so it gets the pd tables. Any value
// outside the three cases would get them too.
Tables TablesFor(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::StockIn:
        return {"rkd", "rkdh", "rkrq", "rkinfo", "rkid_bak"};
    case DocumentKind::StockOut:
        return {"ckd", "ckdh", "ckrq", "ckinfo", "ckid_bak"};
    case DocumentKind::StockCount:
        break;
    }
    return {"pdd", "pddh", "pdrq", "pdinfo", "pdid_bak"};
}

// The prefix goes in front of a date and serial to form a document number. For example, StockOut
// gives "CK", so the fixture's older stock-out is "CK202612010001".
QString Prefix(DocumentKind kind)
{
    return kind == DocumentKind::StockIn ? "RK" : kind == DocumentKind::StockOut ? "CK" : "PD";
}

// Inserts one saved header, with the number and date bound as parameters. The column names are
// spliced in per kind. A stock-in puts way into fkfs and 100, 40, 60 into yfje, yf, wfje. A
// stock-out uses tkfs and ytje, yt, wtje. way defaults to 挂帐.
void AddHeader(DocumentKind kind, const QString &number, const QString &date, const QString &bz = {},
               const QString &way = QStringLiteral("挂帐"))
{
    const Tables t = TablesFor(kind);
    // A count header has no supplier, way or money columns, so it takes its own statement and way
    // is ignored.
    if (kind == DocumentKind::StockCount) {
        Execute("INSERT INTO pdd (pddh, pdrq, pdr, czy, bz) VALUES (?, ?, '张三', '系统管理员', ?)", {number, date, bz});
        return;
    }
    const QString way_ = kind == DocumentKind::StockIn ? "fkfs" : "tkfs";
    const QString money = kind == DocumentKind::StockIn ? "yfje, yf, wfje" : "ytje, yt, wtje";
    // Only the table and column names go through arg(); the values stay bound. The five
    // placeholders %1..%5 take header, number, date, way and money in that order.
    Execute(QString("INSERT INTO %1 (%2, %3, gysbh, gysmc, %4, jsr, czy, bz, %5) "
                    "VALUES (?, ?, 'G1', '甲公司', ?, '张三', '系统管理员', ?, 100, 40, 60)")
                .arg(t.header, t.number, t.date, way_, money),
            {number, date, way, bz});
}

// A line of item code wpbh, name wpmc, quantity sl; key: the number (saved) or a draft key.
void AddLine(DocumentKind kind, const QString &number, const QString &key, const QString &wpbh, const QString &wpmc,
             int sl)
{
    // key goes into the lines table's key column. A saved line carries its own document number
    // there; the fixture's draft line carries the number followed by kOtherHost.
    const Tables t = TablesFor(kind);
    if (kind == DocumentKind::StockCount) {
        // A count line holds stock 10, counted 10 + sl, difference sl and difference amount sl *
        // 2. For sl 3 that is 13, 3 and 6, which the print test's footer totals rely on.
        Execute("INSERT INTO pdinfo (pddh, wpbh, wpmc, kcsl, pdsl, yksl, ykje, pdid_bak) VALUES (?, ?, ?, 10, ?, ?, ?, ?)",
                {number, wpbh, wpmc, 10 + sl, sl, sl * 2, key});
        return;
    }
    // Other lines have unit price 2 and amount sl * 2, so quantity 4 gives 8.
    Execute(QString("INSERT INTO %1 (%2, wpbh, wpmc, dj, sl, zje, %3) VALUES (?, ?, ?, 2, ?, ?, ?)")
                .arg(t.lines, t.number, t.key),
            {number, wpbh, wpmc, sl, sl * 2, key});
}

// Two saved documents, the older one with two saved lines and a draft of another workstation
// under its number, the newer without lines.
struct Documents {
    QString older, newer;
    // The older header's remark holds a quote, a percent sign and an underscore for the search
    // escaping rows. Its way is 现付, while the newer one keeps the default 挂帐, which
    // settleOpensTheDialog relies on.
    explicit Documents(DocumentKind kind)
        : older(Prefix(kind) + "202612010001"), newer(Prefix(kind) + "202612050001")
    {
        AddHeader(kind, older, "2026-12-01", "含'引号100%_", QStringLiteral("现付"));
        AddHeader(kind, newer, "2026-12-05", "新单");
        // The two saved lines give quantities 3 + 4 = 7 and amounts 6 + 8 = 14, the totals the
        // footer and print checks expect.
        AddLine(kind, older, older, "W001", "打印纸", 3);
        AddLine(kind, older, older, "W002", "墨盒_A", 4);
        // The key is the number followed by kOtherHost, so this line counts as a draft. No list,
        // search or delete may pick it up.
        AddLine(kind, older, older + kOtherHost, "W003", "别人的草稿", 50);
    }
};

// Reads a field's displayed text row by row, in the model's current order. The tests compare these
// lists against expected numbers or item codes.
QStringList Column(const QueryRowsModel *model, const QString &field)
{
    QStringList texts;
    const int column = model->columnOf(field);
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->text(row, column);
    return texts;
}

// Only declares the kind column. Each _data function then adds its own columns and rows.
void AddKinds()
{
    QTest::addColumn<DocumentKind>("kind");
}

} // namespace

// Every test function starts from a reset database with the session operator set. The fixture rows
// are inserted inside each test.
class TestStockRecordsWindow : public QObject {
    Q_OBJECT

    test::TestDatabase m_database;

private slots:
    // The database is created once for the whole run. The consumables commands are registered
    // before providesTheirRequests looks them up. The print tests take their report layouts from
    // the source tree's report folder.
    void initTestCase()
    {
        LUMORA_CREATE_TEST_DATABASE(m_database);
        RegisterConsumablesCommands(CommandTable::instance());
        SetReportFolder(test::TestDatabase::sourceDir() + "/report/");
    }
    void init()
    {
        // QtTest runs init before every test function and every data row, so no row sees another's
        // documents.
        LUMORA_RESET_TEST_DATABASE(m_database);
        // This is the same operator name the fixture headers store in czy.
        Session::instance().CurrentOperator = QStringLiteral("系统管理员");
    }
    void cleanupTestCase() { m_database.drop(); }

    void providesTheirRequests()
    {
        // The three record windows must be reachable through their requests in the command table.
        QVERIFY(CommandTable::instance().provides<StockInRecordsRequest>());
        QVERIFY(CommandTable::instance().provides<StockOutRecordsRequest>());
        QVERIFY(CommandTable::instance().provides<StockCountRecordsRequest>());
    }

    // Both lists with saved lines only; the flat list read when its mode is first shown; the
    // footers counted by the database.
    void listsSavedLinesOnly_data() { test::EachStockDocumentKind(); }
    void listsSavedLinesOnly()
    {
        QFETCH(DocumentKind, kind);
        const Tables t = TablesFor(kind);
        const Documents documents(kind);
        StockRecordsWindow window(kind);
        window.show();
        // Newer is listed before older. The window starts on the first row, the newer document,
        // whose line list is empty.
        QCOMPARE(Column(window.model(), t.number), (QStringList{documents.newer, documents.older}));
        // The flat list is not read until the detail mode is first shown.
        QVERIFY(!window.detailLoaded());
        QCOMPARE(window.linesModel()->rowCount(), 0); // the newer has no line
        QCOMPARE(window.grid()->footerTotals().count, 2);

        // Moves the document grid to the older header by its database id, which reloads the lines
        // list for that document.
        QVERIFY(window.grid()->goToId(QueryValue(QString("SELECT id FROM %1 WHERE %2 = ?").arg(t.header, t.number),
                                                 {documents.older})
                                          .toLongLong()));
        // W003 is missing here because it is another workstation's draft.
        QCOMPARE(Column(window.linesModel(), "wpbh"), (QStringList{"W001", "W002"}));
        const char *quantity = kind == DocumentKind::StockCount ? "yksl" : "sl";
        // For a count the summed field is the difference yksl, which equals sl, so the sum is
        // again 3 + 4 = 7.
        QCOMPARE(window.linesGrid()->footerTotals().sum(quantity), Money::fromInt(7));
        QCOMPARE(window.linesGrid()->footerTotals().count, 2);

        // This menu item switches to the detail mode; the first switch is what reads the flat
        // list.
        QVERIFY(window.runMenuItem("pop_show_xiangxi"));
        QVERIFY(window.detailLoaded());
        QCOMPARE(window.shownGrid(), window.detailGrid());
        QCOMPARE(Column(window.detailModel(), "wpbh"), (QStringList{"W001", "W002"}));
        QCOMPARE(window.detailGrid()->footerTotals().count, 2);
        QCOMPARE(window.detailGrid()->footerTotals().sum(quantity), Money::fromInt(7));
        QCOMPARE(window.detailGrid()->footerText(0), QString("合计："));
    }

    // Every command that acts on one document refuses in the detail mode, the detail print in the
    // document mode, each with its warning before anything else.
    void modeWarnings_data()
    {
        AddKinds();
        QTest::addColumn<QString>("item"); // a command or a menu item
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("warning");
        // Both document-list prints share this warning; the detail prints use the next one.
        const QString print = "请点击左上角按钮，切换到“单据模式”下再打印！";
        const QString detailPrint = "请点击左上角按钮，切换到“详细模式”下再打印！";
        QTest::newRow("rk pay") << DocumentKind::StockIn << "TBtnFukuan" << true
                                << "请点击左上角按钮，切换到“单据模式”下付款！";
        QTest::newRow("rk history") << DocumentKind::StockIn << "TBtnFukuan_history" << true
                                    << "请点击左上角按钮，切换到“单据模式”下查看付款记录！";
        QTest::newRow("rk delete") << DocumentKind::StockIn << "TBtnDelete" << true
                                   << "请点击左上角按钮，切换到“单据模式”下再删除入库单！";
        QTest::newRow("rk single") << DocumentKind::StockIn << "pop_printsingle" << true << print;
        QTest::newRow("rk all") << DocumentKind::StockIn << "pop_printall" << true << print;
        // This row and the other detail-print rows run with detail false, so the window stays in
        // the document mode.
        QTest::newRow("rk detail") << DocumentKind::StockIn << "pop_printall_info" << false << detailPrint;
        QTest::newRow("ck refund") << DocumentKind::StockOut << "TBtnTuikuan" << true
                                   << "请点击左上角按钮，切换到“单据模式”下退款！";
        QTest::newRow("ck history") << DocumentKind::StockOut << "TBtnTuikuan_history" << true
                                    << "请点击左上角按钮，切换到“单据模式”下查看退款记录！";
        QTest::newRow("ck delete") << DocumentKind::StockOut << "TBtnDelete" << true
                                   << "请点击左上角按钮，切换到“单据模式”下再删除出库单！";
        QTest::newRow("ck single") << DocumentKind::StockOut << "pop_printsingle" << true << print;
        QTest::newRow("ck all") << DocumentKind::StockOut << "pop_printall" << true << print;
        QTest::newRow("ck detail") << DocumentKind::StockOut << "pop_print_ckinfo" << false << detailPrint;
        QTest::newRow("pd delete") << DocumentKind::StockCount << "TBtnDelete" << true
                                   << "请点击左上角按钮，切换到“单据模式”下再删除盘点单！";
        QTest::newRow("pd single") << DocumentKind::StockCount << "pop_printsingle" << true << print;
        QTest::newRow("pd detail") << DocumentKind::StockCount << "pop_printall_info" << false << detailPrint;
    }
    void modeWarnings()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, item);
        QFETCH(bool, detail);
        QFETCH(QString, warning);
        // An empty list: the mode speaks before the empty test.
        StockRecordsWindow window(kind);
        window.show();
        window.setMode(detail ? StockRecordsWindow::Mode::Detail : StockRecordsWindow::Mode::Documents);
        MessagesRecorder messages;
        ReportPreviewRecorder preview;
        // Names that are not menu items run as commands. A refused command must return false.
        if (!window.runMenuItem(item))
            QVERIFY(!window.runCommand(item));
        // Exactly one message is shown, so nothing else speaks after the warning.
        QCOMPARE(messages.texts(), QStringList{warning});
        QVERIFY(messages.messages.first().message.icon == MessageIcon::Warning);
        // A refused print must not reach the preview.
        QVERIFY(preview.shown().isEmpty());
    }

    // The empty list's messages in the right mode, under their captions.
    void emptyLists_data()
    {
        AddKinds();
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("message");
        // The window stays in its default document mode, so these rows hit the empty-list check
        // instead of a mode warning.
        QTest::newRow("rk pay") << DocumentKind::StockIn << "TBtnFukuan" << "提示" << "表格内没有要付款的入库单数据！";
        QTest::newRow("rk delete") << DocumentKind::StockIn << "TBtnDelete" << "提示" << "表格内没有要删除的入库单据！";
        QTest::newRow("ck history") << DocumentKind::StockOut << "TBtnTuikuan_history" << "提示"
                                    << "表格内没有出库单据，不能查询退款记录！";
        // The count delete is the only row whose caption is 提醒 rather than 提示.
        QTest::newRow("pd delete") << DocumentKind::StockCount << "TBtnDelete" << "提醒"
                                   << "表格内没有要删除的盘点单数据！";
        QTest::newRow("pd single") << DocumentKind::StockCount << "pop_printsingle" << "提示"
                                   << "表格内没有要打印的盘点单数据！";
    }
    void emptyLists()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, message);
        StockRecordsWindow window(kind);
        window.show();
        MessagesRecorder messages;
        if (!window.runMenuItem(item))
            QVERIFY(!window.runCommand(item));
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.messages.first().message.caption, caption);
    }

    // One field searched, fuzzy or exact: the documents one of whose saved lines matches, the
    // flat list's matching saved lines; an empty value lists everything.
    void searches_data()
    {
        AddKinds();
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value"); // dates: "from..to"
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("documents"); // "older", "newer"
        QTest::addColumn<QStringList>("lines");
        for (const DocumentKind kind : {DocumentKind::StockIn, DocumentKind::StockOut, DocumentKind::StockCount}) {
            const QString p = Prefix(kind);
            const QString dateField = kind == DocumentKind::StockIn    ? "入库日期"
                                      : kind == DocumentKind::StockOut ? "出库日期"
                                                                       : "盘点日期";
            const QString numberField = kind == DocumentKind::StockIn    ? "入库单号"
                                        : kind == DocumentKind::StockOut ? "出库单号"
                                                                         : "盘点单号";
            // Prefixes each row name with the kind's prefix so names stay unique across the three
            // kinds, and feeds the kind as the first column.
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(p + " " + name)) << kind; };
            row("item name fuzzy") << "物品名称" << "墨盒" << false << QStringList{"older"} << QStringList{"W002"};
            // An exact search needs the whole name, so the part 墨盒 finds nothing.
            row("item name exact, part") << "物品名称" << "墨盒" << true << QStringList{} << QStringList{};
            row("item name exact") << "物品名称" << "墨盒_A" << true << QStringList{"older"} << QStringList{"W002"};
            // "盒_" matches 墨盒_A only if _ is taken literally.
            row("underscore is itself") << "物品名称" << "盒_" << false << QStringList{"older"} << QStringList{"W002"};
            // "打_" would match 打印纸 if _ were a one-character wildcard, so finding nothing shows it
            // is escaped.
            row("underscore no wildcard") << "物品名称" << "打_" << false << QStringList{} << QStringList{};
            row("draft line not searched") << "物品名称" << "别人" << false << QStringList{} << QStringList{};
            // The remark is a header field, so a match lists every saved line of the matching
            // document.
            row("quote") << "备注" << "'引" << false << QStringList{"older"} << QStringList{"W001", "W002"};
            row("percent is itself") << "备注" << "100%_" << false << QStringList{"older"} << QStringList{"W001", "W002"};
            row("percent no wildcard") << "备注" << "含%号" << false << QStringList{} << QStringList{};
            row("empty lists everything") << "备注" << "" << false << QStringList{"newer", "older"}
                                          << QStringList{"W001", "W002"};
            // "12010" occurs in 202612010001, the older number, but not in 202612050001, the newer
            // one.
            row("number fuzzy") << numberField << "12010" << false << QStringList{"older"} << QStringList{"W001", "W002"};
            // The upper bound is inclusive, so a range ending on 2026-12-01 still finds the older
            // document.
            row("dates inclusive") << dateField << "2026-11-20..2026-12-01" << false << QStringList{"older"}
                                   << QStringList{"W001", "W002"};
            // For dates the exact option changes nothing; only the range counts.
            row("dates exact ignored") << dateField << "2026-12-01..2026-12-01" << true << QStringList{"older"}
                                       << QStringList{"W001", "W002"};
            // Newer falls inside this range but has no saved line, and documents are found only
            // through their lines, so the result is empty.
            row("dates outside") << dateField << "2026-12-02..2026-12-05" << false << QStringList{} << QStringList{};
        }
    }
    void searches()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, lines);
        const Documents saved(kind);
        StockRecordsWindow window(kind);
        window.show();
        // The search runs in the detail mode, and both lists are still checked afterwards.
        window.setMode(StockRecordsWindow::Mode::Detail);
        // The handler is registered before TBtnSearchClick opens the modal dialog. It runs while
        // that dialog is up.
        test::OnModal<OneFieldSearchDialog>([&](OneFieldSearchDialog *dialog) {
            dialog->TiaoJianCmb->setCurrentText(field);
            // A negative index would mean the caption is not one of the dialog's fields.
            QVERIFY(dialog->TiaoJianCmb->currentIndex() >= 0);
            if (value.contains(".."))
            {
                dialog->DTP1->setDate(QDate::fromString(value.section("..", 0, 0), Qt::ISODate));
                dialog->DTP2->setDate(QDate::fromString(value.section("..", 1, 1), Qt::ISODate));
            } else if (dialog->SearchStrEdt->isVisibleTo(dialog)) {
                dialog->SearchStrEdt->setText(value);
            } else {
                dialog->Cmbvalue->setEditText(value);
            }
            (exact ? dialog->Opt2 : dialog->Opt1)->setChecked(true);
            QTest::mouseClick(dialog->SearchBtn, Qt::LeftButton);
            // The search button must close the dialog.
            QVERIFY(!dialog->isVisible());
        });
        window.TBtnSearchClick();
        QStringList expected;
        for (const QString &which : documents)
            expected << (which == "older" ? saved.older : saved.newer);
        // Both the document list and the flat list are filtered by one search.
        QCOMPARE(Column(window.model(), TablesFor(kind).number), expected);
        QCOMPARE(Column(window.detailModel(), "wpbh"), lines);
        // Refresh drops the search of the shown mode only.
        window.TBtnRefreshClick();
        QCOMPARE(Column(window.detailModel(), "wpbh"), (QStringList{"W001", "W002"}));
        QCOMPARE(Column(window.model(), TablesFor(kind).number), expected);
    }

    // A delete through the window takes back what the save did, from the rows as stored: stock,
    // payment or refund rows, the supplier's account; another workstation's draft under the
    // number stays, and a second delete of the same document (from a list loaded before) fails
    // without reversing anything again.
    void deleteReverses_data()
    {
        AddKinds();
        QTest::addColumn<QList<int>>("stock"); // W001, W002 after the delete
        // The fixture stocks are 10 and 20. A stock-in delete takes the lines back off, giving 10
        // - 3 = 7 and 20 - 4 = 16. A stock-out delete adds them back, giving 13 and 24. A count
        // delete removes the differences 3 and 4, again giving 7 and 16.
        QTest::newRow("stock-in") << DocumentKind::StockIn << QList<int>{7, 16};
        QTest::newRow("stock-out") << DocumentKind::StockOut << QList<int>{13, 24};
        QTest::newRow("stock count") << DocumentKind::StockCount << QList<int>{7, 16};
    }
    void deleteReverses()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QList<int>, stock);
        const Tables t = TablesFor(kind);
        // W003 starts at 100 and must stay there, since its only line is the other workstation's
        // draft.
        Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) VALUES ('W001', '打印纸', 10, 12), ('W002', '墨盒_A', 20, 2), "
                "('W003', '别人的草稿', 100, 1)");
        const Documents saved(kind);
        if (kind != DocumentKind::StockCount) {
            const bool in = kind == DocumentKind::StockIn;
            // The supplier account starts with the same 100, 40 and 60 the header carries, so
            // reversing the header leaves it at zero.
            Execute(in ? "INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje) VALUES ('G1', '甲公司', 100, 40, 60)"
                       : "INSERT INTO gysyfyt (gysbh, gysmc, ytje, yt, wtje) VALUES ('G1', '甲公司', 100, 40, 60)");
            // One payment or refund row is tied to the older document and must be deleted with it.
            Execute(in ? "INSERT INTO gysyfkinfo (fkdh, gysbh, fkje, rkdh) VALUES ('FK202612010001', 'G1', 40, ?)"
                       : "INSERT INTO gysytkinfo (tkdh, gysbh, tkje, ckdh) VALUES ('TK202612010001', 'G1', 40, ?)",
                    {saved.older});
        }
        const qint64 id =
            QueryValue(QString("SELECT id FROM %1 WHERE %2 = ?").arg(t.header, t.number), {saved.older}).toLongLong();
        // Both windows load the list before anything is deleted. The second one therefore keeps a
        // row whose document has gone.
        StockRecordsWindow first(kind);
        StockRecordsWindow second(kind);
        first.show();
        second.show();
        QVERIFY(first.grid()->goToId(id));
        QVERIFY(second.grid()->goToId(id));

        MessagesRecorder messages;
        // Answers Yes to the confirmation so the delete goes ahead.
        messages.answerNext(QMessageBox::Yes);
        QVERIFY(first.runCommand("TBtnDelete"));
        // There are two messages: a confirmation naming the older number, then the outcome.
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY(messages.texts().first().contains(saved.older));
        QCOMPARE(first.model()->rowCount(), 1);
        const auto stocks = [] {
            return QList<int>{QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W001'").toInt(),
                              QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W002'").toInt(),
                              QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W003'").toInt()};
        };
        QCOMPARE(stocks(), (stock + QList<int>{100}));
        QCOMPARE(QueryValue(QString("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.header, t.number), {saved.older})
                     .toInt(),
                 0);
        // Only the other workstation's draft is left under the number.
        QCOMPARE(QueryValue(QString("SELECT GROUP_CONCAT(%1) FROM %2 WHERE %3 = ?").arg(t.key, t.lines, t.number),
                            {saved.older})
                     .toString(),
                 saved.older + kOtherHost);
        if (kind != DocumentKind::StockCount) {
            const bool in = kind == DocumentKind::StockIn;
            QCOMPARE(QueryValue(in ? "SELECT COUNT(*) FROM gysyfkinfo" : "SELECT COUNT(*) FROM gysytkinfo").toInt(), 0);
            // The account reads back with four decimals, so zero shows as 0.0000.
            QCOMPARE(QueryValue(in ? "SELECT CONCAT_WS('/', yfje, yf, wfje) FROM gysyfyt"
                                   : "SELECT CONCAT_WS('/', ytje, yt, wtje) FROM gysyfyt")
                         .toString(),
                     QString("0.0000/0.0000/0.0000"));
        }

        messages.clear();
        messages.answerNext(QMessageBox::Yes);
        // The stale row in the second window is deleted after confirmation. The second message
        // must say the document no longer exists, and stocks must not move a second time.
        second.runCommand("TBtnDelete");
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY2(messages.texts().at(1).contains("已经不存在"), qPrintable(messages.texts().join('|')));
        QCOMPARE(stocks(), (stock + QList<int>{100}));
    }

    // The history of a stock-in's payments: none said under "提醒", else the window lists them.
    void paymentHistory()
    {
        const Documents saved(DocumentKind::StockIn);
        StockRecordsWindow window(DocumentKind::StockIn);
        window.show();
        MessagesRecorder messages;
        // The window starts on the newer document, which has no payments yet, so the command only
        // shows the message.
        QVERIFY(window.runCommand("TBtnFukuan_history"));
        QCOMPARE(messages.texts(), QStringList{"没有该入库单的付款记录！"});
        QCOMPARE(messages.messages.first().message.caption, QString("提醒"));
        // One payment belongs to the newer number and one to another number. Listing 1 row shows
        // the history is filtered by the selected document.
        Execute("INSERT INTO gysyfkinfo (fkdh, gysbh, fkje, rkdh) VALUES ('FK202612050001', 'G1', 40, ?), "
                "('FK202612010001', 'G1', 10, 'RK000')",
                {saved.newer});
        int listed = -1;
        test::OnModal<RecordListWindow>([&](RecordListWindow *history) {
            QCOMPARE(history->windowTitle(), QString("向供应商付款记录"));
            listed = history->model()->rowCount();
        });
        window.runCommand("TBtnFukuan_history");
        QCOMPARE(listed, 1);
    }

    // The detail export's header row holds the `fieldshow` captions, as LibreOffice reads them.
    void detailExportCaptions_data() { test::EachStockDocumentKind(); }
    void detailExportCaptions()
    {
        QFETCH(DocumentKind, kind);
        const Documents saved(kind);
        StockRecordsWindow window(kind);
        window.show();
        window.setMode(StockRecordsWindow::Mode::Detail);
        QTemporaryDir folder;
        const QString file = folder.filePath("detail.xlsx");
        MessagesRecorder messages;
        // Answers No when asked whether to open the exported file.
        messages.answerNext(QMessageBox::No); // open it now?
        DialogsRecorder dialogs;
        // The save dialog is answered with a path inside the temporary folder.
        dialogs.answerNext(file);
        QVERIFY(window.runCommand("TBtnExport"));
        QCOMPARE(dialogs.count(), 1);
        QVERIFY(QFileInfo::exists(file));
        // The xlsx is converted through LibreOffice and read back as CSV lines. An empty optional
        // means the converter could not be run, and the test is skipped.
        const std::optional<QStringList> csv = test::SofficeCsvLines(file, folder.path());
        if (!csv)
            QSKIP("soffice is not installed");
        QVERIFY(!csv->isEmpty());
        const QString captions = kind == DocumentKind::StockIn ? "入库单号,入库日期,供应商编号,供应商名称,付款方式"
                                 : kind == DocumentKind::StockOut ? "出库单号,出库日期,供应商编号,供应商名称,退款方式"
                                                                  : "盘点单号,盘点日期,物品编号,物品名称,规格型号";
        QVERIFY2(csv->first().startsWith(captions), qPrintable(csv->first()));
        // Only the two saved lines of older follow the captions; the newer document has no lines
        // and the draft is left out.
        QCOMPARE(csv->size(), 3); // captions and the two saved lines
    }

    // The detail print of a stock-in, read back from its PDF: the company, the rows and their count.
    void detailPrintReadBack()
    {
        const Documents saved(DocumentKind::StockIn);
        // The company name set in baseset is what the print heads as its issuing unit.
        Execute("UPDATE baseset SET gs_name = '测试单位'");
        StockRecordsWindow window(DocumentKind::StockIn);
        window.show();
        window.setMode(StockRecordsWindow::Mode::Detail);
        ReportPreviewRecorder preview;
        QVERIFY(window.runMenuItem("pop_printall_info"));
        QCOMPARE(preview.shown().size(), 1);
        const std::optional<QString> pdf = test::ReportPdfText(preview.shown().first().document);
        if (!pdf)
            QSKIP("pdftotext is not installed");
        // NFKC folds full-width colons into ASCII ones, so the checks below use ':'.
        const QString text = pdf->normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains("制表单位:测试单位"), qPrintable(text));
        QVERIFY2(text.contains("单据总数:2"), qPrintable(text));
        QVERIFY(text.contains("墨盒_A"));
        QVERIFY(!text.contains("别人的草稿"));
    }

    // The list prints total under their columns what the footers sum, the amounts with two
    // decimals; one document's print offers its number as the PDF's name.
    void printsCarryTheFootersTotals_data() { test::EachStockDocumentKind(); }
    void printsCarryTheFootersTotals()
    {
        QFETCH(DocumentKind, kind);
        const Tables t = TablesFor(kind);
        const Documents saved(kind);
        StockRecordsWindow window(kind);
        window.show();
        ReportPreviewRecorder preview;
        const bool count = kind == DocumentKind::StockCount;

        // Returns an empty string when every expected text appears in the last preview. Otherwise
        // it returns the first missing text with everything printed, which QCOMPARE then shows.
        const auto printed = [&preview](std::initializer_list<const char *> expected) {
            const QStringList texts = test::AllTexts(preview.shown().last().document);
            for (const char *text : expected)
                if (!texts.contains(QString::fromUtf8(text)))
                    return QString::fromUtf8(text) + " not in " + texts.join('|');
            return QString();
        };
        // Count totals: stock 10 + 10 = 20, counted 13 + 14 = 27, difference 3 + 4 = 7 and amount
        // 6 + 8 = 14.00.
        const std::initializer_list<const char *> counted{"合计：", "20", "27", "7", "14.00"};

        // The saved lines: quantities 3 and 4 (counted: stock 10 each, counted 13 and 14), amounts 6 and 8.
        window.setMode(StockRecordsWindow::Mode::Detail);
        // A stock-out's detail print has its own menu item; the other kinds use pop_printall_info.
        QVERIFY(window.runMenuItem(kind == DocumentKind::StockOut ? "pop_print_ckinfo" : "pop_printall_info"));
        QCOMPARE(preview.shown().size(), 1);
        // 7 is the quantity total and 14.00 the amount total. 2.00 is the unit price and 8.00 the
        // W002 amount, showing row amounts also print with two decimals.
        QCOMPARE(printed(count ? counted : std::initializer_list<const char *>{"合计：", "7", "14.00", "2.00", "8.00"}),
                 QString());

        window.setMode(StockRecordsWindow::Mode::Documents);
        if (!count) {
            // Two documents of 100, 40 and 60 each.
            QVERIFY(window.runMenuItem("pop_printall"));
            // Two headers of 100, 40 and 60 give totals of 200.00, 80.00 and 120.00, while 100.00
            // is each row's own amount.
            QCOMPARE(printed({"合计：", "200.00", "80.00", "120.00", "100.00"}), QString());
        }

        QVERIFY(window.grid()->goToId(
            QueryValue(QString("SELECT id FROM %1 WHERE %2 = ?").arg(t.header, t.number), {saved.older}).toLongLong()));
        QVERIFY(window.runMenuItem("pop_printsingle"));
        // A single document's print offers the document number as the PDF name.
        QCOMPARE(preview.shown().last().pdfName, saved.older);
        // The single count print carries the same line totals as the detail print.
        if (count)
            QCOMPARE(printed(counted), QString());
    }

    // Pay from the records: a settled stock-in refused, one on account opens the dialog on it.
    void settleOpensTheDialog()
    {
        const Documents saved(DocumentKind::StockIn);
        StockRecordsWindow window(DocumentKind::StockIn);
        window.show();
        const qint64 newer = QueryValue("SELECT id FROM rkd WHERE rkdh = ?", {saved.newer}).toLongLong();
        const qint64 older = QueryValue("SELECT id FROM rkd WHERE rkdh = ?", {saved.older}).toLongLong();
        QVERIFY(window.grid()->goToId(older));
        MessagesRecorder messages;
        // Older was saved with 现付, so paying it again is refused. Newer keeps 挂帐, and its money
        // columns are the same as older's.
        window.runCommand("TBtnFukuan");
        QCOMPARE(messages.texts(), QStringList{"该笔入库单已经付过款了！"});
        QVERIFY(window.grid()->goToId(newer));
        bool opened = false;
        test::OnModal<SettlementDialog>([&](SettlementDialog *dialog) {
            opened = true;
            // The dialog must be opened on the selected document, matched by its id.
            QCOMPARE(dialog->document().id, newer);
        });
        window.runCommand("TBtnFukuan");
        QVERIFY(opened);
    }
};

// QTEST_MAIN supplies the application object the windows and modal dialogs need.
QTEST_MAIN(TestStockRecordsWindow)
#include "tst_stockrecordswindow.moc"
