// The key driver's pitch and varispeed tokens and its --a4 option. Each
// token's argument is checked when the command line is read; what it prints
// or enters depends on the display at the point where the token stands.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "keys_tokens.h"

namespace tembrix::driver {

PrintToken PitchToken();                          // {PITCH}
PrintToken IntervalToken(std::string_view hz);    // {INTERVAL hz}
PrintToken VarispeedToken(std::string_view bpm);  // {VARISPEED bpm}
// {NEWLENGTH s bpm}: the new length in seconds of a clip of s seconds at
// the display's tempo played at bpm.
PrintToken NewLengthToken(std::string_view arg);
// {WAVELENGTH celsius}: the speed of sound and the display's frequency's
// wavelength in air at that temperature.
PrintToken WavelengthToken(std::string_view celsius);

// {NOTE text}: a message for a text the Pitch window cannot read, or what
// enters the note's frequency as the window's "Use" does.
struct EnteringToken {
    std::string error;
    std::function<void(engine::Calculator&, double referenceHz)> enter;
};
EnteringToken NoteToken(std::string_view text);

// --a4 HZ: "" and `hz` set, or the message.
std::string ParseReferencePitch(std::string_view value, double& hz);

}  // namespace tembrix::driver
