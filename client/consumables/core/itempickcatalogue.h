// What a pick list reads of the shared database: the catalogue it picks from (its search and
// the count's "only in stock" filter), the catalogue row of a picked item, and the stock-in
// history of one item.
#pragma once

#include "db.h"
#include "documentlinesmodel.h"
#include "money.h"
#include "sqlcondition.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

// The catalogue rows a picker lists: `id` and the columns of its grid.
QString PickCatalogueSelect(DocumentKind kind);

// The six condition fields of a picker, in the order the condition is built.
struct PickSearchInput {
    QString wpfl{};
    QString wpbh{};
    QString wpmc{};
    QString pyjm{};
    QString txm{};
    QString ggxh{};
};
// Each filled field as "contains" (bound, "%", "_" and "\" matching themselves), joined by AND;
// empty: the whole catalogue.
SqlCondition PickCatalogueCondition(const PickSearchInput &input);
// The items with stock.
SqlCondition InStockCondition();

// The catalogue row of an item, as the line dialog shows it.
struct CatalogueItem {
    QString wpbh, wpmc, txm, wpfl, ggxh, dw, cd;
    Money ysdj;
    Money cbj;
    int kcsl = 0;
    int kcsx = 0;
};
// The first item by `id` with this code; nullopt when none. Throws DbError.
std::optional<CatalogueItem> CatalogueItemByCode(const QString &wpbh,
                                                 const QSqlDatabase &db = Db::database());
// The item of a catalogue row. Throws DbError.
std::optional<CatalogueItem> CatalogueItemById(qint64 id, const QSqlDatabase &db = Db::database());

namespace StockInHistory {

// How many stock-in lines carry the item, drafts included. Throws DbError.
int LineCount(const QString &wpbh, const QSqlDatabase &db = Db::database());
// The saved stock-in lines of an item with their documents, in document order; supplierName
// narrows to the suppliers whose name contains it (trimmed; empty: all).
QString Select();
SqlCondition Condition(const QString &wpbh, const QString &supplierName);
QString Order();
// The supplier names the filter offers, in `id` order. Throws DbError.
QStringList SupplierNames(const QSqlDatabase &db = Db::database());

} // namespace StockInHistory

} // namespace lumora
