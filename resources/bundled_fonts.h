// The fonts that come with the program. Those the main window is drawn in
// are registered as the application starts; the faces only a later window
// draws in wait for it, so that no start reads them.
#pragma once

namespace tembrix::resources {

// Registers the bold face of DejaVu Sans, once: call it before the first
// font that asks for it is drawn or measured.
void LoadLaterFonts();

}  // namespace tembrix::resources
