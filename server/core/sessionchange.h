// A row of the session list (table cstate) and one change of that list.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace lumora {

// A listed workstation, as table cstate holds it.
struct SessionRow {
    QString ip;
    QString user;
    QString port;
    QString inTime;

    friend bool operator==(const SessionRow &, const SessionRow &) = default;
};

// What happened to the list, in the order it happened. A row is known by address and port.
struct SessionChange {
    enum Kind { Added, Moved, Removed };
    Kind kind = Added;
    // Moved: the port the row had (the same port when only its name and time changed).
    QString previousPort;
    // Added and Moved: the row as it is now. Removed: the address and port of the row gone.
    SessionRow row;

    static SessionChange added(const SessionRow &row) { return {Added, QString(), row}; }
    static SessionChange moved(const QString &previousPort, const SessionRow &row)
    {
        return {Moved, previousPort, row};
    }
    static SessionChange removed(const QString &ip, const QString &port)
    {
        return {Removed, QString(), {ip, QString(), port, QString()}};
    }
};

} // namespace lumora

Q_DECLARE_METATYPE(lumora::SessionChange)
