// The entry dialog of attached equipment: new rows one after another under the current asset
// (plain or copied from the current attached row), or the current attached row edited, stepping
// through the attached list. Each save shows in the list at once; the dialog stays open.
#pragma once

#include "accessoryentry.h"
#include "assetrequests.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmfszc_add : public QDialog {
    Q_OBJECT

public:
    explicit Tfrmfszc_add(AccessoryEntryRequest request, QWidget *parent = nullptr);

    bool editing() const { return m_request.AccessoryAddMode != 1; }
    // The id of the row saved last; 0 when none.
    qint64 lastSaved() const { return m_lastSaved; }
    AccessoryInput input() const;

    void BtnSaveClick();
    void BtnfirstClick();
    void BtnpreClick();
    void BtnnextClick();
    void BtnlastClick();

    QLineEdit *Edtzcbh = nullptr;
    QLineEdit *Edtzcmc = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QLineEdit *Edtgzrq = nullptr;
    QLineEdit *Edtsybm = nullptr;
    QLineEdit *Edtbgry = nullptr;
    QLineEdit *Edtfszcbh = nullptr;
    QLineEdit *Edtfszcmc = nullptr;
    QLineEdit *Edtfszcggxh = nullptr;
    QComboBox *Cmbfszcjldw = nullptr;
    QLineEdit *Edtsl = nullptr;
    QLineEdit *Edtdj = nullptr;
    QLineEdit *Edtzje = nullptr;
    QDateEdit *DTdjrq = nullptr;
    QLineEdit *Edtbz = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *Btnfirst = nullptr;
    QPushButton *Btnpre = nullptr;
    QPushButton *Btnnext = nullptr;
    QPushButton *Btnlast = nullptr;

private:
    void buildWindow();
    void wireKeys();
    void showRow(const AccessoryRow &row);
    void clearForNext();
    void step(RecordStep to);
    void focusField(AccessoryField field);

    AccessoryEntryRequest m_request;
    qint64 m_lastSaved = 0;
};

} // namespace lumora
