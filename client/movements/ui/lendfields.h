// The eight fields a lend is typed into, shared by the single and the batch lend windows: built,
// named for the refusals' focus, laid out two to a row, their keys and stored lengths set, read
// as a LendInput, locked after a save; and the lend number proposed for the lend date.
#pragma once

#include "lendchecks.h"

#include <QList>

#include <functional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace lumora {

class DateEdit;
class OptionalDateEdit;

class LendFields {
public:
    // The fields belong to window; the department's button opens the department picker.
    explicit LendFields(QWidget *window);

    // Adds the fields to grid from row on, two to a row.
    void addTo(QGridLayout *grid, int row) const;
    LendInput input() const;
    void setEnabled(bool enabled) const;
    // Proposes the number for the lend date into label; a read failure is shown.
    void proposeNumber(QLabel *label) const;

    DateEdit *DTjcrq = nullptr;
    QLineEdit *Edtjcr = nullptr;
    QLineEdit *Edtjybm = nullptr;
    QToolButton *BtnJybm = nullptr;
    QLineEdit *Edtjysl = nullptr;
    QLineEdit *Edtjyr = nullptr;
    OptionalDateEdit *DTnhrq = nullptr;
    QLineEdit *Edtpzr = nullptr;
    QLineEdit *Edtbz = nullptr;

private:
    QWidget *m_window;
};

// A caption and its field (with a button beside it, if any) into column of grid's row.
void AddLabelledField(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field,
                      QWidget *button = nullptr);
// Colours the caption AddLabelledField put into column of grid's row blue: a field the entry needs.
void MarkRequired(QGridLayout *grid, int row, int column);
// A read-only line edit (the asset's fields of an entry window), no Tab stop.
QLineEdit *ReadOnlyField();
// Focuses the window's control of that object name (a refusal's); nothing for an empty name.
void FocusNamed(QWidget *window, const QString &name);
// Shows a refusal and focuses its control.
void ShowRefusal(QWidget *window, const EntryRefusal &refusal);
// Runs an entry window's save in its RunInTransaction, successText shown after the commit; an
// EntryRefused thrown by save rolls back, is shown and focuses its control. True when committed.
bool RunEntrySave(QWidget *window, const std::function<void()> &save, const QString &successText);

} // namespace lumora
