#pragma once

#include <QString>
#include <QStringList>

class PagedDocument;

// A printed document read back as a person would: the text of its PDF, and the symbols a
// scanner finds on its pages rendered at 300 dpi.
namespace PrintedPages {

// pdftotext -layout of the document saved as a PDF; pages are split by form feeds.
QString Text(const PagedDocument &document);
QStringList Pages(const PagedDocument &document);
// The Code 128 symbols zbarimg decodes on the pages, in the order it reports them; equal
// symbols on one page are reported once.
QStringList ScannedCodes(const PagedDocument &document);
// pdftotext -layout of a PDF file.
QString PdfText(const QString &path);

} // namespace PrintedPages
