#include "supplieraccount.h"

namespace lumora {

void ChangeSupplierAccount(const SupplierAccountChange &change, const QSqlDatabase &db)
{
    const QString code = change.gysbh.trimmed();
    if (code.isEmpty())
        return;
    const QString name = change.gysmc.isNull() ? QStringLiteral("") : change.gysmc; // null binds as NULL
    const SupplierAccountAmounts &n = change.whenNew;
    const SupplierAccountAmounts &a = change.added;
    Execute(QStringLiteral("INSERT INTO gysyfyt (gysbh, gysmc, yfje, yf, wfje, ytje, yt, wtje) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON DUPLICATE KEY UPDATE yfje = yfje + ?, yf = yf + ?, wfje = wfje + ?, "
                           "ytje = ytje + ?, yt = yt + ?, wtje = wtje + ?"),
            {code, name, n.yfje.toSqlText(), n.yf.toSqlText(), n.wfje.toSqlText(),
             n.ytje.toSqlText(), n.yt.toSqlText(), n.wtje.toSqlText(), a.yfje.toSqlText(),
             a.yf.toSqlText(), a.wfje.toSqlText(), a.ytje.toSqlText(), a.yt.toSqlText(),
             a.wtje.toSqlText()},
            db);
}

} // namespace lumora
