#include "dictionaryvalues.h"

#include "dictionarymembers.h"

#include <stdexcept>

namespace lumora {

QString DictionaryColumn(const QString &table)
{
    if (const DictionaryMember *member = FindDictionaryMember(table))
        return member->list.column;
    for (int n = 1; n <= 4; ++n) {
        if (table == QStringLiteral("zdy") + QString::number(n))
            return table;
    }
    return {};
}

QStringList DictionaryValues(const QString &table)
{
    const QString column = DictionaryColumn(table);
    if (column.isEmpty())
        throw std::invalid_argument("DictionaryValues: not a list table");
    // Table and column come from the fixed member lists, never from input.
    return SingleColumnList(SingleColumnListMember{table, column, {}, {}, {}, {}, {}}).values();
}

} // namespace lumora
