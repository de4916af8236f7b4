/*
 * Builds the state a connection test uses, and reads and writes the server's enciphered settings
 * file. Each save loads the existing file first, sets only its own keys and then saves, so keys it
 * does not set are kept. The port is read back from the same file, falling back to the protocol's
 * default port when it is absent or blank.
 */
#include "connectionsettings.h"

#include "encipheredsettings.h"
#include "lumoraconfig.h"
#include "sessionprotocol.h"

namespace lumora {

ServerState TestedState(bool thisMachine, const QString &serverName)
{
    const LumoraConfig &config = LumoraConfig::instance();
    ServerState state;
    state.DbIsLocal = thisMachine;
    // Our own database server as the start brought it up.
    state.DbPort = ServerState::instance().DbPort;
    state.DbSocket = ServerState::instance().DbSocket;
    if (thisMachine) {
        state.DbHost = QStringLiteral("127.0.0.1");
        state.DsnText =
            QStringLiteral("User_Name=") + config.localAccount + QStringLiteral(";Server=127.0.0.1");
    } else {
        state.DbHost = serverName.trimmed();
        state.DsnText = QStringLiteral("User_Name=") + config.remoteAccount + QStringLiteral(";Password=") +
                        config.remotePassword + QStringLiteral(";Server=") + state.DbHost;
    }
    return state;
}

bool SaveConnectionSettings(const QString &folder, const QString &dsn, const QString &server,
                            const QString &port, bool thisMachine)
{
    EncipheredSettings settings = EncipheredSettings::server(folder);
    settings.load();
    settings.setValue(kSettingDsn, dsn);
    settings.setValue(kSettingServer, server.trimmed());
    settings.setValue(kSettingPort, port.trimmed());
    // Stage records which choice was saved: 1 for this machine, 0 for another server.
    settings.setValue(kSettingStage, thisMachine ? QStringLiteral("1") : QStringLiteral("0"));
    return settings.save();
}

bool SavePortSetting(const QString &folder, const QString &port)
{
    EncipheredSettings settings = EncipheredSettings::server(folder);
    settings.load();
    settings.setValue(QStringLiteral("Dk"), port.trimmed());
    return settings.save();
}

QString StoredPortText(const QString &folder)
{
    EncipheredSettings settings = EncipheredSettings::server(folder);
    if (settings.load()) {
        const QString port = settings.value(QStringLiteral("Dk"));
        // A port made only of blanks falls back to the default as well; a non-blank port is
        // returned untrimmed.
        if (!port.trimmed().isEmpty())
            return port;
    }
    return QString::number(SessionProtocol::kDefaultPort);
}

std::optional<MessageText> ConnectionFailureMessage(const QString &errorText)
{
    // The client library names the system error in brackets: 111 refused, 101/113 unreachable.
    if (errorText.contains(QStringLiteral("(111)")))
        return MessageText{QStringLiteral("提示"),
                           QStringLiteral("无法连接到服务器，请检查MySql服务是否开启？"),
                           MessageIcon::Warning};
    if (errorText.contains(QStringLiteral("(101)")) || errorText.contains(QStringLiteral("(113)")))
        return MessageText{QStringLiteral("提示"), QStringLiteral("网络暂时不通，请检查！"),
                           MessageIcon::Warning};
    // Any other text, an empty one included, yields nullopt and is left to the caller.
    return std::nullopt;
}

} // namespace lumora
