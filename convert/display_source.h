// What a tool reads of the main window: the display in its current unit and
// the Musical panel's inputs. A tool that works on a tempo or a frequency
// takes the display to that unit the way the unit buttons would convert it
// (with the bars, the beats per bar and the note type), and says what it
// read: "120 Bpm, from 0.5 Seconds".
#pragma once

#include <cstdint>
#include <string>

#include "engine/decimal.h"

namespace tembrix::convert {

struct DisplaySource {
    std::string displayText;
    int32_t unit = 0;                  // g_SumConversion
    std::string barsText = "1", beatsText = "4";
    int32_t noteType = 0;
    int32_t sampleRateHz = 0;          // for the tools that use one; 0: none
};

// The display in the unit a tool works in, or the reason there is none (a
// display in a Sound unit, one that is not a number, a value not above 0).
struct DisplayReading {
    engine::Decimal value{};
    std::string read;    // "120 Bpm, from 0.5 Seconds"; "120 Bpm" from Bpm itself
    std::string reason;  // non-empty: nothing else is set
};

// In Bpm, from a display in Bpm, Seconds or Hz.
DisplayReading ReadTempo(const DisplaySource& source);
// In Hz, from a display in Bpm, Seconds or Hz.
DisplayReading ReadFrequency(const DisplaySource& source);

// A source with the display in one unit and the panel as it starts (1 bar
// of 4 beats, straight notes).
DisplaySource DisplayIn(std::string displayText, int32_t unit);

}  // namespace tembrix::convert
