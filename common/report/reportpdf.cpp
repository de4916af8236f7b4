/*
 * Writes a laid-out report into a PDF through a FileReplacement. A QPdfWriter streams into the
 * replacement file, paintPage draws each page, and newPage starts each page after the first. The
 * file is committed only after the painter has ended and the writer is gone. Pages use the
 * template's paper with zero margins, so millimetre positions start at the paper's corner.
 */
#include "reportpdf.h"

#include "filereplacement.h"
#include "reportdocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace lumora {

QPageLayout ReportPageLayout(const ReportPageSetup &page)
{
    return QPageLayout(QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QString WriteReportPdf(const ReportDocument &document, const QString &path, const QString &title)
{
    // Every write checked and the data on disk before it takes the name: a PDF cut off by a full
    // disk is never reported written.
    FileReplacement file(path);
    if (!file.open())
        return file.reason();
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("lumora"));
        // At 600 dpi paintPage maps 1 mm to about 23.6 units, which keeps thin lines and small
        // text precise.
        writer.setResolution(600);
        writer.setPageLayout(ReportPageLayout(document.reportTemplate().page));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancel();
            return QStringLiteral("无法创建PDF文件。");
        }
        for (int page = 0; page < document.pageCount(); ++page) {
            // Beginning the painter already opens the first page, so newPage is only called before
            // the second and later pages.
            if (page > 0 && !writer.newPage()) {
                painter.end();
                file.cancel();
                // The file's own reason, when it recorded one, says more than the generic text.
                return file.reason().isEmpty() ? QStringLiteral("写入PDF文件失败。") : file.reason();
            }
            document.paintPage(painter, page);
        }
        painter.end();
    }
    if (!file.commit())
        return file.reason();
    return {};
}

} // namespace lumora
