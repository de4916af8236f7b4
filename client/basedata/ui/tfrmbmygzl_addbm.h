// The department dialog: adds departments under the selected node one after another, or renames
// the selected department.
#pragma once

#include "departments.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class Tfrmbmygzl_addbm : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Add, Rename };
    // node: the selected node (the parent-to-be when adding; the department renamed otherwise).
    Tfrmbmygzl_addbm(Mode mode, DepartmentNode node, QWidget *parent = nullptr);

    void BtnSaveClick();

    QLabel *Label2 = nullptr;
    QLineEdit *Edtsjbm = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edtbmmc = nullptr;
    QPushButton *BtnSave = nullptr;
    QPushButton *BtnExit = nullptr;

signals:
    void departmentAdded(int id, const QString &name);
    void departmentRenamed(const QString &name, const DepartmentRename &renamed);

private:
    Mode m_mode;
    DepartmentNode m_node;
};

} // namespace lumora
