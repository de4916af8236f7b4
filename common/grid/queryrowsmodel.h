// The rows of one SELECT as a read-only table for the list grids: each row carries its `id`,
// money columns are Money, and number columns sort by value. Text is kept as UTF-8 bytes and
// decoded only when a cell is asked for, so a register of many rows stays small.
// The only reader of MariaDbRowStream: grids and windows see these rows as a GridRowsModel.
#pragma once

#include "db.h"
#include "gridrowsmodel.h"

#include <QAnyStringView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace lumora {

class MariaDbRowStream;

class QueryRowsModel : public GridRowsModel {
    Q_OBJECT

public:
    explicit QueryRowsModel(QObject *parent = nullptr);

    // Runs the statement and takes its rows. Its `id` column becomes each row's id and is not
    // one of the model's columns. Integer columns are numbers, DECIMAL and floating columns
    // Money, the rest text (dates as "yyyy-mm-dd"). A sort chosen before stays applied, unless
    // the model takes the grid title sort.
    // Throws DbError; the rows shown before stay then.
    // On a MariaDB connection the rows come straight from the driver; a long result shows its
    // first rows (firstRowsShown) before the rest are read, unless a sort is applied.
    void setQuery(const QString &sql, const QVariantList &values = {},
                  const QSqlDatabase &db = Db::database());
    // The same statement again.
    void reload() override;
    // Drops every row, keeping the columns (and so the grid's widths and order) and the
    // statement: a list closed until it is read again.
    void clearRows();
    // Overrides the kind the result would give a field (set before setQuery).
    void setColumnKind(const QString &field, ColumnKind kind);
    // A NULL in this number field shows empty and has no value (prints and exports leave the
    // cell blank) instead of 0; footers still add it up as 0. Set before setQuery.
    void setNullShownEmpty(const QString &field);

    // A statement reading one row by its id (the first placeholder; values bound after it),
    // with the columns of the list's statement, for refreshRow().
    void setRowQuery(const QString &sql, const QVariantList &values = {});
    // Reads the row again: changed in place, appended when new, removed when it is gone.
    // Returns its row, or -1 when it no longer exists. Throws DbError.
    // The row statement is prepared once and kept until the statement, the list's statement or
    // its connection changes; each read is finished at once, so it holds no result or lock (a
    // scratch table may be dropped and made again meanwhile). A kept statement that fails is
    // prepared again (a connection opened again since, a table made again) and run once more.
    int refreshRow(qint64 id);
    // Drops a row from the list without reading the database.
    void removeRowById(qint64 id);
    // Changes one cell of the list only (after a save that wrote the same value).
    void setValue(int row, int column, const QVariant &value);

    QString fieldName(int column) const override;
    ColumnKind columnKind(int column) const override;
    qint64 rowId(int row) const override;
    int rowOfId(qint64 id) const override;
    Money money(int row, int column) const override;
    int rowKey(int row) const override { return m_order.value(row, -1); }
    int rowOfKey(int key) const override { return m_rowOfKey.value(key, -1); }

    void setCaption(int column, const QString &caption) override;
    void setNumberFormat(int column, std::optional<GridNumberFormat> format) override;
    void setAlignment(int column, Qt::Alignment alignment) override;
    void clearDisplaySettings() override;
    Qt::Alignment columnAlignment(int column) const override;

    // How many rows of a long result are shown before the rest are read (0: none early).
    void setFirstRows(int rows) { m_firstRows = rows; }
    bool isLoading() const override { return m_loading; }

    // The grid title sort of the scratch lists: the first click on a title sorts that column
    // descending (further clicks alternate, as everywhere), and every load, reload included,
    // drops the sort and shows the statement's order again. Off by default.
    void setGridTitleSort(bool on) { m_gridTitleSort = on; }
    bool gridTitleSort() const { return m_gridTitleSort; }

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts the rows taken; column -1 puts them back in the statement's order. Stable.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Shares the columns and the order with the model: no cell is copied until the model changes.
    std::shared_ptr<const GridRowsSnapshot> snapshot() const override;

private:
    friend class QueryRowsSnapshot;
    struct Display {
        QString caption;
        std::optional<GridNumberFormat> format;
        Qt::Alignment alignment;
    };
    struct Column {
        QString field;
        ColumnKind kind = ColumnKind::Text;
        QByteArray bytes;           // Text: the rows' UTF-8 texts one after another
        QList<quint32> ends;        // Text: where each row key's text ends in bytes
        QHash<int, QString> edited; // Text: cells written after the read, by row key
        QList<qint64> numbers;      // Integer: the value; Money: ten-thousandths
        bool keepsNulls = false;    // numbers: NULLs are remembered (setNullShownEmpty)
        QSet<int> nulls;            // numbers: row keys holding NULL
        Display display;
    };

    // Which result column feeds which model column, and where the id is.
    struct Shape {
        int idColumn = -1;
        QList<int> sources;
    };

    Column newColumn(const QString &field, ColumnKind kind) const;
    Shape shapeOf(const QSqlQuery &query, QList<Column> &columns) const;
    Shape shapeOf(const MariaDbRowStream &stream, QList<Column> &columns) const;
    Shape matchShape(const QSqlQuery &query) const;
    static void appendRow(QList<Column> &columns, QList<qint64> &ids, const QSqlQuery &query,
                          const Shape &shape);
    static void appendRow(QList<Column> &columns, QList<qint64> &ids, const MariaDbRowStream &stream,
                          const Shape &shape);
    // Writes a cell of an existing row key, or appends it when key is the column's row count.
    static void storeCell(Column &column, int key, const QVariant &value);
    static QString textAt(const Column &column, int key);
    // The same text without decoding it (valid until the column changes).
    static QAnyStringView storedText(const Column &column, int key);
    void readQuery(const QString &sql, const QVariantList &values, const QSqlDatabase &db);
    void readStream(const QString &sql, const QVariantList &values, const QSqlDatabase &db);
    // Makes the rows read the model's (a reset); loading: more rows follow.
    void install(const QString &sql, const QVariantList &values, const QSqlDatabase &db,
                 QList<Column> columns, QList<qint64> ids, bool hasIds, bool loading);
    void indexIds(int firstKey);
    Display &displayOf(int column);
    void applySort();
    void rebuildRowOfKey();
    QString displayText(const Column &column, int key) const;
    // The row of id as the model's columns take it (from m_rowShape); nullopt when it is gone.
    std::optional<QVariantList> readRow(qint64 id);
    SqlQuery &runRowQuery(qint64 id);
    void dropRowQuery();

    QList<Column> m_columns;
    QList<qint64> m_ids;   // by row key
    QList<int> m_order;    // view row -> row key
    QList<int> m_rowOfKey; // row key -> view row, -1 once removed
    QHash<qint64, int> m_keyOfId;
    QHash<QString, ColumnKind> m_kindOverrides; // by lower-case field
    QSet<QString> m_nullsShownEmpty;            // by lower-case field
    QHash<QString, Display> m_display;          // by lower-case field; kept across reloads
    QString m_sql;
    QVariantList m_values;
    QString m_rowSql;
    QVariantList m_rowValues;
    std::unique_ptr<SqlQuery> m_rowQuery; // m_rowSql prepared on the list's connection
    std::optional<Shape> m_rowShape;      // which of its result columns feeds which model column
    QString m_connection;
    bool m_hasIds = false;
    bool m_loading = false;
    bool m_gridTitleSort = false;
    int m_firstRows = 200;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace lumora
