/*
 * Turns the result of one SELECT into column-wise storage for a list grid, then keeps it in step
 * as single rows are reread, removed, edited or sorted. setQuery uses MariaDbRowStream when it
 * supports the connection and values, and a forward-only QSqlQuery otherwise. Both paths build
 * columns and ids into local lists through shapeOf and appendRow, then hand them to install, which
 * resets the model, indexes the ids and applies the sort. Each row has a fixed row key, its index
 * in m_ids and in every column's storage; m_order maps view rows to keys, m_rowOfKey maps keys
 * back, and m_keyOfId maps ids to keys, so sorting and removal only rearrange these lists. Text
 * cells are slices of one UTF-8 byte array per column, with later writes kept aside in edited;
 * integer and money cells are qint64 values, money in ten-thousandths.
 */
#include "queryrowsmodel.h"

#include "datetext.h"
#include "gridrowssnapshot.h"
#include "mariadbrowstream.h"

#include <QCollator>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>
#include <tuple>
#include <vector>

namespace lumora {

namespace {

// Maps a QSqlQuery field's type to a column kind: any whole-number type is Integer, Double and
// Float are Money, and every other type, dates included, is Text.
QueryRowsModel::ColumnKind kindOfType(QMetaType type)
{
    if (IsWholeNumberType(type.id()))
        return QueryRowsModel::ColumnKind::Integer;
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QueryRowsModel::ColumnKind::Money;
    default:
        return QueryRowsModel::ColumnKind::Text;
    }
}

// NULL becomes an empty string, so a text column cannot tell NULL from empty; dates and date-times
// go through DateText and DateTimeText, everything else through QVariant::toString.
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

// Matches the id column by name alone, in any letter case, so "ID" counts too.
bool isIdField(const QString &name)
{
    return name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0;
}

// The stream's field types map as the QSqlQuery ones do: Integer to Integer, Decimal to Money,
// everything else to Text.
QueryRowsModel::ColumnKind kindOfField(MariaDbRowStream::FieldType type)
{
    switch (type) {
    case MariaDbRowStream::FieldType::Integer:
        return QueryRowsModel::ColumnKind::Integer;
    case MariaDbRowStream::FieldType::Decimal:
        return QueryRowsModel::ColumnKind::Money;
    default:
        return QueryRowsModel::ColumnKind::Text;
    }
}

// std::from_chars is the fast path but must consume every byte; anything else, such as " 42" with
// a leading space, is read again by QByteArray::toLongLong after trimming.
qint64 integerOf(QByteArrayView bytes)
{
    qint64 value = 0;
    const char *end = bytes.data() + bytes.size();
    const auto [at, error] = std::from_chars(bytes.data(), end, value);
    if (error == std::errc() && at == end)
        return value;
    return bytes.trimmed().toLongLong(); // 0 when it is no whole number
}

// Ten-thousandths as Money::parse reads the text; the usual plain decimal without a QString.
qint64 moneyUnitsOf(QByteArrayView bytes)
{
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    const bool negative = p != end && *p == '-';
    if (negative)
        ++p;
    // At most 14 whole digits are taken, so whole * 10000 stays below 10^18 and cannot overflow
    // qint64; a longer number stops the loop short of end and falls back below.
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; p != end && *p >= '0' && *p <= '9' && wholeDigits < 14; ++p, ++wholeDigits)
        whole = whole * 10 + (*p - '0');
    qint64 fraction = 0;
    int fractionDigits = 0;
    // Up to four fraction digits are read; a fifth digit leaves p short of end, so that text also
    // falls back.
    if (p != end && *p == '.') {
        for (++p; p != end && *p >= '0' && *p <= '9' && fractionDigits < 4; ++p, ++fractionDigits)
            fraction = fraction * 10 + (*p - '0');
    }
    // The fast result is used only when every byte was consumed and at least one digit was seen.
    // Trace "-12.5": whole 12, fraction 5 with one digit, padded to 5000, units 125000, returned
    // as -125000.
    if (p == end && wholeDigits + fractionDigits > 0) {
        for (int i = fractionDigits; i < 4; ++i)
            fraction *= 10;
        const qint64 units = whole * 10000 + fraction;
        return negative ? -units : units;
    }
    // Any other text, such as one with an exponent or spaces, goes through Money::parse; text it
    // cannot read gives 0.
    return Money::parse(QString::fromUtf8(bytes)).value_or(Money()).units();
}

} // namespace

QueryRowsModel::QueryRowsModel(QObject *parent) : GridRowsModel(parent) {}

// The first field named id becomes the row id and is left out of the columns; sources lists each
// model column's result index. For fields (name, ID, amount) the shape is idColumn 1, sources [0,
// 2].
QueryRowsModel::Shape QueryRowsModel::shapeOf(const QSqlQuery &query, QList<Column> &columns) const
{
    Shape shape;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        // A later field also named id fails the idColumn < 0 test and becomes an ordinary column.
        if (shape.idColumn < 0 && isIdField(name)) {
            shape.idColumn = i;
            continue;
        }
        columns.append(newColumn(name, kindOfType(record.field(i).metaType())));
        shape.sources.append(i);
    }
    return shape;
}

// Same rule as the QSqlQuery overload, read from the stream's field list.
QueryRowsModel::Shape QueryRowsModel::shapeOf(const MariaDbRowStream &stream, QList<Column> &columns) const
{
    Shape shape;
    const QList<MariaDbRowStream::Field> &fields = stream.fields();
    for (int i = 0; i < fields.size(); ++i) {
        if (shape.idColumn < 0 && isIdField(fields[i].name)) {
            shape.idColumn = i;
            continue;
        }
        columns.append(newColumn(fields[i].name, kindOfField(fields[i].type)));
        shape.sources.append(i);
    }
    return shape;
}

// Kind overrides and display settings are looked up by lower-case field, so they apply whatever
// case the statement uses. Null tracking is never on for a Text column, even when its field was
// registered.
QueryRowsModel::Column QueryRowsModel::newColumn(const QString &field, ColumnKind kind) const
{
    Column column;
    column.field = field;
    column.kind = m_kindOverrides.value(field.toLower(), kind);
    column.keepsNulls = column.kind != ColumnKind::Text && m_nullsShownEmpty.contains(field.toLower());
    // Display settings kept in m_display carry over to the same field in each new result.
    column.display = m_display.value(field.toLower());
    return column;
}

// Used on the row statement's result: each model column is matched by field name, and a column the
// row statement lacks gets -1, which readRow turns into an empty QVariant.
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

// A cell written after the read wins over the stored bytes. Otherwise the text is the slice
// between the previous end and its own: for "ab", "" and "xyz", bytes is "abxyz", ends is [2, 2,
// 5], and key 2 gives offset 2, length 3.
QAnyStringView QueryRowsModel::storedText(const Column &column, int key)
{
    if (!column.edited.isEmpty()) {
        const auto edited = column.edited.constFind(key);
        if (edited != column.edited.cend())
            return *edited;
    }
    const quint32 start = key > 0 ? column.ends[key - 1] : 0;
    return QUtf8StringView(column.bytes.constData() + start, column.ends[key] - start);
}

QString QueryRowsModel::textAt(const Column &column, int key)
{
    return storedText(column, key).toString();
}

// Precondition: key is at most the column's row count. Text appends only when key equals the count
// of ends; a rewrite of an existing key goes to edited, and only when the text differs, so the
// byte array itself is never rewritten here.
void QueryRowsModel::storeCell(Column &column, int key, const QVariant &value)
{
    if (column.kind == ColumnKind::Text) {
        const QString text = textOf(value);
        if (key == column.ends.size()) {
            column.bytes.append(text.toUtf8());
            column.ends.append(quint32(column.bytes.size()));
        } else if (!QAnyStringView::equal(text, storedText(column, key))) {
            // Only what changed is kept aside: a row read again many times stays small.
            column.edited.insert(key, text);
        }
        return;
    }
    // The nulls set is updated both ways, so a NULL cell later written with a value loses its
    // mark.
    if (column.keepsNulls) {
        if (value.isNull())
            column.nulls.insert(key);
        else
            column.nulls.remove(key);
    }
    // A number column that does not keep nulls stores NULL as 0, and so does money text that
    // Money::fromVariant cannot read.
    qint64 number = 0;
    if (column.kind == ColumnKind::Integer)
        number = value.toLongLong();
    else if (value.metaType() == QMetaType::fromType<Money>())
        number = value.value<Money>().units();
    else
        number = Money::fromVariant(value).value_or(Money()).units(); // shown; nothing is written back
    if (key == column.numbers.size())
        column.numbers.append(number);
    else
        column.numbers[key] = number;
}

// The new row key is the id count before the append, which is also the size of every column's
// storage; with no id column each row gets id 0.
void QueryRowsModel::appendRow(QList<Column> &columns, QList<qint64> &ids, const QSqlQuery &query,
                               const Shape &shape)
{
    const int key = int(ids.size());
    ids.append(shape.idColumn >= 0 ? query.value(shape.idColumn).toLongLong() : 0);
    for (int c = 0; c < columns.size(); ++c)
        storeCell(columns[c], key, shape.sources[c] >= 0 ? query.value(shape.sources[c]) : QVariant());
}

// Cells come straight from the stream's bytes without a QVariant: text bytes are appended as they
// are, empty bytes give 0 in number columns, and integerOf and moneyUnitsOf parse the rest.
void QueryRowsModel::appendRow(QList<Column> &columns, QList<qint64> &ids, const MariaDbRowStream &stream,
                               const Shape &shape)
{
    ids.append(shape.idColumn >= 0 ? integerOf(stream.bytes(shape.idColumn)) : 0);
    for (int c = 0; c < columns.size(); ++c) {
        Column &column = columns[c];
        const QByteArrayView bytes = stream.bytes(shape.sources[c]);
        switch (column.kind) {
        case ColumnKind::Text:
            column.bytes.append(bytes);
            column.ends.append(quint32(column.bytes.size()));
            break;
        case ColumnKind::Integer:
            column.numbers.append(bytes.isEmpty() ? 0 : integerOf(bytes));
            break;
        case ColumnKind::Money:
            column.numbers.append(bytes.isEmpty() ? 0 : moneyUnitsOf(bytes));
            break;
        }
        // The id is already appended, so the new row's key is the id count minus one.
        if (column.keepsNulls && stream.isNull(shape.sources[c]))
            column.nulls.insert(int(ids.size()) - 1);
    }
}

// supports() decides from the connection and the bound values whether the streaming reader is
// used; otherwise a QSqlQuery reads the rows.
void QueryRowsModel::setQuery(const QString &sql, const QVariantList &values, const QSqlDatabase &db)
{
    // The columns, and perhaps the connection, change: the row statement is prepared again.
    dropRowQuery();
    if (MariaDbRowStream::supports(db, values))
        readStream(sql, values, db);
    else
        readQuery(sql, values, db);
}

// Rows are built into local lists and installed only after the last one is read, so a throw while
// reading leaves the model's rows as they were.
void QueryRowsModel::readQuery(const QString &sql, const QVariantList &values, const QSqlDatabase &db)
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
    install(sql, values, db, std::move(columns), std::move(ids), shape.idColumn >= 0, false);
}

void QueryRowsModel::readStream(const QString &sql, const QVariantList &values, const QSqlDatabase &db)
{
    // Held in an optional so it can be closed with reset() as soon as its rows are read, and on a
    // failure before the model is reset.
    std::optional<MariaDbRowStream> stream(std::in_place, db, sql, values);
    QList<Column> columns;
    QList<qint64> ids;
    const Shape shape = shapeOf(*stream, columns);
    // Sorted rows are known only once all are in: then nothing is shown early.
    const bool sorted = !m_gridTitleSort && m_sortColumn >= 0 && m_sortColumn < columns.size();
    // With m_firstRows at 200, the loop stops after 200 rows with the 201st already fetched; a
    // result of exactly 200 rows ends with more false and takes the short path. An early count of
    // 0 reads everything first.
    const int early = sorted ? 0 : m_firstRows;
    bool more = stream->next();
    while (more && (early <= 0 || ids.size() < early)) {
        appendRow(columns, ids, *stream, shape);
        more = stream->next();
    }
    if (!more) {
        stream.reset();
        install(sql, values, db, std::move(columns), std::move(ids), shape.idColumn >= 0, false);
        return;
    }

    // A long result: its first rows on screen now, the rest read in behind them.
    auto previous = std::make_tuple(m_columns, m_ids, m_order, m_rowOfKey, m_keyOfId, m_sql, m_values,
                                    m_connection, m_hasIds);
    const int shown = int(ids.size());
    install(sql, values, db, std::move(columns), std::move(ids), shape.idColumn >= 0, true);
    emit firstRowsShown();
    // The remaining rows go straight into m_columns and m_ids without model signals; m_order and
    // m_rowOfKey still cover only the first rows, so views see nothing until the insert below. The
    // do-while first stores the row fetched before it.
    try {
        do {
            appendRow(m_columns, m_ids, *stream, shape);
        } while (stream->next());
        stream.reset();
    } catch (...) {
        stream.reset();
        beginResetModel();
        std::tie(m_columns, m_ids, m_order, m_rowOfKey, m_keyOfId, m_sql, m_values, m_connection, m_hasIds) =
            previous;
        m_loading = false;
        endResetModel();
        emit loadFinished();
        throw;
    }
    // This path runs only without a sort, so the first rows sit in key order and the new keys join
    // at the end in the same order. At least one row was added above, so the range is never empty.
    beginInsertRows({}, shown, int(m_ids.size()) - 1);
    for (int key = shown; key < m_ids.size(); ++key) {
        m_order.append(key);
        m_rowOfKey.append(key);
    }
    indexIds(shown);
    endInsertRows();
    m_loading = false;
    emit loadFinished();
}

// Everything the model shows is replaced inside one reset. Only the connection's name is kept, so
// reload and the row statement look the connection up again. The grid title sort drops any sort on
// each load, a sort column past the new column count is dropped too, and applySort rebuilds
// m_rowOfKey.
void QueryRowsModel::install(const QString &sql, const QVariantList &values, const QSqlDatabase &db,
                             QList<Column> columns, QList<qint64> ids, bool hasIds, bool loading)
{
    beginResetModel();
    m_sql = sql;
    m_values = values;
    m_connection = db.connectionName();
    m_columns = std::move(columns);
    m_ids = std::move(ids);
    m_hasIds = hasIds;
    m_loading = loading;
    m_order.resize(m_ids.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    m_keyOfId.clear();
    indexIds(0);
    if (m_gridTitleSort || m_sortColumn >= m_columns.size())
        m_sortColumn = -1;
    applySort();
    endResetModel();
}

// Adds ids from firstKey on; when two rows share an id, QHash::insert leaves the later key.
// Without an id column the map stays empty, so rowOfId finds nothing.
void QueryRowsModel::indexIds(int firstKey)
{
    if (!m_hasIds)
        return;
    m_keyOfId.reserve(m_ids.size());
    for (int key = firstKey; key < m_ids.size(); ++key)
        m_keyOfId.insert(m_ids[key], key);
}

// Does nothing before the first setQuery, or after one with empty SQL.
void QueryRowsModel::reload()
{
    if (!m_sql.isEmpty())
        setQuery(m_sql, m_values, Db::database(m_connection));
}

// Each column's storage is emptied but the column list stays, so the header and column settings
// survive; m_sql stays too, so reload reads the rows again.
void QueryRowsModel::clearRows()
{
    dropRowQuery();
    beginResetModel();
    for (Column &column : m_columns) {
        column.bytes.clear();
        column.ends.clear();
        column.edited.clear();
        column.numbers.clear();
        column.nulls.clear();
    }
    m_ids.clear();
    m_order.clear();
    m_rowOfKey.clear();
    m_keyOfId.clear();
    endResetModel();
}

// Takes effect at the next setQuery, where newColumn reads it.
void QueryRowsModel::setColumnKind(const QString &field, ColumnKind kind)
{
    m_kindOverrides.insert(field.toLower(), kind);
}

// Like setColumnKind, read by newColumn at the next setQuery.
void QueryRowsModel::setNullShownEmpty(const QString &field)
{
    m_nullsShownEmpty.insert(field.toLower());
}

// The prepared statement is dropped so the next refreshRow prepares the new SQL.
void QueryRowsModel::setRowQuery(const QString &sql, const QVariantList &values)
{
    m_rowSql = sql;
    m_rowValues = values;
    dropRowQuery();
}

void QueryRowsModel::dropRowQuery()
{
    m_rowQuery.reset();
    m_rowShape.reset();
}

// Binds the id first, then the row values, in placeholder order. A fresh statement is prepared on
// the list's connection, or on the default one when no list statement has run.
SqlQuery &QueryRowsModel::runRowQuery(qint64 id)
{
    if (m_rowQuery) {
        m_rowQuery->bind(QVariant(id));
        for (const QVariant &value : std::as_const(m_rowValues))
            m_rowQuery->bind(value);
        // Run as it is: a failure here is most often a statement of a connection closed since,
        // which is no reason to open the connection again. Prepared anew below.
        if (m_rowQuery->raw().exec())
            return *m_rowQuery;
        dropRowQuery();
    }
    auto query = std::make_unique<SqlQuery>(
        m_rowSql, Db::database(m_connection.isEmpty() ? Db::kDefaultConnection : m_connection));
    query->bind(QVariant(id));
    for (const QVariant &value : std::as_const(m_rowValues))
        query->bind(value);
    query->exec();
    m_rowQuery = std::move(query);
    return *m_rowQuery;
}

// The scope guard finishes the result on every exit, the empty result and a throw included. Values
// come back in model column order, with an empty QVariant for each column the row statement lacks.
std::optional<QVariantList> QueryRowsModel::readRow(qint64 id)
{
    if (m_rowSql.isEmpty())
        throw DbError(QStringLiteral("没有读取单行记录的语句。"));
    SqlQuery &query = runRowQuery(id);
    // Nothing stays open between reads: no result on the connection, no lock on the table.
    const auto finish = qScopeGuard([&query] { query.raw().finish(); });
    if (!query.next())
        return std::nullopt;
    // The shape is matched on the first row read and kept until dropRowQuery, the same lifetime as
    // the prepared statement.
    if (!m_rowShape)
        m_rowShape = matchShape(query.raw());
    QVariantList values;
    values.reserve(m_rowShape->sources.size());
    for (const int source : std::as_const(m_rowShape->sources))
        values.append(source >= 0 ? query.value(source) : QVariant());
    return values;
}

// A row still shown is updated in place, only in the cells the row statement supplies, and keeps
// its view row even under a sort. Otherwise the row is appended with a new key, even when its id
// was removed before; the old key's cells stay unused.
int QueryRowsModel::refreshRow(qint64 id)
{
    const std::optional<QVariantList> values = readRow(id);
    if (!values) {
        removeRowById(id);
        return -1;
    }
    const QList<int> sources = m_rowShape->sources;
    const int key = m_keyOfId.value(id, -1);
    if (key >= 0 && m_rowOfKey.value(key, -1) >= 0) {
        emit rowAboutToChange(m_rowOfKey[key]);
        for (int c = 0; c < m_columns.size(); ++c) {
            if (sources[c] >= 0)
                storeCell(m_columns[c], key, values->at(c));
        }
        const int row = m_rowOfKey[key];
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return row;
    }
    // A new row goes to the end of the view, outside any sort order.
    const int row = int(m_order.size());
    beginInsertRows({}, row, row);
    const int newKey = int(m_ids.size());
    m_ids.append(id);
    for (int c = 0; c < m_columns.size(); ++c)
        storeCell(m_columns[c], newKey, values->at(c));
    m_keyOfId.insert(id, newKey);
    m_order.append(newKey);
    // m_rowOfKey has one entry per key, the same length as m_ids, so this append lands at index
    // newKey.
    m_rowOfKey.append(row);
    endInsertRows();
    return row;
}

// Only the view order and the id index change; the row's cells stay under its key. Example: order
// [3, 1, 2], removing row 0 gives order [1, 2], rows 0 and 1 for keys 1 and 2, and -1 for key 3.
// An unknown id does nothing.
void QueryRowsModel::removeRowById(qint64 id)
{
    const int key = m_keyOfId.value(id, -1);
    const int row = m_rowOfKey.value(key, -1);
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    m_order.removeAt(row);
    m_rowOfKey[key] = -1;
    for (int r = row; r < m_order.size(); ++r)
        m_rowOfKey[m_order[r]] = r;
    m_keyOfId.remove(id);
    endRemoveRows();
}

// Out-of-range cells are ignored; rowAboutToChange is sent before the cell is written and
// dataChanged after.
void QueryRowsModel::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_order.size() || column < 0 || column >= m_columns.size())
        return;
    emit rowAboutToChange(row);
    storeCell(m_columns[column], m_order[row], value);
    emit dataChanged(index(row, column), index(row, column));
}

QString QueryRowsModel::fieldName(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

QueryRowsModel::ColumnKind QueryRowsModel::columnKind(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].kind : ColumnKind::Text;
}

// An out-of-range row gives 0, the same id every row of a result without an id column has.
qint64 QueryRowsModel::rowId(int row) const
{
    return row >= 0 && row < m_order.size() ? m_ids[m_order[row]] : 0;
}

int QueryRowsModel::rowOfId(qint64 id) const
{
    return m_rowOfKey.value(m_keyOfId.value(id, -1), -1);
}

// Integer cells convert as whole amounts and Money cells from ten-thousandths; a kept NULL is
// stored as 0, so footers add it as 0. Text columns and bad indexes give an empty Money.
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

// Creates the setting under the lower-case field on first use. The setters write both here, so the
// setting returns with the field on a later query, and into the current column, which display
// reads.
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
    // No dataChanged without rows, since index(rowCount() - 1, column) would then be invalid.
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

// An alignment set for the column wins; with none set, text is left and numbers right, both
// vertically centred. A bad column gets left.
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

// A kept NULL shows empty before any format. Integers go through Money::fromInt when a format is
// set and are plain digits otherwise; money without a format uses Money's own display text.
QString QueryRowsModel::displayText(const Column &column, int key) const
{
    if (column.keepsNulls && column.nulls.contains(key))
        return {};
    switch (column.kind) {
    case ColumnKind::Text:
        return textAt(column, key);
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

// The tool tip repeats the display text. SortRole gives the raw number, so money compares in
// ten-thousandths and NULLs as 0; ValueRole gives an empty QVariant for a kept NULL and a Money
// for money columns.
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
            return textAt(column, key);
        return column.numbers[key];
    case ValueRole:
        if (column.keepsNulls && column.nulls.contains(key))
            return {};
        switch (column.kind) {
        case ColumnKind::Text:
            return textAt(column, key);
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
    // With the grid title sort on, the header is told to sort a column descending on its first
    // click.
    if (role == Qt::InitialSortOrderRole && orientation == Qt::Horizontal && m_gridTitleSort)
        return int(Qt::DescendingOrder);
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row headers count from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns.size())
        return {};
    const Column &column = m_columns[section];
    return column.display.caption.isEmpty() ? column.field : column.display.caption;
}

// Keys no longer in m_order, such as removed rows, stay -1.
void QueryRowsModel::rebuildRowOfKey()
{
    m_rowOfKey.fill(-1, m_ids.size());
    for (int row = 0; row < m_order.size(); ++row)
        m_rowOfKey[m_order[row]] = row;
}

void QueryRowsModel::applySort()
{
    // Ties keep the statement's order, so a sort can always be told from the data alone.
    std::sort(m_order.begin(), m_order.end());
    // The ascending key sort above restores the statement's order, which stands when no column is
    // sorted; the stable sorts below keep it among equal values, descending included.
    if (m_sortColumn >= 0 && m_sortColumn < m_columns.size()) {
        const Column &column = m_columns[m_sortColumn];
        const bool descending = m_sortOrder == Qt::DescendingOrder;
        if (column.kind == ColumnKind::Text) {
            // Chinese text in pinyin order, as operators look names up.
            QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
            // One sort key per row key, removed ones included, so each comparison is a key compare
            // instead of collating both strings again.
            std::vector<QCollatorSortKey> keys;
            keys.reserve(column.ends.size());
            for (int key = 0; key < column.ends.size(); ++key)
                keys.push_back(collator.sortKey(textAt(column, key)));
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                return descending ? keys[b].compare(keys[a]) < 0 : keys[a].compare(keys[b]) < 0;
            });
        } else {
            // Numbers compare as stored: integers by value, money in ten-thousandths, kept NULLs
            // as 0.
            const QList<qint64> &numbers = column.numbers;
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                return descending ? numbers[b] < numbers[a] : numbers[a] < numbers[b];
            });
        }
    }
    rebuildRowOfKey();
}

// The row key behind each persistent index is noted before the sort and mapped to its new row
// after, so selections and the current index follow their rows. A column out of range means -1,
// the statement's order.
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

// The model's columns and order held by value: Qt's lists share their data, so taking them
// copies nothing, and a later reload or sort of the model leaves these untouched.
class QueryRowsSnapshot : public GridRowsSnapshot {
public:
    QueryRowsSnapshot(QList<QueryRowsModel::Column> columns, QList<int> order)
        : m_columns(std::move(columns)), m_order(std::move(order))
    {
    }
    int rowCount() const override { return int(m_order.size()); }
    int columnCount() const override { return int(m_columns.size()); }
    QString fieldName(int column) const override { return m_columns.at(column).field; }
    GridRowsModel::ColumnKind columnKind(int column) const override { return m_columns.at(column).kind; }
    // Reads through the snapshot's own order, so a later sort of the model does not move its rows;
    // edited text is included because textAt checks edited first.
    QString text(int row, int column) const override
    {
        return QueryRowsModel::textAt(m_columns.at(column), m_order.at(row));
    }
    qint64 number(int row, int column) const override
    {
        return m_columns.at(column).numbers.at(m_order.at(row));
    }
    // Only number columns that keep nulls report NULL; elsewhere a NULL reads as empty text or 0.
    bool isNull(int row, int column) const override
    {
        const QueryRowsModel::Column &c = m_columns.at(column);
        return c.keepsNulls && c.nulls.contains(m_order.at(row));
    }

private:
    QList<QueryRowsModel::Column> m_columns;
    QList<int> m_order;
};

std::shared_ptr<const GridRowsSnapshot> QueryRowsModel::snapshot() const
{
    return std::make_shared<QueryRowsSnapshot>(m_columns, m_order);
}

} // namespace lumora
