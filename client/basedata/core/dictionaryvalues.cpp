#include "dictionaryvalues.h"

#include "db.h"

#include <QHash>

#include <stdexcept>

namespace lumora {

QString DictionaryColumn(const QString &table)
{
    static const QHash<QString, QString> columns = {
        {QStringLiteral("zcmc_set"), QStringLiteral("zcmc")}, {QStringLiteral("cfdd_set"), QStringLiteral("cfdd")},
        {QStringLiteral("syqk_set"), QStringLiteral("syqk")}, {QStringLiteral("zjfs_set"), QStringLiteral("zjfs")},
        {QStringLiteral("jldw_set"), QStringLiteral("jldw")}, {QStringLiteral("qlfs_set"), QStringLiteral("qlfs")},
        {QStringLiteral("rklx_set"), QStringLiteral("rklx")}, {QStringLiteral("cklx_set"), QStringLiteral("cklx")},
        {QStringLiteral("zdy1"), QStringLiteral("zdy1")},         {QStringLiteral("zdy2"), QStringLiteral("zdy2")},
        {QStringLiteral("zdy3"), QStringLiteral("zdy3")},         {QStringLiteral("zdy4"), QStringLiteral("zdy4")},
    };
    return columns.value(table);
}

QStringList DictionaryValues(const QString &table)
{
    const QString column = DictionaryColumn(table);
    if (column.isEmpty())
        throw std::invalid_argument("DictionaryValues: not a list table");
    // Table and column come from the fixed list above, never from input.
    SqlQuery query(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(column, table));
    query.exec();
    QStringList values;
    while (query.next())
        values << query.text(0);
    return values;
}

} // namespace lumora
