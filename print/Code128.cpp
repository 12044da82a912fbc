/*
 * Paints Code 128 barcodes with the zint library. The input is first limited to printable ASCII.
 * zint then encodes it as vector rectangles in symbol units, and each rectangle is scaled into the
 * target rect and filled black.
 */
#include "print/Code128.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <zint.h>

namespace modPrint {

// This is also true for an empty string; PaintCode128 rejects empty data on its own.
bool Code128CarriesExactly(const QString &data)
{
    return std::all_of(data.begin(), data.end(),
                       [](QChar c) { return c.unicode() >= 32 && c.unicode() <= 126; });
}

bool PaintCode128(QPainter &painter, const QRectF &rect, const QString &data)
{
    // Latin-1 letters encode, but scanners read them back as other letters.
    if (data.isEmpty() || !Code128CarriesExactly(data))
        return false;
    // The unique_ptr frees the zint symbol on every return path.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                          &ZBarcode_Delete);
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 10; // the quiet zone a scanner needs on each side
    const QByteArray utf8 = data.toUtf8();
    // The last argument is the rotation angle, 0 here.
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()),
        int(utf8.size()), 0);
    const zint_vector *vector = symbol->vector;
    if (rc >= ZINT_ERROR || !vector || vector->width <= 0 || vector->height <= 0)
        return false;
    // The x and y scales are separate, so the symbol is stretched to the rectangle's proportions.
    const double sx = rect.width() / vector->width;
    const double sy = rect.height() / vector->height;
    for (const zint_vector_rect *bar = vector->rectangles; bar; bar = bar->next)
        painter.fillRect(QRectF(rect.x() + bar->x * sx, rect.y() + bar->y * sy,
                                bar->width * sx, bar->height * sy),
                         Qt::black);
    return true;
}

} // namespace modPrint
