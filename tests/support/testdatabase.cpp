/*
 * Builds and keeps a per-executable MariaDB database for tests by piping SQL into the mariadb
 * command-line client, with host, port and source folder taken from environment variables.
 * create() drops and recreates the database, loads schema.sql then seed.sql, opens the default
 * connection and records the table names. reset() works from that list, so it must follow a
 * successful create(). drop() closes the connection before dropping the database.
 * workstationParams can send extra connections to the nodes listed in LUMORA_TEST_DB_NODES.
 */
#include "testdatabase.h"

#include "db.h"
#include "lumoraconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

namespace lumora::test {

QString TestDatabase::host()
{
    const QString value = qEnvironmentVariable("LUMORA_TEST_DB_HOST");
    return value.isEmpty() ? QStringLiteral("127.0.0.1") : value;
}

int TestDatabase::port()
{
    // An unset or non-numeric variable gives 0, which create() refuses.
    return qEnvironmentVariableIntValue("LUMORA_TEST_DB_PORT");
}

QString TestDatabase::sourceDir()
{
    const QString value = qEnvironmentVariable("LUMORA_SOURCE_DIR");
    return value.isEmpty() ? QStringLiteral(".") : value;
}

int TestDatabase::newestSchemaVersion()
{
    const QStringList upgrades = QDir(sourceDir() + QStringLiteral("/db/upgrades"))
                                     .entryList({QStringLiteral("[0-9][0-9][0-9][0-9]_*.sql")}, QDir::Files, QDir::Name);
    // Files are sorted by name, so the last one has the highest four-digit prefix: with 0001_a.sql
    // and 0012_b.sql the result is 12.
    return upgrades.isEmpty() ? 1 : upgrades.last().left(4).toInt();
}

QStringList TestDatabase::clientArguments()
{
    return {QStringLiteral("--no-defaults"), QStringLiteral("--host=") + host(),
            QStringLiteral("--port=") + QString::number(port()), QStringLiteral("--user=root"),
            QStringLiteral("--default-character-set=utf8mb4")};
}

DbParams TestDatabase::connectionParams(const QString &database)
{
    DbParams params;
    params.host = host();
    params.port = port();
    params.user = QStringLiteral("root");
    params.database = database;
    return params;
}

DbParams TestDatabase::workstationParams(const QString &database, int workstation)
{
    DbParams params = connectionParams(database);
    const QStringList nodes =
        qEnvironmentVariable("LUMORA_TEST_DB_NODES").split(u',', Qt::SkipEmptyParts);
    if (nodes.isEmpty())
        return params;
    // Workstation n takes node (n+1) mod count: with three nodes, workstation 0 gets the second, 1
    // the third and 2 the first.
    const QString node = nodes.at((workstation + 1) % nodes.size()).trimmed();
    // The port is the text after the last colon; a node without a colon keeps the test server's
    // port.
    const qsizetype colon = node.lastIndexOf(u':');
    params.host = colon < 0 ? node : node.left(colon);
    if (colon >= 0)
        params.port = node.mid(colon + 1).toInt();
    return params;
}

bool TestDatabase::runSqlText(const QString &database, const QByteArray &sql, QString *error)
{
    QProcess client;
    QStringList arguments = clientArguments();
    if (!database.isEmpty())
        arguments << database;
    client.start(QStringLiteral("mariadb"), arguments);
    if (!client.waitForStarted(10000)) {
        *error = QStringLiteral("mariadb client did not start: ") + client.errorString();
        return false;
    }
    client.write(sql);
    // The client reads the SQL from stdin; closing the write channel gives it end of input,
    // without which it would wait until the timeout.
    client.closeWriteChannel();
    // A crash, a two-minute timeout and a non-zero exit all count as failure, and the error is
    // then the client's standard error output.
    if (!client.waitForFinished(120000) || client.exitStatus() != QProcess::NormalExit
        || client.exitCode() != 0) {
        *error = QString::fromUtf8(client.readAllStandardError());
        return false;
    }
    return true;
}

bool TestDatabase::runSqlFile(const QString &database, const QString &filePath, QString *error)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + filePath;
        return false;
    }
    return runSqlText(database, file.readAll(), error);
}

bool TestDatabase::applyUpgradeTwice(const QString &database, const QString &fileName, QString *error)
{
    const QString path = sourceDir() + QStringLiteral("/db/upgrades/") + fileName;
    // The second run happens only when the first succeeds; either failure leaves its text in
    // error.
    return runSqlFile(database, path, error) && runSqlFile(database, path, error);
}

bool TestDatabase::create(QString *error)
{
    if (port() <= 0) {
        *error = QStringLiteral("LUMORA_TEST_DB_PORT is not set: run the tests through scripts/test.sh");
        return false;
    }
    // An executable "Test-Import" gives the database "lt_test_import"; the name is cut to 64
    // characters.
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).baseName().toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    m_name = (QStringLiteral("lt_") + base).left(64);
    const QByteArray ddl = "DROP DATABASE IF EXISTS `" + m_name.toUtf8() + "`; CREATE DATABASE `"
                           + m_name.toUtf8()
                           + "` CHARACTER SET utf8mb4 COLLATE utf8mb4_uca1400_nopad_as_ci;";
    if (!runSqlText(QString(), ddl, error))
        return false;
    if (!runSqlFile(m_name, sourceDir() + QStringLiteral("/db/schema.sql"), error))
        return false;
    if (!runSqlFile(m_name, sourceDir() + QStringLiteral("/db/seed.sql"), error))
        return false;

    LumoraConfig::overrideDatabaseName(m_name);
    if (!Db::open(connectionParams(m_name), error))
        return false;

    QSqlQuery tables(Db::database());
    // The table list is read once here and reused by every reset(), so a table created later on
    // this database is not emptied by reset().
    tables.exec(QStringLiteral("SHOW TABLES"));
    m_tables.clear();
    while (tables.next())
        m_tables << tables.value(0).toString();
    return true;
}

bool TestDatabase::reset(QString *error)
{
    // DELETE rather than TRUNCATE: on tables this small it is a hundred times faster, and no
    // test relies on ids starting again at 1.
    QByteArray sql = "SET FOREIGN_KEY_CHECKS=0;";
    // Foreign-key checks are off for this client session, so the tables can be emptied in any
    // order.
    for (const QString &table : m_tables) {
        if (table == u"schema_version")
            continue; // the version belongs to the schema, not to the delivered rows
        sql += "DELETE FROM `" + table.toUtf8() + "`;";
    }
    QFile seed(sourceDir() + QStringLiteral("/db/seed.sql"));
    if (!seed.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read ") + seed.fileName();
        return false;
    }
    // The deletes and the seed run in one client session, so the seed also loads with foreign-key
    // checks off.
    return runSqlText(m_name, sql + '\n' + seed.readAll(), error);
}

void TestDatabase::drop()
{
    Db::close();
    QString ignored;
    // A failure here is ignored; nothing reports it.
    runSqlText(QString(), "DROP DATABASE IF EXISTS `" + m_name.toUtf8() + "`;", &ignored);
}

} // namespace lumora::test
