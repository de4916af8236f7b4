// The local scratch database "tempgdzc.mdb" beside the client (an SQLite file).
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace lumora {

inline const QString kScratchFileName = QStringLiteral("tempgdzc.mdb");
inline const QString kScratchConnection = QStringLiteral("lumora_scratch");

// The message of a client whose scratch file is missing.
QString ScratchFileMissingText();

enum class ScratchStatus { Connected, FileMissing, Failed };

// Connects the scratch database of the given folder (default: the program folder) when it
// is not connected yet, and creates the tables it lacks. The file itself is never created
// here: a missing file means a damaged installation.
ScratchStatus ConnectTempDb(const QString &folder = QString(), QString *error = nullptr);
void DisconnectTempDb();
QSqlDatabase TempDb();

// Creates a scratch database file with every table (used when building the program folder).
bool CreateScratchFile(const QString &filePath, QString *error = nullptr);

} // namespace lumora
