// The standard error dialog for a failed database step, headed by what failed, so that the
// operator reads "读取数据失败：" or "保存数据失败：" before the server's own text.
#pragma once

#include "db.h"

#include <QString>

class QWidget;

namespace lumora {

// What the failed step was doing: reading rows, or writing them (a save, a delete, a log row).
enum class DatabaseAction { Read, Save };

// The first line naming the failure, then the server's text.
QString DatabaseErrorText(DatabaseAction action, const QString &serverText);

void ShowDatabaseError(const DbError &error, DatabaseAction action, QWidget *parent);
// For a failure that arrives as text (a transaction's outcome, a load run elsewhere).
void ShowDatabaseError(const QString &serverText, DatabaseAction action, QWidget *parent);

} // namespace lumora
