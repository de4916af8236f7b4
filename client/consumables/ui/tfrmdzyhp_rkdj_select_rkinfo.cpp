/*
 * Lists the saved stock-in lines for one wpbh in a grid, narrowed by whatever supplier text is in
 * the editable combo. The constructor builds the widgets and runs FormShow, which fills the
 * supplier list, clears the combo and runs list(). After that, every edit of the combo text reruns
 * list(), and refresh clears the text and runs it once more. list() joins StockInHistory's select,
 * condition and order pieces and hands the statement and its values to the dialog's
 * QueryRowsModel. ShowStockInHistory counts the lines first and opens the modal dialog only when
 * there are some.
 */
#include "tfrmdzyhp_rkdj_select_rkinfo.h"

#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "fixedlistlayouts.h"
#include "itempickcatalogue.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumora {

// wpbh is trimmed once here, so every later condition uses the trimmed code.
Tfrmdzyhp_rkdj_select_rkinfo::Tfrmdzyhp_rkdj_select_rkinfo(const QString &wpbh, QWidget *parent)
    : QDialog(parent), m_wpbh(wpbh.trimmed()), m_model(new QueryRowsModel(this))
{
    resize(860, 420);
    Cmbgys = new QComboBox(this);
    Cmbgys->setObjectName(QStringLiteral("Cmbgys"));
    Cmbgys->setEditable(true);
    Cmbgys->setMinimumWidth(200);
    BtnRefresh = new QPushButton(QStringLiteral("刷新(&R)"), this);
    BtnClose = new QPushButton(QStringLiteral("关闭(&X)"), this);
    // Neither button becomes the dialog's default, so Enter inside the editable combo does not
    // click refresh or close.
    BtnRefresh->setAutoDefault(false);
    BtnClose->setAutoDefault(false);
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setModel(m_model);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("查询供应商名称："), this));
    top->addWidget(Cmbgys);
    top->addWidget(BtnRefresh);
    top->addStretch(1);
    top->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGridEh1, 1);
    DialogKeys::install(this);
    connect(BtnRefresh, &QPushButton::clicked, this, &Tfrmdzyhp_rkdj_select_rkinfo::BtnRefreshClick);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Each keystroke reruns the query. FormShow and refresh block this signal while they reset the
    // text, so they query only once, through their own list() call.
    connect(Cmbgys, &QComboBox::editTextChanged, this, [this] { list(); });
    // The grid is already filled when the constructor returns, before the caller sets the title
    // and calls exec().
    FormShow();
}

void Tfrmdzyhp_rkdj_select_rkinfo::FormShow()
{
    // The blocker lasts to the end of the function, so adding items and clearing the text do not
    // each trigger a query.
    const QSignalBlocker block(Cmbgys);
    try {
        Cmbgys->addItems(StockInHistory::SupplierNames());
    } catch (const DbError &error) {
        // A failed supplier read is reported, but the dialog still goes on to show the lines with
        // an empty supplier list.
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
    // addItems makes the first supplier current in an editable combo; clearing it keeps the first
    // query from being narrowed to that supplier.
    Cmbgys->setCurrentIndex(-1);
    Cmbgys->setEditText(QString());
    list();
    const FixedListLayout layout = StockInHistoryLayout();
    DBGridEh1->applyLayout(layout.layout, layout.settings);
}

void Tfrmdzyhp_rkdj_select_rkinfo::BtnRefreshClick()
{
    const QSignalBlocker block(Cmbgys);
    Cmbgys->setCurrentIndex(-1);
    Cmbgys->setEditText(QString());
    list();
}

void Tfrmdzyhp_rkdj_select_rkinfo::list()
{
    WaitCursor wait;
    // condition.sql follows a literal " WHERE ", so Condition must return a non-empty clause. Its
    // values travel with the statement to setQuery.
    const SqlCondition condition = StockInHistory::Condition(m_wpbh, Cmbgys->currentText());
    try {
        m_model->setQuery(StockInHistory::Select() + QStringLiteral(" WHERE ") + condition.sql +
                              StockInHistory::Order(),
                          condition.values);
    } catch (const DbError &error) {
        // The busy cursor is put back before the error box appears, rather than when wait leaves
        // scope after the box closes.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
    }
}

void ShowStockInHistory(const QString &wpbh, const QString &wpmc, QWidget *parent)
{
    // A read failure is reported and no dialog opens.
    int lines = 0;
    try {
        lines = StockInHistory::LineCount(wpbh);
    } catch (const DbError &error) {
        ShowDatabaseError(error, DatabaseAction::Read, parent);
        return;
    }
    // With zero lines, only the information message shows and the dialog is never built.
    if (lines == 0) {
        Messages::show(
            {QStringLiteral("提示"), QStringLiteral("没有该物品的入库记录！"), MessageIcon::Information},
            parent);
        return;
    }
    // The constructor has already run the first query by the time the title is set and exec()
    // blocks.
    Tfrmdzyhp_rkdj_select_rkinfo dialog(wpbh, parent);
    // The title uses the trimmed wpbh, two spaces, and wpmc exactly as given.
    dialog.setWindowTitle(QStringLiteral("物品“") + wpbh.trimmed() + QStringLiteral("  ") + wpmc +
                          QStringLiteral("”的入库历史记录"));
    dialog.exec();
}

} // namespace lumora
