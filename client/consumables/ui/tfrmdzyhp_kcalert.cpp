/*
 * Lists stock items from "dzyhp" that fall under the stock alert rule, with commands to edit an
 * item's alert value, search, refresh, export and print. The list loads on the first show, and
 * refresh reloads it under the alert rule, dropping any search. A search swaps in the dialog's
 * condition, and an edit re-reads only the edited row by its id.
 */
#include "tfrmdzyhp_kcalert.h"

#include "datagrid.h"
#include "dialogkeys.h"
#include "fixedlistlayouts.h"
#include "queryrowsmodel.h"
#include "stockalerts.h"
#include "stocklistoutputs.h"
#include "tfrmdzyhp_kcalert_edit.h"
#include "tfrmdzyhp_kcalert_search.h"

#include <QVBoxLayout>

namespace lumora {

Tfrmdzyhp_kcalert::Tfrmdzyhp_kcalert(QWidget *parent)
    : RecordListWindow(QStringLiteral("dzyhp"), QString(), parent)
{
    setObjectName(QStringLiteral("frmdzyhp_kcalert"));
    setWindowTitle(QStringLiteral("库存警戒物品"));
    resize(900, 460);
    DialogKeys::install(this, {true, false});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(listPanel(), 1);

    // The rows are ordered by id.
    setListStatement(StockAlerts::ListSelect(), QStringLiteral(" ORDER BY id"));
    const FixedListLayout list = StockAlertLayout();
    grid()->applyLayout(list.layout, list.settings);
    grid()->setToolTip(QStringLiteral("双击修改该物品的库存警戒值"));

    addCommand({QStringLiteral("TBtnEdit"), QStringLiteral("修改警戒值(&M)"),
                QStringLiteral("修改该商品的库存警戒值"), QStringLiteral("dzyhp_kctj_kcalert_edit"),
                QStringLiteral("表格内没有要修改的物品！"), [this] { TBtnEditClick(); }});
    addCommand({QStringLiteral("TBtnSearch"), QStringLiteral("查找(&S)"), {}, {}, {}, [this] {
                    TBtnSearchClick();
                }});
    addCommand(
        {QStringLiteral("TBtnRefresh"), QStringLiteral("刷新(&R)"), {}, {}, {}, [this] { FormShow(); }});
    // The export and print commands come from the shared stock list helper.
    AddStockListOutputs(this, {QStringLiteral("TBtnExport"), QStringLiteral("导出Excel(&E)"),
                               QStringLiteral("库存警戒物品"),
                               QStringLiteral("确实要导出库存警戒物品数据到EXCEL文件吗？"),
                               QStringLiteral("TBtnPrint"), QStringLiteral("kcalert_info.rmf")});
    addSeparator();
    addCommand({QStringLiteral("TBtnClose"), QStringLiteral("关闭(&X)"), {}, {}, {}, [this] { reject(); }});
    // A double click runs the edit command.
    setDoubleClickCommand(QStringLiteral("TBtnEdit"));
}

void Tfrmdzyhp_kcalert::showEvent(QShowEvent *event)
{
    RecordListWindow::showEvent(event);
    if (!m_shown)
        FormShow();
}

void Tfrmdzyhp_kcalert::FormShow()
{
    m_shown = true;
    // Both the first show and refresh load the list under the alert rule.
    loadList(StockAlerts::AlertRule());
}

void Tfrmdzyhp_kcalert::TBtnSearchClick()
{
    Tfrmdzyhp_kcalert_search dialog(this);
    connect(&dialog, &Tfrmdzyhp_kcalert_search::searched, this,
            [this, &dialog](const SqlCondition &condition) {
                // The dialog closes only after a successful load, so a failed search can be
                // retried.
                if (loadList(condition))
                    dialog.accept();
            });
    dialog.exec();
}

void Tfrmdzyhp_kcalert::TBtnEditClick()
{
    // The id is taken before the dialog opens and is used again for both the refresh and the
    // reselection.
    const qint64 id = grid()->currentId();
    // The edit dialog is handed the window itself.
    Tfrmdzyhp_kcalert_edit dialog(*this, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The row is read by its id, not under the alert rule: it stays until "刷新".
    try {
        model()->refreshRow(id);
    } catch (const DbError &) {
    }
    // The edited row is selected again after the refresh.
    grid()->goToId(id);
}

} // namespace lumora
