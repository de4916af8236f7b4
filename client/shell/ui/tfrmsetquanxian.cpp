// The rights window "操作员及权限设置".
#include "tfrmsetquanxian.h"

#include "databaseerror.h"
#include "db.h"
#include "dialogkeys.h"
#include "messages.h"
#include "operatorlistmodel.h"
#include "operatorrepository.h"
#include "permissions.h"
#include "transactionui.h"
#include "waitcursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace lumora {

namespace {
// The item data role under which each leaf stores its permission column name. showRights,
// tickedColumns and leafOf all find leaves through it.
constexpr int kColumnRole = Qt::UserRole + 1;
}

Tfrmsetquanxian::Tfrmsetquanxian(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(u"操作员及权限设置"_s);
    resize(640, 560);

    // A one-column model of operator names filled by FillOperatorModel. OperatorIdAt and
    // OperatorNameAt read each row's id and name back from it.
    m_operators = new QStandardItemModel(0, 1, this);
    m_operators->setHorizontalHeaderLabels({u"操作员名称"_s});

    auto *listBox = new QGroupBox(u"操作员列表"_s, this);
    DBGrid1 = new QTableView(listBox);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setModel(m_operators);
    ConfigureOperatorGrid(DBGrid1);
    auto *listLayout = new QVBoxLayout(listBox);
    listLayout->addWidget(DBGrid1);

    auto *rightsBox = new QGroupBox(u"操作员权限列表"_s, this);
    RzCheckTree = new QTreeWidget(rightsBox);
    RzCheckTree->setObjectName(u"RzCheckTree"_s);
    RzCheckTree->setHeaderHidden(true);
    RzCheckTree->setColumnCount(1);
    auto *rightsLayout = new QVBoxLayout(rightsBox);
    rightsLayout->addWidget(RzCheckTree);
    // The tree is built once, from PermissionGroups. Later loads only change check states and
    // never add or remove items.
    buildTree();

    BitBtn1 = new QPushButton(u"授权(&S)"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(u"退出(&X)"_s, this);
    BitBtn2->setObjectName(u"BitBtn2"_s);
    BitBtn2->setAutoDefault(false);

    auto *panes = new QHBoxLayout;
    panes->addWidget(listBox, 1);
    panes->addWidget(rightsBox, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(buttons);

    // Any change of the current row, by mouse or by keyboard, reloads the tree: the ticks shown
    // always belong to the row that a save will write.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { LoadOperatorRights(); });
    // A click on the current row reloads too, dropping ticks that were not saved.
    connect(DBGrid1, &QTableView::clicked, this, [this] { LoadOperatorRights(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    DialogKeys::install(this);
}

void Tfrmsetquanxian::buildTree()
{
    for (const PermissionGroup &group : PermissionGroups()) {
        auto *node = new QTreeWidgetItem(RzCheckTree, {group.caption});
        // ItemIsAutoTristate makes a group's box follow its leaves: checked when all are ticked,
        // partly checked when some are. Ticking the group ticks every leaf.
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        node->setCheckState(0, Qt::Unchecked);
        for (const PermissionColumn &leafColumn : group.leaves) {
            auto *leaf = new QTreeWidgetItem(node, {QString::fromUtf16(leafColumn.caption)});
            leaf->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
            // A leaf holds its column name, the same kind of value that loadRights returns and
            // saveRights receives.
            leaf->setData(0, kColumnRole, QString::fromLatin1(leafColumn.column));
            leaf->setCheckState(0, Qt::Unchecked);
        }
    }
    RzCheckTree->expandAll();
}

void Tfrmsetquanxian::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs only on the first show. Showing the dialog again keeps the list and any ticks
    // that were not saved.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void Tfrmsetquanxian::FormShow()
{
    WaitCursor cursor;
    try {
        FillOperatorModel(m_operators, OperatorRepository::list());
    } catch (const DbError &error) {
        // The busy cursor is given back before the error box opens, so it does not stay over the
        // message.
        cursor.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    if (m_operators->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_operators->index(0, 0)); // loads the rights through currentRowChanged
    else
        showRights({});
    DBGrid1->setColumnWidth(0, 120);
}

void Tfrmsetquanxian::LoadOperatorRights()
{
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current row, the shown operator is cleared to id 0, which makes BitBtn1Click refuse
    // to save.
    if (!current.isValid()) {
        m_shownId = 0;
        m_shownName.clear();
        showRights({});
        return;
    }
    // The id and name are remembered at load time, so a save writes to the operator these ticks
    // were loaded for.
    m_shownId = OperatorIdAt(m_operators, current.row());
    m_shownName = OperatorNameAt(m_operators, current.row());
    try {
        // A row deleted meanwhile shows no rights.
        showRights(OperatorRepository::loadRights(m_shownId).value_or(QSet<QString>()));
    } catch (const DbError &error) {
        // The tree is cleared before the error box, so ticks of the previous operator are not left
        // beside the new current row.
        showRights({});
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void Tfrmsetquanxian::showRights(const QSet<QString> &granted)
{
    // Only leaves are set. The auto-tristate groups work out their own state from them.
    for (int g = 0; g < RzCheckTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = RzCheckTree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *leaf = group->child(i);
            // Column names in granted that match no leaf are ignored.
            const bool on = granted.contains(leaf->data(0, kColumnRole).toString());
            leaf->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
    }
}

QSet<QString> Tfrmsetquanxian::tickedColumns() const
{
    QSet<QString> ticked;
    for (int g = 0; g < RzCheckTree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = RzCheckTree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            const QTreeWidgetItem *leaf = group->child(i);
            // Group items are never read, so only leaf column names end up in the set.
            if (leaf->checkState(0) == Qt::Checked)
                ticked.insert(leaf->data(0, kColumnRole).toString());
        }
    }
    return ticked;
}

QTreeWidgetItem *Tfrmsetquanxian::leafOf(const QString &column) const
{
    for (int g = 0; g < RzCheckTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = RzCheckTree->topLevelItem(g);
        for (int i = 0; i < group->childCount(); ++i) {
            // This is a linear search over every leaf. The first leaf whose stored column equals
            // column is returned, and nullptr when none matches.
            if (group->child(i)->data(0, kColumnRole).toString() == column)
                return group->child(i);
        }
    }
    return nullptr;
}

void Tfrmsetquanxian::BitBtn1Click()
{
    // An empty list or no shown operator stops here, before any repository call.
    if (m_operators->rowCount() == 0 || m_shownId == 0) {
        Messages::info(u"提示"_s, u"表格内没有要授权的操作员！"_s, this);
        return;
    }
    // The id and name are fixed first, so the check, the question, the save and the success
    // message all refer to one operator.
    const int id = m_shownId;
    const QString name = m_shownName;
    if (const auto refusal = OperatorRepository::checkGrant(name)) {
        Messages::show(*refusal, this);
        return;
    }
    const MessageText question = OperatorRepository::grantQuestion(name);
    // Declining the question leaves the database untouched.
    if (!Messages::question(question.caption, question.text, this))
        return;
    // The ticks are read once, before RunInTransaction is handed the save together with the
    // success message for this name.
    const QSet<QString> ticked = tickedColumns();
    RunInTransaction(
        this, [&] { OperatorRepository::saveRights(id, ticked); }, OperatorRepository::grantSucceeded(name));
}

} // namespace lumora
