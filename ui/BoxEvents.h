#pragma once

#include <functional>

class QLineEdit;

namespace modUI {

// Calls left() when the focus leaves the box for another control of its window (a message box
// or picker taking the focus is no leaving).
void OnLeaving(QLineEdit *box, std::function<void()> left);
// Calls entered() on Enter in the box, before the box's own Enter behaviour; when it returns
// true the key is taken.
void OnEnter(QLineEdit *box, std::function<bool()> entered);

} // namespace modUI
