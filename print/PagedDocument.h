#pragma once

#include <QPageLayout>
#include <QPointF>
#include <QString>

class QPagedPaintDevice;

// Something printed on pages: one painting serves the preview, the printer and a PDF file.
class PagedDocument
{
public:
    virtual ~PagedDocument() = default;

    // Names the preview ("drpOR_OutOrder") and its window title.
    virtual QString name() const = 0;
    virtual QString title() const = 0;
    // Paper and margins; A4 portrait unless the document says otherwise.
    virtual QPageLayout pageLayout() const = 0;
    // Paints every page on a device set to pageLayout(), shifted by offsetMm millimetres.
    virtual void paint(QPagedPaintDevice &device, QPointF offsetMm = {}) const = 0;

    // How far this computer's printer puts the paper off: applied on paper, never in a PDF.
    QPointF paperOffsetMm;
    // The name a saved PDF is offered under, such as the document number; name() when empty.
    QString fileName;
};
