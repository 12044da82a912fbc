#pragma once

#include "data/Engine.h"
#include "reports/modVBA_Excel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class FlexGrid;
class Procedure;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QToolBar;

// A query window: a toolbar (查詢, 匯出, a hidden 列印, 離開), the member's filters and a grid
// that sorts on its headers and exports to a spreadsheet. F5 queries, Esc closes.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    struct ReportColumn
    {
        const char *header; // null keeps the name the statement gives the column
        int twips;
        Qt::Alignment alignment = {};
        bool merged = false; // equal neighbours merge
    };

    int recordCount() const { return m_recordCount; }

protected:
    ReportWindow(const QString &objectName, const QString &caption, QWidget *parent = nullptr);
    // Lays out the toolbar, the filters (none when null) and the grid.
    void build(QWidget *filters);

    virtual void formLoad() = 0;
    virtual void subFormRefresh() = 0;
    virtual modVBA_Excel::ExportSettings exportSettings() const = 0;
    virtual bool sortable(int /*col*/) const { return true; }
    virtual void cellEntered(int row) = 0;
    // Writes the given fields of a totals statement's row into a grid row, rounded to the
    // amount decimals; the catty flag only goes into the failure report.
    void FlexRefreshSubTotal(const QString &sql, int rowIndex, std::initializer_list<int> fields,
                             bool catty);
    // Writes into a row the sums of the columns' figures as the data rows show them, rounded
    // to the amount decimals.
    void writeColumnTotals(int rowIndex, std::initializer_list<int> cols);
    // The grid asks for every column at its size, with its frame and scroll bar, and needs no
    // more than a 1024×768 screen has.
    void fitColumns(const QList<ReportColumn> &columns, int height);
    // Headers, widths, alignment and merges; header cells centred, a totals row aligned as its
    // column.
    void writeLayout(const QList<ReportColumn> &columns);
    // The grid as the window opens: empty, of the layout's columns, under a failure report.
    void loadLayout(const QList<ReportColumn> &columns, int fixedRows, int rows);
    // The failure protocol of running a statement: its text in the report, the connection
    // released.
    Procedure queryProcedure(const char *name, const QString &sql) const;
    // An empty grid of the given shape.
    void resetGrid(int cols, int fixedRows, int rows);
    // Fills the grid below its fixed rows from a statement; keeps the record count. While the
    // rows are read, rowsRead is told how many there are so far, every few thousand (false
    // stops the read and leaves the grid empty), and rowSeen sees each row's values.
    void fillGrid(const QString &sql, int cols, int fixedRows, const RowsRead &rowsRead = {},
                  const std::function<void(const FieldValue *)> &rowSeen = {});
    // The grid emptied to its fixed rows, as a run that found nothing leaves it.
    void dropRows(int cols, int fixedRows);
    // The "供應廠商" filter: a code box checked when left, its picker and the supplier's name.
    QWidget *createSupplierFilter(QLineEdit *&code, QLabel *&name);
    // "export name：code - name（共 n 筆紀錄）" for a row; a row that holds no record names none.
    void showRowCaption(int row, int codeCol, int nameCol);
    // Enter in a complete box moves on to next, or runs the report when there is none.
    void enterMovesOn(QLineEdit *box, QLineEdit *next, std::function<bool()> complete);
    void runReport();

    // The widget of this window that has the keys, else the grid: where long work gives them back.
    QPointer<QWidget> keysHolder() const;
    // After a window of its own (progress, a message) the keys go to focused in this one again.
    void giveKeysBack(const QPointer<QWidget> &focused);
    void showEvent(QShowEvent *event) override;
    FlexGrid *grid() const { return m_grid; }
    QString exportName() const { return m_exportName; }
    int m_recordCount = 0;

private:
    void toolBarClicked(const QString &key);
    void focusFirstEntry();
    bool keyPreview(QKeyEvent *event);
    void headerClicked(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);
    void subConverExcel();

    FlexGrid *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    QWidget *m_filters = nullptr;
    QString m_exportName;
    bool m_loaded = false;
    bool m_ran = false; // the caption names a row only once the report has run
    int m_runs = 0;
    std::optional<modVBA_Excel::ExportSettings> m_ranExport; // as the last run left them
};
