/*
 * Builds footer totals in one of two ways: by adding up a model's cells, clamped to the money
 * range, or by one COUNT and SUM statement over a list's own condition. Either way the sums are
 * stored through FooterTotals, keyed by lower-case field name.
 */
#include "gridfooter.h"

#include "gridrowsmodel.h"

#include <QRegularExpression>

namespace lumora {

Money FooterSum(Money sum, Money add)
{
    // plus gives no value when the result would leave the range; the total then sticks at the end
    // it was heading for: lowest for a negative add, highest otherwise.
    if (const std::optional<Money> next = sum.plus(add))
        return *next;
    return add < Money() ? Money::lowest() : Money::highest();
}

FooterTotals FooterTotalsFromModel(const GridRowsModel &model, const QStringList &fields)
{
    FooterTotals totals;
    totals.count = model.rowCount();
    for (const QString &field : fields) {
        // A field the model doesn't have leaves sum at the default Money and still gets an entry.
        const int column = model.columnOf(field);
        Money sum;
        if (column >= 0) {
            for (int row = 0; row < model.rowCount(); ++row)
                sum = FooterSum(sum, model.money(row, column));
        }
        totals.setSum(field, sum);
    }
    return totals;
}

FooterTotals QueryFooterTotals(const QString &fromAndWhere, const QVariantList &values,
                               const QStringList &fields, const QSqlDatabase &db)
{
    // Field names are pasted into the SQL inside backquotes, so each must be a plain identifier;
    // anything else throws before the statement runs.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    QString sql = QStringLiteral("SELECT COUNT(*)");
    for (const QString &field : fields) {
        if (!identifier.match(field).hasMatch())
            throw DbError(QStringLiteral("无效的字段名：%1").arg(field));
        sql += QStringLiteral(", SUM(`%1`)").arg(field);
    }
    sql += u' ' + fromAndWhere;

    SqlQuery query(sql, db);
    // values are bound in order to the placeholders of fromAndWhere, the only ones in the
    // statement.
    for (const QVariant &value : values)
        query.bind(value);
    query.exec();
    FooterTotals totals;
    // Without a result row the count stays 0 and no sum is set.
    if (query.next()) {
        totals.count = query.value(0).toLongLong();
        // Sum i sits in result column i + 1, after the count.
        for (int i = 0; i < fields.size(); ++i)
            totals.setSum(fields[i], query.money(i + 1));
    }
    return totals;
}

} // namespace lumora
