// Other workstations for concurrency tests: works run side by side, each on a connection of its
// own in a thread of its own, all starting at the same moment.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumora::test {

// Each work gets its open connection to the database and returns a text saying how it ended;
// the texts come back in the order of the works. A connection that cannot open gives its error.
QStringList RunAsWorkstations(const QString &database, const QList<std::function<QString(QSqlDatabase)>> &works);

// One workstation's save through RunInTransaction on db: committed, the text work returned; else
// rolled back, the refusal's or the failure's text.
QString CommitOrRefusal(QSqlDatabase db, const std::function<QString()> &work);

} // namespace lumora::test
