// The asset list behind the main grid: reloads it with a condition (tree node, search bar or
// "show all"), and tells which asset is current. The footers add up the rows listed.
#pragma once

#include "accessorypanel.h"
#include "sqlcondition.h"

#include <QObject>
#include <QTimer>

#include <optional>

namespace lumora {

class DataGrid;
class QueryRowsModel;

class RegisterList : public QObject {
    Q_OBJECT

public:
    // Neither the grid nor the model is owned; the grid is given the model.
    RegisterList(DataGrid *grid, QueryRowsModel *model, QObject *parent = nullptr);

    // Reloads the list (the 41 columns, order of entry) with the condition and makes its first
    // asset current. A failure shows the standard error dialog and leaves the list empty.
    bool open(const SqlCondition &condition);
    // The same, once the grid's window is on screen (now when it already is): the window's
    // first paint shows the first rows, and the rest are read after it, as in every later reload.
    // A window shown but not exposed within kExposeWaitMs lists all the same.
    void openWhenShown(const SqlCondition &condition);
    static constexpr int kExposeWaitMs = 1000;
    const SqlCondition &condition() const { return m_condition; }

    // The asset under the cursor, or nullopt when the list is empty.
    std::optional<CurrentAsset> currentAsset() const;

signals:
    // The current row moved, or the list was opened: the attached list is to follow.
    void currentAssetChanged(const std::optional<lumora::CurrentAsset> &asset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openPending();
    // Lets the held expose paint the window (once): the first rows are in, or the read is over.
    void paintHeldExpose();

    DataGrid *m_grid;
    QueryRowsModel *m_model;
    SqlCondition m_condition;
    bool m_opening = false; // one announcement per reload, not one per row move inside it
    std::optional<SqlCondition> m_pending; // waiting for the window to be exposed
    QTimer m_pendingWait;                  // a window shown but never exposed lists all the same
    // The window's first expose, held while the first rows are read so that its one paint
    // shows them; delivered before the expose handler returns.
    QObject *m_heldWindow = nullptr;
    QEvent *m_heldExpose = nullptr;
};

} // namespace lumora
