#pragma once

#include "print/PagedDocument.h"
#include "print/PrintSettings.h"

#include <QList>

class QPainter;

// Product labels on A4 sheets, a grid of labels across and down centred on the page: each
// carries the product name, the code as a Code 128 symbol with its text, and the quantity.
class LabelSheet : public PagedDocument
{
public:
    struct Label
    {
        QString code;
        QString name;
        QString quantity;
    };

    QList<Label> labels;
    modPrint::LabelLayout layout;

    QString name() const override { return QStringLiteral("drpAP_BarcodeLabel"); }
    QString title() const override { return QStringLiteral("Verdalo - 條碼標籤預覽"); }
    QPageLayout pageLayout() const override;
    void paint(QPagedPaintDevice &device, QPointF offsetMm = {}) const override;

    int labelsPerPage() const { return layout.across * layout.down; }
    int pageCount() const;

private:
    void paintLabel(QPainter &painter, const QRectF &rect, double pxPerMm,
                    const Label &label) const;
};
