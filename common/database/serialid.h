// The next code an entry dialog proposes for a staff member, supplier or item: the code of the
// row inserted last plus one, zero-padded to the width the parameters set.
#pragma once

#include <QString>

#include <optional>

namespace lumora {

// lastCode: the code of the row inserted last (nullopt: the table is empty). nullopt when
// nothing is proposed: a width outside 1..10 for an empty table, a last code that is not a
// whole number, or a width that would need ten or more zeros.
std::optional<QString> SerialID_Add(const std::optional<QString> &lastCode, int length);

// The code column of the row inserted last ("ORDER BY id DESC"). table and column are the
// program's own names. Throws DbError.
std::optional<QString> LastInsertedCode(const QString &table, const QString &column);

} // namespace lumora
