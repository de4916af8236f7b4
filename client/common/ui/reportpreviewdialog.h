// The report preview window: pages painted as they are shown, from which the operator prints.
#pragma once

#include "reportdocument.h"

#include <QDialog>

namespace lumora {

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(const ReportDocument &document, const QString &title, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_document; }

private:
    ReportDocument m_document;
};

} // namespace lumora
