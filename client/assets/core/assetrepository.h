// The statements on `zcinfo` that the asset card, the split, the import, the disposal and the
// reinstatement share. Every failure throws DbError; no call opens a transaction of its own.
#pragma once

#include "assetrecord.h"
#include "db.h"
#include "numberseriesguard.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

class AssetRepository {
public:
    explicit AssetRepository(QSqlDatabase db = Db::database());

    // The series of asset numbers, for NumberSeriesGuard.
    static const NumberSeries &AssetNumbers();
    // The tables whose asset number follows a renumbering, in the order they are updated, with
    // the column holding it. The depreciation scratch table `zc_zj` is not among them.
    static const QList<std::pair<QString, QString>> &RenumberedTables();

    std::optional<AssetRecord> read(qint64 id) const;
    // Inserts the 41 columns; returns the new `id`.
    qint64 insert(const AssetRecord &record);
    // Writes the 41 columns of the row record.id; a row that is gone throws DbError.
    void update(const AssetRecord &record) const;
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
    QSqlDatabase m_db;
    // Prepared once: a batch add inserts many rows.
    std::optional<QSqlQuery> m_insert;
};

} // namespace lumora
