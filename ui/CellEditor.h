#pragma once

#include <QLineEdit>

#include <functional>

class FlexGrid;

// A box that floats over a grid cell while the cell is edited, typing filtered by its key
// kind. It hides when the focus leaves it for another control of the window; a message box or
// picker it opens does not close it.
class CellEditor : public QLineEdit
{
public:
    // entered runs when the box takes the focus, left when the focus goes on in the window.
    CellEditor(FlexGrid *grid, const QString &objectName, int maxLength, int kind,
               std::function<void()> entered, std::function<void()> left);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    std::function<void()> m_entered;
    std::function<void()> m_left;
};

namespace modUI {

// Puts an editor over a grid cell (its height, its width plus 20 twips) with the text, shown
// and focused: the whole text selected, or, when a typed key opened it, the caret after it.
void OpenCellEditor(QLineEdit *editor, FlexGrid *grid, int row, int col, const QString &text,
                    bool typed);

} // namespace modUI
