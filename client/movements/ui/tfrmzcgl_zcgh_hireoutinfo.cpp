/*
 * Shows outstanding lends in a pop-up list and hands the chosen lend's id to the PickLend
 * callback. The list holds either the rows of a condition given at creation or every lend narrowed
 * by the search box. The pop-up closes only when the callback reports the lend added, so a
 * duplicate or vanished lend leaves it open for another choice. Each reload replaces the model's
 * query with OutstandingLends::Select, an optional WHERE clause and the fixed order.
 */
#include "tfrmzcgl_zcgh_hireoutinfo.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "lendcolumns.h"
#include "messages.h"
#include "outstandinglends.h"
#include "queryrowsmodel.h"
#include "rejectquote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace lumora {

// Qt::Popup gives a borderless window that closes when the user clicks outside it. The model is a
// child of the dialog, and the callback is kept for BtnSaveClick.
Tfrmzcgl_zcgh_hireoutinfo::Tfrmzcgl_zcgh_hireoutinfo(QWidget *parent, std::optional<SqlCondition> found,
                                                     PickLend pick, QPoint position)
    : QDialog(parent, Qt::Popup), m_model(new QueryRowsModel(this)), m_pick(std::move(pick)),
      m_position(position)
{
    setObjectName(QStringLiteral("frmzcgl_zcgh_hireoutinfo"));
    resize(620, 300);
    DBGridEh1 = new DataGrid;
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setModel(m_model);
    DBGridEh1->setToolTip(QStringLiteral("双击借出资产所在栏进行选取！"));
    GridSettings settings;
    settings.freezable = false;
    DBGridEh1->applyLayout(LendColumns({"zcbh", "zcmc", "jybm", "jysl", "jyr", "jcrq"}), settings);
    Edtsearch = new QLineEdit;
    Edtsearch->setObjectName(QStringLiteral("Edtsearch"));
    Edtsearch->setToolTip(
        QStringLiteral("输入资产编号、资产名称、借出部门、借用部门、借出人、借用人等信息查找"));
    BtnSave = new QPushButton(QStringLiteral("确定(F5)"));
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnExit = new QPushButton(QStringLiteral("取消(F4)"));
    BtnExit->setObjectName(QStringLiteral("BtnExit"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("查找借出资产")));
    bottom->addWidget(Edtsearch, 1);
    for (QPushButton *button : {BtnSave, BtnExit}) {
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridEh1, 1);
    layout->addLayout(bottom);

    // F5, Return and keypad Enter all confirm, as do the button and a double-click on a row; F4
    // and the cancel button reject.
    for (const QKeySequence &key :
         {QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this,
                &Tfrmzcgl_zcgh_hireoutinfo::BtnSaveClick);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, &QDialog::reject);
    connect(BtnSave, &QPushButton::clicked, this, &Tfrmzcgl_zcgh_hireoutinfo::BtnSaveClick);
    connect(BtnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridEh1, &DataGrid::rowDoubleClicked, this, [this] { BtnSaveClick(); });
    connect(Edtsearch, &QLineEdit::textChanged, this, &Tfrmzcgl_zcgh_hireoutinfo::EdtsearchChange);

    // A nullopt condition becomes an empty one, which loads every outstanding lend.
    load(found.value_or(SqlCondition{}));
    // The arrows choose a lend at once; Enter takes it.
    DBGridEh1->setFocus();
}

// Detaches the grid from the model before the dialog's children are deleted.
Tfrmzcgl_zcgh_hireoutinfo::~Tfrmzcgl_zcgh_hireoutinfo()
{
    DBGridEh1->setModel(nullptr);
}

// The stored screen position is applied before the base showEvent on every show.
void Tfrmzcgl_zcgh_hireoutinfo::showEvent(QShowEvent *event)
{
    move(m_position);
    QDialog::showEvent(event);
}

// An empty condition adds no WHERE clause. The condition's values go with the query text to
// setQuery, and a query error is reported here.
void Tfrmzcgl_zcgh_hireoutinfo::load(const SqlCondition &condition)
{
    try {
        m_model->setQuery(OutstandingLends::Select() +
                              (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql) +
                              OutstandingLends::Order(),
                          condition.values);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

// Each edit reloads with PickerCondition on the trimmed text. When RejectQuote returns true, the
// text is refused and the list is left as it is.
void Tfrmzcgl_zcgh_hireoutinfo::EdtsearchChange()
{
    if (RejectQuote(Edtsearch, QStringLiteral("查找"), QuoteLookupEnding::QuickLocate))
        return;
    load(OutstandingLends::PickerCondition(Edtsearch->text().trimmed()));
}

// An empty list or no current row gives a message. Otherwise the current row's id goes to the
// callback, and the dialog is accepted only on a true result.
void Tfrmzcgl_zcgh_hireoutinfo::BtnSaveClick()
{
    const int row = DBGridEh1->currentRow();
    if (m_model->rowCount() == 0 || row < 0) {
        Messages::show({QStringLiteral("提醒"), QStringLiteral("表格内没有借出资产记录，无法选择！")}, this);
        return;
    }
    if (m_pick(m_model->rowId(row), this))
        accept();
}

} // namespace lumora
