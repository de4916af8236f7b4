// The statements on `zcinfo` (and on its archive `qlzcinfo`, which has the same columns) that the
// asset card, the split, the import, the lending, the disposal, the reinstatement and the
// stock-take share. Every failure throws DbError; no call opens a transaction of its own.
#pragma once

#include "assetrecord.h"
#include "db.h"
#include "numberseriesguard.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace lumora {

// The register of assets in use, or the archive of disposed ones.
enum class AssetTable { Register, Archive };

class AssetRepository {
public:
    explicit AssetRepository(QSqlDatabase db = Db::database());

    // The series of asset numbers, for NumberSeriesGuard.
    static const NumberSeries &AssetNumbers();
    // The tables whose asset number follows a renumbering, in the order they are updated, with
    // the column holding it. The depreciation results (`zc_zj`) name their asset by id.
    static const QList<std::pair<QString, QString>> &RenumberedTables();

    // "zcinfo" or "qlzcinfo".
    static QString TableName(AssetTable table);

    std::optional<AssetRecord> read(qint64 id, AssetTable table = AssetTable::Register) const;
    // The row as committed now, locked until the caller's transaction ends (a row another
    // workstation is changing is waited for); nullopt when it is gone. A save that decides from
    // a row's values (a quantity, a state) reads it this way inside its transaction, never
    // trusting the values a list showed.
    std::optional<AssetRecord> readForUpdate(qint64 id, AssetTable table = AssetTable::Register) const;
    // The id of the asset holding the number, locked for this transaction when forUpdate (the
    // number is unique in the register, so this locks one row); nullopt when none holds it.
    std::optional<qint64> idOf(const QString &number, bool forUpdate = false) const;
    // Inserts the 41 columns; returns the new `id`.
    qint64 insert(const AssetRecord &record, AssetTable table = AssetTable::Register);
    // Writes the 41 columns of the row record.id; a row that is gone throws DbError.
    void update(const AssetRecord &record, AssetTable table = AssetTable::Register) const;
    // The stored number of a row, locked for this transaction when forUpdate; nullopt when the
    // row is gone.
    std::optional<QString> numberOf(qint64 id, bool forUpdate = false) const;
    // Whether an asset holds the number, as committed now (see IsNumberStored).
    bool isNumberTaken(const QString &number, std::optional<qint64> exceptId = std::nullopt) const;
    // The number of the asset inserted last (highest `id`), whatever its number.
    std::optional<QString> newestNumber() const;
    // Writes the new number into every table that refers to the asset, in RenumberedTables() order.
    void renumber(const QString &oldNumber, const QString &newNumber) const;

private:
    std::optional<AssetRecord> select(qint64 id, AssetTable table, bool forUpdate) const;

    QSqlDatabase m_db;
    // Prepared once per table: a batch add inserts many rows.
    std::array<std::optional<SqlQuery>, 2> m_insert;
};

} // namespace lumora
