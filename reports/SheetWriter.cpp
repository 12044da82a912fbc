#include "reports/SheetWriter.h"

#include "base/modMain.h"
#include "units/QuantityText.h"

#include <xlsxwriter.h>

namespace {

constexpr int FirstRow = 6; // sheet row 7
const char *const BodyFont = "Arial";
const char *const TitleFont = "標楷體";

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

// Width in characters as a spreadsheet counts them: a CJK character takes about two.
double textWidth(const QString &text)
{
    double width = 0;
    for (QChar c : text)
        width += c.unicode() >= 0x2E80 ? 2.0 : 1.1;
    return width;
}

bool numeric(const QString &text)
{
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return QuantityText::parseNumber(plain).has_value();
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
lxw_format *SheetWriter::cellFormat(int row, int col, int lastRow, int lastCol, bool header,
                                    bool right)
{
    const bool number = m_settings.numberColumns.contains(col);
    const bool text = m_settings.textColumns.contains(col);
    const int key = (row == 0) | (row == lastRow) << 1 | (col == 0) << 2 | (col == lastCol) << 3 |
                    header << 4 | right << 5 | number << 6 | text << 7;
    if (lxw_format *known = m_formats.value(key))
        return known;
    lxw_format *f = workbook_add_format(m_workbook);
    format_set_font_name(f, BodyFont);
    format_set_font_size(f, 11);
    format_set_top(f, row == 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_bottom(f, row == lastRow ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_left(f, col == 0 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    format_set_right(f, col == lastCol ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
    if (text)
        format_set_num_format(f, "@");
    if (number) {
        const bool asText = modMain::DefaultUnitIsCatty || m_settings.numbersAsText;
        format_set_num_format(f, asText ? "@" : "00000000");
        format_set_align(f, LXW_ALIGN_RIGHT);
    }
    if (header) {
        format_set_bold(f);
        format_set_align(f, right ? LXW_ALIGN_RIGHT : LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xC0C0C0);
    }
    m_formats.insert(key, f);
    return f;
}

void SheetWriter::writeBlock(const std::vector<QStringList> &rows, int headerRows)
{
    if (!m_sheet || rows.empty())
        return;
    m_columns = int(rows.front().size());
    const int lastRow = int(rows.size()) - 1;
    for (int r = 0; r <= lastRow; ++r) {
        const QStringList &cells = rows.at(size_t(r));
        for (int c = 0; c < m_columns; ++c) {
            const QString text = cells.value(c);
            const bool header = r < headerRows;
            // Totals in a second header row line up with the figures below them.
            const bool right = header && r > 0 && numeric(text);
            lxw_format *format = cellFormat(r, c, lastRow, m_columns - 1, header, right);
            if (text.isEmpty())
                worksheet_write_blank(m_sheet, FirstRow + r, lxw_col_t(c), format);
            else
                worksheet_write_string(m_sheet, FirstRow + r, lxw_col_t(c), utf8(text).constData(),
                                       format);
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

void SheetWriter::writeTitles()
{
    if (!m_sheet || m_columns == 0)
        return;
    for (int row = 0; row < 2; ++row) {
        lxw_format *f = workbook_add_format(m_workbook);
        format_set_font_name(f, TitleFont);
        format_set_font_size(f, row == 0 ? 18 : 16);
        format_set_align(f, LXW_ALIGN_CENTER);
        const QString title = m_settings.title.isEmpty() ? m_settings.name : m_settings.title;
        const QString text = row == 0 ? title : m_settings.captionLines.value(0);
        if (m_columns > 1)
            worksheet_merge_range(m_sheet, lxw_row_t(row), 0, lxw_row_t(row),
                                  lxw_col_t(m_columns - 1), utf8(text).constData(), f);
        else
            worksheet_write_string(m_sheet, lxw_row_t(row), 0, utf8(text).constData(), f);
    }
    for (int line = 1; line < m_settings.captionLines.size() && line < 4; ++line)
        worksheet_write_string(m_sheet, lxw_row_t(line + 1), 0,
                               utf8(m_settings.captionLines.at(line)).constData(), nullptr);
}

int SheetWriter::printedWidth() const
{
    double points = 0;
    for (double width : m_widths)
        points += int(width * 7 + 5) * 0.75; // the spreadsheet's pixels for a width, as points
    return int(points);
}

void SheetWriter::setPageLayout()
{
    if (!m_sheet)
        return;
    const modVBA_Excel::PageLayout layout = modVBA_Excel::PageLayoutFor(printedWidth());
    worksheet_set_margins(m_sheet, 0, 0, 0, 0);
    if (layout.landscape)
        worksheet_set_landscape(m_sheet);
    else
        worksheet_set_portrait(m_sheet);
    worksheet_set_print_scale(m_sheet, uint16_t(layout.zoom));
    worksheet_center_horizontally(m_sheet);
    lxw_header_footer_options options = {};
    options.margin = 0.01; // the smallest the format allows
    worksheet_set_footer_opt(m_sheet,
                             "&C第&\"Times New Roman,標準\"&P&\"新細明體,標準\"頁／共"
                             "&\"Times New Roman,標準\"&N&\"新細明體,標準\"頁",
                             &options);
}

QString SheetWriter::close()
{
    if (!m_workbook)
        return QStringLiteral("無法建立活頁簿");
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
}
