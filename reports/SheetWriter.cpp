#include "reports/SheetWriter.h"

#include "base/modMain.h"
#include "units/QuantityText.h"

#include <xlsxwriter.h>

#include <QRegularExpression>

namespace {

constexpr int FirstRow = 6; // sheet row 7
const char *const BodyFont = "Arial";
const char *const TitleFont = "標楷體";
constexpr double BodySize = 11;
constexpr double TitleSizes[2] = {18, 16};
constexpr int A4Paper = 9;

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// Excel refuses these in a sheet name, and names longer than 31 characters.
QString sheetName(QString name)
{
    static const QString refused = QStringLiteral("[]:*?/\\");
    for (QChar c : refused)
        name.remove(c);
    name = name.left(31);
    return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

// Width in characters as a spreadsheet counts them: a CJK character takes more than two.
double textWidth(const QString &text)
{
    double width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2.3 : 1.1;
    return width;
}

// A figure as the grid shows it: digits with an optional sign, thousands separators in their
// places and decimals. Dates, catty/tael text and codes with letters are not figures.
struct Figure
{
    double value = 0;
    bool grouped = false;
    int decimals = 0;
};

std::optional<Figure> figure(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^-?(\d{1,3}(,\d{3})+|\d+)(\.\d+)?$)"));
    const QString plain = text.trimmed();
    if (!form.match(plain).hasMatch())
        return std::nullopt;
    const std::optional<double> value = QuantityText::parseNumber(QString(plain).remove(QLatin1Char(',')));
    if (!value)
        return std::nullopt;
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    return Figure{*value, plain.contains(QLatin1Char(',')),
                  point < 0 ? 0 : int(plain.size() - point - 1)};
}

} // namespace

SheetWriter::SheetWriter(const QString &path, const modVBA_Excel::ExportSettings &settings)
    : m_settings(settings)
{
    m_workbook = workbook_new(utf8(path).constData());
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, utf8(sheetName(settings.name)).constData());
}

SheetWriter::~SheetWriter()
{
    if (m_workbook)
        workbook_close(m_workbook);
}

// Outer edges medium, inner lines thin; header cells bold, centred on grey.
lxw_format *SheetWriter::format(const CellStyle &s)
{
    const QString key = QStringLiteral("%1%2%3%4%5%6|%7")
                            .arg(s.top)
                            .arg(s.bottom)
                            .arg(s.left)
                            .arg(s.right)
                            .arg(s.header)
                            .arg(s.alignRight)
                            .arg(s.numberFormat);
    if (lxw_format *known = m_formats.value(key))
        return known;
    lxw_format *f = workbook_add_format(m_workbook);
    format_set_font_name(f, BodyFont);
    format_set_font_size(f, BodySize);
    format_set_top(f, s.top ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_bottom(f, s.bottom ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_left(f, s.left ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_right(f, s.right ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    if (!s.numberFormat.isEmpty())
        format_set_num_format(f, utf8(s.numberFormat).constData());
    if (s.alignRight)
        format_set_align(f, LXW_ALIGN_RIGHT);
    if (s.header) {
        format_set_bold(f);
        if (!s.alignRight)
            format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xC0C0C0);
    }
    m_formats.insert(key, f);
    return f;
}

lxw_format *SheetWriter::plainFormat(const char *font, double size, bool centred)
{
    lxw_format *f = workbook_add_format(m_workbook);
    format_set_font_name(f, font);
    format_set_font_size(f, size);
    if (centred) {
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    }
    return f;
}

// Codes and names are text; so are quantity columns holding catty/tael text, which they do
// whenever the catty is the default unit.
QString SheetWriter::columnFormat(int col, const std::vector<QStringList> &rows) const
{
    const QString text = QStringLiteral("@");
    const bool quantity = m_settings.numberColumns.contains(col);
    if (m_settings.textColumns.contains(col) ||
        (quantity && (modMain::DefaultUnitIsCatty || m_settings.numbersAsText)))
        return text;
    bool any = false;
    bool grouped = false;
    int decimals = 0;
    for (size_t r = 1; r < rows.size(); ++r) { // below the header row
        const QString cell = rows.at(r).value(col);
        const std::optional<Figure> f = figure(cell);
        if (!f && quantity && !cell.trimmed().isEmpty())
            return text;
        if (f) {
            any = true;
            grouped = grouped || f->grouped;
            decimals = qMax(decimals, f->decimals);
        }
    }
    if (!any)
        return {};
    QString code = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        code += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return code;
}

void SheetWriter::writeBlock(const std::vector<QStringList> &rows, int headerRows)
{
    if (!m_sheet || rows.empty())
        return;
    m_columns = int(rows.front().size());
    m_headerRows = headerRows;
    const int lastRow = int(rows.size()) - 1;
    for (int c = 0; c < m_columns; ++c) {
        const QString numberFormat = columnFormat(c, rows);
        for (int r = 0; r <= lastRow; ++r) {
            const QString text = rows.at(size_t(r)).value(c);
            const std::optional<Figure> number =
                r > 0 && numberFormat != QLatin1String("@") ? figure(text) : std::nullopt;
            CellStyle style;
            style.top = r == 0;
            style.bottom = r == lastRow;
            style.left = c == 0;
            style.right = c == m_columns - 1;
            style.header = r < headerRows;
            // Totals in a second header row line up with the figures below them.
            style.alignRight = r > 0 && (m_settings.numberColumns.contains(c) ||
                                         (style.header && number.has_value()));
            if (r > 0)
                style.numberFormat = numberFormat;
            lxw_format *f = format(style);
            if (text.isEmpty())
                worksheet_write_blank(m_sheet, FirstRow + r, lxw_col_t(c), f);
            else if (number)
                worksheet_write_number(m_sheet, FirstRow + r, lxw_col_t(c), number->value, f);
            else
                worksheet_write_string(m_sheet, FirstRow + r, lxw_col_t(c), utf8(text).constData(),
                                       f);
        }
    }
    fitColumns(rows);
}

void SheetWriter::fitColumns(const std::vector<QStringList> &rows)
{
    m_widths.clear();
    for (int c = 0; c < m_columns; ++c) {
        double width = 4;
        for (const QStringList &cells : rows)
            width = qMax(width, textWidth(cells.value(c)) + 2);
        if (m_settings.columnWidths.value(c) > 0)
            width = m_settings.columnWidths.at(c);
        m_widths << width;
        worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
    }
}

// Row 1 the title, row 2 the first caption line unless it repeats the title, rows 3 to 5 the
// others in the sheet's font.
void SheetWriter::writeTitles()
{
    if (!m_sheet || m_columns == 0)
        return;
    const QString title = m_settings.title.isEmpty() ? m_settings.name : m_settings.title;
    const QString second = m_settings.captionLines.value(0);
    const QString texts[2] = {title, second == title ? QString() : second};
    for (int row = 0; row < 2; ++row) {
        lxw_format *f = plainFormat(TitleFont, TitleSizes[row], true);
        worksheet_set_row(m_sheet, lxw_row_t(row), TitleSizes[row] * 1.5, nullptr);
        if (m_columns > 1)
            worksheet_merge_range(m_sheet, lxw_row_t(row), 0, lxw_row_t(row),
                                  lxw_col_t(m_columns - 1), utf8(texts[row]).constData(), f);
        else
            worksheet_write_string(m_sheet, lxw_row_t(row), 0, utf8(texts[row]).constData(), f);
    }
    lxw_format *caption = plainFormat(BodyFont, BodySize, false);
    for (int line = 1; line < m_settings.captionLines.size() && line < 4; ++line)
        worksheet_write_string(m_sheet, lxw_row_t(line + 1), 0,
                               utf8(m_settings.captionLines.at(line)).constData(), caption);
}

int SheetWriter::printedWidth() const
{
    double points = 0;
    for (double width : m_widths)
        points += int(width * 7 + 5) * 0.75; // the spreadsheet's pixels for a width, as points
    return int(points);
}

// A4 with margins that leave the footer room to print; every column on the page's width and
// the headers repeated on every page.
void SheetWriter::setPageLayout()
{
    if (!m_sheet)
        return;
    const modVBA_Excel::PageLayout layout = modVBA_Excel::PageLayoutFor(printedWidth());
    worksheet_set_paper(m_sheet, A4Paper);
    worksheet_set_margins(m_sheet, 0.4, 0.4, 0.6, 0.7); // inches
    if (layout.landscape)
        worksheet_set_landscape(m_sheet);
    else
        worksheet_set_portrait(m_sheet);
    worksheet_fit_to_pages(m_sheet, 1, 0);
    worksheet_center_horizontally(m_sheet);
    if (m_headerRows > 0)
        worksheet_repeat_rows(m_sheet, FirstRow, lxw_row_t(FirstRow + m_headerRows - 1));
    lxw_header_footer_options options = {};
    options.margin = 0.3;
    worksheet_set_footer_opt(m_sheet,
                             "&C第&\"Times New Roman,標準\"&P&\"新細明體,標準\"頁／共"
                             "&\"Times New Roman,標準\"&N&\"新細明體,標準\"頁",
                             &options);
}

int SheetWriter::close()
{
    if (!m_workbook)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    return int(error);
}
