// For transaction tests: a table "txprobe" (unique names) and a second connection, like another
// workstation, that sees only what was committed.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace lumora::test {

class TransactionProbe {
public:
    // After the test database is created: makes the table and opens the second connection.
    bool create(QString *error);
    void clear();
    // Rows the second connection sees; -1 when it cannot read them.
    int committedRows() const;
    void close();

private:
    QSqlDatabase m_observer;
};

} // namespace lumora::test
