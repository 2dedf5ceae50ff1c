// The delay-time table: for the note values 1/1 to 1/64 at a tempo, the
// straight, dotted (x 1.5) and triplet (x 2/3) lengths in milliseconds and
// their rates in hertz, in the calculator's decimal; at a sample rate, the
// three lengths in samples as well.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/display_source.h"
#include "convert/exact_ratio.h"
#include "engine/decimal.h"

namespace tembrix::convert {

inline constexpr std::array<int, 7> kDelayNoteValues{1, 2, 4, 8, 16, 32, 64};  // 1/n of a whole note

struct DelayRow {
    int noteValue = 0;                 // n of 1/n
    // Exact: each cell is rounded once, as it is shown.
    std::array<ExactRatio, 3> ms{};       // straight, dotted, triplet
    std::array<ExactRatio, 3> hz{};       // 1000 / ms
    std::array<ExactRatio, 3> samples{};  // ms x rate / 1000, at a sample rate only
};

// Either the tempo and rows for every note value, or no rows and the reason.
struct DelayTable {
    engine::Decimal bpm{};
    int32_t sampleRateHz = 0;          // 0: no sample columns
    std::vector<DelayRow> rows;
    std::string reason;
    std::string read;                  // what was read of the display: "120 Bpm, from 0.5 Seconds"
};

// What the table is computed from: the display and the Musical panel
// inputs, and the sample rate.
using DelaySource = DisplaySource;

// The table for a tempo in Bpm; a tempo not above 0 gives the reason only.
DelayTable DelayTableForBpm(const engine::Decimal& bpm, int32_t sampleRateHz = 0);

// The displayed value in its unit, taken to Bpm the way the Bpm button
// would convert it; a display in a Sound unit, or one that is not a number,
// gives an empty table and the reason.
DelayTable DelayTableFor(const DelaySource& source);

// The column captions, and cells written to three decimal places, each
// rounded half away from zero.
inline constexpr std::array<std::string_view, 7> kDelayColumns{
    "Note", "Straight ms", "Dotted ms", "Triplet ms", "Straight Hz", "Dotted Hz", "Triplet Hz"};
std::array<std::string, 7> DelayRowCells(const DelayRow& row);
// The sample columns, after those: cells to two decimal places, rounded
// as in the Samples window.
inline constexpr std::array<std::string_view, 3> kDelaySampleColumns{"Straight samples", "Dotted samples",
                                                                     "Triplet samples"};
std::array<std::string, 3> DelaySampleCells(const DelayRow& row);

// One line of tab-separated cells per row, with the sample cells at the
// end when the table has a sample rate; with `header` the captions first.
std::string DelayTableText(const DelayTable& table, bool header);

}  // namespace tembrix::convert
