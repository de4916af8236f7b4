/*
 * Shows the department tree over bmfl, loaded lazily below its root, with a search box that jumps
 * to matching nodes. Choosing a node other than the root stores its full path and accepts. pick()
 * runs the dialog modally and returns that path.
 */
#include "tfrmchoicedept.h"

#include "departments.h"
#include "lazypidtree.h"
#include "messages.h"
#include "rejectquote.h"
#include "selectallonclick.h"
#include "treepicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace lumora {

Tfrmchoicedept::Tfrmchoicedept(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmchoicedept"));
    setWindowTitle(QStringLiteral("选择部门"));
    TreeView1 = new LazyPidTree({QStringLiteral("bmfl"), QStringLiteral("bm_name"), kDepartmentRootText, 0});
    TreeView1->setToolTip(QStringLiteral("双击鼠标左键，选择部门！"));
    Edtsearch = new QLineEdit;
    Edtsearch->setToolTip(QStringLiteral("输入部门名称或拼音简码查找"));
    SelectAllOnClick(Edtsearch);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找部门分类")));
    find->addWidget(Edtsearch, 1);
    const TreePickerButtons buttons =
        LayOutTreePicker(this, QStringLiteral("部门分类"), TreeView1, find, [this] { BtnSelectClick(); });
    BtnSelect = buttons.select;
    BtnExit = buttons.exit;
    connect(Edtsearch, &QLineEdit::textChanged, this, &Tfrmchoicedept::EdtsearchChange);
    // The tree is filled before the check below, which folds the root when the table yields no
    // departments.
    TreeView1->reload();
    if (TreeView1->root() && TreeView1->root()->childCount() == 0)
        TreeView1->root()->setExpanded(false);
}

std::optional<QString> Tfrmchoicedept::pick(QWidget *parent)
{
    Tfrmchoicedept dialog(parent);
    dialog.exec();
    // Yields nullopt unless BtnSelectClick stored a path, for instance when the window is closed
    // with Exit.
    return dialog.chosenPath();
}

void Tfrmchoicedept::EdtsearchChange()
{
    // When RejectQuote reports the text as refused, no lookup is run.
    if (RejectQuote(Edtsearch, QStringLiteral("部门"), QuoteLookupEnding::QuickLocate))
        return;
    TreeView1->quickFind(Edtsearch->text().trimmed());
}

void Tfrmchoicedept::BtnSelectClick()
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    // Neither an empty selection nor the root can be chosen. In both cases m_path is left as it
    // was and the dialog stays open.
    if (!item || item == TreeView1->root()) {
        Messages::show(Departments::rootNotSelectable(), this);
        return;
    }
    // Every depth gets its whole path.
    m_path = Departments::PathOf(LazyPidTree::textsFromLevel1(item));
    accept();
}

} // namespace lumora
