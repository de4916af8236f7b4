// Automatic asset numbers: prefix, zero-padded running number, suffix. The next number is
// derived from the asset inserted last (highest `id`), whatever its number; it is only
// proposed, and the save checks it.
#pragma once

#include <QSqlDatabase>
#include <QString>

#include "db.h"

#include <optional>

namespace lumora {

class NumberSeriesGuard;
struct MessageText;

// The rule as `baseset` keeps it: zcid_first, the length of zcid_mid, zcid_last.
struct AssetNumberFormat {
    QString prefix;
    int width = 4;
    QString suffix;
};

// The number after newest (nullopt: the register is empty). The running part is read by position:
// characters prefix length + 1 .. + width of newest, an optional sign then decimal digits; when
// they are no integer there is no proposal. The result is zero-padded to the width, never cut.
std::optional<QString> ZCID_Add(const AssetNumberFormat &format, const std::optional<QString> &newest);

AssetNumberFormat LoadAssetNumberFormat(const QSqlDatabase &db = Db::database());
// The proposal from the settings and the newest asset as this connection sees them; inside a
// transaction it sees the transaction's own inserts.
std::optional<QString> ProposeAssetNumber(const QSqlDatabase &db = Db::database());

// count numbers in a row from start, each the ZCID_Add of the one before (a batch add, a batch
// split); a start the numbering cannot move past repeats itself, which the claim refuses.
QStringList AssetNumberSeries(const AssetNumberFormat &format, const QString &start, int count);
// Claims the numbers through the guard (a number in the register refused with its message) and
// refuses a number met twice in the list, letter case ignored as the unique key does.
void ClaimAssetNumbers(NumberSeriesGuard &guard, const QStringList &numbers, const MessageText &duplicate);

// `baseset.ZCID_Add`: whether the asset card opens with automatic numbering on.
bool LoadAutoNumbering(const QSqlDatabase &db = Db::database());
void SaveAutoNumbering(bool on, const QSqlDatabase &db = Db::database());

} // namespace lumora
