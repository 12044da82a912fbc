#pragma once

#include "print/PagedDocument.h"

#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QPainter;

// The rows a report is bound to: column names and the cells row by row.
struct ReportRows
{
    QStringList names;
    QVector<QVariant> cells;

    int rowCount() const { return names.isEmpty() ? 0 : int(cells.size() / names.size()); }
    // The column of a name, ignoring case; -1 when there is none.
    int column(const QString &name) const;
    QVariant value(int row, int column) const;
};

// One thing drawn in a band, placed in millimetres from the band's top left corner.
struct ReportItem
{
    enum class Kind { Label, Field, Value, Line, PageNumber, PageSum, ReportSum };

    Kind kind = Kind::Label;
    QString name; // the column of a field or sum, the name of a value label
    QString text; // a label's text; the page number's pattern with %p and %P
    QRectF rect;
    QString family = QStringLiteral("新細明體");
    double pointSize = 11;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString format; // numbers: "#,##0", "\"NT$\"#,##0"
    bool wrap = false; // a field that wraps makes its row taller; others are cut to the column
    bool shrink = false; // text wider than its box is drawn smaller to fit
};

struct ReportBand
{
    double height = 0; // millimetres
    QList<ReportItem> items;
};

// A banded report: a report header on the first page, a page header and footer on every
// page, a detail band per row and a report footer after the last row.
class BandedReport : public PagedDocument
{
public:
    QString reportName;
    QString windowTitle;
    QMarginsF marginsMm{10, 10, 10, 10};
    ReportBand reportHeader;
    ReportBand pageHeader;
    ReportBand detail;
    ReportBand pageFooter;
    ReportBand reportFooter;
    ReportRows rows;

    // Fills a value label; the text is drawn as it is.
    void setValue(const QString &label, const QString &text) { m_values.insert(label, text); }
    QString value(const QString &label) const { return m_values.value(label); }

    QString name() const override { return reportName; }
    QString title() const override { return windowTitle; }
    QPageLayout pageLayout() const override;
    void paint(QPagedPaintDevice &device, QPointF offsetMm = {}) const override;

    // Pages as the device's metrics lay them out.
    int pageCount(QPagedPaintDevice &device) const;

private:
    struct Page
    {
        int firstRow = 0;
        int endRow = 0;
        bool reportHeader = false;
        bool reportFooter = false;
    };
    struct Metrics; // millimetres to device units, and text heights on the device

    QList<Page> paginate(const Metrics &m) const;
    double rowHeight(const Metrics &m, int row) const;
    void paintBand(QPainter &painter, const Metrics &m, const ReportBand &band, double top,
                   int row, const Page &page, int pageNo, int pages) const;
    QString itemText(const ReportItem &item, int row, const Page &page, int pageNo,
                     int pages) const;
    double sum(const QString &column, int first, int end) const;

    QHash<QString, QString> m_values;
};
