// "部门及保管人员管理": the department tree beside the staff list. Opened from the menu it keeps
// both; opened as a picker it hands back the chosen staff member's name.
#pragma once

#include "departments.h"
#include "recordlistwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QTreeWidgetItem;

namespace lumora {

class LazyPidTree;

class Tfrmbmygzl : public RecordListWindow {
    Q_OBJECT

public:
    enum class Mode { Maintenance, Picker };
    explicit Tfrmbmygzl(Mode mode = Mode::Maintenance, QWidget *parent = nullptr);

    // Tree, layout and the whole list again ("刷新(&R)").
    void FormShow();
    void LoadTree();
    // The department node the tree has selected.
    DepartmentNode selectedDepartment() const;
    // The staff list of the selected node: the department and every one below it.
    void TreeView1Change();
    void EdtsearchChange();

    void BtnAddDeptClick();
    void BtnEditDeptClick();
    void BtnDeleteDeptClick();
    void BtnClear_AllClick();

    void TBtnAddClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
    void TBtnSearchClick();

    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    LazyPidTree *TreeView1 = nullptr;
    QLineEdit *Edtsearch = nullptr;
    QPushButton *BtnAddDept = nullptr;
    QPushButton *BtnEditDept = nullptr;
    QPushButton *BtnDeleteDept = nullptr;
    QPushButton *BtnClear_All = nullptr;
    QSplitter *Splitter2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openCustodianDialog(bool adding);
    void announce(const QString &table);

    Mode m_mode;
    bool m_shown = false;
};

} // namespace lumora
