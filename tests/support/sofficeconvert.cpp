/*
 * Runs LibreOffice headless as a child process to convert a file into a folder, then reads a CSV
 * conversion back as trimmed lines. SofficeCsvLines builds on SofficeConvert and turns its three
 * outcomes (nullopt, empty path, path) into nullopt, an empty list or the file's lines.
 */
#include "sofficeconvert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace lumora::test {

std::optional<QString> SofficeConvert(const QString &file, const QString &format, const QString &folder)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return std::nullopt;
    QProcess process;
    // A profile of its own: a LibreOffice already running elsewhere would take the job over.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                QDir(folder).filePath(QStringLiteral("profile")),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                            QStringLiteral("--outdir"), folder, file});
    // The output name is the input's complete base name plus the format up to its first colon:
    // "report.xlsx" converted as "csv:Text - txt - csv (StarCalc):44,34,76" is looked for as
    // "report.csv" in folder.
    const QString converted =
        QDir(folder).filePath(QFileInfo(file).completeBaseName() + u'.' + format.section(u':', 0, 0));
    // Success means the process ended within two minutes and the expected file exists; the exit
    // code is not looked at.
    if (!process.waitForFinished(120000) || !QFile::exists(converted)) {
        qWarning("soffice failed: %s", process.readAllStandardError().constData());
        return QString();
    }
    return converted;
}

std::optional<QStringList> SofficeCsvLines(const QString &file, const QString &folder)
{
    const std::optional<QString> csv =
        SofficeConvert(file, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), folder);
    if (!csv)
        return std::nullopt;
    QFile text(*csv);
    // An empty path is the converter's failure, so it gives an empty list without trying to open
    // it.
    if (csv->isEmpty() || !text.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines = QString::fromUtf8(text.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace lumora::test
