// The pages of a laid-out report one under the other, painted only when they come into view
// and kept as images at the current zoom, so a report of thousands of pages opens at once.
#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>

namespace lumora {

class ReportDocument;

class ReportPageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Zoom { WholePage, PageWidth, Percent };

    explicit ReportPageView(QWidget *parent = nullptr);

    // The document stays the caller's; setting one (or the same after a new layout) drops every
    // painted page and goes to the first.
    void setDocument(const ReportDocument *document);

    void setZoom(Zoom zoom, int percent = 100);
    Zoom zoom() const { return m_zoom; }
    // The size the pages are shown at, in percent of their real size.
    int zoomPercent() const;

    int currentPage() const;
    void goToPage(int page);

    // Marks a box of a page (a found text) until the next mark; page -1 clears it.
    void setMark(int page, const QRectF &rectMm);

    // Pages painted since the document was set, in the order they were painted.
    const QList<int> &paintedPages() const { return m_painted; }

signals:
    void currentPageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double pixelsPerMm() const;
    QSize pageSize() const;
    int pageStep() const;
    void updateScrollBars();
    void pageMaybeChanged();
    const QImage &pageImage(int page);

    const ReportDocument *m_document = nullptr;
    Zoom m_zoom = Zoom::PageWidth;
    int m_percent = 100;
    QHash<int, QImage> m_cache;
    QList<int> m_cacheOrder; // least recently shown first
    QList<int> m_painted;
    int m_lastPage = -1;
    int m_markPage = -1;
    QRectF m_markMm;
};

} // namespace lumora
