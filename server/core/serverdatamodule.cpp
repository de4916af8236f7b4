/*
 * Runs the server program's start sequence and its shutdown. DataModuleCreate goes in a fixed
 * order. It writes the option file, initialises once and starts the database server. It then
 * prepares the database and accounts, clears stale option files and interrupted restores, and
 * finally reads the settings file and opens the connection. Each failed step returns Failed with
 * error set. The shared ServerState gets the port and socket before the settings are read and
 * again in the state built from them. DataModuleDestroy closes the default connection before
 * stopping the server.
 */
#include "serverdatamodule.h"

#include "databasesetup.h"
#include "db.h"
#include "lumoraconfig.h"
#include "mariadbtools.h"

namespace lumora {

namespace {
constexpr int kStartTimeoutMs = 120 * 1000;
constexpr int kStopTimeoutMs = 120 * 1000;
} // namespace

// A port of 0 or below falls back to the configured one; m_port is declared before m_server, so it
// is set before m_server's initialiser reads it.
ServerDataModule::ServerDataModule(const QString &programFolder, int port)
    : m_folder(programFolder), m_port(port > 0 ? port : LumoraConfig::instance().databasePort),
      m_server(std::make_unique<DatabaseServer>(programFolder + QStringLiteral("mysql/"), m_port))
{
}

ServerDataModule::~ServerDataModule() = default;

ServerDataModule::Outcome
ServerDataModule::DataModuleCreate(const std::function<void(const QString &)> &status, QString *error)
{
    if (!m_server->writeOptionFile(error))
        return Outcome::Failed;
    status(QStringLiteral("开始加载数据库..."));
    // Initialisation happens only when the data is not initialised and no server process is
    // already running.
    if (!m_server->isInitialised() && m_server->runningPid() == 0 && !m_server->initialise(error))
        return Outcome::Failed;
    status(QStringLiteral("数据库加载完成"));
    status(QStringLiteral("开始启动MySql服务..."));
    if (!m_server->start(kStartTimeoutMs, error))
        return Outcome::Failed;
    // The administrator connects through the server's socket, with the port set as well.
    DbParams local = ServerState::Administrator(m_server->socketPath());
    local.port = m_port;
    const DatabaseSetup setup(local, m_folder + QStringLiteral("db/"));
    if (!setup.prepareDatabase(error) || !setup.prepareAccounts(error))
        return Outcome::Failed;
    // Not worth refusing the start for: the next start tries again.
    QString purgeError;
    setup.forgetLoggedSecret(m_server->binaryLogFolder(), &purgeError);
    MariaDbTools::RemoveStaleOptionFiles();
    try {
        // Kept for restoreLeftovers(); a DbError turns the whole start into Failed.
        m_restoreLeftovers = ClearInterruptedRestore(local, m_folder + QStringLiteral("backup/"));
    } catch (const DbError &failure) {
        *error = failure.message();
        return Outcome::Failed;
    }
    // The connection settings dialog reaches our server the same way.
    ServerState::instance().DbPort = m_port;
    ServerState::instance().DbSocket = m_server->socketPath();
    status(QStringLiteral("MySql服务启动完成，准备启动软件..."));

    const ServerConnectionSettings settings = ServerConnectionSettings::read(m_folder);
    // A missing settings file is no failure: the server runs and ServerState already has the port
    // and socket.
    if (!settings.exists)
        return Outcome::NoSettings;
    std::optional<ServerState> state = settings.state(error);
    if (!state)
        return Outcome::Failed;
    // The state built from the file carries no port or socket, so both are copied in before it
    // replaces the shared instance.
    state->DbPort = m_port;
    state->DbSocket = m_server->socketPath();
    ServerState::instance() = *state;
    return Connect(*state, error) ? Outcome::Connected : Outcome::Failed;
}

bool ServerDataModule::Connect(const ServerState &state, QString *error)
{
    // Any earlier default connection is closed first, so Connect may be called again with new
    // settings.
    Db::close();
    return Db::open(state.target(), error);
}

void ServerDataModule::DataModuleDestroy()
{
    Db::close();
    m_server->stop(kStopTimeoutMs, nullptr);
}

} // namespace lumora
