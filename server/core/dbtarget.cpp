/*
 * Builds the connection settings for this machine's database or another machine's from the shared
 * configuration, and copies them into the DbParams that the database tools take.
 */
#include "dbtarget.h"

#include "lumoraconfig.h"

namespace lumora {

DbTarget DbTarget::local()
{
    const LumoraConfig &config = LumoraConfig::instance();
    DbTarget target;
    // TCP to the loopback address, as the local account, with the password left empty.
    target.host = QStringLiteral("127.0.0.1");
    target.port = config.databasePort;
    target.user = config.localAccount;
    target.database = config.databaseName;
    return target;
}

DbTarget DbTarget::remote(const QString &host)
{
    const LumoraConfig &config = LumoraConfig::instance();
    DbTarget target;
    target.host = host;
    target.port = config.databasePort;
    // Only the remote target carries a password; both take the port and the database name from the
    // same configuration.
    target.user = config.remoteAccount;
    target.password = config.remotePassword;
    target.database = config.databaseName;
    return target;
}

DbParams DbTarget::params() const
{
    DbParams params;
    params.host = host;
    params.port = port;
    params.user = user;
    params.password = password;
    params.database = database;
    return params;
}

} // namespace lumora
