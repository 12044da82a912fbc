/*
 * Shows, prints and saves PagedDocuments. ShowPreview hands the document to a test responder when
 * one is set. Otherwise it opens a modal preview on a high-resolution printer, sending every page
 * request through PrintTo, and adds a toolbar action that asks for a path (from a test responder
 * or a file dialog) and writes the PDF with SavePdf. Both responders live in function-local
 * statics that the Set functions replace.
 */
#include "print/ReportPreview.h"

#include "base/ExportFolder.h"
#include "base/MsgBox.h"
#include "print/PagedDocument.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolBar>

namespace modPrint {
namespace {

PreviewResponder &previewResponder()
{
    static PreviewResponder responder;
    return responder;
}

PdfPathResponder &pdfPathResponder()
{
    static PdfPathResponder responder;
    return responder;
}

QString askPdfPath(const PagedDocument &document, QWidget *parent)
{
    const QString suggested = SuggestedPdfPath(document);
    // A set responder replaces the dialog entirely, and an empty answer from it cancels the save
    // in the caller.
    if (pdfPathResponder())
        return pdfPathResponder()(suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("另存PDF檔"), suggested,
                                        QStringLiteral("PDF 檔案 (*.pdf)"));
}

void savePdfFromPreview(const PagedDocument &document, QWidget *parent)
{
    QString path = askPdfPath(document, parent);
    if (path.isEmpty())
        return;
    // Case is ignored, so "bill.PDF" stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!SavePdf(document, path))
        modUI::MsgBox(QStringLiteral("無法儲存檔案：") + path, modUI::Exclamation,
                      QStringLiteral("另存PDF檔"));
}

} // namespace

void SetPreviewResponder(PreviewResponder responder)
{
    previewResponder() = std::move(responder);
}

void SetPdfPathResponder(PdfPathResponder responder)
{
    pdfPathResponder() = std::move(responder);
}

QString SuggestedPdfPath(const PagedDocument &document)
{
    // A party code may hold characters no file name can.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    // Each unsafe character becomes an underscore before trimming, so "A/B:1" gives "A_B_1". A
    // name left empty falls back to name().
    QString name = QString(document.fileName).replace(unsafe, QStringLiteral("_")).trimmed();
    if (name.isEmpty())
        name = document.name();
    return QDir(modSystem::ExportFolder()).filePath(name + QStringLiteral(".pdf"));
}

bool SavePdf(const PagedDocument &document, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Verdalo"));
    writer.setTitle(document.title());
    // A layout the writer refuses ends the save before anything is painted.
    if (!writer.setPageLayout(document.pageLayout()))
        return false;
    document.paint(writer);
    // Success is judged only by the file having bytes once painting returns.
    return QFileInfo(path).size() > 0;
}

void PrintTo(const PagedDocument &document, QPrinter &printer)
{
    // Only native output counts as paper, so a printer set to write a PDF gets no offset.
    const bool onPaper = printer.outputFormat() == QPrinter::NativeFormat;
    document.paint(printer, onPaper ? document.paperOffsetMm : QPointF());
}

void ShowPreview(const PagedDocument &document, QWidget *parent)
{
    if (previewResponder()) {
        previewResponder()(document);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(document.pageLayout());
    printer.setDocName(document.title());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(document.name());
    dialog.setWindowTitle(document.title());
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *target) { PrintTo(document, *target); });
    // Without a toolbar in the dialog, the preview offers no PDF save.
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        QAction *save = toolBar->addAction(QStringLiteral("另存PDF"));
        save->setObjectName(QStringLiteral("actSavePdf"));
        save->setToolTip(QStringLiteral("將此文件另存為PDF檔"));
        QObject::connect(save, &QAction::triggered, &dialog,
                         [&document, &dialog] { savePdfFromPreview(document, &dialog); });
    }
    // A page's height where the screen has it, and never more than the screen (1024×768 too).
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 900, 960);
    // With all of a 1024×768 screen available, this gives 900×728.
    dialog.resize(qMin(900, screen.width() - 20), qMin(960, screen.height() - 40));
    dialog.exec();
}

} // namespace modPrint
