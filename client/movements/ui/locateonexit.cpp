/*
 * Builds a field's exit check: LookupOnExit runs with the locate ending and the field's word, and
 * the check returns the resulting text and any refusal.
 */
#include "locateonexit.h"

#include "databaseerror.h"

namespace lumora {

std::function<ExitCheckOutcome(const QString &)> LocateOnExit(LookupKind kind, const QString &fieldWord,
                                                              QWidget *parent)
{
    return [kind, fieldWord, parent](const QString &text) {
        LookupOptions options;
        options.fieldWord = fieldWord;
        options.ending = QuoteLookupEnding::Locate;
        try {
            const LookupOutcome outcome = LookupOnExit(kind, text, options);
            return ExitCheckOutcome{outcome.text, outcome.refusal};
        } catch (const DbError &error) {
            ShowDatabaseError(error, DatabaseAction::Read, parent);
            // On a read failure the text stays as typed and no refusal is returned.
            return ExitCheckOutcome{text, std::nullopt};
        }
    };
}

} // namespace lumora
