#include "tfrmchoicezcfl.h"

#include "assetcategories.h"
#include "lazypidtree.h"
#include "messages.h"
#include "treepicker.h"

namespace lumora {

Tfrmchoicezcfl::Tfrmchoicezcfl(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmchoicezcfl"));
    setWindowTitle(QStringLiteral("选择资产分类"));
    // Each node holds its row's id: a branch is read by that id, whatever its text holds.
    TreeView1 = new LazyPidTree({QStringLiteral("zcfl"), kCategoryNodeTextSql, kCategoryRootText, 0});
    TreeView1->setToolTip(QStringLiteral("双击鼠标左键，选择该资产分类！"));
    const TreePickerButtons buttons =
        LayOutTreePicker(this, kCategoryRootText, TreeView1, nullptr, [this] { BtnSelectClick(); });
    BtnSelect = buttons.select;
    BtnExit = buttons.exit;
    LoadTree();
}

std::optional<QString> Tfrmchoicezcfl::pick(QWidget *parent)
{
    Tfrmchoicezcfl dialog(parent);
    dialog.exec();
    return dialog.chosenText();
}

void Tfrmchoicezcfl::LoadTree()
{
    TreeView1->reload();
}

void Tfrmchoicezcfl::BtnSelectClick()
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (TreeView1->topLevelItemCount() == 0 || !item) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("没有可以选择的资产分类！"), this);
        return;
    }
    if (item == TreeView1->root()) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("“资产分类”不能选择！"), this);
        return;
    }
    // The category's own text, also for a category with sub-categories.
    m_text = item->text(0);
    accept();
}

} // namespace lumora
