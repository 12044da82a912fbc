/*
 * Reads a PagedDocument back as a person would, through outside tools. Text and ScannedCodes first
 * save the document as a PDF in a temporary directory, which is removed when the function returns.
 * pdftotext then gives the text, and pdftoppm gives page images that zbarimg reads for symbols. An
 * empty list or text is returned when the PDF cannot be saved.
 */
#include "tests/support/PrintedPages.h"

#include "print/PagedDocument.h"
#include "print/ReportPreview.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace PrintedPages {
namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that takes more than 60 seconds only draws a warning; whatever it wrote so far is
    // still returned.
    if (!process.waitForFinished(60000))
        qWarning() << program << "did not finish";
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString PdfText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

QString Text(const PagedDocument &document)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    if (!modPrint::SavePdf(document, pdf))
        return {};
    return PdfText(pdf);
}

QStringList Pages(const PagedDocument &document)
{
    // pdftotext ends each page with a form feed, so the last split piece is empty or blank and is
    // dropped. A two-page document therefore gives two pages, not three.
    QStringList pages = Text(document).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QStringList ScannedCodes(const PagedDocument &document)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    if (!modPrint::SavePdf(document, pdf))
        return {};
    // The images are named with the prefix "page" and are listed in name order, so the codes
    // follow the order of the pages.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"),
                                     QStringLiteral("-png"), pdf, dir.filePath(QStringLiteral("page"))});
    QStringList images;
    for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        images << dir.filePath(name);
    QStringList codes;
    if (images.isEmpty())
        return codes;
    // All symbol types are turned off and then only Code 128 is turned back on. With --raw each
    // symbol comes as one line with its data alone.
    const QString out = run(QStringLiteral("zbarimg"),
                            QStringList{QStringLiteral("-q"), QStringLiteral("--raw"),
                                        QStringLiteral("-Sdisable"), QStringLiteral("-Scode128.enable")}
                                + images);
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        codes << line.trimmed();
    return codes;
}

} // namespace PrintedPages
