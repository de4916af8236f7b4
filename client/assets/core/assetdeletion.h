// Deleting an asset from the register, with its attached equipment and its photos. An asset
// lent out now, or with transfers, returns or repairs on record, stays: its history names it
// by number, and numbers are given out again; it leaves the register through disposal.
#pragma once

#include "messagekind.h"

#include <QString>

#include <optional>

namespace lumora::AssetDeletion {

// Why the asset may not be deleted, or nullopt. Throws DbError.
std::optional<MessageText> Refusal(const QString &zcbh, const QString &zcmc);
QString Question(const QString &zcbh, const QString &zcmc);

// Inside the caller's transaction: locks the asset's row, checks it again (still there, not
// lent, no history), then deletes its attached equipment, its photos and the row. Throws
// CheckFailed with the refusal, or DbError.
void Delete(qint64 id);

} // namespace lumora::AssetDeletion
