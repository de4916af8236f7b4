// The seven fields a transfer is typed into, shared by the single and the batch transfer
// windows: built, named for the refusals' focus, laid out (beside the values the asset leaves,
// when the window shows them), their keys, lookups and stored lengths set, read as a
// TransferInput, locked after a save; and the transfer number proposed for the transfer date.
#pragma once

#include "transferchecks.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace lumora {

class DateEdit;

class TransferFields {
public:
    // The fields belong to window; the department's button opens the department picker.
    explicit TransferFields(QWidget *window);

    // Adds the fields to grid from row on. With the three old values (the single transfer) each
    // new value stands beside its old one; without them two fields to a row.
    void addTo(QGridLayout *grid, int row, QWidget *dcbm = nullptr, QWidget *ycfdd = nullptr,
               QWidget *ybgry = nullptr) const;
    TransferInput input() const;
    void setEnabled(bool enabled) const;
    // Proposes the number for the transfer date into label; a read failure is shown.
    void proposeNumber(QLabel *label) const;
    // The drop-down values: every storage location and custodian; a read failure is shown.
    void fillLists() const;

    DateEdit *DTdbrq = nullptr;
    QLineEdit *Edtdrbm = nullptr;
    QToolButton *BtnDrbm = nullptr;
    QComboBox *Cmbxcfdd = nullptr;
    QComboBox *Cmbxbgry = nullptr;
    QLineEdit *Edtdbr = nullptr;
    QLineEdit *Edtpzr = nullptr;
    QLineEdit *Edtbz = nullptr;

private:
    QWidget *m_window;
};

} // namespace lumora
