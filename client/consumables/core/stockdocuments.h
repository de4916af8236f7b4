// What the three stock documents (stock-in "RK", stock-out "CK", stock count "PD") share: where
// their headers, lines and numbers live, and their draft lines, which sit in the line table under
// the key DraftKey(number) (the number shown and this computer's name) until the save stamps them
// with the saved number alone, so that saved lines and any workstation's drafts never mix.
#pragma once

#include "storedtext.h"

#include "db.h"
#include "docnumbers.h"
#include "documentlinesmodel.h"
#include "numberseriesguard.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace lumora {

// The kinds are common/grid's `DocumentKind`; their line tables `LineTableOf(kind)`.
struct StockDocumentTables {
    DocSeries number; // prefix, header table and its number column
};

const StockDocumentTables &TablesOf(DocumentKind kind);

// The numbers of the money rows a save writes beside a stock-in and a return.
DocSeries PaymentSeries(); // "FK", gysyfkinfo.fkdh
DocSeries RefundSeries();  // "TK", gysytkinfo.tkdh

// Inside the save's transaction, after the number was claimed there (claimed: what DocID_Recheck
// returned, the series locked since): the header written by insert(number). A number another
// writer stored meanwhile without queuing on the series (the header's unique key) moves on to the
// next free one. Returns the number stored.
QString WriteNumberedHeader(DocumentKind kind, const QString &claimed, const QDate &day,
                            const std::function<void(const QString &number)> &insert,
                            const QSqlDatabase &db = Db::database());

// The save's locking read of its draft lines under draftKey, in `id` order: `id`, then columns
// (the kind's line columns, fixed names). Only the document's own lines are locked. Executed.
SqlQuery ReadDraftLinesToSave(DocumentKind kind, const QString &columns, const QString &draftKey,
                              const QSqlDatabase &db = Db::database());
// Its statement; one value, the draft key.
QString DraftLinesToSaveStatement(DocumentKind kind, const QString &columns);

// Stamps the document's draft lines, as ReadDraftLinesToSave locked them (lineIds), with the saved
// number, key and number alike, in one statement. A line no longer under draftKey is a failure.
void StampSavedLines(DocumentKind kind, const QList<qint64> &lineIds, const QString &draftKey,
                     const QString &number, const QSqlDatabase &db = Db::database());
// Its statement; values: the ids as a JSON array, the number twice, the draft key.
QString StampStatement(DocumentKind kind);

// Where a window puts the focus after a refusal of its checks; Partial: the partial payment or
// refund dialog opens again.
enum class DocumentField { None, Supplier, Person, Type, AddLines, Partial };

struct DocumentRefusal {
    MessageText message;
    DocumentField focus = DocumentField::None;
};

// A supplier typed but not resolved to a code: refused, a document's supplier must be known.
std::optional<DocumentRefusal> UnresolvedSupplier(const QString &gysmc, const QString &gysbh);

// The refusal of a save whose document has no draft line left.
MessageText NoLinesMessage(DocumentKind kind);

} // namespace lumora
