#pragma once

class QColor;
class QLabel;
class QLineEdit;
class QTabWidget;
class QPushButton;
class QString;
class QWidget;

namespace modUI {

// A raised panel carrying a field's caption.
QLabel *CreateLabelPanel(const QString &text, QWidget *parent, int width);
// A sunken panel showing a value the user can't type; width 0 lets it grow.
QLabel *CreateValuePanel(QWidget *parent, int width);
// A code or date box: 12-point text, typing filtered by its key kind.
QLineEdit *CreateEntryBox(QWidget *parent, const QString &objectName, int maxLength, int kind);
// The "..." button that opens a box's picker.
QPushButton *CreatePickButton(QWidget *parent, const QString &objectName);
// Code boxes show their text in blue.
void SetTextColor(QLineEdit *box, const QColor &color);
// The settings windows' page tabs: the tab bar takes no focus, so the window opens in its first
// box and Enter walks the boxes without stopping on the tabs.
QTabWidget *CreateSettingTabs(QWidget *parent, const QString &objectName);

} // namespace modUI
