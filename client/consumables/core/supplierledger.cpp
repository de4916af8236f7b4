/*
 * Builds the statements and one-field search of the two supplier document views, and runs the few
 * queries those views need besides. Ledger fills a SupplierLedger from the SettlementSide of its
 * kind, so table and column names come from that side while the line columns and search headings
 * come from its caller. SupplierLedgerOf keeps one ledger per kind as function-local statics,
 * built on first use and shared by every later call; LedgerSearchCondition reads its fields from
 * there. SupplierBalances frames a grouped query over gysyfyt: Select, then an optional condition
 * such as ByName, then Order.
 */
#include "supplierledger.h"

namespace lumora {

namespace {

using Control = OneFieldSearchField::Control;

// The values of a fixed statement's first column.
QStringList FirstColumn(const QString &sql, const QSqlDatabase &db)
{
    return OneFieldSearchValues({.valuesSql = sql}, db);
}

// The twins' lists follow the names of their settlement (rkd with gysyfkinfo, ckd with
// gysytkinfo); their lines differ, an issue's lines naming who took them.
SupplierLedger Ledger(SettlementKind kind, const QString &document, const QString &settlement,
                      const QString &linesSelect)
{
    const SettlementSide &side = SettlementSideOf(kind);
    SupplierLedger l;
    l.kind = kind;
    // The columns come in a fixed order that the views read by position, with id always last; %8
    // is the document table the list reads from.
    l.listSelect = QStringLiteral("SELECT %1, %2, gysbh, gysmc, %3, %4, %5, %6, %7, jsr, czy, bz, id FROM %8")
                       .arg(side.numberColumn, side.dateColumn, side.wayColumn, side.typeColumn,
                            side.totalColumn, side.settledColumn, side.remainderColumn, side.documentTable);
    l.listOrder = QStringLiteral(" ORDER BY %1 DESC").arg(side.numberColumn);
    // %4 is used twice, so the number column is both shown and matched, and the one bound value is
    // the document's number.
    l.settlementsSelect =
        QStringLiteral("SELECT %1, %2, gysmc, %3, jsr, czy, bz, %4, id FROM %5 WHERE %4 = ? ORDER BY id")
            .arg(side.moneyNumberColumn, side.moneyDateColumn, side.moneyAmountColumn, side.numberColumn,
                 side.moneyTable);
    // Any document table other than rkd gets ckinfo as its lines table.
    const QString lines = side.documentTable == u"rkd" ? QStringLiteral("rkinfo") : QStringLiteral("ckinfo");
    // The caller's column list gets the line's own id appended, and the lines are joined to their
    // header on the shared number column: with a number column rkdh this reads "…, rkinfo.id FROM
    // rkinfo JOIN rkd ON rkd.rkdh = rkinfo.rkdh".
    l.linesSelect = linesSelect + QStringLiteral(", %1.id FROM %1 JOIN %2 ON %2.%3 = %1.%3")
                                      .arg(lines, side.documentTable, side.numberColumn);
    l.linesIdColumn = lines + QStringLiteral(".id");
    l.linesOrder = QStringLiteral(" ORDER BY %1.id").arg(lines);
    // The position of each entry is the field index that LedgerSearchCondition receives; the type
    // list is read from the table named after the type column plus "_set".
    l.searchFields = {{document + QStringLiteral("单号"), side.numberColumn, Control::Text, {}, {}},
                      {document + QStringLiteral("日期"), side.dateColumn, Control::Dates, {}, {}},
                      {QStringLiteral("供应商编号"), QStringLiteral("gysbh"), Control::Text, {}, {}},
                      {QStringLiteral("供应商名称"), QStringLiteral("gysmc"), Control::List, SearchLists::Suppliers, {}},
                      {settlement + QStringLiteral("方式"), side.wayColumn, Control::List, {}, SearchLists::Ways()},
                      {document + QStringLiteral("类型"),
                       side.typeColumn,
                       Control::List,
                       QStringLiteral("SELECT %1 FROM %1_set ORDER BY id").arg(side.typeColumn),
                       {}},
                      {QStringLiteral("经手人"), QStringLiteral("jsr"), Control::List, SearchLists::People, {}},
                      {QStringLiteral("操作员"), QStringLiteral("czy"), Control::List, SearchLists::Operators, {}},
                      {QStringLiteral("备注"), QStringLiteral("bz"), Control::Text, {}, {}}};
    return l;
}

} // namespace

const SupplierLedger &SupplierLedgerOf(SettlementKind kind)
{
    // The refund lines also carry the issuing department and the taker (lybm, lyr), which stock-in
    // lines have no counterpart for.
    static const SupplierLedger payables = Ledger(
        SettlementKind::Payment, QStringLiteral("入库"), QStringLiteral("付款"),
        QStringLiteral("SELECT rkinfo.rkdh, rkd.gysbh, rkd.gysmc, rkinfo.wpbh, rkinfo.wpmc, rkinfo.ggxh, "
                       "rkinfo.dw, rkinfo.dj, rkinfo.sl, rkinfo.zje, rkd.jsr, rkd.czy"));
    static const SupplierLedger refunds = Ledger(
        SettlementKind::Refund, QStringLiteral("出库"), QStringLiteral("退款"),
        QStringLiteral("SELECT ckinfo.ckdh, ckd.lybm, ckd.lyr, ckd.gysbh, ckd.gysmc, ckd.cklx, ckd.tkfs, "
                       "ckinfo.wpbh, ckinfo.wpmc, ckinfo.ggxh, ckinfo.dw, ckinfo.dj, ckinfo.sl, ckinfo.zje, "
                       "ckd.jsr, ckd.czy"));
    // Any kind other than Payment gets the refund ledger.
    return kind == SettlementKind::Payment ? payables : refunds;
}

SqlCondition LedgerSearchCondition(SettlementKind kind, int field, const QString &value, const QDate &from,
                                   const QDate &to, TextMatch match)
{
    return OneFieldSearchCondition(SupplierLedgerOf(kind).searchFields, field, value, from, to, match);
}

QStringList StaffNames(const QSqlDatabase &db)
{
    return FirstColumn(SearchLists::People, db);
}

SqlCondition LedgerLinesCondition(SettlementKind kind, const QString &number)
{
    if (kind == SettlementKind::Payment)
        return {QStringLiteral("rkinfo.rkdh = ? AND rkinfo.rkid_bak = rkinfo.rkdh"), {number}};
    return {QStringLiteral("ckinfo.ckdh = ? AND ckinfo.ckid_bak = ckinfo.ckdh"), {number}};
}

Money SettledSum(SettlementKind kind, const QString &number, const QSqlDatabase &db)
{
    // SUM over no rows gives NULL; COALESCE turns that into 0, so a document with no payments or
    // refunds yields a zero amount.
    const QString sql = kind == SettlementKind::Payment
                            ? QStringLiteral("SELECT COALESCE(SUM(fkje), 0) FROM gysyfkinfo WHERE rkdh = ?")
                            : QStringLiteral("SELECT COALESCE(SUM(tkje), 0) FROM gysytkinfo WHERE ckdh = ?");
    return StoredMoney(QueryValue(sql, {number}, db));
}

QString SupplierBalances::Select()
{
    // Each code-and-name group keeps its smallest id, which Order sorts by, so suppliers appear in
    // the order their first row was written.
    return QStringLiteral(
        "SELECT gysbh, gysmc, SUM(yfje) AS jhzje, SUM(yf) AS yfzje, SUM(wfje) AS wfzje, "
        "SUM(ytje) AS thzje, SUM(yt) AS ytzje, SUM(wtje) AS wtzje, MIN(id) AS id FROM gysyfyt");
}

QString SupplierBalances::Order()
{
    return QStringLiteral(" GROUP BY gysbh, gysmc ORDER BY MIN(id)");
}

SqlCondition SupplierBalances::ByName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // A blank or all-space name gives an empty condition, which leaves every supplier in the
    // query.
    if (trimmed.isEmpty())
        return {};
    return {QStringLiteral("gysmc = ?"), {trimmed}};
}

QStringList SupplierBalances::SupplierNames(const QSqlDatabase &db)
{
    return FirstColumn(SearchLists::Suppliers, db);
}

} // namespace lumora
