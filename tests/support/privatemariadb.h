// A MariaDB server of one test's own, in a temporary folder on a free loopback port, which the
// test may stop and start again under open connections (the shared test server must stay up for
// the tests running beside it). Set up like the one scripts/testdb.sh starts.
#pragma once

#include "db.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace lumora::test {

class PrivateMariaDb {
public:
    PrivateMariaDb();
    ~PrivateMariaDb();

    // Initialises the data folder and starts the server; then a database named database is made
    // from db/schema.sql and db/seed.sql.
    bool start(const QString &database, QString *error);
    // Stops the server (SIGTERM, waiting until it has gone) and starts it again on the same port
    // and data.
    bool restart(QString *error);
    void stop();

    int port() const { return m_port; }
    // root on the given database of this server.
    DbParams connectionParams(const QString &database) const;

private:
    bool launch(QString *error);
    bool runClient(const QString &database, const QByteArray &sql, QString *error) const;
    QString optionFile() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QProcess> m_server;
    int m_port = 0;
};

} // namespace lumora::test
