// What a laid-out report looks like on paper, for tests: a page as an image, the report as a
// PDF and its text through pdftotext, and the barcodes of a page through zbarimg.
#pragma once

#include "reportdocument.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumora::test {

QImage RenderReportPage(const ReportDocument &document, int page, int dpi);
// Every page, as the preview writes a PDF.
bool WriteReportPdf(const ReportDocument &document, const QString &path);
// The text pdftotext -layout reads from the file.
QString PdfText(const QString &pdftotext, const QString &path);
// The text of the report printed to a PDF; nullopt when pdftotext is not installed.
std::optional<QString> ReportPdfText(const ReportDocument &document);
// Each band placed on the page cut out at dpi and read by zbarimg: one text per band, empty
// where nothing scans.
QStringList ScanBandBarcodes(const QString &zbarimg, const ReportDocument &document, int page, int dpi);

} // namespace lumora::test
