/*
 * Wraps LookupOnExit as a field's exit check, so its text and refusal become the field's outcome.
 * A DbError is shown over parent, and the typed text is kept with no refusal, so the operator can
 * still leave the field.
 */
#include "lookupexitcheck.h"

#include "databaseerror.h"

namespace lumora {

std::function<ExitCheckOutcome(const QString &)>
LookupExitCheck(LookupKind kind, const LookupOptions &options, QWidget *parent)
{
    return [kind, options, parent](const QString &text) {
        try {
            const LookupOutcome outcome = LookupOnExit(kind, text, options);
            return ExitCheckOutcome{outcome.text, outcome.refusal};
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, parent);
            return ExitCheckOutcome{text, std::nullopt};
        }
    };
}

} // namespace lumora
