#include "mariadbtools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

namespace lumora {

namespace {

// Option file values may hold blanks and "#"; quoted, with the quote and backslash escaped.
QByteArray optionValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace("\\", "\\\\");
    bytes.replace("\"", "\\\"");
    return '"' + bytes + '"';
}

ToolResult runTool(const QString &programName, const QStringList &arguments, const QString &inputFile,
                   const QByteArray &inputText, const QString &outputFile = QString())
{
    ToolResult result;
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(MariaDbTools::program(programName), arguments);
    if (!process.waitForStarted(30000)) {
        result.error = programName + QStringLiteral(": ") + process.errorString();
        return result;
    }
    if (inputFile.isEmpty()) {
        process.write(inputText);
        process.closeWriteChannel();
    }
    // Read while waiting: a large result would otherwise fill the pipe and stall the tool.
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning) {
        if (clock.elapsed() > MariaDbTools::kToolTimeoutMs) {
            process.kill();
            process.waitForFinished(10000);
            result.error = programName + QStringLiteral(": 超时，已中止。");
            return result;
        }
        process.waitForFinished(200);
        output += process.readAllStandardOutput();
    }
    output += process.readAllStandardOutput();
    result.output = output;
    const QString errorText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        result.error = errorText.isEmpty()
                           ? programName + QStringLiteral(" 退出码 ") + QString::number(process.exitCode())
                           : errorText;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

PrivateOptionFile::PrivateOptionFile(const DbParams &target)
{
    // A private folder (0700) holding a private file (0600): no other user can read it at any moment.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lumorahub-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = m_dir->errorString();
        return;
    }
    const QString path = m_dir->filePath(QStringLiteral("client.cnf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_error = file.errorString();
        return;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray text = "[client]\n";
    text += "host=" + optionValue(target.host) + "\n";
    text += "port=" + QByteArray::number(target.port) + "\n";
    text += "user=" + optionValue(target.user) + "\n";
    text += "password=" + optionValue(target.password) + "\n";
    text += "protocol=TCP\n";
    text += "default-character-set=utf8mb4\n";
    if (file.write(text) != text.size() || !file.flush()) {
        m_error = file.errorString();
        return;
    }
    m_path = path;
}

PrivateOptionFile::~PrivateOptionFile() = default;

QString MariaDbTools::program(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                                      QStringLiteral("/usr/local/sbin"),
                                                      QStringLiteral("/usr/local/bin")});
    return found.isEmpty() ? name : found;
}

bool MariaDbTools::DumpComplete(const QString &file)
{
    QFile dump(file);
    if (!dump.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = dump.size();
    dump.seek(qMax<qint64>(0, size - 256));
    return dump.readAll().contains("-- Dump completed");
}

ToolResult MariaDbTools::Dump(const DbParams &target, const QString &file)
{
    PrivateOptionFile options(target);
    if (!options.isValid())
        return {false, options.error(), {}};
    const QString partial = PartialName(file);
    QFile::remove(partial);
    // --single-transaction: workstations keep saving while the dump reads a consistent view.
    ToolResult result =
        runTool(QStringLiteral("mariadb-dump"),
                {options.argument(), QStringLiteral("--single-transaction"), QStringLiteral("--routines"),
                 QStringLiteral("--triggers"), QStringLiteral("--result-file=") + partial, target.database},
                QString(), QByteArray());
    if (result.ok && !DumpComplete(partial)) {
        result.ok = false;
        result.error = QStringLiteral("备份文件不完整。");
    }
    if (!result.ok) {
        QFile::remove(partial);
        return result;
    }
    // rename() replaces the old file in one step: there is always a whole file under that name.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(file).constData()) != 0) {
        result.ok = false;
        result.error = QStringLiteral("无法写入备份文件：") + file;
        QFile::remove(partial);
    }
    return result;
}

ToolResult MariaDbTools::Load(const DbParams &target, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {false, QStringLiteral("找不到备份数据文件：") + file, {}};
    PrivateOptionFile options(target);
    if (!options.isValid())
        return {false, options.error(), {}};
    return runTool(QStringLiteral("mariadb"), {options.argument(), target.database}, file, QByteArray());
}

ToolResult MariaDbTools::RunSql(const DbParams &target, const QString &database, const QByteArray &sql,
                                bool batch)
{
    PrivateOptionFile options(target);
    if (!options.isValid())
        return {false, options.error(), {}};
    QStringList arguments{options.argument()};
    if (batch)
        arguments << QStringLiteral("--batch") << QStringLiteral("--skip-column-names");
    if (!database.isEmpty())
        arguments << database;
    return runTool(QStringLiteral("mariadb"), arguments, QString(), sql);
}

} // namespace lumora
