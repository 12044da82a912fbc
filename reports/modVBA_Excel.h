#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FlexGrid;

// Export of a report's grid to a new spreadsheet workbook, laid out for printing.
namespace modVBA_Excel {

// What a window hands the export.
struct ExportSettings
{
    QString name;               // the window's caption as loaded: file, sheet and cell A1
    qint32 columnMask = 0;      // bit j exports grid column j; 0 exports every column
    QList<int> numberColumns;   // sheet columns (0 = A) that carry the window's number format
    QStringList captionLines;   // written into column A of rows 2 to 5
    bool numbersAsText = false; // the number columns take "@" whatever the default unit
    QList<int> textColumns;     // sheet columns formatted "@" without other change
    QString title;              // row 1 when it isn't the name
    QList<double> columnWidths; // fixed widths of the first sheet columns; 0 fits the text
};

struct PageLayout
{
    bool landscape = false;
    int zoom = 100;
};

// True when the grid has a first data row with text in column 0 or 1; tells the user if not.
bool GridHasData(FlexGrid *grid);
// Orientation and zoom for a printed width in points.
PageLayout PageLayoutFor(int widthPoints);
// Writes the grid into a new workbook in the export folder, tells the user it is done and
// opens it ($VERDALO_NO_OPEN=1 leaves it closed); the file's path, or empty on failure.
QString subConverExcel(FlexGrid *grid, const ExportSettings &settings);

} // namespace modVBA_Excel
