// The supplier dialog: adds suppliers one after another, or edits the list's current row and
// moves through the list.
#pragma once

#include "recordnavigation.h"
#include "suppliers.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace lumora {

class DataGrid;

class Tfrmgyszl_add : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Edit };
    // grid: the supplier list whose current row an edit works on.
    Tfrmgyszl_add(Mode mode, DataGrid *grid, QWidget *parent = nullptr);
    ~Tfrmgyszl_add() override;

    // Fills the fields from the grid's current row. A row another workstation deleted says so,
    // empties the fields and returns false; a save then writes nothing.
    bool fillFromCurrentRow();
    SupplierRecord record() const;
    void BtnAutoIDClick();
    void BtnSaveClick();

    QLineEdit *Edtgysbh = nullptr;
    QToolButton *BtnAutoID = nullptr;
    QLineEdit *Edtgysmc = nullptr;
    QLineEdit *Edtpyjm = nullptr;
    QLineEdit *Edtlxr = nullptr;
    QLineEdit *Edtlxdh = nullptr;
    QLineEdit *Edtmobile = nullptr;
    QLineEdit *Edtcz = nullptr;
    QLineEdit *Edtlxdz = nullptr;
    QLineEdit *Edtyhzh = nullptr;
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
    QList<QLineEdit *> fields() const;

    Mode m_mode;
    DataGrid *m_grid;
    std::optional<qint64> m_editedId;
    std::unique_ptr<RecordNavigation> m_navigation;
};

} // namespace lumora
