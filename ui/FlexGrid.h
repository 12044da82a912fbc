#pragma once

#include "data/Engine.h"

#include <QColor>
#include <QRect>
#include <QTableView>

#include <functional>
#include <optional>
#include <utility>

class Connection;
class Recordset;
class FlexGridHeader;
class FlexGridModel;
class FlexTexts;
struct FlexCells;

// The grid of every window: rows and columns addressed like a sheet, row 0 upwards being the
// fixed (header) rows that stay in view, per-cell text, colours, alignment and strike-through,
// equal neighbours merged in chosen columns, widths in twips, and filling from a recordset.
class FlexGrid : public QTableView
{
    Q_OBJECT

public:
    // Sort settings of sortRows: generic, numeric, text ignoring case, text with case;
    // each ascending (odd) and descending (even).
    enum Sort {
        SortGenericAscending = 1,
        SortGenericDescending = 2,
        SortNumericAscending = 3,
        SortNumericDescending = 4,
        SortStringNoCaseAscending = 5,
        SortStringNoCaseDescending = 6,
        SortStringAscending = 7,
        SortStringDescending = 8,
    };

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);
    int fixedRows() const;
    void setFixedRows(int rows);
    int fixedCols() const;
    void setFixedCols(int cols);

    QString textMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    QColor cellForeColor(int row, int col) const;
    void setCellForeColor(int row, int col, const QColor &color);
    QColor cellBackColor(int row, int col) const;
    void setCellBackColor(int row, int col, const QColor &color);
    void setRowBackColor(int row, const QColor &color);
    Qt::Alignment cellAlignment(int row, int col) const;
    void setCellAlignment(int row, int col, Qt::Alignment alignment);
    void setColAlignment(int col, Qt::Alignment alignment);
    bool cellStrikeThrough(int row, int col) const;
    void setCellStrikeThrough(int row, int col, bool strike);
    // Equal neighbouring cells of the column are drawn as one.
    void setMergeCol(int col, bool merge);
    bool mergeCol(int col) const;
    // Merged cells of other columns don't reach past a change in this column (-1: no limit).
    void setMergeWithin(int col);

    // Widths in twips (15 a pixel at 96 dpi, scaled by the screen); 0 hides the column.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    static int twipsToPixels(int twips);
    static int pixelsToTwips(int pixels);

    // The current cell.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    void setCurrentCell(int row, int col);
    void selectRow(int row);
    int topRow() const;
    void setTopRow(int row);
    bool rowIsVisible(int row) const;

    // Redraw off gathers changes; on shows them at once.
    bool redraw() const;
    void setRedraw(bool on);
    // The size the grid asks for, e.g. room for every column; it may be given less (a small
    // screen), its minimum size is what it can't do without.
    void setPreferredSize(const QSize &size) { m_preferredSize = size; updateGeometry(); }
    // Typed letters move nothing: a grid holding part of its rows would pick a near match.
    void keyboardSearch(const QString &) override {}
    QSize sizeHint() const override
    {
        return m_preferredSize.isValid() ? m_preferredSize : QTableView::sizeHint();
    }
    // Redraw off while it lives, and back as it was however the scope ends (a failed read too).
    class RedrawOff
    {
    public:
        explicit RedrawOff(FlexGrid *grid) : m_grid(grid), m_was(grid->redraw())
        {
            grid->setRedraw(false);
        }
        ~RedrawOff() { m_grid->setRedraw(m_was); }
        RedrawOff(const RedrawOff &) = delete;
        RedrawOff &operator=(const RedrawOff &) = delete;

    private:
        FlexGrid *m_grid;
        bool m_was;
    };

    // A cell's rectangle in the grid's own coordinates, for floating editors.
    QRect cellRect(int row, int col) const;
    // The grid row and column under a point of the grid's own coordinates; -1 for none.
    int rowAtPoint(const QPoint &point) const;
    int colAtPoint(const QPoint &point) const;

    // The recordset's rows as a snapshot below one header row of field names; the grid keeps
    // its fixed rows and columns. Column widths are left as they were.
    void fillFromRecordset(Recordset &rs);
    // The same from a statement's rows as they are read, without a recordset between; the
    // number of records. rowsRead hears how many there are so far, every few thousand;
    // rowSeen sees each row's values as read.
    using RowSeen = std::function<void(const FieldValue *fields)>;
    int fillFromStatement(const QString &sql, Connection &connection,
                          const RowsRead &rowsRead = {}, const RowSeen &rowSeen = {});
    // A statement's rows as the grid shows them, row-major, without a change to any grid;
    // cols and rows tell the shape.
    static QVector<QString> statementTexts(const QString &sql, Connection &connection, int &cols,
                                           int &rows);
    // Adds rows below the rows there are, or above the data rows: texts row-major, every
    // column.
    void appendTexts(const QVector<QString> &texts);
    void prependTexts(const QVector<QString> &texts);
    // Sorts the data rows (below the fixed rows) by a column with a sort setting; false when
    // the row sorter could not. From LongSortRows on it shows its progress.
    static constexpr int LongSortRows = 500000;
    bool sortRows(int col, int sortSetting);
    // Takes over sorting where it answers (true: sorted, false: failed), as for rows the grid
    // holds only some of.
    using RowSorter = std::function<std::optional<bool>(int col, int sortSetting)>;
    void setRowSorter(RowSorter sorter) { m_rowSorter = std::move(sorter); }
    // Puts the data rows in the given order: data row i becomes the one that was order[i].
    void orderRows(const QVector<int> &order);
    // Data rows in blocks of five alternating the window and tooltip background colours.
    void paintBandsOfFive();
    void clearAll();
    // Every cell emptied and the grid made rows x cols at once, however big it was.
    void clearToShape(int rows, int cols);

Q_SIGNALS:
    // The current cell changed to (row, col).
    void cellEntered(int row, int col);
    // A mouse button was released over the grid; row and col are those under the mouse.
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int row, int col);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize m_preferredSize;
    void connectSignals();
    void headerReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                        const QPoint &pos);
    void updateRowHeight();
    void hideFixedRows(int firstRow, int lastRow);
    void applyShape();
    void replaceCells(int rows, int cols, FlexCells &&cells);
    static void fillFromCurrentValues(Recordset &rs, FlexTexts &texts, quint32 *row, int cols);
    void applyWidth(int col);
    void keepUserWidths();
    void drawMergedTextOnScreen();
    void requestMerges();
    void applyMerges();
    void mergeShownRows();
    void mergeRuns(int from, int to);
    void cellChanged(int row, int col);
    QModelIndex cellIndex(int row, int col) const;

    FlexGridModel *m_model;
    FlexGridHeader *m_header;
    QVector<int> m_twips; // -1 while the column keeps the default width
    QVector<bool> m_merge;
    bool m_redraw = true;
    bool m_mergesPending = false;
    std::pair<int, int> m_mergedRows{0, 0}; // [first, last) of a long grid's merged rows
    int m_mergeWithin = -1;
    RowSorter m_rowSorter;
};
