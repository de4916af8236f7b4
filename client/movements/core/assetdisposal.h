// A disposal's writes, each inside the caller's RunInTransaction. Every card is locked and read
// as committed now, its lends are tested under that lock (a lend saved since the window opened
// refuses the disposal), and the card as read there, not as a list showed it, is what goes into
// the archive. Each statement of the move touches exactly one row; a card gone meanwhile
// refuses the whole save, so nothing is written once the transaction rolls back.
#pragma once

#include "assetrepository.h"
#include "disposalchecks.h"
#include "reportdata.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace lumora {

// A basket row to dispose of: the asset's number and name as the register listed them.
struct DisposalItem {
    QString zcbh;
    QString zcmc;
};

class AssetDisposal {
public:
    explicit AssetDisposal(QSqlDatabase db = Db::database());

    static const DocSeries &Series();

    // One card moved: the register's row it was, the zc_ql row, the archived card.
    struct Moved {
        qint64 assetId = 0;
        qint64 disposalId = 0;
        qint64 archiveId = 0;
    };
    struct Saved {
        QList<Moved> moved; // in the order disposed of
        QString qlId;       // the number they share
    };

    // The register's asset assetId.
    Saved dispose(qint64 assetId, const DisposalInput &input, const QString &proposedNumber);
    // The basket's ticked rows, in the list's order, under one number. The cards are locked in
    // number order first, so two saves over the same assets queue.
    Saved disposeBatch(const QList<DisposalItem> &items, const DisposalInput &input,
                       const QString &proposedNumber);

    // The move itself, for a card read under its lock: its 41 columns into `qlzcinfo`, the
    // `zc_ql` row naming that archived card (`qlzcinfo_id`), then the card's register row
    // deleted by `id`. The reinstatement moves a card back the opposite way.
    Moved move(const AssetRecord &card, const DisposalInput &input, const QString &number);

    // The voucher's one row: the disposal by id with its archived card's name, model, usage,
    // department, location and custodian. Throws DbError.
    static ReportRows VoucherRows(qint64 disposalId, const QSqlDatabase &db = Db::database());
    // The success texts.
    static QString DisposedText();
    static QString BatchDisposedText();

private:
    void lockInNumberOrder(const QList<DisposalItem> &items) const;
    void refuseLent(const QList<AssetRecord> &cards) const;

    QSqlDatabase m_db;
    AssetRepository m_assets;
    std::optional<SqlQuery> m_record;
    std::optional<SqlQuery> m_remove;
};

} // namespace lumora
