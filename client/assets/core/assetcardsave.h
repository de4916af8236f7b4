// The asset card's writes: a plain add (copy-add saves the same way), a batch add of consecutive
// numbers, and an edit that carries a changed number into every table referring to the asset.
// Each runs inside the caller's RunInTransaction on a record that CheckAssetCard made, and takes
// the lock of the asset numbers, so two workstations never store one number. A refusal (number
// taken, lock held too long) throws CheckFailed with its message, which rolls everything back;
// refusal() then also names the field to focus and, for a batch, the number that clashed. The
// caller announces the returned ids through RegisterEvents once the transaction has committed.
#pragma once

#include "assetcardinput.h"
#include "assetnumbering.h"
#include "assetrecord.h"
#include "assetrepository.h"
#include "db.h"
#include "numberseriesguard.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace lumora {

class AssetCardSave {
public:
    explicit AssetCardSave(QSqlDatabase db = Db::database());

    // One new asset; returns its id.
    qint64 add(const AssetRecord &record);

    struct BatchAdded {
        QList<qint64> ids;     // in the order inserted
        QStringList numbers;   // their numbers
        std::optional<QString> nextNumber; // the proposal after the last one
    };
    // count assets with the record's values: the first under record.zcbh, each further one under
    // the number proposed after the one before. A number already stored, or one the numbering
    // cannot move past (it would be stored twice), refuses the whole batch.
    BatchAdded addBatch(const AssetRecord &first, int count);

    // Writes the record over the row record.id. A changed number (any change, letter case
    // included) must be free among the other assets, and moves to the nine referring tables
    // first. A row that is gone fails the save.
    void edit(const AssetRecord &record);

    // Set when the last call was refused inside its transaction.
    const std::optional<AssetCardRefusal> &refusal() const { return m_refusal; }
    // The number a batch or save refused as taken (for Edtzcbh).
    const QString &clashingNumber() const { return m_clashingNumber; }

    static MessageText DuplicateMessage();
    static MessageText AddedMessage(const QString &zcmc);
    static MessageText BatchQuestion(const QString &countText);
    static MessageText BatchAddedMessage(const QString &countText);
    static MessageText EditedMessage(const QString &zcmc);

private:
    // Records a refusal for the caller before the transaction sees it.
    template <typename Work>
    auto refusing(Work work) -> decltype(work());

    QSqlDatabase m_db;
    AssetRepository m_repository;
    std::optional<AssetCardRefusal> m_refusal;
    QString m_clashingNumber;
};

} // namespace lumora
