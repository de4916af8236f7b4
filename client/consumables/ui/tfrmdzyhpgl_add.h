// The item dialog: adds items one after another, or edits the catalogue's current row and moves
// through the list.
#pragma once

#include "consumableitems.h"
#include "recordnavigation.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;

class Tfrmdzyhpgl_add : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // grid: the catalogue whose current row an edit works on.
    Tfrmdzyhpgl_add(Mode mode, DataGrid *grid, QWidget *parent = nullptr);
    ~Tfrmdzyhpgl_add() override;

    // Fills the fields from the grid's current row. A row another workstation deleted says so,
    // empties the fields and returns false.
    bool fillFromCurrentRow();
    ItemInput input() const;
    void BtnAutoIDClick();
    void EdtwpflButtonClick();
    void BtnSaveClick();

    QLineEdit *Edtwpbh = nullptr;
    QToolButton *BtnAutoID = nullptr;
    QLineEdit *Edtwpmc = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QLineEdit *Edtwpfl = nullptr;
    QToolButton *BtnWpfl = nullptr;
    QLineEdit *Edttxm = nullptr;
    QLineEdit *Edtggxh = nullptr;
    QComboBox *Edtdw = nullptr;
    QLineEdit *Edtcd = nullptr;
    QLineEdit *Edtysdj = nullptr;
    QLineEdit *Edtkcsx = nullptr;
    QLineEdit *Edtkcxx = nullptr;
    QLineEdit *Edtbz = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *Btnfirst = nullptr;
    QPushButton *Btnpre = nullptr;
    QPushButton *Btnnext = nullptr;
    QPushButton *Btnlast = nullptr;

signals:
    // A row was added or edited.
    void saved(qint64 id);

private:
    void clearForNext();

    Mode m_mode;
    DataGrid *m_grid;
    qint64 m_editedId = 0;
    std::unique_ptr<RecordNavigation> m_navigation;
};

} // namespace lumora
