// A change of several statements as one transaction, as a window runs it: the hourglass while
// it works, then its success text, its own refusal or the database's error.
#pragma once

#include "db.h"
#include "messagekind.h"

#include <QString>

#include <functional>

class QWidget;

namespace lumora {

// Runs work through the core RunInTransaction. The cursor is back to normal before any message.
// A CheckFailed thrown by the work shows its own message; any other failure shows the standard
// error dialog, headed "保存数据失败：". The success text follows the commit; a call inside
// another's work joins it, and its success text waits for the outermost commit (and is dropped
// when that rolls back). Returns true when the work was committed.
bool RunInTransaction(QWidget *parent, const std::function<void()> &work, const QString &successText = {},
                      const QString &successCaption = QStringLiteral("提示"));
bool RunInTransaction(QWidget *parent, const std::function<void()> &work, const MessageText &success);

} // namespace lumora
