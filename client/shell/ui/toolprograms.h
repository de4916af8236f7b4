// The desktop's calculator and text editor, started for the "实用工具(&L)" menu: the program
// set in lumora.conf ("calculator=", "notepad="), else the first installed of a short list.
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
    // The program lumora.conf names for the tool, or "".
    static QString Configured(Tool tool);
    // The full path of the configured program (a path, or a name on the search paths) when it
    // is found, else of the first candidate found on the search paths (empty: the PATH), or "".
    static QString Find(Tool tool, const QStringList &searchPaths = {}, const QString &configured = {});
    // "计算器" / "记事本".
    static QString ToolName(Tool tool);

    // Starts the tool detached from this program; says so when none is installed or it cannot
    // be started. Returns whether it started.
    static bool Start(Tool tool, QWidget *parent = nullptr);
};

} // namespace lumora
