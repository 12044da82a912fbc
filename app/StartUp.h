#pragma once

class QApplication;

namespace modMain {

// Prepares the program-wide values and checks the database; true when the login and the main
// window may follow.
bool Initial();
// Whether the last Initial stopped for want of a system default unit: the login follows, and
// then the global settings instead of the main window.
bool DefaultUnitMissing();
// The program: Initial, then the login; lives as long as a window is open.
int RunProgram(QApplication &app);

} // namespace modMain
