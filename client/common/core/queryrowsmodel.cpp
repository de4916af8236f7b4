/*
 * Reads a whole SQL result into memory, column by column, and serves it as a flat, sortable table
 * model. Each fetched row gets a fixed key, which is its index in m_ids and in each column's texts
 * or numbers. m_order maps view rows to keys, m_rowOfKey maps keys back to rows, and m_keyOfId
 * maps row ids to keys. A field named id (in any case) is taken as the row id and is not shown.
 * setQuery fills everything and resets the model; refreshRow, removeRowById and setValue patch
 * single rows; sort only reorders m_order.
 */
#include "queryrowsmodel.h"

#include "datetext.h"

#include <QCollator>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>
#include <vector>

namespace lumora {

namespace {

// Bool and character types count as Integer, and floating types as Money. Every other type,
// including strings and dates, is Text unless setColumnKind overrides it.
QueryRowsModel::ColumnKind kindOfType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return QueryRowsModel::ColumnKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return QueryRowsModel::ColumnKind::Money;
    default:
        return QueryRowsModel::ColumnKind::Text;
    }
}

// A null value becomes an empty string; dates and date-times go through the shared date text
// helpers.
QString textOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return DateText(value.toDate());
    case QMetaType::QDateTime:
        return DateTimeText(value.toDateTime());
    default:
        return value.toString();
    }
}

bool isIdField(const QString &name)
{
    return name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
}

} // namespace

QueryRowsModel::QueryRowsModel(QObject *parent) : QAbstractTableModel(parent) {}

// Only the first id field is skipped; a second one becomes an ordinary column. For a record (ID,
// name, yz), idColumn is 0, the columns are name and yz, and sources is {1, 2}. Overrides and
// display settings are keyed by the lowercased name, so they apply again after a reload.
QueryRowsModel::Shape QueryRowsModel::shapeOf(const QSqlQuery &query, QList<Column> &columns) const
{
    Shape shape;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (shape.idColumn < 0 && isIdField(name)) {
            shape.idColumn = i;
            continue;
        }
        Column column;
        column.field = name;
        column.kind = m_kindOverrides.value(name.toLower(), kindOfType(record.field(i).metaType()));
        column.display = m_display.value(name.toLower());
        columns.append(column);
        shape.sources.append(i);
    }
    return shape;
}

// Maps the current columns onto another query's record by field name. A -1 in sources means that
// statement lacks the column, and refreshRow then leaves the cell as it is.
QueryRowsModel::Shape QueryRowsModel::matchShape(const QSqlQuery &query) const
{
    Shape shape;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count() && shape.idColumn < 0; ++i) {
        if (isIdField(record.fieldName(i)))
            shape.idColumn = i;
    }
    for (const Column &column : m_columns)
        shape.sources.append(record.indexOf(column.field));
    return shape;
}

// The key must already exist in the column's list. A Money variant keeps its units; any other
// value goes through Money::fromVariant.
void QueryRowsModel::storeCell(Column &column, int key, const QVariant &value)
{
    switch (column.kind) {
    case ColumnKind::Text:
        column.texts[key] = textOf(value);
        break;
    case ColumnKind::Integer:
        column.numbers[key] = value.toLongLong();
        break;
    case ColumnKind::Money:
        column.numbers[key] = value.metaType() == QMetaType::fromType<Money>()
                                  ? value.value<Money>().units()
                                  : Money::fromVariant(value).units();
        break;
    }
}

void QueryRowsModel::appendRow(QList<Column> &columns, QList<qint64> &ids, const QSqlQuery &query,
                               const Shape &shape)
{
    // The new key is the next index. Every column grows by one placeholder, so that all lists stay
    // as long as m_ids. A row with no id column gets id 0.
    const int key = int(ids.size());
    ids.append(shape.idColumn >= 0 ? query.value(shape.idColumn).toLongLong() : 0);
    for (int c = 0; c < columns.size(); ++c) {
        Column &column = columns[c];
        if (column.kind == ColumnKind::Text)
            column.texts.append(QString());
        else
            column.numbers.append(0);
        if (shape.sources[c] >= 0)
            storeCell(column, key, query.value(shape.sources[c]));
    }
}

// All rows are read before beginResetModel, so views keep showing the old data until the new
// result is complete. The query is forward-only because each row is read once.
void QueryRowsModel::setQuery(const QString &sql, const QVariantList &values, const QSqlDatabase &db)
{
    SqlQuery query(sql, db);
    for (const QVariant &value : values)
        query.bind(value);
    query.raw().setForwardOnly(true);
    query.exec();

    QList<Column> columns;
    QList<qint64> ids;
    const Shape shape = shapeOf(query.raw(), columns);
    while (query.next())
        appendRow(columns, ids, query.raw(), shape);

    beginResetModel();
    m_sql = sql;
    m_values = values;
    m_connection = db.connectionName();
    m_columns = std::move(columns);
    m_ids = std::move(ids);
    // The order starts as fetch order (0, 1, 2, ...) and applySort then rearranges it.
    m_order.resize(m_ids.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_keyOfId.clear();
    // Without an id column every id is 0, so no id map is built and the lookups by id find
    // nothing.
    if (shape.idColumn >= 0) {
        for (int key = 0; key < m_ids.size(); ++key)
            m_keyOfId.insert(m_ids[key], key);
    }
    // The sort column survives a reload only if it still exists in the new result.
    if (m_sortColumn >= m_columns.size())
        m_sortColumn = -1;
    applySort();
    endResetModel();
}

// Runs the stored statement again with the same values and connection; does nothing before the
// first setQuery.
void QueryRowsModel::reload()
{
    if (!m_sql.isEmpty())
        setQuery(m_sql, m_values, Db::database(m_connection));
}

void QueryRowsModel::setColumnKind(const QString &field, ColumnKind kind)
{
    m_kindOverrides.insert(field.toLower(), kind);
}

// Re-reads one row with the row statement, passing the id as its single bound value, and returns
// the row's view index. If the statement returns no row, the row is removed and -1 is returned. A
// row that is shown is updated in place; otherwise the row is appended at the end, without regard
// to the current sort.
int QueryRowsModel::refreshRow(qint64 id)
{
    if (m_rowSql.isEmpty())
        throw DbError(QStringLiteral("没有读取单行记录的语句。"));
    SqlQuery query(m_rowSql, {id},
                   Db::database(m_connection.isEmpty() ? Db::kDefaultConnection : m_connection));
    query.exec();
    if (!query.next()) {
        removeRowById(id);
        return -1;
    }
    const Shape shape = matchShape(query.raw());
    const int key = m_keyOfId.value(id, -1);
    if (key >= 0 && m_rowOfKey.value(key, -1) >= 0) {
        for (int c = 0; c < m_columns.size(); ++c) {
            if (shape.sources[c] >= 0)
                storeCell(m_columns[c], key, query.value(shape.sources[c]));
        }
        const int row = m_rowOfKey[key];
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return row;
    }
    const int row = int(m_order.size());
    beginInsertRows({}, row, row);
    appendRow(m_columns, m_ids, query.raw(), shape);
    const int newKey = int(m_ids.size()) - 1;
    // The requested id overwrites whatever appendRow read, so the id map always matches what the
    // caller asked for.
    m_ids[newKey] = id;
    m_keyOfId.insert(id, newKey);
    m_order.append(newKey);
    m_rowOfKey.append(row);
    endInsertRows();
    return row;
}

void QueryRowsModel::removeRowById(qint64 id)
{
    const int key = m_keyOfId.value(id, -1);
    const int row = m_rowOfKey.value(key, -1);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_order.removeAt(row);
    // The removed key's cells stay in the column lists; only the order and the maps forget it. The
    // rows after it move up by one.
    m_rowOfKey[key] = -1;
    for (int r = row; r < m_order.size(); ++r)
        m_rowOfKey[m_order[r]] = r;
    m_keyOfId.remove(id);
    endRemoveRows();
}

// row is a view row, turned into a key through m_order. The new value is not re-sorted into place.
void QueryRowsModel::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_columns.size())
        return;
    storeCell(m_columns[column], m_order[row], value);
    emit dataChanged(index(row, column), index(row, column));
}

int QueryRowsModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QString QueryRowsModel::fieldName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

QueryRowsModel::ColumnKind QueryRowsModel::columnKind(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].kind : ColumnKind::Text;
}

qint64 QueryRowsModel::rowId(int row) const
{
    // An out-of-range row gives 0, the same as a row with no id column.
    return row >= 0 && row < m_order.size() ? m_ids[m_order[row]] : 0;
}

int QueryRowsModel::rowOfId(qint64 id) const
{
    return m_rowOfKey.value(m_keyOfId.value(id, -1), -1);
}

QVariant QueryRowsModel::value(int row, int column) const
{
    return data(index(row, column), ValueRole);
}

Money QueryRowsModel::money(int row, int column) const
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_columns.size())
        return {};
    const Column &c = m_columns[column];
    switch (c.kind) {
    case ColumnKind::Integer:
        return Money::fromInt(c.numbers[m_order[row]]);
    case ColumnKind::Money:
        return Money::fromUnits(c.numbers[m_order[row]]);
    case ColumnKind::Text:
        break;
    }
    return {};
}

QString QueryRowsModel::text(int row, int column) const
{
    return data(index(row, column), Qt::DisplayRole).toString();
}

// Creates an entry if none exists. Each setter writes both to this persistent, field-keyed map and
// to the live column copy, so the setting holds for the current rows and for later queries.
QueryRowsModel::Display &QueryRowsModel::displayOf(int column)
{
    return m_display[m_columns[column].field.toLower()];
}

void QueryRowsModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    displayOf(column).caption = caption;
    m_columns[column].display.caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void QueryRowsModel::setNumberFormat(int column, std::optional<GridNumberFormat> format)
{
    if (column < 0 || column >= m_columns.size())
        return;
    displayOf(column).format = format;
    m_columns[column].display.format = format;
    if (!m_order.isEmpty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::DisplayRole});
}

void QueryRowsModel::setAlignment(int column, Qt::Alignment alignment)
{
    if (column < 0 || column >= m_columns.size())
        return;
    displayOf(column).alignment = alignment;
    m_columns[column].display.alignment = alignment;
    if (!m_order.isEmpty())
        emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

void QueryRowsModel::clearDisplaySettings()
{
    m_display.clear();
    for (Column &column : m_columns)
        column.display = {};
    if (!m_columns.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (!m_order.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
}

// An explicitly set alignment wins; otherwise text is left-aligned and numbers right-aligned.
Qt::Alignment QueryRowsModel::columnAlignment(int column) const
{
    if (column < 0 || column >= m_columns.size())
        return Qt::AlignLeft | Qt::AlignVCenter;
    const Column &c = m_columns[column];
    if (c.display.alignment)
        return c.display.alignment;
    return c.kind == ColumnKind::Text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
}

int QueryRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int QueryRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// Integer values pass through Money::fromInt when a format is set, so a count column formatted
// with two decimals shows them too.
QString QueryRowsModel::displayText(const Column &column, int key) const
{
    switch (column.kind) {
    case ColumnKind::Text:
        return column.texts[key];
    case ColumnKind::Integer:
        return column.display.format ? column.display.format->format(Money::fromInt(column.numbers[key]))
                                     : QString::number(column.numbers[key]);
    case ColumnKind::Money: {
        const Money money = Money::fromUnits(column.numbers[key]);
        return column.display.format ? column.display.format->format(money) : money.toDisplayText();
    }
    }
    return {};
}

// SortRole gives the raw text or number. ValueRole gives typed values, with Money columns returned
// as a Money variant.
QVariant QueryRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_order.size() || index.column() >= m_columns.size())
        return {};
    const int key = m_order[index.row()];
    const Column &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return displayText(column, key);
    case Qt::TextAlignmentRole:
        return int(columnAlignment(index.column()));
    case IdRole:
        return m_ids[key];
    case SortRole:
        if (column.kind == ColumnKind::Text)
            return column.texts[key];
        return column.numbers[key];
    case ValueRole:
        switch (column.kind) {
        case ColumnKind::Text:
            return column.texts[key];
        case ColumnKind::Integer:
            return column.numbers[key];
        case ColumnKind::Money:
            return QVariant::fromValue(Money::fromUnits(column.numbers[key]));
        }
        break;
    default:
        break;
    }
    return {};
}

QVariant QueryRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Vertical headers number the rows from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns.size())
        return {};
    const Column &column = m_columns[section];
    return column.display.caption.isEmpty() ? column.field : column.display.caption;
}

// The list is sized to m_ids and filled with -1, so keys that were removed stay at -1.
void QueryRowsModel::rebuildRowOfKey()
{
    m_rowOfKey.fill(-1, m_ids.size());
    for (int row = 0; row < m_order.size(); ++row)
        m_rowOfKey[m_order[row]] = row;
}

// Sorting m_order ascending first restores fetch order; the stable sorts then keep ties in that
// order. In descending mode the comparison swaps its arguments, so ties still stay in fetch order
// rather than reversed. The keys vector covers every stored text, removed keys included, and is
// indexed by key.
void QueryRowsModel::applySort()
{
    // Ties keep the statement's order, so a sort can always be told from the data alone.
    std::sort(m_order.begin(), m_order.end());
    if (m_sortColumn >= 0 && m_sortColumn < m_columns.size()) {
        const Column &column = m_columns[m_sortColumn];
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        if (column.kind == ColumnKind::Text) {
            // Chinese text in pinyin order, as operators look names up.
            QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
            // Each sort key is computed once per text, which is cheaper than collating strings on
            // every comparison.
            std::vector<QCollatorSortKey> keys;
            keys.reserve(column.texts.size());
            for (const QString &text : column.texts)
                keys.push_back(collator.sortKey(text));
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                return descending ? keys[b].compare(keys[a]) < 0 : keys[a].compare(keys[b]) < 0;
            });
        } else {
            const QList<qint64> &numbers = column.numbers;
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                return descending ? numbers[b] < numbers[a] : numbers[a] < numbers[b];
            });
        }
    }
    rebuildRowOfKey();
}

// Each persistent index's key is noted before the sort and mapped to its new row afterwards, so
// selections follow their data. A column outside the range sorts nothing and restores fetch order.
void QueryRowsModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<int> keys;
    keys.reserve(before.size());
    for (const QModelIndex &index : before)
        keys.append(m_order.value(index.row(), -1));

    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    applySort();

    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = m_rowOfKey.value(keys[i], -1);
        after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace lumora
