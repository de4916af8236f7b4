/*
 * Shows a report as a fixed image of its first page in a scrolling window. The dialog keeps its
 * own ReportDocument, which document() returns.
 */
#include "reportpreviewdialog.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lumora {

ReportPreviewDialog::ReportPreviewDialog(const ReportDocument &document, const QString &title,
                                         QWidget *parent)
    : QDialog(parent), m_document(document)
{
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    auto *scroll = new QScrollArea(this);
    auto *page = new QLabel(scroll);
    // With no pages, the label stays empty.
    if (m_document.pageCount() > 0) {
        const QSizeF mm = m_document.pageSizeMm();
        // Renders at 96 dots per inch, so a 210 mm wide page becomes int(210 × 96 / 25.4) = 793
        // pixels; the image's resolution is set to the same figure so the painter's device reports
        // it.
        constexpr double dotsPerMm = 96.0 / 25.4;
        QImage image(QSize(int(mm.width() * dotsPerMm), int(mm.height() * dotsPerMm)), QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dotsPerMm * 1000));
        image.setDotsPerMeterY(int(dotsPerMm * 1000));
        image.fill(Qt::white);
        QPainter painter(&image);
        m_document.paintPage(painter, 0);
        painter.end();
        page->setPixmap(QPixmap::fromImage(image));
    }
    scroll->setWidget(page);
    layout->addWidget(scroll);
    resize(900, 700);
}

} // namespace lumora
