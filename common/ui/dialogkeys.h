// Keys of every dialog: Esc closes it, Enter moves on (or presses the one default button a dialog
// names); number and money fields take only their keys and check their text when the operator
// leaves them.
#pragma once

#include "columnlengths.h"
#include "fieldchecks.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QComboBox;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;

namespace lumora {

struct DialogKeyOptions {
    bool escapeCloses = true; // the lock screen keeps Esc to itself
    // Enter presses the focused push button, else the button named by defaultButton, else moves
    // to the next control in tab order that is not a tool button; off: Enter is left to the
    // controls.
    bool enterMovesOn = true;
};

class DialogKeys : public QObject {
    Q_OBJECT

public:
    // Sees the keys of every control of window before the control does. Installing twice
    // returns the first filter. Buttons of a QDialogButtonBox with the reject role become
    // cancel buttons (see cancelButton). No push button of the window is a default button (Qt
    // would make the first one, "|<" or Save, the button Enter presses) unless defaultButton
    // names it. A window that would open on a read-only field or a page's tab opens in its first
    // field.
    static DialogKeys *install(QWidget *window, const DialogKeyOptions &options = {});

    // Quantity field: "0"-"9", Backspace, Esc; IntegerCheckOnExit on leaving.
    static void numberField(QLineEdit *field, const IntegerFieldRule &rule = {});
    static void numberField(QLineEdit *field, const QString &defaultText);
    // Money field: the keys of a number field and "."; CurrencyCheckOnExit on leaving.
    static void moneyField(QLineEdit *field, MoneyCheckText message = MoneyCheckText::NotCurrency);
    // DefaultOnEmptyExit alone; combine with digitsOnly for port numbers and widths.
    static void defaultOnEmpty(QLineEdit *field, const QString &defaultText);
    // The key filters alone.
    static void digitsOnly(QLineEdit *field);
    static void moneyKeys(QLineEdit *field);
    // A stored text: the field takes no more characters than its column keeps (the shortest,
    // when the text goes into several); a column the schema does not know leaves it as it is.
    static void storedIn(QLineEdit *field, const QString &table, const QString &column);
    static void storedIn(QLineEdit *field, std::initializer_list<ColumnRef> columns);
    // A memo: what goes past the column's length is taken out where it was typed or pasted
    // (from the end for a text set by the program).
    static void storedIn(QPlainTextEdit *field, const QString &table, const QString &column);
    // A password stored enciphered in the column: as long as its stored form still fits.
    static void passwordStoredIn(QLineEdit *field, const QString &table, const QString &column);
    // The characters a stored text field takes (a character outside the BMP counts once and is
    // never split); 0 when it has no such limit.
    static int storedLength(const QLineEdit *field);
    // Any exit rule: a refusal is shown, the field then shows the outcome's text (the wrong text as
    // typed, unless the rule replaces it) and gets the focus again.
    static void setExitCheck(QLineEdit *field, std::function<ExitCheckOutcome(const QString &)> check);
    // The same on an editable list, over its text.
    static void setExitCheck(QComboBox *field, std::function<ExitCheckOutcome(const QString &)> check);
    // The exit rules of these fields now, in order, for a save that may come without leaving
    // them: each field takes its outcome's text; the first refusal is shown, its field gets the
    // focus and false is returned.
    static bool checkNow(std::initializer_list<QLineEdit *> fields);

    // Enter in this field runs action, ahead of the key filter and of the dialog's Enter.
    static void onEnter(QWidget *field, std::function<void()> action);
    // Enter in field gives next the focus (the last field of a chain names the save button).
    static void enterFocuses(QWidget *field, QWidget *next);
    // The one button Enter in a field of its window presses (a search dialog's search, a
    // one-field entry's save); its window's fields then have no Enter walk.
    static void defaultButton(QPushButton *button);
    // Moving the focus onto this button (Cancel) leaves the field unchecked, so the operator can
    // always give up on a wrong entry.
    static void cancelButton(QAbstractButton *button);

    QWidget *window() const { return m_window; }
    const DialogKeyOptions &options() const { return m_options; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DialogKeys(QWidget *window, const DialogKeyOptions &options);
    bool handleEnter();
    void quietButtons();

    QPointer<QWidget> m_window;
    DialogKeyOptions m_options;
};

} // namespace lumora
