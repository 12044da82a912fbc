/*
 * Prints label sheets on A4 paper with no margins. The grid of layout.across by layout.down labels
 * is centred on the page and filled row by row, starting a new page after labelsPerPage labels.
 * Each label shows a name line, a Code 128 symbol of its code, and the code and quantity on a
 * bottom line.
 */
#include "print/LabelSheet.h"

#include "print/Code128.h"
#include "print/ReportFonts.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

QPageLayout LabelSheet::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Millimeter);
}

int LabelSheet::pageCount() const
{
    // Ceiling division with a minimum of one page: 25 labels at 24 per page gives 2 pages, and no
    // labels gives 1.
    return std::max(1, int((labels.size() + labelsPerPage() - 1) / labelsPerPage()));
}

void LabelSheet::paintLabel(QPainter &painter, const QRectF &rect, double pxPerMm,
                            const Label &label) const
{
    const double pad = 2 * pxPerMm;
    const QRectF inner = rect.adjusted(pad, pad, -pad, -pad);
    // The inner height is split into six units: the name takes 1, the bars run from 1.2 to 4.2,
    // and the bottom line runs from 4.5 to 6.
    const double line = inner.height() / 6;
    // The line height is converted from millimetres to points, multiplied by 0.8 and clamped
    // between 5 and 12 pt. A 5 mm line gives about 11.3 pt.
    const double namePt = std::clamp(line / pxPerMm * 72 / 25.4 * 0.8, 5.0, 12.0);

    painter.setPen(Qt::black);
    painter.setFont(modPrint::ReportFont(QStringLiteral("微軟正黑體"), namePt, true));
    painter.drawText(QRectF(inner.x(), inner.y(), inner.width(), line),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label.name);
    const QRectF bars(inner.x(), inner.y() + line * 1.2, inner.width(), line * 3);
    // When a code can't be encoded, a notice takes the bars' place, while the code itself is still
    // printed below.
    if (!modPrint::PaintCode128(painter, bars, label.code))
        painter.drawText(bars, Qt::AlignCenter, QStringLiteral("（無法編碼）"));
    const QRectF bottom(inner.x(), inner.bottom() - line * 1.5, inner.width(), line * 1.5);
    painter.setFont(modPrint::ReportFont(QStringLiteral("Arial"), namePt * 0.9));
    // The code and the quantity share the bottom line, one aligned left and one aligned right.
    painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label.code);
    painter.setFont(modPrint::ReportFont(QStringLiteral("微軟正黑體"), namePt * 0.9));
    painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                     label.quantity);
}

void LabelSheet::paint(QPagedPaintDevice &device, QPointF offsetMm) const
{
    device.setPageLayout(pageLayout());
    const double pxPerMm = device.logicalDpiX() / 25.4;
    const QSizeF page = pageLayout().fullRect(QPageLayout::Millimeter).size();
    // The grid is centred: 3 labels of 70 mm across 210 mm leave a left edge of 0 before the
    // offset.
    const double left = (page.width() - layout.across * layout.widthMm) / 2 + offsetMm.x();
    const double top = (page.height() - layout.down * layout.heightMm) / 2 + offsetMm.y();
    QPainter painter(&device);
    // Bars are drawn without antialiasing, which keeps their edges hard.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < labels.size(); ++i) {
        const int onPage = i % labelsPerPage();
        if (i > 0 && onPage == 0)
            device.newPage();
        const int col = onPage % layout.across;
        const int row = onPage / layout.across;
        const QRectF rect((left + col * layout.widthMm) * pxPerMm,
                          (top + row * layout.heightMm) * pxPerMm, layout.widthMm * pxPerMm,
                          layout.heightMm * pxPerMm);
        paintLabel(painter, rect, pxPerMm, labels.at(i));
    }
}
