// The supplier's running account (`gysyfyt`, one row per supplier code): every stock-in,
// return to a supplier, payment, refund and their deletions move it through this one place.
#pragma once

#include "db.h"
#include "money.h"

namespace lumora {

// The six running totals: payable, paid, unpaid; refundable, refunded, outstanding refund.
struct SupplierAccountAmounts {
    Money yfje;
    Money yf;
    Money wfje;
    Money ytje;
    Money yt;
    Money wtje;
};

struct SupplierAccountChange {
    QString gysbh;
    QString gysmc;
    // The row a supplier without one gets; writers differ here (a later payment opens the row
    // with the document's payable, not with the payment alone).
    SupplierAccountAmounts whenNew;
    // Added to an existing row (negative to take off), relative to what is stored now.
    SupplierAccountAmounts added;
};

// One statement: inserts the supplier's row or adds to it. Two workstations writing the first
// document of a supplier at once both count: the unique code key turns the second insert into
// an update. An empty code changes nothing (a document without a supplier has no account).
// Totals beyond what an amount holds are refused (CheckFailed, SupplierAccountTooLarge).
void ChangeSupplierAccount(const SupplierAccountChange &change, const QSqlDatabase &db = Db::database());

} // namespace lumora
