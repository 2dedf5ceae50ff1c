#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "convert/delay_table.h"

namespace tembrix {
namespace {

using engine::Decimal;

// The tempo the display means, worked out here from the relations of the
// Musical panel rather than through the dispatcher: Seconds = 240 / (Bpm x
// bars x beats) with the seconds scaled by 1, 4/3 or 3/2 for the note type,
// and Hz = Bpm x bars x beats / 240 with the hertz scaled by 1, 3/4 or 2/3.
long double ExpectedBpm(long double value, int unit, long double bars, long double beats, int noteType) {
    const long double n = bars * beats;
    if (unit == 1) {
        // Indexed by note type, 0 to 2. For 0.5 seconds, 1 bar of 4 beats and type 2 the result is
        // 240 / (0.5 x 1.5 x 4) = 80 Bpm.
        const long double adjust[] = {1.0L, 4.0L / 3.0L, 1.5L};
        return 240.0L / (value * adjust[noteType] * n);
    }
    if (unit == 2) {
        // The hertz scale as given, not its inverse: 2 Hz with 1 bar of 4 beats and type 2 gives
        // 240 x 2 x 2/3 / 4 = 80 Bpm.
        const long double back[] = {1.0L, 0.75L, 2.0L / 3.0L};
        return 240.0L * value * back[noteType] / n;
    }
    // A value already in Bpm is taken as it is, so bars, beats and note type have no effect.
    return value;
}

struct Source {
    const char* display;
    int unit;
    const char* bars;
    const char* beats;
    int noteType;
    convert::DelaySource Of() const { return {display, unit, bars, beats, noteType}; }
};

struct SourceCase {
    const char* name;
    Source source;
};

class DelayRows : public ::testing::TestWithParam<SourceCase> {};

// Reads the leading number without regard to the locale. Text that does not start with a number
// gives 0.
long double Number(const std::string& text) {
    long double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Each cell is the exact value rounded to three places: within half a unit
// of the last place (none of these values lies near a tie).
void ExpectCell(const std::string& cell, long double exact, const std::string& where) {
    // Guards the index below. With three decimals the point is fourth from the end, as in "0.500".
    // A failed assertion leaves only this helper, and the calling test goes on.
    ASSERT_GE(cell.size(), 4u) << where;
    EXPECT_EQ(cell[cell.size() - 4], '.') << where << ": " << cell;
    // The 0.0005 is the rounding allowance, and the extra 1e-9 absorbs floating-point error in the
    // expected value.
    EXPECT_LE(std::fabs(Number(cell) - exact), 0.0005L + 1e-9L) << where << ": " << cell << " vs " << double(exact);
}

TEST_P(DelayRows, MatchTheFormula) {
    const Source& c = GetParam().source;
    const convert::DelayTable table = convert::DelayTableFor(c.Of());
    ASSERT_EQ(table.reason, "");
    // Must hold before the loop, which uses the same index for the rows and the note values.
    ASSERT_EQ(table.rows.size(), convert::kDelayNoteValues.size());
    const long double bpm = ExpectedBpm(Number(c.display), c.unit, Number(c.bars), Number(c.beats), c.noteType);
    // Straight, dotted and triplet, in the order of the columns.
    const long double factors[] = {1.0L, 1.5L, 2.0L / 3.0L};
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int n = convert::kDelayNoteValues[r];
        const auto cells = convert::DelayRowCells(table.rows[r]);
        EXPECT_EQ(cells[0], "1/" + std::to_string(n));
        for (int k = 0; k < 3; ++k) {
            // 60000 / Bpm is the length of a quarter note in ms, and 4 / n scales it to a 1/n
            // note. At 120 Bpm a dotted 1/4 gives 500 x 1 x 1.5 = 750 ms, which is 1.333 Hz.
            const long double ms = 60000.0L / bpm * 4.0L / n * factors[k];
            const std::string where = cells[0] + " column " + std::to_string(k);
            // Cell 0 is the note name, cells 1 to 3 are milliseconds and cells 4 to 6 the matching
            // hertz.
            ExpectCell(cells[1 + k], ms, where + " ms");
            ExpectCell(cells[4 + k], 1000.0L / ms, where + " Hz");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DelayRows,
    ::testing::Values(SourceCase{"Bpm120", {"120", 0, "1", "1", 0}},
                      SourceCase{"Bpm7DoesNotDivideEvenly", {"7", 0, "1", "1", 0}},
                      SourceCase{"BpmIgnoresNoteType", {"133", 0, "2", "3", 2}},
                      SourceCase{"SlowBpm", {"0.37", 0, "1", "1", 0}},
                      SourceCase{"SecondsTriplet", {"0.5", 1, "1", "4", 2}},
                      SourceCase{"SecondsDouble", {"0.7", 1, "2", "3", 1}},
                      SourceCase{"SecondsNormal", {"1.9", 1, "1", "1", 0}},
                      SourceCase{"HzTriplet", {"2", 2, "1", "4", 2}},
                      SourceCase{"HzNormal", {"3.3", 2, "3", "7", 0}},
                      SourceCase{"HzDouble", {"0.4", 2, "1", "4", 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DelayTable, TextHasTabsBetweenColumnsAndOneLinePerRow) {
    // Called with true, the text begins with the line of column names.
    const std::string text = convert::DelayTableText(convert::DelayTableFor({"120", 0, "1", "1", 0}), true);
    EXPECT_EQ(text,
              "Note\tStraight ms\tDotted ms\tTriplet ms\tStraight Hz\tDotted Hz\tTriplet Hz\n"
              "1/1\t2000.000\t3000.000\t1333.333\t0.500\t0.333\t0.750\n"
              "1/2\t1000.000\t1500.000\t666.667\t1.000\t0.667\t1.500\n"
              "1/4\t500.000\t750.000\t333.333\t2.000\t1.333\t3.000\n"
              "1/8\t250.000\t375.000\t166.667\t4.000\t2.667\t6.000\n"
              "1/16\t125.000\t187.500\t83.333\t8.000\t5.333\t12.000\n"
              "1/32\t62.500\t93.750\t41.667\t16.000\t10.667\t24.000\n"
              "1/64\t31.250\t46.875\t20.833\t32.000\t21.333\t48.000\n");
}

// A cell n / d rounded half away from zero to `places`, in whole numbers:
// floor((2 n 10^places + d) / 2d), written with its places.
std::string Rounded(uint64_t n, uint64_t d, int places) {
    uint64_t scale = 1;
    for (int i = 0; i < places; ++i) scale *= 10;
    const uint64_t q = (2 * n * scale + d) / (2 * d);
    std::string frac = std::to_string(q % scale);
    return std::to_string(q / scale) + "." + std::string(static_cast<size_t>(places) - frac.size(), '0') + frac;
}

// Every cell of every whole tempo from 40 to 240 Bpm, against the exact
// fraction of each: a 1/n note of share up/down lasts 240000 up / (T n
// down) ms. Rounding the rounded steps gave 66 Hz cells and 15 sample
// cells one unit low at exact halves.
TEST(DelayTable, WholeTemposRoundEachCellOnceFromItsExactValue) {
    constexpr uint64_t kUp[] = {1, 3, 2}, kDown[] = {1, 2, 3};
    for (int32_t rate : {44100, 48000}) {
        for (uint64_t bpm = 40; bpm <= 240; ++bpm) {
            const convert::DelayTable table =
                convert::DelayTableForBpm(Decimal::FromInt(static_cast<int64_t>(bpm)), rate);
            ASSERT_EQ(table.rows.size(), convert::kDelayNoteValues.size());
            for (size_t r = 0; r < table.rows.size(); ++r) {
                const uint64_t n = static_cast<uint64_t>(convert::kDelayNoteValues[r]);
                const auto cells = convert::DelayRowCells(table.rows[r]);
                const auto samples = convert::DelaySampleCells(table.rows[r]);
                for (size_t k = 0; k < 3; ++k) {
                    const uint64_t beats = bpm * n * kDown[k];
                    const std::string where = std::to_string(bpm) + " Bpm " + cells[0] + " column " + std::to_string(k);
                    EXPECT_EQ(cells[1 + k], Rounded(240000 * kUp[k], beats, 3)) << where;
                    EXPECT_EQ(cells[4 + k], Rounded(beats, 240 * kUp[k], 3)) << where;
                    EXPECT_EQ(samples[k], Rounded(240 * kUp[k] * static_cast<uint64_t>(rate), beats, 2)) << where;
                }
            }
        }
    }
}

// Halves met in use: 1000 / (60000 / 143 x 2 x 2/3) is 1.7875 exactly but
// 1.78749... in 28-digit steps.
TEST(DelayTable, ExactHalvesGoUp) {
    const convert::DelayTable at143 = convert::DelayTableForBpm(Decimal::FromInt(143), 44100);
    EXPECT_EQ(convert::DelayRowCells(at143.rows[1])[6], "1.788");  // 1/2 triplet Hz
    const convert::DelayTable at72 = convert::DelayTableForBpm(Decimal::FromInt(72), 44100);
    EXPECT_EQ(convert::DelaySampleCells(at72.rows[6])[0], "2296.88");  // 1/64 at 44.1 kHz: 2296.875
    // 128 Bpm, 1/8 dotted: 351.5625 ms, as the Samples window shows it.
    const convert::DelayTable at128 = convert::DelayTableForBpm(Decimal::FromInt(128));
    EXPECT_EQ(convert::DelayRowCells(at128.rows[3])[2], "351.563");
}

TEST(DelayTable, SaysWhatItReadOfTheDisplay) {
    EXPECT_EQ(convert::DelayTableFor({"0.5", 1, "1", "4", 0}).read, "120 Bpm, from 0.5 Seconds");
    EXPECT_EQ(convert::DelayTableFor({"120", 0, "1", "4", 0}).read, "120 Bpm");
}

struct ReasonCase {
    const char* name;
    Source source;
    const char* reason;
};

class DelayReasons : public ::testing::TestWithParam<ReasonCase> {};

// Rows and reason exclude each other: a refused source has a reason and no rows, while the formula
// test expects an empty reason with a full table.
TEST_P(DelayReasons, GiveAnEmptyTable) {
    const convert::DelayTable table = convert::DelayTableFor(GetParam().source.Of());
    EXPECT_TRUE(table.rows.empty());
    EXPECT_EQ(table.reason, GetParam().reason);
    EXPECT_EQ(convert::DelayTableText(table, false), "");
}

// The sources fail for different causes: no number, a unit that is no tempo, a tempo not above
// zero, or bad bars. Zero seconds gets the same message as zero Bpm and no division failure. -2 Hz
// with 4 beats would mean -120 Bpm.
INSTANTIATE_TEST_SUITE_P(
    Displays, DelayReasons,
    ::testing::Values(
        ReasonCase{"FailureShown", {"Division by zero", 0, "1", "1", 0}, "The display does not show a number."},
        ReasonCase{"EmptyEntry", {"", 1, "1", "1", 0}, "The display does not show a number."},
        ReasonCase{"SoundUnit", {"20", 5, "1", "1", 0}, "The display shows a value in dBm, not a tempo."},
        ReasonCase{"ZeroBpm", {"0", 0, "1", "1", 0}, "A tempo must be greater than 0 Bpm."},
        ReasonCase{"ZeroSeconds", {"0", 1, "1", "4", 0}, "A tempo must be greater than 0 Bpm."},
        ReasonCase{"NegativeHz", {"-2", 2, "1", "4", 0}, "A tempo must be greater than 0 Bpm."},
        ReasonCase{"BarsNotANumber", {"0.5", 1, "1..2", "4", 0},
                   "The number of bars or the beats per bar is not a number."},
        // 60000 / 1E-25 is beyond the decimal range.
        ReasonCase{"TempoTooSlow", {"0.0000000000000000000000001", 0, "1", "1", 0},
                   "The tempo is out of range: Overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tembrix
