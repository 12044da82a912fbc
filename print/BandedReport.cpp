/*
 * Lays out and paints a banded report on a paged device. Metrics turns millimetres into device
 * pixels from the device's logical DPI. paginate measures each row (wrapping fields can make a row
 * taller) and splits the rows into pages that stop above the page footer. paint repeats that
 * pagination with the same metrics, then draws each page's bands top-down: the report header, the
 * page header, the detail rows and the report footer. The page footer is pinned to the bottom of
 * every page. pageCount and paint both set the page layout first, so the page count matches what
 * gets printed.
 */
#include "print/BandedReport.h"

#include "print/NumberFormat.h"
#include "print/ReportFonts.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

// pxPerMm is the vertical logical DPI divided by 25.4, so 600 dpi gives about 23.62 px per mm.
// contentHeightMm is the height of the paint rectangle inside the margins.
struct BandedReport::Metrics
{
    QPaintDevice *device = nullptr;
    double pxPerMm = 1;
    double contentHeightMm = 0;

    double px(double mm) const { return mm * pxPerMm; }
    // The band's top is added before scaling, so item rectangles stay relative to their band.
    QRectF px(const QRectF &mm, double top) const
    {
        return {px(mm.x()), px(mm.y() + top), px(mm.width()), px(mm.height())};
    }
};

// This is a linear scan; when two names differ only in case, the first one wins.
int ReportRows::column(const QString &name) const
{
    for (int c = 0; c < names.size(); ++c)
        if (names.at(c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Cells are stored row by row: with 3 names, row 2 column 1 is index 7. A negative column or an
// out-of-range row yields an invalid QVariant, which plainText prints as empty.
QVariant ReportRows::value(int row, int column) const
{
    if (column < 0 || row < 0 || row >= rowCount())
        return {};
    return cells.at(qsizetype(row) * names.size() + column);
}

namespace {

constexpr double MmPerInch = 25.4;

// Only Double, Float, Int and LongLong values are formatted as numbers; without a format they show
// up to six decimals and drop trailing zeros.
QString plainText(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int type = value.metaType().id();
    const bool numeric = type == QMetaType::Double || type == QMetaType::Float
        || type == QMetaType::Int || type == QMetaType::LongLong;
    if (numeric)
        return modPrint::FormatNumber(value.toDouble(),
                                      format.isEmpty() ? QStringLiteral("0.######") : format);
    return value.toString();
}

} // namespace

QPageLayout BandedReport::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, marginsMm,
                       QPageLayout::Millimeter);
}

// The range is half-open [first, end). An unknown column gives -1, every value is then invalid,
// and the sum is 0.
double BandedReport::sum(const QString &column, int first, int end) const
{
    const int c = rows.column(column);
    double total = 0;
    for (int r = first; r < end; ++r)
        total += rows.value(r, c).toDouble();
    return total;
}

QString BandedReport::itemText(const ReportItem &item, int row, const Page &page, int pageNo,
                               int pages) const
{
    // A Value whose label was never set returns an empty string. In a PageNumber pattern "%p/%P",
    // page 2 of 5 becomes "2/5". A Line has no text.
    switch (item.kind) {
    case ReportItem::Kind::Label:
        return item.text;
    case ReportItem::Kind::Value:
        return m_values.value(item.name);
    case ReportItem::Kind::Field:
        return plainText(rows.value(row, rows.column(item.name)), item.format);
    case ReportItem::Kind::PageNumber:
        return QString(item.text)
            .replace(QLatin1String("%p"), QString::number(pageNo))
            .replace(QLatin1String("%P"), QString::number(pages));
    case ReportItem::Kind::PageSum:
        return plainText(sum(item.name, page.firstRow, page.endRow), item.format);
    case ReportItem::Kind::ReportSum:
        return plainText(sum(item.name, 0, rows.rowCount()), item.format);
    case ReportItem::Kind::Line:
        break;
    }
    return {};
}

double BandedReport::rowHeight(const Metrics &m, int row) const
{
    double height = detail.height;
    for (const ReportItem &item : detail.items) {
        if (!item.wrap)
            continue;
        const QFontMetricsF fm(modPrint::ReportFont(item.family, item.pointSize, item.bold),
                               m.device);
        // Measurement uses an empty page and page number 0, so only row-bound text such as fields
        // measures meaningfully here.
        const QString text = itemText(item, row, {}, 0, 0);
        const QRectF bounds = fm.boundingRect(QRectF(0, 0, m.px(item.rect.width()), 1e6),
                                              Qt::TextWordWrap | int(item.alignment), text);
        // The item's top offset is counted twice, leaving as much space below the text as above
        // it. For example, 12 mm of text at y = 1 needs 14 mm. A row is never lower than
        // detail.height.
        const double needed = bounds.height() / m.pxPerMm + item.rect.y() * 2;
        height = std::max(height, needed);
    }
    return height;
}

QList<BandedReport::Page> BandedReport::paginate(const Metrics &m) const
{
    QList<Page> pages;
    // bottom is where the page footer starts.
    const double bottom = m.contentHeightMm - pageFooter.height;
    Page page;
    page.reportHeader = true;
    // The first page also carries the report header, so its rows start lower than on later pages.
    double y = reportHeader.height + pageHeader.height;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const double h = rowHeight(m, r);
        // A page breaks only once it holds a row, so a row taller than the page still gets a page
        // to itself instead of producing empty pages.
        if (y + h > bottom && page.endRow > page.firstRow) {
            pages << page;
            page = Page{r, r, false, false};
            y = pageHeader.height;
        }
        page.endRow = r + 1;
        y += h;
    }
    // When the report footer doesn't fit under the last row, it moves to an extra page with an
    // empty row range. When there are no rows at all, it stays on the first page even if it
    // overflows.
    if (y + reportFooter.height > bottom && page.endRow > page.firstRow) {
        pages << page;
        page = Page{rows.rowCount(), rows.rowCount(), false, false};
    }
    // The last page always carries the report footer, so the list always holds at least one page,
    // even with no rows.
    page.reportFooter = true;
    pages << page;
    return pages;
}

void BandedReport::paintBand(QPainter &painter, const Metrics &m, const ReportBand &band,
                             double top, int row, const Page &page, int pageNo, int pages) const
{
    for (const ReportItem &item : band.items) {
        const QRectF rect = m.px(item.rect, top);
        if (item.kind == ReportItem::Kind::Line) {
            // A line is 0.3 mm thick and runs along the top edge of its rectangle; the rectangle's
            // height is ignored.
            painter.setPen(QPen(Qt::black, m.px(0.3)));
            painter.drawLine(QLineF(rect.topLeft(), rect.topRight()));
            continue;
        }
        const QString text = itemText(item, row, page, pageNo, pages);
        if (text.isEmpty())
            continue;
        QFont font = modPrint::ReportFont(item.family, item.pointSize, item.bold);
        if (item.shrink) {
            const double width = QFontMetricsF(font, m.device).horizontalAdvance(text);
            if (width > rect.width())
                font.setPointSizeF(std::floor(item.pointSize * rect.width() / width * 10) / 10);
        }
        painter.setFont(font);
        painter.setPen(Qt::black);
        if (item.wrap) {
            // Wrapped text gets the whole row height, measured by rowHeight, minus the item's top
            // offset.
            const QRectF tall(rect.x(), rect.y(), rect.width(),
                              m.px(rowHeight(m, row)) - m.px(item.rect.y()));
            painter.drawText(tall, int(item.alignment) | Qt::TextWordWrap, text);
        } else {
            painter.drawText(rect, int(item.alignment) | Qt::TextSingleLine, text);
        }
    }
}

int BandedReport::pageCount(QPagedPaintDevice &device) const
{
    device.setPageLayout(pageLayout());
    // Vertical DPI is used for both axes.
    Metrics m{&device, device.logicalDpiY() / MmPerInch,
              device.pageLayout().paintRect(QPageLayout::Millimeter).height()};
    return int(paginate(m).size());
}

void BandedReport::paint(QPagedPaintDevice &device, QPointF offsetMm) const
{
    device.setPageLayout(pageLayout());
    const Metrics m{&device, device.logicalDpiY() / MmPerInch,
                    device.pageLayout().paintRect(QPageLayout::Millimeter).height()};
    const QList<Page> pages = paginate(m);
    QPainter painter(&device);
    painter.translate(m.px(offsetMm.x()), m.px(offsetMm.y()));
    for (int p = 0; p < pages.size(); ++p) {
        if (p > 0)
            device.newPage();
        const Page &page = pages.at(p);
        const int pageNo = p + 1;
        // y is counted in millimetres from the top of the paint rectangle.
        double y = 0;
        if (page.reportHeader) {
            // Bands other than detail get row -1, so Field items in them print nothing.
            paintBand(painter, m, reportHeader, y, -1, page, pageNo, int(pages.size()));
            y += reportHeader.height;
        }
        paintBand(painter, m, pageHeader, y, -1, page, pageNo, int(pages.size()));
        y += pageHeader.height;
        for (int r = page.firstRow; r < page.endRow; ++r) {
            paintBand(painter, m, detail, y, r, page, pageNo, int(pages.size()));
            y += rowHeight(m, r);
        }
        if (page.reportFooter)
            paintBand(painter, m, reportFooter, y, -1, page, pageNo, int(pages.size()));
        // The page footer sits at a fixed place at the bottom, however far the rows reached.
        paintBand(painter, m, pageFooter, m.contentHeightMm - pageFooter.height, -1, page,
                  pageNo, int(pages.size()));
    }
}
