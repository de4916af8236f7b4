// The transfer's writes, each inside the caller's RunInTransaction: the zc_db rows and the
// asset's new department, location and custodian together. Every asset update must change the
// one asset it names, else the whole transfer is refused (EntryRefused) and rolls back.
#pragma once

#include "reportdata.h"
#include "transferchecks.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

#include <optional>

namespace lumora {

class TransferSave {
public:
    explicit TransferSave(QSqlDatabase db = Db::database());

    static const DocSeries &Series();

    struct Saved {
        QList<qint64> ids; // the zc_db rows written, in order
        QString dbId;      // the number they carry
    };
    // A new transfer of the register's asset assetId; asset holds what the window showed it
    // leaves. The asset is locked first; when it is no longer where asset says, nothing is
    // written (TransferPlaceChanged), else the record holds where it was.
    Saved transfer(qint64 assetId, const TransferItem &asset, const TransferInput &input,
                   const QString &proposedNumber);
    // The saved transfer transferId: its date, new values, people and remark; its asset takes the
    // new department, location and custodian again, whatever later transfers set. Returns the
    // asset's id.
    qint64 modify(qint64 transferId, const TransferInput &input);
    // The batch: every asset locked first, then one row per item under one number and the asset
    // matched by the number and the name the basket listed; an asset no longer where the basket
    // says refuses the batch (BatchTransferPlaceChanged).
    Saved transferBatch(const QList<TransferItem> &items, const TransferInput &input,
                        const QString &proposedNumber);

    // Where the asset is as committed now (read without locks, for the window's question before
    // its save); nullopt when it is gone. Throws DbError.
    static std::optional<TransferPlace> PlaceNow(qint64 assetId, const QSqlDatabase &db = Db::database());

    // The saved transfer by id with its asset's zcmc, ggxh and syqk (empty when the asset is
    // gone); nullopt when the transfer is gone. Throws DbError.
    static std::optional<QVariantHash> ReadTransfer(qint64 transferId,
                                                    const QSqlDatabase &db = Db::database());
    // The voucher's one row: the transfer by id with its asset's name, model and usage.
    static ReportRows VoucherRows(qint64 transferId, const QSqlDatabase &db = Db::database());

    static QString TransferredText();
    static QString ModifiedText();
    static QString BatchTransferredText();
    // The list's delete.
    static QString DeleteQuestion(const QString &zcmc, const QString &dbrq);
    static MessageText TransferGone(const QString &zcbh);

private:
    qint64 insert(const TransferItem &asset, const TransferInput &input, const QString &number);
    // Sets the new values on the assets the statement's last bound values name; true when it
    // changed exactly one row.
    bool moveAsset(const QString &where, const QVariantList &keys, const TransferInput &input);

    QSqlDatabase m_db;
    std::optional<SqlQuery> m_insert;
    std::optional<SqlQuery> m_move;
    QString m_moveWhere;
};

} // namespace lumora
