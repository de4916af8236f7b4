// The supplier field of the stock documents, left with a typed text: the suppliers it names.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QString>

namespace lumora {

struct SupplierMatch {
    QString code; // gyszl.bh
    QString name; // gyszl.mc
};

// The suppliers whose initials contain text or whose name is text, in `id` order; two at most,
// which is enough to tell one from several. Bound and LIKE-escaped. Throws DbError.
QList<SupplierMatch> SuppliersMatching(const QString &text, const QSqlDatabase &db = Db::database());

// The two refusals of the field: nobody matches, or several do (the picker must choose).
MessageText UnknownSupplierMessage();
MessageText SeveralSuppliersMessage();

} // namespace lumora
