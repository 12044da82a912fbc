#pragma once

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QString;

namespace modUI {

// A supplier code box with its "..." picker and the name panel beside it: the name follows
// the code, leaving the box tidies the code and refuses one that names no supplier (while
// checking() holds), and a code picked from the list is handed to picked().
void AttachSupplierBox(QLineEdit *box, QPushButton *pick, QLabel *name,
                       std::function<bool()> checking,
                       std::function<void(const QString &code)> picked);

} // namespace modUI
