/*
 * Paints a horizontal header that stacks every fixed row of the grid's model, splitting each
 * section into rows of m_rowHeight pixels and drawing each cell with the text, colours, alignment
 * and strike-out the model gives it. The height hint is the fixed-row count times the row height,
 * and fixedRowAt maps a y back to one of those rows. A mouse release is passed on through the
 * released signal only if no section was resized since the press. Painting is skipped while the
 * parent FlexGrid has its redraw switch off.
 */
#include "ui/FlexGridHeader.h"

#include "ui/FlexGrid.h"
#include "ui/FlexGridModel.h"

#include <QMouseEvent>
#include <QPainter>

FlexGridHeader::FlexGridHeader(FlexGridModel *cells, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_cells(cells)
{
    setHighlightSections(false);
    setSectionsClickable(false);
    // A zero minimum lets a column be narrowed to no width at all.
    setMinimumSectionSize(0);
    setDefaultAlignment(Qt::AlignCenter);
    // Any resize between a press and its release marks the gesture as a drag, so mouseReleaseEvent
    // sends no released signal for it.
    connect(this, &QHeaderView::sectionResized, this, [this] { m_resizedByDrag = true; });
}

void FlexGridHeader::setRowHeight(int pixels)
{
    // Clamped to at least 1 because fixedRowAt divides by it.
    m_rowHeight = qMax(1, pixels);
    updateGeometry();
    viewport()->update();
}

int FlexGridHeader::fixedRowAt(int y) const
{
    const int fixed = m_cells->fixedRows();
    if (fixed == 0 || y < 0)
        return -1;
    // A y below the last fixed row maps to that last row: with 2 fixed rows of 20 pixels, y = 55
    // gives min(2, 1) = 1.
    return qMin(y / m_rowHeight, fixed - 1);
}

QSize FlexGridHeader::sizeHint() const
{
    return QSize(QHeaderView::sizeHint().width(), m_cells->fixedRows() * m_rowHeight);
}

void FlexGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int fixed = m_cells->fixedRows();
    for (int row = 0; row < fixed; ++row) {
        const FlexCellStyle cell = m_cells->style(row, logicalIndex);
        QStyleOptionHeader option;
        initStyleOption(&option);
        // The last row takes whatever height remains, so a header taller than its rows leaves no
        // gap below them.
        option.rect = QRect(rect.left(), rect.top() + row * m_rowHeight, rect.width(),
                            row == fixed - 1 ? rect.height() - row * m_rowHeight : m_rowHeight);
        option.section = logicalIndex;
        option.position = QStyleOptionHeader::Middle;
        option.text = m_cells->text(row, logicalIndex);
        option.textAlignment = m_cells->alignment(row, logicalIndex);
        if (cell.back.isValid()) {
            option.palette.setColor(QPalette::Button, cell.back);
            option.palette.setColor(QPalette::Window, cell.back);
        }
        if (cell.fore.isValid())
            option.palette.setColor(QPalette::ButtonText, cell.fore);
        painter->save();
        QFont font = painter->font();
        font.setStrikeOut(cell.strikeOut);
        painter->setFont(font);
        style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
        if (cell.back.isValid())
            painter->fillRect(option.rect.adjusted(0, 0, -1, -1), cell.back);
        // The label is inset 3 pixels on each side.
        option.rect.adjust(3, 0, -3, 0);
        style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
        painter->restore();
    }
}

void FlexGridHeader::mousePressEvent(QMouseEvent *event)
{
    m_resizedByDrag = false;
    QHeaderView::mousePressEvent(event);
}

void FlexGridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    if (!m_resizedByDrag)
        Q_EMIT released(event->button(), event->modifiers(), event->position().toPoint());
    m_resizedByDrag = false;
}

// The grid's redraw switch holds for its header rows too.
bool FlexGridHeader::viewportEvent(QEvent *event)
{
    const auto *grid = qobject_cast<const FlexGrid *>(parentWidget());
    if (event->type() == QEvent::Paint && grid && !grid->redraw())
        return true;
    return QHeaderView::viewportEvent(event);
}
