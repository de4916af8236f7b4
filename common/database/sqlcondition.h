// A WHERE condition with its values bound in order: the one way a list is narrowed.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace lumora {

struct SqlCondition {
    QString sql;         // without "WHERE"; empty: no condition
    QVariantList values; // one per "?" in sql, in order

    bool isEmpty() const { return sql.isEmpty(); }
    bool operator==(const SqlCondition &) const = default;
};

} // namespace lumora

Q_DECLARE_METATYPE(lumora::SqlCondition)
