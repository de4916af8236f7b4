#include "stockdocumentdeletion.h"

namespace lumora {

LockedRowsWork StockDocumentReversal(DocumentKind kind, const QSqlDatabase &db)
{
    Q_UNUSED(kind);
    Q_UNUSED(db);
    return [](const QList<RecordToDelete> &) {};
}

} // namespace lumora
