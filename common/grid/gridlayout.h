// A grid's stored layout: one `fieldshow` row per column under the grid's key, and the save of
// the widths and the order an operator gave the columns.
#pragma once

#include "db.h"

#include <QList>
#include <QString>

namespace lumora {

struct GridColumn {
    int id = 0; // the row of `fieldshow`
    QString fieldName;
    QString caption;
    int width = 0;
    bool shown = true;
    int position = 0; // `index_id`

    bool operator==(const GridColumn &) const = default;
};

// One column as the grid shows it now; a list of these is in the grid's visual order and
// holds hidden columns at the places they keep.
struct GridColumnState {
    QString fieldName;
    int width = 0;
    bool shown = true;
};

class GridLayout {
public:
    GridLayout() = default;
    GridLayout(QString key, QList<GridColumn> columns);

    // The key's rows in position order (ties in delivery order). Throws DbError.
    static GridLayout load(const QString &key, const QSqlDatabase &db = Db::database());

    const QString &key() const { return m_key; }
    const QList<GridColumn> &columns() const { return m_columns; }
    bool isEmpty() const { return m_columns.isEmpty(); }
    // nullptr when the key has no row for the field (names compare without regard to case).
    const GridColumn *find(const QString &fieldName) const;

    // Every row with the position and width a save gives it: the rows the grid shows take the
    // grid's order within the places they held, rows the grid lacks keep their places, and the
    // positions become 0..n-1, so no two rows share one. Shown columns take the grid's width,
    // hidden ones keep theirs. Empty when the grid shows none of the rows.
    QList<GridColumn> savedColumns(const QList<GridColumnState> &grid) const;

private:
    QString m_key;
    QList<GridColumn> m_columns;
};

// Stores the widths and order of the grid's columns under key in one transaction; rows whose
// width and position are unchanged are left alone.
TransactionResult SaveGridLayout(const QString &key, const QList<GridColumnState> &grid,
                                 const QSqlDatabase &db = Db::database());

} // namespace lumora
