// The rows of one statement read straight from a MariaDB connection, each value as the bytes
// the server sent, without a QVariant or QString per value.
// Only QueryRowsModel reads it: it holds the connection until the last row, so no window or grid
// may use it directly; they take the rows through QueryRowsModel.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <memory>

namespace lumora {

// Qt value types that hold a whole number (bool included).
bool IsWholeNumberType(int typeId);

class MariaDbRowStream {
public:
    enum class FieldType { Integer, Decimal, Date, DateTime, Text };
    struct Field {
        QString name;
        FieldType type = FieldType::Text;
    };

    // Whether the connection is a MariaDB one and every value can be bound natively.
    static bool supports(const QSqlDatabase &db, const QVariantList &values);

    // Runs the statement: with values through a prepared statement that binds them, without
    // through the text protocol. Rows are read as next() asks for them, so the connection
    // serves nothing else until the stream is destroyed. Throws DbError.
    MariaDbRowStream(const QSqlDatabase &db, const QString &sql, const QVariantList &values);
    ~MariaDbRowStream();
    MariaDbRowStream(const MariaDbRowStream &) = delete;
    MariaDbRowStream &operator=(const MariaDbRowStream &) = delete;

    const QList<Field> &fields() const;
    // Moves to the next row; false after the last. Throws DbError.
    bool next();
    bool isNull(int column) const;
    // Valid until the next call of next(). Dates as "yyyy-mm-dd", times as "yyyy-mm-dd hh:mm:ss".
    QByteArrayView bytes(int column) const;

private:
    struct Reader;
    struct TextReader;
    struct StatementReader;
    std::unique_ptr<Reader> m_reader;
};

} // namespace lumora
