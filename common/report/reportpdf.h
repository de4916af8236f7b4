// A laid-out report written to a PDF file, page by page, with its fonts embedded.
#pragma once

#include <QPageLayout>
#include <QString>

namespace lumora {

class ReportDocument;
struct ReportPageSetup;

// The paper of a page setup with no margins of its own: the template's margins are in the
// layout, and the painting starts at the paper's corner.
QPageLayout ReportPageLayout(const ReportPageSetup &page);

// Writes beside path and renames over it only when every page is written, so a failure leaves
// an existing file as it was. Returns an empty text on success, else why it failed.
QString WriteReportPdf(const ReportDocument &document, const QString &path, const QString &title);

} // namespace lumora
