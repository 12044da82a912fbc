#pragma once

namespace modMain {

// Plugs the shell's screens into the layers below: the exception report window, the message
// box window, the client settings window after an unreachable server, and the frame's menu
// permissions.
void InstallScreens();

} // namespace modMain
