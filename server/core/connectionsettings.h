// The connection settings dialog's rules: the state it tests, the file it saves and how a
// failed connection is told.
#pragma once

#include "messagekind.h"
#include "serverstate.h"

#include <QString>

#include <optional>

namespace lumora {

// The state a connection test with these inputs uses (DsnText included).
ServerState TestedState(bool thisMachine, const QString &serverName);
// Writes DSN (from the last successful test), Server, dk and Stage, each enciphered.
bool SaveConnectionSettings(const QString &folder, const QString &dsn, const QString &server,
                            const QString &port, bool thisMachine);
// Writes the listening port alone ("Dk").
bool SavePortSetting(const QString &folder, const QString &port);
// The port the port dialog shows: the stored one, or 21888.
QString StoredPortText(const QString &folder);
// A refused or unreachable server gets its own message; anything else the standard error dialog.
std::optional<MessageText> ConnectionFailureMessage(const QString &errorText);

} // namespace lumora
