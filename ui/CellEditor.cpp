/*
 * A floating line edit over a grid cell that reports focus arriving and leaving through two
 * optional callbacks, and a helper that scrolls the grid, places the editor over a cell and
 * focuses it. The editor starts hidden; OpenCellEditor is what shows it.
 */
#include "ui/CellEditor.h"

#include "ui/FlexGrid.h"
#include "ui/FocusMoves.h"
#include "ui/TextBoxBehaviour.h"

#include <QFocusEvent>

CellEditor::CellEditor(FlexGrid *grid, const QString &objectName, int maxLength, int kind,
                       std::function<void()> entered, std::function<void()> left)
    : QLineEdit(grid), m_entered(std::move(entered)), m_left(std::move(left))
{
    setObjectName(objectName);
    setMaxLength(maxLength);
    QFont font = this->font();
    font.setPointSize(12);
    setFont(font);
    modUI::AttachTextBox(this, kind);
    hide();
}

void CellEditor::focusInEvent(QFocusEvent *event)
{
    // The base handler runs first, so entered() sees a box that already has the focus.
    QLineEdit::focusInEvent(event);
    if (m_entered)
        m_entered();
}

void CellEditor::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // This follows the same rule as OnLeaving, but without the visibility test.
    if (m_left && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        m_left();
}

namespace modUI {

void OpenCellEditor(QLineEdit *editor, FlexGrid *grid, int row, int col, const QString &text,
                    bool typed)
{
    // Scrolling comes first because cellRect is read afterwards and must give the cell's position
    // in the scrolled view.
    GridScrollIntoView(grid, row);
    const QRect cell = grid->cellRect(row, col);
    const int border = FlexGrid::twipsToPixels(20);
    // One 20-twip border is added to the width (20*96/1440 rounds to 1 pixel at 96 dpi, so a
    // 100-pixel cell gives 101). The height is the larger of the cell and the editor's own size
    // hint, so text is not clipped in short rows.
    editor->setGeometry(cell.x(), cell.y(), cell.width() + border,
                        qMax(cell.height(), editor->sizeHint().height()));
    editor->setText(text);
    editor->show();
    editor->raise();
    if (typed)
        SetFocusTextBox(editor, false, true);
    else
        SetFocusTextBox(editor, true);
}

} // namespace modUI
