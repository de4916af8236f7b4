/*
 * Rows gather as UTF-8 in one buffer, with each value's start offset, until exec sends them. exec
 * prepares the single-row INSERT and builds, per column, arrays of pointers and lengths that point
 * into that buffer. It then gives the row count as the array size and executes once. On success it
 * empties the batch.
 */
#include "bulkinsert.h"

#include "conflictinjection.h"
#include "mariadbhandle.h"

#include <mysql.h>

#include <memory>

namespace lumora {

namespace {

// The UTF-8 of text after the bytes already there, written by hand for the characters of the
// basic plane (every value of a row passes here); a text with a surrogate goes through toUtf8.
void AppendUtf8(QByteArray &bytes, const QString &text)
{
    const qsizetype size = text.size();
    const ushort *units = text.utf16();
    const qsizetype at = bytes.size();
    // Three bytes is the most any basic-plane unit needs, so the buffer grows once and the unused
    // tail is cut at the end: "é" (U+00E9) takes two of its three bytes.
    bytes.resize(at + 3 * size);
    char *out = bytes.data() + at;
    for (qsizetype i = 0; i < size; ++i) {
        const ushort unit = units[i];
        if (unit < 0x80) {
            *out++ = char(unit);
        } else if (unit < 0x800) {
            *out++ = char(0xC0 | (unit >> 6));
            *out++ = char(0x80 | (unit & 0x3F));
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // The bytes written so far for this text are dropped, and the whole text is encoded
            // again from `at` by toUtf8.
            bytes.resize(at);
            bytes += text.toUtf8();
            return;
        } else {
            *out++ = char(0xE0 | (unit >> 12));
            *out++ = char(0x80 | ((unit >> 6) & 0x3F));
            *out++ = char(0x80 | (unit & 0x3F));
        }
    }
    bytes.resize(out - bytes.constData());
}

struct StatementCloser {
    void operator()(MYSQL_STMT *stmt) const { mysql_stmt_close(stmt); }
};

} // namespace

BulkInsert::BulkInsert(const QString &table, const QStringList &columns, const QSqlDatabase &db)
    : m_columns(int(columns.size())), m_db(db)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u", "), marks.join(u", "));
}

void BulkInsert::addRow(const QStringList &values)
{
    for (int c = 0; c < m_columns; ++c) {
        // A start is recorded for every column even when values is shorter, so a missing value
        // gets length zero, an empty text; values past m_columns are never read.
        m_starts.push_back(m_bytes.size());
        if (c < values.size())
            AppendUtf8(m_bytes, values[c]);
    }
    ++m_rows;
}

void BulkInsert::exec()
{
    if (m_rows == 0)
        return;
    Db::CountStatementOfWork(m_db);
    MYSQL *mysql = MariaDbHandle(m_db);
    if (!mysql)
        throw DbError(QStringLiteral("数据库没有连接。"));
    // The statement is closed on every way out, including each throw from fail.
    std::unique_ptr<MYSQL_STMT, StatementCloser> stmt(mysql_stmt_init(mysql));
    if (!stmt)
        throw DbError(QString::fromUtf8(mysql_error(mysql)), int(mysql_errno(mysql)));
    auto fail = [&stmt] {
        throw DbError(QString::fromUtf8(mysql_stmt_error(stmt.get())), int(mysql_stmt_errno(stmt.get())));
    };
    const QByteArray sql = m_sql.toUtf8();
    if (mysql_stmt_prepare(stmt.get(), sql.constData(), sql.size()) != 0)
        fail();

    // Column-wise arrays: for each column the rows' text pointers and lengths.
    const auto columns = static_cast<size_t>(m_columns);
    const auto rows = static_cast<size_t>(m_rows);
    std::vector<std::vector<char *>> pointers(columns, std::vector<char *>(rows));
    std::vector<std::vector<unsigned long>> lengths(columns, std::vector<unsigned long>(rows));
    std::vector<MYSQL_BIND> binds(columns);
    // With this end mark, value i's length is always starts[i+1] - starts[i]. Two columns, row
    // ("ab", "c"): starts 0 and 2, end 3, lengths 2 and 1.
    m_starts.push_back(m_bytes.size()); // the end of the last value
    // The pointers below point into m_bytes, which must not change until the statement has
    // executed.
    char *bytes = m_bytes.data();
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            // Values are kept row by row, so row r, column c is value r * m_columns + c.
            const size_t index = size_t(r) * size_t(m_columns) + size_t(c);
            pointers[size_t(c)][size_t(r)] = bytes + m_starts[index];
            lengths[size_t(c)][size_t(r)] = (unsigned long)(m_starts[index + 1] - m_starts[index]);
        }
        MYSQL_BIND &bind = binds[size_t(c)];
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = pointers[size_t(c)].data();
        bind.length = lengths[size_t(c)].data();
    }
    // This makes MariaDB read each bind's buffer and length as arrays of this many rows.
    unsigned int arraySize = unsigned(m_rows);
    if (mysql_stmt_attr_set(stmt.get(), STMT_ATTR_ARRAY_SIZE, &arraySize) != 0 ||
        mysql_stmt_bind_param(stmt.get(), binds.data()) != 0 || mysql_stmt_execute(stmt.get()) != 0)
        fail();
    m_bytes.resize(0);
    m_starts.clear();
    m_rows = 0;
}

} // namespace lumora
