// The one-field search of the consumables' document lists ("查询" of the stock records and of the
// supplier payables and refunds): one field chosen under "查询依据" and its one value, a text, a
// list to pick from or type into, a department, or two dates.
#pragma once

#include "db.h"
#include "searchcriteria.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumora {

// One choice of "查询依据".
struct OneFieldSearchField {
    enum class Control { Text, List, Dates, Department };
    QString caption{};
    QString column{};
    Control control = Control::Text;
    QString valuesSql{}; // the list's values, a fixed statement; empty: items
    QStringList items{}; // fixed values
};

// The lists the fields offer: staff, operators, suppliers (each in its own list's order) and the
// two settlement ways.
namespace SearchLists {
inline const QString People = QStringLiteral("SELECT ygxm FROM bgry ORDER BY id");
inline const QString Operators = QStringLiteral("SELECT czy FROM operator ORDER BY id");
inline const QString Suppliers = QStringLiteral("SELECT mc FROM gyszl ORDER BY id");
QStringList Ways();
} // namespace SearchLists

// The condition of the search on field (an index of fields): a text, list or department value
// under the fuzzy/exact switch (bound, LIKE-escaped; empty adds nothing), or the dates, both
// ends included whatever the switch says. An index out of range: no condition.
SqlCondition OneFieldSearchCondition(const QList<OneFieldSearchField> &fields, int field,
                                     const QString &value, const QDate &from, const QDate &to,
                                     TextMatch match);

// The values a list field offers, read afresh. Throws DbError.
QStringList OneFieldSearchValues(const OneFieldSearchField &field, const QSqlDatabase &db = Db::database());

} // namespace lumora
