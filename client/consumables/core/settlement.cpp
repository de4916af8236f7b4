/*
 * Carries out the later settlement of a saved stock-in or return against its supplier, for either
 * twin. SettlementSideOf builds each twin's table, column and message names once from a few
 * fragments, and Settlement keeps a reference to one set along with its database. The window
 * checks the amount with amountOnExit and shows question. Then save, inside the caller's
 * transaction, rereads the document under lock, writes the money row, changes the supplier's
 * account and updates the document. Table and column names come only from the fixed sides, while
 * figures are passed as bound values.
 */
#include "settlement.h"

#include "amountlimits.h"
#include "stockdocuments.h"
#include "supplieraccount.h"

namespace lumora {

namespace {

const QString kOnAccount = QStringLiteral("挂帐");
const QString kSettled = QStringLiteral("现付");

// The twins' names follow one pattern: stock-in "rk" settled by "f" (付), stock-out "ck" by "t"
// (退): rkd.rkdh, rkrq, rklx, yfje, yf, wfje, fkfs; gysyfkinfo.fkdh, fkrq, fkje; prefix "FK".
SettlementSide Side(SettlementKind kind, const QString &stock, const QString &settle, const QString &verb,
                    const QString &document)
{
    SettlementSide s;
    s.kind = kind;
    s.documentTable = stock + u'd';
    s.numberColumn = stock + QStringLiteral("dh");
    s.dateColumn = stock + QStringLiteral("rq");
    s.typeColumn = stock + QStringLiteral("lx");
    s.totalColumn = u'y' + settle + QStringLiteral("je");
    s.settledColumn = u'y' + settle;
    s.remainderColumn = u'w' + settle + QStringLiteral("je");
    s.wayColumn = settle + QStringLiteral("kfs");
    s.moneyTable = QStringLiteral("gysy") + settle + QStringLiteral("kinfo");
    s.moneyNumberColumn = settle + QStringLiteral("kdh");
    s.moneyDateColumn = settle + QStringLiteral("krq");
    s.moneyAmountColumn = settle + QStringLiteral("kje");
    s.series = kind == SettlementKind::Payment ? PaymentSeries() : RefundSeries(); // shared with the entry
    s.word = verb + u'款';
    s.remainderWord = u'未' + verb;
    // "该笔入库单已经付过款了！", "本次付款金额不能超过未付金额！" and their twins.
    s.alreadySettled = QStringLiteral("该笔%1单已经%2过款了！").arg(document, verb);
    s.documentGone = QStringLiteral("该笔%1单已经不存在，不能%2款！").arg(document, verb);
    s.aboveRemainder = QStringLiteral("本次%1款金额不能超过未%1金额！").arg(verb);
    s.emptyAmount = QStringLiteral("请填写本次%1款金额！").arg(verb);
    s.done = QStringLiteral("本次%1款操作成功！").arg(verb);
    return s;
}

} // namespace

const SettlementSide &SettlementSideOf(SettlementKind kind)
{
    static const SettlementSide payment =
        Side(SettlementKind::Payment, QStringLiteral("rk"), QStringLiteral("f"), QStringLiteral("付"),
             QStringLiteral("入库"));
    static const SettlementSide refund =
        Side(SettlementKind::Refund, QStringLiteral("ck"), QStringLiteral("t"), QStringLiteral("退"),
             QStringLiteral("出库"));
    // Both sides are static and built on the first call, so the reference Settlement keeps stays
    // valid after this returns.
    return kind == SettlementKind::Payment ? payment : refund;
}

Settlement::Settlement(SettlementKind kind, QSqlDatabase db)
    : m_side(SettlementSideOf(kind)), m_db(std::move(db))
{
}

std::optional<SettlementDocument> Settlement::read(qint64 id, bool locking) const
{
    const SettlementSide &s = m_side;
    // The select list's order fixes the indexes read below, from 0 for id to 9 for the remainder.
    // With locking, FOR UPDATE is appended, so save sees the latest commit and holds the row until
    // its transaction ends.
    SqlQuery query(
        QStringLiteral("SELECT id, %1, %2, gysbh, gysmc, %3, %4, %5, %6, %7 FROM %8 WHERE id = ?%9")
            .arg(s.numberColumn, s.dateColumn, s.typeColumn, s.wayColumn, s.totalColumn, s.settledColumn,
                 s.remainderColumn, s.documentTable, locking ? QStringLiteral(" FOR UPDATE") : QString()),
        {id}, m_db);
    query.exec();
    if (!query.next())
        return std::nullopt;
    SettlementDocument d;
    d.id = query.value(0).toLongLong();
    d.number = query.text(1);
    d.date = query.text(2);
    d.gysbh = query.text(3);
    d.gysmc = query.text(4);
    d.type = query.text(5);
    d.way = query.text(6);
    d.total = query.money(7);
    d.settled = query.money(8);
    d.remainder = query.money(9);
    return d;
}

std::optional<Money> Settlement::ParseAmount(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Only digits and points pass. A minus sign, comma or inner space makes the text no amount
    // here, which is how negative amounts are refused.
    for (const QChar c : trimmed)
        if (!c.isDigit() && c != u'.')
            return std::nullopt;
    return Money::parse(trimmed);
}

ExitCheckOutcome Settlement::amountOnExit(const QString &text, Money remainder) const
{
    ExitCheckOutcome outcome = CurrencyCheckOnExit(text);
    if (outcome.refused())
        return outcome;
    // What is parsed is the currency check's resulting text, not the raw input, so a text that
    // check accepts can still be refused here, for instance as negative.
    const std::optional<Money> amount = ParseAmount(outcome.text);
    if (!amount)
        outcome.refusal = MessageText{
            QStringLiteral("提示"), QStringLiteral("输入的不是货币型数据！请检查。"), MessageIcon::Critical};
    else if (*amount > remainder)
        outcome.refusal = HintMessage(m_side.aboveRemainder);
    return outcome;
}

QString Settlement::question(const QString &amountText, Money remaining) const
{
    // For a payment with " 30 " typed and 70 remaining, this gives 本次付款【30】元，剩余【70.00】元未付，是否确认？
    // The typed text is shown trimmed, not reformatted.
    return QStringLiteral("本次%1【%2】元，剩余【%3】元%4，是否确认？")
        .arg(m_side.word, amountText.trimmed(), remaining.toText(2), m_side.remainderWord);
}

QString Settlement::save(qint64 documentId, const SettlementInput &input) const
{
    const SettlementSide &s = m_side;
    // The document is read under the lock, so every check below judges the stored row rather than
    // the list the window showed.
    const std::optional<SettlementDocument> document = read(documentId, true);
    if (!document)
        throw CheckFailed(HintMessage(s.documentGone));
    // Another workstation may have settled it since the list was read.
    if (document->way != kOnAccount)
        throw CheckFailed(HintMessage(s.alreadySettled));
    // A negative amount is refused with the same words as one above the remainder.
    if (input.amount > document->remainder || input.amount < Money())
        throw CheckFailed(HintMessage(s.aboveRemainder));
    // Stored figures another program wrote may not add up: refused rather than wrapped.
    const std::optional<Money> settled = document->settled.plus(input.amount);
    if (!settled)
        throw CheckFailed(SettledAmountTooLarge());

    // The number is checked only after the refusals above. It may come back different from the
    // proposed one, and that returned number is what is written and returned.
    const QString number = DocID_Recheck(s.series, input.proposedNumber, input.day, m_db);
    // The money row copies the document's type, supplier and number. The twin's type column name
    // (rklx or cklx) is used in the money table as well.
    Execute(QStringLiteral("INSERT INTO %1 (%2, %3, %4, gysbh, gysmc, %5, jsr, czy, bz, %6) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(s.moneyTable, s.moneyNumberColumn, s.moneyDateColumn, s.typeColumn, s.moneyAmountColumn,
                     s.numberColumn),
            {number, input.day.toString(QStringLiteral("yyyy-MM-dd")), document->type, document->gysbh,
             document->gysmc, input.amount.toSqlText(), input.jsr.trimmed(), input.czy, input.bz.trimmed(),
             document->number},
            m_db);

    // For example, a remainder of 100 and an amount of 30 leave 70, the settled amount grows by 30
    // and the way stays 挂帐. An amount of 100 leaves zero, and the way becomes 现付.
    const Money remaining = document->remainder - input.amount;
    SupplierAccountChange account;
    account.gysbh = document->gysbh;
    account.gysmc = document->gysmc;
    if (s.kind == SettlementKind::Payment) {
        // whenNew carries the full figures (the document's total, this amount and what remains).
        // added carries the changes: the amount onto the settled figure and the amount taken off
        // the outstanding one, with the total untouched.
        account.whenNew = {document->total, input.amount, remaining, {}, {}, {}};
        account.added = {{}, input.amount, -input.amount, {}, {}, {}};
    } else {
        // The refund twin puts the same figures in the last three places instead of the first
        // three.
        account.whenNew = {{}, {}, {}, document->total, input.amount, remaining};
        account.added = {{}, {}, {}, {}, input.amount, -input.amount};
    }
    ChangeSupplierAccount(account, m_db);

    // The document is updated last, on the row that read locked at the start of save.
    ExecuteOneRow(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE id = ?")
                      .arg(s.documentTable, s.settledColumn, s.remainderColumn, s.wayColumn),
                  {settled->toSqlText(), remaining.toSqlText(),
                   remaining.isZero() ? kSettled : document->way, documentId},
                  m_db);
    return number;
}

} // namespace lumora
