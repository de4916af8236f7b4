// The checks of a transfer, single and batch, in the order the windows run them, with their
// messages; each returns the first refusal, nullopt when the transfer may go on.
#pragma once

#include "movementbasket.h"
#include "movemententry.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

// What a transfer window gathers. Texts as typed.
struct TransferInput {
    QDate dbrq;
    QString drbm;  // the department the asset goes to
    QString xcfdd; // its new location
    QString xbgry; // its new custodian
    QString dbr;
    QString pzr;
    QString bz;
};

// The asset as it stood when the transfer was entered: its number and name, and the department,
// location and custodian it leaves.
struct TransferItem {
    QString zcbh;
    QString zcmc;
    QString dcbm;
    QString ycfdd;
    QString ybgry;
};

// The batch transfer's basket tempzcdb and its list.
const BasketKind &TransferBasket();

// The four fields every transfer needs: department, location, custodian, transferred by.
std::optional<EntryRefusal> CheckTransfer(const TransferInput &input);
// The batch: the list empty, the four fields, nothing ticked.
std::optional<EntryRefusal> CheckBatchTransfer(const TransferInput &input, int listed, int ticked);

// The asset of a single transfer is gone from the register since the window opened.
EntryRefusal TransferredAssetGone(const QString &zcbh);
// An asset of a batch is gone or no longer carries the name the basket listed.
// The asset's department, location or custodian is no longer what the window showed (another
// workstation moved it meanwhile): now holds where it is. The single transfer asks the operator
// whether to transfer it from there; the batch is refused naming the asset.
struct TransferPlace {
    QString dcbm;
    QString ycfdd;
    QString ybgry;
    bool operator==(const TransferPlace &) const = default;
};
TransferPlace PlaceOf(const TransferItem &item);
MessageText TransferPlaceChangedQuestion(const QString &zcbh, const TransferPlace &shown, const TransferPlace &now);
EntryRefusal TransferPlaceChanged(const QString &zcbh, const TransferPlace &now);
EntryRefusal BatchTransferPlaceChanged(const QString &zcbh, const QString &zcmc, const TransferPlace &now);
EntryRefusal BatchTransferAssetChanged(const QString &zcbh, const QString &zcmc);
// The transfer being modified was deleted meanwhile.
EntryRefusal ModifiedTransferGone();

} // namespace lumora
