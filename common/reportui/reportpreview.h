// Showing a laid-out report: the one entry every print goes through, and a recorder that stands
// in for the modal preview in tests.
#pragma once

#include "reportdocument.h"

#include <QList>
#include <QString>

class QWidget;

namespace lumora {

class ReportPreviewBackend {
public:
    virtual ~ReportPreviewBackend() = default;
    virtual void show(const ReportDocument &document, const QString &title, const QString &pdfName,
                      QWidget *parent) = 0;
};

// Shows the preview modally (zoom, pages, find, page setup, print, PDF, close) and returns when
// the operator closes it. title names the report in the window's caption; pdfName is the file
// name the PDF export proposes (a printed document's number), the title when empty.
void ShowReportPreview(const ReportDocument &document, const QString &title, QWidget *parent,
                       const QString &pdfName = {});

// nullptr restores the real preview.
void SetReportPreviewBackend(ReportPreviewBackend *backend);

// Keeps every document a print would have shown. Installs itself on construction and puts the
// previous backend back on destruction.
class ReportPreviewRecorder : public ReportPreviewBackend {
public:
    struct Shown {
        ReportDocument document;
        QString title;
        QString pdfName;
    };

    ReportPreviewRecorder();
    ~ReportPreviewRecorder() override;
    ReportPreviewRecorder(const ReportPreviewRecorder &) = delete;
    ReportPreviewRecorder &operator=(const ReportPreviewRecorder &) = delete;

    void show(const ReportDocument &document, const QString &title, const QString &pdfName,
              QWidget *parent) override;
    const QList<Shown> &shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    ReportPreviewBackend *m_previous = nullptr;
    QList<Shown> m_shown;
};

} // namespace lumora
