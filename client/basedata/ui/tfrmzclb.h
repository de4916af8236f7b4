// "资产分类设置": the asset category tree with its add, edit, delete and clear commands. Opened
// from the menu it maintains the tree; opened as the asset card's picker it also hands back the
// chosen category's node text.
#pragma once

#include "assetcategories.h"

#include <QDialog>

#include <optional>

class QAction;
class QToolBar;
class QTreeWidgetItem;

namespace lumora {

class LazyPidTree;

class Tfrmzclb : public QDialog {
    Q_OBJECT

public:
    enum class Mode { Maintenance, Picker };
    explicit Tfrmzclb(Mode mode = Mode::Maintenance, QWidget *parent = nullptr);

    void LoadTree();
    // The node the tree has selected, as the core rules take it.
    CategoryNode selectedCategory() const;

    void TBtnAddClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
    void TBtnClearAllClick();
    void TBtnSelectClick();

    std::optional<QString> pickedText() const { return m_picked; }

    QToolBar *ToolBar1 = nullptr;
    QAction *TBtnAdd = nullptr;
    QAction *TBtnModify = nullptr;
    QAction *TBtnDelete = nullptr;
    QAction *TBtnClearAll = nullptr;
    QAction *TBtnSelect = nullptr;
    QAction *TBtnClose = nullptr;
    LazyPidTree *TreeView1 = nullptr;

private:
    Mode m_mode;
    std::optional<QString> m_picked;
};

} // namespace lumora
