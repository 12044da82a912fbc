// The report engine on its own: number formats, pages with their headers, footers, numbers
// and sums, wrapped text, the paper offset, and label sheets whose symbols scan.
#include "print/BandedReport.h"
#include "print/LabelSheet.h"
#include "print/NumberFormat.h"
#include "print/ReportPreview.h"
#include "tests/support/PrintedPages.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

// Each slot with a _data partner runs once per row that partner adds, reading its columns with
// QFETCH; QTest runs the slots in the order they are declared here.
class tst_ReportEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatNumber_data();
    void formatNumber();
    void pagesRepeatTheirHeadAndSum_data();
    void pagesRepeatTheirHeadAndSum();
    void wrappedTextMakesRowsTaller();
    void offsetMovesThePrint();
    void longValueShrinksIntoItsBox_data();
    void longValueShrinksIntoItsBox();
    void labelsScan_data();
    void labelsScan();
    void labelOnlyCarriesPrintableAscii_data();
    void labelOnlyCarriesPrintableAscii();
    void pdfIsOfferedInTheExportFolder_data();
    void pdfIsOfferedInTheExportFolder();
};

namespace {

using K = ReportItem::Kind;

// Builds one report item. Rectangles are in millimetres within their band, which is what the
// offset and shrink tests measure.
ReportItem item(K kind, const QString &nameOrText, const QRectF &rect,
                const QString &format = {})
{
    ReportItem i;
    i.kind = kind;
    (kind == K::Label || kind == K::PageNumber ? i.text : i.name) = nameOrText;
    i.rect = rect;
    i.format = format;
    return i;
}

// An environment variable set for a scope; an empty value unsets it.
class ScopedEnv
{
public:
    // The old value and whether it was set are read before set() changes anything. The members are
    // initialised in declaration order, so both come from the untouched environment.
    ScopedEnv(const char *name, const QString &value)
        : m_name(name), m_old(qgetenv(name)), m_was(qEnvironmentVariableIsSet(name))
    {
        set(value.toUtf8(), !value.isEmpty());
    }
    // Keeping m_was apart from m_old means a variable that was set but empty is restored as set,
    // and one that was absent is unset again.
    ~ScopedEnv() { set(m_old, m_was); }

private:
    void set(const QByteArray &value, bool isSet)
    {
        if (isSet)
            qputenv(m_name, value);
        else
            qunsetenv(m_name);
    }

    // Not copied, so the name must outlive the object; the tests pass string literals.
    const char *m_name;
    QByteArray m_old;
    bool m_was;
};

// rows of "品項n" with the amount n.
BandedReport numberedRows(int count)
{
    // The report header is printed once, the page header and page footer on every page, and the
    // report footer once at the end. The page footer carries the page number and a per-page sum;
    // the report footer carries the grand sum in quoted currency text.
    BandedReport r;
    r.reportName = QStringLiteral("drpTest");
    r.reportHeader.height = 12;
    r.reportHeader.items << item(K::Label, QStringLiteral("報表開頭"), {0, 0, 60, 8});
    r.pageHeader.height = 8;
    r.pageHeader.items << item(K::Label, QStringLiteral("頁首欄名"), {0, 0, 60, 8});
    r.detail.height = 7;
    r.detail.items << item(K::Field, QStringLiteral("Name"), {0, 0, 60, 7})
                   << item(K::Field, QStringLiteral("Amount"), {100, 0, 40, 7}, "#,##0");
    r.pageFooter.height = 8;
    r.pageFooter.items << item(K::PageNumber, QStringLiteral("第%p頁／共%P頁"), {0, 0, 60, 8})
                       << item(K::PageSum, QStringLiteral("Amount"), {100, 0, 40, 8},
                               QStringLiteral("小計#,##0"));
    r.reportFooter.height = 8;
    r.reportFooter.items << item(K::ReportSum, QStringLiteral("Amount"), {100, 0, 60, 8},
                                 QStringLiteral("\"NT$\"#,##0"));
    r.rows.names = QStringList{QStringLiteral("Name"), QStringLiteral("amount")};
    // Cells are one flat list holding two entries per row, so row r's name sits at index r*2 and
    // its amount at r*2+1.
    for (int n = 1; n <= count; ++n)
        r.rows.cells << QStringLiteral("品項%1").arg(n) << double(n);
    return r;
}

// The numbers after "品項" on a page.
QList<int> itemsOn(const QString &page)
{
    QList<int> numbers;
    // Static, so the pattern is compiled once for all pages.
    static const QRegularExpression name(QStringLiteral("品項(\\d+)"));
    for (auto it = name.globalMatch(page); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// Where pdftotext finds a word, in points; null when it isn't there.
QRectF wordBox(const QString &pdf, const QString &word)
{
    // With -bbox, pdftotext writes each word in an element carrying xMin, yMin, xMax and yMax in
    // points, with y growing down the page. The regex takes only the first occurrence in the whole
    // document.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The word is escaped so characters such as "$" or "." match literally, and the trailing "<"
    // makes it match the whole word rather than a prefix.
    const QRegularExpression re(
        QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">")
        + QRegularExpression::escape(word) + QStringLiteral("<"));
    const QRegularExpressionMatch m = re.match(html);
    // A null rectangle's top-left is (0,0), so wordAt() then returns a null point, which callers
    // check.
    if (!m.hasMatch())
        return {};
    return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                  QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
}

// Its left and top.
QPointF wordAt(const QString &pdf, const QString &word) { return wordBox(pdf, word).topLeft(); }

} // namespace

void tst_ReportEngine::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // The rows cover rounding (12345.5 gives 12,346), a sign dropped when the rounded value is
    // zero (-0.2 gives 0), quoted literal text, optional decimals that vanish when unused, and
    // unquoted text kept around the number.
    QTest::newRow("grouped") << 1234567.0 << "###,##0" << "1,234,567";
    QTest::newRow("rounded") << 12345.5 << "#,##0" << "12,346";
    QTest::newRow("currency") << 12345.0 << "\"NT$\"#,##0" << "NT$12,345";
    QTest::newRow("currency zero") << 0.0 << "\"NT$\"#,##0" << "NT$0";
    QTest::newRow("negative") << -1234.4 << "#,##0" << "-1,234";
    QTest::newRow("negative zero") << -0.2 << "#,##0" << "0";
    QTest::newRow("optional decimals") << 12.5 << "#,##0.##" << "12.5";
    QTest::newRow("no decimals needed") << 35.0 << "#,##0.##" << "35";
    QTest::newRow("fixed decimals") << 3.0 << "0.00" << "3.00";
    QTest::newRow("ungrouped") << 4321.0 << "0" << "4321";
    QTest::newRow("text around") << 7.0 << "共0件" << "共7件";
}

void tst_ReportEngine::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, format);
    QFETCH(QString, text);
    QCOMPARE(modPrint::FormatNumber(value, format), text);
}

void tst_ReportEngine::pagesRepeatTheirHeadAndSum_data()
{
    QTest::addColumn<int>("rows");
    // Even with no rows, at least one page must come out with the header, the footer, subtotal 0
    // and NT$0.
    QTest::newRow("no rows") << 0;
    QTest::newRow("one row") << 1;
    QTest::newRow("three pages") << 90;
}

void tst_ReportEngine::pagesRepeatTheirHeadAndSum()
{
    QFETCH(int, rows);
    const QStringList pages = PrintedPages::Pages(numberedRows(rows));
    QVERIFY(!pages.isEmpty());
    QList<int> all;
    for (int p = 0; p < pages.size(); ++p) {
        const QString &page = pages.at(p);
        // The report header belongs only on the first page, and the NT$ grand total (checked
        // below) only on the last.
        QCOMPARE(page.contains(QStringLiteral("報表開頭")), p == 0);
        QVERIFY(page.contains(QStringLiteral("頁首欄名")));
        QVERIFY2(page.contains(QStringLiteral("第%1頁／共%2頁").arg(p + 1).arg(pages.size())),
                 qPrintable(page));
        const QList<int> numbers = itemsOn(page);
        const int pageSum = std::accumulate(numbers.begin(), numbers.end(), 0);
        // Each subtotal must equal the sum of the item numbers on that page. English locale
        // grouping matches the "#,##0" format, so 1+2+…+45 = 1035 appears as 小計1,035.
        QVERIFY2(page.contains(QStringLiteral("小計") + QLocale(QLocale::English).toString(pageSum)),
                 qPrintable(page));
        QCOMPARE(page.contains(QStringLiteral("NT$")), p == pages.size() - 1);
        all << numbers;
    }
    // Expected is 1..rows. Concatenating each page's numbers must reproduce it exactly, so no row
    // may be lost, repeated or reordered at a page break.
    QList<int> expected(rows);
    std::iota(expected.begin(), expected.end(), 1);
    QCOMPARE(all, expected); // every row once, in order
    // The grand total is n(n+1)/2; with 90 rows that is 4095, printed as NT$4,095.
    QVERIFY(pages.last().contains(
        QStringLiteral("NT$") + QLocale(QLocale::English).toString(rows * (rows + 1) / 2)));
    if (rows == 90)
        QCOMPARE(pages.size(), 3);
}

void tst_ReportEngine::wrappedTextMakesRowsTaller()
{
    BandedReport report = numberedRows(30);
    const QString longName = QStringLiteral("很長的品名會換行到下一行繼續印出直到印完為止的文字");
    // Only the name cells are replaced. The row index is appended so the last row's tail can be
    // found in the text below.
    for (int r = 0; r < 30; ++r)
        report.rows.cells[r * 2] = longName + QString::number(r);
    QTemporaryDir dir;
    QPdfWriter plain(dir.filePath(QStringLiteral("a.pdf")));
    // This is the page count while the long names are cut to one line; with wrap on, taller rows
    // must push the report onto more pages.
    const int cutPages = report.pageCount(plain);
    report.detail.items[0].wrap = true;
    QPdfWriter wrapped(dir.filePath(QStringLiteral("b.pdf")));
    QVERIFY(report.pageCount(wrapped) > cutPages);
    const QString text = PrintedPages::Text(report);
    // The string is the end of the long name followed by the last row's index, so it appears only
    // if the wrapped continuation lines are printed.
    QVERIFY(text.contains(QStringLiteral("完為止的文字29"))); // the wrapped rest is printed
}

void tst_ReportEngine::offsetMovesThePrint()
{
    const BandedReport report = numberedRows(1);
    QTemporaryDir dir;
    const QString still = dir.filePath(QStringLiteral("still.pdf"));
    const QString moved = dir.filePath(QStringLiteral("moved.pdf"));
    {
        QPdfWriter writer(still);
        report.paint(writer);
        QPdfWriter shifted(moved);
        report.paint(shifted, QPointF(5, -3));
    }
    const QPointF a = wordAt(still, QStringLiteral("報表開頭"));
    const QPointF b = wordAt(moved, QStringLiteral("報表開頭"));
    QVERIFY(!a.isNull() && !b.isNull());
    // 72 points per inch and 25.4 mm per inch give about 2.835 points per mm. The offset (5, -3)
    // mm should therefore move the word 14.17 points right and 8.50 points up, within 0.5 points.
    const double pointsPerMm = 72 / 25.4;
    QVERIFY2(qAbs(b.x() - a.x() - 5 * pointsPerMm) < 0.5, qPrintable(QString::number(b.x() - a.x())));
    QVERIFY(qAbs(b.y() - a.y() + 3 * pointsPerMm) < 0.5);
}

void tst_ReportEngine::longValueShrinksIntoItsBox_data()
{
    const QString longText = QStringLiteral("臺中市").repeated(10);
    // 11 * 25.4 / 72 is about 3.88 mm. Three characters are therefore about 11.6 mm wide, and
    // thirty unshrunk characters about 116 mm, far wider than the 60 mm box.
    const double em = 11 * 25.4 / 72; // a CJK character at 11 points, in millimetres
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<double>("widthMm");
    QTest::newRow("short text keeps its size") << "臺中市" << true << 3 * em;
    QTest::newRow("long text fills its box") << longText << true << 60.0;
    QTest::newRow("long text without shrinking") << longText << false << 30 * em;
}

void tst_ReportEngine::longValueShrinksIntoItsBox()
{
    QFETCH(QString, text);
    QFETCH(bool, shrink);
    QFETCH(double, widthMm);
    BandedReport report;
    // A Value item takes its text from setValue() rather than from rows. Its box starts 20 mm from
    // the left and is 60 mm wide.
    ReportItem value = item(K::Value, QStringLiteral("lblAddress"), {20, 0, 60, 8});
    value.shrink = shrink;
    report.reportHeader.height = 8;
    report.reportHeader.items << value;
    report.setValue(QStringLiteral("lblAddress"), text);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("value.pdf"));
    QVERIFY(modPrint::SavePdf(report, pdf));
    // The CJK text has no spaces, so pdftotext reports the whole string as one word and its box
    // spans the printed width.
    const QRectF box = wordBox(pdf, text);
    const double pointsPerMm = 72 / 25.4;
    QVERIFY2(qAbs(box.width() / pointsPerMm - widthMm) < 1.5,
             qPrintable(QString::number(box.width() / pointsPerMm)));
    // Because the box starts at 20 mm, the expected 30 mm implies a 10 mm left margin.
    QVERIFY(qAbs(box.left() / pointsPerMm - 30) < 0.5); // the page margin and the box's left
}

void tst_ReportEngine::labelsScan_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("across");
    QTest::addColumn<int>("down");
    // Three codes fit one 3×8 sheet. Five codes on 2×2 sheets of four need two sheets, and the
    // codes mix lowercase letters, digits and punctuation.
    QTest::newRow("short codes, one sheet") << QStringList{"P001", "A9", "ZZZZ"} << 3 << 8;
    QTest::newRow("mixed symbols over sheets")
        << QStringList{"ab-12", "0042", "X/7.5", "LONGCODE12", "P002"} << 2 << 2;
}

void tst_ReportEngine::labelsScan()
{
    QFETCH(QStringList, codes);
    QFETCH(int, across);
    QFETCH(int, down);
    LabelSheet sheet;
    sheet.layout.across = across;
    sheet.layout.down = down;
    for (const QString &code : codes)
        sheet.labels << LabelSheet::Label{code, QStringLiteral("品名") + code, QStringLiteral("1 箱")};
    // The order in which symbols are scanned is not tied to print order, so both lists are sorted
    // before comparing.
    QStringList scanned = PrintedPages::ScannedCodes(sheet);
    scanned.sort();
    codes.sort();
    QCOMPARE(scanned, codes);
    const QStringList pages = PrintedPages::Pages(sheet);
    // One rendered page must correspond to each sheet the layout counts.
    QCOMPARE(pages.size(), sheet.pageCount());
    const QString text = pages.join(QLatin1Char('\n'));
    for (const QString &code : codes)
        QVERIFY2(text.contains(QStringLiteral("品名") + code), qPrintable(code));
}

void tst_ReportEngine::labelOnlyCarriesPrintableAscii_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("scans");
    // Space (0x20) and tilde (0x7E) are the two ends of printable ASCII, so they must scan. Tab
    // (0x09) and DEL (0x7F) fall just outside that range, and é and the CJK character lie beyond
    // ASCII.
    QTest::newRow("space and tilde") << "A ~1" << true;
    QTest::newRow("accented letter") << "é002" << false;
    QTest::newRow("Chinese") << "菜001" << false;
    QTest::newRow("tab") << "P\t01" << false;
    QTest::newRow("delete") << "P01\x7f" << false;
}

// A symbol that would scan as another code is worse than none: such a label says so instead.
void tst_ReportEngine::labelOnlyCarriesPrintableAscii()
{
    QFETCH(QString, code);
    QFETCH(bool, scans);
    LabelSheet sheet;
    sheet.labels << LabelSheet::Label{code, QStringLiteral("品名"), QStringLiteral("1 箱")};
    // An unencodable code yields no scanned symbol at all, and the marker text 無法編碼 is printed in
    // its place.
    QCOMPARE(PrintedPages::ScannedCodes(sheet), scans ? QStringList{code} : QStringList());
    QCOMPARE(PrintedPages::Text(sheet).contains(QStringLiteral("無法編碼")), !scans);
}

void tst_ReportEngine::pdfIsOfferedInTheExportFolder_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("exportFolderSet");
    QTest::addColumn<QString>("offered"); // under the export folder
    QTest::newRow("the number") << "Q26C00112001" << true << "Q26C00112001.pdf";
    QTest::newRow("no number: the report's name") << "" << true << "drpTest.pdf";
    // A number made only of spaces counts as missing and falls back to reportName, which
    // numberedRows() sets.
    QTest::newRow("blank number") << "  " << true << "drpTest.pdf";
    QTest::newRow("characters no file name holds")
        << "Q26A/\\:*?\"<>|\t1" << true << "Q26A__________1.pdf";
    QTest::newRow("apostrophe kept") << "Q26O'K112001" << true << "Q26O'K112001.pdf";
    // With the export variable unset, the folder defaults to one under Documents in HOME.
    QTest::newRow("Verdalo in the user's documents") << "K1" << false << "K1.pdf";
}

void tst_ReportEngine::pdfIsOfferedInTheExportFolder()
{
    QFETCH(QString, fileName);
    QFETCH(bool, exportFolderSet);
    QFETCH(QString, offered);
    QTemporaryDir dir;
    const QString folder = exportFolderSet ? dir.filePath(QStringLiteral("匯出"))
                                           : dir.filePath(QStringLiteral("Documents/Verdalo"));
    // HOME and XDG_CONFIG_HOME point into the temporary directory, so the default folder and any
    // configuration lookup resolve there. The destructors restore the variables in reverse order
    // even when a QCOMPARE fails and returns early.
    const ScopedEnv home("HOME", dir.path());
    const ScopedEnv config("XDG_CONFIG_HOME", dir.filePath(QStringLiteral(".config")));
    // An empty QString makes ScopedEnv unset the variable, so the default case sees it absent
    // rather than set to empty.
    const ScopedEnv exports("VERDALO_EXPORT_DIR", exportFolderSet ? folder : QString());
    BandedReport report = numberedRows(1);
    report.fileName = fileName;
    QCOMPARE(modPrint::SuggestedPdfPath(report), QDir(folder).filePath(offered));
    // The temporary directory starts empty, so this passes only if SuggestedPdfPath() creates the
    // folder it offers.
    QVERIFY(QFileInfo(folder).isDir()); // the save dialog opens there
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_ReportEngine)
#include "tst_reportengine.moc"
