// The rows of a list as its grid ordered them at one moment. A print reads them after the list
// may have been read again or sorted; a query's rows are shared with the model, never copied
// cell by cell, so printing a long list costs little beyond showing it.
#pragma once

#include "gridrowsmodel.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace lumora {

class GridRowsSnapshot {
public:
    virtual ~GridRowsSnapshot() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString fieldName(int column) const = 0;
    virtual GridRowsModel::ColumnKind columnKind(int column) const = 0;
    // A text column's cell.
    virtual QString text(int row, int column) const = 0;
    // An integer column's value, or a money column's in ten-thousandths.
    virtual qint64 number(int row, int column) const = 0;
    // A number column's NULL that the grid shows empty (QueryRowsModel::setNullShownEmpty).
    virtual bool isNull(int row, int column) const = 0;
};

// The cells copied one by one: for models whose rows are few (a document's lines).
class CopiedRowsSnapshot : public GridRowsSnapshot {
public:
    explicit CopiedRowsSnapshot(const GridRowsModel &model);
    int rowCount() const override { return int(m_rows.size()); }
    int columnCount() const override { return int(m_fields.size()); }
    QString fieldName(int column) const override { return m_fields.at(column); }
    GridRowsModel::ColumnKind columnKind(int column) const override { return m_kinds.at(column); }
    QString text(int row, int column) const override { return m_rows.at(row).at(column).toString(); }
    qint64 number(int row, int column) const override { return m_rows.at(row).at(column).toLongLong(); }
    bool isNull(int row, int column) const override { return !m_rows.at(row).at(column).isValid(); }

private:
    QStringList m_fields;
    QList<GridRowsModel::ColumnKind> m_kinds;
    QList<QList<QVariant>> m_rows;
};

} // namespace lumora
