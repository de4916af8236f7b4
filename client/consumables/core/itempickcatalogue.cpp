/*
 * Builds the SQL that a pick list runs against the shared database. It covers the select and the
 * bound search condition for the picker grid, the lookup of one catalogue row by code or by id,
 * and the stock-in history of one item. Selects, conditions and orders are returned as separate
 * pieces for the caller to join. The two row lookups share one column list through ItemWhere,
 * which reads those columns by position.
 */
#include "itempickcatalogue.h"

#include "searchcriteria.h"

namespace lumora {

namespace {

// The text already ends in FROM dzyhp, so ItemWhere only appends a WHERE clause. Column 0 is id
// and is selected but never read.
const QString kItemColumns =
    QStringLiteral("id, wpbh, wpmc, txm, wpfl, ggxh, dw, cd, ysdj, cbj, kcsl, kcsx FROM dzyhp");

std::optional<CatalogueItem> ItemWhere(const QString &condition, const QVariant &value,
                                       const QSqlDatabase &db)
{
    // ORDER BY id LIMIT 1 makes a code shared by several rows resolve to the row with the lowest
    // id.
    SqlQuery row(QStringLiteral("SELECT ") + kItemColumns + QStringLiteral(" WHERE ") + condition +
                     QStringLiteral(" ORDER BY id LIMIT 1"),
                 {value}, db);
    row.exec();
    if (!row.next())
        return std::nullopt;
    CatalogueItem item;
    // Indexes start at 1 because column 0 is id, and each index must match its place in
    // kItemColumns.
    item.wpbh = row.text(1);
    item.wpmc = row.text(2);
    item.txm = row.text(3);
    item.wpfl = row.text(4);
    item.ggxh = row.text(5);
    item.dw = row.text(6);
    item.cd = row.text(7);
    item.ysdj = row.money(8);
    item.cbj = row.money(9);
    item.kcsl = row.integer(10);
    item.kcsx = row.integer(11);
    return item;
}

} // namespace

QString PickCatalogueSelect(DocumentKind kind)
{
    // The count's grid shows the cost price cbj and the book stock. Every other kind shows the
    // unit price, stock limits and note instead.
    if (kind == DocumentKind::StockCount)
        return QStringLiteral("SELECT id, wpbh, wpmc, txm, wpfl, ggxh, dw, cbj, kcsl FROM dzyhp");
    return QStringLiteral(
        "SELECT id, wpbh, wpmc, txm, wpfl, ggxh, dw, kcsl, ysdj, cd, kcsx, kcxx, bz FROM dzyhp");
}

SqlCondition PickCatalogueCondition(const PickSearchInput &input)
{
    // The column list names the columns the criteria may use; each text call then adds its field
    // to the condition.
    SearchCriteria criteria({QStringLiteral("wpfl"), QStringLiteral("wpbh"), QStringLiteral("wpmc"),
                             QStringLiteral("pyjm"), QStringLiteral("txm"), QStringLiteral("ggxh")},
                            TextMatch::Fuzzy);
    criteria.text(QStringLiteral("wpfl"), input.wpfl)
        .text(QStringLiteral("wpbh"), input.wpbh)
        .text(QStringLiteral("wpmc"), input.wpmc)
        .text(QStringLiteral("pyjm"), input.pyjm)
        .text(QStringLiteral("txm"), input.txm)
        .text(QStringLiteral("ggxh"), input.ggxh);
    return criteria.condition();
}

SqlCondition InStockCondition()
{
    // Has no bound values, so it can be ANDed onto any condition.
    return {QStringLiteral("kcsl > 0"), {}};
}

std::optional<CatalogueItem> CatalogueItemByCode(const QString &wpbh, const QSqlDatabase &db)
{
    // The code is trimmed before it is bound, so " A01 " looks up "A01".
    return ItemWhere(QStringLiteral("wpbh = ?"), wpbh.trimmed(), db);
}

std::optional<CatalogueItem> CatalogueItemById(qint64 id, const QSqlDatabase &db)
{
    return ItemWhere(QStringLiteral("id = ?"), id, db);
}

namespace StockInHistory {

int LineCount(const QString &wpbh, const QSqlDatabase &db)
{
    // Counts rkinfo directly without joining rkd, so lines whose document is not yet saved are
    // counted too.
    return QueryValue(QStringLiteral("SELECT COUNT(*) FROM rkinfo WHERE wpbh = ?"), {wpbh.trimmed()}, db)
        .toInt();
}

QString Select()
{
    return QStringLiteral("SELECT rkinfo.id AS id, rkd.rkrq, rkd.rkdh, rkd.rklx, rkd.gysbh, rkd.gysmc, "
                          "rkinfo.dj, rkinfo.sl, rkinfo.zje, rkd.jsr, rkd.czy "
                          "FROM rkd JOIN rkinfo ON rkd.rkdh = rkinfo.rkdh");
}

SqlCondition Condition(const QString &wpbh, const QString &supplierName)
{
    // The item code is always required; the supplier filter is added with AND only when the
    // trimmed name is non-empty.
    SqlCondition condition{QStringLiteral("rkinfo.wpbh = ?"), {wpbh.trimmed()}};
    if (!supplierName.trimmed().isEmpty()) {
        condition.sql += QStringLiteral(" AND rkd.gysmc LIKE ?");
        condition.values << Db::LikeContains(supplierName.trimmed());
    }
    return condition;
}

QString Order()
{
    // The leading space lets it be appended straight after the condition text.
    return QStringLiteral(" ORDER BY rkd.id, rkinfo.id");
}

QStringList SupplierNames(const QSqlDatabase &db)
{
    SqlQuery names(QStringLiteral("SELECT mc FROM gyszl ORDER BY id"), db);
    names.exec();
    QStringList list;
    while (names.next())
        list << names.text(0);
    return list;
}

} // namespace StockInHistory

} // namespace lumora
