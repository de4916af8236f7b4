// The rows a list grid shows, whatever holds them: the rows of a query (QueryRowsModel) or the
// lines of a document being edited. The grid's layout, footers, frozen columns, sorting,
// selection and export use only this.
#pragma once

#include "gridsettings.h"
#include "money.h"

#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace lumora {

class GridRowsSnapshot;

class GridRowsModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1, // qlonglong: the row's `id`
        SortRole,                  // qlonglong for numbers and money (ten-thousandths), QString for text
        ValueRole,                 // Money, qlonglong or QString
    };
    enum class ColumnKind { Text, Integer, Money };

    using QAbstractTableModel::QAbstractTableModel;

    // Columns are named by the table field they show; a layout finds them by that name.
    virtual QString fieldName(int column) const = 0;
    virtual ColumnKind columnKind(int column) const = 0;
    int columnOf(const QString &field) const; // -1 when absent

    // The row's `id` (0 for a line not stored yet), and the row showing an id (-1 when absent).
    virtual qint64 rowId(int row) const = 0;
    virtual int rowOfId(qint64 id) const = 0;
    // A key of the row that survives sorting and reloads of single rows; rowOfKey is -1 once the
    // row is gone. The grid keeps its selection order by these keys.
    virtual int rowKey(int row) const = 0;
    virtual int rowOfKey(int key) const = 0;

    // Numbers and money as Money (what footers add up); 0 for text.
    virtual Money money(int row, int column) const = 0;
    QVariant value(int row, int column) const { return data(index(row, column), ValueRole); }
    QString text(int row, int column) const { return data(index(row, column), Qt::DisplayRole).toString(); }

    // How a grid's layout shows a column: the header caption, the number format of the cells,
    // their alignment (empty: the kind's own: text left, numbers right).
    virtual void setCaption(int column, const QString &caption) = 0;
    virtual void setNumberFormat(int column, std::optional<GridNumberFormat> format) = 0;
    virtual void setAlignment(int column, Qt::Alignment alignment) = 0;
    virtual void clearDisplaySettings() = 0;
    // The alignment the column's cells are drawn with (footers under it follow it).
    virtual Qt::Alignment columnAlignment(int column) const = 0;

    // Reads the rows again from where they came. Throws DbError.
    virtual void reload() = 0;
    // True from firstRowsShown() until loadFinished(): the rows are still coming in.
    virtual bool isLoading() const { return false; }
    // Returns once every row is in, running the event loop meanwhile (a print or an export
    // started while a long list is still coming in takes all of it).
    void waitUntilLoaded();
    // The rows as they are now, in the grid's order, for a reader that outlives changes to the
    // model (a print). The base copies every cell; a model holding many rows shares them.
    virtual std::shared_ptr<const GridRowsSnapshot> snapshot() const;

signals:
    // The first rows of a long read are in the model and the rest are being read in the same
    // call: a view may paint now, but must not use the connection until loadFinished().
    void firstRowsShown();
    void loadFinished();
    // One row is about to change in place; the dataChanged() of that row alone follows. A view
    // keeping totals takes the row's old values off here and adds the new ones then, instead of
    // adding up every row again for each count of a stock-take.
    void rowAboutToChange(int row);
};

} // namespace lumora
