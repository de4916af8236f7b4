/*
 * Lists the custom field captions in a two-column grid, default caption beside current caption.
 * The grid lets one caption be renamed through Tfrmzdsz_edit, or all of them be reset. Each grid
 * item carries the index of its entry in m_rows, so a row still maps to its data after the user
 * sorts the grid. loadList reads m_rows again and selects the row that had the cursor, found by
 * id. Successful writes are followed by a "zdsz" base-data notification through RegisterEvents.
 */
#include "tfrmzdsz.h"

#include "databaseerror.h"
#include "dialogkeys.h"
#include "messages.h"
#include "registerevents.h"
#include "transactionui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumora {

namespace {

// This item role holds the index of the row in m_rows. The index travels with the item when the
// grid sorts, so the visual row number is never used to index m_rows.
constexpr int kRowRole = Qt::UserRole + 1;

// The cell is centred; editing in place is off because the grid has NoEditTriggers.
QTableWidgetItem *Cell(const QString &text, int row)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setData(kRowRole, row);
    return item;
}

} // namespace

Tfrmzdsz::Tfrmzdsz(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("自定义字段设置"));
    ModifyBtn = new QPushButton(QStringLiteral("修改(&E)"));
    MorenBtn = new QPushButton(QStringLiteral(" 恢复默认值 "));
    CancelBtn = new QPushButton(QStringLiteral("  关闭(&X)  "));
    DBGridEh1 = new QTableWidget(0, 2);
    DBGridEh1->setHorizontalHeaderLabels({QStringLiteral("原字段名称"), QStringLiteral("现字段名称")});
    DBGridEh1->setColumnWidth(0, 150);
    DBGridEh1->setColumnWidth(1, 150);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    // No sort until a title is clicked: the list starts in id order.
    DBGridEh1->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is enabled only after the indicator is set to -1, so enabling it does not reorder
    // the rows first loaded.
    DBGridEh1->setSortingEnabled(true);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->setToolTip(QStringLiteral("双击修改；单击列表头进行排序！"));

    auto *tools = new QHBoxLayout;
    tools->addWidget(ModifyBtn);
    tools->addWidget(MorenBtn);
    tools->addWidget(CancelBtn);
    tools->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(DBGridEh1);
    resize(360, 460);

    DialogKeys::install(this, {true, false});
    connect(ModifyBtn, &QPushButton::clicked, this, &Tfrmzdsz::ModifyBtnClick);
    connect(MorenBtn, &QPushButton::clicked, this, &Tfrmzdsz::MorenBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Only data rows: the title row sorts.
    connect(DBGridEh1, &QTableWidget::cellDoubleClicked, this, [this] { ModifyBtnClick(); });

    loadList();
}

void Tfrmzdsz::loadList()
{
    // The current row is taken before the reload, so it can be found again by id after m_rows is
    // replaced.
    const std::optional<CustomFieldCaption> current = currentRow();
    try {
        m_rows = CustomFieldCaptions::load();
    } catch (const DbError &error) {
        // On a failed read the grid is emptied rather than left showing rows that no longer match
        // m_rows.
        m_rows.clear();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // The local sort order stays while the rows are put back.
    const bool sorting = DBGridEh1->isSortingEnabled();
    // With sorting on, each setItem could move rows while they are being filled, and cells of one
    // entry would land in different rows. Sorting is switched off for the fill and restored
    // afterwards, and the sort is then reapplied.
    DBGridEh1->setSortingEnabled(false);
    DBGridEh1->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        DBGridEh1->setItem(i, 0, Cell(m_rows[i].defaultCaption, i));
        DBGridEh1->setItem(i, 1, Cell(m_rows[i].caption, i));
    }
    DBGridEh1->setSortingEnabled(sorting);
    // The loop walks the visual rows and reads each row's stored index. With no previous row, the
    // first visual row is selected. Otherwise the row with the same id is selected, for example
    // the entry at m_rows index 14 showing in row 0 after a descending sort. If the id has gone,
    // no row is selected here.
    for (int i = 0; i < DBGridEh1->rowCount(); ++i) {
        const int index = DBGridEh1->item(i, 0)->data(kRowRole).toInt();
        if (!current || m_rows[index].id == current->id) {
            DBGridEh1->selectRow(i);
            break;
        }
    }
}

std::optional<CustomFieldCaption> Tfrmzdsz::currentRow() const
{
    // The grid reports -1 when there is no current row, and a row may have no item, so both cases
    // give nothing.
    const int row = DBGridEh1->currentRow();
    if (row < 0 || row >= DBGridEh1->rowCount() || !DBGridEh1->item(row, 0))
        return std::nullopt;
    const int index = DBGridEh1->item(row, 0)->data(kRowRole).toInt();
    // The stored index is checked against m_rows too, because m_rows and the grid are refilled
    // separately.
    if (index < 0 || index >= m_rows.size())
        return std::nullopt;
    return m_rows[index];
}

void Tfrmzdsz::ModifyBtnClick()
{
    const std::optional<CustomFieldCaption> row = currentRow();
    if (!row) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("表格内没有要修改的数据！"), this);
        return;
    }
    // The list is read again only when the edit dialog is accepted; cancelling leaves the grid as
    // it was.
    Tfrmzdsz_edit dialog(*row, this);
    if (dialog.exec() == QDialog::Accepted)
        loadList();
}

void Tfrmzdsz::MorenBtnClick()
{
    // Both tables together: a failure leaves every caption and column title as it was.
    const bool saved = RunInTransaction(this, [] { CustomFieldCaptions::restoreDefaults(); },
                                        QStringLiteral("所有的字段名称已恢复为默认值！"));
    // A failed or refused reset neither reloads the list nor sends a notification.
    if (!saved)
        return;
    loadList();
    // The notification is sent after the reload, once the window itself already shows the
    // defaults.
    RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("zdsz"));
}

Tfrmzdsz_edit::Tfrmzdsz_edit(const CustomFieldCaption &row, QWidget *parent) : QDialog(parent), m_row(row)
{
    setWindowTitle(QStringLiteral("自定义字段名称修改"));
    // The old caption is shown as plain text; the editor starts with the current caption, not the
    // default.
    Lbloldname = new QLabel(row.defaultCaption);
    NewNameEdt = new QLineEdit(row.caption);
    NewNameEdt->setObjectName(QStringLiteral("NewNameEdt"));
    // The caption goes into both tables.
    DialogKeys::storedIn(NewNameEdt, {{QStringLiteral("zdsz"), QStringLiteral("new_name")},
                                      {QStringLiteral("fieldshow"), QStringLiteral("f_name")}});
    auto *hint = new QLabel(QStringLiteral("提示：建议所修改的字段名称长度在5个汉字以内。"));
    hint->setStyleSheet(QStringLiteral("color: red"));
    SureBtn = new QPushButton(QStringLiteral("确定(&O)"));
    CancelBtn = new QPushButton(QStringLiteral("取消(&C)"));

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("原字段名称：")), 0, 0);
    layout->addWidget(Lbloldname, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("现字段名称：")), 1, 0);
    layout->addWidget(NewNameEdt, 1, 1);
    layout->addWidget(hint, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SureBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons, 3, 0, 1, 2);

    DialogKeys::install(this);
    connect(SureBtn, &QPushButton::clicked, this, &Tfrmzdsz_edit::SureBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrmzdsz_edit::SureBtnClick()
{
    // An empty refusal text means the new name is accepted.
    const QString refusal = CustomFieldCaptions::refusal(NewNameEdt->text());
    if (!refusal.isEmpty()) {
        Messages::info(QStringLiteral("提示"), refusal, this);
        NewNameEdt->setFocus();
        return;
    }
    // The grid's title and the caption in one transaction: never one without the other.
    const QString caption = NewNameEdt->text();
    // The lambda captures caption by reference; caption is a local copy that outlives the call.
    if (!RunInTransaction(this, [&] { CustomFieldCaptions::rename(m_row, caption); },
                          QStringLiteral("新字段名称修改成功！")))
        return;
    // Other windows are told only after the rename has committed.
    RegisterEvents::instance().notifyBaseDataChanged(QStringLiteral("zdsz"));
    accept();
}

} // namespace lumora
