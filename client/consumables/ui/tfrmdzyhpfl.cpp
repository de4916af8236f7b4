/*
 * Shows the consumables category tree and lets the user add, rename and delete categories, search
 * by name or search code, and, in the Picker role, choose one. The constructor builds the tree,
 * the search field and the three maintenance commands, each exposed as a button and as a
 * right-click action. It lays them out through LayOutTreePicker in the Picker role or as a plain
 * group otherwise, then loads the tree. Each successful maintenance command patches the tree in
 * place instead of reloading it, sets m_changed, and announces the "dzyhpfl" base-data change.
 * Only BtnSelectClick sets m_picked, and only in the Picker role.
 */
#include "tfrmdzyhpfl.h"

#include "consumablecategories.h"
#include "consumablecategorytree.h"
#include "databaseerror.h"
#include "dialogkeys.h"
#include "messages.h"
#include "registerevents.h"
#include "rejectquote.h"
#include "selectallonclick.h"
#include "tfrmdzyhpfl_add.h"
#include "transactionui.h"
#include "treepicker.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

Tfrmdzyhpfl::Tfrmdzyhpfl(Role role, QWidget *parent) : QDialog(parent), m_role(role)
{
    setObjectName(QStringLiteral("frmdzyhpfl"));
    setWindowTitle(QStringLiteral("低值易耗品分类"));
    // The role decides two things: whether the double-click hint shows, and which of the two
    // layouts is built.
    const bool picker = role == Role::Picker;
    TreeView1 = new ConsumableCategoryTree;
    TreeView1->setToolTip(QStringLiteral("单击鼠标右键，可弹出快捷菜单！"));
    TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Lblhint = new QLabel(QStringLiteral("(双击选择物品分类)"));
    Lblhint->setVisible(picker);
    Edtsearch = new QLineEdit;
    Edtsearch->setObjectName(QStringLiteral("Edtsearch"));
    Edtsearch->setToolTip(QStringLiteral("输入分类名称或名称拼音简码查找"));
    SelectAllOnClick(Edtsearch);
    BtnAddlb = new QPushButton(QStringLiteral("新建(&A)"));
    BtnEdtlb = new QPushButton(QStringLiteral("修改(&E)"));
    BtnDeletelb = new QPushButton(QStringLiteral("删除(&D)"));
    // The same slots serve the buttons and the context menu. The actions are parented to the tree,
    // so ActionsContextMenu lists them on right-click and they are destroyed with the tree.
    for (auto [text, slot] : {std::pair{"新建分类", &Tfrmdzyhpfl::BtnAddlbClick},
                              std::pair{"修改分类", &Tfrmdzyhpfl::BtnEdtlbClick},
                              std::pair{"删除分类", &Tfrmdzyhpfl::BtnDeletelbClick}}) {
        auto *action = new QAction(QString::fromUtf8(text), TreeView1);
        connect(action, &QAction::triggered, this, slot);
        TreeView1->addAction(action);
    }

    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("查找分类名称：")));
    find->addWidget(Edtsearch, 1);
    auto *maintain = new QHBoxLayout;
    maintain->addWidget(BtnAddlb);
    maintain->addWidget(BtnEdtlb);
    maintain->addWidget(BtnDeletelb);
    auto *below = new QVBoxLayout;
    below->addWidget(Lblhint);
    below->addLayout(find);
    below->addLayout(maintain);
    // In the Picker role the select and exit buttons come from LayOutTreePicker, and select
    // reaches BtnSelectClick through the lambda. Menu and FromCatalogue share the plain layout in
    // the else branch, where only exit is wired, to reject.
    if (picker) {
        // The pickers' common face; the maintenance commands stay below the tree.
        const TreePickerButtons buttons = LayOutTreePicker(this, QStringLiteral("低值易耗品分类"), TreeView1,
                                                           below, [this] { BtnSelectClick(); });
        BtnSelect = buttons.select;
        BtnExit = buttons.exit;
    } else {
        resize(360, 448);
        BtnSelect = new QPushButton(QStringLiteral("选择(&S)"));
        BtnSelect->setEnabled(false);
        BtnExit = new QPushButton(QStringLiteral("退出(&X)"));
        auto *group = new QGroupBox(QStringLiteral("低值易耗品分类"));
        auto *inner = new QVBoxLayout(group);
        inner->addWidget(TreeView1, 1);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(BtnSelect);
        row->addWidget(BtnExit);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(group, 1);
        layout->addLayout(below);
        layout->addLayout(row);
        DialogKeys::install(this, {true, false});
        connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    }
    // BtnSelect is named after both branches because either branch may have created it.
    BtnSelect->setObjectName(QStringLiteral("BtnSelect"));
    connect(BtnAddlb, &QPushButton::clicked, this, &Tfrmdzyhpfl::BtnAddlbClick);
    connect(BtnEdtlb, &QPushButton::clicked, this, &Tfrmdzyhpfl::BtnEdtlbClick);
    connect(BtnDeletelb, &QPushButton::clicked, this, &Tfrmdzyhpfl::BtnDeletelbClick);
    connect(Edtsearch, &QLineEdit::textChanged, this, &Tfrmdzyhpfl::EdtsearchChange);
    // The tree is filled once here. The commands below change its nodes directly afterwards.
    LoadTree();
}

void Tfrmdzyhpfl::LoadTree()
{
    TreeView1->load();
}

void Tfrmdzyhpfl::BtnAddlbClick()
{
    // With nothing selected, the new category goes under the root. If the tree has no root either,
    // nothing happens.
    QTreeWidgetItem *parentItem = TreeView1->currentItem();
    if (!parentItem)
        parentItem = TreeView1->root();
    if (!parentItem)
        return;
    Tfrmdzyhpfl_add dialog(Tfrmdzyhpfl_add::Mode::Add, ConsumableCategoryTree::nodeId(parentItem),
                           parentItem->text(0), this);
    // parentItem is captured as a raw pointer, but the connection dies with the stack dialog, so
    // the handler runs only during dialog.exec(). The new node is added and its parent expanded so
    // the user sees it without a reload.
    connect(&dialog, &Tfrmdzyhpfl_add::categoryAdded, this, [this, parentItem](int id, const QString &name) {
        TreeView1->addNode(parentItem, id, name);
        parentItem->setExpanded(true);
        m_changed = true;
        RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("dzyhpfl"));
    });
    dialog.exec();
}

void Tfrmdzyhpfl::BtnEdtlbClick()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item) {
        Messages::show(ConsumableCategories::nothingToEdit(), this);
        return;
    }
    // This check runs before the dialog opens, so the root is never passed in for renaming.
    if (TreeView1->isRoot(item)) {
        Messages::show(ConsumableCategories::rootNotEditable(), this);
        return;
    }
    // The dialog gets the category's own id, but its caption shows the parent's name.
    Tfrmdzyhpfl_add dialog(Tfrmdzyhpfl_add::Mode::Rename, ConsumableCategoryTree::nodeId(item),
                           item->parent()->text(0), this);
    // The items-rewritten flag is ignored here; only the node's text is updated.
    connect(&dialog, &Tfrmdzyhpfl_add::categoryRenamed, this, [this, item](const QString &name, bool) {
        item->setText(0, name);
        m_changed = true;
        RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("dzyhpfl"));
    });
    dialog.exec();
}

void Tfrmdzyhpfl::BtnDeletelbClick()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item) {
        Messages::show(ConsumableCategories::nothingToDelete(), this);
        return;
    }
    if (TreeView1->isRoot(item)) {
        Messages::show(ConsumableCategories::rootNotDeletable(), this);
        return;
    }
    // Only leaf categories can be deleted; a node with children is refused before the confirmation
    // question.
    if (item->childCount() > 0) {
        Messages::show(ConsumableCategories::hasChildren(), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), ConsumableCategories::deleteQuestion(item->text(0)),
                            this))
        return;
    const int id = ConsumableCategoryTree::nodeId(item);
    // The node leaves the tree only after RunInTransaction returns true. On failure the tree is
    // left exactly as it was.
    if (!RunInTransaction(this, [id] { ConsumableCategories::remove(id); }))
        return;
    // Deleting a QTreeWidgetItem also detaches it from its parent in the tree.
    delete item;
    m_changed = true;
    RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("dzyhpfl"));
}

void Tfrmdzyhpfl::BtnSelectClick()
{
    // In the Menu and FromCatalogue roles, select does nothing, so pickedName() stays empty.
    if (m_role != Role::Picker)
        return;
    const QTreeWidgetItem *item = TreeView1->currentItem();
    // Having no selection and having the root selected are both refused with the same message.
    if (!item || TreeView1->isRoot(item)) {
        Messages::show(ConsumableCategories::rootNotSelectable(), this);
        return;
    }
    m_picked = item->text(0);
    accept();
}

void Tfrmdzyhpfl::EdtsearchChange()
{
    // When RejectQuote returns true, the search is skipped and the tree keeps its current
    // expansion and selection.
    if (RejectQuote(Edtsearch, QStringLiteral("查找分类"), QuoteLookupEnding::Search))
        return;
    const QString text = Edtsearch->text().trimmed();
    // Repainting is suspended while the tree expands or collapses and the selection moves. Every
    // exit path, including the database-error path, turns it back on.
    TreeView1->setUpdatesEnabled(false);
    // Empty text collapses everything; any other text expands the whole tree so the found node is
    // visible wherever it sits.
    if (text.isEmpty())
        TreeView1->collapseAll();
    else
        TreeView1->expandAll();
    // An empty text matches every row; the first in id order is the root.
    std::optional<QString> found =
        text.isEmpty() ? std::optional<QString>(kConsumableCategoryRoot) : std::nullopt;
    try {
        // The database is consulted only for non-empty text. findFirst yields the name of the
        // first matching category, or nothing.
        if (!found)
            found = ConsumableCategories::findFirst(text);
    } catch (const DbError &error) {
        TreeView1->setUpdatesEnabled(true);
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    if (found) {
        // A name that is not in the loaded tree leaves the selection unchanged.
        if (QTreeWidgetItem *item = TreeView1->findByName(*found)) {
            // The parent (or a top-level node itself) is closed and reopened, so it ends up
            // expanded whatever the earlier expandAll or collapseAll did. For empty text this
            // reopens the root after collapseAll, so its first level shows.
            QTreeWidgetItem *around = item->parent() ? item->parent() : item;
            around->setExpanded(false);
            around->setExpanded(true);
            TreeView1->setCurrentItem(item);
        }
    }
    TreeView1->setUpdatesEnabled(true);
}

} // namespace lumora
