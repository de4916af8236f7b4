// Payments and refunds against saved documents on the real database: what the save writes to
// the document, the money rows and the supplier's account; the refusals decided from the stored
// document under its lock; the exact amounts; and the supplier views' searches and sums.
#include "db.h"
#include "settlement.h"
#include "supplierledger.h"
#include "testdatabase.h"
#include "workstations.h"

#include <QTest>

using namespace lumora;

namespace {

// Dereferences the parse without a check, so each literal passed must parse.
Money M(const QString &text)
{
    return *Money::parse(text);
}

// Every save is dated this day, so the expected numbers all carry 20261212.
const QDate kToday(2026, 12, 12);

// Writes a stock-in header straight into rkd, bypassing the save, with the unpaid amount derived
// from total and paid. An empty code leaves the supplier name empty too. The new id is read back
// as MAX(id), which relies on these inserts running one after another on this connection.
qint64 AddStockIn(const QString &number, const QString &code, const QString &total, const QString &paid,
                  const QString &way = QStringLiteral("挂帐"),
                  const QString &date = QStringLiteral("2026-12-01"))
{
    // For example, a total of 100 with 30 paid stores 70 as unpaid.
    const QString unpaid = (M(total) - M(paid)).toSqlText();
    Execute("INSERT INTO rkd (rkdh, rkrq, gysbh, gysmc, fkfs, rklx, jsr, czy, bz, yfje, yf, wfje) "
            "VALUES (?, ?, ?, ?, ?, '采购入库', '张三', '系统管理员', '', ?, ?, ?)",
            {number, date, code, code.isEmpty() ? QString("") : "供应商" + code, way, total, paid, unpaid});
    return QueryValue("SELECT MAX(id) FROM rkd").toLongLong();
}

// Writes a return header straight into ckd, with outstanding = total − refunded; the same MAX(id)
// readback applies.
qint64 AddReturn(const QString &number, const QString &code, const QString &total, const QString &refunded,
                 const QString &way = QStringLiteral("挂帐"))
{
    const QString outstanding = (M(total) - M(refunded)).toSqlText();
    Execute(
        "INSERT INTO ckd (ckdh, ckrq, gysbh, gysmc, cklx, tkfs, ytje, yt, wtje) "
        "VALUES (?, '2026-12-02', ?, ?, '退货', ?, ?, ?, ?)",
        {number, code, code.isEmpty() ? QString("") : "供应商" + code, way, total, refunded, outstanding});
    return QueryValue("SELECT MAX(id) FROM ckd").toLongLong();
}

QString Row(const QString &sql, const QVariant &key)
{
    return QueryValue(sql, {key}).toString();
}

QString StockIn(qint64 id)
{
    // Paid, unpaid and way joined by '/', as the database prints the four-decimal columns, for
    // example "30.0000/70.0000/挂帐".
    return Row("SELECT CONCAT_WS('/', yf, wfje, fkfs) FROM rkd WHERE id = ?", id);
}

QString Return(qint64 id)
{
    return Row("SELECT CONCAT_WS('/', yt, wtje, tkfs) FROM ckd WHERE id = ?", id);
}

QString Account(const QString &code)
{
    // The supplier's six running totals in this order: payable, paid, unpaid, refundable,
    // refunded, outstanding.
    return Row("SELECT CONCAT_WS('/', yfje, yf, wfje, ytje, yt, wtje) FROM gysyfyt WHERE gysbh = ?", code);
}

QString Payments()
{
    // Every payment row in id order, ';' between rows; with no rows the aggregate is NULL and the
    // text is empty.
    return QueryValue("SELECT GROUP_CONCAT(CONCAT_WS('/', fkdh, fkrq, rklx, gysbh, fkje, jsr, czy, bz, rkdh) "
                      "ORDER BY id SEPARATOR ';') FROM gysyfkinfo")
        .toString();
}

SettlementInput Input(const QString &amount, const QString &proposed = QString())
{
    SettlementInput input;
    input.proposedNumber = proposed;
    input.day = kToday;
    input.amount = M(amount);
    // The handler carries surrounding spaces; the saved rows expect "李四", so the save trims it.
    input.jsr = QStringLiteral(" 李四 ");
    input.bz = QStringLiteral("备注");
    input.czy = QStringLiteral("系统管理员");
    return input;
}

// The save in a transaction of its own, as the dialog runs it: the number, or the refusal.
QString Save(SettlementKind kind, qint64 id, const SettlementInput &input)
{
    QString number;
    // A refusal aborts the transaction, so the returned string is either the saved number or the
    // refusal's text, never both.
    const TransactionResult result = RunInTransaction([&] { number = Settlement(kind).save(id, input); });
    return result.ok() ? number : result.message.text;
}

} // namespace

class TestSettlement : public QObject {
    Q_OBJECT
    test::TestDatabase m_database;

private slots:
    // The database is created once, emptied before each test, and dropped after the last.
    void initTestCase() { LUMORA_CREATE_TEST_DATABASE(m_database); }
    void init() { LUMORA_RESET_TEST_DATABASE(m_database); }
    void cleanupTestCase() { m_database.drop(); }

    // A refund of 500 with 200 refunded: the whole 300 settles it, 100 leaves 200 outstanding.
    void refundOfAReturn_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("account");
        QTest::addRow("whole") << "300"
                               << "500.0000/0.0000/现付"
                               << "0.0000/0.0000/0.0000/900.0000/500.0000/400.0000";
        QTest::addRow("part") << "100"
                              << "300.0000/200.0000/挂帐"
                              << "0.0000/0.0000/0.0000/900.0000/300.0000/600.0000";
    }
    void refundOfAReturn()
    {
        QFETCH(QString, amount);
        QFETCH(QString, document);
        QFETCH(QString, account);
        // The account starts at 900 refundable, 200 refunded, 700 outstanding. A refund of 300
        // makes it 500/400, and a refund of 100 makes it 300/600.
        Execute(
            "INSERT INTO gysyfyt (gysbh, gysmc, ytje, yt, wtje) VALUES ('G1', '供应商G1', 900, 200, 700)");
        const qint64 id = AddReturn("CK202612020001", "G1", "500", "200");
        // The day's first refund number: prefix, kToday and 0001.
        QCOMPARE(Save(SettlementKind::Refund, id, Input(amount)), QString("TK202612120001"));
        QCOMPARE(Return(id), document);
        QCOMPARE(Account("G1"), account);
        QCOMPARE(
            QueryValue("SELECT CONCAT_WS('/', tkdh, tkrq, cklx, gysbh, gysmc, tkje, jsr, czy, bz, ckdh) "
                       "FROM gysytkinfo")
                .toString(),
            QString("TK202612120001/2026-12-12/退货/G1/供应商G1/%1.0000/李四/系统管理员/备注/CK202612020001")
                .arg(amount));
    }

    // A payment against 100 payable with 30 paid, by amount; the supplier already has a row.
    void paymentOfAStockIn_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("account");
        // 30 + 70 pays the 100 in full, so the document becomes 现付, and the account's paid and
        // unpaid move to 370 and 630.
        QTest::addRow("whole") << "70"
                               << "FK202612120001"
                               << "100.0000/0.0000/现付"
                               << "1000.0000/370.0000/630.0000/0.0000/0.0000/0.0000";
        // The document's paid figure becomes 30 + 25.5 = 55.5 and its unpaid 44.5; the account
        // moves to 325.5 and 674.5.
        QTest::addRow("part") << "25.5"
                              << "FK202612120001"
                              << "55.5000/44.5000/挂帐"
                              << "1000.0000/325.5000/674.5000/0.0000/0.0000/0.0000";
        // A zero payment still takes a number and writes a payment row, but moves no total.
        QTest::addRow("nothing") << "0"
                                 << "FK202612120001"
                                 << "30.0000/70.0000/挂帐"
                                 << "1000.0000/300.0000/700.0000/0.0000/0.0000/0.0000";
        // One ten-thousandth above the 70 unpaid is refused, and the document and account stay as
        // seeded.
        QTest::addRow("above") << "70.0001"
                               << "本次付款金额不能超过未付金额！"
                               << "30.0000/70.0000/挂帐"
                               << "1000.0000/300.0000/700.0000/0.0000/0.0000/0.0000";
    }
    void paymentOfAStockIn()
    {
        QFETCH(QString, amount);
        QFETCH(QString, outcome);
        QFETCH(QString, document);
        QFETCH(QString, account);
        Execute(
            "INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje) VALUES ('G1', '供应商G1', 1000, 300, 700)");
        const qint64 id = AddStockIn("RK202612010001", "G1", "100", "30");
        QCOMPARE(Save(SettlementKind::Payment, id, Input(amount)), outcome);
        QCOMPARE(StockIn(id), document);
        QCOMPARE(Account("G1"), account);
        // Only a saved outcome starts with the series prefix; a refusal leaves no payment row at
        // all.
        const bool saved = outcome.startsWith("FK");
        QCOMPARE(Payments(),
                 saved
                     ? QString("FK202612120001/2026-12-12/采购入库/G1/%1/李四/系统管理员/备注/RK202612010001")
                           .arg(M(amount).toSqlText())
                     : QString());
    }

    // Without a supplier code the payment and the document are written, no account is touched;
    // a supplier without a row gets one with the document's payable, this payment and the rest.
    void accountOfThePayment()
    {
        // With no supplier, the document still goes from 0 to 30 paid and 50 unpaid.
        const qint64 none = AddStockIn("RK202612010001", "", "80", "0");
        QCOMPARE(Save(SettlementKind::Payment, none, Input("30")), QString("FK202612120001"));
        QCOMPARE(StockIn(none), QString("30.0000/50.0000/挂帐"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfyt").toInt(), 0);

        const qint64 first = AddStockIn("RK202612010002", "G2", "100", "10");
        QCOMPARE(Save(SettlementKind::Payment, first, Input("40")), QString("FK202612120002"));
        // The new row takes the document's 100 as payable but only this payment's 40 as paid; the
        // earlier 10 shows only in unpaid, 100 − 10 − 40 = 50.
        QCOMPARE(Account("G2"), QString("100.0000/40.0000/50.0000/0.0000/0.0000/0.0000"));

        const qint64 refund = AddReturn("CK202612020001", "", "60", "0");
        // The full 60 settles the return as 现付 and writes a refund row, while the account table
        // keeps only G2's row.
        QCOMPARE(Save(SettlementKind::Refund, refund, Input("60")), QString("TK202612120001"));
        QCOMPARE(Return(refund), QString("60.0000/0.0000/现付"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysytkinfo").toInt(), 1);
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfyt").toInt(), 1);
    }

    // Decided from the stored document: settled, or gone, since the list was read.
    void refusedAsStored()
    {
        const qint64 paid = AddStockIn("RK202612010001", "G1", "100", "100", "现付");
        // Already settled is refused even for an amount of 0.
        QCOMPARE(Save(SettlementKind::Payment, paid, Input("0")), QString("该笔入库单已经付过款了！"));
        const qint64 refunded = AddReturn("CK202612020001", "G1", "100", "100", "现付");
        QCOMPARE(Save(SettlementKind::Refund, refunded, Input("0")), QString("该笔出库单已经退过款了！"));
        const qint64 open = AddReturn("CK202612020002", "G1", "100", "40");
        // 60 remains outstanding, so 60.0001 is refused.
        QCOMPARE(Save(SettlementKind::Refund, open, Input("60.0001")),
                 QString("本次退款金额不能超过未退金额！"));
        // With the row gone, the same id gets the missing-document refusal rather than the settled
        // one.
        Execute("DELETE FROM rkd");
        QCOMPARE(Save(SettlementKind::Payment, paid, Input("0")),
                 QString("该笔入库单已经不存在，不能付款！"));
        // No refusal above left any row in the payment, refund or account tables.
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfkinfo").toInt() +
                     QueryValue("SELECT COUNT(*) FROM gysytkinfo").toInt() +
                     QueryValue("SELECT COUNT(*) FROM gysyfyt").toInt(),
                 0);
    }

    // An unpaid amount of more than two decimals is paid in full and marked settled.
    void exactAmountSettles()
    {
        // The total has three decimals, so rounding it to two would leave or overpay 0.005.
        const qint64 id = AddStockIn("RK202612010001", "G1", "10.005", "0");
        const Settlement payment(SettlementKind::Payment);
        const SettlementDocument document = *payment.read(id);
        QCOMPARE(document.remainder, M("10.005"));
        // The display text must carry all of 10.005 for the field check to accept it as no more
        // than what remains.
        QVERIFY(!payment.amountOnExit(document.remainder.toDisplayText(), document.remainder).refused());
        QCOMPARE(Save(SettlementKind::Payment, id, Input(document.remainder.toDisplayText())),
                 QString("FK202612120001"));
        // Stored exactly as 10.0050 and marked 现付, with nothing left unpaid.
        QCOMPARE(StockIn(id), QString("10.0050/0.0000/现付"));
        QCOMPARE(QueryValue("SELECT fkje FROM gysyfkinfo").toString(), QString("10.0050"));
        // The confirmation quotes the typed amount as typed and shows what remains to two
        // decimals.
        QCOMPARE(payment.question("10.005", Money()),
                 QString("本次付款【10.005】元，剩余【0.00】元未付，是否确认？"));
    }

    // Two workstations paying the last 70 at once: one pays, the other is refused as settled.
    void twoWorkstationsPayTheLastAmount()
    {
        const qint64 id = AddStockIn("RK202612010001", "G1", "100", "30");
        // Each workstation runs the save on its own connection; CommitOrRefusal yields the number
        // or the refusal text.
        const auto pay = [id](QSqlDatabase db) {
            return test::CommitOrRefusal(
                db, [db, id] { return Settlement(SettlementKind::Payment, db).save(id, Input("70")); });
        };
        QStringList outcomes = test::RunAsWorkstations(m_database.name(), {pay, pay});
        // The order in which the two finish varies, so the outcomes are sorted before comparing.
        outcomes.sort();
        QCOMPARE(outcomes, (QStringList{"FK202612120001", "该笔入库单已经付过款了！"}));
        QCOMPARE(StockIn(id), QString("100.0000/0.0000/现付"));
        // G1 had no row, so the single successful payment creates it: payable 100, paid 70, unpaid
        // 0.
        QCOMPARE(Account("G1"), QString("100.0000/70.0000/0.0000/0.0000/0.0000/0.0000"));
        QCOMPARE(QueryValue("SELECT COUNT(*) FROM gysyfkinfo").toInt(), 1);
    }

    // A number taken since it was proposed moves on; a payment saved with its stock-in counts.
    void numberMovesOnWhenTaken()
    {
        const qint64 id = AddStockIn("RK202612010001", "G1", "100", "0");
        // A payment row inserted outside the save already holds the day's first number.
        Execute("INSERT INTO gysyfkinfo (fkdh, fkrq, rkdh, fkje) VALUES ('FK202612120001', '2026-12-12', "
                "'RK0', 5)");
        // The first save is proposed 0001, finds it taken and saves as 0002. The second is
        // proposed 0002, which the first save took, and saves as 0003.
        QCOMPARE(Save(SettlementKind::Payment, id, Input("10", "FK202612120001")), QString("FK202612120002"));
        QCOMPARE(Save(SettlementKind::Payment, id, Input("10", "FK202612120002")), QString("FK202612120003"));
        // The next proposal skips both saved payments.
        QCOMPARE(DocID_Add(SettlementSideOf(SettlementKind::Payment).series, kToday).value_or(QString()),
                 QString("FK202612120004"));
    }

    // Leaving the amount field: empty is 0, text or a sign is no amount, more than remains is refused.
    void amountOnExit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        // Blank input is read as 0 and passes.
        QTest::addRow("empty") << " "
                               << "0"
                               << "";
        // Exactly the 70.005 remaining passes; one ten-thousandth more gets the refund's refusal.
        QTest::addRow("all") << "70.005"
                             << "70.005"
                             << "";
        QTest::addRow("above") << "70.0051"
                               << "70.0051"
                               << "本次退款金额不能超过未退金额！";
        // Letters and a minus sign both get the not-money refusal, and the text is left as typed.
        QTest::addRow("letters") << "7a"
                                 << "7a"
                                 << "输入的不是货币型数据！请检查。";
        QTest::addRow("negative") << "-1"
                                  << "-1"
                                  << "输入的不是货币型数据！请检查。";
    }
    void amountOnExit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        const ExitCheckOutcome outcome = Settlement(SettlementKind::Refund).amountOnExit(typed, M("70.005"));
        QCOMPARE(outcome.text, text);
        QCOMPARE(outcome.refusal ? outcome.refusal->text : QString(), refusal);
    }

    // Each field of the payables' search, fuzzy and exact; dates inclusive; typed "'", "%" and
    // "_" match themselves.
    void searchEachField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QStringList>("found");
        // The field index follows the row names: 0 number, 1 dates, 2 code, 3 name, 4 way, 5 type,
        // 6 handler, 7 operator, 8 remark. Fuzzy finds "0002" inside a number, while exact needs
        // the whole number.
        QTest::addRow("number fuzzy") << 0 << "0002" << false << QStringList{"RK202612010002"};
        QTest::addRow("number exact part") << 0 << "0002" << true << QStringList{};
        QTest::addRow("number exact") << 0 << "RK202612010002" << true << QStringList{"RK202612010002"};
        // From 12-01 to 12-03 keeps both end days and drops 0002, which is dated 11-30.
        QTest::addRow("dates inclusive")
            << 1 << "" << true << QStringList{"RK202612030003", "RK202612010001"};
        QTest::addRow("code") << 2 << "G2" << false << QStringList{"RK202612030003", "RK202612010002"};
        QTest::addRow("name exact") << 3 << "供应商G1" << true << QStringList{"RK202612010001"};
        QTest::addRow("way on account")
            << 4 << "挂帐" << true << QStringList{"RK202612030003", "RK202612010001"};
        // Fuzzy "退回" matches 退回入库 only, not 采购入库.
        QTest::addRow("type") << 5 << "退回" << false << QStringList{"RK202612010002"};
        QTest::addRow("handler") << 6 << "王" << false << QStringList{"RK202612030003"};
        // "管理" falls inside 系统管理员 on all three. The order shows the list runs by descending
        // number, not by date.
        QTest::addRow("operator") << 7 << "管理" << false
                                  << QStringList{"RK202612030003", "RK202612010002", "RK202612010001"};
        // As wildcards, "50%" would also match "5000" and "a_b" would match "axb"; each finding
        // one row proves the characters are matched literally.
        QTest::addRow("remark quote") << 8 << "o'k" << false << QStringList{"RK202612010001"};
        QTest::addRow("remark percent") << 8 << "50%" << false << QStringList{"RK202612010002"};
        QTest::addRow("remark underscore") << 8 << "a_b" << false << QStringList{"RK202612030003"};
        // A blank value gives no condition at all, so even 0002, outside the dates, is listed.
        QTest::addRow("empty value") << 8 << " " << true
                                     << QStringList{"RK202612030003", "RK202612010002", "RK202612010001"};
    }
    void searchEachField()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(bool, exact);
        QFETCH(QStringList, found);
        AddStockIn("RK202612010001", "G1", "10", "0", "挂帐", "2026-12-01");
        AddStockIn("RK202612010002", "G2", "10", "10", "现付", "2026-11-30");
        AddStockIn("RK202612030003", "G2", "10", "0", "挂帐", "2026-12-03");
        // The doubled quote in the SQL literal stores o'k.
        Execute("UPDATE rkd SET bz = 'o''k 5000 axb' WHERE rkdh = 'RK202612010001'");
        Execute("UPDATE rkd SET bz = '50% off 5000', rklx = '退回入库' WHERE rkdh = 'RK202612010002'");
        Execute("UPDATE rkd SET bz = 'a_b', jsr = '王五' WHERE rkdh = 'RK202612030003'");
        const SqlCondition condition =
            LedgerSearchCondition(SettlementKind::Payment, field, value, QDate(2026, 12, 1),
                                  QDate(2026, 12, 3), exact ? TextMatch::Exact : TextMatch::Fuzzy);
        const SupplierLedger &ledger = SupplierLedgerOf(SettlementKind::Payment);
        // WHERE is added only for a non-empty condition, and its values are bound in order.
        SqlQuery query(ledger.listSelect + (condition.isEmpty() ? QString() : " WHERE " + condition.sql) +
                       ledger.listOrder);
        for (const QVariant &bound : condition.values)
            query.bind(bound);
        query.exec();
        QStringList listed;
        while (query.next())
            listed << query.text(0);
        QCOMPARE(listed, found);
    }

    // The refunds' search takes its own columns.
    void refundSearchColumns()
    {
        AddReturn("CK202612020001", "G1", "10", "0");
        // A return with no supplier, no way and zero totals, which the way search must not match.
        AddReturn("CK202612020002", "", "0", "0", "");
        const SqlCondition condition =
            LedgerSearchCondition(SettlementKind::Refund, 4, "挂帐", {}, {}, TextMatch::Exact);
        // The exact way condition binds one value, matched against the returns' own way column in
        // ckd.
        QCOMPARE(QueryValue("SELECT GROUP_CONCAT(ckdh) FROM ckd WHERE " + condition.sql,
                            {condition.values.value(0)})
                     .toString(),
                 QString("CK202612020001"));
    }

    // A document's lines are its saved ones: another workstation's draft under the same number
    // is not among them.
    void linesAreTheSavedOnes()
    {
        AddStockIn("RK202612010001", "G1", "10", "0");
        // Both lines share the document number. Only W1's rkid_bak equals it; W2's carries a
        // workstation suffix, marking a draft.
        Execute("INSERT INTO rkinfo (rkdh, wpbh, sl, rkid_bak) VALUES "
                "('RK202612010001', 'W1', 1, 'RK202612010001'), ('RK202612010001', 'W2', 2, "
                "'RK202612010001PC-2')");
        const SqlCondition condition = LedgerLinesCondition(SettlementKind::Payment, "RK202612010001");
        const SupplierLedger &ledger = SupplierLedgerOf(SettlementKind::Payment);
        SqlQuery query(ledger.linesSelect + " WHERE " + condition.sql + ledger.linesOrder,
                       {condition.values.value(0)});
        query.exec();
        QVERIFY(query.next());
        QCOMPARE(query.value("wpbh").toString(), QString("W1"));
        // The supplier name comes from the document header, not from the line.
        QCOMPARE(query.value("gysmc").toString(), QString("供应商G1"));
        QVERIFY(!query.next());
    }

    void settledSums()
    {
        // A document with no payments sums to zero Money.
        QCOMPARE(SettledSum(SettlementKind::Payment, "RK1"), Money());
        Execute(
            "INSERT INTO gysyfkinfo (fkdh, rkdh, fkje) VALUES ('FK1', 'RK1', 1.25), ('FK2', 'RK1', 2.005), "
            "('FK3', 'RK2', 9)");
        Execute("INSERT INTO gysytkinfo (tkdh, ckdh, tkje) VALUES ('TK1', 'CK1', 4)");
        // 1.25 + 2.005 = 3.255 exactly; RK2's 9 is not counted, and refunds are summed from their
        // own table.
        QCOMPARE(SettledSum(SettlementKind::Payment, "RK1"), M("3.255"));
        QCOMPARE(SettledSum(SettlementKind::Refund, "CK1"), M("4"));
    }

    // The running totals per supplier, by exact name only.
    void balancesByExactName()
    {
        // Two suppliers share 甲公司, a third name only begins with it, and a fourth holds a quote.
        Execute("INSERT INTO gysyfyt (gysbh, gysmc, yfje, ytje) VALUES ('G1', '甲公司', 10, 1), ('G2', "
                "'甲公司', 5, 0), "
                "('G3', '甲公司分部', 7, 0), ('G4', 'o''k', 3, 0)");
        const auto listed = [](const QString &name) {
            const SqlCondition condition = SupplierBalances::ByName(name);
            SqlQuery query(SupplierBalances::Select() +
                           (condition.isEmpty() ? QString() : " WHERE " + condition.sql) +
                           SupplierBalances::Order());
            for (const QVariant &bound : condition.values)
                query.bind(bound);
            query.exec();
            QStringList rows;
            while (query.next())
                rows << query.text(0) + "=" + query.money(2).toDisplayText();
            return rows;
        };
        // The name is trimmed and matched whole, so "甲" finds nothing and an empty name lists
        // every supplier by code.
        QCOMPARE(listed(" 甲公司 "), (QStringList{"G1=10", "G2=5"}));
        QCOMPARE(listed("甲"), QStringList{});
        QCOMPARE(listed("o'k"), QStringList{"G4=3"});
        QCOMPARE(listed(""), (QStringList{"G1=10", "G2=5", "G3=7", "G4=3"}));
    }
};

QTEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"
