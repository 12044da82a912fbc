#pragma once

class QCoreApplication;

namespace modUI {

// Every line edit of the program drops NUL characters and halves of surrogate pairs (left by
// a maximum length that cut a pair) as the user types or pastes, so a box never shows what
// a statement can't store.
void GuardTextBoxes(QCoreApplication *application);

} // namespace modUI
