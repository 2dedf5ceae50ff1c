#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "convert/pitch.h"
#include "tests/support/fake_display.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

// Takes the value without looking at the parse status, so pass it only texts that are known to
// parse.
Decimal Dec(std::string_view text) { return ParseDecimal(text).value; }

// The display showing `text` in Hz.
convert::DisplaySource Hz(std::string text) { return convert::DisplayIn(std::move(text), 2); }

// With sign set, results that are not negative get a plus, zero included; without it they stand
// bare. A minus is shown either way.
struct RoundCase {
    const char* name;
    const char* value;
    int places;
    bool sign;
    const char* text;
};

class HalfAway : public ::testing::TestWithParam<RoundCase> {};

TEST_P(HalfAway, RoundsTheExactDigits) {
    EXPECT_EQ(convert::HalfAwayText(Dec(GetParam().value), GetParam().places, GetParam().sign), GetParam().text);
}

// Rounding works on the decimal digits: 0.0125 to three places is a true tie and gives 0.013,
// where half-to-even would give 0.012. The sign is chosen after rounding, so -0.04 becomes +0.0 at
// one place, while -0.05 is a tie, moves away from zero and stays negative as -0.1.
INSTANTIATE_TEST_SUITE_P(
    Texts, HalfAway,
    ::testing::Values(RoundCase{"TieGoesUpNotToEven", "0.0125", 3, false, "0.013"},
                      RoundCase{"NegativeTieGoesDown", "-2.5", 0, false, "-3"},
                      RoundCase{"BelowTheTie", "0.01249", 3, false, "0.012"},
                      RoundCase{"CarryIntoTheWholeDigits", "9.9996", 3, false, "10.000"},
                      RoundCase{"PadsWithZeros", "2", 3, false, "2.000"},
                      RoundCase{"SignOnPositive", "84.46", 1, true, "+84.5"},
                      RoundCase{"NoNegativeZero", "-0.04", 1, true, "+0.0"},
                      RoundCase{"NegativeKeepsItsSign", "-0.05", 1, true, "-0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HalfAwayDouble, RefusesWhatHasNoDecimal) {
    EXPECT_EQ(convert::HalfAwayText(1.0 / 3.0, 3), "0.333");
    // The overload for doubles returns an optional, since a double can lie beyond the decimal
    // range or be no number. Callers must test it before use.
    EXPECT_FALSE(convert::HalfAwayText(1e300, 3));
    EXPECT_FALSE(convert::HalfAwayText(std::nan(""), 3));
}

// The octave is the number divided by 12, rounded down, minus 1: 70 / 12 gives 5 with 10 left
// over, so A# in octave 4. Below zero the division must still round down: -1 gives -1 with 11 left
// over, which is B in octave -2. Truncation towards zero would break the names there.
TEST(NoteNames, SharpsAcrossOctaves) {
    EXPECT_EQ(convert::NoteName(0), "C-1");
    EXPECT_EQ(convert::NoteName(1), "C#-1");
    EXPECT_EQ(convert::NoteName(60), "C4");
    EXPECT_EQ(convert::NoteName(69), "A4");
    EXPECT_EQ(convert::NoteName(70), "A#4");
    EXPECT_EQ(convert::NoteName(127), "G9");
    EXPECT_EQ(convert::NoteName(-1), "B-2");   // below MIDI 0 the octaves go on
    EXPECT_EQ(convert::NoteName(-12), "C-2");
    // 132 is above the MIDI range and still gets a name, so range checks are left to the callers.
    EXPECT_EQ(convert::NoteName(132), "C10");
}

struct PitchCase {
    const char* name;
    const char* display;
    double a4;
    const char* note;
    int midi;
    const char* cents;
    const char* noteHz;
    const char* periodMs;
};

class Pitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(Pitch, NamesTheNearestNote) {
    const PitchCase& c = GetParam();
    const convert::PitchReadout r = convert::ReadPitch(Hz(c.display), c.a4);
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(r.note, c.note);
    EXPECT_EQ(r.midi, c.midi);
    EXPECT_EQ(r.cents, c.cents);
    EXPECT_EQ(r.noteHz, c.noteHz);
    EXPECT_EQ(r.periodMs, c.periodMs);
}

// Note frequencies are A4 x 2^((n - 69) / 12); cents 1200 log2(f / note).
INSTANTIATE_TEST_SUITE_P(
    Frequencies, Pitch,
    ::testing::Values(
        PitchCase{"A440", "440", 440, "A4", 69, "+0.0", "440.000", "2.273"},
        PitchCase{"OctaveAbove", "880", 440, "A5", 81, "+0.0", "880.000", "1.136"},
        // 261.6255653 Hz; 261.626 is 0.003 cents sharp of it.
        PitchCase{"MiddleC", "261.626", 440, "C4", 60, "+0.0", "261.626", "3.822"},
        PitchCase{"BaroqueA", "415", 415, "A4", 69, "+0.0", "415.000", "2.410"},
        PitchCase{"C4At415", "246.76", 415, "C4", 60, "+0.0", "246.760", "4.053"},  // 246.7604764, -0.003 cents
        PitchCase{"C4At432", "256.869", 432, "C4", 60, "+0.0", "256.869", "3.893"},  // 256.8687368
        PitchCase{"C4At443", "263.409", 443, "C4", 60, "+0.0", "263.409", "3.796"},  // 263.4093760, -0.002 cents
        PitchCase{"A440At443", "440", 443, "A4", 69, "-11.8", "443.000", "2.273"},  // 1200 log2(440/443)
        // Midway between A4 and A#4 is 440 x 2^(1/24) = 452.8929841: just
        // above it belongs to the upper note, just below to the lower.
        PitchCase{"JustAboveMidpoint", "452.893", 440, "A#4", 70, "-50.0", "466.164", "2.208"},
        PitchCase{"JustBelowMidpoint", "452.8929", 440, "A4", 69, "+50.0", "440.000", "2.208"},
        PitchCase{"Midi0", "8.176", 440, "C-1", 0, "+0.0", "8.176", "122.309"},  // C-1 = 8.1757989
        PitchCase{"Midi127", "12543.854", 440, "G9", 127, "+0.0", "12543.854", "0.080"},  // 12543.8539514
        // 8 Hz is -37.6 cents from C-1 (1200 log2(8 / 8.1757989)).
        PitchCase{"JustAboveMidi0", "8", 440, "C-1", 0, "-37.6", "8.176", "125.000"},
        // 13000 Hz is G#9 (13289.750 Hz), above the MIDI numbers.
        PitchCase{"AboveMidi127", "13000", 440, "G#9", 128, "-38.2", "13289.750", "0.077"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PitchReasons, DisplayThatIsNoFrequency) {
    EXPECT_EQ(convert::ReadPitch(Hz("Not a number"), 440).reason, "The display does not show a number.");
    EXPECT_EQ(convert::ReadPitch(Hz("0"), 440).reason, "A frequency must be greater than 0 Hz.");
    EXPECT_EQ(convert::ReadPitch(Hz("-440"), 440).reason, "A frequency must be greater than 0 Hz.");
    EXPECT_EQ(convert::ReadPitch(Hz("440"), 0).reason, "The reference pitch must be from 400 to 480 Hz.");
    // 7.7 Hz is 1.04 semitones below C-1, the lowest note named.
    EXPECT_EQ(convert::ReadPitch(Hz("7.7"), 440).reason, "The frequency is outside the notes named, C-1 to B10 (7.7 Hz).");
    EXPECT_EQ(convert::ReadPitch(Hz("32570"), 440).reason,
              "The frequency is outside the notes named, C-1 to B10 (32570 Hz).");
    // Below the notes a rate keeps its period, and nothing of a note.
    const convert::PitchReadout lfo = convert::ReadPitch(Hz("2"), 440);
    EXPECT_EQ(lfo.periodMs, "500.000");
    EXPECT_EQ(lfo.read, "2 Hz");
    EXPECT_EQ(lfo.note + lfo.cents + lfo.noteHz, "");
    EXPECT_EQ(convert::ReadPitch(Hz("90"), 440).reason, "");
    convert::DisplaySource level = Hz("90");
    level.unit = 3;
    EXPECT_EQ(convert::ReadPitch(level, 440).reason, "The display shows a value in dBspl, not a frequency.");
}

// A display in Bpm or Seconds is taken to Hz as the Hz button would: 26400
// Bpm a bar of 4 beats is 440 Hz.
TEST(PitchReasons, DisplayInTempoUnitsIsReadAsHz) {
    const convert::PitchReadout fromBpm = convert::ReadPitch(convert::DisplayIn("26400", 0), 440);
    EXPECT_EQ(fromBpm.note, "A4");
    EXPECT_EQ(fromBpm.read, "440 Hz, from 26400 Bpm");
    const convert::PitchReadout fromSeconds = convert::ReadPitch(convert::DisplayIn("0.004", 1), 440);
    EXPECT_EQ(fromSeconds.read, "250 Hz, from 0.004 Seconds");
    EXPECT_EQ(fromSeconds.note, "B3");
    EXPECT_EQ(fromSeconds.periodMs, "4.000");
}

// Every note the window names is a note text it takes back, and the notes
// just outside are neither named nor taken.
TEST(PitchReasons, NamedNotesAreTheNotesTaken) {
    for (int midi = convert::kLowestNamedNote; midi <= convert::kHighestNamedNote; ++midi) {
        const double hz = 440.0 * std::exp2((midi - 69) / 12.0);
        const convert::PitchReadout r = convert::ReadPitch(Hz(*convert::HalfAwayText(hz, 6)), 440);
        ASSERT_EQ(r.reason, "") << midi;
        EXPECT_EQ(r.midi, midi);
        const convert::NoteReading back = convert::ReadNoteText(r.note);
        EXPECT_EQ(back.reason, "") << r.note;
        EXPECT_EQ(back.midi, midi) << r.note;
    }
    for (int midi : {convert::kLowestNamedNote - 1, convert::kHighestNamedNote + 1}) {
        const double hz = 440.0 * std::exp2((midi - 69) / 12.0);
        EXPECT_NE(convert::ReadPitch(Hz(*convert::HalfAwayText(hz, 6)), 440).reason, "") << midi;
        EXPECT_NE(convert::ReadNoteText(convert::NoteName(midi)).reason, "") << convert::NoteName(midi);
    }
}

// The unnamed namespace keeps this type apart from the NoteCase of the musical tests, which has
// other fields.
struct NoteCase {
    const char* name;
    const char* text;
    int midi;
    const char* cents;  // ToText of the offset
};

class NoteTexts : public ::testing::TestWithParam<NoteCase> {};

TEST_P(NoteTexts, ReadAsMidiAndCents) {
    const convert::NoteReading note = convert::ReadNoteText(GetParam().text);
    EXPECT_EQ(note.reason, "") << GetParam().text;
    EXPECT_EQ(note.midi, GetParam().midi) << GetParam().text;
    // The cents are a Decimal, so -12.5 is compared exactly and without padding zeros.
    EXPECT_EQ(ToText(note.cents), GetParam().cents) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, NoteTexts,
    ::testing::Values(NoteCase{"Natural", "A4", 69, "0"}, NoteCase{"Sharp", "C#3", 49, "0"},
                      NoteCase{"Flat", "Db3", 49, "0"}, NoteCase{"SharpSign", "F\u266F2", 42, "0"},
                      NoteCase{"FlatSign", "B\u266D1", 34, "0"}, NoteCase{"LowerCase", "a4", 69, "0"},
                      NoteCase{"LowerCaseFlatB", "bb1", 34, "0"}, NoteCase{"LowerCaseB", "b1", 35, "0"},
                      NoteCase{"DoubleSharp", "F##4", 67, "0"}, NoteCase{"DoubleFlat", "Bbb3", 57, "0"},
                      NoteCase{"ESharpIsF", "E#4", 65, "0"},
                      NoteCase{"CFlatIsTheBBelow", "Cb4", 59, "0"},    // the octave is the letter's
                      NoteCase{"BSharpIsTheCAbove", "B#3", 60, "0"},
                      NoteCase{"LowestNote", "C-1", 0, "0"}, NoteCase{"HighestMidiNote", "G9", 127, "0"},
                      NoteCase{"AboveMidi127", "G#9", 128, "0"}, NoteCase{"HighestNote", "B10", 143, "0"},
                      NoteCase{"MinusWithOctave1", "A-1", 9, "0"}, NoteCase{"TrailingTab", "A4\t", 69, "0"},
                      NoteCase{"CentsUp", "A4+25", 69, "25"}, NoteCase{"CentsDownAfterSpace", "C3 -12.5", 48, "-12.5"},
                      NoteCase{"CentsBelowOctaveMinus1", "C-1-3", 0, "-3"},
                      NoteCase{"SpacesAround", "  A4 + 25 ", 69, "25"}, NoteCase{"FullHundred", "A4-100", 69, "-100"},
                      NoteCase{"Midi", "60", 60, "0"}, NoteCase{"Midi0", "0", 0, "0"},
                      NoteCase{"Midi127", "127", 127, "0"}, NoteCase{"MidiWithCents", "60 +3", 60, "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole message is compared, so a change of wording in ReadNoteText has to be made here as
// well.
struct BadNoteCase {
    const char* name;
    const char* text;
    const char* reason;
};

class UnreadableNotes : public ::testing::TestWithParam<BadNoteCase> {};

TEST_P(UnreadableNotes, SayWhy) {
    EXPECT_EQ(convert::ReadNoteText(GetParam().text).reason, GetParam().reason) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadableNotes,
    ::testing::Values(
        BadNoteCase{"Empty", " ",
                    "Type a note such as A4, C#3 or Db3, or a MIDI number from 0 to 127, with cents if you like: A4+25."},
        BadNoteCase{"NotALetter", "H4", "A note starts with a letter from A to G, or is a MIDI number from 0 to 127."},
        BadNoteCase{"NoOctave", "A", "A note needs its octave, as in A4, C#3 or C-1."},
        BadNoteCase{"CapitalBIsNoFlat", "DB3", "A note needs its octave, as in A4, C#3 or C-1."},
        BadNoteCase{"SharpAndFlat", "C#b4", "A note takes sharps or flats, not both."},
        BadNoteCase{"TripleSharp", "C###4", "A note takes at most two sharps or two flats."},
        BadNoteCase{"BelowMidi0", "Cb-1", "The note is outside C-1 to B10, the notes the Pitch window names."},
        BadNoteCase{"AboveB10", "C11", "The note is outside C-1 to B10, the notes the Pitch window names."},
        BadNoteCase{"HugeOctave", "C99999999999", "The note is outside C-1 to B10, the notes the Pitch window names."},
        BadNoteCase{"MinusZero", "A-0", "A minus sign needs an octave above 0, as in C-1: octave 0 is A0, C0."},
        BadNoteCase{"FullWidth", "\uFF21\uFF14",
                    "Type the note in plain letters, digits and signs (A4, not the full-width \uFF21\uFF14)."},
        BadNoteCase{"FullWidthOctave", "A\uFF14",
                    "Type the note in plain letters, digits and signs (A4, not the full-width \uFF21\uFF14)."},
        BadNoteCase{"MidiWithExponent", "1e2", "A MIDI number is a whole number from 0 to 127, in digits alone (not 1e2)."},
        BadNoteCase{"MidiAbove127", "128", "A MIDI number is a whole number from 0 to 127."},
        BadNoteCase{"MidiFraction", "60.5", "A MIDI number is a whole number from 0 to 127."},
        BadNoteCase{"CentsWithoutSign", "A4 25", "A cents offset is a sign and a number, as in A4+25 or C3 -12.5."},
        BadNoteCase{"CentsNotANumber", "A4+x", "A cents offset is a sign and a number, as in A4+25 or C3 -12.5."},
        BadNoteCase{"CentsWithExponent", "A4+1e2", "A cents offset is a sign and a number, as in A4+25 or C3 -12.5."},
        BadNoteCase{"CentsBeyond100", "A4+100.5", "A cents offset is from -100 to +100."}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrequencyCase {
    const char* name;
    const char* text;
    double a4;
    const char* hz;
};

class NoteFrequencies : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(NoteFrequencies, AreRoundedToThreePlaces) {
    // The reading goes straight into NoteFrequency, so a text that could not be read ends in an
    // empty optional and stops at the assertion below.
    const std::optional<Decimal> hz = convert::NoteFrequency(convert::ReadNoteText(GetParam().text), GetParam().a4);
    ASSERT_TRUE(hz) << GetParam().text;
    EXPECT_EQ(ToText(*hz), GetParam().hz);
}

// A4 x 2^((n - 69 + cents / 100) / 12), worked out to ten digits.
INSTANTIATE_TEST_SUITE_P(
    Notes, NoteFrequencies,
    ::testing::Values(FrequencyCase{"A4", "A4", 440, "440"}, FrequencyCase{"A4At415", "A4", 415, "415"},
                      FrequencyCase{"C4At432", "C4", 432, "256.869"},       // 256.8687368
                      FrequencyCase{"C4At443", "C4", 443, "263.409"},       // 263.4093760
                      FrequencyCase{"CSharp3", "C#3", 440, "138.591"},      // 138.5913155
                      FrequencyCase{"FSharp2", "F\u266F2", 440, "92.499"},  // 92.4986057
                      FrequencyCase{"BFlat1", "B\u266D1", 440, "58.27"},    // 58.2704702
                      FrequencyCase{"Cents", "A4+25", 440, "446.4"},        // 446.3999474
                      FrequencyCase{"CentsDown", "C3 -12.5", 440, "129.872"},  // 129.8716789
                      FrequencyCase{"Midi0", "0", 440, "8.176"},            // 8.1757989
                      FrequencyCase{"Midi127", "127", 440, "12543.854"}),   // 12543.8539514
    [](const auto& info) { return std::string(info.param.name); });

// This can share its suite name with the table tests because those run under the prefix Notes/.
TEST(NoteFrequencies, NoneForAnUnreadText) {
    EXPECT_FALSE(convert::NoteFrequency(convert::ReadNoteText("H4"), 440));
    // The note is readable, but 1000 lies outside the 400 to 480 Hz allowed for the reference
    // pitch.
    EXPECT_FALSE(convert::NoteFrequency(convert::ReadNoteText("A4"), 1000));
}

// The ratio is the second frequency over the first, so a falling interval has a ratio below 1 and
// negative cents and semitones.
struct IntervalCase {
    const char* name;
    const char* from;
    const char* to;
    const char* ratio;
    const char* cents;
    const char* semitones;
};

class Intervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(Intervals, FromTheDisplayToTheSecond) {
    const convert::IntervalReadout r = convert::ReadInterval(Hz(GetParam().from), GetParam().to);
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(r.ratio, GetParam().ratio);
    EXPECT_EQ(r.cents, GetParam().cents);
    EXPECT_EQ(r.semitones, GetParam().semitones);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Intervals,
    ::testing::Values(IntervalCase{"Unison", "440", "440", "1.000000", "+0.0", "+0.000"},
                      IntervalCase{"OctaveUp", "440", "880", "2.000000", "+1200.0", "+12.000"},
                      IntervalCase{"OctaveDown", "440", "220", "0.500000", "-1200.0", "-12.000"},
                      // 1200 log2(1.5) = 701.955001
                      IntervalCase{"PureFifth", "440", "660", "1.500000", "+702.0", "+7.020"},
                      // 2/3 = 0.6666666...: the sixth place rounds up
                      IntervalCase{"FifthDown", "660", "440", "0.666667", "-702.0", "-7.020"},
                      // The decimal quotient is below 0.0000005; the logarithm still has its digits:
                      // 1200 log2(10^-9) = -35876.82
                      IntervalCase{"TinyRatio", "1000000000", "1", "0.000000", "-35876.8", "-358.768"},
                      // 1.23456749999...95 exactly: its 28-digit quotient is
                      // the half 1.2345675, which must not round up.
                      IntervalCase{"JustBelowAHalf", "2", "2.4691349999999999999999999999", "1.234567", "+364.8",
                                   "+3.648"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Intervals, SayWhyThereIsNone) {
    EXPECT_EQ(convert::ReadInterval(Hz("x"), "440").reason, "The display does not show a number.");
    EXPECT_EQ(convert::ReadInterval(Hz("0"), "440").reason, "A frequency must be greater than 0 Hz.");
    EXPECT_EQ(convert::ReadInterval(Hz("440"), "  ").reason, "Type a second frequency in Hz.");
    EXPECT_EQ(convert::ReadInterval(Hz("440"), "A4").reason, "The second frequency is not a number.");
    EXPECT_EQ(convert::ReadInterval(Hz("440"), "-1").reason, "The second frequency must be greater than 0 Hz.");
    EXPECT_EQ(convert::ReadInterval(Hz("0.0000000000000000000000000001"), "79228162514264337593543950335").reason,
              "The ratio of the two frequencies is out of range.");
}

class EnterFrequencyTest : public ::testing::Test {
protected:
    void Keys(std::string_view keys) {
        for (char k : keys) calc.OnKeyExecute(static_cast<int16_t>(k));
    }
    testing::FakeDisplay display;
    // Must stay below display, which it is constructed with.
    Calculator calc{display};
};

TEST_F(EnterFrequencyTest, IsANewTypedEntryInHz) {
    Keys("2+1.5");  // a half-typed number is replaced, not extended
    ASSERT_TRUE(convert::EnterFrequency(calc, Dec("261.62556")));
    EXPECT_EQ(display.text, "261.626");
    // Unlike EnterLevel, which leaves the unit alone, this entry selects 2, whatever was set
    // before.
    EXPECT_EQ(calc.state().g_SumConversion, 2);
    Keys("=");
    // 2 + 261.626 = 263.626: the pending addition is kept, the half-typed 1.5 is gone, and the sum
    // uses the rounded figure.
    EXPECT_EQ(display.text, "263.626");
    ASSERT_TRUE(convert::EnterFrequency(calc, Dec("440.0004")));
    EXPECT_EQ(display.text, "440");  // no trailing zeros typed
    // The entry stays open as if typed by hand, so a further digit extends it. With padding zeros
    // the display would read 440.0001 here instead of 4401.
    Keys("1");
    EXPECT_EQ(display.text, "4401");
}

TEST_F(EnterFrequencyTest, ChangesNothingWhileAFailureIsShown) {
    Keys("1/0=");
    const std::string failure = display.text;
    EXPECT_FALSE(convert::EnterFrequency(calc, Dec("440")));
    EXPECT_EQ(display.text, failure);
    // A refused entry must leave the unit alone too, so the lock has to be checked before the unit
    // is set.
    EXPECT_EQ(calc.state().g_SumConversion, 0);
}

}  // namespace
}  // namespace tembrix
