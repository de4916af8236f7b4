/*
 * Checks whether a value fits Code 128 as printable ASCII and paints it from zint's vector output.
 * zint encodes the value with a ten-module quiet zone, and each bar rectangle is scaled from
 * zint's units into the target rectangle.
 */
#include "reportbarcode.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace lumora {

bool Code128CanCarry(const QString &value)
{
    if (value.isEmpty())
        return false;
    // Only 0x20 to 0x7e passes, so the toLatin1() below keeps every character, and empty values
    // are refused.
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

bool PaintCode128(QPainter &painter, const QRectF &rect, const QString &value)
{
    if (!Code128CanCarry(value))
        return false;
    // The deleter frees the symbol on every return path, including the failed-encoding one.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 10; // quiet zone of ten modules each side
    symbol->height = 50;
    const QByteArray data = value.toLatin1();
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    if (status >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return false;
    // Separate scales stretch the symbol, quiet zone included, to fill rect. A vector 200 units
    // wide drawn into 100 mm gives 0.5 mm per unit.
    const double sx = rect.width() / symbol->vector->width;
    const double sy = rect.height() / symbol->vector->height;
    // save() and restore() hand the painter back with the caller's pen and brush.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect *bar = symbol->vector->rectangles; bar; bar = bar->next) {
        painter.drawRect(QRectF(rect.left() + bar->x * sx, rect.top() + bar->y * sy, bar->width * sx,
                                bar->height * sy));
    }
    painter.restore();
    return true;
}

} // namespace lumora
