// The two databases a restore passes through beside the live one: the scratch copy the file is
// loaded into, and the old tables on their way out. The workstation account is granted both,
// so a restore run from another machine can swap them in.
#pragma once

#include <QString>

namespace lumora {

inline QString RestoreScratchName(const QString &database)
{
    return database + QStringLiteral("_restore");
}

inline QString RestoreRetiredName(const QString &database)
{
    return database + QStringLiteral("_retired");
}

} // namespace lumora
