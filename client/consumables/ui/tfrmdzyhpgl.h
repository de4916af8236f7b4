// "物品资料管理": the consumables category tree beside the item catalogue. The tree filters the
// list by a category's exact name; the tool bar adds, edits, deletes, finds, prints, exports and
// imports items.
#pragma once

#include "recordlistwindow.h"

class QGroupBox;
class QLineEdit;
class QSplitter;

namespace lumora {

class ConsumableCategoryTree;

class Tfrmdzyhpgl : public RecordListWindow {
    Q_OBJECT

public:
    explicit Tfrmdzyhpgl(QWidget *parent = nullptr);

    // Width, layout, tree and the whole list again ("刷新(&R)").
    void FormShow();
    void LoadTree();
    void TreeView1Change();
    void EdtsearchChange();

    void TBtnAddClick();
    void TBtnModifyClick();
    void TBtnDeleteClick();
    void TBtnSearchClick();
    void TBtnPrintClick();
    void TBtnExcelClick();
    void TBtnInExcelClick();
    void pop_dzyhpflClick();
    void N2Click();

    QGroupBox *GroupBox1 = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    ConsumableCategoryTree *TreeView1 = nullptr;
    QLineEdit *Edtsearch = nullptr;
    QSplitter *Splitter1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openItemDialog(bool adding);

    bool m_shown = false;
};

} // namespace lumora
