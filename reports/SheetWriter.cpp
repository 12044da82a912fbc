#include "reports/SheetWriter.h"

#include "base/modMain.h"
#include "units/QuantityText.h"

#include <xlsxwriter.h>

#include <QFileInfo>

#include <charconv>
#include <optional>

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

// The form -?(d{1,3}(,ddd)+|d+)(.d+)? read by hand: it is tried on every exported cell.
std::optional<Figure> figure(QStringView text)
{
    text = text.trimmed();
    char digits[64];
    qsizetype used = 0;
    qsizetype at = 0;
    auto take = [&](QChar c) {
        if (used < qsizetype(sizeof digits))
            digits[used] = char(c.unicode());
        ++used;
    };
    auto isDigit = [&](qsizetype i) {
        return i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
    };
    if (at < text.size() && text.at(at) == QLatin1Char('-'))
        take(text.at(at++));
    qsizetype run = 0;
    for (; isDigit(at); ++at, ++run)
        take(text.at(at));
    if (run == 0)
        return std::nullopt;
    Figure f;
    while (at < text.size() && text.at(at) == QLatin1Char(',')) {
        if ((!f.grouped && run > 3) || !isDigit(at + 1) || !isDigit(at + 2) || !isDigit(at + 3) ||
            isDigit(at + 4))
            return std::nullopt;
        f.grouped = true;
        for (int i = 1; i <= 3; ++i)
            take(text.at(at + i));
        at += 4;
    }
    if (at < text.size() && text.at(at) == QLatin1Char('.')) {
        take(text.at(at++));
        for (; isDigit(at); ++at, ++f.decimals)
            take(text.at(at));
        if (f.decimals == 0)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    if (used > qsizetype(sizeof digits)) { // too long for the buffer: rare, read it slowly
        const std::optional<double> value =
            QuantityText::parseNumber(text.toString().remove(QLatin1Char(',')));
        if (!value)
            return std::nullopt;
        f.value = *value;
        return f;
    }
    const std::from_chars_result read = std::from_chars(digits, digits + used, f.value);
    if (read.ec != std::errc())
        return std::nullopt;
    return f;
}

} // namespace

SheetWriter::SheetWriter(const QString &path, const modVBA_Excel::ExportSettings &settings,
                         int sheetRows)
    : m_settings(settings), m_rowFileFolder(utf8(QFileInfo(path).absolutePath())),
      m_sheetRows(sheetRows)
{
    // Constant memory: each row goes to a file beside the workbook once the next one starts.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_rowFileFolder.data();
    m_workbook = workbook_new_opt(utf8(path).constData(), &options);
    if (m_workbook)
        m_sheet = workbook_add_worksheet(m_workbook, utf8(sheetName(settings.name)).constData());
}

SheetWriter::~SheetWriter()
{
    if (m_workbook)
        workbook_close(m_workbook);
}

int SheetWriter::CellStyle::bits() const
{
    return int(top) | int(bottom) << 1 | int(left) << 2 | int(right) << 3 | int(header) << 4 |
           int(alignRight) << 5;
}

// Outer edges medium, inner lines thin; header cells bold, centred on grey.
lxw_format *SheetWriter::format(Column &column, const CellStyle &s)
{
    lxw_format *&known = column.formats[size_t(s.bits())];
    if (known)
        return known;
    const QString numberFormat = s.top ? QString() : column.numberFormat; // row 7: headers
    const QString key = QString::number(s.bits()) + QLatin1Char('|') + numberFormat;
    known = m_formats.value(key);
    if (known)
        return known;
    lxw_format *f = workbook_add_format(m_workbook);
    format_set_font_name(f, BodyFont);
    format_set_font_size(f, BodySize);
    format_set_top(f, s.top ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_bottom(f, s.bottom ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_left(f, s.left ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_right(f, s.right ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    if (!numberFormat.isEmpty())
        format_set_num_format(f, utf8(numberFormat).constData());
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
    known = f;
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

// Each column's number format and width, in one reading of the block. Codes and names are
// text; so are quantity columns holding catty/tael text, which they do whenever the catty is
// the default unit. Figures take the grid's grouping and decimals.
void SheetWriter::layOutColumns(const SheetBlock &block)
{
    struct Reading
    {
        bool text = false, any = false, grouped = false;
        int decimals = 0;
    };
    std::vector<Reading> readings(size_t(block.columns));
    m_columns.assign(size_t(block.columns), Column());
    for (int c = 0; c < block.columns; ++c) {
        m_columns[size_t(c)].quantity = m_settings.numberColumns.contains(c);
        readings[size_t(c)].text = m_settings.textColumns.contains(c) ||
                                   (m_columns[size_t(c)].quantity &&
                                    (modMain::DefaultUnitIsCatty || m_settings.numbersAsText));
    }
    for (int r = 0; r < block.rows; ++r) {
        for (int c = 0; c < block.columns; ++c) {
            const QString cell = block.text(r, c);
            Column &column = m_columns[size_t(c)];
            column.width = qMax(column.width, textWidth(cell) + 2);
            Reading &reading = readings[size_t(c)];
            if (r == 0 || reading.text) // below the header row
                continue;
            const std::optional<Figure> f = figure(cell);
            if (!f && column.quantity && !cell.trimmed().isEmpty())
                reading.text = true;
            else if (f) {
                reading.any = true;
                reading.grouped = reading.grouped || f->grouped;
                reading.decimals = qMax(reading.decimals, f->decimals);
            }
        }
    }
    for (int c = 0; c < block.columns; ++c) {
        Column &column = m_columns[size_t(c)];
        const Reading &reading = readings[size_t(c)];
        if (reading.text)
            column.numberFormat = QStringLiteral("@");
        else if (reading.any) {
            column.numberFormat = reading.grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
            if (reading.decimals > 0)
                column.numberFormat +=
                    QLatin1Char('.') + QString(reading.decimals, QLatin1Char('0'));
        }
        if (m_settings.columnWidths.value(c) > 0)
            column.width = m_settings.columnWidths.at(c);
    }
    setColumnWidths();
}

void SheetWriter::setColumnWidths()
{
    for (size_t c = 0; c < m_columns.size(); ++c)
        worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), m_columns[c].width, nullptr);
}

// Sheet 2 on is named as the first with its number: "公司庫存表 (2)".
bool SheetWriter::addSheet(int number)
{
    const QString suffix = QStringLiteral(" (%1)").arg(number);
    const QString name = sheetName(m_settings.name).left(31 - suffix.size()) + suffix;
    m_sheet = workbook_add_worksheet(m_workbook, utf8(name).constData());
    if (m_sheet)
        setColumnWidths();
    return m_sheet != nullptr;
}

void SheetWriter::write(const SheetBlock &block, const std::function<bool(int)> &progress)
{
    if (!m_sheet || block.rows == 0 || block.columns == 0)
        return;
    m_headerRows = qMin(block.headerRows, block.rows);
    layOutColumns(block);
    const int bodyRowsASheet = qMax(1, m_sheetRows - FirstRow - m_headerRows);
    constexpr int RowsBetweenProgress = 4096;
    int next = m_headerRows; // the first body row not yet written
    for (int sheet = 1;; ++sheet) {
        if (sheet > 1 && !addSheet(sheet))
            return;
        writeTitles();
        const int end = qMin(block.rows, next + bodyRowsASheet);
        int sheetRow = 0;
        for (int r = 0; r < m_headerRows; ++r, ++sheetRow)
            writeRow(block, r, sheetRow, end == m_headerRows && r == m_headerRows - 1);
        for (; next < end; ++next, ++sheetRow) {
            writeRow(block, next, sheetRow, next == end - 1);
            if (progress && (next + 1) % RowsBetweenProgress == 0 && !progress(next + 1))
                return;
        }
        setPageLayout();
        if (next >= block.rows)
            break;
    }
    if (progress)
        progress(block.rows);
}

void SheetWriter::writeRow(const SheetBlock &block, int r, int sheetRow, bool lastOnSheet)
{
    const int lastCol = block.columns - 1;
    for (int c = 0; c <= lastCol; ++c) {
        Column &column = m_columns[size_t(c)];
        const QString text = block.text(r, c);
        const bool figures =
            r > 0 && !column.numberFormat.isEmpty() && column.numberFormat != QLatin1String("@");
        const std::optional<Figure> number = figures ? figure(text) : std::nullopt;
        CellStyle style;
        style.top = r == 0;
        style.bottom = lastOnSheet;
        style.left = c == 0;
        style.right = c == lastCol;
        style.header = r < block.headerRows;
        // Totals in a second header row line up with the figures below them.
        style.alignRight = r > 0 && (column.quantity || (style.header && number.has_value()));
        lxw_format *f = format(column, style);
        const lxw_row_t row = lxw_row_t(FirstRow + sheetRow);
        if (text.isEmpty())
            worksheet_write_blank(m_sheet, row, lxw_col_t(c), f);
        else if (number)
            worksheet_write_number(m_sheet, row, lxw_col_t(c), number->value, f);
        else
            worksheet_write_string(m_sheet, row, lxw_col_t(c), utf8(text).constData(), f);
    }
}

// Row 1 the title, row 2 the first caption line unless it repeats the title, rows 3 to 5 the
// others in the sheet's font; written first, as the rows go to the file in order.
void SheetWriter::writeTitles()
{
    const int columns = int(m_columns.size());
    const QString title = m_settings.title.isEmpty() ? m_settings.name : m_settings.title;
    const QString second = m_settings.captionLines.value(0);
    const QString texts[2] = {title, second == title ? QString() : second};
    for (int row = 0; row < 2; ++row) {
        lxw_format *f = plainFormat(TitleFont, TitleSizes[row], true);
        worksheet_set_row(m_sheet, lxw_row_t(row), TitleSizes[row] * 1.5, nullptr);
        if (columns > 1)
            worksheet_merge_range(m_sheet, lxw_row_t(row), 0, lxw_row_t(row),
                                  lxw_col_t(columns - 1), utf8(texts[row]).constData(), f);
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
    double points = 0; // the spreadsheet's pixels for each width, as points
    for (const Column &column : m_columns)
        points += int(column.width * 7 + 5) * 0.75;
    return int(points);
}

// A4 with margins that leave the footer room to print; every column on the page's width and
// the headers repeated on every page.
void SheetWriter::setPageLayout()
{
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

void SheetWriter::abandon()
{
    if (!m_workbook)
        return;
    // Freeing a workbook leaves its sheets' row files open.
    lxw_worksheet *sheet = nullptr;
    LXW_FOREACH_WORKSHEET(sheet, m_workbook) {
        if (sheet->optimize_tmpfile) {
            fclose(sheet->optimize_tmpfile);
            sheet->optimize_tmpfile = nullptr;
        }
    }
    lxw_workbook_free(m_workbook);
    m_workbook = nullptr;
}

int SheetWriter::close()
{
    if (!m_workbook)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (error == LXW_NO_ERROR && !m_sheet) // the sheet's row file could not be made
        return LXW_ERROR_CREATING_TMPFILE;
    return int(error);
}
