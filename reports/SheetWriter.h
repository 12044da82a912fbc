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
// and header styling, the merged title rows, the caption lines and the print layout.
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
    // Closes the file; the library's error text, or empty when it was written.
    QString close();

private:
    lxw_format *cellFormat(int row, int col, int lastRow, int lastCol, bool header, bool right);
    void fitColumns(const std::vector<QStringList> &rows);

    modVBA_Excel::ExportSettings m_settings;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<int, lxw_format *> m_formats;
    QList<double> m_widths; // characters, per exported column
    int m_columns = 0;
};
