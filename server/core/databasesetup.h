// Brings the shared database to the current schema and keeps the two accounts in order.
#pragma once

#include "db.h"

#include <QMap>
#include <QString>

namespace lumora {

class DatabaseSetup {
public:
    // sqlFolder holds schema.sql, seed.sql and upgrades/NNNN_name.sql; target reaches the
    // server as its administrator (the database named in target is the one prepared).
    DatabaseSetup(const DbParams &target, const QString &sqlFolder);

    // Creates the database from schema and seed when it does not exist, then applies every
    // upgrade file numbered above the stored schema version, in order.
    bool prepareDatabase(QString *error, bool *created = nullptr) const;
    // The administrator through the private socket only; the remote account with all rights
    // on the database. The statements stay out of the binary log, which would keep the
    // remote account's password for a week.
    bool prepareAccounts(QString *error) const;
    // Binary logs of earlier starts that hold the remote account's password are purged
    // (a new log is begun first, so every older one goes). logFolder holds them.
    bool forgetLoggedSecret(const QString &logFolder, QString *error) const;

    bool databaseExists(QString *error, bool *exists) const;
    // The stored schema version; -1 when it cannot be read.
    int schemaVersion(QString *error) const;

    // The upgrade files of the SQL folder by their number.
    QMap<int, QString> upgradeFiles() const;

    // The file holds the bytes of text somewhere.
    static bool FileContains(const QString &path, const QByteArray &text);

    // Database names are pasted into DDL as identifiers, so only plain names are accepted.
    static bool isPlainName(const QString &name);

private:
    bool applyFile(const QString &database, const QString &path, QString *error) const;

    DbParams m_target;
    QString m_sqlFolder;
};

} // namespace lumora
