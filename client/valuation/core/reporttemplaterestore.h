// Putting factory copies of report templates back: the fixed list of the restorable templates on
// their four pages, and the copy from report/BackReport/ over report/.
#pragma once

#include "messagekind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora {

struct RestorableTemplate {
    const char *box;     // the check box's name
    const char *name;    // the template, without ".rmf"
    const char *caption; // the check box's text
};

struct RestorePage {
    const char *title;
    QList<RestorableTemplate> templates; // in the order the restore copies them
    const char *question;
    const char *success;
};

// The four pages in order, 56 templates in all.
const QList<RestorePage> &RestorePages();

// "请在上面选择准备要恢复初始值的报表！" under "提醒".
MessageText NothingTickedMessage();

// The folders report/ and report/BackReport/, in that order; the first one missing is reported
// under "恢复失败".
std::optional<MessageText> CheckRestoreFolders();

// Copies the factory copy of each name, in the order given, over report/<name>.rmf. The first
// missing factory copy or failed copy stops the run with its message; the templates copied before
// stay restored. A template is replaced through a temporary file renamed over it, so it is never
// missing nor half written. nullopt: all copied.
std::optional<MessageText> RestoreTemplates(const QStringList &names);

} // namespace lumora
