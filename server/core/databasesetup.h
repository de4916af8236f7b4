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
    // The administrator on loopback only; the remote account with all rights on the database.
    bool prepareAccounts(QString *error) const;

    bool databaseExists(QString *error, bool *exists) const;
    // The stored schema version; -1 when it cannot be read.
    int schemaVersion(QString *error) const;

    // The upgrade files of the SQL folder by their number.
    QMap<int, QString> upgradeFiles() const;

    // Database names are pasted into DDL as identifiers, so only plain names are accepted.
    static bool isPlainName(const QString &name);

private:
    bool applyFile(const QString &database, const QString &path, QString *error) const;

    DbParams m_target;
    QString m_sqlFolder;
};

} // namespace lumora
