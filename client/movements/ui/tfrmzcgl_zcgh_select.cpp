/*
 * A two-pane chooser. The left grid lists outstanding lends filtered by the search box, and the
 * right grid shows the return dialog's own basket model through the Basket handed in. Adding is
 * done with F3, the button or a double-click on the left. Removing is done with Del, the button or
 * a double-click on the right. Both go through the basket's callbacks, so the stored basket and
 * the return dialog's grid change with them. The lend list first loads on the first show and
 * reloads on every search edit.
 */
#include "tfrmzcgl_zcgh_select.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "lendcolumns.h"
#include "messages.h"
#include "outstandinglends.h"
#include "queryrowsmodel.h"
#include "rejectquote.h"
#include "waitcursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QVBoxLayout>

namespace lumora {

// The dialog owns m_lends, but not m_basket.rows, which belongs to the return dialog.
Tfrmzcgl_zcgh_select::Tfrmzcgl_zcgh_select(QWidget *parent, Basket basketOfReturn)
    : QDialog(parent), m_basket(std::move(basketOfReturn)), m_lends(new QueryRowsModel(this))
{
    setObjectName(QStringLiteral("frmzcgl_zcgh_select"));
    setWindowTitle(QStringLiteral("选择要归还的资产"));
    resize(980, 460);

    auto *left = new QGroupBox(QStringLiteral("已经借出的资产"));
    auto *leftLayout = new QVBoxLayout(left);
    auto *find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("资产编号/名称/规格型号")));
    Edtsearch = new QLineEdit;
    Edtsearch->setObjectName(QStringLiteral("Edtsearch"));
    Edtsearch->setToolTip(QStringLiteral("输入资产编号、资产名称、规格型号查找"));
    find->addWidget(Edtsearch, 1);
    leftLayout->addLayout(find);
    DBGridEh1 = new DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_lends);
    DBGridEh1->setToolTip(QStringLiteral("双击资产所在栏进行选取！"));
    // The left grid uses a plain layout. The right grid borrows the return dialog's left-aligned
    // columns and sums jysl in its own footer.
    GridSettings plain;
    plain.freezable = false;
    DBGridEh1->applyLayout(LendColumns({"zcbh", "zcmc", "ggxh", "jcrq", "jybm", "jysl", "jyr", "nhrq"}),
                           plain);
    leftLayout->addWidget(DBGridEh1, 1);
    BtnAdd = new QPushButton(QStringLiteral("选择资产(F3)"));
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnAdd->setToolTip(QStringLiteral("将下列表格中的选中的借出资产增加到右边的准备归还的资产中"));
    leftLayout->addWidget(BtnAdd);

    auto *right = new QGroupBox(QStringLiteral("准备归还的资产"));
    auto *rightLayout = new QVBoxLayout(right);
    DBGridEh2 = new DataGrid;
    DBGridEh2->setObjectName(QStringLiteral("DBGridEh2"));
    DBGridEh2->setModel(m_basket.rows);
    DBGridEh2->setToolTip(QStringLiteral("双击资产所在栏进行删除！"));
    GridSettings shown;
    shown.freezable = false;
    shown.leftAligned = m_basket.leftAligned;
    shown.footerLabel = QStringLiteral("合计：");
    shown.footerSums = GridSums({QStringLiteral("jysl")});
    DBGridEh2->applyLayout(LendColumns({"zcbh", "zcmc", "jcrq", "jysl", "jybm", "jyr"}), shown);
    rightLayout->addWidget(DBGridEh2, 1);
    auto *buttons = new QHBoxLayout;
    BtnDelete = new QPushButton(QStringLiteral("删除(Del)"));
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    BtnClose = new QPushButton(QStringLiteral("返回(F4)"));
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton *button : {BtnDelete, BtnClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    rightLayout->addLayout(buttons);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);

    // Enter in the search box moves on; only F3, the button or a double-click adds a lend.
    DialogKeys::install(this);
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this,
            &Tfrmzcgl_zcgh_select::BtnAddClick);
    // Del removes from the basket wherever the focus is, the search box included.
    auto *del = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    del->setContext(Qt::WindowShortcut);
    connect(del, &QShortcut::activated, this, &Tfrmzcgl_zcgh_select::BtnDeleteClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &QDialog::reject);
    connect(BtnAdd, &QPushButton::clicked, this, &Tfrmzcgl_zcgh_select::BtnAddClick);
    connect(BtnDelete, &QPushButton::clicked, this, &Tfrmzcgl_zcgh_select::BtnDeleteClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { BtnAddClick(); });
    connect(DBGridEh2, &DataGrid::rowDoubleClicked, this, [this] { BtnDeleteClick(); });
    connect(Edtsearch, &QLineEdit::textChanged, this, &Tfrmzcgl_zcgh_select::EdtsearchChange);
}

// Both grids let go of their models before deletion. DBGridEh2's model belongs to the return
// dialog and outlives this window.
Tfrmzcgl_zcgh_select::~Tfrmzcgl_zcgh_select()
{
    DBGridEh1->setModel(nullptr);
    DBGridEh2->setModel(nullptr);
}

// The first show loads the lend list; later shows keep the list and the search text as they were.
void Tfrmzcgl_zcgh_select::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    EdtsearchChange();
}

void Tfrmzcgl_zcgh_select::EdtsearchChange()
{
    if (RejectQuote(Edtsearch, QStringLiteral("查找"), QuoteLookupEnding::QuickLocate))
        return;
    // SelectorCondition is built from the trimmed text. An empty condition adds no WHERE clause,
    // so the whole list loads.
    const SqlCondition condition = OutstandingLends::SelectorCondition(Edtsearch->text().trimmed());
    WaitCursor wait;
    try {
        m_lends->setQuery(OutstandingLends::Select() +
                              (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql) +
                              OutstandingLends::Order(),
                          condition.values);
    } catch (const DbError &error) {
        // The normal cursor comes back before the error message, so the message is not shown under
        // the busy cursor.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// The left list is not reloaded after an addition, so the lend stays listed, and adding it again
// gets pickLend's duplicate warning over this window.
void Tfrmzcgl_zcgh_select::BtnAddClick()
{
    const int row = DBGridEh1->currentRow();
    if (m_lends->rowCount() == 0 || row < 0) {
        Messages::show({QStringLiteral("提醒"), QStringLiteral("表格内没有已借出资产信息，无法选择！")},
                       this);
        return;
    }
    m_basket.add(m_lends->rowId(row), this);
}

// The right grid's current row is removed by its id through the callback, which deletes the stored
// row and then the model row.
void Tfrmzcgl_zcgh_select::BtnDeleteClick()
{
    const int row = DBGridEh2->currentRow();
    if (m_basket.rows->rowCount() == 0 || row < 0) {
        Messages::show({QStringLiteral("提示"), QStringLiteral("表格内没有要删除的准备归还的资产！")}, this);
        return;
    }
    m_basket.remove(m_basket.rows->rowId(row));
}

} // namespace lumora
