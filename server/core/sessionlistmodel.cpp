/*
 * Keeps the session rows for a four-column view, plus a hash from address and port to row
 * position, so a row is found without a scan. reset replaces everything at once. apply plays a
 * batch of changes on copies, then changes the real list in one go, through either one model reset
 * or row-level signals. The hash must match the list after every path.
 */
#include "sessionlistmodel.h"

namespace lumora {

namespace {

const QString kTitles[] = {QStringLiteral("客户机IP"), QStringLiteral("客户机名称"),
                           QStringLiteral("客户机端口"), QStringLiteral("客户机进入时间")};

} // namespace

SessionListModel::SessionListModel(QObject *parent) : QAbstractTableModel(parent) {}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows, so views never descend.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SessionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    // A stale index past the end yields nothing.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const int column = index.column();
        // Name and port are centred, while address and entry time are left-aligned; every cell is
        // vertically centred.
        return int((column == 1 || column == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    const SessionRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.ip;
    case 1:
        return row.user;
    case 2:
        return row.port;
    case 3:
        return row.inTime;
    }
    return {};
}

QVariant SessionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal titles come from the four-entry table; vertical headers fall back to the base
    // class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
        return kTitles[section];
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void SessionListModel::reset(const QList<SessionRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    // Rebuilt inside the reset bracket, so views refetching at its end already see a matching
    // index.
    rebuildIndex();
    endResetModel();
}

int SessionListModel::find(const QString &ip, const QString &port) const
{
    return m_index.value(keyOf(ip, port), -1);
}

void SessionListModel::rebuildIndex()
{
    m_index.clear();
    // Should two rows share address and port, the later position wins.
    m_index.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        m_index.insert(keyOf(m_rows.at(r).ip, m_rows.at(r).port), r);
}

void SessionListModel::apply(const QList<SessionChange> &changes)
{
    if (changes.isEmpty())
        return;
    // The changes are played on a copy where a removed row only gets a mark, so that the
    // positions stay put; the list itself then changes once.
    const int oldCount = int(m_rows.size());
    QList<SessionRow> work = m_rows;
    QList<bool> gone(oldCount, false);
    QHash<QString, int> positions = m_index;
    for (const SessionChange &change : changes) {
        const SessionRow &row = change.row;
        const QString from =
            keyOf(row.ip, change.kind == SessionChange::Moved ? change.previousPort : row.port);
        const auto at = positions.constFind(from);
        if (change.kind == SessionChange::Removed) {
            if (at != positions.cend()) {
                gone[*at] = true;
                positions.erase(at);
            }
            continue;
        }
        // For an unknown key, an Added or Moved row goes to the end of the copy.
        if (at == positions.cend()) {
            positions.insert(keyOf(row.ip, row.port), int(work.size()));
            work.append(row);
            gone.append(false);
            continue;
        }
        const int position = *at;
        positions.erase(at);
        work[position] = row;
        positions.insert(keyOf(row.ip, row.port), position);
    }

    QList<int> removed;
    for (int r = 0; r < oldCount; ++r) {
        if (gone.at(r))
            removed << r;
    }
    QList<SessionRow> appended;
    for (int r = oldCount; r < work.size(); ++r) {
        if (!gone.at(r))
            appended << work.at(r);
    }
    // Example: with three old rows, removing row 1 and adding X gives removed [1] and appended
    // [X]; past 16 old-row removals, the model is reset instead.
    if (removed.size() > kRowByRowRemovals) {
        beginResetModel();
        m_rows.clear();
        m_rows.reserve(work.size() - removed.size());
        for (int r = 0; r < work.size(); ++r) {
            if (!gone.at(r))
                m_rows << work.at(r);
        }
        rebuildIndex();
        endResetModel();
        return;
    }

    // Rows changed in place, then the few removals, then the new rows at the end.
    int first = -1;
    int last = -1;
    for (int r = 0; r < oldCount; ++r) {
        if (gone.at(r) || work.at(r) == m_rows.at(r))
            continue;
        m_rows[r] = work.at(r);
        first = first < 0 ? r : first;
        last = r;
    }
    if (first >= 0)
        emit dataChanged(index(first, 0), index(last, 3));
    // Back to front, so each removal leaves the positions still to be removed unchanged.
    for (auto r = removed.crbegin(); r != removed.crend(); ++r) {
        beginRemoveRows({}, *r, *r);
        m_rows.removeAt(*r);
        endRemoveRows();
    }
    if (!appended.isEmpty()) {
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + appended.size()) - 1);
        m_rows << appended;
        endInsertRows();
    }
    // Positions index the copy; any gone row, old or new, shifts later ones, so the hash is
    // rebuilt then.
    if (!gone.contains(true))
        m_index = std::move(positions);
    else
        rebuildIndex();
}

} // namespace lumora
