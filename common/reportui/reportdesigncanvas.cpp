/*
 * Draws the template as one tall sheet in the designer and turns mouse, key and wheel input into
 * edits on ReportDesignModel. Geometry is kept in millimetres: bands stack down from the top
 * margin, each under a caption strip kBandCaptionMm high, and toPixels and toPageMm convert with
 * the zoom and a fixed paper inset. A press picks the drag mode; moves only store the pointer and
 * repaint a preview; the release applies the edit to the model once. Model signals resize and
 * repaint the canvas.
 */
#include "reportdesigncanvas.h"

#include "reportdocument.h"
#include "reporttext.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// Side of a resize handle in pixels, the same at any zoom.
constexpr double kHandlePx = 6;
// A release nearer than this to the press on both axes counts as a click, so a plain click never
// moves or resizes anything.
constexpr double kDragThresholdPx = 2;
// Pixel tolerance for gripping a band's bottom edge and for hitting thin objects.
constexpr double kEdgeGripPx = 3;
const QColor kSelection(0, 102, 204);
const QColor kCaptionFill(222, 232, 245);
const QColor kGridColor(232, 232, 232);

} // namespace

QString ReportBandCaption(const ReportBand &band)
{
    // The kind's caption, then the source, the group clause and the name, each only when set.
    QString caption = ReportBandKindCaption(band.kind);
    if (!band.source.isEmpty())
        caption += QStringLiteral("：") + band.source;
    if (!band.groupField.isEmpty())
        caption += QStringLiteral("（按 %1 分组）").arg(band.groupField);
    if (!band.name.isEmpty())
        caption += QStringLiteral("  ") + band.name;
    return caption;
}

QString ReportDesignText(const ReportObject &object)
{
    QString text;
    // Placeholders show shortened: a field without its source, COUNT without its argument, so the
    // text fits its box on the page.
    for (const ReportTextPart &part : ParseReportText(object.text)) {
        switch (part.kind) {
        case ReportTextPart::Literal: text += part.text; break;
        case ReportTextPart::Field: text += u'[' + part.field + u']'; break;
        case ReportTextPart::Sum: text += QStringLiteral("[SUM(%1)]").arg(part.field); break;
        case ReportTextPart::Count: text += QStringLiteral("[COUNT]"); break;
        case ReportTextPart::Page: text += QStringLiteral("[PAGE]"); break;
        case ReportTextPart::TotalPages: text += QStringLiteral("[TOTALPAGES]"); break;
        case ReportTextPart::Date: text += QStringLiteral("[DATE]"); break;
        }
    }
    // An empty text shows its name, so a text the program fills can be found on the page.
    if (text.isEmpty() && object.kind == ReportObjectKind::Text)
        return object.name;
    return text;
}

ReportDesignCanvas::ReportDesignCanvas(ReportDesignModel *model, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    // Strong focus lets arrow keys and Delete reach keyPressEvent after a click.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent fills the whole widget itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(m_model, &ReportDesignModel::changed, this, [this] {
        updateSize();
        update();
    });
    connect(m_model, &ReportDesignModel::selectionChanged, this, qOverload<>(&QWidget::update));
    // The widget takes a fixed size from sizeHint, so its size follows the page height and zoom.
    updateSize();
}

void ReportDesignCanvas::setZoom(double zoom)
{
    // The zoom stays between a quarter and eight times; an unchanged zoom emits nothing.
    zoom = std::clamp(zoom, 0.25, 8.0);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    m_zoom = zoom;
    updateSize();
    update();
    emit zoomChanged(m_zoom);
}

double ReportDesignCanvas::dotsPerMm() const
{
    // Logical DPI over 25.4 mm per inch gives screen dots per millimetre at zoom 1, e.g. 96 dpi
    // gives about 3.78.
    return logicalDpiX() / 25.4;
}

double ReportDesignCanvas::pixelsPerMm() const
{
    return m_zoom * dotsPerMm();
}

// Each earlier band adds its caption strip and its height, and the body starts below its own
// strip: with strip c, band 1's body starts at top margin + c + height of band 0 + c.
QRectF ReportDesignCanvas::bandRectMm(int band) const
{
    const ReportTemplate &report = m_model->report();
    double y = report.page.topMm;
    for (int i = 0; i < band; ++i)
        y += kBandCaptionMm + report.bands.at(i).heightMm;
    return QRectF(report.page.leftMm, y + kBandCaptionMm, m_model->bandWidthMm(band),
                  report.bands.at(band).heightMm);
}

// Object positions are relative to the top-left of their band's body.
QRectF ReportDesignCanvas::objectRectMm(ReportObjectRef ref) const
{
    const QRectF band = bandRectMm(ref.band);
    const ReportObject &object = m_model->object(ref);
    return QRectF(band.x() + object.xMm, band.y() + object.yMm, object.widthMm, object.heightMm);
}

QPointF ReportDesignCanvas::toPixels(QPointF pageMm) const
{
    // The inset moves the sheet off the widget's edge; toPageMm undoes exactly what toPixels does.
    return QPointF(kPaperInsetPx, kPaperInsetPx) + pageMm * pixelsPerMm();
}

QPointF ReportDesignCanvas::toPageMm(QPointF pixels) const
{
    return (pixels - QPointF(kPaperInsetPx, kPaperInsetPx)) / pixelsPerMm();
}

QPoint ReportDesignCanvas::objectCenter(ReportObjectRef ref) const
{
    return toPixels(objectRectMm(ref).center()).toPoint();
}

QPointF ReportDesignCanvas::insertionPointMm() const
{
    // The remembered click point applies only while the clicked band is still current; otherwise
    // inserts go to the band's origin.
    if (m_insertBand == m_model->currentBand())
        return m_insertAtMm;
    return QPointF(0, 0);
}

double ReportDesignCanvas::pageHeightMm() const
{
    const ReportTemplate &report = m_model->report();
    double height = report.page.topMm + report.page.bottomMm;
    for (const ReportBand &band : report.bands)
        height += kBandCaptionMm + band.heightMm;
    // The sheet is at least one paper height, and longer when the stacked bands and their captions
    // overflow it.
    return std::max(height, report.page.pageHeightMm());
}

QSize ReportDesignCanvas::sizeHint() const
{
    const double ppm = pixelsPerMm();
    return QSize(int(std::ceil(m_model->report().page.pageWidthMm() * ppm)) + 2 * kPaperInsetPx,
                 int(std::ceil(pageHeightMm() * ppm)) + 2 * kPaperInsetPx);
}

void ReportDesignCanvas::updateSize()
{
    setFixedSize(sizeHint());
}

std::optional<ReportObjectRef> ReportDesignCanvas::objectAt(QPointF pageMm) const
{
    // The pixel grip converted to millimetres, so it stays kEdgeGripPx wide at any zoom.
    const double slack = kEdgeGripPx / pixelsPerMm(); // flat lines can still be hit
    // The selection first, so a click on a selected object under another starts its drag.
    for (const ReportObjectRef &ref : m_model->selection()) {
        if (objectRectMm(ref).adjusted(-slack, -slack, slack, slack).contains(pageMm))
            return ref;
    }
    const ReportTemplate &report = m_model->report();
    // Later bands and later objects are tried first, since they are painted last and lie on top.
    for (int band = int(report.bands.size()) - 1; band >= 0; --band) {
        for (int object = int(report.bands.at(band).objects.size()) - 1; object >= 0; --object) {
            const ReportObjectRef ref{band, object};
            if (objectRectMm(ref).adjusted(-slack, -slack, slack, slack).contains(pageMm))
                return ref;
        }
    }
    return std::nullopt;
}

int ReportDesignCanvas::bandAt(QPointF pageMm) const
{
    const ReportTemplate &report = m_model->report();
    for (int band = 0; band < report.bands.size(); ++band) {
        const QRectF rect = bandRectMm(band);
        // The caption strip above a band counts as part of it, so a click there picks that band.
        if (pageMm.y() >= rect.top() - kBandCaptionMm && pageMm.y() < rect.bottom())
            return band;
    }
    return -1;
}

int ReportDesignCanvas::bandEdgeAt(QPointF pixels) const
{
    const ReportTemplate &report = m_model->report();
    for (int band = 0; band < report.bands.size(); ++band) {
        const QRectF rect = bandRectMm(band);
        const QPointF bottomLeft = toPixels(rect.bottomLeft());
        const QPointF bottomRight = toPixels(rect.bottomRight());
        // Only the body's bottom edge grips, and only across the band's own width.
        if (std::abs(pixels.y() - bottomLeft.y()) <= kEdgeGripPx && pixels.x() >= bottomLeft.x() &&
            pixels.x() <= bottomRight.x())
            return band;
    }
    return -1;
}

QList<QRectF> ReportDesignCanvas::handleRects(const QRectF &r) const
{
    // Indexes 0 to 7 run clockwise from the top-left corner; resizedBoxMm and the cursor shapes
    // depend on this order.
    const QPointF points[] = {r.topLeft(),     {r.center().x(), r.top()},    r.topRight(),
                              {r.right(), r.center().y()}, r.bottomRight(), {r.center().x(), r.bottom()},
                              r.bottomLeft(),  {r.left(), r.center().y()}};
    QList<QRectF> rects;
    for (const QPointF &point : points)
        rects << QRectF(point.x() - kHandlePx / 2, point.y() - kHandlePx / 2, kHandlePx, kHandlePx);
    return rects;
}

int ReportDesignCanvas::handleAt(QPointF pixels) const
{
    // Handles exist only when exactly one object is selected.
    if (m_model->selection().size() != 1)
        return -1;
    const QRectF mm = objectRectMm(m_model->selection().first());
    const QList<QRectF> handles = handleRects(QRectF(toPixels(mm.topLeft()), toPixels(mm.bottomRight())));
    for (int i = 0; i < handles.size(); ++i) {
        // One extra pixel on each side makes the small handles easier to hit.
        if (handles.at(i).adjusted(-1, -1, 1, 1).contains(pixels))
            return i;
    }
    return -1;
}

QRectF ReportDesignCanvas::resizedBoxMm() const
{
    const ReportObjectRef ref = m_model->selection().first();
    const ReportObject &object = m_model->object(ref);
    // The drag in millimetres; e.g. handle 4 (bottom-right) dragged by (3, 2) mm widens the box by
    // 3 and heightens it by 2, leaving its top-left in place.
    const QPointF d = (m_currentPx - m_pressPx) / pixelsPerMm();
    double left = object.xMm, top = object.yMm;
    double right = left + object.widthMm, bottom = top + object.heightMm;
    // Handles clockwise from the top-left corner.
    if (m_handle == 0 || m_handle == 6 || m_handle == 7)
        left += d.x();
    if (m_handle == 2 || m_handle == 3 || m_handle == 4)
        right += d.x();
    if (m_handle == 0 || m_handle == 1 || m_handle == 2)
        top += d.y();
    if (m_handle == 4 || m_handle == 5 || m_handle == 6)
        bottom += d.y();
    // normalized() flips the box when a handle crosses the opposite edge, keeping width and height
    // positive.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

void ReportDesignCanvas::paintBand(QPainter &painter, int index) const
{
    const ReportTemplate &report = m_model->report();
    const ReportBand &band = report.bands.at(index);
    const QRectF body = bandRectMm(index);
    // Captions span the page's content width even when the band body is narrower.
    const double contentWidth = report.page.pageWidthMm() - report.page.leftMm - report.page.rightMm;
    const QRectF caption(toPixels({body.left(), body.top() - kBandCaptionMm}),
                         toPixels({body.left() + contentWidth, body.top()}));
    const bool current = index == m_model->currentBand();
    painter.fillRect(caption, current ? kCaptionFill.darker(110) : kCaptionFill);
    painter.setPen(QColor(60, 60, 60));
    QFont font = painter.font();
    // The caption font follows the zoom up to 1.5x and never drops below 6 pt; e.g. zoom 0.5 gives
    // 4, raised to 6.
    font.setPointSizeF(std::max(6.0, 8 * std::min(m_zoom, 1.5)));
    painter.setFont(font);
    painter.drawText(caption.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, ReportBandCaption(band));

    const QRectF bodyPx(toPixels(body.topLeft()), toPixels(body.bottomRight()));
    // The grid: every step when the lines stay apart, else every fifth.
    double step = m_model->gridMm();
    while (step * pixelsPerMm() < 5)
        step *= 5;
    painter.setPen(kGridColor);
    QVector<QLineF> lines;
    for (double x = step; x < body.width() - 1e-6; x += step)
        lines << QLineF(toPixels({body.left() + x, body.top()}), toPixels({body.left() + x, body.bottom()}));
    for (double y = step; y < body.height() - 1e-6; y += step)
        lines << QLineF(toPixels({body.left(), body.top() + y}), toPixels({body.right(), body.top() + y}));
    painter.drawLines(lines);
    // Further label columns repeat the data band across the page.
    if (band.kind == ReportBandKind::Data && report.page.columns > 1) {
        painter.setPen(QPen(QColor(180, 180, 180), 1, Qt::DashLine));
        for (int column = 1; column < report.page.columns; ++column) {
            // Each further column starts one body width plus the column gap to the right of the
            // previous one.
            const double x = body.left() + column * (body.width() + report.page.columnGapMm);
            painter.drawRect(QRectF(toPixels({x, body.top()}), toPixels({x + body.width(), body.bottom()})));
        }
    }
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(bodyPx);

    // Objects are drawn in dots at zoom 1 and the painter applies the inset and zoom, so
    // PaintReportObject needs no zoom.
    painter.save();
    painter.translate(kPaperInsetPx, kPaperInsetPx);
    painter.scale(m_zoom, m_zoom);
    // Objects show wherever they print: on a label sheet one placed past the first column prints
    // over the neighbouring labels, and is shown there too.
    painter.setClipRect(QRectF(body.left() * dotsPerMm(), body.top() * dotsPerMm(),
                               std::max(body.width(), contentWidth) * dotsPerMm() + 1, body.height() * dotsPerMm() + 1));
    const double dpm = dotsPerMm();
    for (const ReportObject &object : band.objects) {
        const QRectF rect((body.left() + object.xMm) * dpm, (body.top() + object.yMm) * dpm, object.widthMm * dpm,
                          object.heightMm * dpm);
        // Hidden objects are still drawn, faded, so they can be found and selected.
        painter.setOpacity(object.visible ? 1.0 : 0.35);
        PaintReportObject(painter, object, rect, ReportDesignText(object), dpm);
        if (object.kind == ReportObjectKind::Text && !object.frame) {
            // An unframed text shows where its box is.
            painter.setPen(QPen(QColor(170, 170, 170), 0, Qt::DotLine));
            painter.drawRect(rect);
        }
    }
    painter.restore();
}

void ReportDesignCanvas::paintSelection(QPainter &painter) const
{
    QPointF offset;
    // During a move only the outlines follow the pointer; the model changes on release.
    if (m_drag == Drag::Move)
        offset = m_currentPx - m_pressPx;
    for (const ReportObjectRef &ref : m_model->selection()) {
        const QRectF mm = objectRectMm(ref);
        QRectF px(toPixels(mm.topLeft()), toPixels(mm.bottomRight()));
        if (m_drag == Drag::Resize) {
            // The resized box is in band coordinates, so the band's origin is added to place it on
            // the page.
            const QRectF box = resizedBoxMm().translated(bandRectMm(ref.band).topLeft());
            px = QRectF(toPixels(box.topLeft()), toPixels(box.bottomRight()));
        }
        px.translate(offset);
        painter.setPen(QPen(kSelection, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(px.adjusted(-1, -1, 1, 1));
        // Handles are hidden while dragging and when several objects are selected.
        if (m_model->selection().size() == 1 && m_drag == Drag::None) {
            painter.setPen(kSelection);
            painter.setBrush(Qt::white);
            for (const QRectF &handle : handleRects(px))
                painter.drawRect(handle);
        }
    }
}

void ReportDesignCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A grey backdrop, then a darker shadow 3 px down and right behind the white sheet.
    painter.fillRect(rect(), QColor(128, 128, 128));
    const ReportTemplate &report = m_model->report();
    const QRectF paper(toPixels({0, 0}), toPixels({report.page.pageWidthMm(), pageHeightMm()}));
    painter.fillRect(paper.translated(3, 3), QColor(90, 90, 90));
    painter.fillRect(paper, Qt::white);
    if (pageHeightMm() > report.page.pageHeightMm() + 1e-6) {
        // The bands as stacked here are longer than one sheet: mark where the paper ends.
        painter.setPen(QPen(QColor(220, 120, 120), 1, Qt::DashDotLine));
        const double y = toPixels({0, report.page.pageHeightMm()}).y();
        painter.drawLine(QPointF(paper.left(), y), QPointF(paper.right(), y));
    }
    painter.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    // The dashed margin frame; its bottom follows the stacked height, not the paper height.
    painter.drawRect(QRectF(toPixels({report.page.leftMm, report.page.topMm}),
                            toPixels({report.page.pageWidthMm() - report.page.rightMm,
                                      pageHeightMm() - report.page.bottomMm})));
    for (int band = 0; band < report.bands.size(); ++band)
        paintBand(painter, band);
    paintSelection(painter);
    if (m_drag == Drag::Rubber) {
        painter.setPen(QPen(kSelection, 1, Qt::DotLine));
        painter.setBrush(QColor(0, 102, 204, 30));
        painter.drawRect(QRectF(m_pressPx, m_currentPx).normalized());
    }
    if (m_drag == Drag::BandHeight) {
        painter.setPen(QPen(kSelection, 1, Qt::DashLine));
        // The band's bottom moved by the vertical drag previews the new height.
        const double y = toPixels(bandRectMm(m_dragBand).bottomLeft()).y() + (m_currentPx - m_pressPx).y();
        painter.drawLine(QPointF(paper.left(), y), QPointF(paper.right(), y));
    }
}

void ReportDesignCanvas::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPx = m_currentPx = event->position();
    m_addToSelection = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const QPointF mm = toPageMm(m_pressPx);
    // Priority: a handle (unless Ctrl or Shift is held), then an object, then a band edge, then
    // empty space; m_handle keeps the handle for resizedBoxMm.
    if (!m_addToSelection && (m_handle = handleAt(m_pressPx)) >= 0) {
        m_drag = Drag::Resize;
        return;
    }
    if (const std::optional<ReportObjectRef> hit = objectAt(mm)) {
        if (m_addToSelection) {
            // Ctrl or Shift toggles the object in the selection and starts no drag.
            m_model->toggle(*hit);
            m_drag = Drag::None;
            return;
        }
        // Pressing on an object already selected keeps the whole selection, so all of it moves
        // together.
        if (!m_model->isSelected(*hit))
            m_model->select({*hit});
        m_drag = Drag::Move;
        return;
    }
    if ((m_dragBand = bandEdgeAt(m_pressPx)) >= 0) {
        m_drag = Drag::BandHeight;
        return;
    }
    const int band = bandAt(mm);
    if (band >= 0) {
        const QRectF body = bandRectMm(band);
        m_insertBand = band;
        // The click point, snapped and clamped to the band's top-left, is kept as where the next
        // insert goes.
        m_insertAtMm = QPointF(std::max(0.0, m_model->snapped(mm.x() - body.left())),
                               std::max(0.0, m_model->snapped(mm.y() - body.top())));
        if (!m_addToSelection)
            m_model->setCurrentBand(band);
    }
    // Any press on empty space starts a rubber band, even outside every band.
    if (!m_addToSelection)
        m_model->clearSelection();
    m_drag = Drag::Rubber;
}

void ReportDesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // Without a drag only the cursor changes: diagonal for corners, vertical for top or bottom
    // handles and band edges, horizontal for side handles.
    if (m_drag == Drag::None) {
        const int handle = handleAt(event->position());
        if (handle == 0 || handle == 4)
            setCursor(Qt::SizeFDiagCursor);
        else if (handle == 2 || handle == 6)
            setCursor(Qt::SizeBDiagCursor);
        else if (handle == 1 || handle == 5 || bandEdgeAt(event->position()) >= 0)
            setCursor(Qt::SizeVerCursor);
        else if (handle == 3 || handle == 7)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    m_currentPx = event->position();
    update();
}

void ReportDesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return;
    m_currentPx = event->position();
    // The drag is cleared first, so the repaint after the model change draws no preview.
    const Drag drag = std::exchange(m_drag, Drag::None);
    const QPointF delta = m_currentPx - m_pressPx;
    // e.g. a 1 px jitter under a threshold of 2 is no move, so the click changes nothing.
    const bool moved = std::abs(delta.x()) >= kDragThresholdPx || std::abs(delta.y()) >= kDragThresholdPx;
    const QPointF deltaMm = delta / pixelsPerMm();
    switch (drag) {
    case Drag::Move:
        if (moved)
            m_model->moveSelection(deltaMm.x(), deltaMm.y());
        break;
    case Drag::Resize:
        if (moved)
            m_model->resizeObject(m_model->selection().first(), resizedBoxMm());
        break;
    case Drag::BandHeight:
        if (moved)
            m_model->setBandHeight(m_dragBand,
                                   m_model->snapped(m_model->report().bands.at(m_dragBand).heightMm + deltaMm.y()));
        break;
    case Drag::Rubber: {
        if (!moved)
            break;
        const QRectF area = QRectF(toPageMm(m_pressPx), toPageMm(m_currentPx)).normalized();
        // With Ctrl or Shift the rubber band adds to the current selection; otherwise it replaces
        // it.
        QList<ReportObjectRef> refs = m_addToSelection ? m_model->selection() : QList<ReportObjectRef>();
        const ReportTemplate &report = m_model->report();
        for (int band = 0; band < report.bands.size(); ++band) {
            for (int object = 0; object < report.bands.at(band).objects.size(); ++object) {
                const QRectF rect = objectRectMm({band, object});
                // The corner test also takes flat objects, which the intersects test alone can
                // miss.
                if (area.intersects(rect) || area.contains(rect.topLeft()))
                    refs << ReportObjectRef{band, object};
            }
        }
        m_model->select(refs);
        break;
    }
    case Drag::None:
        break;
    }
    update();
}

void ReportDesignCanvas::keyPressEvent(QKeyEvent *event)
{
    // Arrows move by one grid step; with Shift by a tenth of a millimetre, off the grid.
    const double step = event->modifiers() & Qt::ShiftModifier ? 0.1 : m_model->gridMm();
    switch (event->key()) {
    case Qt::Key_Left: m_model->nudgeSelection(-step, 0); break;
    case Qt::Key_Right: m_model->nudgeSelection(step, 0); break;
    case Qt::Key_Up: m_model->nudgeSelection(0, -step); break;
    case Qt::Key_Down: m_model->nudgeSelection(0, step); break;
    case Qt::Key_Delete: emit deleteRequested(); break;
    // Other keys go to QWidget and this event is not accepted here.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void ReportDesignCanvas::wheelEvent(QWheelEvent *event)
{
    // Without Ctrl the wheel is passed on, so it scrolls instead of zooming.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QWidget::wheelEvent(event);
        return;
    }
    // Each notch multiplies by 1.25 or 0.8, which undo each other: 1.0 goes to 1.25 and back to
    // 1.0.
    setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.25 : 0.8));
    event->accept();
}

} // namespace lumora
