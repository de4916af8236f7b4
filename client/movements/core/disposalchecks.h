// What a disposal window gathers and the checks it runs before its transaction, single and
// batch, in the windows' order with their messages; the batch's basket; the refusals the save
// throws from inside its transaction.
#pragma once

#include "movementbasket.h"
#include "movemententry.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumora {

// Texts as typed.
struct DisposalInput {
    QDate qlrq;
    QString qlfs;
    QString qlr;
    QString pzr;
    QString bz;
};

// The batch disposal's basket tempzcql and its list.
const BasketKind &DisposalBasket();

// Method, then disposer.
std::optional<EntryRefusal> CheckDisposal(const DisposalInput &input);
// List empty, method, disposer, nothing ticked.
std::optional<EntryRefusal> CheckBatchDisposal(const DisposalInput &input, int listed, int ticked);

// The asset is no longer in the register (disposed of or deleted at another workstation).
EntryRefusal DisposedAssetGone();
EntryRefusal BatchDisposedAssetGone(const QString &zcbh, const QString &zcmc);

} // namespace lumora
