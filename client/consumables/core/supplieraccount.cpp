#include "supplieraccount.h"

#include "amountlimits.h"

namespace lumora {

void ChangeSupplierAccount(const SupplierAccountChange &change, const QSqlDatabase &db)
{
    const QString code = change.gysbh.trimmed();
    if (code.isEmpty())
        return;
    const QString name = change.gysmc.isNull() ? QStringLiteral("") : change.gysmc; // null binds as NULL
    const SupplierAccountAmounts &n = change.whenNew;
    const SupplierAccountAmounts &a = change.added;
    try {
            Execute(QStringLiteral("INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje, ytje, yt, wtje) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                               "ON DUPLICATE KEY UPDATE yfje = yfje + ?, yf = yf + ?, wfje = wfje + ?, "
                               "ytje = ytje + ?, yt = yt + ?, wtje = wtje + ?"),
                {code, name, n.yfje.toSqlText(), n.yf.toSqlText(), n.wfje.toSqlText(),
                 n.ytje.toSqlText(), n.yt.toSqlText(), n.wtje.toSqlText(), a.yfje.toSqlText(),
                 a.yf.toSqlText(), a.wfje.toSqlText(), a.ytje.toSqlText(), a.yt.toSqlText(),
                 a.wtje.toSqlText()},
                db);
    } catch (const DbError &error) {
        if (error.serverCode() == 1264) // ER_WARN_DATA_OUT_OF_RANGE: beyond DECIMAL(19,4)
            throw CheckFailed(SupplierAccountTooLarge(name));
        throw;
    }
    // The row as written, locked by the write: totals beyond what an amount holds would stop every
    // later reading of the account, so they are refused now.
    SqlQuery row(QStringLiteral("SELECT yfje, yf, wfje, ytje, yt, wtje FROM gysyfyt WHERE gysbh = ?"), {code}, db);
    row.exec();
    if (!row.next())
        return;
    for (int column = 0; column < 6; ++column) {
        if (!Money::fromVariant(row.value(column)))
            throw CheckFailed(SupplierAccountTooLarge(name));
    }
}

} // namespace lumora
