#include "bulkinsert.h"

#include "mariadbhandle.h"

#include <mysql.h>

#include <memory>

namespace lumora {

namespace {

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
    for (int c = 0; c < m_columns; ++c)
        m_values.push_back(values.value(c).toUtf8());
    ++m_rows;
}

void BulkInsert::exec()
{
    if (m_rows == 0)
        return;
    MYSQL *mysql = MariaDbHandle(m_db);
    if (!mysql)
        throw DbError(QStringLiteral("数据库没有连接。"));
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
    for (int c = 0; c < m_columns; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            QByteArray &value = m_values[size_t(r) * size_t(m_columns) + size_t(c)];
            pointers[size_t(c)][size_t(r)] = value.data();
            lengths[size_t(c)][size_t(r)] = (unsigned long)value.size();
        }
        MYSQL_BIND &bind = binds[size_t(c)];
        bind = MYSQL_BIND{};
        bind.buffer_type = MYSQL_TYPE_STRING;
        bind.buffer = pointers[size_t(c)].data();
        bind.length = lengths[size_t(c)].data();
    }
    unsigned int arraySize = unsigned(m_rows);
    if (mysql_stmt_attr_set(stmt.get(), STMT_ATTR_ARRAY_SIZE, &arraySize) != 0 ||
        mysql_stmt_bind_param(stmt.get(), binds.data()) != 0 || mysql_stmt_execute(stmt.get()) != 0)
        fail();
    m_values.clear();
    m_rows = 0;
}

} // namespace lumora
