// The values of a single-column dictionary or custom list, as the entry dialogs offer them in
// their drop-down lists: in the order they were entered.
#pragma once

#include <QString>
#include <QStringList>

namespace lumora {

// Every value of the list `table` (one of the eight dictionaries or "zdy1".."zdy4"), ordered by id.
// Throws DbError.
QStringList DictionaryValues(const QString &table);

} // namespace lumora
