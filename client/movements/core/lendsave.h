// The lend's writes, each inside the caller's RunInTransaction: the asset's register row is read
// with the locking read first, so lends of one asset queue and every quantity check sees what
// is outstanding now; the lend number is checked under its series lock; a refusal is thrown as
// EntryRefused (nothing written once the transaction rolls back).
#pragma once

#include "assetrepository.h"
#include "lendchecks.h"
#include "reportdata.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <QVariantHash>
#include <array>

namespace lumora {

// A basket row to lend: the asset's number and name as the register listed them.
struct LendItem {
    QString zcbh;
    QString zcmc;
};

class LendSave {
public:
    explicit LendSave(QSqlDatabase db = Db::database());

    static const DocSeries &Series();

    struct Saved {
        QList<qint64> ids; // the zc_jc rows written, in order
        QString jcId;      // the number they carry
    };
    // A new lend of the register's asset assetId: one row; nhrq stays NULL without a date.
    Saved lend(qint64 assetId, const LendInput &input, const QString &proposedNumber);
    // The saved lend lendId: its dates, people, quantity and remark (an empty nhrq when none).
    void modify(qint64 lendId, const LendInput &input);
    // The batch: every item's checks again, in the list's order, then one row per item under
    // one number; nhrq is empty text without a date.
    Saved lendBatch(const QList<LendItem> &items, const LendInput &input, const QString &proposedNumber);

    // The batch's quantity checks before its question, on the quantities as committed now.
    std::optional<EntryRefusal> checkBatch(const QList<LendItem> &items, const LendInput &input) const;

    // The quantity of the asset outstanding in lends (0 when none); locking: the caller holds the
    // asset's row lock (every lend of it takes that lock first).
    qint64 outstanding(const QString &zcbh, bool locking) const;

    // The saved lend by id with its asset's zcmc, ggxh, sybm as jcbm, syqk and zcsl (empty when
    // the asset is gone); nullopt when the lend is gone. Throws DbError.
    static std::optional<QVariantHash> ReadLend(qint64 lendId, const QSqlDatabase &db = Db::database());
    // The voucher's one row: the lend by id with its asset's name, model (ggxh), department
    // (as jcbm) and usage. Throws DbError.
    static ReportRows VoucherRows(qint64 lendId, const QSqlDatabase &db = Db::database());
    // The success texts.
    static QString LentText();
    static QString ModifiedText();
    static QString BatchLentText();

private:
    // locked: the batch's assets locked by number (nullptr: read without locks).
    std::optional<EntryRefusal> checkItem(const LendItem &item, qint64 quantity,
                                          const QHash<QString, qint64> *locked) const;
    QHash<QString, qint64> lockAssets(const QList<LendItem> &items) const;
    qint64 insert(const QString &zcbh, const LendInput &input, const QVariant &nhrq, const QString &number);

    QSqlDatabase m_db;
    AssetRepository m_assets;
    std::optional<SqlQuery> m_insert;
    mutable std::optional<SqlQuery> m_outstanding;
};

} // namespace lumora
