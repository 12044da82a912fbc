#pragma once

namespace modMain {

// Plugs the shell's screens into the layers below: the exception report window, the message
// box and notice windows, the client settings window after an unreachable server, the frame's
// menu permissions and the per-computer print settings.
void InstallScreens();

} // namespace modMain
