// The custodian dialog: adds staff members one after another, or edits the list's current row
// and moves through the list.
#pragma once

#include "recordnavigation.h"
#include "staff.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;
class OptionalDateEdit;

class Tfrmbmygzl_add : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // grid: the staff list whose current row an edit works on.
    Tfrmbmygzl_add(Mode mode, DataGrid *grid, QWidget *parent = nullptr);
    ~Tfrmbmygzl_add() override;

    // Fills the fields from the grid's current row (the stored initials after the name). A row
    // another workstation deleted says so, empties the fields and returns false; a save then
    // writes nothing.
    bool fillFromCurrentRow();
    StaffRecord record() const;
    void BitBtn1Click();
    void BtnSaveClick();
    void EdtbmdwButtonClick();

    QLineEdit *Edtygbh = nullptr;
    QToolButton *BitBtn1 = nullptr;
    QLineEdit *Edtygxm = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QComboBox *SexCmb = nullptr;
    QLineEdit *Edtbmdw = nullptr;
    QToolButton *BtnBmdw = nullptr;
    QLineEdit *Edtlxdh = nullptr;
    QLineEdit *Edtmobile = nullptr;
    QLineEdit *Edtsfzh = nullptr;
    OptionalDateEdit *DTlysj = nullptr;
    QLineEdit *Edtlxdz = nullptr;
    QComboBox *SflzCmb = nullptr;
    OptionalDateEdit *DTlzsj = nullptr;
    QPlainTextEdit *Edtbz = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *Btnfirst = nullptr;
    QPushButton *Btnpre = nullptr;
    QPushButton *Btnnext = nullptr;
    QPushButton *Btnlast = nullptr;

signals:
    // A row was added or edited; assets: those whose custodian name followed.
    void saved(qint64 id, const QList<qint64> &assets);

private:
    void clearForNext();
    // Every field but the department.
    void clearFields();

    Mode m_mode;
    DataGrid *m_grid;
    std::optional<StaffRecord> m_old;
    std::unique_ptr<RecordNavigation> m_navigation;
};

} // namespace lumora
