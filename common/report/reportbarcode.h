// Code 128 bars drawn as vectors from zint's encoding.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace lumora {

// Whether Code 128 carries the value: printable ASCII only, so what a scanner reads is the
// asset number as stored.
bool Code128CanCarry(const QString &value);
// Paints the bars into rect (quiet zones inside it); false, and nothing painted, when the value
// cannot be carried.
bool PaintCode128(QPainter &painter, const QRectF &rect, const QString &value);

} // namespace lumora
