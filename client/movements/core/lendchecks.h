// The checks of a lend, single and batch, in the order the windows run them, with their
// messages; each returns the first refusal, nullopt when the lend may go on.
#pragma once

#include "movementbasket.h"
#include "movemententry.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

// What a lend window gathers. Texts as typed; dates invalid when not given.
struct LendInput {
    QDate jcrq;
    QString jcr;
    QString jybm;
    QString jysl; // digits as typed
    QString jyr;
    QDate nhrq; // planned return date; invalid: none given
    QString pzr;
    QString bz;
};

// The batch lend's basket tempzcjc and its list.
const BasketKind &LendBasket();

// The single lend's checks before its transaction (borrowing department, quantity, planned
// return date after the lend date).
std::optional<EntryRefusal> CheckLend(const LendInput &input);

// The batch lend's checks before its quantities: list empty, department, quantity, planned return
// date before today, nothing ticked.
std::optional<EntryRefusal> CheckBatchLend(const LendInput &input, int listed, int ticked,
                                           const QDate &today);

// A new lend of quantity against what is outstanding and the asset's quantity; equality passes.
std::optional<EntryRefusal> NewLendQuantityRefusal(qint64 quantity, qint64 outstanding, qint64 assetQuantity);
// A changed quantity of a saved lend: outstanding counts the lend itself with its stored quantity.
std::optional<EntryRefusal> ModifiedLendQuantityRefusal(qint64 stored, qint64 quantity, qint64 outstanding,
                                                        qint64 assetQuantity);
// One asset of a batch.
std::optional<EntryRefusal> BatchLendQuantityRefusal(qint64 quantity, qint64 outstanding,
                                                     qint64 assetQuantity, const QString &zcbh,
                                                     const QString &zcmc);

// An asset gone from the register since it was listed.
EntryRefusal LentAssetGone();
EntryRefusal BatchAssetGone(const QString &zcbh, const QString &zcmc);
// The lend being modified was returned or deleted meanwhile.
EntryRefusal ModifiedLendGone();

} // namespace lumora
