/*
 * Routes every preview through one function-local static backend pointer: when one is set,
 * ShowReportPreview hands the document to it; otherwise it runs the modal ReportPreviewDialog. A
 * ReportPreviewRecorder installs itself on construction and restores the pointer it found on
 * destruction, so recorders nest when destroyed in reverse order.
 */
#include "reportpreview.h"

#include "reportpreviewdialog.h"

namespace lumora {

namespace {

ReportPreviewBackend *&currentBackend()
{
    static ReportPreviewBackend *backend = nullptr;
    return backend;
}

} // namespace

void ShowReportPreview(const ReportDocument &document, const QString &title, QWidget *parent,
                       const QString &pdfName)
{
    if (ReportPreviewBackend *backend = currentBackend()) {
        backend->show(document, title, pdfName, parent);
        return;
    }
    ReportPreviewDialog dialog(document, title, parent);
    dialog.setPdfName(pdfName);
    dialog.exec();
}

void SetReportPreviewBackend(ReportPreviewBackend *backend)
{
    currentBackend() = backend;
}

ReportPreviewRecorder::ReportPreviewRecorder() : m_previous(currentBackend())
{
    currentBackend() = this;
}

ReportPreviewRecorder::~ReportPreviewRecorder()
{
    currentBackend() = m_previous;
}

void ReportPreviewRecorder::show(const ReportDocument &document, const QString &title, const QString &pdfName,
                                 QWidget *)
{
    // Each call adds one entry holding a copy of the document.
    m_shown.append({document, title, pdfName});
}

} // namespace lumora
