#pragma once

#include <QString>

#include <functional>

class PagedDocument;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace modPrint {

// Shows a document in a modal print preview titled with the document's title, from which
// the user prints, sets up the page, zooms or saves a PDF file.
void ShowPreview(const PagedDocument &document, QWidget *parent = nullptr);
// Writes the document to a PDF file (without the paper offset); false when it can't be written.
bool SavePdf(const PagedDocument &document, const QString &path);
// Paints the document for a printer: on paper shifted by the document's paper offset.
void PrintTo(const PagedDocument &document, QPrinter &printer);
// Where the preview offers to save the document's PDF: its file name in the export folder.
QString SuggestedPdfPath(const PagedDocument &document);

// Tests see the document instead of the preview window.
using PreviewResponder = std::function<void(const PagedDocument &document)>;
void SetPreviewResponder(PreviewResponder responder);
// Tests answer the PDF file question; an empty answer cancels.
using PdfPathResponder = std::function<QString(const QString &suggested)>;
void SetPdfPathResponder(PdfPathResponder responder);

} // namespace modPrint
