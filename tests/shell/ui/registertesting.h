// What the tests of the main window's commands share: assets by number, the administrator's
// rights switched one at a time, and the window shown as a login leaves it.
#pragma once

#include "datagrid.h"
#include "db.h"
#include "operatorlogin.h"
#include "session.h"
#include "tfrmmain.h"

#include <QtTest>

namespace lumora::test {

inline qint64 IdOf(const char *zcbh)
{
    return QueryValue(QStringLiteral("SELECT id FROM zcinfo WHERE zcbh = ?"), {QString::fromUtf8(zcbh)})
        .toLongLong();
}

inline void SetAdministratorRight(const QString &column, bool granted)
{
    Execute(QStringLiteral("UPDATE operator SET %1 = ? WHERE czy = ?").arg(column),
            {granted ? 1 : 0, OperatorLogin::AdministratorName()});
}

// Shows the window to the administrator with the asset `current` under the cursor.
inline void ShowRegister(TfrmMain &main, const char *current)
{
    Session::instance().CurrentOperator = OperatorLogin::AdministratorName();
    Session::instance().LoggedIn = true;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(main.DBGridEh1->goToId(IdOf(current)));
}

} // namespace lumora::test
