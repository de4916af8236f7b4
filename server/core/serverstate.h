// The server-wide connection values read from the settings file at start.
#pragma once

#include "db.h"

#include <QString>

#include <optional>

namespace lumora {

struct ServerState {
    bool DbIsLocal = false; // the database runs on this machine
    QString DbHost;         // the settings file's "Server"
    QString DsnText;        // the settings file's "DSN", kept for the settings dialog
    int DbPort = 0;         // 0: the configured database port
    QString DbSocket;       // the private socket of our own database server; empty: 127.0.0.1

    // The database this server backs up, restores and clears.
    DbParams target() const
    {
        DbParams result = DbIsLocal ? Administrator(DbSocket) : DbParams::Remote(DbHost);
        if (DbPort > 0)
            result.port = DbPort;
        return result;
    }

    // The local account without a password, through the given socket of our own database
    // server (a host that is a path); an empty socket reaches 127.0.0.1 over TCP (a test server).
    static DbParams Administrator(const QString &socket)
    {
        DbParams params = DbParams::Local();
        if (!socket.isEmpty())
            params.host = socket;
        return params;
    }

    static ServerState &instance();
};

// What Ser_GdzcIni.ini says about the database connection.
struct ServerConnectionSettings {
    bool exists = false;
    QString dsn;
    QString server;
    QString stage;

    // Reads the settings file of the folder (default: the program folder).
    static ServerConnectionSettings read(const QString &folder);
    // The state these settings give; the conversion error's text when Stage is not a number.
    std::optional<ServerState> state(QString *error) const;
};

// The listening port of the settings file ("dk"), or 21888 when the file or the value is missing.
QString ListeningPortText(const QString &folder);

} // namespace lumora
