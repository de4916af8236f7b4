/*
 * Builds the asset category dialog: a lazily loaded tree over zcfl with a toolbar and context menu
 * for add, modify and delete, a clear-all command, and a select command usable only in Picker
 * mode. Add, modify and delete patch the tree node by node after their dialog or transaction
 * succeeds, while clear-all reloads it. Each change is then announced through RegisterEvents.
 */
#include "tfrmzclb.h"

#include "checkpermission.h"
#include "dialogkeys.h"
#include "lazypidtree.h"
#include "messages.h"
#include "registerevents.h"
#include "tfrmzclb_add.h"
#include "toolbarmnemonics.h"
#include "transactionui.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace lumora {

namespace {

void Announce()
{
    // Reports a zcfl base-data change. It is called after add, delete and clear, and after a
    // modify that did not rewrite register texts.
    RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("zcfl"));
}

} // namespace

Tfrmzclb::Tfrmzclb(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("frmzclb"));
    setWindowTitle(QStringLiteral("资产分类设置"));
    resize(420, 520);

    ToolBar1 = new QToolBar;
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AnswerToolBarMnemonics(ToolBar1);
    // Each toolbar action gets an object name and is wired to its slot, and is returned for the
    // member that holds it.
    const auto button = [this](const char *name, const char *text, void (Tfrmzclb::*slot)()) {
        QAction *action = ToolBar1->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromUtf8(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    TBtnAdd = button("TBtnAdd", "新增(&N)", &Tfrmzclb::TBtnAddClick);
    TBtnModify = button("TBtnModify", "修改(&M)", &Tfrmzclb::TBtnModifyClick);
    TBtnDelete = button("TBtnDelete", "删除(&D)", &Tfrmzclb::TBtnDeleteClick);
    ToolBar1->addSeparator();
    TBtnClearAll = button("TBtnClearAll", "清空分类", &Tfrmzclb::TBtnClearAllClick);
    ToolBar1->addSeparator();
    TBtnSelect = button("TBtnSelect", "选择(&S)", &Tfrmzclb::TBtnSelectClick);
    // Select is greyed out unless the dialog was opened as a picker. TBtnSelectClick checks the
    // mode again.
    TBtnSelect->setEnabled(m_mode == Mode::Picker);
    TBtnClose = ToolBar1->addAction(QStringLiteral("关闭(&X)"));
    TBtnClose->setObjectName(QStringLiteral("TBtnClose"));
    connect(TBtnClose, &QAction::triggered, this, &QDialog::reject);

    // Each node knows its row's id, so a branch is read by id and never by its text.
    TreeView1 = new LazyPidTree({QStringLiteral("zcfl"), kCategoryNodeTextSql, kCategoryRootText, 0});
    TreeView1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu repeats add, modify and delete on the same slots, so a right-click acts on
    // the current item.
    for (auto [text, slot] : {std::pair{"新建资产分类", &Tfrmzclb::TBtnAddClick},
                              std::pair{"修改资产分类", &Tfrmzclb::TBtnModifyClick},
                              std::pair{"删除资产分类", &Tfrmzclb::TBtnDeleteClick}}) {
        auto *action = new QAction(QString::fromUtf8(text), TreeView1);
        connect(action, &QAction::triggered, this, slot);
        TreeView1->addAction(action);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(ToolBar1);
    layout->addWidget(TreeView1, 1);
    DialogKeys::install(this, {true, false});
    LoadTree();
}

void Tfrmzclb::LoadTree()
{
    TreeView1->reload();
}

CategoryNode Tfrmzclb::selectedCategory() const
{
    const QTreeWidgetItem *item = TreeView1->currentItem();
    // With no current item, a default CategoryNode is returned.
    CategoryNode node;
    if (!item)
        return node;
    node.id = LazyPidTree::nodeId(item);
    node.level = LazyPidTree::level(item);
    node.text = item->text(0);
    // The parent's text is filled only from level 2 down. Shallower nodes leave parentText empty.
    if (node.level >= 2)
        node.parentText = item->parent()->text(0);
    return node;
}

void Tfrmzclb::TBtnAddClick()
{
    // With nothing selected, the new category goes under the root. With no root at all, nothing
    // happens.
    QTreeWidgetItem *parentItem = TreeView1->currentItem();
    if (!parentItem)
        parentItem = TreeView1->root();
    if (!parentItem)
        return;
    Tfrmzclb_add dialog(Tfrmzclb_add::Mode::Add, selectedCategory(), this);
    // Every category added while the dialog stays open becomes a child of the same parentItem,
    // which is expanded to show it.
    connect(&dialog, &Tfrmzclb_add::categoryAdded, this, [this, parentItem](int id, const QString &text) {
        TreeView1->addNode(parentItem, id, text);
        parentItem->setExpanded(true);
        Announce();
    });
    dialog.exec();
}

void Tfrmzclb::TBtnModifyClick()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    // The root is tested before the empty case, so each gets its own message.
    if (item && item == TreeView1->root()) {
        Messages::show(AssetCategories::rootNotEditable(), this);
        return;
    }
    if (!item) {
        Messages::show(AssetCategories::nothingToEdit(), this);
        return;
    }
    Tfrmzclb_add dialog(Tfrmzclb_add::Mode::Edit, selectedCategory(), this);
    connect(&dialog, &Tfrmzclb_add::categoryEdited, this, [item](const CategoryEdit &edited) {
        item->setText(0, edited.text);
        // The register reads its rows again when they hold the new text; the tree follows either way.
        if (edited.registerRewritten)
            RegisterEvents::instance().notifyRegisterTextsRenamed(QStringLiteral("zcfl"));
        else
            Announce();
    });
    dialog.exec();
}

void Tfrmzclb::TBtnDeleteClick()
{
    QTreeWidgetItem *item = TreeView1->currentItem();
    if (item && item == TreeView1->root()) {
        Messages::show(AssetCategories::rootNotDeletable(), this);
        return;
    }
    if (!item) {
        Messages::show(AssetCategories::nothingToDelete(), this);
        return;
    }
    // A node counts as having children when any are loaded or when it still shows an expand
    // indicator for children not yet read. Either case blocks the delete.
    if (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) {
        Messages::show(AssetCategories::hasSubCategories(), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), AssetCategories::deleteQuestion(item->text(0)), this))
        return;
    const int id = LazyPidTree::nodeId(item);
    // The node is removed only after the transaction succeeds. A failure leaves the tree as it
    // was.
    if (!RunInTransaction(this, [id] { AssetCategories::remove(id); }))
        return;
    QTreeWidgetItem *parentItem = item->parent();
    delete item;
    // A parent left with no children loses its expand arrow. The root is left alone.
    if (parentItem && parentItem != TreeView1->root() && parentItem->childCount() == 0)
        parentItem->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    Announce();
}

void Tfrmzclb::TBtnClearAllClick()
{
    // Clearing needs the base_zclb_del_all right and then a confirmation, in that order.
    if (!CheckPermission(QStringLiteral("base_zclb_del_all"), this))
        return;
    if (!Messages::question(QStringLiteral("提示"), QStringLiteral("确实要清空所有资产分类吗？请谨慎选择！"),
                            this))
        return;
    if (!RunInTransaction(this, [] { AssetCategories::clear(); }))
        return;
    // After a clear, the tree is read again from the table instead of being patched.
    LoadTree();
    Announce();
}

void Tfrmzclb::TBtnSelectClick()
{
    // Refuses to run outside Picker mode, even though the action is already disabled there.
    if (m_mode != Mode::Picker)
        return;
    const QTreeWidgetItem *item = TreeView1->currentItem();
    if (!item || item == TreeView1->root()) {
        Messages::show(AssetCategories::rootNotSelectable(), this);
        return;
    }
    // Only the node's own text is kept, not its path.
    m_picked = item->text(0);
    accept();
}

} // namespace lumora
