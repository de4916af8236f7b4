// The pick list of a stock document: the items picked from the catalogue, kept in the scratch
// file (temprkwp for stock-in and stock-out, tempkcpd for the stock count) until the operator
// confirms them; then copied, in one transaction, into the document's line table as its draft
// lines. Pick rows are addressed by their scratch `id`.
#pragma once

#include "db.h"
#include "messagekind.h"
#include "documentlinesmodel.h"
#include "money.h"
#include "scratchdb.h"

#include <QList>
#include <QString>

#include <optional>

namespace lumora {

// temprkwp or tempkcpd.
QString PickTableOf(DocumentKind kind);

// A stock-in or stock-out pick: the amount is always sl × dj.
struct QuantityPick {
    QString wpbh, wpmc, txm, ggxh, dw;
    Money dj;
    int sl = 1;
};

// What a counted quantity makes of an item's figures: the cost price as the line keeps it (two
// decimals, halves away from zero), the difference against the book stock and its amount.
struct CountFigures {
    Money cbj;
    int yksl = 0;
    Money ykje;
};
// nullopt when the difference leaves 32 bits or its amount what a line can hold.
std::optional<CountFigures> CountLineFigures(Money cost, int kcsl, qint64 pdsl);
// Why CountLineFigures gave nothing: the difference beyond a whole number, or its amount too large.
MessageText CountLineRefusal(int kcsl, qint64 pdsl);

// A stock-count pick; cbj, yksl and ykje as CountLineFigures gives them.
struct CountPick {
    QString wpbh, wpmc, txm, ggxh, dw, wpfl;
    Money cbj;
    int kcsl = 0;
    int pdsl = 0;
    int yksl = 0;
    Money ykje;
};

// The amount of a quantity line, exact; nullopt beyond what a line can hold (LineAmountTooLarge).
std::optional<Money> LineAmount(Money dj, qint64 sl);

// What happens when a picker is asked to close, from whether its OK was the last of its two
// buttons pressed (PickConfirmed) and whether picks are listed.
enum class PickCloseStep {
    Close,     // nothing picked and nothing confirmed: close, copy nothing
    AskToKeep, // ask whether to keep the picks: Yes copies, No drops them, Cancel stays open
    Copy,      // confirmed: copy the picks, then close
};
PickCloseStep PickConfirmedDecision(bool pickConfirmed, bool hasPicks);

namespace ItemPicks {

// Each throws DbError; scratch is the scratch file's connection.
qint64 Add(const QuantityPick &pick, const QSqlDatabase &scratch = TempDb());
qint64 Add(const CountPick &pick, const QSqlDatabase &scratch = TempDb());
QuantityPick Quantity(qint64 id, const QSqlDatabase &scratch = TempDb());
CountPick Count(qint64 id, const QSqlDatabase &scratch = TempDb());
// A picked row's price and quantity; its amount follows.
void SetQuantity(qint64 id, Money dj, int sl, const QSqlDatabase &scratch = TempDb());
// A counted row's counted quantity with the difference and its amount.
void SetCount(qint64 id, int pdsl, int yksl, Money ykje, const QSqlDatabase &scratch = TempDb());
void Remove(DocumentKind kind, qint64 id, const QSqlDatabase &scratch = TempDb());
void Clear(DocumentKind kind, const QSqlDatabase &scratch = TempDb());
int RowCount(DocumentKind kind, const QSqlDatabase &scratch = TempDb());
// The quantity of one item on the stock-in/stock-out pick list.
qint64 PickedQuantity(const QString &wpbh, const QSqlDatabase &scratch = TempDb());

} // namespace ItemPicks

// The quantity of one item on a document's draft lines under draftKey.
qint64 DraftQuantity(DocumentKind kind, const QString &wpbh, const QString &draftKey,
                     const QSqlDatabase &db = Db::database());

// What a stock-out may still issue of an item: its stock, plus the quantity of the row being
// edited (which is counted again), less what the pick list and the document's draft lines hold.
struct IssueAvailability {
    qint64 kcsl = 0;
    qint64 ownQuantity = 0; // the edited pick row's own quantity; 0 when picking
    qint64 picked = 0;      // P: on the pick list
    qint64 drafted = 0;     // D: on the document's draft lines
    qint64 available() const { return kcsl + ownQuantity - picked - drafted; }
};
IssueAvailability ReadIssueAvailability(const QString &wpbh, qint64 kcsl, qint64 ownQuantity,
                                        const QString &draftKey, const QSqlDatabase &scratch = TempDb(),
                                        const QSqlDatabase &db = Db::database());

// Copies every pick row, in picking order, into the document's line table as draft lines
// carrying number and draftKey, in one transaction on db; the pick list is emptied with the
// commit. A failure rolls the copy back and keeps the picks; the result carries its message.
TransactionResult CopyPicksToDraftLines(DocumentKind kind, const QString &number, const QString &draftKey,
                                        const QSqlDatabase &scratch = TempDb(),
                                        const QSqlDatabase &db = Db::database());

} // namespace lumora
