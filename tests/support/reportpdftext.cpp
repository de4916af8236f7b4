/*
 * Prints every page of a report into a borderless 600-dpi PDF in a temporary folder, then reads
 * its text back with pdftotext -layout. The result is nullopt when pdftotext is not found, and an
 * empty text when it does not finish within 30 s.
 */
#include "reportpdftext.h"

#include "reportdocument.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace lumora::test {

std::optional<QString> ReportPdfText(const ReportDocument &document)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(document.pageSizeMm(), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int page = 0; page < document.pageCount(); ++page) {
            // A new page is started only between pages, so the PDF has no blank trailing page.
            if (page > 0)
                writer.newPage();
            document.paintPage(painter, page);
        }
    }
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace lumora::test
