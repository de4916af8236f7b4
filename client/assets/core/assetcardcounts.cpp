/*
 * Runs the shared integer check on leaving a count field, then replaces an accepted value that
 * parses to 0 with "1".
 */
#include "assetcardcounts.h"

namespace lumora {

ExitCheckOutcome AssetCardCountOnExit(const QString &text, IntegerCheckText message)
{
    ExitCheckOutcome outcome = IntegerCheckOnExit(text, IntegerFieldRule{QStringLiteral("1"), true, message});
    bool ok = false;
    if (!outcome.refused() && outcome.text.trimmed().toInt(&ok, 10) == 0 && ok)
        outcome.text = QStringLiteral("1");
    return outcome;
}

} // namespace lumora
