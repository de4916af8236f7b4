/*
 * Loads a grid key's `fieldshow` rows into a GridLayout and saves the widths and order an operator
 * gave the columns. savedColumns maps the grid's current state onto the stored rows.
 * SaveGridLayout runs that mapping inside RunInTransaction, on rows read with a lock, and writes
 * only the rows whose width or position changed.
 */
#include "gridlayout.h"

#include <QHash>

#include <algorithm>

namespace lumora {

namespace {

GridLayout loadLayout(const QString &key, const QSqlDatabase &db, bool lockRows)
{
    // Rows come in index_id order, ties broken by id; savedColumns treats this order as the stored
    // places.
    QString sql = QStringLiteral("SELECT id, field_name, f_name, f_width, is_show, index_id FROM fieldshow "
                                 "WHERE table_name = ? ORDER BY index_id, id");
    // Two workstations saving one grid at once then order their saves instead of mixing them.
    if (lockRows)
        sql += QStringLiteral(" FOR UPDATE");
    SqlQuery query(sql, {key}, db);
    query.exec();
    QList<GridColumn> columns;
    while (query.next()) {
        GridColumn column;
        column.id = query.integer(0);
        column.fieldName = query.text(1);
        column.caption = query.text(2);
        column.width = query.integer(3);
        // Any non-zero is_show counts as shown.
        column.shown = query.integer(4) != 0;
        column.position = query.integer(5);
        columns.append(column);
    }
    return GridLayout(key, columns);
}

} // namespace

GridLayout::GridLayout(QString key, QList<GridColumn> columns)
    : m_key(std::move(key)), m_columns(std::move(columns))
{
}

GridLayout GridLayout::load(const QString &key, const QSqlDatabase &db)
{
    return loadLayout(key, db, false);
}

const GridColumn *GridLayout::find(const QString &fieldName) const
{
    for (const GridColumn &column : m_columns) {
        // The first match wins if two rows share a name in different case.
        if (column.fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

QList<GridColumn> GridLayout::savedColumns(const QList<GridColumnState> &grid) const
{
    QHash<QString, int> gridIndex;
    for (int i = grid.size() - 1; i >= 0; --i) // a repeated field counts where it first shows
        gridIndex.insert(grid[i].fieldName.toLower(), i);

    QList<int> present; // rows of m_columns the grid has, in stored order
    bool anyShown = false;
    for (int i = 0; i < m_columns.size(); ++i) {
        const auto found = gridIndex.constFind(m_columns[i].fieldName.toLower());
        if (found == gridIndex.constEnd())
            continue;
        present.append(i);
        anyShown = anyShown || grid[*found].shown;
    }
    // If the grid shows none of the stored rows, nothing is returned and SaveGridLayout writes no
    // row.
    if (!anyShown)
        return {};

    // Example: stored A, B, C, D and a grid showing D, B, A without C. present holds the rows of
    // A, B and D; sorted by grid place they become D, B, A. These fill the places A, B and D held,
    // giving D, B, C, A with positions 0 to 3.
    QList<int> inGridOrder = present;
    // stable_sort keeps the stored order for rows with the same grid index, which only stored rows
    // sharing a field name can have.
    std::stable_sort(inGridOrder.begin(), inGridOrder.end(), [&](int a, int b) {
        return gridIndex.value(m_columns[a].fieldName.toLower()) <
               gridIndex.value(m_columns[b].fieldName.toLower());
    });

    QList<GridColumn> saved = m_columns;
    for (int k = 0; k < present.size(); ++k)
        saved[present[k]] = m_columns[inGridOrder[k]];
    for (int i = 0; i < saved.size(); ++i) {
        GridColumn &column = saved[i];
        // Positions are renumbered from the list order, so old gaps or repeated index_id values
        // disappear.
        column.position = i;
        const auto found = gridIndex.constFind(column.fieldName.toLower());
        // Only a shown column takes the grid's width; a hidden one keeps its stored width.
        if (found != gridIndex.constEnd() && grid[*found].shown)
            column.width = grid[*found].width;
    }
    return saved;
}

TransactionResult SaveGridLayout(const QString &key, const QList<GridColumnState> &grid,
                                 const QSqlDatabase &db)
{
    return RunInTransaction(
        [&] {
            // Reading with FOR UPDATE inside the work makes a second workstation's save wait, and
            // a rerun of the work reads the rows afresh.
            const GridLayout stored = loadLayout(key, db, true);
            QHash<int, GridColumn> before;
            for (const GridColumn &column : stored.columns())
                before.insert(column.id, column);
            for (const GridColumn &column : stored.savedColumns(grid)) {
                // Unchanged rows are skipped. The update only assigns width and position, so
                // running the work again gives the same result.
                if (before.value(column.id) == column)
                    continue;
                ExecuteOneRow(QStringLiteral("UPDATE fieldshow SET f_width = ?, index_id = ? WHERE id = ?"),
                              {column.width, column.position, column.id}, db);
            }
        },
        db);
}

} // namespace lumora
