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

// Marks the assets (`zcinfo.id`) as held by a save that keeps the lend rules (a lend, a change
// of a lend's quantity, a disposal, a deletion): counts up each one's row in `asset_lend_claim`.
// The asset's row lock keeps two such saves apart on one server; on the nodes of a cluster a row
// lock holds on its own node only, and this shared write makes the later save conflict at its
// commit instead of both committing. Call under the assets' row locks. Throws DbError.
void Claim(const QList<qint64> &ids, const QSqlDatabase &db = Db::database());

// The warning that a lent asset cannot be disposed of or deleted now; `refused` names what
// ("清理", "删除").
MessageText LentWarning(const QString &zcbh, const QString &zcmc, const QString &refused);

} // namespace lumora::LentAssets
