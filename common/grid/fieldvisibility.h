// Which columns of a grid key are shown: the `is_show` flags of its `fieldshow` rows, read and
// saved by field name (two columns may share a caption).
#pragma once

#include "db.h"

#include <QList>
#include <QString>

namespace lumora {

struct FieldVisibilityItem {
    QString fieldName;
    QString caption;
    bool operator==(const FieldVisibilityItem &) const = default;
};

struct FieldVisibility {
    QList<FieldVisibilityItem> shown;
    QList<FieldVisibilityItem> hidden;
};

class FieldVisibilityStore {
public:
    // The key's rows; shown and hidden each in row order. Throws DbError.
    static FieldVisibility load(const QString &key, const QSqlDatabase &db = Db::database());
    // Writes every row of both lists, inside the caller's transaction. Throws DbError.
    static void save(const QString &key, const FieldVisibility &visibility, const QSqlDatabase &db = Db::database());
};

} // namespace lumora
