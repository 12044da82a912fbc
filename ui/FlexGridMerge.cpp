// Runs of equal texts in a merged column show as one cell. A long grid merges only the runs
// about the rows on screen, again as it scrolls: a year's lines hold hundreds of thousands of
// runs, each a span the view would keep, sort and free.
#include "ui/FlexGrid.h"

#include "ui/FlexGridModel.h"

#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

constexpr int AllMergedRows = 10000; // up to this many rows every run is merged
constexpr int MergedAround = 256;    // rows merged above and below the screen's

// A merged cell's text is drawn in the part of the cell on screen: a run whose first rows are
// scrolled above the top still shows what it holds.
class ShownPartDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const auto *grid = static_cast<const QTableView *>(parent());
        const int height = grid->viewport()->height();
        if ((option.rect.top() < 0 || option.rect.bottom() >= height) &&
            grid->rowSpan(index.row(), index.column()) > 1) {
            QStyleOptionViewItem shown(option);
            shown.rect.setTop(qMax(option.rect.top(), 0));
            shown.rect.setBottom(qMin(option.rect.bottom(), height - 1));
            QStyledItemDelegate::paint(painter, shown, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

void FlexGrid::drawMergedTextOnScreen()
{
    setItemDelegate(new ShownPartDelegate(this));
}

// A merged cell's text moves with the part of it on screen: what was scrolled is drawn anew,
// not moved.
void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (dy != 0 && m_merge.contains(true))
        viewport()->update();
}

void FlexGrid::requestMerges()
{
    if (m_mergesPending || !m_merge.contains(true))
        return;
    // Many cell writes in a row cost one pass over the merged columns.
    m_mergesPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_mergesPending && m_redraw)
                applyMerges();
        },
        Qt::QueuedConnection);
}

void FlexGrid::applyMerges()
{
    m_mergesPending = false;
    clearSpans();
    m_mergedRows = {0, 0};
    const int first = fixedRows();
    const int last = rows();
    if (first >= last || !m_merge.contains(true))
        return;
    if (last - first <= AllMergedRows) {
        mergeRuns(first, last);
        return;
    }
    const int top = qMax(first, rowAt(0));
    const int bottom = rowAt(viewport()->height() - 1);
    const int from = qMax(first, top - MergedAround);
    const int to = qMin(last, (bottom < 0 ? top + viewport()->height() : bottom) + MergedAround);
    m_mergedRows = {from, to};
    mergeRuns(from, to);
}

// Scrolled or grown past the merged rows: the runs about the new ones.
void FlexGrid::mergeShownRows()
{
    if (m_mergedRows.second == 0)
        return;
    if (!m_redraw) { // scrolled while a change goes on: merged once it is shown
        m_mergesPending = true;
        return;
    }
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    if (top < m_mergedRows.first || (bottom < 0 ? rows() : bottom) >= m_mergedRows.second)
        applyMerges();
}

// Every run that holds a row of [from, to).
void FlexGrid::mergeRuns(int from, int to)
{
    const int first = fixedRows();
    const int last = rows();
    auto cell = [&](int r, int c) { return m_model->cellText(r, c); };
    const bool grouped = m_mergeWithin >= 0 && m_mergeWithin < cols();
    // Row r goes on with row r - 1's run in column c.
    auto joins = [&](int r, int c) {
        return r < last && cell(r, c) == cell(r - 1, c) &&
               (!grouped || c == m_mergeWithin ||
                cell(r, m_mergeWithin) == cell(r - 1, m_mergeWithin));
    };
    for (int c = 0; c < cols(); ++c) {
        if (!m_merge.at(c))
            continue;
        int runStart = from;
        while (runStart > first && joins(runStart, c))
            --runStart;
        for (int r = runStart + 1;; ++r) {
            if (joins(r, c))
                continue;
            if (r - runStart > 1 && !cell(runStart, c).isEmpty()) // empty cells stay single
                setSpan(runStart, c, r - runStart, 1);
            if (r >= to)
                break;
            runStart = r;
        }
    }
}
