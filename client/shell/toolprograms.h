// The desktop's calculator and text editor, started for the "实用工具(&L)" menu: the first
// program of a short list that is installed.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace lumora {

class ToolPrograms {
public:
    enum class Tool { Calculator, Notepad };

    // The programs tried, in order of preference.
    static QStringList Candidates(Tool tool);
    // The full path of the first candidate found on the search paths (empty: the PATH), or "".
    static QString Find(Tool tool, const QStringList &searchPaths = {});
    // "计算器" / "记事本".
    static QString ToolName(Tool tool);

    // Starts the tool detached from this program; says so when none is installed or it cannot
    // be started. Returns whether it started.
    static bool Start(Tool tool, QWidget *parent = nullptr);
};

} // namespace lumora
