// For tests of works run again: the refusal a deadlock's victim meets (1213), made to happen once
// at a chosen point of the next work on a connection. A test runs a save with the conflict at each
// of its statements in turn and at its commit, and checks that what is stored and what the user is
// told are what one clean run gives.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace lumora::Db {

// From now on the statements and commits of the works run on the connection are counted (1, 2,
// …; a statement is SqlQuery's or CountStatementOfWork's, reads and writes alike, over every work
// until it happens): the point-th fails as a deadlock's victim would, the statement not sent or
// the commit not made, so its work is rolled back and run again. Once only; a new call replaces
// an injection that has not happened yet.
// Without a name: the program's connection (Db::kDefaultConnection).
void InjectConflict(int point, const QString &connectionName);
void InjectConflict(int point);
// Whether the last injected conflict happened (false while the works have passed fewer points).
bool InjectedConflictHappened(const QString &connectionName);
bool InjectedConflictHappened();
// Drops an injection that has not happened.
void ClearInjectedConflict(const QString &connectionName);
void ClearInjectedConflict();

// A statement sent past SqlQuery (the client library's bulk execution) calls this just before it
// is sent: it counts as a statement of the running work, and an injected conflict meets it too.
void CountStatementOfWork(const QSqlDatabase &db);

} // namespace lumora::Db
