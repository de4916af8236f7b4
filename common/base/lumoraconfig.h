// The one configuration point for built-in names and secrets of both programs.
#pragma once

#include <QString>

namespace lumora {

// Values that an optional plain-text file "lumora.conf" beside the program may override
// (lines "key=value"; unknown keys are ignored). Where the file or a key is absent, the
// delivered defaults hold, so settings files and password rows made elsewhere stay readable.
struct LumoraConfig {
    QString settingsKey = QStringLiteral("wepr5284");
    QString passwordKey = QStringLiteral("61537294");
    QString databaseName = QStringLiteral("lumora30");
    int databasePort = 3309;
    QString localAccount = QStringLiteral("root");
    QString remoteAccount = QStringLiteral("kovreth");
    QString remotePassword = QStringLiteral("907318");
    // The desktop tools of the client's menu; empty: the first installed of a short list.
    QString calculatorProgram;
    // The server's InnoDB buffer pool ("2G", "512M"); empty: a quarter of the memory, at most 4 GB.
    QString innodbBufferPool;
    QString notepadProgram;
    // The server's limits of workstation connections; 0: the built-in limits.
    int sessionsPerAddress = 0;
    int sessionsOverall = 0;

    // Reads "lumora.conf" from the given folder (default: the program folder) once.
    static const LumoraConfig &instance();
    static LumoraConfig load(const QString &filePath);
    // Tests point the programs at their own database.
    static void overrideDatabaseName(const QString &name);
};

} // namespace lumora
