#pragma once

class QApplication;

namespace modUI {

// What every window shares from start-up on: Traditional Chinese (Taiwan) for texts, dates and
// calendars whatever the system's language; locked fields readable in the normal text colour;
// the keyboard back in the window under a modal dialog when it closes; the shared Enter keys.
void ApplyProgramSetUp(QApplication &app);

} // namespace modUI
