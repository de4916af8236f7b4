// The database fixture: each test executable gets its own database on the test server
// (created from db/schema.sql + db/seed.sql), emptied and re-seeded between cases.
#pragma once

#include "db.h"

#include <QString>
#include <QStringList>

namespace lumora::test {

class TestDatabase {
public:
    // Database name: "lt_" + the executable's name. Opens the program's default connection
    // (Db::database()) on it and points the configuration at it.
    bool create(QString *error);
    // Empties every table and loads the delivered rows again.
    bool reset(QString *error);
    void drop();

    QString name() const { return m_name; }
    static QString host();
    static int port();
    static QString sourceDir();
    // The version a new database starts at: that of the newest file in db/upgrades, else 1.
    static int newestSchemaVersion();
    // Runs the mariadb client on an SQL file (or text on stdin) against a database.
    static bool runSqlFile(const QString &database, const QString &filePath, QString *error);
    static bool runSqlText(const QString &database, const QByteArray &sql, QString *error);
    // Applies db/upgrades/<fileName> twice, as a start that stopped half-way repeats it.
    static bool applyUpgradeTwice(const QString &database, const QString &fileName, QString *error);
    static QStringList clientArguments();
    // The test server as root, on the given database: for a second connection.
    static DbParams connectionParams(const QString &database);
    // Where the n-th other workstation connects. LUMORA_TEST_DB_NODES ("host:port,host:port,…",
    // the nodes of a cluster) spreads them over the nodes, the first beside the fixture's own
    // connection on the second node; unset, every workstation uses the test server.
    static DbParams workstationParams(const QString &database, int workstation);

private:
    QString m_name;
    QStringList m_tables;
};

} // namespace lumora::test

// In initTestCase(): creates the database or fails the test with the reason.
#define LUMORA_CREATE_TEST_DATABASE(fixture)                                             \
    do {                                                                                 \
        QString lumoraError_;                                                            \
        QVERIFY2((fixture).create(&lumoraError_), qPrintable(lumoraError_));             \
    } while (false)

#define LUMORA_RESET_TEST_DATABASE(fixture)                                              \
    do {                                                                                 \
        QString lumoraError_;                                                            \
        QVERIFY2((fixture).reset(&lumoraError_), qPrintable(lumoraError_));              \
    } while (false)
