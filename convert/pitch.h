// Pitch: the nearest equal-tempered note of a frequency, a note text's
// frequency, and the interval between two frequencies, against a reference
// pitch for A4. Notes are in scientific pitch notation: C4 is MIDI 60, A4 is
// MIDI 69, and MIDI 0 is C-1.
//
// Logarithms and powers are taken in double; every figure is then written
// with the fixed places it is shown at, rounded half away from zero
// (HalfAwayText).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/display_source.h"
#include "convert/fixed_places.h"
#include "engine/calculator.h"
#include "engine/decimal.h"

namespace tembrix::convert {

// A readout that holds only the reason it has no figures.
template <class Readout>
Readout Unreadable(std::string_view reason) {
    Readout out;
    out.reason = reason;
    return out;
}

// A text that is a number above zero, or the reason it is not.
struct PositiveNumber {
    engine::Decimal value{};
    std::string reason;  // empty when read
};
// Spaces around the number are allowed, as on the display.
PositiveNumber ReadPositive(std::string_view text, std::string_view notANumber, std::string_view notPositive);

// "C", "C#", ... "B" with the octave: 60 is "C4", 0 is "C-1", -1 is "B-2".
std::string NoteName(int midi);

// The display read as a frequency in Hz (from Bpm or Seconds with the
// panel's inputs): every figure as it is shown.
struct PitchReadout {
    std::string reason;    // non-empty: no note; only `read` and `periodMs` may be set, for a
                           // frequency outside the notes named
    std::string read;      // "2 Hz, from 120 Bpm"
    std::string note;      // "A4"
    int midi = 0;          // C-1 to B10: 128 and above are named but have no MIDI number
    std::string cents;     // "+0.0": -50.0 up to +50.0, one decimal
    std::string noteHz;    // the note's equal-tempered frequency, three decimals
    std::string periodMs;  // 1000 / f, three decimals; "" when beyond the decimal's range
};
PitchReadout ReadPitch(const DisplaySource& source, double referenceHz);

inline bool IsMidiNumber(int midi) { return midi >= 0 && midi <= 127; }

// The notes the window names and a note text may give: C-1 (MIDI 0) to
// B10, above the MIDI numbers' G9 and past the highest audible pitch.
inline constexpr int kLowestNamedNote = 0, kHighestNamedNote = 143;
inline bool IsNamedNote(int64_t midi) { return midi >= kLowestNamedNote && midi <= kHighestNamedNote; }

// A note text: "A4", "C#3", "Db3", "F♯2", "B♭1", "bb1" (lower case too; up to
// two sharps or two flats; "E#4" is F4 and "Cb4" is B3) from C-1 to B10, or
// a MIDI number 0..127, each with an optional cents offset from -100 to
// +100: "A4+25", "C3 -12.5", "60 +3". A minus sign takes an octave above 0
// ("C-1", never "A-0"); spaces and tabs around the text are ignored.
struct NoteReading {
    int midi = 0;              // kLowestNamedNote..kHighestNamedNote
    engine::Decimal cents{};   // the offset
    std::string reason;        // non-empty when the text cannot be read
};
NoteReading ReadNoteText(std::string_view text);

// The frequency of a read note, rounded to three places as it is shown and
// entered; none when the note text was not read.
std::optional<engine::Decimal> NoteFrequency(const NoteReading& note, double referenceHz);

// From the display's frequency up (or down) to a second one.
struct IntervalReadout {
    std::string reason;     // non-empty: nothing else is set
    std::string ratio;      // second / display, six decimals, rounded once from the exact quotient
    std::string cents;      // 1200 log2(ratio), one decimal with sign
    std::string semitones;  // 12 log2(ratio), three decimals with sign
};
IntervalReadout ReadInterval(const DisplaySource& source, std::string_view secondHzText);

// Cents (one decimal) and semitones (three decimals), with sign, of an
// interval given as log2 of its ratio.
struct LogRatio {
    std::string cents, semitones;
};
LogRatio LogRatioTexts(double log2Ratio);

// Puts `hz` on the display as a new entry, typed key by key as the keypad
// would, and makes Hz the current unit without converting. Returns false,
// changing nothing, while a failure locks the keypad.
bool EnterFrequency(engine::Calculator& calc, const engine::Decimal& hz);

}  // namespace tembrix::convert
