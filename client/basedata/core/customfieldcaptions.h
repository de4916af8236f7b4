// The captions of the fifteen custom columns of an asset (`zdsz`): each kept equal to the
// title of the same column in the register grid's layout (`fieldshow`, key "zcinfo").
#pragma once

#include "db.h"

#include <QList>
#include <QString>

namespace lumora {

struct CustomFieldCaption {
    int id = 0;
    QString field;          // the column of zcinfo
    QString defaultCaption; // old_name, never written
    QString caption;        // new_name, the caption in use
    bool operator==(const CustomFieldCaption &) const = default;
};

class CustomFieldCaptions {
public:
    // Every row, by id. Throws DbError.
    static QList<CustomFieldCaption> load(const QSqlDatabase &db = Db::database());
    // The refusal of a new caption, or an empty text when it may be saved.
    static QString refusal(const QString &caption);
    // Sets the trimmed caption of one row and its register column title, inside the caller's
    // transaction. Throws CheckFailed when refused, DbError on failure or when the row is gone.
    static void rename(const CustomFieldCaption &row, const QString &caption, const QSqlDatabase &db = Db::database());
    // Every caption and its register column title back to the default, inside the caller's
    // transaction. Throws DbError.
    static void restoreDefaults(const QSqlDatabase &db = Db::database());
};

} // namespace lumora
