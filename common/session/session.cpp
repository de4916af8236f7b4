/*
 * Holds the single program-wide Session and lets tests restore its defaults; derives the
 * 15-character computer name and the draft key.
 */
#include "session.h"

#include "workstationid.h"

#include <QSysInfo>

namespace lumora {

Session &Session::instance()
{
    static Session session;
    return session;
}

void Session::reset()
{
    instance() = Session{};
}

QString ComputerName()
{
    return QSysInfo::machineHostName().left(15);
}

QString DraftKey(const QString &documentNumber)
{
    return documentNumber + WorkstationId();
}

} // namespace lumora
