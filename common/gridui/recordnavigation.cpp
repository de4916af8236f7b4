#include "recordnavigation.h"

#include "datagrid.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include "messages.h"
#include "waitcursor.h"

namespace lumora {

RecordNavigation::RecordNavigation(DataGrid *grid, std::function<void()> refill, QWidget *dialog)
    : m_grid(grid), m_refill(std::move(refill)), m_dialog(dialog)
{
}

void RecordNavigation::first()
{
    moveTo(0);
}

void RecordNavigation::last()
{
    moveTo(m_grid->model() ? m_grid->model()->rowCount() - 1 : -1);
}

void RecordNavigation::next()
{
    const int rows = m_grid->model() ? m_grid->model()->rowCount() : 0;
    if (m_grid->currentRow() + 1 >= rows) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("已经到最后一条数据记录！"), m_dialog);
        return;
    }
    moveTo(m_grid->currentRow() + 1);
}

void RecordNavigation::prior()
{
    if (m_grid->currentRow() <= 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("已经到第一条数据记录！"), m_dialog);
        return;
    }
    moveTo(m_grid->currentRow() - 1);
}

void RecordNavigation::moveTo(int row)
{
    if (row < 0 || !m_grid->goToId(m_grid->model()->rowId(row)))
        return;
    WaitCursor wait;
    m_refill();
}

} // namespace lumora
