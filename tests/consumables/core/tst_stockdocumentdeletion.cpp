// Deleting saved stock documents on the real database: the ledger's reversals (the stock-in's
// cost worked backwards), round trips of each kind back to where they started, the amounts as
// stored under the lock, a document deleted twice, and the supplier accounts reconciled with
// their documents after a mix of saves, settlements and deletions.
#include "db.h"
#include "failingtrigger.h"
#include "recorddeletion.h"
#include "settlement.h"
#include "stockcountsave.h"
#include "stockdocumentdeletion.h"
#include "stockdocuments.h"
#include "stockfixture.h"
#include "stockinsave.h"
#include "stockledger.h"
#include "stockoutsave.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QProcess>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTest>

Q_DECLARE_METATYPE(lumora::EntrySettlement)
Q_DECLARE_METATYPE(lumora::DocumentKind)

using namespace lumora;
using test::AddCountLine;
using test::AddItem;
using test::AddLine;
using test::Count;
using test::kDay;
using test::M;
using test::Saved;
using test::Stock;
using test::Way;

namespace {

const QString kHost = QStringLiteral("HOSTA");

MessageText Gone(const RecordToDelete &row)
{
    return {QStringLiteral("提示"), QStringLiteral("单据") + row.label + QStringLiteral("已被删除！")};
}

// The header's id by its number.
qint64 IdOf(DocumentKind kind, const QString &number, const QSqlDatabase &db = Db::database())
{
    const DocSeries &series = TablesOf(kind).number;
    return QueryValue(QStringLiteral("SELECT id FROM %1 WHERE %2 = ?").arg(series.table, series.column),
                      {number}, db)
        .toLongLong();
}

// The delete as the record window runs it: the rows locked, the reversal, the headers gone, in
// one transaction; empty when committed, else the refusal's or the failure's text.
QString Delete(DocumentKind kind, const QStringList &numbers, const QSqlDatabase &db = Db::database())
{
    QList<RecordToDelete> rows;
    for (const QString &number : numbers)
        rows << RecordToDelete{IdOf(kind, number, db), number};
    const TransactionResult result = RunInTransaction(
        [&] {
            DeleteRecordsById(TablesOf(kind).number.table, rows, Gone, db, StockDocumentReversal(kind, db));
        },
        db);
    return result.ok() ? QString() : result.message.text;
}

// Every row of the tables a save and a deletion touch, all columns, in id order.
QString Rows()
{
    QString all;
    for (const char *table : {"dzyhp", "gysyfyt", "rkd", "rkinfo", "gysyfkinfo", "ckd", "ckinfo",
                              "gysytkinfo", "pdd", "pdinfo"}) {
        SqlQuery read(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QString::fromUtf8(table)));
        read.exec();
        all += QString::fromUtf8(table) + u':';
        while (read.next()) {
            for (int c = 0; c < read.raw().record().count(); ++c)
                all += read.text(c) + u'|';
            all += u';';
        }
        all += u'\n';
    }
    return all;
}

QString Account(const QString &code)
{
    return QueryValue("SELECT CONCAT_WS('/', yfje, yf, wfje, ytje, yt, wtje) FROM gysyfyt WHERE gysbh = ?",
                      {code})
        .toString();
}

// Lines "code quantity amount" (the amount empty for a count).
QList<StockLine> LinesOf(const QStringList &specs)
{
    QList<StockLine> lines;
    for (const QString &spec : specs) {
        const QStringList parts = spec.split(u' ');
        lines << StockLine{parts.at(0),
                           parts.at(1).toLongLong(),
                           parts.size() > 2 ? *Money::parse(parts.at(2)) : Money(),
                           {}};
    }
    return lines;
}

// Draft lines "code quantity price" of a document on host.
void AddDrafts(DocumentKind kind, const QString &number, const QString &host, const QStringList &specs)
{
    for (const QString &spec : specs) {
        const QStringList parts = spec.split(u' ');
        if (kind == DocumentKind::StockCount)
            AddCountLine(number, number + host, parts.at(0), parts.at(1).toInt());
        else
            AddLine(kind == DocumentKind::StockIn ? "rkinfo" : "ckinfo", number, number + host, parts.at(0),
                    parts.at(1).toInt(), parts.at(2).toUtf8().constData());
    }
}

QString SaveOn(DocumentKind kind, const QString &host, const QString &gysbh,
               const EntrySettlement &settlement)
{
    switch (kind) {
    case DocumentKind::StockIn:
        return Saved([&] {
            StockInDocument d = test::StockInOn(host, gysbh);
            d.settlement = settlement;
            return SaveStockIn(d).rkdh;
        });
    case DocumentKind::StockOut:
        return Saved([&] {
            StockOutDocument d = test::StockOutOn(host, gysbh);
            d.settlement = settlement;
            return SaveStockOut(d).ckdh;
        });
    case DocumentKind::StockCount:
        break;
    }
    return Saved([&] {
        StockCountDocument d;
        d.number = QStringLiteral("PD202605310001");
        d.draftKey = d.number + host;
        d.pdrq = kDay;
        d.pdr = QStringLiteral("王五");
        d.czy = QStringLiteral("admin");
        return SaveStockCount(d).pddh;
    });
}

// A later payment or refund of amount, by 李四.
SettlementInput Settling(const char *amount)
{
    SettlementInput input;
    input.day = kDay;
    input.amount = M(amount);
    input.jsr = QStringLiteral("李四");
    input.bz = QStringLiteral("");
    input.czy = QStringLiteral("admin");
    return input;
}

QString NumberOf(DocumentKind kind)
{
    return TablesOf(kind).number.prefix + QStringLiteral("202605310001");
}

// Every item as "code stock@cost", in code order.
QString Figures()
{
    SqlQuery read(QStringLiteral("SELECT CONCAT(wpbh, ' ', kcsl, '@', cbj) FROM dzyhp ORDER BY wpbh"));
    read.exec();
    QStringList figures;
    while (read.next())
        figures << read.text(0);
    return figures.join(QStringLiteral(", "));
}

// The statements this connection has sent so far.
qint64 StatementsSent()
{
    return QueryValue("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = "
                      "'QUESTIONS'")
        .toLongLong();
}

QString mariadbClient()
{
    return QStandardPaths::findExecutable(QStringLiteral("mariadb"));
}

} // namespace

class TestStockDocumentDeletion : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // A stock-in's lines taken back: (S × C − zje) ÷ (S − sl) per line, on what the line before
    // left, rounded to four decimals with an exact half to even; cost 0 once a line takes the
    // whole stock. Lines that take more than the item holds (goods issued since) refuse, naming
    // the item and both quantities. `after`: W1's stock@cost, or the refusal.
    void reverseReceipt_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("after");
        QTest::newRow("10 at 12 less 5 for 80") << 10 << "12" << QStringList{"W1 5 80"} << "5@8.0000";
        QTest::newRow("rounded to four decimals") << 4 << "10" << QStringList{"W1 1 9.99"} << "3@10.0033";
        QTest::newRow("half up to even") << 3 << "1.0001" << QStringList{"W1 1 1"} << "2@1.0002";
        QTest::newRow("half down to even") << 3 << "1.0003" << QStringList{"W1 1 1"} << "2@1.0004";
        QTest::newRow("a negative cost is kept") << 10 << "1" << QStringList{"W1 5 20"} << "5@-2.0000";
        QTest::newRow("sl = stock") << 5 << "3" << QStringList{"W1 5 20"} << "0@0.0000";
        QTest::newRow("sl > stock")
            << 3 << "3" << QStringList{"W1 5 20"}
            << "“铅笔”现有库存数量3，少于本入库单入库的数量5，已有部分出库，入库单不能删除！";
        QTest::newRow("stock below zero")
            << -2 << "3" << QStringList{"W1 1 2"}
            << "“铅笔”现有库存数量-2，少于本入库单入库的数量1，已有部分出库，入库单不能删除！";
        QTest::newRow("two lines of one item beyond its stock")
            << 8 << "3" << QStringList{"W1 5 20", "W1 5 20"}
            << "“铅笔”现有库存数量8，少于本入库单入库的数量10，已有部分出库，入库单不能删除！";
        // 15 at 2.6667, then (40.0005 − 10) ÷ 10 = 3.00005 → 3.0000, then (30 − 25) ÷ 5.
        QTest::newRow("three lines of one item in turn")
            << 20 << "3" << QStringList{"W1 5 20", "W1 5 10", "W1 5 25"} << "5@1.0000";
        QTest::newRow("an item gone is passed over")
            << 10 << "12" << QStringList{"GONE 5 80", "W1 5 80"} << "5@8.0000";
        QTest::newRow("a cost beyond range refuses")
            << 2147483647 << "1000000000" << QStringList{"W1 2147483646 0"}
            << "“铅笔”删除入库单后的成本价超出了金额的范围，单据不能删除！";
    }
    void reverseReceipt()
    {
        QFETCH(int, stock);
        QFETCH(QString, cost);
        QFETCH(QStringList, lines);
        QFETCH(QString, after);
        AddItem("W1", "铅笔", stock, cost.toUtf8().constData());
        AddItem("W2", "橡皮", 7, "1.5");
        const TransactionResult result =
            RunInTransaction([&] { StockLedger().reverseReceipt(LinesOf(lines)); });
        QCOMPARE(result.ok() ? Stock("W1") : result.message.text, after);
        QCOMPARE(Stock("W2"), QString("7@1.5000"));
    }

    // A stock-out's quantities go back on, a count's differences come back off; the cost stays.
    // `after`: W1's stock@cost, or the refusal.
    void reverseIssueAndCount_data()
    {
        QTest::addColumn<bool>("issue");
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("after");
        QTest::newRow("stock-out") << true << 5 << QStringList{"W1 3 7.5", "W1 4 10", "GONE 2 1"}
                                   << "12@2.5000";
        QTest::newRow("count surplus and shortage")
            << false << 10 << QStringList{"W1 3", "W1 -5"} << "12@2.5000";
        QTest::newRow("count below zero") << false << 1 << QStringList{"W1 3", "GONE 4"} << "-2@2.5000";
        QTest::newRow("stock-out back beyond the column")
            << true << 2147483646 << QStringList{"W1 1 2.5", "W1 1 2.5"}
            << "“铅笔”的库存数量将成为2147483648，超出了库存数量的范围（-2147483648 至 "
               "2147483647），单据不能删除！";
        QTest::newRow("count back below the column")
            << false << -2147483647 << QStringList{"W1 2"}
            << "“铅笔”的库存数量将成为-2147483649，超出了库存数量的范围（-2147483648 至 "
               "2147483647），单据不能删除！";
        // Two items without a code: which one a line meant cannot be told.
        QTest::newRow("a code of several items refuses")
            << true << 5 << QStringList{"W1 3 7.5", " 1 1"}
            << "物品编号“”在物品资料中有多个物品，单据不能删除！请先在物品资料中修改编号。";
    }
    void reverseIssueAndCount()
    {
        QFETCH(bool, issue);
        QFETCH(int, stock);
        QFETCH(QStringList, lines);
        QFETCH(QString, after);
        AddItem("W1", "铅笔", stock, "2.5");
        AddItem("", "甲", 1, "1");
        AddItem("", "乙", 1, "1");
        const TransactionResult result = RunInTransaction([&] {
            StockLedger ledger;
            issue ? ledger.reverseIssue(LinesOf(lines)) : ledger.reverseAdjust(LinesOf(lines));
        });
        QCOMPARE(result.ok() ? Stock("W1") : result.message.text, after);
    }

    // Each kind saved, then deleted through the record list's delete: every row as before the
    // save, the cost exact where the arithmetic allows and as worked backwards where it does not.
    // The supplier has an earlier document, and another workstation drafts under the saved
    // number: neither is touched.
    void roundTrip_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<EntrySettlement>("settlement");
        QTest::addColumn<QString>("start"); // W1's stock@cost
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("saved");   // W1 after the save
        QTest::addColumn<QString>("deleted"); // W1 after the deletion
        const auto in = DocumentKind::StockIn;
        const auto out = DocumentKind::StockOut;
        QTest::newRow("stock-in 现付, exact")
            << in << "G1" << Way("现付") << "10@2.5" << QStringList{"W1 5 4"} << "15@3.0000"
            << "10@2.5000";
        QTest::newRow("stock-in 挂帐 1 paid, rounded")
            << in << "G1" << Way("挂帐", "1") << "3@1" << QStringList{"W1 4 1.1"} << "7@1.0571"
            << "3@0.9999";
        QTest::newRow("stock-in 挂帐, first receipt")
            << in << "G1" << Way("挂帐") << "0@0" << QStringList{"W1 3 1", "W9 1 4"} << "3@1.0000"
            << "0@0.0000";
        QTest::newRow("stock-in without supplier")
            << in << "" << Way("现付") << "10@2.5" << QStringList{"W1 5 4"} << "15@3.0000"
            << "10@2.5000";
        QTest::newRow("issue") << out << "" << EntrySettlement{} << "10@2.5"
                               << QStringList{"W1 4 2.5", "W1 1 2.5"} << "5@2.5000"
                               << "10@2.5000";
        QTest::newRow("return 挂帐 3 refunded")
            << out << "G1" << Way("挂帐", "3") << "10@2.5" << QStringList{"W1 4 2.5"} << "6@2.5000"
            << "10@2.5000";
        QTest::newRow("return 现付") << out << "G1" << Way("现付") << "10@2.5" << QStringList{"W1 4 2.5"}
                                     << "6@2.5000"
                                     << "10@2.5000";
        QTest::newRow("count") << DocumentKind::StockCount << "" << EntrySettlement{} << "10@2.5"
                               << QStringList{"W1 3 0", "W2 -2 0", "W1 -1 0"} << "12@2.5000"
                               << "10@2.5000";
    }
    void roundTrip()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, supplier);
        QFETCH(EntrySettlement, settlement);
        QFETCH(QString, start);
        QFETCH(QStringList, lines);
        QFETCH(QString, saved);
        QFETCH(QString, deleted);
        const QStringList startAt = start.split(u'@');
        AddItem("W1", "铅笔", startAt.at(0).toInt(), startAt.at(1).toUtf8().constData());
        AddItem("W2", "橡皮", 20, "1");
        AddItem("W9", "订书机", 50, "4");
        // The supplier's earlier documents: a stock-in and a return, both on account.
        AddDrafts(DocumentKind::StockIn, NumberOf(DocumentKind::StockIn), "EARLIER", {"W9 10 4"});
        QCOMPARE(SaveOn(DocumentKind::StockIn, "EARLIER", "G1", Way("挂帐", "5")),
                 NumberOf(DocumentKind::StockIn));
        AddDrafts(DocumentKind::StockOut, NumberOf(DocumentKind::StockOut), "EARLIER", {"W9 2 4"});
        QCOMPARE(SaveOn(DocumentKind::StockOut, "EARLIER", "G1", Way("挂帐", "1")),
                 NumberOf(DocumentKind::StockOut));

        // Counts have no earlier document: theirs keeps the number proposed.
        const QString number = kind == DocumentKind::StockCount
                                   ? NumberOf(kind)
                                   : TablesOf(kind).number.prefix + QStringLiteral("202605310002");
        AddDrafts(kind, number, "HOSTB", {"W9 1 4"});
        const QString before = Rows();
        AddDrafts(kind, NumberOf(kind), kHost, lines);
        QCOMPARE(SaveOn(kind, kHost, supplier, settlement), number);
        QCOMPARE(Stock("W1"), saved);

        QCOMPARE(Delete(kind, {number}), QString());
        QCOMPARE(Stock("W1"), deleted);
        // Everything else exactly as before (W1's cost put back where it is worked out anew).
        Execute("UPDATE dzyhp SET cbj = ? WHERE wpbh = 'W1'",
                {M(startAt.at(1).toUtf8().constData()).toSqlText()});
        QCOMPARE(Rows(), before);
    }

    // Documents of several items, saved and deleted again, against figures worked out by hand:
    // each item's lines apply in line order on what the line before left, the cost rounded to
    // four decimals at every line (an exact half to even), never averaged over a document's lines
    // at once, and the deletion works back in line order too. A code's item is the one the column
    // compares equal ("b" is B). Items: "code stock cost"; lines: "code quantity price".
    void figuresOfDocuments_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("deleted"); // the figures, or the deletion's refusal
        // A: 15 at 3, then 20 at 3.625; deleted: 15 at 3.5, then 10 at 2.5.
        // B: 3 at 0.6667, then (3 + 3 × 0.6667) ÷ 6 = 0.83335 → 0.8334, then
        //    (0.3333 + 6 × 0.8334) ÷ 7 = 0.76196 → 0.7620 (at once: 5.3333 ÷ 7 → 0.7619); deleted:
        //    3.334 ÷ 5 = 0.6668, 0.334 ÷ 2 = 0.167, 0.334 − 0.3333 (last line first: 0.0004).
        // C: 0.00015 → 0.0002 and D: 0.00025 → 0.0002, halves to even; deleted: 0.0002 and 0.
        // E: a line of nothing leaves the average; N: a cost of sixteen figures, exact.
        QTest::newRow("stock-in: repeated items, four decimals, halves")
            << DocumentKind::StockIn
            << QStringList{"A 10 2.5", "B 1 0", "C 1 0.0001", "D 1 0.0001", "E 5 2", "N 1 900000000000.1234"}
            << QStringList{"A 5 4", "B 2 1",      "C 1 0.0002",           "A 5 5.5", "b 3 1", "D 1 0.0004",
                           "E 0 7", "B 1 0.3333", "N 1 900000000000.1236"}
            << "A 20@3.6250, B 7@0.7620, C 2@0.0002, D 2@0.0002, E 5@2.0000, N 2@900000000000.1235"
            << "A 10@2.5000, B 1@0.0007, C 1@0.0002, D 1@0.0000, E 5@2.0000, N 1@900000000000.1234";
        // G fills a negative stock (the price is the cost); Z receives nothing on nothing; H and K
        // end at the column's top. G's goods are gone after the save, so the deletion is refused.
        QTest::newRow("stock-in: zero and limit quantities")
            << DocumentKind::StockIn << QStringList{"H 2147483640 2", "G -5 1", "Z 0 3", "K 0 0"}
            << QStringList{"H 3 2", "G 5 3", "Z 0 7", "H 4 2.0001", "K 2147483647 0.0001"}
            << "G 0@3.0000, H 2147483647@2.0000, K 2147483647@0.0001, Z 0@7.0000"
            << "“G”现有库存数量0，少于本入库单入库的数量5，已有部分出库，入库单不能删除！";
        QTest::newRow("stock-in: zero and limit quantities deleted")
            << DocumentKind::StockIn << QStringList{"H 2147483640 2", "Z 0 3", "K 0 0"}
            << QStringList{"H 3 2", "Z 0 7", "H 4 2.0001", "K 2147483647 0.0001"}
            << "H 2147483647@2.0000, K 2147483647@0.0001, Z 0@7.0000"
            << "H 2147483640@2.0000, K 0@0.0000, Z 0@0.0000";
        QTest::newRow("stock-out: repeated items, the whole column, costs kept")
            << DocumentKind::StockOut << QStringList{"K 2147483647 1234.5679", "L 1 0.0001", "M 5 2.3456"}
            << QStringList{"K 2147483640 1234.5679", "L 1 0.0001", "M 0 2.3456", "k 7 1234.5679"}
            << "K 0@1234.5679, L 0@0.0001, M 5@2.3456"
            << "K 2147483647@1234.5679, L 1@0.0001, M 5@2.3456";
    }
    void figuresOfDocuments()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QStringList, items);
        QFETCH(QStringList, lines);
        QFETCH(QString, saved);
        QFETCH(QString, deleted);
        for (const QString &item : items) {
            const QStringList parts = item.split(u' ');
            AddItem(parts.at(0), parts.at(0), parts.at(1).toInt(), parts.at(2).toUtf8().constData());
        }
        AddDrafts(kind, NumberOf(kind), kHost, lines);
        QCOMPARE(SaveOn(kind, kHost, "G1", Way("挂帐")), NumberOf(kind));
        QCOMPARE(Figures(), saved);
        const QString refusal = Delete(kind, {NumberOf(kind)});
        QCOMPARE(refusal.isEmpty() ? Figures() : refusal, deleted);
        if (!refusal.isEmpty())
            QCOMPARE(Figures(), saved);
    }

    // A document's stock is written in the same few statements whatever its items: saving or
    // deleting one of 40 items sends no more than one of 2.
    void statementsDoNotGrowWithItems_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::newRow("stock-in") << DocumentKind::StockIn;
        QTest::newRow("stock-out") << DocumentKind::StockOut;
        QTest::newRow("count") << DocumentKind::StockCount;
    }
    void statementsDoNotGrowWithItems()
    {
        QFETCH(DocumentKind, kind);
        Execute(
            "INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) SELECT CONCAT('W', LPAD(seq, 2, '0')), seq, 100, 1 "
            "FROM seq_1_to_40");
        QList<qint64> saving;
        QList<qint64> deleting;
        for (int items : {2, 40}) {
            QStringList lines;
            for (int n = 1; n <= items; ++n)
                lines << QStringLiteral("W%1 3 1.5").arg(n, 2, 10, QLatin1Char('0'));
            AddDrafts(kind, NumberOf(kind), kHost, lines);
            qint64 before = StatementsSent();
            QCOMPARE(SaveOn(kind, kHost, "", EntrySettlement{}), NumberOf(kind));
            saving << StatementsSent() - before;
            before = StatementsSent();
            QCOMPARE(Delete(kind, {NumberOf(kind)}), QString());
            deleting << StatementsSent() - before;
        }
        QCOMPARE(saving.at(1), saving.at(0));
        QCOMPARE(deleting.at(1), deleting.at(0));
        QCOMPARE(Count("SELECT COUNT(*) FROM dzyhp WHERE kcsl = 100 AND cbj = 1"), 40);
    }

    // What a save sends, from the transaction's start to its commit: the number's series claimed
    // once (the claim itself refusing to run outside a transaction), the drafts read and locked,
    // the codes ordered, the items locked and written, the header, the lines stamped; a stock-in
    // or return paid at entry then claims its money row's series and writes the row, and the
    // supplier's account is written and read back. Around them the transaction runner's own six:
    // autocommit off, begin, savepoint, its release, commit, autocommit on. A round trip that
    // comes back fails here.
    void statementsOfASave_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("gysbh");
        QTest::addColumn<int>("statements");
        QTest::newRow("stock-in paid at entry") << DocumentKind::StockIn << "G1" << 19;
        QTest::newRow("return refunded at entry") << DocumentKind::StockOut << "G1" << 19;
        QTest::newRow("issue") << DocumentKind::StockOut << "" << 14;
        QTest::newRow("count") << DocumentKind::StockCount << "" << 14;
    }
    void statementsOfASave()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, gysbh);
        QFETCH(int, statements);
        Execute("INSERT INTO dzyhp (wpbh, wpmc, kcsl, cbj) SELECT CONCAT('W', seq), seq, 100, 1 FROM seq_1_to_3");
        AddDrafts(kind, NumberOf(kind), kHost, {"W1 3 1.5", "W2 1 2", "W1 2 1"});
        const qint64 before = StatementsSent();
        QCOMPARE(SaveOn(kind, kHost, gysbh, Way("现付")), NumberOf(kind));
        QCOMPARE(StatementsSent() - before - 1, statements); // less the count's own read
    }

    // Several documents in one delete: their lines are reversed in the order of the rows, one
    // after the other on the same items.
    void severalDocumentsInOneDelete()
    {
        AddItem("W1", "铅笔", 10, "2");
        AddDrafts(DocumentKind::StockIn, NumberOf(DocumentKind::StockIn), "H1", {"W1 10 4"});
        QCOMPARE(SaveOn(DocumentKind::StockIn, "H1", "G1", Way("挂帐")), QString("RK202605310001"));
        AddDrafts(DocumentKind::StockIn, NumberOf(DocumentKind::StockIn), "H2", {"W1 5 1"});
        QCOMPARE(SaveOn(DocumentKind::StockIn, "H2", "G2", Way("现付")), QString("RK202605310002"));
        QCOMPARE(Stock("W1"), QString("25@2.6000")); // 20 at 3, then (60 + 5) ÷ 25
        // The second first: (65 − 5) ÷ 20 = 3, then (60 − 40) ÷ 10 = 2.
        QCOMPARE(Delete(DocumentKind::StockIn, {"RK202605310002", "RK202605310001"}), QString());
        QCOMPARE(Stock("W1"), QString("10@2.0000"));
        QCOMPARE(Account("G1"), QString("0.0000/0.0000/0.0000/0.0000/0.0000/0.0000"));
        QCOMPARE(Account("G2"), QString("0.0000/0.0000/0.0000/0.0000/0.0000/0.0000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM rkinfo") + Count("SELECT COUNT(*) FROM gysyfkinfo"), 0);
    }

    // A payment or refund committed after the list was loaded, by another workstation, is taken
    // off the account with the document: the amounts are read again under the lock, not from the
    // snapshot the deleting transaction started with.
    void settledSinceLoaded_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("columns");
        QTest::newRow("payment") << DocumentKind::StockIn << "yf, wfje, fkfs";
        QTest::newRow("refund") << DocumentKind::StockOut << "yt, wtje, tkfs";
    }
    void settledSinceLoaded()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, columns);
        AddItem("W1", "铅笔", 10, "2");
        const QString number = NumberOf(kind);
        AddDrafts(kind, number, kHost, {"W1 5 20"});
        QCOMPARE(SaveOn(kind, kHost, "G1", Way("挂帐", "30")), number);
        const qint64 id = IdOf(kind, number);
        const QString header = TablesOf(kind).number.table;

        const auto settle = [&](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                return Settlement(kind == DocumentKind::StockIn ? SettlementKind::Payment
                                                                : SettlementKind::Refund,
                                  db)
                    .save(id, Settling("70"));
            });
        };
        QString loaded;
        const TransactionResult result = RunInTransaction([&] {
            loaded =
                QueryValue(
                    QStringLiteral("SELECT CONCAT_WS('/', %1) FROM %2 WHERE id = ?").arg(columns, header),
                    {id})
                    .toString();
            QVERIFY(test::RunAsWorkstations(m_database.name(), {settle})
                        .front()
                        .startsWith(kind == DocumentKind::StockIn ? "FK" : "TK"));
            DeleteRecordsById(header, {{id, number}}, Gone, Db::database(), StockDocumentReversal(kind));
        });
        QVERIFY2(result.ok(), qPrintable(result.message.text));
        QCOMPARE(loaded, QString("30.0000/70.0000/挂帐"));
        QCOMPARE(Account("G1"), QString("0.0000/0.0000/0.0000/0.0000/0.0000/0.0000"));
        QCOMPARE(Count("SELECT COUNT(*) FROM gysyfkinfo") + Count("SELECT COUNT(*) FROM gysytkinfo"), 0);
        QCOMPARE(Stock("W1"), QString("10@2.0000"));
    }

    // Two workstations delete the same document at once: one deletes it, the other finds it gone
    // and changes nothing, so its stock is reversed once; a later delete fails alike.
    void deletedTwice()
    {
        AddItem("W1", "铅笔", 10, "2");
        AddDrafts(DocumentKind::StockIn, NumberOf(DocumentKind::StockIn), kHost, {"W1 5 20"});
        QCOMPARE(SaveOn(DocumentKind::StockIn, kHost, "G1", Way("挂帐", "5")), QString("RK202605310001"));
        const qint64 id = IdOf(DocumentKind::StockIn, "RK202605310001");
        const auto remove = [id](QSqlDatabase db) {
            return test::CommitOrRefusal(db, [&] {
                DeleteRecordsById("rkd", {{id, "RK202605310001"}}, Gone, db,
                                  StockDocumentReversal(DocumentKind::StockIn, db));
                return QStringLiteral("deleted");
            });
        };
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {remove, remove});
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"deleted", "单据RK202605310001已被删除！"}));
        QCOMPARE(Stock("W1"), QString("10@2.0000"));
        QCOMPARE(Account("G1"), QString("0.0000/0.0000/0.0000/0.0000/0.0000/0.0000"));

        const TransactionResult again = RunInTransaction([&] {
            DeleteRecordsById("rkd", {{id, "RK202605310001"}}, Gone, Db::database(),
                              StockDocumentReversal(DocumentKind::StockIn));
        });
        QCOMPARE(again.message.text, QString("单据RK202605310001已被删除！"));
        QCOMPARE(Stock("W1"), QString("10@2.0000"));
        QCOMPARE(Account("G1"), QString("0.0000/0.0000/0.0000/0.0000/0.0000/0.0000"));
    }

    // A stock-in whose goods went out since (10 of 洗手液 in, 7 issued): its deletion is refused
    // naming the item and the quantities, and nothing changes, never negative stock at cost 0.
    void receiptAlreadyIssuedRefused()
    {
        AddItem("W1", "洗手液", 2, "3");
        AddItem("W2", "垃圾袋", 0, "0");
        AddDrafts(DocumentKind::StockIn, NumberOf(DocumentKind::StockIn), kHost, {"W1 10 4", "W2 200 0.5"});
        QCOMPARE(SaveOn(DocumentKind::StockIn, kHost, "G1", Way("挂帐", "5")), QString("RK202605310001"));
        AddDrafts(DocumentKind::StockOut, NumberOf(DocumentKind::StockOut), kHost, {"W1 7 3.8333"});
        QCOMPARE(SaveOn(DocumentKind::StockOut, kHost, "", EntrySettlement{}), QString("CK202605310001"));
        const QString before = Rows();
        QCOMPARE(Delete(DocumentKind::StockIn, {"RK202605310001"}),
                 QString("“洗手液”现有库存数量5，少于本入库单入库的数量10，已有部分出库，入库单不能删除！"));
        QCOMPARE(Rows(), before);
        QCOMPARE(Stock("W1"), QString("5@3.8333"));
    }

    // A failure at the last step rolls the whole deletion back: stock, lines, payments, account.
    void failureChangesNothing()
    {
        AddItem("W1", "铅笔", 10, "2");
        AddDrafts(DocumentKind::StockIn, NumberOf(DocumentKind::StockIn), kHost, {"W1 5 20"});
        QCOMPARE(SaveOn(DocumentKind::StockIn, kHost, "G1", Way("挂帐", "5")), QString("RK202605310001"));
        const QString before = Rows();
        const test::FailingTrigger refuse("rkd", test::RefusedWrite::Delete);
        QVERIFY(Delete(DocumentKind::StockIn, {"RK202605310001"}).contains("refused by test"));
        QCOMPARE(Rows(), before);
    }

    // An item locked by another workstation longer than the server waits: the deletion's own
    // refusal, nothing changed.
    void itemLockedTooLong()
    {
        AddItem("W1", "铅笔", 10, "2");
        AddDrafts(DocumentKind::StockOut, NumberOf(DocumentKind::StockOut), kHost, {"W1 5 2"});
        QCOMPARE(SaveOn(DocumentKind::StockOut, kHost, "G1", Way("挂帐")), QString("CK202605310001"));
        const QString before = Rows();
        QString error;
        QVERIFY2(Db::open(test::TestDatabase::connectionParams(m_database.name()), &error, "holder"),
                 qPrintable(error));
        QString refusal;
        {
            QSqlDatabase holder = Db::database("holder");
            QVERIFY(holder.transaction());
            QueryValue("SELECT kcsl FROM dzyhp WHERE wpbh = 'W1' FOR UPDATE", {}, holder);
            Execute("SET SESSION innodb_lock_wait_timeout = 1");
            refusal = Delete(DocumentKind::StockOut, {"CK202605310001"});
            Execute("SET SESSION innodb_lock_wait_timeout = DEFAULT");
            holder.rollback();
            holder.close();
        }
        QSqlDatabase::removeDatabase("holder");
        QCOMPARE(refusal, StockLedger::reversalLockTimeoutMessage().text);
        QCOMPARE(Rows(), before);
    }

    // After a mix of saves with every settlement at entry, later payments and refunds, and
    // deletions, each supplier's account equals the sums over its documents, and the money rows
    // add up to what the documents say is settled; checked by the mariadb client.
    void accountsReconcile()
    {
        if (mariadbClient().isEmpty())
            QSKIP("the mariadb client is not installed (scripts/packages.sh installs it)");
        AddItem("W1", "铅笔", 100, "2");
        AddItem("W2", "橡皮", 100, "1.5");
        struct Step {
            DocumentKind kind = DocumentKind::StockIn;
            const char *supplier = "";
            EntrySettlement settlement;
            QStringList lines;
        };
        const auto in = DocumentKind::StockIn;
        const auto out = DocumentKind::StockOut;
        const QList<Step> steps{
            {in, "G1", Way("现付"), {"W1 10 2.5"}},
            {in, "G1", Way("挂帐"), {"W1 3 1.1", "W2 4 10.005"}},
            {in, "G1", Way("挂帐", "7.77"), {"W2 5 3"}},
            {in, "G2", Way("挂帐", "1"), {"W1 2 8"}},
            {in, "", Way("现付"), {"W2 1 1"}},
            {out, "G1", Way("挂帐"), {"W1 2 2"}},
            {out, "G1", Way("挂帐", "0.5"), {"W2 3 1.5"}},
            {out, "G2", Way("现付"), {"W1 1 2"}},
            {out, "", {}, {"W1 1 2"}},
        };
        QStringList numbers[2];
        for (int n = 0; n < steps.size(); ++n) {
            const Step &s = steps.at(n);
            const QString host = QStringLiteral("H%1").arg(n);
            AddDrafts(s.kind, NumberOf(s.kind), host, s.lines);
            const QString number = SaveOn(s.kind, host, QString::fromUtf8(s.supplier), s.settlement);
            QVERIFY2(number.startsWith(TablesOf(s.kind).number.prefix), qPrintable(number));
            numbers[s.kind == in ? 0 : 1] << number;
        }
        const auto settle = [](SettlementKind kind, const QString &number, const char *amount) {
            const QString table = SettlementSideOf(kind).documentTable;
            const qint64 id = IdOf(
                kind == SettlementKind::Payment ? DocumentKind::StockIn : DocumentKind::StockOut, number);
            const TransactionResult result =
                RunInTransaction([&] { Settlement(kind).save(id, Settling(amount)); });
            QVERIFY2(result.ok(), qPrintable(table + number + result.message.text));
        };
        settle(SettlementKind::Payment, numbers[0].at(1), "10");
        settle(SettlementKind::Payment, numbers[0].at(1), "33.32"); // the rest: 现付
        settle(SettlementKind::Payment, numbers[0].at(2), "2");
        settle(SettlementKind::Payment, numbers[0].at(3), "3");
        settle(SettlementKind::Refund, numbers[1].at(0), "1");
        settle(SettlementKind::Refund, numbers[1].at(1), "4");
        QCOMPARE(Delete(DocumentKind::StockIn, {numbers[0].at(0), numbers[0].at(2)}), QString());
        QCOMPARE(Delete(DocumentKind::StockIn, {numbers[0].at(4)}), QString());
        QCOMPARE(Delete(DocumentKind::StockOut, {numbers[1].at(1), numbers[1].at(3)}), QString());
        settle(SettlementKind::Payment, numbers[0].at(3), "12");

        // Per supplier code, the account against its documents (a missing side counts as 0),
        // both ways round; then the money rows against the documents' settled amounts.
        const char *sql =
            "SELECT COUNT(*) FROM (SELECT k.gysbh, a.id, "
            " COALESCE(a.yfje, 0) - COALESCE(r.yfje, 0) AS d1, COALESCE(a.yf, 0) - COALESCE(r.yf, 0) AS d2,"
            " COALESCE(a.wfje, 0) - COALESCE(r.wfje, 0) AS d3, COALESCE(a.ytje, 0) - COALESCE(c.ytje, 0) AS "
            "d4,"
            " COALESCE(a.yt, 0) - COALESCE(c.yt, 0) AS d5, COALESCE(a.wtje, 0) - COALESCE(c.wtje, 0) AS d6"
            " FROM (SELECT gysbh FROM gysyfyt UNION SELECT gysbh FROM rkd WHERE gysbh <> ''"
            "       UNION SELECT gysbh FROM ckd WHERE gysbh <> '') k"
            " LEFT JOIN gysyfyt a ON a.gysbh = k.gysbh"
            " LEFT JOIN (SELECT gysbh, SUM(yfje) yfje, SUM(yf) yf, SUM(wfje) wfje FROM rkd GROUP BY gysbh) r"
            "   ON r.gysbh = k.gysbh"
            " LEFT JOIN (SELECT gysbh, SUM(ytje) ytje, SUM(yt) yt, SUM(wtje) wtje FROM ckd GROUP BY gysbh) c"
            "   ON c.gysbh = k.gysbh) t"
            " WHERE d1 <> 0 OR d2 <> 0 OR d3 <> 0 OR d4 <> 0 OR d5 <> 0 OR d6 <> 0;"
            " SELECT (SELECT COALESCE(SUM(fkje), 0) FROM gysyfkinfo) = (SELECT COALESCE(SUM(yf), 0) FROM "
            "rkd),"
            " (SELECT COALESCE(SUM(tkje), 0) FROM gysytkinfo) = (SELECT COALESCE(SUM(yt), 0) FROM ckd);"
            " SELECT CONCAT_WS('/', gysbh, yfje, yf, wfje, ytje, yt, wtje) FROM gysyfyt ORDER BY gysbh;\n";
        QProcess client;
        client.start(mariadbClient(), test::TestDatabase::clientArguments()
                                          << "--batch"
                                          << "--skip-column-names" << m_database.name());
        QVERIFY(client.waitForStarted(10000));
        client.write(sql);
        client.closeWriteChannel();
        QVERIFY(client.waitForFinished(30000));
        QVERIFY2(client.exitCode() == 0, client.readAllStandardError().constData());
        // Left: G1's second stock-in (43.32, settled later) and first return (4, 1 refunded);
        // G2's stock-in (16: 1 at entry, 3 and 12 later) and its return settled at entry.
        QCOMPARE(QString::fromUtf8(client.readAllStandardOutput()),
                 QString("0\n1\t1\n"
                         "G1/43.3200/43.3200/0.0000/4.0000/1.0000/3.0000\n"
                         "G2/16.0000/16.0000/0.0000/2.0000/2.0000/0.0000\n"));
    }
};

QTEST_GUILESS_MAIN(TestStockDocumentDeletion)
#include "tst_stockdocumentdeletion.moc"
