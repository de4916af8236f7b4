// "低值易耗品分类": the consumables category tree with its add, rename and delete. Opened from the
// menu or the catalogue it maintains the tree; opened as a picker (the item dialogs' category
// button) it also hands back the chosen category's name.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumora {

class ConsumableCategoryTree;

class Tfrmdzyhpfl : public QDialog {
    Q_OBJECT

public:
    enum class Role { Menu, FromCatalogue, Picker };
    explicit Tfrmdzyhpfl(Role role = Role::Menu, QWidget *parent = nullptr);

    void LoadTree();
    void BtnAddlbClick();
    void BtnEdtlbClick();
    void BtnDeletelbClick();
    void BtnSelectClick();
    void EdtsearchChange();

    std::optional<QString> pickedName() const { return m_picked; }
    // Whether a category was added, renamed or deleted while the window was open.
    bool changed() const { return m_changed; }

    ConsumableCategoryTree *TreeView1 = nullptr;
    QLabel *Lblhint = nullptr;
    QLineEdit *Edtsearch = nullptr;
    QPushButton *BtnAddlb = nullptr;
    QPushButton *BtnEdtlb = nullptr;
    QPushButton *BtnDeletelb = nullptr;
    QPushButton *BtnSelect = nullptr;
    QPushButton *BtnExit = nullptr;

private:
    Role m_role;
    std::optional<QString> m_picked;
    bool m_changed = false;
};

} // namespace lumora
