#include "reportpdf.h"

#include "reportdocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace lumora {

QPageLayout ReportPageLayout(const ReportPageSetup &page)
{
    return QPageLayout(QPageSize(QSizeF(page.widthMm, page.heightMm), QPageSize::Millimeter),
                       page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QString WriteReportPdf(const ReportDocument &document, const QString &path, const QString &title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("lumora"));
        writer.setResolution(600);
        writer.setPageLayout(ReportPageLayout(document.reportTemplate().page));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return QStringLiteral("无法创建PDF文件。");
        }
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0 && !writer.newPage()) {
                painter.end();
                file.cancelWriting();
                return file.errorString().isEmpty() ? QStringLiteral("写入PDF文件失败。") : file.errorString();
            }
            document.paintPage(painter, page);
        }
        painter.end();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace lumora
