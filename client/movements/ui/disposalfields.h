// The five fields a disposal is typed into, shared by the single and the batch disposal windows:
// built, named for the refusals' focus, laid out, their stored lengths set, read as a
// DisposalInput, locked after a save; and the disposal number, kept in a hidden label.
#pragma once

#include "disposalchecks.h"

class QComboBox;
class QDialog;
class QHBoxLayout;
class QPushButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace lumora {

class DateEdit;

class DisposalFields {
public:
    // The fields belong to window; the methods' list is read from the dictionary.
    explicit DisposalFields(QWidget *window);

    // Adds the fields to grid from row on: date and method, disposer and approver, remark.
    void addTo(QGridLayout *grid, int row) const;
    // Once they are in the window: the disposal's tab order, then next.
    void orderTabs(QWidget *next) const;
    DisposalInput input() const;
    void setEnabled(bool enabled) const;
    // The disposal number: proposed for the disposal date on building and on every change of
    // the date while the fields are open; the saved disposal's after a save.
    QString number() const;
    void setNumber(const QString &number) const;

    DateEdit *DTqlrq = nullptr;
    QComboBox *Cmbqlfs = nullptr;
    QLineEdit *Edtqlr = nullptr;
    QLineEdit *Edtpzr = nullptr;
    QLineEdit *Edtbz = nullptr;
    QLabel *Lblql_id = nullptr; // hidden

private:
    // A read failure is shown.
    void proposeNumber() const;

    QWidget *m_window;
};

// The window's save, exit and print buttons in their row: Esc and the exit button close the
// window, print waits for a save.
QHBoxLayout *LayOutDisposalButtons(QDialog *window, QPushButton *save, QPushButton *exit, QPushButton *print);
// Once the window's layout holds them (a tab order between widgets of no window is refused):
// the fields, then save, exit and print.
void OrderDisposalTabs(const DisposalFields &fields, QPushButton *save, QPushButton *exit, QPushButton *print);

} // namespace lumora
