// Whether assets are lent out now: `zc_jc` holds only the lends not yet returned.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QList>
#include <QString>

#include <optional>

namespace lumora::LentAssets {

// The first of the assets (`zcinfo.id`, in the order given) that is lent out now, or nullopt.
// One statement for the whole list. Throws DbError.
std::optional<qint64> FirstLent(const QList<qint64> &ids, const QSqlDatabase &db = Db::database());

// The warning that a lent asset cannot be disposed of or deleted now; `refused` names what
// ("清理", "删除").
MessageText LentWarning(const QString &zcbh, const QString &zcmc, const QString &refused);

} // namespace lumora::LentAssets
