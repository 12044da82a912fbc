#pragma once

#include "reports/modVBA_Excel.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// One worksheet of a new workbook holding an exported grid: the block from A7 with its borders
// and header styling, the merged title rows, the caption lines and the print layout. Figures
// are written as numbers, quantities in catty/tael text, codes and names as text.
class SheetWriter
{
public:
    SheetWriter(const QString &path, const modVBA_Excel::ExportSettings &settings);
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // The exported cells, row by row, and how many rows of the block are header rows.
    void writeBlock(const std::vector<QStringList> &rows, int headerRows);
    void writeTitles();
    // Printed width of the exported columns, in points.
    int printedWidth() const;
    void setPageLayout();
    // Closes the file; LXW_NO_ERROR (0) when it was written, otherwise the library's error.
    int close();

private:
    struct CellStyle
    {
        bool top = false, bottom = false, left = false, right = false; // medium outer edges
        bool header = false;
        bool alignRight = false;
        QString numberFormat; // empty: general
    };
    lxw_format *format(const CellStyle &style);
    lxw_format *plainFormat(const char *font, double size, bool centred);
    // The number format of a sheet column: "@" for text, otherwise the grid's grouping and
    // decimals; empty for a column of words.
    QString columnFormat(int col, const std::vector<QStringList> &rows) const;
    void fitColumns(const std::vector<QStringList> &rows);

    modVBA_Excel::ExportSettings m_settings;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
    QList<double> m_widths; // characters, per exported column
    int m_columns = 0;
    int m_headerRows = 0;
};
