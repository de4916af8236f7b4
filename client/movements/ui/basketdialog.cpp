/*
 * A dialog listing one kind of scratch basket in a checkable tree. loadBasket reads the rows into
 * m_rows and adds one tree item per row, all ticked, so tree item i matches m_rows[i]. The context
 * menu ticks, unticks or removes rows, removing from the scratch table before the list.
 * stampBasket passes the ticked and unticked row ids with values for printing. done empties the
 * basket once and disconnects the scratch database, whatever the result.
 */
#include "basketdialog.h"

#include "databaseerror.h"
#include "messages.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>

namespace lumora {

BasketDialog::BasketDialog(BasketKind kind, QWidget *parent) : QDialog(parent), m_basket(std::move(kind))
{
    ListView1 = new QTreeWidget;
    // This object name is the target that batch refusals give for the list.
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setToolTip(QStringLiteral("表格内单击鼠标右键，弹出高级菜单！"));
    QStringList captions;
    for (const BasketColumn &column : m_basket.kind().columns)
        captions << column.caption;
    ListView1->setHeaderLabels(captions);
    // Captions and widths come from the same column list, so section c matches caption c.
    for (int c = 0; c < m_basket.kind().columns.size(); ++c)
        ListView1->header()->resizeSection(c, m_basket.kind().columns[c].width);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("全部选中")), &QAction::triggered, this,
            &BasketDialog::pop_select_allClick);
    connect(PopupMenu1->addAction(QStringLiteral("全部取消")), &QAction::triggered, this,
            &BasketDialog::pop_select_unallClick);
    PopupMenu1->addSeparator();
    connect(PopupMenu1->addAction(QStringLiteral("移除当前")), &QAction::triggered, this,
            &BasketDialog::pop_delete_selectClick);
    connect(PopupMenu1->addAction(QStringLiteral("移除所有")), &QAction::triggered, this,
            &BasketDialog::pop_delete_allClick);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(ListView1->viewport()->mapToGlobal(at)); });
}

BasketDialog::~BasketDialog() = default;

bool BasketDialog::connectScratch()
{
    QString error;
    // Every scratch access connects first; on failure the error is shown and the caller abandons
    // its action.
    if (ConnectTempDb(QString(), &error) == ScratchStatus::Connected)
        return true;
    Messages::databaseError(error, this);
    return false;
}

bool BasketDialog::loadBasket()
{
    // Both are cleared before connecting, so a failed connect or read leaves the list and m_rows
    // empty and still aligned.
    ListView1->clear();
    m_rows.clear();
    if (!connectScratch())
        return false;
    try {
        m_rows = m_basket.rows();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return false;
    }
    const QList<BasketColumn> &columns = m_basket.kind().columns;
    for (const BasketRow &row : std::as_const(m_rows)) {
        auto *item = new QTreeWidgetItem(ListView1);
        for (int c = 0; c < columns.size(); ++c) {
            // Each cell shows the row's text for the field its column names.
            item->setText(c, row.text(columns[c].field));
            item->setTextAlignment(c, columns[c].alignment | Qt::AlignVCenter);
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // New rows start ticked; the check box lives in column 0.
        item->setCheckState(0, Qt::Checked);
    }
    return true;
}

int BasketDialog::listedCount() const
{
    return ListView1->topLevelItemCount();
}

QList<BasketRow> BasketDialog::tickedRows() const
{
    QList<BasketRow> rows;
    for (int i = 0; i < listedCount(); ++i) {
        // Item i maps to m_rows[i], which every removal keeps in step.
        if (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            rows << m_rows.at(i);
    }
    return rows;
}

void BasketDialog::setTicked(int index, bool ticked)
{
    ListView1->topLevelItem(index)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void BasketDialog::pop_select_allClick()
{
    if (listedCount() == 0) {
        Messages::info(QStringLiteral("提示"), m_basket.nothingToSelect(), this);
        return;
    }
    for (int i = 0; i < listedCount(); ++i)
        setTicked(i, true);
}

void BasketDialog::pop_select_unallClick()
{
    if (listedCount() == 0) {
        Messages::info(QStringLiteral("提示"), m_basket.nothingToUnselect(), this);
        return;
    }
    for (int i = 0; i < listedCount(); ++i)
        setTicked(i, false);
}

void BasketDialog::pop_delete_selectClick()
{
    if (listedCount() == 0) {
        Messages::info(QStringLiteral("提示"), m_basket.nothingToRemove(), this);
        return;
    }
    QTreeWidgetItem *current = ListView1->currentItem();
    // A current item that is not selected counts as nothing highlighted.
    if (!current || !current->isSelected()) {
        Messages::info(QStringLiteral("提示"), m_basket.noneHighlighted(), this);
        return;
    }
    const int index = ListView1->indexOfTopLevelItem(current);
    const BasketRow row = m_rows.at(index);
    const QList<BasketColumn> &columns = m_basket.kind().columns;
    if (!Messages::question(
            QStringLiteral("提示"),
            m_basket.removeOneQuestion(row.text(columns.at(0).field), row.text(columns.at(1).field)), this))
        return;
    if (!connectScratch())
        return;
    try {
        // The scratch row goes first; if that fails, the list and m_rows are left unchanged.
        m_basket.remove(row.rowId);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    // Both are removed at the same index, so item i still matches m_rows[i].
    m_rows.removeAt(index);
    delete ListView1->takeTopLevelItem(index);
}

void BasketDialog::pop_delete_allClick()
{
    if (listedCount() == 0) {
        Messages::info(QStringLiteral("提示"), m_basket.nothingToRemove(), this);
        return;
    }
    if (!Messages::question(QStringLiteral("提示"), m_basket.removeAllQuestion(), this))
        return;
    if (!connectScratch())
        return;
    try {
        m_basket.removeAll();
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Save, this);
        return;
    }
    m_rows.clear();
    ListView1->clear();
}

void BasketDialog::stampBasket(const QHash<QString, QVariant> &values) const
{
    QList<qint64> ticked;
    QList<qint64> unticked;
    for (int i = 0; i < listedCount(); ++i)
        (ListView1->topLevelItem(i)->checkState(0) == Qt::Checked ? ticked : unticked) << m_rows.at(i).rowId;
    QString error;
    // Unlike connectScratch, a failure here is thrown to the caller instead of being shown.
    if (ConnectTempDb(QString(), &error) != ScratchStatus::Connected)
        throw DbError(error);
    m_basket.stampForPrint(ticked, values, unticked);
}

void BasketDialog::done(int result)
{
    // Saved or not, the basket is empty once the window has gone.
    if (!m_emptied) {
        // m_emptied makes the emptying run once even if done is called again. A failed removal is
        // shown but does not stop the close, and the disconnect runs even when the connect failed.
        m_emptied = true;
        if (connectScratch()) {
            try {
                m_basket.removeAll();
            } catch (const DbError &error) {
                ShowDatabaseError(error, DatabaseAction::Save, this);
            }
        }
        DisconnectTempDb();
    }
    QDialog::done(result);
}

} // namespace lumora
