#include "dialogkeys.h"

#include "dateedit.h"
#include "inputhold.h"
#include "messages.h"
#include "selectallonclick.h"
#include "textlength.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>

namespace lumora {

namespace {

const char *const kCancelProperty = "lumoraCancelButton";
const char *const kDefaultProperty = "lumoraDefaultButton";

bool isNamedDefault(const QPushButton *button)
{
    return button->property(kDefaultProperty).toBool();
}

bool TakesTab(const QWidget *widget, const QWidget *window)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window) &&
           widget->window() == window;
}

// A control that takes typing or a choice (the line edits inside lists and date fields are theirs).
bool IsEntryField(const QWidget *widget)
{
    if (qobject_cast<QComboBox *>(widget->parentWidget()) || qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
        return false;
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return !edit->isReadOnly();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return !memo->isReadOnly();
    return qobject_cast<const QComboBox *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget);
}

// Where the focus goes when the window opens: the field the window named, else the first stop
// of its tab ring.
QWidget *OpeningFocus(QWidget *window)
{
    if (QWidget *named = window->focusWidget())
        return named;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (TakesTab(w, window))
            return w;
    }
    return nullptr;
}

// A window opening on a shown value (a read-only field) or a page's tab opens in its first field
// instead, so what is typed at once is not lost.
void OpenInAField(QWidget *window)
{
    QWidget *opening = OpeningFocus(window);
    const auto *edit = qobject_cast<QLineEdit *>(opening);
    if (!opening ||
        !((edit && edit->isReadOnly()) || qobject_cast<QTabBar *>(opening) || qobject_cast<QTabWidget *>(opening)))
        return;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (TakesTab(w, window) && IsEntryField(w)) {
            w->setFocus();
            return;
        }
    }
}

// A field's length in characters as its column counts them (QLineEdit's own limit counts UTF-16
// units: a rare character typed into the last place was cut in half and stored as "?"). What is
// over the limit is dropped from what was just typed or pasted, before the cursor, a whole
// character at a time.
class StoredLengthValidator : public QValidator {
public:
    StoredLengthValidator(int limit, QObject *parent) : QValidator(parent), m_limit(limit) {}
    int limit() const { return m_limit; }

    State validate(QString &input, int &pos) const override
    {
        int excess = CharacterCount(input) - m_limit;
        if (excess <= 0)
            return Acceptable;
        int cut = qBound(0, pos, int(input.size()));
        const int end = cut;
        for (; excess > 0 && cut > 0; --excess)
            cut -=
                cut >= 2 && input.at(cut - 1).isLowSurrogate() && input.at(cut - 2).isHighSurrogate() ? 2 : 1;
        input.remove(cut, end - cut);
        pos = cut;
        if (excess > 0) {
            input = LeftCharacters(input, m_limit);
            pos = qMin(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    int m_limit;
};

void LimitCharacters(QLineEdit *field, int limit)
{
    delete field->findChild<StoredLengthValidator *>(QString(), Qt::FindDirectChildrenOnly);
    field->setValidator(new StoredLengthValidator(limit, field));
    field->setText(field->text());
}

enum class KeyFilter { None, Digits, Money };

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Only typed characters are filtered: keys that type nothing (arrows, Home, End, Delete, Tab)
// keep moving the cursor and the focus. Command chords (copy, cut, paste, undo) are dropped;
// select-all stays, so a figure can be typed over.
bool keyReachesField(const QKeyEvent *event, KeyFilter filter)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool command = modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert: // Shift+Insert pastes, Ctrl+Insert copies
        return false;
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        return !command;
    case Qt::Key_Delete:
        return !command && !(modifiers & Qt::ShiftModifier); // Shift+Delete cuts
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        break;
    }
    if (event->matches(QKeySequence::SelectAll))
        return true;
    if (command)
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return true; // function and other keys that type nothing
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if (c >= u'0' && c <= u'9')
        return true;
    return filter == KeyFilter::Money && c == u'.';
}

// Returning the focus to a refused field takes it from another field; that one was not left
// by the operator and is not checked.
bool g_returningFocus = false;

// Moc handles a class in an unnamed namespace; keeping it there keeps it private to this file.
class FieldKeys : public QObject {
    Q_OBJECT

public:
    static FieldKeys *find(const QWidget *field)
    {
        return field ? field->findChild<FieldKeys *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    }
    static FieldKeys *of(QWidget *field)
    {
        if (FieldKeys *existing = find(field))
            return existing;
        return new FieldKeys(field);
    }

    void setFilter(KeyFilter filter)
    {
        // A figure is typed over, not into: "120" over "0" is not "0120".
        if (m_filter == KeyFilter::None && filter != KeyFilter::None)
            if (QLineEdit *edit = lineEdit())
                SelectAllOnClick(edit);
        m_filter = filter;
        // Typed Chinese would bypass the key filter.
        m_field->setAttribute(Qt::WA_InputMethodEnabled, filter == KeyFilter::None);
    }

    std::function<void()> enterAction;
    std::function<ExitCheckOutcome(const QString &)> exitCheck;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_field)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEnter(key->key()) && enterAction) {
                enterAction();
                return true;
            }
            return m_filter != KeyFilter::None && !keyReachesField(key, m_filter);
        }
        if (event->type() == QEvent::FocusOut)
            focusLeft(static_cast<QFocusEvent *>(event)->reason());
        return false;
    }

private:
    explicit FieldKeys(QWidget *field) : QObject(field), m_field(field) { field->installEventFilter(this); }

    QLineEdit *lineEdit() const
    {
        // An editable list's line edit gets its focus events from the list, past any filter.
        if (auto *list = qobject_cast<QComboBox *>(m_field))
            return list->lineEdit();
        return qobject_cast<QLineEdit *>(m_field);
    }

    void focusLeft(Qt::FocusReason reason)
    {
        // Leaving the window, opening a popup or a menu is not leaving the field.
        if (!exitCheck || g_returningFocus || reason == Qt::ActiveWindowFocusReason ||
            reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
            return;
        QLineEdit *edit = lineEdit();
        if (!edit || !edit->isVisible() || m_hold)
            return;
        const QWidget *next = QApplication::focusWidget();
        if (next && next->property(kCancelProperty).toBool())
            return;
        const ExitCheckOutcome outcome = exitCheck(edit->text());
        if (!outcome.refused()) {
            if (outcome.text != edit->text())
                edit->setText(outcome.text);
            return;
        }
        // A modal box inside the focus change would leave the clicked button half pressed:
        // the message comes once the change is over.
        m_hold = new InputHold(this, edit->window());
        QMetaObject::invokeMethod(this, &FieldKeys::showRefusal, Qt::QueuedConnection);
    }

    void showRefusal()
    {
        delete m_hold;
        m_hold = nullptr;
        QLineEdit *edit = lineEdit();
        if (!edit || !edit->isVisible() || !exitCheck)
            return;
        const ExitCheckOutcome outcome = exitCheck(edit->text());
        if (!outcome.refused())
            return;
        Messages::show(*outcome.refusal, edit->window());
        if (!edit->isVisible())
            return;
        if (outcome.text != edit->text())
            edit->setText(outcome.text);
        g_returningFocus = true;
        edit->setFocus(Qt::OtherFocusReason);
        g_returningFocus = false;
    }

    QWidget *m_field;
    KeyFilter m_filter = KeyFilter::None;
    InputHold *m_hold = nullptr;
};

} // namespace

DialogKeys::DialogKeys(QWidget *window, const DialogKeyOptions &options)
    : QObject(window), m_window(window), m_options(options)
{
    qApp->installEventFilter(this);
}

DialogKeys *DialogKeys::install(QWidget *window, const DialogKeyOptions &options)
{
    if (auto *existing = window->findChild<DialogKeys *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    const auto boxes = window->findChildren<QDialogButtonBox *>();
    for (QDialogButtonBox *box : boxes) {
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::RejectRole)
                cancelButton(button);
        }
    }
    auto *keys = new DialogKeys(window, options);
    keys->quietButtons();
    return keys;
}

// Buttons made after the install are caught when the window shows: its children (a button box,
// which makes its OK the default) show first, and a dialog picks its default after the show.
void DialogKeys::quietButtons()
{
    const auto buttons = m_window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->window() != m_window || isNamedDefault(button))
            continue;
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

bool DialogKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched == m_window) {
        quietButtons();
        OpenInAField(m_window);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_window)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    // A key the focused control passes on reaches its parents too; act on it once.
    if (widget != QApplication::focusWidget() && widget != m_window)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Escape && m_options.escapeCloses) {
        m_window->close(); // a dialog rejects, as its cancel button would
        return true;
    }
    if (isEnter(key) && m_options.enterMovesOn)
        return handleEnter();
    return false;
}

bool DialogKeys::handleEnter()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() != m_window)
        focus = nullptr;
    if (focus) {
        // A date being typed is taken before anything reads it.
        if (auto *date = qobject_cast<DateEdit *>(focus); date && !date->takeTyped())
            return true;
        if (const FieldKeys *keys = FieldKeys::find(focus); keys && keys->enterAction)
            return false;
        // Multi-line text takes its line breaks.
        if (auto *edit = qobject_cast<QTextEdit *>(focus); edit && !edit->isReadOnly())
            return false;
        if (auto *edit = qobject_cast<QPlainTextEdit *>(focus); edit && !edit->isReadOnly())
            return false;
        if (qobject_cast<QPushButton *>(focus) || qobject_cast<QToolButton *>(focus)) {
            static_cast<QAbstractButton *>(focus)->click();
            return true;
        }
    }
    const auto buttons = m_window->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (isNamedDefault(button) && button->window() == m_window && button->isVisible() &&
            button->isEnabled()) {
            button->click();
            return true;
        }
    }
    // The window moves the focus as it does for Tab, past the small tool buttons beside the
    // fields ("…", pickers): Enter walks the fields, the buttons are for the mouse and Tab.
    QWidget *start = QApplication::focusWidget();
    for (int step = 0; step < 64; ++step) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(m_window, &tab);
        QWidget *now = QApplication::focusWidget();
        if (!qobject_cast<QToolButton *>(now) || now == start)
            break;
    }
    return true;
}

void DialogKeys::numberField(QLineEdit *field, const IntegerFieldRule &rule)
{
    digitsOnly(field);
    setExitCheck(field, [rule](const QString &text) { return IntegerCheckOnExit(text, rule); });
}

void DialogKeys::numberField(QLineEdit *field, const QString &defaultText)
{
    IntegerFieldRule rule;
    rule.defaultText = defaultText;
    numberField(field, rule);
}

void DialogKeys::moneyField(QLineEdit *field, MoneyCheckText message)
{
    moneyKeys(field);
    setExitCheck(field, [message](const QString &text) { return CurrencyCheckOnExit(text, message); });
}

void DialogKeys::defaultOnEmpty(QLineEdit *field, const QString &defaultText)
{
    setExitCheck(field, [defaultText](const QString &text) { return DefaultOnEmptyExit(text, defaultText); });
}

void DialogKeys::digitsOnly(QLineEdit *field)
{
    FieldKeys::of(field)->setFilter(KeyFilter::Digits);
}

void DialogKeys::moneyKeys(QLineEdit *field)
{
    FieldKeys::of(field)->setFilter(KeyFilter::Money);
}

void DialogKeys::storedIn(QLineEdit *field, const QString &table, const QString &column)
{
    storedIn(field, {ColumnRef{table, column}});
}

void DialogKeys::storedIn(QLineEdit *field, std::initializer_list<ColumnRef> columns)
{
    if (const int length = ColumnLengths::maxLength(columns); length > 0)
        LimitCharacters(field, length);
}

int DialogKeys::storedLength(const QLineEdit *field)
{
    const auto *limit = dynamic_cast<const StoredLengthValidator *>(field->validator());
    return limit ? limit->limit() : 0;
}

void DialogKeys::storedIn(QPlainTextEdit *field, const QString &table, const QString &column)
{
    const int length = ColumnLengths::maxLength(table, column);
    if (length <= 0)
        return;
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field, length] {
        const QString text = field->toPlainText();
        const int excess = int(text.size()) - length;
        if (excess <= 0)
            return;
        QTextCursor cursor = field->textCursor();
        int end = cursor.position();
        if (end < excess)
            end = int(text.size());
        int start = end - excess;
        if (start > 0 && text.at(start).isLowSurrogate())
            --start; // never half a character
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText(); // changes the text again, now short enough
    });
}

void DialogKeys::passwordStoredIn(QLineEdit *field, const QString &table, const QString &column)
{
    if (const int length = ColumnLengths::maxLength(table, column); length > 0)
        LimitCharacters(field, ColumnLengths::passwordMaxLength(length));
}

void DialogKeys::setExitCheck(QLineEdit *field, std::function<ExitCheckOutcome(const QString &)> check)
{
    FieldKeys::of(field)->exitCheck = std::move(check);
}

void DialogKeys::setExitCheck(QComboBox *field, std::function<ExitCheckOutcome(const QString &)> check)
{
    FieldKeys::of(field)->exitCheck = std::move(check);
}

bool DialogKeys::checkNow(std::initializer_list<QLineEdit *> fields)
{
    for (QLineEdit *field : fields) {
        const FieldKeys *keys = FieldKeys::find(field);
        if (!keys || !keys->exitCheck)
            continue;
        const ExitCheckOutcome outcome = keys->exitCheck(field->text());
        if (outcome.refused())
            Messages::show(*outcome.refusal, field->window());
        if (outcome.text != field->text())
            field->setText(outcome.text);
        if (outcome.refused()) {
            // The field the focus leaves was not left by the operator: its rule stays quiet.
            g_returningFocus = true;
            field->setFocus(Qt::OtherFocusReason);
            g_returningFocus = false;
            return false;
        }
    }
    return true;
}

void DialogKeys::onEnter(QWidget *field, std::function<void()> action)
{
    FieldKeys::of(field)->enterAction = std::move(action);
}

void DialogKeys::enterFocuses(QWidget *field, QWidget *next)
{
    QPointer<QWidget> target(next);
    onEnter(field, [target] {
        if (target)
            target->setFocus(Qt::TabFocusReason);
    });
}

void DialogKeys::defaultButton(QPushButton *button)
{
    button->setProperty(kDefaultProperty, true);
    button->setDefault(true);
}

void DialogKeys::cancelButton(QAbstractButton *button)
{
    button->setProperty(kCancelProperty, true);
}

} // namespace lumora

#include "dialogkeys.moc"
