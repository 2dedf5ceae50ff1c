#include "convert/pitch.h"

#include <array>
#include <charconv>
#include <cmath>

#include "constants/tool_ranges.h"
#include "convert/exact_ratio.h"
#include "convert/typed_entry.h"

namespace tembrix::convert {

namespace {

constexpr std::array<std::string_view, 12> kSharpNames{"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr int kMidiA4 = 69;
constexpr std::string_view kNoteHint =
    "Type a note such as A4, C#3 or Db3, or a MIDI number from 0 to 127, with cents if you like: A4+25.";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

constexpr std::string_view kOutside = "The note is outside C-1 to B10, the notes the Pitch window names.";

// A character beyond plain ASCII other than the sharp and flat signs: a
// full-width letter or digit, as an input method may type.
bool HasForeignCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (static_cast<unsigned char>(text[i]) < 0x80)
            ++i;
        else if (rest.starts_with("\u266F") || rest.starts_with("\u266D"))
            i += 3;
        else
            return true;
    }
    return false;
}

// Plain comparisons take any char, also the negative ones in UTF-8 text, for which std::isdigit is
// undefined.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ReferenceInRange(double hz) { return hz >= constants::kMinReferencePitchHz && hz <= constants::kMaxReferencePitchHz; }

// Takes `prefix` off the front of `text` when it is there.
bool Take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Leading digits as a whole number; none when there are none or too many.
std::optional<int> TakeWhole(std::string_view& text) {
    size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    int value = 0;
    // A run of digits too long for an int, such as 99999999999, makes from_chars report an error
    // instead of wrapping. On failure the text is left as it was.
    if (n == 0 || std::from_chars(text.data(), text.data() + n, value).ec != std::errc{}) return std::nullopt;
    text.remove_prefix(n);
    return value;
}

NoteReading Unread(std::string_view reason) { return {0, {}, std::string(reason)}; }

// The pitch class of a letter (either case), -1 for any other character.
int LetterClass(char c) {
    // Setting bit 0x20 folds upper case onto lower case: 'A' (0x41) becomes 'a' (0x61). No
    // character other than the two cases of a letter reaches that letter's value.
    switch (c | 0x20) {
        case 'c': return 0;
        case 'd': return 2;
        case 'e': return 4;
        case 'f': return 5;
        case 'g': return 7;
        case 'a': return 9;
        case 'b': return 11;
        default: return -1;
    }
}

// A letter, up to two sharps or two flats and the octave. The octave is
// the letter's: Cb4 is B3 (MIDI 59) and B#3 is C4 (MIDI 60).
NoteReading TakeNoteName(std::string_view& text) {
    const int letter = LetterClass(text.front());
    if (letter < 0) return Unread("A note starts with a letter from A to G, or is a MIDI number from 0 to 127.");
    text.remove_prefix(1);
    int sharps = 0, flats = 0;
    for (;;) {
        if (Take(text, "#") || Take(text, "\u266F"))
            ++sharps;
        else if (Take(text, "b") || Take(text, "\u266D"))
            ++flats;
        else
            break;
    }
    if (sharps > 0 && flats > 0) return Unread("A note takes sharps or flats, not both.");
    if (sharps + flats > 2) return Unread("A note takes at most two sharps or two flats.");
    const bool below = Take(text, "-");
    const bool digits = !text.empty() && IsDigit(text.front());
    const std::optional<int> octave = TakeWhole(text);
    if (!octave) return Unread(digits ? kOutside : "A note needs its octave, as in A4, C#3 or C-1.");
    if (below && *octave == 0) return Unread("A minus sign needs an octave above 0, as in C-1: octave 0 is A0, C0.");
    const int64_t midi = (int64_t{below ? -*octave : *octave} + 1) * 12 + letter + sharps - flats;
    if (!IsNamedNote(midi)) return Unread(kOutside);
    return {static_cast<int>(midi), {}, ""};
}

NoteReading TakeMidiNumber(std::string_view& text) {
    const std::optional<int> midi = TakeWhole(text);
    if (!text.empty() && (text.front() | 0x20) >= 'a' && (text.front() | 0x20) <= 'z')
        return Unread("A MIDI number is a whole number from 0 to 127, in digits alone (not 1e2).");
    if (!midi || *midi > 127 || text.starts_with(".")) return Unread("A MIDI number is a whole number from 0 to 127.");
    return {*midi, {}, ""};
}

// What follows the note: nothing, or a sign and a number of cents.
NoteReading TakeCents(std::string_view text, NoteReading note) {
    text = Trim(text);
    if (text.empty()) return note;
    constexpr std::string_view kForm = "A cents offset is a sign and a number, as in A4+25 or C3 -12.5.";
    const bool negative = text.front() == '-';
    if (!negative && text.front() != '+') return Unread(kForm);
    text = Trim(text.substr(1));
    // Leaves only digits and points for the parser, so a second sign as in "A4+-5" is refused.
    // Misplaced points are left to the parser's own check.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) return Unread(kForm);
    const engine::DecimalResult cents = engine::ParseDecimal(text);
    if (!cents.ok()) return Unread(kForm);
    // The sign has been taken off, so this one comparison of the size covers both ends of the
    // range.
    if (Compare(cents.value, engine::Decimal::FromInt(100)) > 0) return Unread("A cents offset is from -100 to +100.");
    note.cents = negative ? Negate(cents.value) : cents.value;
    return note;
}

}  // namespace

PositiveNumber ReadPositive(std::string_view text, std::string_view notANumber, std::string_view notPositive) {
    const engine::DecimalResult number = engine::ParseDecimal(text);
    if (!number.ok()) return {{}, std::string(notANumber)};
    // Zero has to fail as well: the callers take a logarithm of the value or divide by it.
    if (Compare(number.value, engine::Decimal{}) <= 0) return {{}, std::string(notPositive)};
    return {number.value, ""};
}

std::string NoteName(int midi) {
    // Integer division truncates toward zero, so negatives are shifted by 11 to round down. For
    // -1, -12 / 12 - 1 gives octave -2, and the pitch class is -1 + 12 = 11, hence "B-2".
    const int octave = (midi >= 0 ? midi / 12 : (midi - 11) / 12) - 1;
    const int pitchClass = midi - (octave + 1) * 12;
    char digits[12];
    return std::string(kSharpNames[static_cast<size_t>(pitchClass)]) +
           std::string(digits, std::to_chars(digits, digits + sizeof digits, octave).ptr);
}

PitchReadout ReadPitch(const DisplaySource& source, double referenceHz) {
    const DisplayReading hz = ReadFrequency(source);
    if (!hz.reason.empty()) return Unreadable<PitchReadout>(hz.reason);
    if (!ReferenceInRange(referenceHz)) return Unreadable<PitchReadout>("The reference pitch must be from 400 to 480 Hz.");
    // The nearest note is the semitone count rounded half up: a frequency
    // midway between two notes belongs to the upper one, at -50 cents.
    const double semitones = 12.0 * std::log2(ToDouble(hz.value) / referenceHz);
    const double nearest = std::floor(semitones + 0.5);
    PitchReadout out;
    out.read = hz.read;
    const ExactRatio period = ExactRatio::Whole(1000).Over(ExactRatio::Of(hz.value));
    if (period.FitsDecimal()) out.periodMs = HalfAwayText(period, 3);
    // A rate below the lowest note (an LFO's, a tremolo's) still has its period.
    if (!IsNamedNote(kMidiA4 + static_cast<int64_t>(nearest))) {
        out.reason = "The frequency is outside the notes named, C-1 to B10 (" + hz.read + ").";
        return out;
    }
    out.midi = kMidiA4 + static_cast<int>(nearest);
    out.note = NoteName(out.midi);
    out.cents = HalfAwayText(100.0 * (semitones - nearest), 1, true).value_or("");
    out.noteHz = HalfAwayText(referenceHz * std::exp2(nearest / 12.0), 3).value_or("");
    return out;
}

NoteReading ReadNoteText(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return Unread(kNoteHint);
    if (HasForeignCharacter(text))
        return Unread("Type the note in plain letters, digits and signs (A4, not the full-width \uFF21\uFF14).");
    const NoteReading note = IsDigit(text.front()) ? TakeMidiNumber(text) : TakeNoteName(text);
    if (!note.reason.empty()) return note;
    return TakeCents(text, note);
}

std::optional<engine::Decimal> NoteFrequency(const NoteReading& note, double referenceHz) {
    if (!note.reason.empty() || !ReferenceInRange(referenceHz)) return std::nullopt;
    const double semitones = note.midi - kMidiA4 + ToDouble(note.cents) / 100.0;
    // Cents are added in the exponent as hundredths of a semitone: A4+100 at 440 gives 440 *
    // 2^(1/12), written as 466.164. Parsing that text back makes the returned value equal to the
    // shown one.
    const std::optional<std::string> text = HalfAwayText(referenceHz * std::exp2(semitones / 12.0), 3);
    if (!text) return std::nullopt;
    return engine::ParseDecimal(*text).value;
}

LogRatio LogRatioTexts(double log2Ratio) {
    // A ratio of 3/2 has log2 0.58496, which gives "+702.0" cents and "+7.020" semitones.
    return {HalfAwayText(1200.0 * log2Ratio, 1, true).value_or(""), HalfAwayText(12.0 * log2Ratio, 3, true).value_or("")};
}

IntervalReadout ReadInterval(const DisplaySource& source, std::string_view secondHzText) {
    const DisplayReading first = ReadFrequency(source);
    if (!first.reason.empty()) return Unreadable<IntervalReadout>(first.reason);
    if (Trim(secondHzText).empty()) return Unreadable<IntervalReadout>("Type a second frequency in Hz.");
    const PositiveNumber second = ReadPositive(secondHzText, "The second frequency is not a number.",
                                               "The second frequency must be greater than 0 Hz.");
    if (!second.reason.empty()) return Unreadable<IntervalReadout>(second.reason);
    const ExactRatio ratio = ExactRatio::Of(second.value).Over(ExactRatio::Of(first.value));
    if (!ratio.FitsDecimal()) return Unreadable<IntervalReadout>("The ratio of the two frequencies is out of range.");
    // The logarithm of the doubles' quotient: it keeps its digits where the
    // decimal quotient of a tiny and a huge frequency rounds to 0.
    const LogRatio log = LogRatioTexts(std::log2(ToDouble(second.value) / ToDouble(first.value)));
    return {"", HalfAwayText(ratio, 6), log.cents, log.semitones};
}

bool EnterFrequency(engine::Calculator& calc, const engine::Decimal& hz) {
    const engine::DecimalResult rounded = engine::ParseDecimal(HalfAwayText(hz, 3));
    // The unit below is set only once the entry has been taken, so a refusal leaves it alone.
    if (!rounded.ok() || !TypeNewEntry(calc, rounded.value)) return false;
    calc.state().g_SumConversion = 2;
    return true;
}

}  // namespace tembrix::convert
