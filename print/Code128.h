#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace modPrint {

// True when a scanner reads the data back as it is: printable ASCII (32–126) only.
bool Code128CarriesExactly(const QString &data);
// Paints data as a Code 128 symbol, quiet zones included, stretched over rect (device
// units): the bars as filled rectangles, so the symbol stays sharp at any resolution.
// False, and nothing painted, when the data can't be encoded or wouldn't scan back as it is.
bool PaintCode128(QPainter &painter, const QRectF &rect, const QString &data);

} // namespace modPrint
