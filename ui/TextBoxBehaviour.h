#pragma once

#include <QtGlobal>

class FlexGrid;
class QLineEdit;
class QWidget;

namespace modUI {

// Where the focus goes from a box.
struct TextBoxLinks
{
    QLineEdit *previous = nullptr;
    QLineEdit *next = nullptr;
    QWidget *nextControl = nullptr;
    FlexGrid *nextGrid = nullptr;
};

// Gives a box the behaviour of every editing window: typing filtered by its kind, the whole
// text selected on entry, Enter, Backspace, Left and Right moving between boxes.
void AttachTextBox(QLineEdit *box, int kind, const TextBoxLinks &links = {},
                   bool allowSeparator = false);
void SetTextBoxLinks(QLineEdit *box, const TextBoxLinks &links);
// Typing in an attached box is filtered as a quantity of the unit instead of by its kind;
// 0 goes back to the kind.
void SetQuantityUnit(QLineEdit *box, qint16 unitID);

} // namespace modUI
