// Where the server program finds the shared database, and as whom it connects.
#pragma once

#include "db.h"

#include <QString>

namespace lumora {

struct DbTarget {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;

    // This machine's database as the local account, without a password.
    static DbTarget local();
    // The database on another machine as the remote account.
    static DbTarget remote(const QString &host);

    DbParams params() const;
};

} // namespace lumora
