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

// Inside the save's transaction: the header's number, re-checked under the series' lock and moved
// on until free (DocID_Recheck), then the header written by insert(number). A number another
// writer stored meanwhile (the header's unique key) moves on to the next free one. Returns the
// number stored.
QString WriteNumberedHeader(DocumentKind kind, const QString &proposed, const QDate &day,
                            const std::function<void(const QString &number)> &insert,
                            const QSqlDatabase &db = Db::database());

// Stamps the document's draft lines with the saved number, key and number alike; returns the
// lines stamped.
int StampSavedLines(DocumentKind kind, const QString &draftKey, const QString &number,
                    const QSqlDatabase &db = Db::database());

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
