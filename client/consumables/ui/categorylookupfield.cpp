/*
 * Attaches to a category combo box an event filter that, when focus leaves the box, resolves its
 * text through LookupOnExit. A refusal is shown and the focus put back; otherwise the box takes
 * the resolved text. The filter object is parented to the box, so it is destroyed with it.
 */
#include "categorylookupfield.h"

#include "databaseerror.h"
#include "lookuponexit.h"
#include "messages.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace lumora {

namespace {

// Watches the box itself: its line edit gets its focus events from the box, past any filter.
class CategoryLookup : public QObject {
public:
    CategoryLookup(QComboBox *field, QuoteLookupEnding ending) : QObject(field), m_field(field)
    {
        m_options.fieldWord = QStringLiteral("物品分类");
        m_options.ending = ending;
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter sits on the box itself, because the line edit's focus events reach the box.
        if (watched == m_field && event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // Opening its own list or leaving the window is not leaving the field.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
                m_field->isVisible())
                left();
        }
        // Returning false lets every event, FocusOut included, go on to the box as usual.
        return false;
    }

private:
    void left()
    {
        try {
            const LookupOutcome outcome =
                LookupOnExit(LookupKind::ConsumablesCategory, m_field->currentText(), m_options);
            if (outcome.refusal) {
                Messages::show(*outcome.refusal, m_field->window());
                // Putting the focus back keeps the user in the field until the text is accepted.
                m_field->setFocus();
                return;
            }
            if (outcome.text != m_field->currentText()) {
                // Clearing the index first keeps no list entry selected that would disagree with
                // the text set next.
                m_field->setCurrentIndex(-1);
                m_field->setEditText(outcome.text);
            }
        } catch (const DbError &error) {
            // On a database error the typed text stays as it is.
            ShowDatabaseError(error, DatabaseAction::Read, m_field->window());
        }
    }

    QComboBox *m_field;
    LookupOptions m_options;
};

} // namespace

void LookUpCategoryOnExit(QComboBox *field, QuoteLookupEnding ending)
{
    // The object needs no variable: its QObject parent, the field, owns and deletes it.
    new CategoryLookup(field, ending);
}

} // namespace lumora
