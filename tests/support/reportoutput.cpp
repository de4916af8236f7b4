/*
 * Turns a laid-out ReportDocument into output that outside tools can check. A page becomes a
 * raster image painted by the document itself, and the whole report a PDF through
 * lumora::WriteReportPdf. The PDF's text is read back with pdftotext, and each band's barcodes are
 * decoded by zbarimg from regions cut out of a rendered page. Temporary files live in a
 * QTemporaryDir that is removed when the function returns.
 */
#include "reportoutput.h"

#include "reportpdf.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace lumora::test {

QImage RenderReportPage(const ReportDocument &document, int page, int dpi)
{
    const QSizeF mm = document.pageSizeMm();
    // Millimetres become pixels as mm / 25.4 * dpi. For example, 210 mm at 300 dpi is about 2480
    // px. The dots per metre are dpi / 0.0254, 11811 at 300 dpi, so the painter sees the intended
    // resolution.
    QImage image(qRound(mm.width() / 25.4 * dpi), qRound(mm.height() / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    document.paintPage(painter, page);
    return image;
}

bool WriteReportPdf(const ReportDocument &document, const QString &path)
{
    // An empty returned text counts as success.
    return lumora::WriteReportPdf(document, path, QStringLiteral("report")).isEmpty();
}

QString PdfText(const QString &pdftotext, const QString &path)
{
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // Whatever the tool printed within 30 s is returned, and an empty text if it printed nothing.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> ReportPdfText(const ReportDocument &document)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    // A PDF that cannot be written gives an empty text rather than nullopt.
    if (!WriteReportPdf(document, path))
        return QString();
    return PdfText(pdftotext, path);
}

QStringList ScanBandBarcodes(const QString &zbarimg, const ReportDocument &document, int page, int dpi)
{
    const QImage image = RenderReportPage(document, page, dpi);
    const double px = dpi / 25.4;
    QTemporaryDir dir;
    QStringList decoded;
    for (const ReportPlacedBand &placed : document.pageBands(page)) {
        const QRect cell(qRound(placed.xMm * px), qRound(placed.yMm * px), qRound(placed.widthMm * px),
                         qRound(placed.heightMm * px));
        // Files are numbered by how many bands were already read, so each band gets its own image.
        const QString file = dir.filePath(QStringLiteral("band%1.png").arg(decoded.size()));
        image.copy(cell).save(file);
        QProcess process;
        process.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        process.waitForFinished(30000);
        // An empty entry is kept where nothing scans, so the list keeps one text per band in page
        // order.
        decoded << QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
    return decoded;
}

} // namespace lumora::test
