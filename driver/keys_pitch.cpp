#include "keys_pitch.h"

#include <charconv>

#include "constants/tool_ranges.h"
#include "tools/new_length.h"
#include "tools/pitch.h"
#include "tools/varispeed.h"
#include "tools/wavelength.h"

namespace tembrix::driver {

namespace {

// A positive number as the argument of `token`; "" when it is one.
std::string CheckPositive(std::string_view token, std::string_view arg, std::string_view what) {
    if (!tools::ReadPositive(arg, "-", "-").reason.empty())
        return std::string(token).append(" needs ").append(what).append(", got \"").append(arg) + "\"";
    return "";
}

std::string MidiText(int midi) {
    if (!tools::IsMidiNumber(midi)) return "-";
    char digits[4];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, midi).ptr);
}

}  // namespace

// The MIDI number is "-" for a note outside 0 to 127, which still has its name.
PrintToken PitchToken() {
    return {[](const TokenInputs& in) {
                const tools::PitchReadout r = tools::ReadPitch(in.at, in.referenceHz);
                if (!r.reason.empty()) return r.reason + '\n';
                return TabLine({r.note, MidiText(r.midi), r.cents, r.noteHz});
            },
            ""};
}

PrintToken IntervalToken(std::string_view hz) {
    if (std::string error = CheckPositive("{INTERVAL hz}", hz, "a frequency above 0 Hz"); !error.empty())
        return {nullptr, error};
    return {[hz = std::string(hz)](const TokenInputs& in) {
                const tools::IntervalReadout r = tools::ReadInterval(in.at, hz);
                return r.reason.empty() ? TabLine({r.ratio, r.cents, r.semitones}) : r.reason + '\n';
            },
            ""};
}

PrintToken VarispeedToken(std::string_view bpm) {
    if (std::string error = CheckPositive("{VARISPEED bpm}", bpm, "a tempo above 0 Bpm"); !error.empty())
        return {nullptr, error};
    return {[bpm = std::string(bpm)](const TokenInputs& in) {
                const tools::VarispeedReadout r = tools::ReadVarispeed(in.at, bpm);
                return r.reason.empty() ? TabLine({r.ratio, r.percent, r.semitones}) : r.reason + '\n';
            },
            ""};
}

PrintToken NewLengthToken(std::string_view arg) {
    const size_t space = arg.find(' ');
    const std::string_view seconds = arg.substr(0, space);
    const std::string_view bpm = space == std::string_view::npos ? std::string_view{} : arg.substr(space + 1);
    if (CheckPositive("-", seconds, "-").size() + CheckPositive("-", bpm, "-").size() > 0)
        return {nullptr, "{NEWLENGTH s bpm} needs a clip's length in seconds and a tempo in Bpm, both above 0, got \"" +
                             std::string(arg) + "\""};
    return {[seconds = std::string(seconds), bpm = std::string(bpm)](const TokenInputs& in) {
                const tools::DisplayReading tempo = tools::ReadTempo(in.at);
                if (!tempo.reason.empty()) return tempo.reason + '\n';
                const tools::NewLength length = tools::NewLengthForTempo(ToText(tempo.value), seconds, bpm);
                return length.reason.empty() ? TabLine({length.text}) : length.reason + '\n';
            },
            ""};
}

PrintToken WavelengthToken(std::string_view celsius) {
    const tools::SoundSpeed speed = tools::SpeedOfSoundText(celsius);
    if (!speed.reason.empty())
        return {nullptr, "{WAVELENGTH celsius} needs a temperature in degrees Celsius, got \"" + std::string(celsius) +
                             "\": " + speed.reason};
    return {[celsius = std::string(celsius)](const TokenInputs& in) {
                const tools::DisplayReading hz = tools::ReadFrequency(in.at);
                if (!hz.reason.empty()) return hz.reason + '\n';
                const tools::Wavelength w = tools::WavelengthFor(hz.value, celsius);
                return w.reason.empty() ? TabLine({w.speedText, w.metresText}) : w.reason + '\n';
            },
            ""};
}

EnteringToken NoteToken(std::string_view text) {
    const tools::NoteReading note = tools::ReadNoteText(text);
    if (!note.reason.empty()) return {"{NOTE text}: \"" + std::string(text) + "\": " + note.reason, nullptr};
    return {"", [note](engine::Calculator& calc, double referenceHz) {
                if (const auto hz = tools::NoteFrequency(note, referenceHz)) tools::EnterFrequency(calc, *hz);
            }};
}

std::string ParseReferencePitch(std::string_view value, double& hz) {
    const engine::DecimalResult a4 = engine::ParseDecimal(value);
    const double v = a4.ok() ? ToDouble(a4.value) : 0.0;
    if (!a4.ok() || v < constants::kMinReferencePitchHz || v > constants::kMaxReferencePitchHz)
        return "--a4 needs a reference pitch from 400 to 480 Hz, got \"" + std::string(value) + "\"";
    hz = v;
    return "";
}

}  // namespace tembrix::driver
