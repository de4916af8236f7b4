/*
 * Lists the items in stock with their value from StockStatistics, with four filter fields above
 * the grid. "统计" loads the list under the filter's condition, and "刷新" reloads everything and
 * empties the filters. "修改成本价" opens Tfrmdzyhp_kctj_cbj on the current row and then rereads only
 * that row. FormShow runs on the first show only; it refills the category combo before it loads
 * the in-stock list.
 */
#include "tfrmdzyhp_kctj.h"

#include "categorylookupfield.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "dialogkeys.h"
#include "fixedlistlayouts.h"
#include "queryrowsmodel.h"
#include "stocklistoutputs.h"
#include "tfrmdzyhp_kctj_cbj.h"
#include "waitcursor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumora {

Tfrmdzyhp_kctj::Tfrmdzyhp_kctj(QWidget *parent) : RecordListWindow(QStringLiteral("dzyhp"), QString(), parent)
{
    setObjectName(QStringLiteral("frmdzyhp_kctj"));
    setWindowTitle(QStringLiteral("物品库存统计"));
    resize(960, 480);
    DialogKeys::install(this, {true, false});

    Edtwpmc = new QLineEdit;
    Edtggxh = new QLineEdit;
    Cmbwpfl = new QComboBox;
    Cmbwpfl->setEditable(true);
    Cmbwpfl->setToolTip(QStringLiteral("输入物品分类的首拼快速定位"));
    Edtcd = new QLineEdit;
    auto *filters = new QGridLayout;
    filters->addWidget(new QLabel(QStringLiteral("按物品名称")), 0, 0);
    filters->addWidget(Edtwpmc, 0, 1);
    filters->addWidget(new QLabel(QStringLiteral("按规格型号")), 0, 2);
    filters->addWidget(Edtggxh, 0, 3);
    filters->addWidget(new QLabel(QStringLiteral("按物品分类")), 1, 0);
    filters->addWidget(Cmbwpfl, 1, 1);
    filters->addWidget(new QLabel(QStringLiteral("按 产 地")), 1, 2);
    filters->addWidget(Edtcd, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(listPanel(), 1);

    // The list's SELECT and its trailing ORDER BY id are fixed here, so each later loadList call
    // supplies only a condition.
    setListStatement(StockStatistics::ListSelect(), QStringLiteral(" ORDER BY id"));
    const FixedListLayout list = StockStatisticsLayout();
    grid()->applyLayout(list.layout, list.settings);
    grid()->setToolTip(QStringLiteral("双击修改该物品的成本价！"));

    LookUpCategoryOnExit(Cmbwpfl, QuoteLookupEnding::QuickLocate);

    addCommand({QStringLiteral("BtnTj"), QStringLiteral("统计(&T)"), {}, {}, {}, [this] { BtnTjClick(); }});
    addCommand({QStringLiteral("BtnRefresh"),
                QStringLiteral("刷新(&R)"),
                QStringLiteral("显示所有物品库存统计"),
                {},
                {},
                [this] { BtnRefreshClick(); }});
    addCommand({QStringLiteral("BtnEditCbj"),
                QStringLiteral("修改成本价"),
                {},
                QStringLiteral("dzyhp_kctj_editcbj"),
                QStringLiteral("表格内没有要修改成本价的数据！"),
                [this] { BtnEditCbjClick(); }});
    AddStockListOutputs(this, {QStringLiteral("BtnExport"), QStringLiteral("导出EXCEL"),
                               QStringLiteral("物品库存统计"),
                               QStringLiteral("确实要导出物品库存统计数据到EXCEL文件吗？"),
                               QStringLiteral("BtnPrint"), QStringLiteral("kctj_info.rmf")});
    addSeparator();
    addCommand({QStringLiteral("BtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // A double click on a row runs the same "BtnEditCbj" command as the toolbar entry, under the
    // same settings registered for it above.
    setDoubleClickCommand(QStringLiteral("BtnEditCbj"));
}

void Tfrmdzyhp_kctj::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    // m_shown is set inside FormShow, so later shows keep the list and filters as they were
    // instead of reloading. Because the flag is set before the reads, a first load that fails is
    // not retried on the next show.
    if (!m_shown)
        FormShow();
}

void Tfrmdzyhp_kctj::FormShow()
{
    WaitCursor wait;
    m_shown = true;
    try {
        // The typed category is kept across the clear and the refill, so refreshing the drop-down
        // does not wipe the operator's text.
        const QString typed = Cmbwpfl->currentText();
        Cmbwpfl->clear();
        Cmbwpfl->addItems(StockStatistics::CategoryNames());
        Cmbwpfl->setEditText(typed);
    } catch (const DbError &error) {
        // The wait cursor is restored before the error box appears; returning here leaves the list
        // unloaded.
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, this);
        return;
    }
    loadList(StockStatistics::InStock());
}

void Tfrmdzyhp_kctj::BtnRefreshClick()
{
    // FormShow runs while the filter fields still hold text, but it always loads the in-stock list
    // regardless of them. The category is cleared separately afterwards, because FormShow puts the
    // typed category back.
    FormShow();
    for (QLineEdit *field : {Edtwpmc, Edtggxh, Edtcd})
        field->clear();
    Cmbwpfl->setEditText(QString());
}

StockStatisticsFilter Tfrmdzyhp_kctj::filter() const
{
    // The braces fill StockStatisticsFilter in member order: name, model, category, origin.
    // Reordering either side would swap filters without any error.
    return {Edtwpmc->text(), Edtggxh->text(), Cmbwpfl->currentText(), Edtcd->text()};
}

void Tfrmdzyhp_kctj::BtnTjClick()
{
    loadList(StockStatistics::FilterCondition(filter()));
}

void Tfrmdzyhp_kctj::BtnEditCbjClick()
{
    // The id is read before the dialog runs so the same item can be found again after the dialog
    // closes.
    const qint64 id = grid()->currentId();
    Tfrmdzyhp_kctj_cbj dialog(*this, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The stock value and the footers follow the new price.
    try {
        // Only the edited row is reread; if that read fails, the whole list is read again instead.
        // In either case goToId then puts the cursor back on the item.
        model()->refreshRow(id);
    } catch (const DbError &) {
        reloadList();
    }
    grid()->goToId(id);
}

} // namespace lumora
