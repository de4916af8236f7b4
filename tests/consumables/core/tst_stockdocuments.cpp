// The saves of the stock-in, stock-out and stock count documents on the real database: stock and
// cost through the ledger, the settlement at entry, numbers, draft lines and their keys.
#include "db.h"
#include "failingtrigger.h"
#include "newitemwithline.h"
#include "stockcountsave.h"
#include "stockdocuments.h"
#include "stockfixture.h"
#include "stockinsave.h"
#include "stockledger.h"
#include "stockoutsave.h"
#include "testdatabase.h"

#include <QTest>

Q_DECLARE_METATYPE(lumora::EntrySettlement)

using namespace lumora;
using test::AddItem;
using test::AddLine;
using test::Count;
using test::kDay;
using test::M;
using test::Saved;
using test::Stock;
using test::Way;

namespace {

const QString kIn = QStringLiteral("RK202605310001");
const QString kOut = QStringLiteral("CK202605310001");
const QString kCount = QStringLiteral("PD202605310001");
const QString kHost = QStringLiteral("HOSTA");

StockInDocument StockIn(const QString &gysbh = QStringLiteral("G1"))
{
    return test::StockInOn(kHost, gysbh);
}

StockOutDocument StockOut(const QString &gysbh = QString())
{
    return test::StockOutOn(kHost, gysbh);
}

QString Row(const QString &sql)
{
    return QueryValue(sql).toString();
}

} // namespace

class TestStockDocuments : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // Header, payment row and supplier account by the way and the amount paid at entry; prices
    // give a total of 100 (or 150 with the second line, or 10.005).
    void stockInPayment_data()
    {
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<EntrySettlement>("settlement");
        QTest::addColumn<QString>("secondPrice");
        QTest::addColumn<QString>("header");  // fkfs/yfje/yf/wfje
        QTest::addColumn<QString>("payment"); // fkdh/fkje/gysbh/rkdh, empty: none
        QTest::addColumn<QString>("account"); // yfje/yf/wfje, empty: none
        const QString fk = QStringLiteral("FK202605310001/");
        QTest::newRow("现付") << "G1" << Way("现付") << ""
                              << "现付/100.0000/100.0000/0.0000" << fk + "100.0000/G1/" + kIn
                              << "100.0000/100.0000/0.0000";
        QTest::newRow("挂帐, 30 paid")
            << "G1" << Way("挂帐", "30") << ""
            << "挂帐/100.0000/30.0000/70.0000" << fk + "30.0000/G1/" + kIn << "100.0000/30.0000/70.0000";
        QTest::newRow("挂帐, nothing paid") << "G1" << Way("挂帐") << ""
                                            << "挂帐/100.0000/0.0000/100.0000"
                                            << ""
                                            << "100.0000/0.0000/100.0000";
        QTest::newRow("partial equal → 现付")
            << "G1" << Way("现付", "100") << ""
            << "现付/100.0000/100.0000/0.0000" << fk + "100.0000/G1/" + kIn << "100.0000/100.0000/0.0000";
        QTest::newRow("partial 0 → 挂帐") << "G1" << Way("挂帐", "0") << ""
                                          << "挂帐/100.0000/0.0000/100.0000"
                                          << ""
                                          << "100.0000/0.0000/100.0000";
        // The dialog said 现付 for 100; a line added since leaves 50 on account.
        QTest::newRow("line after 现付 partial")
            << "G1" << Way("现付", "100") << "50"
            << "挂帐/150.0000/100.0000/50.0000" << fk + "100.0000/G1/" + kIn << "150.0000/100.0000/50.0000";
        QTest::newRow("no supplier, 现付")
            << "" << Way("现付") << ""
            << "现付/100.0000/100.0000/0.0000" << fk + "100.0000//" + kIn << "";
        QTest::newRow("10.005 paid exactly")
            << "G1" << Way("挂帐", "10.005") << "-"
            << "现付/10.0050/10.0050/0.0000" << fk + "10.0050/G1/" + kIn << "10.0050/10.0050/0.0000";
    }
    void stockInPayment()
    {
        QFETCH(QString, supplier);
        QFETCH(EntrySettlement, settlement);
        QFETCH(QString, secondPrice);
        QFETCH(QString, header);
        QFETCH(QString, payment);
        QFETCH(QString, account);
        AddItem("W1", "铅笔", 0, "0");
        if (secondPrice == u"-") {
            AddLine("rkinfo", kIn, kIn + kHost, "W1", 1, "10.005");
        } else {
            AddLine("rkinfo", kIn, kIn + kHost, "W1", 5, "20");
            if (!secondPrice.isEmpty())
                AddLine("rkinfo", kIn, kIn + kHost, "W1", 1, secondPrice.toUtf8().constData());
        }
        StockInDocument d = StockIn(supplier);
        d.settlement = settlement;
        QCOMPARE(Saved([&] { return SaveStockIn(d).rkdh; }), kIn);
        QCOMPARE(Row("SELECT CONCAT_WS('/', fkfs, yfje, yf, wfje) FROM rkd"), header);
        QCOMPARE(Row("SELECT CONCAT_WS('/', fkdh, fkje, gysbh, rkdh) FROM gysyfkinfo"), payment);
        QCOMPARE(Count("SELECT COUNT(*) FROM gysyfkinfo"), payment.isEmpty() ? 0 : 1);
        QCOMPARE(Row("SELECT CONCAT_WS('/', yfje, yf, wfje) FROM gysyfyt"), account);
        QCOMPARE(Count("SELECT COUNT(*) FROM gysyfyt"), account.isEmpty() ? 0 : 1);
    }

    // The checks of 完成 and of closing with Yes, in their order; the save makes them again.
    void stockInChecks()
    {
        AddItem("W1", "铅笔", 0, "0");
        StockInDocument d = StockIn();
        d.gysbh.clear();
        QCOMPARE(CheckStockIn(d, 1, M("100"))->focus, DocumentField::Supplier);
        d = StockIn();
        d.jsr = " ";
        QCOMPARE(CheckStockIn(d, 1, M("100"))->message.text, QString("请选择经手人！"));
        d = StockIn();
        d.rklx.clear();
        QCOMPARE(CheckStockIn(d, 1, M("100"))->message.text, QString("请选择入库类型！"));
        QCOMPARE(CheckStockIn(StockIn(), 0, M("0"))->message.text, QString("表格内还没有选择入库明细物品！"));
        d = StockIn();
        d.settlement = Way("挂帐", "100.0001");
        QCOMPARE(CheckStockIn(d, 1, M("100"))->focus, DocumentField::Partial);
        QVERIFY(!CheckStockIn(StockIn(), 1, M("100")));

        // Lines deleted since the partial payment: the save refuses too, and writes nothing.
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 1, "20");
        d.settlement = Way("挂帐", "30");
        QCOMPARE(Saved([&] { return SaveStockIn(d).rkdh; }), QString("部分付款金额不能大于总应付金额！"));
        QCOMPARE(Stock("W1"), QString("0@0.0000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM rkd"), 0);
        QCOMPARE(Saved([&] {
                     StockInDocument none = StockIn();
                     none.draftKey = kIn + "OTHER";
                     return SaveStockIn(none).rkdh;
                 }),
                 QString("表格内还没有选择入库明细物品！"));
    }

    // A second line of an item sees the first; a receipt that fills a negative stock ends at 0.
    void linesOfOneItem()
    {
        AddItem("W1", "铅笔", 10, "2.5");
        AddItem("W2", "橡皮", -2, "5");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 5, "4");
        AddLine("rkinfo", kIn, kIn + kHost, "W2", 2, "7");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 5, "5.5");
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), kIn);
        // 15 at 3, then (27.5 + 45) / 20.
        QCOMPARE(Stock("W1"), QString("20@3.6250"));
        QCOMPARE(Stock("W2"), QString("0@7.0000"));
    }

    // A receipt that would take an item's stock past its INT column is refused naming the item,
    // before the question and again under the lock, and nothing is written; up to the column's
    // end it is saved.
    void stockBeyondItsColumn()
    {
        AddItem("W1", "铅笔", 5, "1");
        AddItem("W2", "洗手液", 2147483640, "2");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 5, "1");
        AddLine("rkinfo", kIn, kIn + kHost, "W2", 5, "2");
        AddLine("rkinfo", kIn, kIn + kHost, "W2", 5, "2");
        const QString refusal = "“洗手液”的库存数量将成为2147483650，超出了库存数量的范围（-2147483648 至 "
                                "2147483647），单据不能保存！";
        QCOMPARE(CheckReceivedStock(kIn + kHost)->message.text, refusal);
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), refusal);
        QCOMPARE(Stock("W1"), QString("5@1.0000"));
        QCOMPARE(Stock("W2"), QString("2147483640@2.0000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM rkd") + Count("SELECT COUNT(*) FROM gysyfyt"), 0);

        Execute("UPDATE rkinfo SET sl = 2, zje = 4 WHERE wpbh = 'W2' ORDER BY id LIMIT 1");
        QVERIFY(!CheckReceivedStock(kIn + kHost));
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), kIn);
        QCOMPARE(Stock("W2"), QString("2147483647@2.0000"));
    }

    // Amounts beyond what the system holds never wrap: two lines of 500000000000000 once saved
    // a payable of -844674407370955.1616. The document's total, and a supplier account that
    // would leave the range, are refused with nothing written.
    void amountsBeyondTheRange()
    {
        AddItem("W1", "铅笔", 0, "0");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 1, "500000000000000");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 1, "500000000000000");
        const QString total =
            "本单据的合计金额超出了本系统能处理的范围（最大922337203685477.5807），请分成几张单据录入！";
        QCOMPARE(CheckStockIn(StockIn(), 2, std::nullopt)->message.text, total);
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), total);
        QCOMPARE(Count("SELECT COUNT(*) FROM rkd") + Count("SELECT COUNT(*) FROM gysyfyt"), 0);
        QCOMPARE(Stock("W1"), QString("0@0.0000"));

        // One line fits, but the supplier's running account would pass the range: beyond what
        // an amount holds, or beyond even its DECIMAL(19,4) column.
        Execute("DELETE FROM rkinfo WHERE id = (SELECT MAX(id) FROM rkinfo)");
        Execute("INSERT INTO gysyfyt (gysbh, gysmc) VALUES ('G1', '供应商G1')");
        for (const char *stored : {"422337203685478", "500000000000000"}) {
            Execute("UPDATE gysyfyt SET yfje = ?, wfje = ?", {QString(stored), QString(stored)});
            QCOMPARE(
                Saved([&] { return SaveStockIn(StockIn()).rkdh; }),
                QString("供应商“供应商G1”的往来账金额将超出本系统能处理的范围（最大922337203685477.5807），"
                        "什么也没有写入！"));
            QCOMPARE(Row("SELECT CONCAT_WS('/', yfje, wfje) FROM gysyfyt"),
                     QString(stored) + ".0000/" + stored + ".0000");
            QCOMPARE(Count("SELECT COUNT(*) FROM rkd"), 0);
            QCOMPARE(Stock("W1"), QString("0@0.0000"));
        }
        // Within the range it adds up as ever (paid in full: nothing more unpaid).
        Execute("UPDATE gysyfyt SET yfje = 1, wfje = 1");
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), kIn);
        QCOMPARE(Row("SELECT CONCAT_WS('/', yfje, yf, wfje) FROM gysyfyt"),
                 QString("500000000000001.0000/500000000000000.0000/1.0000"));
    }

    // A document of many items: every line finds its own (their rows typed alike, not by the
    // first), and the lines may come in any order of codes.
    void manyItems()
    {
        for (int i = 1; i <= 130; ++i) {
            const QString code = QStringLiteral("W%1").arg(131 - i, 3, 10, QLatin1Char('0'));
            AddItem(code, code, i, "1");
            AddLine("rkinfo", kIn, kIn + kHost, i % 2 ? code : code.toLower(), i, "2");
        }
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), kIn);
        QCOMPARE(Stock("W001"), QString("260@1.5000"));
        QCOMPARE(Stock("W130"), QString("2@1.5000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM dzyhp WHERE cbj = 1.5 AND kcsl = 2 * (131 - CAST(SUBSTR(wpbh, "
                       "2) AS INT))"),
                 130);
    }

    // A code longer than the column names no item, not the item whose code it begins with.
    void codeLongerThanTheColumn()
    {
        const QString code(255, u'W');
        AddItem(code, "铅笔", 5, "2.5");
        const TransactionResult result = RunInTransaction([&] {
            StockLedger().issue({StockLine{code + u'1', 1, {}, {}}});
        });
        QCOMPARE(result.message.text, StockLedger::unknownItem(code + u'1').text);
        QCOMPARE(Stock(code), QString("5@2.5000"));
    }

    // A line whose code names no item, or several (imported empty codes), refuses the document.
    void unknownOrAmbiguousCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("none") << "W9"
                              << "物品编号“W9”在物品资料中不存在，单据不能保存！";
        QTest::newRow("several")
            << ""
            << "物品编号“”在物品资料中有多个物品，单据不能保存！请先在物品资料中修改编号。";
    }
    void unknownOrAmbiguousCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        AddItem("W1", "铅笔", 10, "2.5");
        AddItem("", "甲", 1, "1");
        AddItem("", "乙", 1, "1");
        for (const QString &table : {QStringLiteral("rkinfo"), QStringLiteral("ckinfo")}) {
            const QString number = table == u"rkinfo" ? kIn : kOut;
            AddLine(table, number, number + kHost, "W1", 1, "1");
            AddLine(table, number, number + kHost, code, 1, "1");
        }
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), refusal);
        QCOMPARE(Saved([&] { return SaveStockOut(StockOut()).ckdh; }), refusal);
        QCOMPARE(Stock("W1"), QString("10@2.5000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM rkinfo WHERE rkid_bak = 'RK202605310001HOSTA'"), 2);
    }

    // Numbers stored meanwhile, the proposal's and the next one's: the document, its lines and
    // its payment row take the next free number.
    void takenNumbers()
    {
        AddItem("W1", "铅笔", 10, "2.5");
        Execute("INSERT INTO rkd (rkdh) VALUES ('RK202605310001'), ('RK202605310002')");
        Execute("INSERT INTO gysyfkinfo (fkdh) VALUES ('FK202605310001')");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 2, "3");
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), QString("RK202605310003"));
        QCOMPARE(Row("SELECT CONCAT(rkdh, '/', rkid_bak) FROM rkinfo"),
                 QString("RK202605310003/RK202605310003"));
        QCOMPARE(Row("SELECT CONCAT(fkdh, '/', rkdh) FROM gysyfkinfo WHERE fkje > 0"),
                 QString("FK202605310002/RK202605310003"));

        Execute("INSERT INTO pdd (pddh) VALUES ('PD202605310001')");
        test::AddCountLine(kCount, kCount + kHost, "W1", 1);
        StockCountDocument count{kCount, kCount + kHost, kDay, "王五", "", "admin"};
        QCOMPARE(Saved([&] { return SaveStockCount(count).pddh; }), QString("PD202605310002"));
    }

    // The last statement of each save fails: stock, cost, header, money row and account come
    // back, the lines stay drafts under their key, and the same save then goes through.
    void failingLastStatement_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("write");
        QTest::addColumn<QString>("after");
        QTest::newRow("stock-in") << "in"
                                  << "gysyfyt" << int(test::RefusedWrite::Insert) << "15@3.0000";
        QTest::newRow("issue") << "out"
                               << "ckinfo" << int(test::RefusedWrite::Update) << "6@2.5000";
        QTest::newRow("return") << "return"
                                << "gysyfyt" << int(test::RefusedWrite::Insert) << "6@2.5000";
        QTest::newRow("count") << "count"
                               << "pdinfo" << int(test::RefusedWrite::Update) << "14@2.5000";
    }
    void failingLastStatement()
    {
        QFETCH(QString, document);
        QFETCH(QString, table);
        QFETCH(int, write);
        QFETCH(QString, after);
        AddItem("W1", "铅笔", 10, "2.5");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 5, "4");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 4, "2.5");
        test::AddCountLine(kCount, kCount + kHost, "W1", 4);
        const auto save = [&] {
            return Saved([&] {
                if (document == u"in")
                    return SaveStockIn(StockIn()).rkdh;
                if (document == u"count")
                    return SaveStockCount({kCount, kCount + kHost, kDay, "王五", "", "admin"}).pddh;
                StockOutDocument d = StockOut(document == u"return" ? "G1" : "");
                d.settlement = Way("挂帐", "1");
                return SaveStockOut(d).ckdh;
            });
        };
        {
            test::FailingTrigger refuse(table, test::RefusedWrite(write));
            QVERIFY(save().startsWith("refused by test"));
        }
        QCOMPARE(Stock("W1"), QString("10@2.5000"));
        QCOMPARE(
            Count(
                "SELECT (SELECT COUNT(*) FROM rkd) + (SELECT COUNT(*) FROM ckd) + (SELECT COUNT(*) FROM pdd)"
                " + (SELECT COUNT(*) FROM gysyfkinfo) + (SELECT COUNT(*) FROM gysytkinfo)"
                " + (SELECT COUNT(*) FROM gysyfyt)"),
            0);
        QCOMPARE(Row("SELECT CONCAT_WS('/', (SELECT rkid_bak FROM rkinfo), (SELECT ckid_bak FROM ckinfo), "
                     "(SELECT pdid_bak FROM pdinfo))"),
                 QString(kIn + kHost + "/" + kOut + kHost + "/" + kCount + kHost));
        QVERIFY(save().endsWith("0001"));
        QCOMPARE(Stock("W1"), after);
    }

    // Lines drafted under one number on two workstations: each save takes its own alone.
    void draftsOfTwoHostsNeverMix()
    {
        AddItem("W1", "铅笔", 0, "0");
        AddLine("rkinfo", kIn, kIn + "HOSTA", "W1", 1, "2");
        AddLine("rkinfo", kIn, kIn + "HOSTB", "W1", 7, "3");
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), kIn);
        QCOMPARE(Stock("W1"), QString("1@2.0000"));
        QCOMPARE(Row("SELECT yfje FROM rkd"), QString("2.0000"));
        QCOMPARE(Row("SELECT GROUP_CONCAT(rkid_bak ORDER BY id) FROM rkinfo"),
                 QString(kIn + "," + kIn + "HOSTB"));

        StockInDocument b = StockIn();
        b.draftKey = kIn + "HOSTB";
        QCOMPARE(Saved([&] { return SaveStockIn(b).rkdh; }), QString("RK202605310002"));
        QCOMPARE(Stock("W1"), QString("8@2.8750"));
        QCOMPARE(Row("SELECT GROUP_CONCAT(CONCAT(rkdh, '=', rkid_bak) ORDER BY id) FROM rkinfo"),
                 QString("RK202605310001=RK202605310001,RK202605310002=RK202605310002"));
    }

    // A new date proposes a new number: the drafts follow it, and the save finds them there.
    void draftsFollowTheDate()
    {
        AddItem("W1", "铅笔", 0, "0");
        AddLine("rkinfo", kIn, kIn + kHost, "W1", 1, "2");
        AddLine("rkinfo", kIn, kIn + "HOSTB", "W1", 1, "2");
        const QString moved = QStringLiteral("RK202606010001");
        QCOMPARE(RekeyDraftLines(DocumentKind::StockIn, kIn + kHost, moved, moved + kHost), 1);
        StockInDocument d = StockIn();
        d.number = moved;
        d.draftKey = moved + kHost;
        d.rkrq = QDate(2026, 6, 1);
        QCOMPARE(Saved([&] { return SaveStockIn(d).rkdh; }), moved);
        QCOMPARE(Count("SELECT COUNT(*) FROM rkinfo WHERE rkid_bak = 'RK202605310001HOSTB'"), 1);
    }

    // An issue: stock lowered, the receiver and department kept, no money anywhere.
    void issue()
    {
        AddItem("W1", "铅笔", 5, "2.5");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 2, "2.5");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 3, "2.5");
        QCOMPARE(Saved([&] { return SaveStockOut(StockOut()).ckdh; }), kOut);
        QCOMPARE(Stock("W1"), QString("0@2.5000"));
        QCOMPARE(Row("SELECT CONCAT_WS('/', gysbh, lybm, lyr, jsr, tkfs, ytje, yt, wtje) FROM ckd"),
                 QString("/办公室/李四///0.0000/0.0000/0.0000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM gysytkinfo") + Count("SELECT COUNT(*) FROM gysyfyt"), 0);
        QCOMPARE(Row("SELECT GROUP_CONCAT(ckid_bak) FROM ckinfo"), QString(kOut + "," + kOut));
    }

    // A stock-out, issue or return, leaves the cost price as it was to the last of its four
    // decimals.
    void issueKeepsTheCostToFourDecimals()
    {
        AddItem("W1", "铅笔", 5, "2.3456");
        AddItem("W2", "橡皮", 9, "0.0001");
        AddItem("W3", "订书机", 3, "1234.5679");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 2, "2.3456");
        AddLine("ckinfo", kOut, kOut + kHost, "W2", 9, "0.0001");
        QCOMPARE(Saved([&] { return SaveStockOut(StockOut()).ckdh; }), kOut);
        QCOMPARE(Stock("W1"), QString("3@2.3456"));
        QCOMPARE(Stock("W2"), QString("0@0.0001"));
        const QString next = QStringLiteral("CK202605310002");
        AddLine("ckinfo", next, next + kHost, "W3", 1, "1300");
        StockOutDocument back = StockOut("G1");
        back.number = next;
        back.draftKey = next + kHost;
        back.settlement = Way("现付");
        QCOMPARE(Saved([&] { return SaveStockOut(back).ckdh; }), next);
        QCOMPARE(Stock("W3"), QString("2@1234.5679"));
    }

    // Two lines of one item taking more than its stock together: refused by name, nothing written.
    void issueAboveStock()
    {
        AddItem("W1", "铅笔", 4, "2.5");
        AddItem("W2", "橡皮", 9, "1");
        AddLine("ckinfo", kOut, kOut + kHost, "W2", 1, "1");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 2, "2.5");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 3, "2.5");
        QCOMPARE(Saved([&] { return SaveStockOut(StockOut()).ckdh; }),
                 QString("“铅笔”出库数量不能大于库存数量！"));
        QCOMPARE(Stock("W1"), QString("4@2.5000"));
        QCOMPARE(Stock("W2"), QString("9@1.0000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM ckd"), 0);
    }

    // A return to a supplier: refund row and account by the way and the amount refunded at entry.
    void returnRefund_data()
    {
        QTest::addColumn<EntrySettlement>("settlement");
        QTest::addColumn<QString>("header");  // tkfs/jsr/lyr/lybm/ytje/yt/wtje
        QTest::addColumn<QString>("refund");  // tkdh/tkje/ckdh, empty: none
        QTest::addColumn<QString>("account"); // ytje/yt/wtje/yfje
        const QString tk = QStringLiteral("TK202605310001/");
        QTest::newRow("现付") << Way("现付") << "现付/李四///60.0000/60.0000/0.0000" << tk + "60.0000/" + kOut
                              << "60.0000/60.0000/0.0000/0.0000";
        QTest::newRow("挂帐, 20 back") << Way("挂帐", "20") << "挂帐/李四///60.0000/20.0000/40.0000"
                                       << tk + "20.0000/" + kOut << "60.0000/20.0000/40.0000/0.0000";
        QTest::newRow("挂帐, nothing back") << Way("挂帐") << "挂帐/李四///60.0000/0.0000/60.0000"
                                            << ""
                                            << "60.0000/0.0000/60.0000/0.0000";
        QTest::newRow("partial equal → 现付") << Way("挂帐", "60") << "现付/李四///60.0000/60.0000/0.0000"
                                              << tk + "60.0000/" + kOut << "60.0000/60.0000/0.0000/0.0000";
    }
    void returnRefund()
    {
        QFETCH(EntrySettlement, settlement);
        QFETCH(QString, header);
        QFETCH(QString, refund);
        QFETCH(QString, account);
        AddItem("W1", "铅笔", 10, "2.5");
        AddLine("ckinfo", kOut, kOut + kHost, "W1", 4, "15");
        StockOutDocument d = StockOut("G1");
        d.settlement = settlement;
        QCOMPARE(Saved([&] { return SaveStockOut(d).ckdh; }), kOut);
        QCOMPARE(Stock("W1"), QString("6@2.5000"));
        QCOMPARE(Row("SELECT CONCAT_WS('/', tkfs, jsr, lyr, lybm, ytje, yt, wtje) FROM ckd"), header);
        QCOMPARE(Row("SELECT CONCAT_WS('/', tkdh, tkje, ckdh) FROM gysytkinfo"), refund);
        QCOMPARE(Row("SELECT CONCAT_WS('/', ytje, yt, wtje, yfje) FROM gysyfyt WHERE gysbh = 'G1'"), account);

        d.settlement = Way("挂帐", "60.0001");
        QCOMPARE(CheckStockOut(d, 1, M("60"))->message.text, QString("部分退款金额不能大于总应退金额！"));
        QCOMPARE(CheckStockOut(StockOut(), 1, M("60")), std::nullopt);
        d.person.clear();
        QCOMPARE(CheckStockOut(d, 1, M("60"))->message.text, QString("请选择经手人！"));
        StockOutDocument issue = StockOut();
        issue.person = " ";
        QCOMPARE(CheckStockOut(issue, 1, M("60"))->message.text, QString("请选择领用人！"));
    }

    // A count adds each difference; 0 changes nothing, an item gone is passed over, the stock may
    // go below zero, the cost never moves.
    void count()
    {
        AddItem("W1", "铅笔", 5, "2.5");
        AddItem("W2", "橡皮", 1, "1");
        AddItem("W3", "尺子", 7, "3");
        test::AddCountLine(kCount, kCount + kHost, "W1", 3);
        test::AddCountLine(kCount, kCount + kHost, "W2", -4);
        test::AddCountLine(kCount, kCount + kHost, "W3", 0);
        test::AddCountLine(kCount, kCount + kHost, "GONE", 2);
        StockCountDocument d{kCount, kCount + kHost, kDay, " 王五 ", "年末", "admin"};
        QCOMPARE(CheckStockCount(d, 4), std::nullopt);
        QCOMPARE(Saved([&] { return SaveStockCount(d).pddh; }), kCount);
        QCOMPARE(Stock("W1"), QString("8@2.5000"));
        QCOMPARE(Stock("W2"), QString("-3@1.0000"));
        QCOMPARE(Stock("W3"), QString("7@3.0000"));
        QCOMPARE(Row("SELECT CONCAT_WS('/', pddh, pdrq, pdr, bz, czy) FROM pdd"),
                 QString(kCount + "/2026-05-31/王五/年末/admin"));
        QCOMPARE(Count("SELECT COUNT(*) FROM pdinfo WHERE pdid_bak = 'PD202605310001'"), 4);
        d.pdr.clear();
        QCOMPARE(CheckStockCount(d, 1)->message.text, QString("请选择盘点人！"));
    }

    // A new item and its stock-in line go in together; a code in use writes neither.
    void newItemWithLine()
    {
        AddItem("W1", "铅笔", 3, "2");
        ItemInput item;
        item.wpbh = " W2 ";
        item.wpmc = "订书机";
        item.dw = "个";
        NewItemLine line{M("12.5"), 3, kIn, kIn + kHost};
        QVERIFY(RunInTransaction([&] { AddItemWithStockInLine(item, line); }).ok());
        QCOMPARE(Stock("W2"), QString("0@0.0000"));
        QCOMPARE(Row("SELECT CONCAT_WS('/', rkdh, wpbh, wpmc, dw, dj, sl, zje, rkid_bak) FROM rkinfo"),
                 QString(kIn + "/W2/订书机/个/12.5000/3/37.5000/" + kIn + kHost));

        item.wpbh = "w1";
        item.wpmc = "另一个";
        const TransactionResult taken = RunInTransaction([&] { AddItemWithStockInLine(item, line); });
        QCOMPARE(taken.message.text, QString("该物品编号已存在！请重新输入。"));
        QCOMPARE(Count("SELECT COUNT(*) FROM dzyhp"), 2);
        QCOMPARE(Count("SELECT COUNT(*) FROM rkinfo"), 1);

        // The document's save then raises the new item's stock and sets its cost.
        QCOMPARE(Saved([&] { return SaveStockIn(StockIn()).rkdh; }), kIn);
        QCOMPARE(Stock("W2"), QString("3@12.5000"));
    }
};

QTEST_GUILESS_MAIN(TestStockDocuments)
#include "tst_stockdocuments.moc"
