#include "scanlineedit.h"

#include <QKeyEvent>

namespace lumora {

namespace {

// A key that only types its text: no command modifier, a key Qt counts as typing (below Esc)
// and printable text. No editing shortcut is such a key, so the line edit would insert it too.
bool TypesOnly(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers commands = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (commands != Qt::NoModifier || event->key() >= Qt::Key_Escape)
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

bool IsEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

ScanLineEdit::ScanLineEdit(QWidget *parent) : ScanLineEdit(QString(), parent) {}

ScanLineEdit::ScanLineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent)
{
    // Typed keys are upper-cased as they go in; this catches a paste or a dropped text.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &edited) {
        if (!m_upperCase)
            return;
        const QString upper = edited.toUpper();
        if (upper != edited) {
            const int cursor = cursorPosition();
            setText(upper);
            setCursorPosition(cursor);
        }
    });
}

void ScanLineEdit::setUpperCase(bool on)
{
    m_upperCase = on;
}

bool ScanLineEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride && echoMode() == Normal) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The field keeps a typed key from any shortcut, as the line edit decides for such a key.
        if (!isReadOnly() && TypesOnly(key)) {
            event->accept();
            return true;
        }
        // Enter is no editing key: the line edit leaves it to the shortcuts, after trying it
        // against all of them.
        if (IsEnter(key))
            return QWidget::event(event);
    }
    return QLineEdit::event(event);
}

void ScanLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && echoMode() == Normal && TypesOnly(event)) {
        insert(m_upperCase ? event->text().toUpper() : event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
    if (IsEnter(event))
        event->accept();
}

} // namespace lumora
