// How many characters a stored text column takes, so a field never offers more than its
// column keeps ("Data too long for column" must not reach an operator).
#pragma once

#include <QString>

#include <initializer_list>

namespace lumora {

struct ColumnRef {
    QString table;
    QString column;
};

namespace ColumnLengths {

// The characters column takes, read from the schema of the connected database (once per
// table); 0 when it is not known: no connection, no such column, or not a text column.
int maxLength(const QString &table, const QString &column);
// The smallest of several columns that receive the same text (an operator's name is also
// written into the login log); 0 when none is known.
int maxLength(std::initializer_list<ColumnRef> columns);

// The longest password whose stored form fits a column of columnLength characters: the
// password is kept as Base64 of its legacy bytes, up to 4 bytes for each UTF-16 unit.
int passwordMaxLength(int columnLength);

// Forgets what was read (after the schema changed, or in tests).
void clearCache();

} // namespace ColumnLengths

} // namespace lumora
