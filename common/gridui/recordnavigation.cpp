/*
 * Moves an edit dialog's list grid to the first, prior, next or last row, and calls the refill
 * callback only when the grid accepts the move, so the dialog reads its new current row. attach
 * wires the buttons that make builds, using the dialog as the connection context; since each
 * lambda captures this, the navigator must outlive the dialog's use of them.
 */
#include "recordnavigation.h"

#include "datagrid.h"
#include "gridrowsmodel.h"
#include "gridtableview.h"
#include "messages.h"
#include "waitcursor.h"

#include <QPushButton>

namespace lumora {

RecordNavigation::RecordNavigation(DataGrid *grid, std::function<void()> refill, QWidget *dialog)
    : m_grid(grid), m_refill(std::move(refill)), m_dialog(dialog)
{
}

// Buttons are made without a parent; the layout of the dialog that places them takes them over.
RecordNavigationButtons RecordNavigationButtons::make()
{
    RecordNavigationButtons buttons;
    const auto button = [](const QString &text, const QString &hint) {
        auto *made = new QPushButton(text);
        made->setToolTip(hint);
        return made;
    };
    buttons.first = button(QStringLiteral("|<"), QStringLiteral("第一条"));
    buttons.prior = button(QStringLiteral("<"), QStringLiteral("上一条"));
    buttons.next = button(QStringLiteral(">"), QStringLiteral("下一条"));
    buttons.last = button(QStringLiteral(">|"), QStringLiteral("最后一条"));
    return buttons;
}

void RecordNavigation::attach(const RecordNavigationButtons &buttons)
{
    QObject::connect(buttons.first, &QPushButton::clicked, m_dialog, [this] { first(); });
    QObject::connect(buttons.prior, &QPushButton::clicked, m_dialog, [this] { prior(); });
    QObject::connect(buttons.next, &QPushButton::clicked, m_dialog, [this] { next(); });
    QObject::connect(buttons.last, &QPushButton::clicked, m_dialog, [this] { last(); });
}

void RecordNavigation::first()
{
    moveTo(0);
}

void RecordNavigation::last()
{
    // With no model the target is -1, which moveTo ignores; an empty model gives 0 − 1 = −1 with
    // the same result.
    moveTo(m_grid->model() ? m_grid->model()->rowCount() - 1 : -1);
}

void RecordNavigation::next()
{
    const int rows = m_grid->model() ? m_grid->model()->rowCount() : 0;
    // With 5 rows and the current row at 4, 5 >= 5 stops here; no current row over 0 rows gives 0
    // >= 0 and stops as well.
    if (m_grid->currentRow() + 1 >= rows) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("已经到最后一条数据记录！"), m_dialog);
        return;
    }
    moveTo(m_grid->currentRow() + 1);
}

void RecordNavigation::prior()
{
    // Also stops when there is no current row (-1).
    if (m_grid->currentRow() <= 0) {
        Messages::info(QStringLiteral("提示"), QStringLiteral("已经到第一条数据记录！"), m_dialog);
        return;
    }
    moveTo(m_grid->currentRow() - 1);
}

void RecordNavigation::moveTo(int row)
{
    // A negative row returns before the model is touched; refill runs only when goToId finds the
    // row's id, so a failed move leaves the dialog's fields as they were.
    if (row < 0 || !m_grid->goToId(m_grid->model()->rowId(row)))
        return;
    WaitCursor wait;
    m_refill();
}

} // namespace lumora
