#pragma once

#include "reports/modVBA_Excel.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// The cells to export: how many rows and columns, how many rows are headers and each cell's
// text, read twice (once to lay the columns out, once to write them).
struct SheetBlock
{
    int rows = 0;
    int columns = 0;
    int headerRows = 0;
    std::function<QString(int row, int col)> text;
};

// A new workbook holding an exported grid: the merged title rows, the caption lines, the block
// from A7 with its borders and header styling, and the print layout. Figures are written as
// numbers, quantities in catty/tael text, codes and names as text. A block longer than a sheet
// holds goes on over further sheets, each with the titles and headers again. Rows go to the
// file as they are written, so a big grid costs no more memory than a small one.
class SheetWriter
{
public:
    static constexpr int SheetRowsMax = 1048576; // the rows a spreadsheet's sheet holds

    SheetWriter(const QString &path, const modVBA_Excel::ExportSettings &settings,
                int sheetRows = SheetRowsMax);
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // Writes the whole sheet; progress(rows of the block written) is called now and then, and
    // false from it stops the writing there.
    void write(const SheetBlock &block, const std::function<bool(int)> &progress = {});
    // Printed width of the exported columns, in points.
    int printedWidth() const;
    // Closes the file; LXW_NO_ERROR (0) when it was written, otherwise the library's error.
    int close();
    // Drops what was written: no file is made.
    void abandon();

private:
    struct CellStyle
    {
        bool top = false, bottom = false, left = false, right = false; // medium outer edges
        bool header = false;
        bool alignRight = false;
        int bits() const;
    };
    struct Column
    {
        QString numberFormat; // "@" text, empty general, otherwise the grid's figures
        bool quantity = false;
        double width = 4;                       // characters
        std::array<lxw_format *, 64> formats{}; // by CellStyle::bits()
    };
    lxw_format *format(Column &column, const CellStyle &style);
    lxw_format *plainFormat(const char *font, double size, bool centred);
    void layOutColumns(const SheetBlock &block);
    void setColumnWidths();
    bool addSheet(int number);
    void writeTitles();
    void writeRow(const SheetBlock &block, int row, int sheetRow, bool lastOnSheet);
    void setPageLayout();

    modVBA_Excel::ExportSettings m_settings;
    QByteArray m_rowFileFolder;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    std::vector<Column> m_columns;
    int m_headerRows = 0;
    int m_sheetRows = SheetRowsMax;
};
