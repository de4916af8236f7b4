// What a restore that was interrupted (the program killed, the machine off) leaves behind, and
// the word the operator was owed when its swap had already happened.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QString>

namespace lumora {

// Written just before the restored tables take the live ones' place, holding the safety file;
// removed once the operator has been told the outcome.
QString RestoreJournalFile(const QString &safetyFolder);

struct RestoreLeftovers {
    bool tookEffect = false; // the restored data is the live data, and nobody was told
    QString safetyFile;      // the data from before that restore

    MessageText message() const;
};

// Drops the scratch and retired copies of an interrupted restore and removes its journal.
// The live data is never touched. Throws DbError.
RestoreLeftovers ClearInterruptedRestore(const DbParams &target, const QString &safetyFolder);

} // namespace lumora
