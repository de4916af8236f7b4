// The server program's start and end steps: our MariaDB brought into service, the shared
// database prepared, and the connection opened with the settings file's values.
#pragma once

#include "databaseserver.h"
#include "restoreleftovers.h"
#include "serverstate.h"

#include <QString>

#include <functional>
#include <memory>

namespace lumora {

class ServerDataModule {
public:
    enum class Outcome { Connected, NoSettings, Failed };

    // programFolder holds mysql/, db/ and the settings file; port 0 is the configured port.
    explicit ServerDataModule(const QString &programFolder, int port = 0);
    ~ServerDataModule();

    // The start steps; status shows each step's text in order. On Failed, error holds why.
    Outcome DataModuleCreate(const std::function<void(const QString &)> &status, QString *error);
    // Disconnects and stops our database server, waiting until it has gone.
    void DataModuleDestroy();

    // Opens the program's connection with the state given (the settings file's or the dialog's).
    static bool Connect(const ServerState &state, QString *error);

    DatabaseServer &databaseServer() { return *m_server; }
    // What this start found of a restore that was interrupted.
    const RestoreLeftovers &restoreLeftovers() const { return m_restoreLeftovers; }
    QString programFolder() const { return m_folder; }

private:
    QString m_folder;
    int m_port;
    std::unique_ptr<DatabaseServer> m_server;
    RestoreLeftovers m_restoreLeftovers;
};

} // namespace lumora
