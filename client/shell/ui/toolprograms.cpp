/*
 * Finds and starts the desktop calculator or text editor. Configured reads the trimmed setting for
 * the tool, and Find tries that value before falling back to the fixed candidate list in order.
 * Start runs Configured, then Find with no search paths, then a detached launch, and shows a
 * message and returns false when nothing is found or the launch fails.
 */
#include "toolprograms.h"

#include "lumoraconfig.h"
#include "messages.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace lumora {

QStringList ToolPrograms::Candidates(Tool tool)
{
    // Any tool other than Calculator gets the editor list.
    if (tool == Tool::Calculator)
        return {QStringLiteral("gnome-calculator"), QStringLiteral("galculator"), QStringLiteral("kcalc"),
                QStringLiteral("mate-calc"), QStringLiteral("xcalc")};
    // An editor that opens an empty document without a file argument.
    return {QStringLiteral("gedit"),    QStringLiteral("gnome-text-editor"),
            QStringLiteral("mousepad"), QStringLiteral("kate"),
            QStringLiteral("kwrite"),   QStringLiteral("pluma"),
            QStringLiteral("xed"),      QStringLiteral("leafpad")};
}

QString ToolPrograms::Configured(Tool tool)
{
    const LumoraConfig &config = LumoraConfig::instance();
    // Trimmed, so a value of only spaces counts as empty and Find goes straight to the candidates.
    return (tool == Tool::Calculator ? config.calculatorProgram : config.notepadProgram).trimmed();
}

QString ToolPrograms::Find(Tool tool, const QStringList &searchPaths, const QString &configured)
{
    if (!configured.isEmpty()) {
        const QFileInfo file(configured);
        // Only a value containing a slash is tested as a file path; a bare name is looked up on
        // the search paths even if a file of that name sits in the working directory.
        if (configured.contains(u'/') && file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
        const QString path = QStandardPaths::findExecutable(configured, searchPaths);
        // A configured program that cannot be found falls back to the candidates rather than
        // failing.
        if (!path.isEmpty())
            return path;
    }
    for (const QString &name : Candidates(tool)) {
        const QString path = QStandardPaths::findExecutable(name, searchPaths);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QString ToolPrograms::ToolName(Tool tool)
{
    return tool == Tool::Calculator ? QStringLiteral("计算器") : QStringLiteral("记事本");
}

bool ToolPrograms::Start(Tool tool, QWidget *parent)
{
    const QString program = Find(tool, {}, Configured(tool));
    if (program.isEmpty()) {
        Messages::info(QStringLiteral("提示"),
                       QStringLiteral("没有找到可用的%1程序，请先安装以下程序之一：\n%2")
                           .arg(ToolName(tool), Candidates(tool).join(QStringLiteral("、"))),
                       parent);
        return false;
    }
    // No arguments are passed, so an editor opens an empty document, and the started program keeps
    // running after this one exits.
    if (!QProcess::startDetached(program, {})) {
        Messages::warning(QStringLiteral("提示"),
                          QStringLiteral("%1程序“%2”无法启动！").arg(ToolName(tool), program), parent);
        return false;
    }
    return true;
}

} // namespace lumora
