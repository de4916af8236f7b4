#include "columnlengths.h"

#include "db.h"

#include <QHash>

#include <climits>

namespace lumora::ColumnLengths {

namespace {
// Per database and table: each column's length in characters.
using TableLengths = QHash<QString, int>;
QHash<QString, TableLengths> &cache()
{
    static QHash<QString, TableLengths> lengths;
    return lengths;
}

constexpr int kUtf8mb4BytesPerCharacter = 4;

TableLengths readTable(const QString &table)
{
    TableLengths lengths;
    SqlQuery query(QStringLiteral("select column_name, data_type, character_maximum_length, "
                                  "character_octet_length from information_schema.columns "
                                  "where table_schema = database() and lower(table_name) = lower(?)"),
                   {table});
    query.exec();
    while (query.next()) {
        const QString type = query.text(1).toLower();
        const qlonglong characters = query.value(2).toLongLong();
        if (characters <= 0)
            continue; // not a text column
        // The TEXT kinds count bytes; a character of utf8mb4 takes up to four.
        const bool counted = type == QLatin1String("varchar") || type == QLatin1String("char");
        const qlonglong length =
            counted ? characters : query.value(3).toLongLong() / kUtf8mb4BytesPerCharacter;
        lengths.insert(query.text(0).toLower(), int(qMin<qlonglong>(length, INT_MAX)));
    }
    return lengths;
}
} // namespace

int maxLength(const QString &table, const QString &column)
{
    if (!Db::isOpen())
        return 0;
    const QString key = Db::database().databaseName() + u'.' + table.toLower();
    auto found = cache().constFind(key);
    if (found == cache().constEnd()) {
        try {
            found = cache().insert(key, readTable(table));
        } catch (const DbError &) {
            return 0; // the field stays as it is; the save reports a real failure
        }
    }
    return found->value(column.toLower(), 0);
}

int maxLength(std::initializer_list<ColumnRef> columns)
{
    int shortest = 0;
    for (const ColumnRef &ref : columns) {
        const int length = maxLength(ref.table, ref.column);
        if (length > 0 && (shortest == 0 || length < shortest))
            shortest = length;
    }
    return shortest;
}

int passwordMaxLength(int columnLength)
{
    const int bytes = columnLength / 4 * 3; // Base64 gives 4 characters for 3 bytes
    return bytes / 4;
}

void clearCache()
{
    cache().clear();
}

} // namespace lumora::ColumnLengths
