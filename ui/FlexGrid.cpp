/*
 * Builds the grid on QTableView with its own model and horizontal header. The model holds the
 * cells, their styles and the fixed-row count; the header draws the fixed rows while the matching
 * view rows stay hidden. Column widths are kept in twips in m_twips and turned into pixels through
 * the primary screen's logical DPI. Style setters restyle through the model, then repaint the
 * header if a fixed row changed. Text and shape changes request merges, and setRedraw(true)
 * applies any merges left pending while redraw was off.
 */
#include "ui/FlexGrid.h"

#include "ui/FlexGridHeader.h"
#include "ui/FlexGridModel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

namespace {

// 1200 twips is 80 pixels at 96 dpi.
constexpr int DefaultColTwips = 1200;

double logicalDpi()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Falls back to 96 dpi when there is no primary screen, so the conversions still give numbers.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

// A class function for restyle that puts every cell in class 0, for changes that apply one style
// to the whole range.
auto sameClass = [](int) { return 0; };

} // namespace

FlexGrid::FlexGrid(QWidget *parent)
    : QTableView(parent), m_model(new FlexGridModel(this)),
      m_header(new FlexGridHeader(m_model, this))
{
    setHorizontalHeader(m_header);
    setModel(m_model);
    verticalHeader()->hide();
    // Every row gets the same fixed height, set from the font by updateRowHeight. The 1-pixel
    // minimum keeps small fonts from being clamped up.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    m_header->setDefaultSectionSize(twipsToPixels(DefaultColTwips));
    // There is no in-place editing; boxes placed with cellRect do the editing.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(ExtendedSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    drawMergedTextOnScreen();
    m_model->setFixedBackground(palette().color(QPalette::Button));
    // The fixed-row count is set before the rows exist, so setRows(2) hides row 0 at once. The
    // result is one header row and one data row in two columns.
    m_model->setFixedRows(1);
    setCols(2);
    setRows(2);
    updateRowHeight();
    applyShape();
    connectSignals();
}

FlexGrid::~FlexGrid() = default;

void FlexGrid::connectSignals()
{
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // An invalid current index (such as after the current cell is cleared) emits
                // nothing.
                if (current.isValid())
                    Q_EMIT cellEntered(current.row(), current.column());
            });
    connect(m_header, &FlexGridHeader::released, this, &FlexGrid::headerReleased);
    // Long grids merge only the shown rows, so scrolling or a range change recomputes the merges.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FlexGrid::mergeShownRows);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &FlexGrid::mergeShownRows);
}

int FlexGrid::rows() const { return m_model->rowCount(); }
int FlexGrid::cols() const { return m_model->columnCount(); }
int FlexGrid::fixedRows() const { return m_model->fixedRows(); }
int FlexGrid::fixedCols() const { return m_model->fixedCols(); }

void FlexGrid::setRows(int rows)
{
    const int before = this->rows();
    m_model->setRows(rows);
    // Only rows that are new and fall in the fixed range are hidden. For example, going from 1 to
    // 5 rows with 2 fixed hides only row 1, since row 0 was already hidden. Shrinking hides
    // nothing.
    hideFixedRows(before, this->rows() - 1);
    requestMerges();
}

void FlexGrid::setCols(int cols)
{
    const int before = this->cols();
    m_model->setCols(cols);
    // New columns start at -1, the default-width marker, so applyWidth leaves them at the header's
    // default size.
    m_twips.resize(this->cols(), -1);
    m_merge.resize(this->cols());
    for (int c = before; c < this->cols(); ++c)
        applyWidth(c);
    requestMerges();
}

void FlexGrid::setFixedRows(int rows)
{
    const int before = fixedRows();
    m_model->setFixedRows(rows);
    // Rows that were fixed and no longer are become visible again: fixed 3 to 1 unhides rows 1 and
    // 2. Rows that are still fixed are hidden again by applyShape.
    for (int r = fixedRows(); r < qMin(before, this->rows()); ++r)
        setRowHidden(r, false);
    applyShape();
    applyMerges();
}

void FlexGrid::setFixedCols(int cols) { m_model->setFixedCols(cols); }

void FlexGrid::hideFixedRows(int firstRow, int lastRow)
{
    // The range is clamped to the fixed rows, so a range made only of data rows hides nothing.
    for (int r = qMax(0, firstRow); r <= qMin(lastRow, fixedRows() - 1); ++r)
        setRowHidden(r, true);
}

void FlexGrid::applyShape()
{
    hideFixedRows(0, rows() - 1);
    // The header is what draws the fixed rows, so it is hidden when there are none.
    m_header->setVisible(fixedRows() > 0);
    m_header->updateGeometry();
    for (int c = 0; c < cols(); ++c)
        applyWidth(c);
    updateGeometries();
}

QString FlexGrid::textMatrix(int row, int col) const { return m_model->text(row, col); }

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    m_model->setText(row, col, text);
    // Fixed-row text never takes part in merging; only data text in a merged column requests new
    // merges.
    if (row >= fixedRows() && mergeCol(col))
        requestMerges();
}

void FlexGrid::cellChanged(int row, int col)
{
    Q_UNUSED(col);
    // Fixed rows are painted by the header, so its viewport must repaint them.
    if (row < fixedRows())
        m_header->viewport()->update();
}

QColor FlexGrid::cellForeColor(int row, int col) const
{
    const QColor own = m_model->style(row, col).fore;
    // A colour set on the cell wins. Otherwise the palette is used: button text for fixed rows or
    // columns, ordinary text elsewhere.
    if (own.isValid())
        return own;
    const bool fixed = row < fixedRows() || col < fixedCols();
    return palette().color(fixed ? QPalette::ButtonText : QPalette::Text);
}

void FlexGrid::setCellForeColor(int row, int col, const QColor &color)
{
    // A one-cell range in a single class; the style lambda ignores the class index.
    m_model->restyle(row, row, col, col, sameClass,
                     [&](FlexCellStyle &style, int) { style.fore = color; });
    cellChanged(row, col);
}

QColor FlexGrid::cellBackColor(int row, int col) const
{
    const QColor own = m_model->style(row, col).back;
    if (own.isValid())
        return own;
    const bool fixed = row < fixedRows() || col < fixedCols();
    return palette().color(fixed ? QPalette::Button : QPalette::Base);
}

void FlexGrid::setCellBackColor(int row, int col, const QColor &color)
{
    m_model->restyle(row, row, col, col, sameClass,
                     [&](FlexCellStyle &style, int) { style.back = color; });
    cellChanged(row, col);
}

void FlexGrid::setRowBackColor(int row, const QColor &color)
{
    m_model->restyle(row, row, 0, cols() - 1, sameClass,
                     [&](FlexCellStyle &style, int) { style.back = color; });
    // Column 0 is enough here, because cellChanged looks only at the row.
    cellChanged(row, 0);
}

Qt::Alignment FlexGrid::cellAlignment(int row, int col) const
{
    return m_model->alignment(row, col);
}

void FlexGrid::setCellAlignment(int row, int col, Qt::Alignment alignment)
{
    m_model->restyle(row, row, col, col, sameClass,
                     [&](FlexCellStyle &style, int) { style.alignment = int(alignment); });
    cellChanged(row, col);
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    m_model->setColAlignment(col, alignment);
}

bool FlexGrid::cellStrikeThrough(int row, int col) const
{
    return m_model->style(row, col).strikeOut;
}

void FlexGrid::setCellStrikeThrough(int row, int col, bool strike)
{
    m_model->restyle(row, row, col, col, sameClass,
                     [&](FlexCellStyle &style, int) { style.strikeOut = strike; });
    cellChanged(row, col);
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    // Out-of-range columns and unchanged settings return without merging again.
    if (col < 0 || col >= cols() || m_merge.at(col) == merge)
        return;
    m_merge[col] = merge;
    applyMerges();
}

bool FlexGrid::mergeCol(int col) const { return m_merge.value(col); }

void FlexGrid::setMergeWithin(int col)
{
    if (m_mergeWithin == col)
        return;
    m_mergeWithin = col;
    applyMerges();
}

// 1440 twips make an inch, so 1200 twips is 80 pixels at 96 dpi and 100 pixels at 120 dpi.
int FlexGrid::twipsToPixels(int twips) { return qRound(twips * logicalDpi() / 1440.0); }

int FlexGrid::pixelsToTwips(int pixels) { return qRound(pixels * 1440.0 / logicalDpi()); }

int FlexGrid::colWidth(int col) const
{
    if (col < 0 || col >= cols() || isColumnHidden(col))
        return 0;
    // Rounding makes the stored twips matter. At 96 dpi a set width of 1000 twips shows as 67
    // pixels, which converts back to 1005 twips, yet colWidth still returns the 1000 that was set.
    const int pixels = columnWidth(col);
    const int twips = m_twips.at(col);
    // The width as set, unless the user has dragged the column since.
    return twips > 0 && twipsToPixels(twips) == pixels ? twips : pixelsToTwips(pixels);
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= cols())
        return;
    // Negative widths become 0, which hides the column, and the value stops being the -1 default
    // marker.
    m_twips[col] = qMax(0, twips);
    applyWidth(col);
}

void FlexGrid::applyWidth(int col)
{
    const int twips = m_twips.at(col);
    if (twips < 0)
        return;
    // Zero hides the column; a positive width shows and sizes it.
    setColumnHidden(col, twips == 0);
    if (twips > 0)
        setColumnWidth(col, twipsToPixels(twips));
}

void FlexGrid::keepUserWidths()
{
    for (int c = 0; c < cols(); ++c) {
        // Only visible columns whose width was set, or now differs from the default, are recorded.
        // Columns still at the default keep -1, and hidden columns keep their stored 0.
        if (!isColumnHidden(c) && (m_twips.at(c) >= 0
                                   || columnWidth(c) != m_header->defaultSectionSize()))
            m_twips[c] = colWidth(c);
    }
}

QModelIndex FlexGrid::cellIndex(int row, int col) const { return m_model->index(row, col); }

int FlexGrid::row() const
{
    const QModelIndex current = currentIndex();
    // Without a current cell this falls back to the first data row, clamped to the rows there are.
    // With 1 fixed row of 5 it gives 1; with no rows it gives 0.
    return current.isValid() ? current.row() : qMax(0, qMin(fixedRows(), rows() - 1));
}

int FlexGrid::col() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() : qMax(0, qMin(fixedCols(), cols() - 1));
}

void FlexGrid::setRow(int row) { setCurrentCell(row, col()); }

void FlexGrid::setCol(int col) { setCurrentCell(row(), col); }

void FlexGrid::setCurrentCell(int row, int col)
{
    const QModelIndex cell = cellIndex(row, col);
    // A cell out of range gives an invalid index and is ignored.
    if (cell.isValid())
        setCurrentIndex(cell);
}

void FlexGrid::selectRow(int row)
{
    // Fixed rows are hidden in the view, so they cannot be selected.
    if (row < fixedRows() || row >= rows())
        return;
    // Selected outright: a Ctrl still held (the Ctrl+N that opened a picker) would toggle it.
    const QModelIndex cell = model()->index(row, qMax(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                QItemSelectionModel::Rows);
}

int FlexGrid::topRow() const
{
    const int top = rowAt(0);
    // rowAt gives -1 when no row is at the top, such as in an empty view; it then falls back as
    // row() does.
    return top >= 0 ? top : qMax(0, qMin(fixedRows(), rows() - 1));
}

void FlexGrid::setTopRow(int row)
{
    if (row < fixedRows() || row >= rows())
        return;
    // scrollTo needs a visible column: the one at the left edge, or else the first one not hidden.
    // If every column is hidden, nothing scrolls.
    int col = columnAt(0);
    for (int c = 0; col < 0 && c < cols(); ++c)
        col = isColumnHidden(c) ? -1 : c;
    if (col >= 0)
        scrollTo(cellIndex(row, col), PositionAtTop);
}

bool FlexGrid::rowIsVisible(int row) const
{
    if (row < 0 || row >= rows())
        return false;
    // Fixed rows count as visible whenever the header is shown, whatever the scroll position.
    if (row < fixedRows())
        return !m_header->isHidden();
    if (isRowHidden(row))
        return false;
    const int top = rowViewportPosition(row);
    // A partly shown row counts, as long as any part of it overlaps the viewport's height.
    return top + rowHeight(row) > 0 && top < viewport()->height();
}

bool FlexGrid::redraw() const { return m_redraw; }

// While redraw is off nothing is painted, not even when the window system asks: half-made
// rows would show behind a progress window.
bool FlexGrid::viewportEvent(QEvent *event)
{
    // Returning true marks the paint as handled, so QTableView never paints it.
    if (event->type() == QEvent::Paint && !m_redraw)
        return true;
    return QTableView::viewportEvent(event);
}

void FlexGrid::setRedraw(bool on)
{
    m_redraw = on;
    setUpdatesEnabled(on);
    if (!on)
        return;
    // Turning redraw back on applies the merges deferred while it was off, then refreshes the
    // geometry and both viewports.
    if (m_mergesPending)
        applyMerges();
    updateGeometries();
    viewport()->update();
    m_header->viewport()->update();
}

QRect FlexGrid::cellRect(int row, int col) const
{
    if (!m_model->contains(row, col))
        return {};
    // Data cells come from visualRect, moved from viewport to grid coordinates by the viewport's
    // offset.
    if (row >= fixedRows())
        return visualRect(cellIndex(row, col)).translated(viewport()->pos());
    if (m_header->isHidden())
        return {};
    const QPoint origin = m_header->viewport()->mapTo(this, QPoint(0, 0));
    // Fixed row r starts r header row heights below the top of the header viewport; with 26-pixel
    // rows, row 1 starts 26 pixels down.
    return QRect(origin.x() + m_header->sectionViewportPosition(col),
                 origin.y() + row * m_header->rowHeight(), m_header->sectionSize(col),
                 m_header->rowHeight());
}

int FlexGrid::rowAtPoint(const QPoint &point) const
{
    if (!m_header->isHidden() && m_header->geometry().contains(point))
        return m_header->fixedRowAt(point.y() - m_header->y());
    if (viewport()->geometry().contains(point))
        return rowAt(point.y() - viewport()->y());
    return -1;
}

int FlexGrid::colAtPoint(const QPoint &point) const
{
    if (!m_header->isHidden() && m_header->geometry().contains(point))
        return m_header->logicalIndexAt(point.x() - m_header->x());
    if (viewport()->geometry().contains(point))
        return columnAt(point.x() - viewport()->x());
    return -1;
}

void FlexGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    // The base handler runs first, so the selection is updated before mouseUp. The position is
    // mapped from viewport to grid coordinates so rowAtPoint and colAtPoint can tell header from
    // data.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    Q_EMIT mouseUp(event->button(), event->modifiers(), rowAtPoint(at), colAtPoint(at));
}

void FlexGrid::headerReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                              const QPoint &pos)
{
    // Header releases arrive in header-viewport coordinates and are mapped the same way, so both
    // kinds of release reach the one mouseUp signal.
    const QPoint at = m_header->viewport()->mapTo(this, pos);
    Q_EMIT mouseUp(button, modifiers, rowAtPoint(at), colAtPoint(at));
}

void FlexGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A font change resizes the rows, and a palette change refreshes the fixed-cell background
    // kept in the model.
    if (event->type() == QEvent::FontChange)
        updateRowHeight();
    else if (event->type() == QEvent::PaletteChange)
        m_model->setFixedBackground(palette().color(QPalette::Button));
}

void FlexGrid::updateRowHeight()
{
    // A 20-pixel font gives 26-pixel rows, and the data rows and the header's fixed rows share
    // that height.
    const int height = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(height);
    m_header->setRowHeight(height);
    updateGeometries();
}
