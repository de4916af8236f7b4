/*
 * Describes, for each of the three stock document kinds, the SQL that the record windows run, and
 * builds the search conditions and footer totals on top of it. Records derives each description
 * from the kind's line table and its column lists. StockRecordsOf builds the three descriptions
 * once and hands out references to them. The remaining functions join a caller's SqlCondition onto
 * those texts through Where, and QueryFooterTotals sums them. Lines are matched by number and key
 * alike, so only saved lines appear.
 */
#include "stockrecords.h"

#include <stdexcept>

namespace lumora {

namespace {

using Control = OneFieldSearchField::Control;

// The header's columns and the line's, each listed qualified in the flat list's order.
QString Qualified(const QString &table, const QStringList &columns)
{
    // For example, ("rkd", {"rkdh", "rkrq"}) gives "rkd.rkdh, rkd.rkrq".
    QStringList list;
    for (const QString &column : columns)
        list << table + u'.' + column;
    return list.join(QStringLiteral(", "));
}

// documentColumns and lineColumns are unqualified because each select reads one table.
// detailColumns are (table, columns) pairs in the flat list's order, since the joined select needs
// qualified names. The sums name the columns the footers add up.
StockRecords Records(DocumentKind kind, const QString &header, const QString &way, const QStringList &documentColumns,
                     const QStringList &lineColumns, const QList<std::pair<QString, QStringList>> &detailColumns,
                     const QStringList &documentSums, const QStringList &lineSums)
{
    const DocumentLineTable &lines = LineTableOf(kind);
    StockRecords r;
    r.kind = kind;
    r.documentTable = header;
    r.lineTable = lines.table;
    r.numberColumn = lines.numberColumn;
    r.wayColumn = way;
    // The id is appended as the last column. A caller's condition and documentOrder are added
    // after this text.
    r.documentSelect = QStringLiteral("SELECT %1, id FROM %2").arg(documentColumns.join(QStringLiteral(", ")), header);
    // Documents are listed with the highest number first.
    r.documentOrder = QStringLiteral(" ORDER BY %1 DESC").arg(lines.numberColumn);
    r.documentSums = documentSums;
    // Both placeholders take the document number. A draft's key is DraftKey(number), so a draft
    // filed under a saved number fails the key test and is left out.
    r.linesSelect = QStringLiteral("SELECT %1, id FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY id")
                        .arg(lineColumns.join(QStringLiteral(", ")), lines.table, lines.numberColumn,
                             lines.keyColumn);
    r.lineSums = lineSums;
    QStringList detail;
    // The pairs are kept in their given order. The stock-in flat list therefore reads header
    // columns, then line columns, then the header's jsr, czy and bz.
    for (const auto &[table, columns] : detailColumns)
        detail << Qualified(table, columns);
    // A saved line carries its number as its key; a draft carries DraftKey(number).
    r.detailFrom = QStringLiteral(" FROM %1 JOIN %2 ON %2.%3 = %1.%3 AND %2.%4 = %1.%3")
                       .arg(header, lines.table, lines.numberColumn, lines.keyColumn);
    // The line's id ends each flat row, so each row is one saved line.
    r.detailSelect = QStringLiteral("SELECT %1, %2.id").arg(detail.join(QStringLiteral(", ")), lines.table) + r.detailFrom;
    // Rows are sorted by document number, newest first, then by line id within a document, which
    // keeps entry order.
    r.detailOrder = QStringLiteral(" ORDER BY %1.%2 DESC, %3.id").arg(header, lines.numberColumn, lines.table);
    return r;
}

StockRecords StockIn()
{
    StockRecords r = Records(
        DocumentKind::StockIn, QStringLiteral("rkd"), QStringLiteral("fkfs"),
        {"rkdh", "rkrq", "gysbh", "gysmc", "fkfs", "rklx", "yfje", "yf", "wfje", "jsr", "czy", "bz"},
        {"rkdh", "wpbh", "wpmc", "ggxh", "dw", "dj", "sl", "zje"},
        {{"rkd", {"rkdh", "rkrq", "gysbh", "gysmc", "fkfs", "rklx"}},
         {"rkinfo", {"wpbh", "wpmc", "ggxh", "dw", "dj", "sl", "zje"}},
         {"rkd", {"jsr", "czy", "bz"}}},
        {"yfje", "yf", "wfje"}, {"sl", "zje"});
    // Each search column is qualified because the search condition runs over the header joined
    // with its lines.
    r.searchFields = {{"入库单号", "rkd.rkdh"},
                      {"供应商编号", "rkd.gysbh"},
                      {"供应商名称", "rkd.gysmc", Control::List, SearchLists::Suppliers},
                      {"入库类型", "rkd.rklx", Control::List, QStringLiteral("SELECT rklx FROM rklx_set ORDER BY id")},
                      {"入库日期", "rkd.rkrq", Control::Dates},
                      {"付款方式", "rkd.fkfs", Control::List, {}, SearchLists::Ways()},
                      {"经手人", "rkd.jsr", Control::List, SearchLists::People},
                      {"操作员", "rkd.czy", Control::List, SearchLists::Operators},
                      {"物品编号", "rkinfo.wpbh"},
                      {"物品名称", "rkinfo.wpmc"},
                      {"规格型号", "rkinfo.ggxh"},
                      {"备注", "rkd.bz"}};
    return r;
}

StockRecords StockOut()
{
    StockRecords r = Records(
        DocumentKind::StockOut, QStringLiteral("ckd"), QStringLiteral("tkfs"),
        {"ckdh", "ckrq", "gysbh", "gysmc", "tkfs", "cklx", "lybm", "lyr", "ytje", "yt", "wtje", "jsr", "czy", "bz"},
        {"ckdh", "wpbh", "wpmc", "ggxh", "dw", "dj", "sl", "zje"},
        {{"ckd", {"ckdh", "ckrq", "gysbh", "gysmc", "tkfs", "cklx", "lybm", "lyr"}},
         {"ckinfo", {"wpbh", "wpmc", "ggxh", "dw", "dj", "sl", "zje"}},
         {"ckd", {"jsr", "czy", "bz"}}},
        {"ytje", "yt", "wtje"}, {"sl", "zje"});
    r.searchFields = {{"出库单号", "ckd.ckdh"},
                      {"供应商编号", "ckd.gysbh"},
                      {"供应商名称", "ckd.gysmc", Control::List, SearchLists::Suppliers},
                      {"出库类型", "ckd.cklx", Control::List, QStringLiteral("SELECT cklx FROM cklx_set ORDER BY id")},
                      {"出库日期", "ckd.ckrq", Control::Dates},
                      {"退款方式", "ckd.tkfs", Control::List, {}, SearchLists::Ways()},
                      {"领用部门", "ckd.lybm", Control::Department},
                      {"领用人", "ckd.lyr", Control::List, SearchLists::People},
                      {"经手人", "ckd.jsr", Control::List, SearchLists::People},
                      {"操作员", "ckd.czy", Control::List, SearchLists::Operators},
                      {"物品编号", "ckinfo.wpbh"},
                      {"物品名称", "ckinfo.wpmc"},
                      {"规格型号", "ckinfo.ggxh"},
                      {"备注", "ckd.bz"}};
    return r;
}

StockRecords StockCount()
{
    // A stock count has no payment way and no header amounts, so it has no way column and no
    // document sums.
    StockRecords r = Records(
        DocumentKind::StockCount, QStringLiteral("pdd"), QString(), {"pddh", "pdrq", "pdr", "czy", "bz"},
        {"pddh", "wpbh", "wpmc", "ggxh", "txm", "cbj", "kcsl", "pdsl", "yksl", "ykje"},
        {{"pdd", {"pddh", "pdrq"}},
         {"pdinfo", {"wpbh", "wpmc", "ggxh", "txm", "cbj", "kcsl", "pdsl", "yksl", "ykje"}},
         {"pdd", {"pdr", "czy", "bz"}}},
        {}, {"kcsl", "pdsl", "yksl", "ykje"});
    r.searchFields = {{"盘点单号", "pdd.pddh"},
                      {"盘点日期", "pdd.pdrq", Control::Dates},
                      {"盘点人", "pdd.pdr", Control::List, SearchLists::People},
                      {"操作员", "pdd.czy", Control::List, SearchLists::Operators},
                      {"物品编号", "pdinfo.wpbh"},
                      {"物品名称", "pdinfo.wpmc"},
                      {"规格型号", "pdinfo.ggxh"},
                      {"条形码", "pdinfo.txm"},
                      {"备注", "pdd.bz"}};
    return r;
}

// An empty condition adds nothing. Otherwise the text starts with a space, so it can be appended
// straight after a table name.
QString Where(const SqlCondition &condition)
{
    return condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
}

} // namespace

// The three descriptions are function-local statics, built on the first call and reused
// afterwards. A kind outside the three throws std::invalid_argument.
const StockRecords &StockRecordsOf(DocumentKind kind)
{
    static const StockRecords in = StockIn();
    static const StockRecords out = StockOut();
    static const StockRecords count = StockCount();
    switch (kind) {
    case DocumentKind::StockIn:
        return in;
    case DocumentKind::StockOut:
        return out;
    case DocumentKind::StockCount:
        return count;
    }
    throw std::invalid_argument("unknown document kind");
}

SqlCondition RecordSearchCondition(DocumentKind kind, int field, const QString &value, const QDate &from,
                                   const QDate &to, TextMatch match)
{
    return OneFieldSearchCondition(StockRecordsOf(kind).searchFields, field, value, from, to, match);
}

// The line condition is correlated with the header by number, and with the key equal to that
// number, so only saved lines count. Its SQL is wrapped in parentheses so that an OR inside it
// stays within the subquery. Its bound values pass through unchanged.
SqlCondition DocumentsMatching(DocumentKind kind, const SqlCondition &lineCondition)
{
    if (lineCondition.isEmpty())
        return {};
    const DocumentLineTable &lines = LineTableOf(kind);
    const QString header = StockRecordsOf(kind).documentTable;
    return {QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %1.%2 = %3.%2 AND %1.%4 = %3.%2 AND (%5))")
                .arg(lines.table, lines.numberColumn, header, lines.keyColumn, lineCondition.sql),
            lineCondition.values};
}

FooterTotals DocumentTotals(DocumentKind kind, const SqlCondition &documents, const QSqlDatabase &db)
{
    const StockRecords &records = StockRecordsOf(kind);
    // For example, a stock-out with the condition "ckdh = ?" sums ytje, yt and wtje over "FROM ckd
    // WHERE ckdh = ?".
    return QueryFooterTotals(QStringLiteral("FROM ") + records.documentTable + Where(documents), documents.values,
                             records.documentSums, db);
}

FooterTotals DetailTotals(DocumentKind kind, const SqlCondition &lines, const QSqlDatabase &db)
{
    const StockRecords &records = StockRecordsOf(kind);
    // detailFrom begins with a space for appending after the select list; it is trimmed here to
    // start with FROM like the other footers.
    return QueryFooterTotals(records.detailFrom.trimmed() + Where(lines), lines.values, records.lineSums, db);
}

FooterTotals LineTotals(DocumentKind kind, const QString &number, const QSqlDatabase &db)
{
    const StockRecords &records = StockRecordsOf(kind);
    const DocumentLineTable &lines = LineTableOf(kind);
    // The number is bound twice, to the number column and to the key column, so only saved lines
    // are summed.
    return QueryFooterTotals(
        QStringLiteral("FROM %1 WHERE %2 = ? AND %3 = ?").arg(lines.table, lines.numberColumn, lines.keyColumn),
        {number, number}, records.lineSums, db);
}

Money SavedLinesAmount(DocumentKind kind, const QString &number, const QSqlDatabase &db)
{
    return LineTotals(kind, number, db).sum(QStringLiteral("zje"));
}

// Both selects return the same column order: number, date, type, supplier code and name, amount,
// handler, operator, remark, the document's number, and id. Any kind other than StockIn gets the
// refunds.
QString SettlementHistory::Select(DocumentKind kind)
{
    if (kind == DocumentKind::StockIn)
        return QStringLiteral("SELECT fkdh, fkrq, rklx, gysbh, gysmc, fkje, jsr, czy, bz, rkdh, id FROM gysyfkinfo");
    return QStringLiteral("SELECT tkdh, tkrq, cklx, gysbh, gysmc, tkje, jsr, czy, bz, ckdh, id FROM gysytkinfo");
}

SqlCondition SettlementHistory::Of(DocumentKind kind, const QString &number)
{
    // The condition looks up rows by the document's number (rkdh or ckdh), not by the payment's or
    // refund's own number.
    return {kind == DocumentKind::StockIn ? QStringLiteral("rkdh = ?") : QStringLiteral("ckdh = ?"), {number}};
}

int SettlementHistory::Count(DocumentKind kind, const QString &number, const QSqlDatabase &db)
{
    const QString table = kind == DocumentKind::StockIn ? QStringLiteral("gysyfkinfo") : QStringLiteral("gysytkinfo");
    const SqlCondition of = Of(kind, number);
    SqlQuery query(QStringLiteral("SELECT COUNT(*) FROM ") + table + Where(of), db);
    for (const QVariant &value : of.values)
        query.bind(value);
    query.exec();
    // A query that yields no row counts as 0.
    return query.next() ? query.integer(0) : 0;
}

} // namespace lumora
