// The paint pass: one page of a laid-out report onto any painter.
#include "reportbarcode.h"
#include "reportdocument.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

namespace lumora {

namespace {

// In a stretched band the objects that reach its bottom grow with it, so frames meet.
double PlacedHeightMm(const ReportBand &band, const ReportPlacedBand &placed, const ReportObject &object)
{
    // The layout may place a band taller than its template height; grown is that extra height. An
    // object counts as reaching the bottom when its lower edge is within 0.01 mm of it. Example: a
    // 10 mm band placed at 14 mm gives grown 4, so an object at y 6 with height 4 (bottom 10 ≥
    // 9.99) becomes 8 mm tall, while one at y 2 with height 4 stays 4 mm.
    const double grown = placed.heightMm - band.heightMm;
    if (grown > 0 && object.yMm + object.heightMm >= band.heightMm - 0.01)
        return object.heightMm + grown;
    return object.heightMm;
}

} // namespace

// A negative sourceIndex means the layout found no source, so the value is empty. Field parts read
// the row the placed band is on for that source. Count and sum parts read aggregate totals, which
// are the placed band's own when it carries them and the report's otherwise.
ReportValue ReportDocument::valueOf(const ReportPlacedBand &placed, const ReportTextPart &part) const
{
    // The layout pass resolved the part's source, field and aggregate to indices.
    const int index = part.sourceIndex;
    if (index < 0)
        return {};
    if (part.kind == ReportTextPart::Field) {
        const ReportRows &rows = m_data.rows(index);
        const int row = placed.rows.at(index);
        const int field = part.fieldIndex;
        // A row outside the source or an unresolved field prints as an empty value.
        if (row < 0 || row >= rows.count() || field < 0)
            return {};
        return rows.value(row, field);
    }
    const int aggregate = part.aggregate;
    // When the placed band has no totals, m_reportTotals is dereferenced, so it must be set before
    // painting.
    const ReportTotals &totals = placed.totals ? *placed.totals : *m_reportTotals;
    // counts, sums and money are indexed in parallel, so only counts is bounds-checked. An unknown
    // aggregate counts as 0 but sums to an empty value.
    if (aggregate < 0 || aggregate >= totals.counts.size())
        return part.kind == ReportTextPart::Count ? ReportValue(qint64(0)) : ReportValue();
    if (part.kind == ReportTextPart::Count)
        return totals.counts.at(aggregate);
    if (totals.money.at(aggregate))
        return totals.sums.at(aggregate);
    // A sum not marked as money prints as a whole number: its units are divided by Money::kScale
    // and the fraction is dropped, truncating toward zero.
    return qint64(totals.sums.at(aggregate).units() / Money::kScale);
}

// page is zero-based and the context is one-based. totalPages is never below the current page
// number, so "page N of M" cannot show M smaller than N. The parts were parsed ahead of time, so
// m_parts must hold one list per band and one entry per object, in template order.
QString ReportDocument::objectText(const ReportPlacedBand &placed, int object, int page) const
{
    const ReportObject &spec = m_template.bands.at(placed.band).objects.at(object);
    ReportTextContext context;
    // The lambda holds placed by reference, which is valid because ExpandReportText runs before
    // this method returns.
    context.value = [&](const ReportTextPart &part) { return valueOf(placed, part); };
    context.page = page + 1;
    context.totalPages = std::max(pageCount(), page + 1);
    context.date = m_date;
    return ExpandReportText(m_parts.at(placed.band).at(object), spec.format, context);
}

// Collects only visible Text objects; barcodes and other kinds are left out. Rectangles stay in
// millimetres rather than device units. Heights grow exactly as in paintPage, so each rectangle
// matches what is painted.
QList<ReportPageText> ReportDocument::pageTextItems(int page) const
{
    QList<ReportPageText> items;
    for (const ReportPlacedBand &placed : pageBands(page)) {
        const ReportBand &band = m_template.bands.at(placed.band);
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &object = band.objects.at(i);
            if (!object.visible || object.kind != ReportObjectKind::Text)
                continue;
            const double height = PlacedHeightMm(band, placed, object);
            items.append({QRectF(placed.xMm + object.xMm, placed.yMm + object.yMm, object.widthMm, height),
                          objectText(placed, i, page)});
        }
    }
    return items;
}

QStringList ReportDocument::pageTexts(int page) const
{
    QStringList texts;
    for (const ReportPageText &item : pageTextItems(page))
        texts << item.text;
    return texts;
}

namespace {

int TextFlags(const ReportObject &object)
{
    int flags = 0;
    switch (object.align) {
    case ReportHAlign::Left: flags |= Qt::AlignLeft; break;
    case ReportHAlign::Center: flags |= Qt::AlignHCenter; break;
    case ReportHAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (object.valign) {
    case ReportVAlign::Top: flags |= Qt::AlignTop; break;
    case ReportVAlign::Center: flags |= Qt::AlignVCenter; break;
    case ReportVAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    if (object.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

} // namespace

// rect is already in device units, and dotsPerMm converts millimetre settings such as line width
// and inset to the same units. The pen is at least one device unit wide, so a 0 mm line width
// still draws.
void PaintReportObject(QPainter &painter, const ReportObject &object, const QRectF &rect, const QString &text,
                       double dotsPerMm)
{
    const double sx = dotsPerMm;
    QPen pen(Qt::black);
    pen.setWidthF(std::max(1.0, object.lineWidthMm * sx));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (object.kind) {
    case ReportObjectKind::Text: {
        painter.setFont(ReportQFont(object.font));
        // The inset is 0.5 mm on each side, capped at a quarter of the width so narrow boxes keep
        // half their width. At 600 dpi, sx ≈ 23.6 gives an 11.8-unit inset, but a 20-unit-wide box
        // gets only 5.
        const double inset = std::min(0.5 * sx, rect.width() / 4);
        painter.drawText(rect.adjusted(inset, 0, -inset, 0), TextFlags(object), text);
        if (object.frame)
            painter.drawRect(rect);
        break;
    }
    case ReportObjectKind::Line:
        // The line runs corner to corner, so a rect of zero height draws a horizontal line.
        painter.drawLine(rect.topLeft(), rect.bottomRight());
        break;
    case ReportObjectKind::Rectangle:
        painter.drawRect(rect);
        break;
    case ReportObjectKind::Image: {
        // The image is decoded on every paint. Bytes that do not decode draw nothing, but the
        // frame is still drawn.
        const QImage image = QImage::fromData(object.image);
        if (!image.isNull())
            painter.drawImage(rect, image);
        if (object.frame)
            painter.drawRect(rect);
        break;
    }
    case ReportObjectKind::Barcode: {
        // PaintCode128 returns false when it cannot encode the text.
        if (!PaintCode128(painter, rect, text)) {
            // What Code 128 cannot carry prints as framed text, never as wrong bars.
            painter.setFont(ReportQFont(object.font));
            painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, text);
            painter.drawRect(rect);
        } else if (object.frame) {
            painter.drawRect(rect);
        }
        break;
    }
    }
}

// sx and sy are device units per millimetre, from logical DPI and 25.4 mm per inch; 600 dpi gives
// about 23.62. The same page therefore renders at any device's resolution. The outer save/restore
// keeps the render hint and clip from leaking to the caller.
void ReportDocument::paintPage(QPainter &painter, int page) const
{
    const QPaintDevice *device = painter.device();
    const double sx = device->logicalDpiX() / 25.4;
    const double sy = device->logicalDpiY() / 25.4;
    auto toDevice = [&](double x, double y, double w, double h) { return QRectF(x * sx, y * sy, w * sx, h * sy); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const ReportPlacedBand &placed : pageBands(page)) {
        const ReportBand &band = m_template.bands.at(placed.band);
        if (placed.cut) {
            painter.save();
            // IntersectClip keeps any clip the caller set. The nested save is paired with the
            // restore at the end of the band, so the clip never reaches the next band.
            painter.setClipRect(toDevice(placed.xMm, placed.yMm, placed.widthMm, placed.heightMm), Qt::IntersectClip);
        }
        for (int i = 0; i < band.objects.size(); ++i) {
            const ReportObject &object = band.objects.at(i);
            if (!object.visible)
                continue;
            const double height = PlacedHeightMm(band, placed, object);
            const QRectF rect = toDevice(placed.xMm + object.xMm, placed.yMm + object.yMm, object.widthMm, height);
            // Only text and barcodes expand placeholders; the other kinds need no text.
            const QString text = object.kind == ReportObjectKind::Text || object.kind == ReportObjectKind::Barcode
                                     ? objectText(placed, i, page)
                                     : QString();
            // Only the horizontal scale is passed, so line widths and the text inset follow the X
            // resolution even when sy differs.
            PaintReportObject(painter, object, rect, text, sx);
        }
        if (placed.cut)
            painter.restore();
    }
    painter.restore();
}

} // namespace lumora
