/*
 * Holds the process-wide ServerState and turns the enciphered server settings file into one. read
 * only copies strings, so file content never makes it fail. state parses the stage number, and
 * only that step can fail.
 */
#include "serverstate.h"

#include "encipheredsettings.h"
#include "sessionprotocol.h"

namespace lumora {

ServerState &ServerState::instance()
{
    static ServerState state;
    return state;
}

ServerConnectionSettings ServerConnectionSettings::read(const QString &folder)
{
    ServerConnectionSettings settings;
    EncipheredSettings file = EncipheredSettings::server(folder);
    if (!file.exists())
        return settings;
    settings.exists = true;
    file.load();
    settings.dsn = file.value(kSettingDsn);
    settings.server = file.value(kSettingServer);
    settings.stage = file.value(kSettingStage);
    return settings;
}

std::optional<ServerState> ServerConnectionSettings::state(QString *error) const
{
    bool ok = false;
    // The stage is trimmed and parsed in base 10: " 1 " marks the database local, "2" marks it
    // remote, and "x" is an error.
    const int stageNumber = stage.trimmed().toInt(&ok, 10);
    if (!ok) {
        if (error)
            *error = QStringLiteral("“%1”不是有效的整数值。").arg(stage);
        return std::nullopt;
    }
    ServerState result;
    result.DsnText = dsn;
    result.DbHost = server;
    result.DbIsLocal = stageNumber == 1;
    return result;
}

QString ListeningPortText(const QString &folder)
{
    EncipheredSettings file = EncipheredSettings::server(folder);
    // The default port is used when the file cannot be loaded or its port value is blank.
    if (file.load()) {
        const QString port = file.value(kSettingPort).trimmed();
        if (!port.isEmpty())
            return port;
    }
    return QString::number(SessionProtocol::kDefaultPort);
}

} // namespace lumora
