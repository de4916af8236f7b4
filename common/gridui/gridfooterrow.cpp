/*
 * Paints a one-line footer under a GridTableView, with one cell for each shown header section in
 * the header's visual order, aligned to the view's viewport. Frozen columns are drawn at their
 * unscrolled positions and clipped to the frozen strip; the others follow the scroll and are
 * clipped to the rest. setCells replaces the texts and alignments and repaints.
 */
#include "gridfooterrow.h"

#include "gridtableview.h"

#include <QHeaderView>
#include <QPainter>

namespace lumora {

GridFooterRow::GridFooterRow(GridTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GridFooterRow::setCells(const QHash<int, QString> &texts, const QHash<int, Qt::Alignment> &alignments)
{
    m_texts = texts;
    m_alignments = alignments;
    update();
}

QSize GridFooterRow::sizeHint() const
{
    // The height is the font height plus 8 px of padding; the size policy fixes it vertically.
    return {100, fontMetrics().height() + 8};
}

void GridFooterRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    const QHeaderView *header = m_view->horizontalHeader();
    const QWidget *viewport = m_view->viewport();
    // The viewport's left edge in this widget's coordinates, found through the shared window so it
    // works wherever the footer sits.
    const int left = viewport->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
    const int visibleWidth = viewport->width();
    // Clamped so a frozen strip of 500 px in a 300 px viewport clips at 300 px, leaving 0 px for
    // the scrolling columns.
    const int frozenWidth = qMin(m_view->frozenWidth(), visibleWidth);

    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const bool frozen = m_view->isFrozenColumn(column);
        // Frozen columns stand where they would unscrolled; the others scroll beside them.
        const int x = frozen ? header->sectionPosition(column) : header->sectionViewportPosition(column);
        const QRect cell(left + x, 0, header->sectionSize(column), height());
        const QRect clip = frozen ? QRect(left, 0, frozenWidth, height())
                                  : QRect(left + frozenWidth, 0, visibleWidth - frozenWidth, height());
        // Cells wholly outside their strip are skipped.
        if (!cell.intersects(clip))
            continue;
        // save/restore keeps each cell's clip from reaching the next cell.
        painter.save();
        painter.setClipRect(clip);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = m_texts.value(column);
        if (!text.isEmpty()) {
            painter.setPen(palette().color(QPalette::ButtonText));
            // The text is inset 3 px on each side, centred vertically, with a horizontal alignment
            // that defaults to centre.
            painter.drawText(cell.adjusted(3, 0, -3, 0), int(alignment(column) | Qt::AlignVCenter), text);
        }
        painter.restore();
    }
}

} // namespace lumora
