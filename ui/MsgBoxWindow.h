#pragma once

#include "base/MsgBox.h"

namespace modUI {

// The message box as a modal window with the design's buttons, icon and default button.
int ShowMsgBoxWindow(const MsgBoxRecord &record);
// The same box without waiting or taking the keyboard: shown without being activated and with
// no default button, it stays until its button closes it.
void ShowMsgNoticeWindow(const MsgBoxRecord &record);

} // namespace modUI
