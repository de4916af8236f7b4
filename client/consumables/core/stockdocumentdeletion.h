// The delete of saved stock documents from their record list: what each one recorded is taken
// back (stock, cost, its payment or refund, the supplier's account) before its header goes.
#pragma once

#include "db.h"
#include "documentlinesmodel.h"
#include "recorddeletion.h"

namespace lumora {

// The work DeleteRecordsById runs on the locked headers of documents of this kind (ids of the
// header table), before it deletes them: each header is read again under its lock (its amounts as
// stored now), its saved lines (number and key alike, never a workstation's drafts) are reversed
// in the stock ledger and removed, with its payment or refund rows and its share of the supplier's
// account. Throws CheckFailed (the ledger's refusals: a lock held too long) or DbError; the whole
// delete then rolls back.
LockedRowsWork StockDocumentReversal(DocumentKind kind, const QSqlDatabase &db = Db::database());

} // namespace lumora
