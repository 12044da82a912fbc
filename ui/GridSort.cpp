/*
 * Sorts a grid by the column whose header was clicked, and marks that header with an ascending or
 * descending sign. GridMouseUP reads the existing marks to choose the direction and moves the
 * mark, with the width it needs, to the clicked column. It then calls sortRows with a kind from
 * sortKinds plus 1 or 2. While it works, the grid is hidden with its space kept and its redraw
 * off. restore puts visibility, size policy, redraw and focus back after success and, through
 * onFailure, after a failure.
 */
#include "ui/GridSort.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "ui/FlexGrid.h"

namespace modUI {
namespace {

// Each marked header ends in one of these single characters, which chop(1) removes.
const QString AscendingMark = QStringLiteral("△");
const QString DescendingMark = QStringLiteral("▽");
// The width added to a column while it carries a mark.
constexpr int MarkTwips = 240;

bool endsWithMark(const QString &header)
{
    return header.endsWith(AscendingMark) || header.endsWith(DescendingMark);
}

} // namespace

void GridMouseUP(QWidget *form, FlexGrid *grid, Qt::MouseButton button,
                 Qt::KeyboardModifiers shift, int x, int y, const QVariantList *sortKinds,
                 int headerRow)
{
    Q_UNUSED(form);
    if (!grid || button != Qt::LeftButton)
        return;
    const QPoint at(x, y);
    // Only a click on the header row counts, and only when there are at least two non-fixed rows
    // to sort.
    if (grid->rowAtPoint(at) != headerRow || grid->rows() - grid->fixedRows() < 2)
        return;
    const int clicked = grid->colAtPoint(at);
    if (clicked < 0)
        return;
    const bool redraw = grid->redraw();
    const bool visible = !grid->isHidden();
    const bool focused = grid->hasFocus();
    const QSizePolicy policy = grid->sizePolicy();
    bool descending = false;
    auto restore = [&] {
        grid->setVisible(visible);
        grid->setSizePolicy(policy);
        grid->setRedraw(redraw);
        if (focused)
            grid->setFocus(Qt::OtherFocusReason);
    };
    // The message is built only when needed, and it shows descending as it stands at that moment.
    Procedure proc([&] {
        using modMain::ExceptionLine;
        return QStringLiteral("例外程序：\t") + "modUI.GridMouseUP" + QLatin1String(modMain::CRLF)
            + ExceptionLine(QStringLiteral("Button　　　　　："), QString::number(int(button)))
            + ExceptionLine(QStringLiteral("Shift 　　　　　："), QString::number(int(shift)))
            + ExceptionLine(QStringLiteral("X 　　　　　　　："), QString::number(x))
            + ExceptionLine(QStringLiteral("Y 　　　　　　　："), QString::number(y))
            + ExceptionLine(QStringLiteral("HeaderRow 　　　："), QString::number(headerRow))
            + ExceptionLine(QStringLiteral("MouseCol　　　　："), QString::number(clicked))
            + ExceptionLine(QStringLiteral("Descending　　　："),
                            descending ? QStringLiteral("True") : QStringLiteral("False"));
    });
    proc.onFailure(restore);
    proc.step([&] {
        // Hiding the grid may move its current row; the sort keeps the row the user had.
        const int currentRow = grid->row();
        const int currentCol = grid->col();
        // The saved headers and widths let a refused sort undo the mark changes.
        int width = grid->colWidth(clicked) + MarkTwips;
        QStringList headers;
        QVector<int> widths;
        for (int c = 0; c < grid->cols(); ++c) {
            headers << grid->textMatrix(0, c);
            widths << grid->colWidth(c);
        }
        grid->setRedraw(false);
        // Out of sight while it sorts, its place kept: the window's other controls stay put.
        if (!grid->isWindow()) {
            QSizePolicy kept = policy;
            kept.setRetainSizeWhenHidden(true);
            grid->setSizePolicy(kept);
            grid->setVisible(false);
        }
        for (int c = 0; c < grid->cols(); ++c) {
            QString header = grid->textMatrix(0, c);
            if (!endsWithMark(header))
                continue;
            if (c != clicked) {
                // A column losing its mark gives back the extra width.
                grid->setColWidth(c, qMax(0, grid->colWidth(c) - MarkTwips));
            } else {
                // Clicking the marked column again turns ascending into descending and descending
                // into ascending.
                descending = header.endsWith(AscendingMark);
                width = 0; // widened already when it got its mark
            }
            header.chop(1);
            grid->setTextMatrix(0, c, header);
        }
        grid->setTextMatrix(0, clicked, grid->textMatrix(0, clicked)
                                            + (descending ? DescendingMark : AscendingMark));
        if (width > 0)
            grid->setColWidth(clicked, width);
        int kind = modMain::ArrayItemInteger(sortKinds, clicked);
        // Kinds other than 0, 2, 4 and 6 fall back to 0. Adding 1 or 2 then gives a setting from 1
        // to 8, for example kind 4 descending gives 6.
        if (kind != 0 && kind != 2 && kind != 4 && kind != 6)
            kind = 0;
        // The current row, read before the grid was hidden, moves into the clicked column.
        if (currentRow >= grid->fixedRows() && currentRow < grid->rows())
            grid->setCurrentCell(currentRow, clicked);
        else
            grid->setCol(clicked);
        const bool sorted = grid->sortRows(clicked, kind + (descending ? 2 : 1));
        if (!sorted) // the rows stayed as they were, and so does the rest
            for (int c = 0; c < grid->cols(); ++c) {
                grid->setTextMatrix(0, c, headers.at(c));
                grid->setColWidth(c, widths.at(c));
            }
        restore();
        // The column is set after restore, since restore changes visibility and focus.
        grid->setCol(sorted ? clicked : currentCol);
        grid->update();
    });
}

} // namespace modUI
