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

void ShowReportPreview(const ReportDocument &document, const QString &title, QWidget *parent)
{
    if (ReportPreviewBackend *backend = currentBackend()) {
        backend->show(document, title, parent);
        return;
    }
    ReportPreviewDialog dialog(document, title, parent);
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

void ReportPreviewRecorder::show(const ReportDocument &document, const QString &title, QWidget *)
{
    m_shown.append({document, title});
}

} // namespace lumora
