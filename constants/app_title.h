// The application title, spelled once: the name the settings are stored
// under, the agent name of the update download, the base of the window
// caption and the end of the About menu entry.
#pragma once

namespace tembrix::constants {

inline constexpr char kAppTitle[] = "Tembrix 2005";

}  // namespace tembrix::constants
