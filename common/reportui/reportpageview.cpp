/*
 * Shows a ReportDocument's pages stacked one under the other in a scroll area, kGap pixels around
 * and between them, at the scale pixelsPerMm gets from the zoom mode and the viewport. Scroll
 * positions map to pages through pageStep, the page height plus one gap, so page n starts at n ×
 * pageStep + kGap. pageImage renders a page when it first comes into view and keeps it in m_cache,
 * with m_cacheOrder listing recent use and capping the cache at kCachedPages; anything that
 * changes the scale clears the cache. pageMaybeChanged emits currentPageChanged after scrolling, a
 * new document, a zoom or a mark, when the page in view differs from the last one reported.
 */
#include "reportpageview.h"

#include "reportdocument.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace lumora {

namespace {

constexpr int kGap = 12;        // pixels around and between the pages
constexpr int kCachedPages = 8; // painted pages kept while they are out of view

} // namespace

ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    // Takes keyboard focus, so the keys that scroll a scroll area reach it.
    setFocusPolicy(Qt::StrongFocus);
    // Always shown, so fitting the page width does not make the bar come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ReportPageView::setDocument(const ReportDocument *document)
{
    m_document = document;
    m_cache.clear();
    m_cacheOrder.clear();
    // paintedPages counts from this document on.
    m_painted.clear();
    m_markPage = -1;
    m_lastPage = -1;
    updateScrollBars();
    // If the bar is already at 0 this sends no scroll, so the page is reported explicitly below;
    // m_lastPage of -1 makes that report always emit.
    verticalScrollBar()->setValue(0);
    pageMaybeChanged();
    viewport()->update();
}

void ReportPageView::setZoom(Zoom zoom, int percent)
{
    // Taken before the zoom changes, since currentPage depends on pageStep and so on the old
    // scale; goToPage then restores it at the new one.
    const int page = currentPage();
    m_zoom = zoom;
    m_percent = std::clamp(percent, 10, 400);
    m_cache.clear();
    m_cacheOrder.clear();
    updateScrollBars();
    goToPage(page);
    viewport()->update();
}

double ReportPageView::pixelsPerMm() const
{
    // With no pages there is no page size to divide by, so the scale is 1.
    if (!m_document || m_document->pageCount() == 0)
        return 1;
    const QSizeF mm = m_document->pageSizeMm();
    // The room left after the gaps, never under 50 px. Example: a 800 × 600 viewport and a 210 ×
    // 297 mm page give 776 / 210 ≈ 3.70 and 576 / 297 ≈ 1.94; WholePage takes 1.94, PageWidth
    // 3.70.
    const double width = std::max(50, viewport()->width() - 2 * kGap);
    const double height = std::max(50, viewport()->height() - 2 * kGap);
    switch (m_zoom) {
    case Zoom::WholePage:
        return std::min(width / mm.width(), height / mm.height());
    case Zoom::PageWidth:
        return width / mm.width();
    case Zoom::Percent:
        break;
    }
    // Real size is the logical DPI divided by 25.4 mm per inch: at 96 DPI 3.78 px/mm, so 150%
    // gives about 5.67.
    return logicalDpiX() / 25.4 * m_percent / 100.0;
}

int ReportPageView::zoomPercent() const
{
    // The inverse of the percent scale, so the fit modes also report a percent.
    return qRound(pixelsPerMm() / (logicalDpiX() / 25.4) * 100);
}

QSize ReportPageView::pageSize() const
{
    if (!m_document || m_document->pageCount() == 0)
        return {};
    const QSizeF mm = m_document->pageSizeMm();
    const double scale = pixelsPerMm();
    // Rounded, and at least one pixel each way.
    return QSize(std::max(1, int(std::lround(mm.width() * scale))), std::max(1, int(std::lround(mm.height() * scale))));
}

int ReportPageView::pageStep() const
{
    return pageSize().height() + kGap;
}

void ReportPageView::updateScrollBars()
{
    const QSize page = pageSize();
    const int pages = m_document ? m_document->pageCount() : 0;
    // Computed in 64 bits and clamped to INT_MAX, so a very long report at a high zoom gets the
    // largest range instead of a wrapped one.
    const qint64 height = qint64(pages) * pageStep() + kGap;
    const int width = page.width() + 2 * kGap;
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(height - viewport()->height(), 0, INT_MAX)));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, pageStep() / 20));
    // The horizontal bar has range only when the page plus its gaps is wider than the viewport.
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
}

int ReportPageView::currentPage() const
{
    if (!m_document || m_document->pageCount() == 0)
        return 0;
    // The page that fills the upper third of the view.
    const int y = verticalScrollBar()->value() + viewport()->height() / 3;
    // Example: pageStep 1000, scroll 1900, viewport height 600 give y = 2100 and page 2, clamped
    // to the last page.
    return std::clamp(y / std::max(1, pageStep()), 0, m_document->pageCount() - 1);
}

void ReportPageView::goToPage(int page)
{
    if (!m_document || m_document->pageCount() == 0)
        return;
    page = std::clamp(page, 0, m_document->pageCount() - 1);
    // Scrolls to the page's start, so the gap above it is the top of the view.
    verticalScrollBar()->setValue(page * pageStep());
    pageMaybeChanged();
}

void ReportPageView::setMark(int page, const QRectF &rectMm)
{
    m_markPage = page;
    m_markMm = rectMm;
    if (page >= 0) {
        // Bring the mark into view, its page the current one.
        const double scale = pixelsPerMm();
        // The mark's top edge in scroll coordinates.
        const int top = page * pageStep() + kGap + int(rectMm.top() * scale);
        QScrollBar *bar = verticalScrollBar();
        // Scrolls only when the mark's page is not current or the mark is outside the view, then
        // puts the mark a third of the way down, never above its page's start.
        if (page != currentPage() || top < bar->value()
            || top + rectMm.height() * scale > bar->value() + viewport()->height())
            bar->setValue(std::max(page * pageStep(), top - viewport()->height() / 3));
        pageMaybeChanged();
    }
    viewport()->update();
}

void ReportPageView::pageMaybeChanged()
{
    const int page = currentPage();
    if (page != m_lastPage) {
        m_lastPage = page;
        emit currentPageChanged(page);
    }
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    const int page = currentPage();
    QAbstractScrollArea::resizeEvent(event);
    // The fit modes depend on the viewport's size, so their images are dropped and the page is
    // kept in view; in Percent the images and scroll position stay.
    if (m_zoom != Zoom::Percent) {
        m_cache.clear();
        m_cacheOrder.clear();
    }
    updateScrollBars();
    if (m_zoom != Zoom::Percent)
        goToPage(page);
}

void ReportPageView::scrollContentsBy(int, int)
{
    // Scroll offsets are ignored because paintEvent reads the bars itself; the whole viewport is
    // repainted.
    pageMaybeChanged();
    viewport()->update();
}

const QImage &ReportPageView::pageImage(int page)
{
    // Moved to the end of the use list even when already cached, so eviction drops the page shown
    // longest ago.
    m_cacheOrder.removeOne(page);
    m_cacheOrder.append(page);
    auto found = m_cache.constFind(page);
    if (found != m_cache.constEnd())
        return *found;
    const double scale = pixelsPerMm();
    QImage image(pageSize(), QImage::Format_RGB32);
    // The scale is recorded as the image's resolution: pixels per mm × 1000 is dots per metre.
    image.setDotsPerMeterX(int(std::lround(scale * 1000)));
    image.setDotsPerMeterY(int(std::lround(scale * 1000)));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        m_document->paintPage(painter, page);
    }
    // A page is added each time it is rendered, so one that was evicted and shown again appears
    // twice.
    m_painted.append(page);
    // The page just used is last in the order, so it is never the one evicted.
    while (m_cacheOrder.size() > kCachedPages)
        m_cache.remove(m_cacheOrder.takeFirst());
    return *m_cache.insert(page, image);
}

void ReportPageView::paintEvent(QPaintEvent *)
{
    if (!m_document || m_document->pageCount() == 0)
        return;
    QPainter painter(viewport());
    const QSize size = pageSize();
    const int step = pageStep();
    const int top = verticalScrollBar()->value();
    // Centred when the page is narrower than the viewport, otherwise kGap from the left, shifted
    // by the horizontal scroll.
    const int left = std::max(kGap, (viewport()->width() - size.width()) / 2) - horizontalScrollBar()->value();
    // Only pages between the scroll top and bottom are looked at, so a long report renders just
    // what is visible.
    const int first = std::max(0, (top - kGap) / step);
    const int last = std::min(m_document->pageCount() - 1, (top + viewport()->height()) / step);
    for (int page = first; page <= last; ++page) {
        const QRect rect(QPoint(left, kGap + page * step - top), size);
        if (!rect.intersects(viewport()->rect()))
            continue;
        // A translucent shadow three pixels down and right, drawn before the page covers the rest
        // of it.
        painter.fillRect(rect.translated(3, 3), QColor(0, 0, 0, 80));
        painter.drawImage(rect.topLeft(), pageImage(page));
        painter.setPen(QColor(90, 90, 90));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        if (page == m_markPage) {
            const double scale = pixelsPerMm();
            // The mark is kept in millimetres and scaled into the page's rectangle here, so it
            // follows any zoom.
            const QRectF mark(rect.left() + m_markMm.left() * scale, rect.top() + m_markMm.top() * scale,
                              m_markMm.width() * scale, m_markMm.height() * scale);
            painter.fillRect(mark, QColor(255, 215, 0, 90));
            painter.setPen(QPen(QColor(220, 120, 0), 2));
            painter.drawRect(mark);
        }
    }
}

} // namespace lumora
