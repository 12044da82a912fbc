#pragma once

class QWidget;

namespace modUI {

// A window living in the main window's workspace gets a fixed frame with only the close box,
// placed at the top left; outside a workspace it stays as it is.
void SetChildFrame(QWidget *window);
// Closes the window with its workspace frame, or the window itself outside a workspace.
void CloseChildWindow(QWidget *window);

} // namespace modUI
