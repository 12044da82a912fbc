/*
 * Moves the keyboard focus between the boxes, controls and grids of a form, and scrolls grids to
 * the row being worked on. TextBoxKeyDown is called from a box's key handler. On Enter it runs
 * pickOnEnter, then moveOn tries the next box, the next control, the next grid and finally a Tab
 * sent to the current box. Backspace and Left go back to the previous box. SetWaitState disables
 * the window registered through SetMainWindow together with the form.
 */
#include "ui/FocusMoves.h"

#include "base/ExceptionReport.h"
#include "base/Procedure.h"
#include "base/modMain.h"
#include "data/modDB.h"
#include "data/modDB_TORVO.h"
#include "ui/FlexGrid.h"
#include "ui/KeyFilters.h"
#include "ui/Pickers.h"
#include "base/WaitPointer.h"
#include "ui/frmAP_ModSelectItem.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace modUI {
namespace {

QPointer<QWidget> &mainWindow()
{
    // QPointer becomes null when the window is destroyed, so SetWaitState skips a window that is
    // gone.
    static QPointer<QWidget> window;
    return window;
}

// Each focus helper uses this check, since a disabled or hidden widget can't take the focus.
bool usable(const QWidget *w) { return w && w->isEnabled() && w->isVisible(); }

enum class Caret { SelectAll, AtStart };

bool moveOn(QLineEdit *current, QLineEdit *next, QWidget *nextControl, FlexGrid *nextGrid, Caret caret)
{
    // Each step succeeds only if it took the focus, and a null target fails and falls through.
    // moveOn returns true even when current is null and nothing moved.
    if (SetFocusTextBox(next, caret == Caret::SelectAll, false, caret == Caret::AtStart))
        return true;
    if (SetFocusControl(nextControl))
        return true;
    if (SetFocusGrid(nextGrid, true))
        return true;
    if (current) { // the next in tab order
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The Tab goes straight to the box, so the focus moves the way the form's tab order would
        // move it.
        QApplication::sendEvent(current, &tab);
    }
    return true;
}

// A modal picker has closed: its owner window takes the keyboard again.
void reactivate(QLineEdit *box)
{
    QApplication::setActiveWindow(box->window());
}

// Enter: the calendar for dates, the partner picker for partner codes. False to stay.
bool pickOnEnter(QLineEdit *box, int kind)
{
    if (kind == KindDate) {
        // Only a text that doesn't read as a date opens the calendar. The result is true either
        // way, so the focus moves on even after the calendar is cancelled.
        if (!modSystem_TORVO::DateFromText(box->text()).isValid()) {
            QString text = box->text();
            if (PickDateText(text))
                box->setText(text);
            reactivate(box);
        }
        return true;
    }
    const QString sql = modDB_TORVO::GetPartnerPickSQL(qint16(kind), box->text());
    bool found = false;
    if (!Procedure::Run(QStringLiteral("modUI.TextBoxKeyDown"), [&] { found = !sql.isEmpty() && modDB::HasValue(sql); }))
        return false;
    // With no query or no matching value there is nothing to pick, and the focus moves on.
    if (!found)
        return true;
    frmAP_ModSelectItem picker(box->window());
    picker.ShowSelect(sql);
    reactivate(box);
    // When nothing was chosen, the focus returns to this box and stays there.
    if (picker.SelectedCount() == 0) {
        SetFocusTextBox(box);
        return false;
    }
    box->setText(picker.SelectedValue().first());
    return true;
}

} // namespace

bool SetFocusTextBox(QLineEdit *box, bool selectAll, bool caretAtEnd, bool caretAtStart)
{
    if (!box)
        return false;
    bool focused = false;
    Procedure proc([] { return QStringLiteral("例外程序：\tmodUI.SetFocusTextBox") + QLatin1String(modMain::CRLF); });
    proc.step([&] {
        if (usable(box)) {
            box->setFocus(Qt::OtherFocusReason);
            focused = true;
        }
        // Pending non-input events are handled before the selection and caret are set. The
        // selection is applied even when the box could not take the focus.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (selectAll)
            SelectWholeText(box);
        if (caretAtEnd)
            box->setCursorPosition(int(box->text().size()));
        // When both caret flags are given, the caret ends at the start, and either caret move
        // undoes selectAll.
        if (caretAtStart)
            box->setCursorPosition(0);
    });
    return focused;
}

bool SetFocusControl(QWidget *control)
{
    if (!usable(control))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

bool SetFocusGrid(FlexGrid *grid, bool goToFirstCell)
{
    if (!grid)
        return false;
    // The current cell moves to the first non-fixed cell even when the grid then can't take the
    // focus.
    if (goToFirstCell) {
        if (grid->rows() > grid->fixedRows())
            grid->setRow(grid->fixedRows());
        if (grid->cols() > grid->fixedCols())
            grid->setCol(grid->fixedCols());
    }
    if (!usable(grid))
        return false;
    grid->setFocus(Qt::OtherFocusReason);
    return true;
}

void DropDownCombo(QComboBox *combo)
{
    if (!combo)
        return;
    // The combo is forced enabled and visible before its list opens.
    combo->setEnabled(true);
    combo->setVisible(true);
    combo->setFocus(Qt::OtherFocusReason);
    combo->showPopup();
}

void GridScrollIntoView(FlexGrid *grid, int row)
{
    // For example, row 10 in a 50-row grid gives last 12. The grid scrolls one row at a time until
    // row 12 shows or row 10 is at the top. The loop also stops when setTopRow no longer moves the
    // grid.
    const int last = qMin(row + 2, grid->rows() - 1);
    while (!grid->rowIsVisible(last) && grid->topRow() < row) {
        const int top = grid->topRow();
        grid->setTopRow(top + 1);
        if (grid->topRow() == top)
            break;
    }
}

void GridScrollToRow(FlexGrid *grid, int row)
{
    if (!grid || row < 0 || row >= grid->rows())
        return;
    // If the row two below is already visible, nothing scrolls. Otherwise the row goes to the top,
    // as it always does for the last two rows.
    if (row + 2 < grid->rows() && grid->rowIsVisible(row + 2))
        return;
    grid->setTopRow(row);
}

bool TextBoxKeyDown(int keyCode, Qt::KeyboardModifiers, int kind, QLineEdit *current,
                    QLineEdit *previous, QLineEdit *next, QWidget *nextControl, FlexGrid *nextGrid)
{
    if (!current)
        return false;
    const QString text = current->text();
    const int caret = current->cursorPosition();
    const bool selection = current->hasSelectedText();
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!pickOnEnter(current, kind))
            return false;
        return moveOn(current, next, nextControl, nextGrid, Caret::SelectAll);
    case Qt::Key_Backspace:
        // The box counts as emptied only when LastKeyPressLength is 0 as well.
        if (text.isEmpty() && !selection && LastKeyPressLength() == 0)
            SetFocusTextBox(previous, false, true);
        return false;
    case Qt::Key_Left:
        if (caret == 0 && !selection)
            SetFocusTextBox(previous, false, true);
        return false;
    case Qt::Key_Right:
        // Right moves on only from the end of the text, and leaves the next box's caret at its
        // start.
        if (caret >= text.size())
            return moveOn(current, next, nextControl, nextGrid, Caret::AtStart);
        return false;
    default:
        return false;
    }
}

void SetMainWindow(QWidget *window) { mainWindow() = window; }

void SetWaitState(QWidget *form, bool busy)
{
    // repaint draws at once, so the disabled form shows before the busy work starts.
    if (mainWindow())
        mainWindow()->setEnabled(!busy);
    if (form)
        form->setEnabled(!busy);
    SetHourglass(busy);
    if (form)
        form->repaint();
}

} // namespace modUI
