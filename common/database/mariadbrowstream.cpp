/*
 * Streams the rows of one statement from a MariaDB connection through the client library, handing
 * out each value as raw bytes. The constructor picks a reader by whether values were given.
 * TextReader sends the statement as text and pulls rows off the socket with mysql_use_result.
 * StatementReader prepares it, binds the values and fetches every column as text into buffers that
 * grow on demand. The public methods forward to the chosen reader, and bytes() runs date and
 * datetime columns through dateBytes. Callers check supports() first, then call next() before each
 * row's isNull() or bytes().
 */
#include "mariadbrowstream.h"

#include "db.h"
#include "mariadbhandle.h"
#include "money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>

#include <mysql.h>

#include <algorithm>
#include <vector>

namespace lumora {

namespace {

// Accepts exactly the types bindValues binds natively: NULL or invalid values, whole numbers,
// doubles, strings, byte arrays, dates, datetimes and Money. Any other type makes supports()
// answer false rather than reaching the toString() branch of bindValues.
bool canBind(const QVariant &value)
{
    if (!value.isValid() || value.isNull() || IsWholeNumberType(value.metaType().id()))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<Money>();
    }
}

// Folds the server's column types into five kinds. Every type not listed, such as time-of-day or
// bit columns, counts as Text, so bytes() passes its value through unchanged; MYSQL_TYPE_YEAR
// counts as Integer.
MariaDbRowStream::FieldType typeOf(enum_field_types type)
{
    switch (type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_YEAR:
        return MariaDbRowStream::FieldType::Integer;
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL:
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
        return MariaDbRowStream::FieldType::Decimal;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        return MariaDbRowStream::FieldType::Date;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP:
        return MariaDbRowStream::FieldType::DateTime;
    default:
        return MariaDbRowStream::FieldType::Text;
    }
}

// A null result, from a statement that returns no rows, gives an empty list. That empty list is
// what makes next() of either reader answer false at once.
QList<MariaDbRowStream::Field> fieldsOf(MYSQL_RES *result)
{
    QList<MariaDbRowStream::Field> fields;
    if (!result)
        return fields;
    const unsigned count = mysql_num_fields(result);
    const MYSQL_FIELD *all = mysql_fetch_fields(result);
    for (unsigned i = 0; i < count; ++i)
        fields.append({QString::fromUtf8(all[i].name, all[i].name_length), typeOf(all[i].type)});
    return fields;
}

// Reads exactly count ASCII digits as a decimal number, so "07" gives 7. Any other byte gives -1,
// which QDate::isValid and QTime::isValid both reject.
int digits(const char *text, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Expects "yyyy-mm-dd" at the start of the text. A zero date such as "0000-00-00" fails because
// month 0 is invalid, and so does the 30th of month 02.
bool isRealDate(QByteArrayView text)
{
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return false;
    return QDate::isValid(digits(text.data(), 4), digits(text.data() + 5, 2), digits(text.data() + 8, 2));
}

// Checks "hh:mm:ss" at the start of the text after the date; an hour of 24 or more, or a minute of
// 60, fails.
bool isRealTime(QByteArrayView text)
{
    if (text.size() < 8 || text[2] != ':' || text[5] != ':')
        return false;
    return QTime::isValid(digits(text.data(), 2), digits(text.data() + 3, 2), digits(text.data() + 6, 2));
}

// Dates that name no real day read as nothing, as the Qt driver gives them; fractions of a
// second are dropped, as the program writes and shows times to the second.
QByteArrayView dateBytes(MariaDbRowStream::FieldType type, QByteArrayView text)
{
    // Only the ten date bytes are kept; any trailing bytes are cut.
    if (type == MariaDbRowStream::FieldType::Date)
        return isRealDate(text) ? text.first(10) : QByteArrayView();
    // Needs all 19 bytes of "yyyy-mm-dd hh:mm:ss" with a space at offset 10. A value ending in
    // ".123456" keeps only its first 19 bytes.
    if (type == MariaDbRowStream::FieldType::DateTime)
        return text.size() >= 19 && text[10] == ' ' && isRealDate(text) && isRealTime(text.sliced(11))
                   ? text.first(19)
                   : QByteArrayView();
    return text;
}

// The server's text and number of the last call on the connection.
[[noreturn]] void throwServerError(MYSQL *mysql)
{
    // Called right after the failing client call, before any other call on the connection can
    // replace the error.
    throw DbError(QString::fromUtf8(mysql_error(mysql)), int(mysql_errno(mysql)));
}

} // namespace

// Shared by canBind and bindValues, so every type listed here is accepted by supports() and bound
// as a 64-bit integer; bool binds as 0 or 1.
bool IsWholeNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The two protocols behind one interface. Each constructor fills fields, and
// MariaDbRowStream::fields() and bytes() read it.
struct MariaDbRowStream::Reader {
    virtual ~Reader() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual QByteArrayView rawBytes(int column) const = 0;
    QList<Field> fields;
};

// A statement without values: the text protocol, rows taken from the socket one by one.
struct MariaDbRowStream::TextReader : Reader {
    // mysql_use_result leaves the rows on the socket instead of copying the whole result into
    // memory. A null result with a nonzero field count means reading the result failed; a zero
    // field count means the statement returns no rows.
    TextReader(MYSQL *mysql, const QString &sql) : mysql(mysql)
    {
        const QByteArray text = sql.toUtf8();
        if (mysql_real_query(mysql, text.constData(), text.size()) != 0)
            throwServerError(mysql);
        result = mysql_use_result(mysql);
        if (!result && mysql_field_count(mysql) != 0)
            throwServerError(mysql);
        fields = fieldsOf(result);
    }
    ~TextReader() override
    {
        if (result)
            mysql_free_result(result); // reads off the rows left unread
    }
    bool next() override
    {
        if (!result)
            return false;
        row = mysql_fetch_row(result);
        if (!row) {
            // mysql_fetch_row returns null both at the end of the rows and on a read failure; only
            // a nonzero error number tells the two apart.
            if (mysql_errno(mysql) != 0)
                throwServerError(mysql);
            return false;
        }
        lengths = mysql_fetch_lengths(result);
        return true;
    }
    // row holds a null pointer for an SQL NULL. It is meaningful only after next() returned true.
    bool isNull(int column) const override { return !row[column]; }
    QByteArrayView rawBytes(int column) const override
    {
        // The lengths bound the view, so a value containing zero bytes is not cut at the first
        // one.
        return row[column] ? QByteArrayView(row[column], qsizetype(lengths[column])) : QByteArrayView();
    }

    MYSQL *mysql;
    MYSQL_RES *result = nullptr;
    MYSQL_ROW row = nullptr;
    unsigned long *lengths = nullptr;
};

// A statement with values: a prepared statement binding them; every result value is fetched
// as text into buffers that grow when a value does not fit.
struct MariaDbRowStream::StatementReader : Reader {
    // The steps run in a required order: prepare, check the parameter count, bind, execute, then
    // read the metadata for column widths and bind the result buffers before the first fetch.
    // owned is already built when anything later throws, so the statement is still closed.
    StatementReader(MYSQL *mysql, const QString &sql, const QVariantList &values)
    {
        owned.reset(mysql_stmt_init(mysql));
        stmt = owned.get();
        if (!stmt)
            throwServerError(mysql);
        const QByteArray text = sql.toUtf8();
        if (mysql_stmt_prepare(stmt, text.constData(), text.size()) != 0)
            fail();
        if (mysql_stmt_param_count(stmt) != unsigned(values.size()))
            throw DbError(QStringLiteral("语句的参数个数与给出的值不符。"));
        bindValues(values);
        if (mysql_stmt_execute(stmt) != 0)
            fail();
        MYSQL_RES *metadata = mysql_stmt_result_metadata(stmt);
        fields = fieldsOf(metadata);
        // Each column's declared maximum length, used to size its first buffer.
        std::vector<unsigned long> widths;
        if (metadata) {
            const MYSQL_FIELD *all = mysql_fetch_fields(metadata);
            for (qsizetype i = 0; i < fields.size(); ++i)
                widths.push_back(all[i].length);
            mysql_free_result(metadata);
        }
        bindResults(widths);
    }

    // Reports the statement handle's error, which is separate from the connection's own error.
    [[noreturn]] void fail() const
    {
        throw DbError(QString::fromUtf8(mysql_stmt_error(stmt)), int(mysql_stmt_errno(stmt)));
    }

    // Each value is copied into its own slot of paramNumbers, paramDoubles or paramTexts, and its
    // bind points at that slot. The vectors are sized once before the loop, so those pointers stay
    // valid through execute. Number and double cases continue past the shared buffer setup at the
    // end; the text cases break to it.
    void bindValues(const QVariantList &values)
    {
        params.resize(values.size());
        paramNumbers.resize(values.size());
        paramDoubles.resize(values.size());
        paramTexts.resize(values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            MYSQL_BIND &bind = params[i];
            // Zeroed so that every field this loop does not set, such as length or is_null, starts
            // at zero or null.
            bind = {};
            if (!value.isValid() || value.isNull()) {
                bind.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            if (IsWholeNumberType(value.metaType().id())) {
                // An unsigned value above the qint64 range is carried by its bits, so 2^64-1 is
                // stored as -1. is_unsigned then tells the server to read it as unsigned.
                paramNumbers[i] = value.metaType().id() == QMetaType::ULongLong ? qint64(value.toULongLong())
                                                                                : value.toLongLong();
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &paramNumbers[i];
                bind.is_unsigned = value.metaType().id() == QMetaType::ULongLong;
                continue;
            }
            switch (value.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float:
                paramDoubles[i] = value.toDouble();
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &paramDoubles[i];
                continue;
            case QMetaType::QByteArray:
                paramTexts[i] = value.toByteArray();
                bind.buffer_type = MYSQL_TYPE_BLOB;
                break;
            case QMetaType::QDate:
                paramTexts[i] = value.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
                bind.buffer_type = MYSQL_TYPE_STRING;
                break;
            case QMetaType::QDateTime:
                paramTexts[i] = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
                bind.buffer_type = MYSQL_TYPE_STRING;
                break;
            default:
                // Money is sent as its own SQL text; every other remaining type, QString included,
                // goes as toString() in UTF-8.
                paramTexts[i] = value.metaType() == QMetaType::fromType<Money>()
                                    ? value.value<Money>().toSqlText().toUtf8()
                                    : value.toString().toUtf8();
                bind.buffer_type = MYSQL_TYPE_STRING;
                break;
            }
            bind.buffer = paramTexts[i].data();
            bind.buffer_length = (unsigned long)paramTexts[i].size();
        }
        if (!params.empty() && mysql_stmt_bind_param(stmt, params.data()) != 0)
            fail();
    }

    // Every column is fetched as a string whatever its server type, so bytes() sees the same text
    // forms as with the text protocol.
    void bindResults(const std::vector<unsigned long> &widths)
    {
        const size_t count = widths.size();
        if (count == 0)
            return;
        results.resize(count);
        buffers.resize(count);
        lengths.assign(count, 0);
        nulls.assign(count, 0);
        errors.assign(count, 0);
        for (size_t i = 0; i < count; ++i) {
            // Room for the usual value; a longer one is fetched again into a larger buffer.
            buffers[i].resize(std::clamp<qsizetype>(qsizetype(widths[i]) + 1, 32, 1024));
            MYSQL_BIND &bind = results[i];
            bind = {};
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = buffers[i].data();
            bind.buffer_length = (unsigned long)buffers[i].size();
            // lengths receives each value's full length even when the value was cut; next() uses
            // it to find the columns to fetch again.
            bind.length = &lengths[i];
            bind.is_null = &nulls[i];
            bind.error = &errors[i];
        }
        if (mysql_stmt_bind_result(stmt, results.data()) != 0)
            fail();
    }

    bool next() override
    {
        if (results.empty())
            return false;
        // Besides 0 for a complete row, the result is 1 on an error, MYSQL_NO_DATA after the last
        // row, or MYSQL_DATA_TRUNCATED when some buffer was too small.
        const int status = mysql_stmt_fetch(stmt);
        if (status == MYSQL_NO_DATA)
            return false;
        if (status == 1)
            fail();
        if (status == MYSQL_DATA_TRUNCATED) {
            for (size_t i = 0; i < results.size(); ++i) {
                // A value whose length is below its buffer size arrived whole. For example, a
                // 40-byte value in a 32-byte buffer grows that buffer to 41 and is fetched again
                // from offset 0.
                if (nulls[i] || lengths[i] < results[i].buffer_length)
                    continue;
                buffers[i].resize(qsizetype(lengths[i]) + 1);
                results[i].buffer = buffers[i].data();
                results[i].buffer_length = (unsigned long)buffers[i].size();
                if (mysql_stmt_fetch_column(stmt, &results[i], unsigned(i), 0) != 0)
                    fail();
            }
            // Rebinds so that later fetches write into the grown buffers; buffers only ever grow.
            if (mysql_stmt_bind_result(stmt, results.data()) != 0)
                fail();
        }
        return true;
    }
    bool isNull(int column) const override { return nulls[column] != 0; }
    QByteArrayView rawBytes(int column) const override
    {
        // The view is bounded by the value's length, not by the buffer size.
        return nulls[column] ? QByteArrayView()
                             : QByteArrayView(buffers[column].constData(), qsizetype(lengths[column]));
    }

    struct Close {
        void operator()(MYSQL_STMT *stmt) const { mysql_stmt_close(stmt); } // reads off unread rows
    };
    // owned closes the statement when the reader is destroyed; stmt is the plain pointer the
    // client calls use.
    std::unique_ptr<MYSQL_STMT, Close> owned;
    MYSQL_STMT *stmt = nullptr;
    std::vector<MYSQL_BIND> params;
    std::vector<qint64> paramNumbers;
    std::vector<double> paramDoubles;
    // Keeps the text of each bound value alive until execute.
    std::vector<QByteArray> paramTexts;
    std::vector<MYSQL_BIND> results;
    std::vector<QByteArray> buffers;
    std::vector<unsigned long> lengths;
    std::vector<my_bool> nulls;
    std::vector<my_bool> errors;
};

// False when there is no MariaDB handle or when any value has a type canBind refuses; an empty
// list needs only the handle.
bool MariaDbRowStream::supports(const QSqlDatabase &db, const QVariantList &values)
{
    if (!MariaDbHandle(db))
        return false;
    for (const QVariant &value : values) {
        if (!canBind(value))
            return false;
    }
    return true;
}

// The protocol is chosen from values alone: an empty list always takes the text path.
MariaDbRowStream::MariaDbRowStream(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    MYSQL *mysql = MariaDbHandle(db);
    if (!mysql)
        throw DbError(QStringLiteral("数据库连接不可用。"));
    if (values.isEmpty())
        m_reader = std::make_unique<TextReader>(mysql, sql);
    else
        m_reader = std::make_unique<StatementReader>(mysql, sql, values);
}

// Defined here, where Reader is a complete type, as std::unique_ptr requires for its destructor.
MariaDbRowStream::~MariaDbRowStream() = default;

const QList<MariaDbRowStream::Field> &MariaDbRowStream::fields() const
{
    return m_reader->fields;
}

bool MariaDbRowStream::next()
{
    return m_reader->next();
}

bool MariaDbRowStream::isNull(int column) const
{
    return m_reader->isNull(column);
}

QByteArrayView MariaDbRowStream::bytes(int column) const
{
    // The column's FieldType picks the date handling; every other type passes its bytes through
    // raw.
    return dateBytes(m_reader->fields[column].type, m_reader->rawBytes(column));
}

} // namespace lumora
