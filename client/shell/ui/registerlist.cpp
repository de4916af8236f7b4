#include "registerlist.h"

#include "assetregisterquery.h"
#include "databaseerror.h"
#include "datagrid.h"
#include "db.h"
#include "messages.h"
#include "queryrowsmodel.h"
#include "waitcursor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <utility>

namespace lumora {

RegisterList::RegisterList(DataGrid *grid, QueryRowsModel *model, QObject *parent)
    : QObject(parent), m_grid(grid), m_model(model)
{
    // The footers sum the rows the grid holds: every asset of the condition is read anyway,
    // and a second pass of the server over the register would only make each reload longer.
    m_grid->setModel(m_model);
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] {
        if (!m_opening)
            emit currentAssetChanged(currentAsset());
    });
    // The window's first paint waits for the first rows of the list, not for all of them.
    connect(m_model, &QueryRowsModel::firstRowsShown, this, &RegisterList::paintHeldExpose);
    m_pendingWait.setSingleShot(true);
    m_pendingWait.setInterval(kExposeWaitMs);
    connect(&m_pendingWait, &QTimer::timeout, this, [this] {
        // A program held up longer than the wait finds the expose queued behind this timer: it
        // goes first, so the first rows still reach the screen before the rest are read.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (m_grid->window()->isVisible())
            openPending();
    });
}

void RegisterList::openWhenShown(const SqlCondition &condition)
{
    QWindow *handle = m_grid->window()->windowHandle();
    if (!handle || handle->isExposed()) {
        open(condition);
        return;
    }
    m_pending = condition;
    handle->removeEventFilter(this);
    handle->installEventFilter(this);
    m_pendingWait.start();
}

bool RegisterList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Expose || !m_pending)
        return QObject::eventFilter(watched, event);
    // An expose queued before the window was hidden again (the session ended) reads nothing.
    if (!static_cast<QWindow *>(watched)->isExposed() || !m_grid->window()->isVisible())
        return QObject::eventFilter(watched, event);
    // The first rows are read before the window paints, so that one paint shows the frame and
    // the rows together; the rest stream in after it.
    m_heldWindow = watched;
    m_heldExpose = event;
    openPending();
    paintHeldExpose();
    return true;
}

void RegisterList::paintHeldExpose()
{
    if (!m_heldExpose)
        return;
    QEvent *event = std::exchange(m_heldExpose, nullptr);
    std::exchange(m_heldWindow, nullptr)->event(event);
}

void RegisterList::openPending()
{
    if (m_pending) {
        const SqlCondition condition = *m_pending; // open() drops the pending one
        open(condition);
    }
}

bool RegisterList::open(const SqlCondition &condition)
{
    m_pending.reset();
    m_pendingWait.stop();
    if (QWindow *handle = m_grid->window()->windowHandle())
        handle->removeEventFilter(this);
    WaitCursor wait;
    m_condition = condition;
    m_opening = true;
    m_model->setRowQuery(AssetRegisterQuery::RowSql(condition), condition.values);
    try {
        m_model->setQuery(AssetRegisterQuery::SelectSql(condition), condition.values);
        paintHeldExpose(); // a short list: all of it is in
    } catch (const DbError &error) {
        paintHeldExpose(); // the window is on screen under the error box
        // The list shows nothing until the next search, tree node or "show all".
        m_condition = AssetRegisterQuery::Nothing();
        m_model->setRowQuery(AssetRegisterQuery::RowSql(m_condition));
        try {
            m_model->setQuery(AssetRegisterQuery::SelectSql(m_condition));
        } catch (const DbError &) {
            // the connection is gone: the rows shown before stay
        }
        m_opening = false;
        wait.restore();
        ShowDatabaseError(error, DatabaseAction::Read, m_grid);
        emit currentAssetChanged(currentAsset());
        return false;
    }
    if (m_model->rowCount() > 0)
        m_grid->goToId(m_model->rowId(0));
    m_opening = false;
    emit currentAssetChanged(currentAsset());
    return true;
}

std::optional<CurrentAsset> RegisterList::currentAsset() const
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    auto text = [&](const char *field) { return m_model->value(row, m_model->columnOf(field)).toString(); };
    return CurrentAsset{text("zcbh"), text("zcmc"), text("ggxh"), text("gzrq"), text("sybm"), text("bgry")};
}

} // namespace lumora
