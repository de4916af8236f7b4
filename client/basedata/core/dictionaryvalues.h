// The values of a single-column dictionary or custom list, as the entry dialogs offer them in
// their drop-down lists: in the order they were entered.
#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

// The text column of a list table: "cfdd_set" → "cfdd", "zdy3" → "zdy3"; empty for any other table.
QString DictionaryColumn(const QString &table);

// Every value of the list `table` (one of the eight dictionaries or "zdy1".."zdy4"), ordered by id.
// Throws DbError.
QStringList DictionaryValues(const QString &table);

} // namespace lumora
