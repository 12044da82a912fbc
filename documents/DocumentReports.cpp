/*
 * Builds printable banded reports for four kinds of document. Layout places labels, bound values,
 * data fields and rules on the report's bands, with positions in millimetres. Command gives the
 * statement whose rows fill the detail band, with the order number as its one parameter. Fill
 * opens the shared connection, copies every row into the report and sets the header values by
 * label name. Print fills a report and passes it to the preview. The customer order and the
 * stock-in note share numberedReport and differ only in their columns, while the quote and the
 * delivery note each have their own layout function.
 */
#include "documents/DocumentReports.h"

#include "base/DbError.h"
#include "data/Recordset.h"
#include "data/modConn.h"
#include "print/PrintSettings.h"
#include "print/ReportPreview.h"

namespace DocumentReports {
namespace {

using K = ReportItem::Kind;

// 600 twips in millimetres: with 1440 twips and 25.4 mm to the inch, this is about 10.58 mm.
constexpr double Twips600 = 600.0 / 1440 * 25.4; // the order's and stock-in's page margins

// A column: its head in the page header and its field in the detail band.
struct Column
{
    const char *head;
    const char *field;
    // x and width are in millimetres. An empty format and wrap false are copied onto the detail
    // field as they are.
    double x;
    double width;
    Qt::Alignment align = Qt::AlignLeft;
    const char *format = "";
    bool wrap = false;
};

// Label and PageNumber items keep the string as printed text; every other kind keeps it as the
// name used to look up its value or field. Vertical centring is always added to the given
// alignment.
ReportItem item(K kind, const QString &nameOrText, QRectF rect, double pt = 11,
                Qt::Alignment align = Qt::AlignLeft)
{
    ReportItem i;
    i.kind = kind;
    (kind == K::Label || kind == K::PageNumber ? i.text : i.name) = nameOrText;
    i.rect = rect;
    i.pointSize = pt;
    i.alignment = align | Qt::AlignVCenter;
    return i;
}

// A rule from x 0 across the given width, with zero height.
ReportItem line(double y, double width) { return item(K::Line, {}, QRectF(0, y, width, 0)); }

// An 11 mm high title, centred, bold, at 20 pt.
ReportItem title(const QString &text, double y, double width)
{
    ReportItem t = item(K::Label, text, QRectF(0, y, width, 11), 20, Qt::AlignHCenter);
    t.family = QStringLiteral("標楷體");
    t.bold = true;
    return t;
}

ReportItem companyLine(double width)
{
    ReportItem c = item(K::Value, QStringLiteral("lblCompanyName"), QRectF(0, 0, width, 9), 15,
                        Qt::AlignHCenter);
    c.family = QStringLiteral("標楷體");
    return c;
}

// A caption and the value label after it.
void captioned(ReportBand &band, const QString &caption, const QString &label, double x,
               double y, double width)
{
    // The caption is always 24 mm wide and the value fills the rest. For example, width 80 at x 0
    // gives a 56 mm value starting at 24.
    band.items << item(K::Label, caption, QRectF(x, y, 24, 7));
    band.items << item(K::Value, label, QRectF(x + 24, y, width - 24, 7));
}

// Column heads between two lines, and the detail band's fields.
void addColumns(ReportBand &heads, double headTop, BandedReport &report,
                const QList<Column> &columns, double width)
{
    // Each column adds a heading to heads and a field to the detail band at the same x and width,
    // so the headings line up over the values. Right-aligned fields and ProductID are set in
    // Arial.
    heads.items << line(headTop + 0.5, width);
    for (const Column &c : columns) {
        heads.items << item(K::Label, QString::fromUtf8(c.head),
                            QRectF(c.x, headTop + 1, c.width, 7), 11, c.align);
        ReportItem f = item(K::Field, QLatin1String(c.field), QRectF(c.x, 0.5, c.width, 6),
                            10.5, c.align);
        f.format = QString::fromUtf8(c.format);
        f.wrap = c.wrap;
        if (c.align.testFlag(Qt::AlignRight) || QByteArray(c.field) == "ProductID")
            f.family = QStringLiteral("Arial");
        report.detail.items << f;
    }
    // The headings sit between rules at headTop + 0.5 and headTop + 8.5, so the band is headTop +
    // 9 high; for headTop 44 that gives 53 mm. Each detail row is 7 mm high.
    heads.items << line(headTop + 8.5, width);
    heads.height = headTop + 9;
    report.detail.height = 7;
}

ReportItem pageNumber(double y, double width)
{
    // The page number sits in a 7 mm centred line at 10 pt.
    return item(K::PageNumber, QStringLiteral("第%p頁／共%P頁"), QRectF(0, y, width, 7), 10,
                Qt::AlignHCenter);
}

// The order and the stock-in note: heading once, numbered pages.
BandedReport numberedReport(const char *heading, const char *partyCaption,
                            const QList<Column> &columns)
{
    // Equal margins of about 10.58 mm leave a width of 210 − 2 × 10.58 ≈ 188.83 mm, which the
    // stock-in footer's 188.8 mm rules follow.
    BandedReport r;
    r.marginsMm = QMarginsF(Twips600, Twips600, Twips600, Twips600);
    const double w = 210 - 2 * Twips600;
    r.reportHeader.height = 38;
    r.reportHeader.items << companyLine(w) << title(QString::fromUtf8(heading), 9, w);
    captioned(r.reportHeader, QStringLiteral("單據代碼："), QStringLiteral("lblOrderID"), 0, 22,
              80);
    captioned(r.reportHeader, QStringLiteral("單據日期："), QStringLiteral("lblOrderDate"), 120,
              22, 68);
    // The party value is named lblSupplierID for both users of this layout, and Fill fills it with
    // the party id for both.
    captioned(r.reportHeader, QString::fromUtf8(partyCaption), QStringLiteral("lblSupplierID"),
              0, 30, 44);
    r.reportHeader.items << item(K::Value, QStringLiteral("lblCustomerName"),
                                 QRectF(46, 30, 100, 7));
    addColumns(r.pageHeader, 0, r, columns, w);
    r.pageFooter.height = 10;
    r.pageFooter.items << line(1, w) << pageNumber(2, w);
    return r;
}

BandedReport quoteLayout()
{
    // The quote uses a fixed 190 mm width with the report's own margins. Its header appears once,
    // and the column headings sit in the page header.
    BandedReport r;
    const double w = 190;
    r.reportHeader.height = 38;
    r.reportHeader.items << companyLine(w) << title(QStringLiteral("報價單"), 9, w);
    captioned(r.reportHeader, QStringLiteral("單據代碼："), QStringLiteral("lblOrderID"), 0, 22,
              110);
    captioned(r.reportHeader, QStringLiteral("單據日期："), QStringLiteral("lblOrderDate"), 122,
              22, 68);
    captioned(r.reportHeader, QStringLiteral("客戶名稱："), QStringLiteral("lblCustomerName"),
              0, 30, 110);
    addColumns(r.pageHeader, 0, r,
               {{"產品代碼", "ProductID", 0, 30},
                {"產品名稱", "ProductName", 32, 90, Qt::AlignLeft, "", true},
                {"單位", "MeasurementUnitName", 124, 24},
                {"單價", "Price", 150, 40, Qt::AlignRight, "#,##0.##"}},
               w);
    r.pageFooter.height = 9;
    r.pageFooter.items << item(K::Label, QStringLiteral("本頁小計金額："), QRectF(110, 1, 40, 7));
    r.reportFooter.height = 11;
    r.reportFooter.items << line(1, w)
                         << item(K::Label, QStringLiteral("總計金額："), QRectF(110, 2, 40, 7))
                         << item(K::Value, QStringLiteral("lblTotalAmount"),
                                 QRectF(150, 2, 40, 7), 11, Qt::AlignRight);
    return r;
}

BandedReport outOrderLayout()
{
    BandedReport r;
    const double w = 190;
    ReportBand &head = r.pageHeader;
    // The whole head, including the address, is in the page header, so it repeats on every page.
    head.items << companyLine(w) << title(QStringLiteral("送貨單"), 9, w);
    captioned(head, QStringLiteral("單據代碼："), QStringLiteral("lblOrderID"), 0, 22, 110);
    captioned(head, QStringLiteral("單據日期："), QStringLiteral("lblOrderDate"), 122, 22, 68);
    captioned(head, QStringLiteral("客戶名稱："), QStringLiteral("lblCustomerName"), 0, 29, 110);
    captioned(head, QStringLiteral("客戶地址："), QStringLiteral("lblCustomerAddress"), 0, 36, w);
    head.items.last().shrink = true; // a long address is drawn smaller, never cut
    // The columns start at 44 mm, just below the address row, which ends at 36 + 7 = 43 mm.
    addColumns(head, 44, r,
               {{"產品名稱", "ProductName", 0, 58, Qt::AlignLeft, "", true},
                {"數量", "FinalQty", 60, 22, Qt::AlignRight},
                {"單位", "MeasurementUnitName", 85, 16},
                {"單價", "Price", 102, 22, Qt::AlignRight, "#,##0.##"},
                {"小計金額", "Amount", 126, 28, Qt::AlignRight, "#,##0"},
                {"單據備註", "OrderItemNote", 157, 33, Qt::AlignLeft, "", true}},
               w);
    r.pageFooter.height = 10;
    // The Amount field is summed for each page in the footer and for the whole report in the
    // report footer, in the same column.
    ReportItem pageSum = item(K::PageSum, QStringLiteral("Amount"), QRectF(126, 1, 28, 7), 11,
                              Qt::AlignRight);
    pageSum.format = QStringLiteral("#,##0");
    pageSum.family = QStringLiteral("Arial");
    r.pageFooter.items << item(K::Label, QStringLiteral("本頁小計金額："), QRectF(96, 1, 30, 7))
                       << pageSum << pageNumber(1, 60);
    r.reportFooter.height = 26;
    ReportItem total = item(K::ReportSum, QStringLiteral("Amount"), QRectF(116, 2, 38, 7), 12,
                            Qt::AlignRight);
    total.format = QStringLiteral("\"NT$\"#,##0");
    total.family = QStringLiteral("Arial");
    total.bold = true;
    r.reportFooter.items << line(1, w)
                         << item(K::Label, QStringLiteral("總計金額："), QRectF(96, 2, 30, 7))
                         << total;
    // The receiver signs here, so a signed note shows who took the goods.
    r.reportFooter.items << item(K::Label, QStringLiteral("簽收人："), QRectF(112, 16, 18, 7))
                         << item(K::Line, {}, QRectF(130, 22, w - 130, 0));
    return r;
}

} // namespace

// Each statement takes the order number as its only positional parameter. A kind outside the
// switch gets an empty statement.
QString Command(Kind kind)
{
    switch (kind) {
    case Kind::CustomerQuote:
        return QStringLiteral("SELECT * FROM VOR_CustomerQuote WHERE (OrderID = ?)");
    case Kind::CustomerOrder:
        return QStringLiteral("SELECT *, dbo.GetFinalQty(Qty, MeasurementUnitID) AS FinalQty  "
                              "FROM VOR_CustomerOrder WHERE (OrderID = ?)");
    case Kind::InStock:
        return QStringLiteral("SELECT *, dbo.GetFinalQty(Qty,  MeasurementUnitID) AS FinalQty, "
                              "dbo.Format(Amount, '###,##0') AS AmountFr "
                              "FROM VOR_InStock WHERE (OrderID = ?)");
    case Kind::OutOrder:
        return QStringLiteral("SELECT *, dbo.GetFinalQty(Qty, MeasurementUnitID) AS FinalQty  "
                              "FROM VOR_OutOrder WHERE (OrderID = ?)");
    }
    return {};
}

// Builds the kind's layout, then gives it a report name and a preview window title. A kind outside
// the switch gives a default report.
BandedReport Layout(Kind kind)
{
    BandedReport r;
    switch (kind) {
    case Kind::CustomerQuote:
        r = quoteLayout();
        r.reportName = QStringLiteral("drpOR_CustomerQuote");
        r.windowTitle = QStringLiteral("Verdalo - 出貨單預覽");
        break;
    case Kind::CustomerOrder:
        r = numberedReport("客戶訂購單", "客戶名稱：",
                           {{"產品代碼", "ProductID", 0, 30},
                            {"產品名稱", "ProductName", 32, 90, Qt::AlignLeft, "", true},
                            {"數量", "FinalQty", 124, 30, Qt::AlignRight},
                            {"單位", "MeasurementUnitName", 158, 30}});
        r.reportName = QStringLiteral("drpOR_CustomerOrder");
        r.windowTitle = QStringLiteral("Verdalo - 訂購單預覽");
        break;
    case Kind::InStock:
        r = numberedReport("入庫單", "廠商名稱：",
                           {{"產品代碼", "ProductID", 0, 22},
                            {"產品名稱", "ProductName", 23, 44, Qt::AlignLeft, "", true},
                            {"數量", "FinalQty", 68, 20, Qt::AlignRight},
                            {"單位", "MeasurementUnitName", 90, 14},
                            {"成本", "Cost", 104, 20, Qt::AlignRight, "#,##0.##"},
                            {"小計金額", "AmountFr", 125, 25, Qt::AlignRight},
                            {"單據備註", "OrderItemNote", 152, 36, Qt::AlignLeft, "", true}});
        // The stock-in total sums Amount under the AmountFr column, at x 125 and 25 mm wide,
        // between rules at 1 and 10 mm.
        r.reportFooter.height = 12;
        r.reportFooter.items << line(1, 188.8)
                             << item(K::Label, QStringLiteral("總計金額："), QRectF(96, 2, 28, 7));
        r.reportFooter.items << item(K::ReportSum, QStringLiteral("Amount"),
                                     QRectF(125, 2, 25, 7), 11, Qt::AlignRight);
        r.reportFooter.items.last().format = QStringLiteral("#,##0");
        r.reportFooter.items.last().family = QStringLiteral("Arial");
        r.reportFooter.items << line(10, 188.8);
        r.reportName = QStringLiteral("drpOR_InStock");
        r.windowTitle = QStringLiteral("Verdalo - 入庫單預覽");
        break;
    case Kind::OutOrder:
        r = outOrderLayout();
        r.reportName = QStringLiteral("drpOR_OutOrder");
        r.windowTitle = QStringLiteral("Verdalo - 出貨單預覽");
        break;
    }
    return r;
}

// Throws when the connection cannot open. Otherwise the field names are stored once and the cells
// row by row in one flat list; with 3 rows of 5 fields there are 15 cells, and cell (r, c) is at r
// × 5 + c.
BandedReport Fill(Kind kind, const QString &orderID, const HeadValues &values)
{
    BandedReport report = Layout(kind);
    if (!modConn::OpenConnection()) // a report of nothing is never shown
        throw DbError(DbError::ServerUnreachable, QStringLiteral("無法開啟資料庫"),
                      QStringLiteral("DocumentReports"));
    // Releases the connection when Fill returns or throws.
    const modConn::ConnectionRelease release;
    Recordset rs;
    rs.open(Command(kind), QVariantList{orderID}, modConn::SharedConnection());
    for (int c = 0; c < rs.fieldCount(); ++c)
        report.rows.names << rs.fieldName(c);
    report.rows.cells.reserve(rs.recordCount() * rs.fieldCount());
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            report.rows.cells << rs.value(c);
    rs.close();
    report.setValue(QStringLiteral("lblCompanyName"), values.companyName);
    report.setValue(QStringLiteral("lblOrderDate"), values.orderDate);
    report.setValue(QStringLiteral("lblCustomerName"), values.partyName);
    report.setValue(QStringLiteral("lblOrderID"), values.orderID);
    // Only the numbered layouts have an lblSupplierID value.
    if (kind == Kind::CustomerOrder || kind == Kind::InStock)
        report.setValue(QStringLiteral("lblSupplierID"), values.partyID);
    // Only the delivery note has an address value.
    if (kind == Kind::OutOrder)
        report.setValue(QStringLiteral("lblCustomerAddress"), values.address);
    report.paperOffsetMm = modPrint::DocumentPaperOffset();
    report.fileName = orderID; // a saved PDF is found by its number
    return report;
}

// An error thrown by Fill reaches the caller before any preview is shown.
void Print(Kind kind, const QString &orderID, const HeadValues &values, QWidget *parent)
{
    const BandedReport report = Fill(kind, orderID, values);
    modPrint::ShowPreview(report, parent);
}

} // namespace DocumentReports
