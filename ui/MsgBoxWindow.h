#pragma once

#include "base/MsgBox.h"

namespace modUI {

// The message box as a modal window with the design's buttons, icon and default button.
int ShowMsgBoxWindow(const MsgBoxRecord &record);

} // namespace modUI
