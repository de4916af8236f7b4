// The session list as the server's window shows it: the rows of cstate in their order, each
// found by address and port through a hash, and changed a batch at a time, so that thousands of
// workstations coming and going cost one pass over the list rather than one per row.
#pragma once

#include "sessionchange.h"

#include <QAbstractTableModel>
#include <QHash>

namespace lumora {

class SessionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Up to this many rows of a batch go one by one (the view keeps its selection); more are
    // taken out with one reset of the list.
    static constexpr int kRowByRowRemovals = 16;

    explicit SessionListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The whole list anew (a read of cstate).
    void reset(const QList<SessionRow> &rows);
    // The changes in their order; a change for a row the list does not hold adds it (a move)
    // or is passed over (a removal).
    void apply(const QList<SessionChange> &changes);

    const SessionRow &at(int row) const { return m_rows.at(row); }
    // The position of the row of that address and port, -1 when none.
    int find(const QString &ip, const QString &port) const;

private:
    static QString keyOf(const QString &ip, const QString &port) { return ip + u'|' + port; }
    void rebuildIndex();

    QList<SessionRow> m_rows;
    QHash<QString, int> m_index;
};

} // namespace lumora
