// tembrix05-keys: runs key events through the calculator engine without a
// window and prints what the display shows.
//
//   tembrix05-keys [options] [--] EVENTS...
//
// Every character of an EVENTS argument is one key, its character code the
// key code, except brace tokens (see kTokens: {UNIT n} selects unit button
// n with the panel inputs of --bars, --beats and --note; {CONST caption}
// chooses a reference constant). Options come before the first
// EVENTS argument; "--" ends them, so events may start with "-".
// Output: with --trace one line per event (the display after it); then the
// final display text on a line of its own; with --state one line of JSON
// with the calculator's state after that. A malformed token or option prints
// a message on stderr, nothing on stdout, and exits with 2. --help and
// --version print the usage or the version and run nothing.
// {DELAYS} prints the delay-time table for the display at that point
// ({DELAYS RATE} with its sample columns), {LATENCY samples RATE} a
// buffer's latency and {LEVELSUM l1,l2,...} the sums of levels in dB;
// --taps MS,MS,... prints the tempo those tap times give, first.
// {PITCH}, {NOTE text}, {INTERVAL hz} and {VARISPEED bpm} are the Pitch and
// Varispeed windows' figures (keys_pitch.h), against the A4 of --a4.
// --click-track and --tone, alone on the command line, write the
// metronome's click track or the reference tone as a WAV file (keys_sound.h).
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "constant_tables.h"
#include "constants/app_title.h"
#include "constants/constant_table.h"
#include "constants/tool_ranges.h"
#include "convert/dispatcher.h"
#include "engine/calculator.h"
#include "engine/key_codes.h"
#include "keys_bars.h"
#include "keys_pitch.h"
#include "keys_samples.h"
#include "keys_sound.h"
#include "tools/delay_table.h"
#include "tools/tap_tempo.h"

namespace {

using namespace tembrix;

class StringDisplay : public engine::Display {
public:
    std::string text = "0";  // the window is created showing "0"
    std::string GetDisplayText() const override { return text.substr(0, 32); }
    void SetDisplayText(std::string_view t) override { text = t; }
    void Beep() override {}
};

class StringClipboard : public engine::Clipboard {
public:
    std::string text;
    std::string GetText() const override { return text; }
    void SetText(std::string_view t) override { text = t; }
    void Empty() override { text.clear(); }
};

struct Options {
    int16_t roundDigits = 3;  // m_RoundDigits
    int16_t equalsMode = 0;   // m_EqualsMode
    std::string bars = "1";   // text of TxtValue(0)
    std::string beats = "1";  // text of TxtValue(1)
    int32_t noteType = 0;     // m_NoteType
    int32_t unit = 0;         // starting g_SumConversion
    bool trace = false;
    bool state = false;
    std::optional<std::vector<uint64_t>> taps;  // --taps: milliseconds
    double a4Hz = constants::kDefaultReferencePitchHz;  // --a4: the reference pitch
    bool help = false;
    bool version = false;
};

// What an event acts on. The options are here too, so that an event may
// read them (panel inputs for a conversion, say) when it runs.
struct Session {
    Options options;
    StringDisplay display;
    StringClipboard clipboard;
    engine::Calculator calc{display};

    explicit Session(const Options& o) : options(o) {
        calc.state().m_RoundDigits = o.roundDigits;
        calc.state().m_EqualsMode = o.equalsMode;
        calc.state().m_NoteType = o.noteType;
        calc.state().g_SumConversion = o.unit;
    }
    Session(const Session&) = delete;  // calc refers to this display
};

using Event = std::function<void(Session&)>;

// A parse step gives a value or a message for stderr.
template <class T>
struct Parsed {
    std::optional<T> value;
    std::string error;
};

std::optional<long> ParseInteger(std::string_view text, long min, long max) {
    long v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc{} || ptr != text.data() + text.size() || v < min || v > max) return std::nullopt;
    return v;
}

Event Key(int16_t code) {
    return [code](Session& s) { s.calc.OnKeyExecute(code); };
}

// ---- brace tokens: {NAME} or {NAME argument} ----
// A new token is one more row: its name, whether it takes an argument, and
// a function that checks the argument and makes the event.

enum class Arg { None, Required, Optional };

struct TokenSpec {
    std::string_view name;
    Arg arg;
    std::function<Parsed<Event>(std::string_view arg)> make;
};

Parsed<Event> Fixed(Event e) { return {std::move(e), ""}; }

// The value text of the constant with this caption, from the three menus'
// tables; nullopt when no menu has it.
std::optional<std::string> ConstantTag(std::string_view caption) {
    for (std::string_view table : {tables::kConstsHertz, tables::kConstsDb, tables::kConstsMw})
        for (const constants::ConstantEntry& e : constants::SplitConstantTable(table))
            if (e.caption == caption) return e.tag;
    return std::nullopt;
}

// A token that prints, when its event runs, what it makes of the display
// the panel inputs and the reference pitch at that point.
Parsed<Event> Printing(driver::PrintToken token) {
    if (!token.print) return {std::nullopt, token.error};
    return Fixed([print = std::move(token.print)](Session& s) {
        const engine::CalculatorState& st = s.calc.state();
        const std::string text = print(
            {{s.display.GetDisplayText(), st.g_SumConversion, s.options.bars, s.options.beats, st.m_NoteType}, s.options.a4Hz});
        std::fwrite(text.data(), 1, text.size(), stdout);
    });
}

const std::vector<TokenSpec> kTokens = {
    {"BS", Arg::None, [](std::string_view) { return Fixed(Key(engine::keys::kBackspace)); }},
    {"CLS", Arg::None, [](std::string_view) { return Fixed(Key(engine::keys::kClear)); }},
    {"ENTER", Arg::None, [](std::string_view) { return Fixed(Key(engine::keys::kEnter)); }},
    {"KEY", Arg::Required,
     [](std::string_view arg) -> Parsed<Event> {
         auto code = ParseInteger(arg, -32768, 32767);
         if (!code) return {std::nullopt, "{KEY n} needs a key code from -32768 to 32767, got \"" + std::string(arg) + "\""};
         return Fixed(Key(static_cast<int16_t>(*code)));
     }},
    {"COPY", Arg::None, [](std::string_view) { return Fixed([](Session& s) { s.calc.Copy(s.clipboard); }); }},
    // The text is everything up to the closing brace, spaces and "{" included.
    {"PASTE", Arg::Optional,
     [](std::string_view arg) {
         return Fixed([text = std::string(arg)](Session& s) {
             s.clipboard.text = text;
             s.calc.Paste(s.clipboard);
         });
     }},
    // A unit option button becoming selected, with the panel inputs of the options.
    {"UNIT", Arg::Required,
     [](std::string_view arg) -> Parsed<Event> {
         auto index = ParseInteger(arg, 0, 10);
         if (!index) return {std::nullopt, "{UNIT n} needs a unit index from 0 to 10, got \"" + std::string(arg) + "\""};
         return Fixed([index = static_cast<int16_t>(*index)](Session& s) {
             convert::OptConvClick(s.calc, index, s.options.bars, s.options.beats);
         });
     }},
    // The delay table for the display as it stands, one line per note value
    // (or the reason there is none), with the sample columns at a rate in Hz.
    {"DELAYS", Arg::Optional, [](std::string_view arg) { return Printing(driver::DelaysToken(arg)); }},
    {"LATENCY", Arg::Required, [](std::string_view arg) { return Printing(driver::LatencyToken(arg)); }},
    {"LEVELSUM", Arg::Required, [](std::string_view arg) { return Printing(driver::LevelSumToken(arg)); }},
    {"LEVELDIFF", Arg::Required, [](std::string_view arg) { return Printing(driver::LevelDiffToken(arg)); }},
    {"BARS", Arg::Required, [](std::string_view arg) { return Printing(driver::BarsToken(arg)); }},
    {"LOOPTEMPO", Arg::Required, [](std::string_view arg) { return Printing(driver::LoopTempoToken(arg)); }},
    {"PITCH", Arg::None, [](std::string_view) { return Printing(driver::PitchToken()); }},
    {"INTERVAL", Arg::Required, [](std::string_view arg) { return Printing(driver::IntervalToken(arg)); }},
    {"VARISPEED", Arg::Required, [](std::string_view arg) { return Printing(driver::VarispeedToken(arg)); }},
    {"NEWLENGTH", Arg::Required, [](std::string_view arg) { return Printing(driver::NewLengthToken(arg)); }},
    {"WAVELENGTH", Arg::Required, [](std::string_view arg) { return Printing(driver::WavelengthToken(arg)); }},
    {"NOTE", Arg::Required,
     [](std::string_view arg) -> Parsed<Event> {
         driver::EnteringToken note = driver::NoteToken(arg);
         if (!note.error.empty()) return {std::nullopt, note.error};
         return Fixed([enter = std::move(note.enter)](Session& s) { enter(s.calc, s.options.a4Hz); });
     }},
    {"CONST", Arg::Required,
     [](std::string_view arg) -> Parsed<Event> {
         auto tag = ConstantTag(arg);
         if (!tag) return {std::nullopt, "{CONST caption}: no constant is captioned \"" + std::string(arg) + "\""};
         return Fixed([tag = *tag](Session& s) { s.calc.LoadConstant(tag); });
     }},
};

// Parses the token that starts at events[pos] == '{'; pos moves past it.
Parsed<Event> ParseToken(std::string_view events, size_t& pos) {
    size_t close = events.find('}', pos);
    if (close == std::string_view::npos) return {std::nullopt, "unterminated token in \"" + std::string(events) + "\""};
    std::string_view body = events.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    size_t space = body.find(' ');
    std::string_view name = body.substr(0, space);
    std::optional<std::string_view> arg;
    if (space != std::string_view::npos) arg = body.substr(space + 1);
    for (const TokenSpec& row : kTokens) {
        if (row.name != name) continue;
        // Built by appending: GCC 12 misreads "{" + std::string(...) at -O3 as
        // an overlapping copy (-Wrestrict).
        if (arg && row.arg == Arg::None) return {std::nullopt, std::string("{").append(name) + "} takes no argument"};
        if (!arg && row.arg == Arg::Required) return {std::nullopt, std::string("{").append(name) + "} needs an argument"};
        return row.make(arg.value_or(""));
    }
    return {std::nullopt, "unknown token {" + std::string(body) + "}"};
}

std::string AppendEvents(std::string_view events, std::vector<Event>& out) {
    for (size_t pos = 0; pos < events.size();) {
        if (events[pos] == '{') {
            Parsed<Event> token = ParseToken(events, pos);
            if (!token.value) return token.error;
            out.push_back(std::move(*token.value));
        } else {
            out.push_back(Key(static_cast<unsigned char>(events[pos])));
            ++pos;
        }
    }
    return "";
}

// ---- options: --name [value] ----
// A new option is one more row and, if it carries a setting, a field of Options.

struct OptionSpec {
    std::string_view name;
    bool takesValue;
    std::function<std::string(Options&, std::string_view value)> apply;  // "" or a message
};

// An option whose value is a whole number from min to max, kept in `field`;
// `expects` names the values it takes for the message about any other.
template <typename Field>
OptionSpec WholeNumberOption(std::string_view name, Field Options::*field, long min, long max,
                             std::string_view expects) {
    return {name, true, [=](Options& o, std::string_view v) -> std::string {
                const auto n = ParseInteger(v, min, max);
                if (!n)
                    return std::string(name).append(" needs ").append(expects).append(", got \"").append(v) + "\"";
                o.*field = static_cast<Field>(*n);
                return "";
            }};
}

const std::vector<OptionSpec> kOptions = {
    WholeNumberOption("--round", &Options::roundDigits, 0, 6, "0 (manual) to 6 places"),
    WholeNumberOption("--equals", &Options::equalsMode, 0, 1, "0 (normal) or 1 (Auto Round)"),
    {"--bars", true, [](Options& o, std::string_view v) { o.bars = v; return std::string(); }},
    {"--beats", true, [](Options& o, std::string_view v) { o.beats = v; return std::string(); }},
    WholeNumberOption("--note", &Options::noteType, 0, 2, "0 (normal), 1 (double) or 2 (triplet)"),
    WholeNumberOption("--unit", &Options::unit, 0, 10, "a unit index from 0 to 10"),
    {"--taps", true,
     [](Options& o, std::string_view v) -> std::string {
         o.taps.emplace();
         for (size_t start = 0; start <= v.size();) {
             const size_t comma = std::min(v.find(',', start), v.size());
             auto ms = ParseInteger(v.substr(start, comma - start), 0, std::numeric_limits<long>::max());
             if (!ms) return "--taps needs milliseconds separated by commas, got \"" + std::string(v) + "\"";
             o.taps->push_back(static_cast<uint64_t>(*ms));
             start = comma + 1;
         }
         return "";
     }},
    {"--a4", true, [](Options& o, std::string_view v) { return driver::ParseReferencePitch(v, o.a4Hz); }},
    {"--trace", false, [](Options& o, std::string_view) { o.trace = true; return std::string(); }},
    {"--state", false, [](Options& o, std::string_view) { o.state = true; return std::string(); }},
    {"--help", false, [](Options& o, std::string_view) { o.help = true; return std::string(); }},
    {"--version", false, [](Options& o, std::string_view) { o.version = true; return std::string(); }},
};

constexpr char kUsage[] =
    "usage: tembrix05-keys [--round N] [--equals N] [--bars TEXT] [--beats TEXT] [--note N] [--unit N]\n"
    "                      [--taps MS,MS,...] [--a4 HZ] [--trace] [--state] [--] EVENTS...\n"
    "       tembrix05-keys --click-track BPM,BEATS,SUBDIVISION,BARS,RATE FILE\n"
    "       tembrix05-keys --tone HZ,SECONDS,RATE,DBFS FILE\n"
    "       tembrix05-keys --help | --version\n";

struct CommandLine {
    Options options;
    std::vector<Event> events;
};

Parsed<CommandLine> ParseCommandLine(int argc, char** argv) {
    CommandLine cl;
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--") { ++i; break; }
        if (!a.starts_with("--")) break;
        const OptionSpec* row = nullptr;
        for (const OptionSpec& s : kOptions)
            if (s.name == a) row = &s;
        if (!row) return {std::nullopt, "unknown option " + std::string(a)};
        std::string_view value;
        if (row->takesValue) {
            if (i + 1 >= argc) return {std::nullopt, std::string(a) + " needs a value"};
            value = argv[++i];
        }
        if (std::string err = row->apply(cl.options, value); !err.empty()) return {std::nullopt, err};
    }
    // A shell splits "120{UNIT 1}" into "120{UNIT" and "1}": an argument that
    // leaves a token open continues in the next one, joined by the blank.
    std::string events;
    for (; i < argc; ++i) {
        events += argv[i];
        if (events.rfind('{') != std::string::npos &&
            (events.rfind('}') == std::string::npos || events.rfind('}') < events.rfind('{')) && i + 1 < argc) {
            events += ' ';
            continue;
        }
        if (std::string err = AppendEvents(events, cl.events); !err.empty()) return {std::nullopt, err};
        events.clear();
    }
    return {std::move(cl), ""};
}

// ---- output ----

std::string JsonString(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xF];
            out += hex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Number(long v) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

const char* KindName(const engine::Value& v) {
    static constexpr const char* names[] = {"empty", "decimal", "double", "int16", "int32"};
    return names[v.index()];
}

std::string StateJson(const Session& s) {
    const engine::CalculatorState& st = s.calc.state();
    auto flag = [](bool b) { return b ? "true" : "false"; };
    std::string out = "{\"m_Operands\":[";
    for (size_t i = 0; i < st.m_Operands.size(); ++i) {
        if (i) out += ",";
        out += std::string("{\"kind\":\"") + KindName(st.m_Operands[i]) + "\",\"text\":" +
               JsonString(TextOf(st.m_Operands[i])) + "}";
    }
    out += "],\"m_OperandIndex\":" + Number(st.m_OperandIndex);
    out += ",\"m_Operator\":" + Number(st.m_Operator);
    out += std::string(",\"m_HasPoint\":") + flag(st.m_HasPoint);
    out += std::string(",\"m_NewEntry\":") + flag(st.m_NewEntry);
    out += std::string(",\"m_ErrorLock\":") + flag(st.m_ErrorLock);
    out += ",\"m_NoteType\":" + Number(st.m_NoteType);
    out += ",\"g_SumConversion\":" + Number(st.g_SumConversion);
    out += ",\"clipboard\":" + JsonString(s.clipboard.text) + "}";
    return out;
}

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto status = driver::RunSoundCommand({argv + 1, argv + argc})) return *status;
    Parsed<CommandLine> cl = ParseCommandLine(argc, argv);
    if (!cl.value) {
        std::fprintf(stderr, "tembrix05-keys: %s\n%s", cl.error.c_str(), kUsage);
        return 2;
    }
    if (cl.value->options.help) {
        std::fputs(kUsage, stdout);
        std::fputs("Runs key events through the calculator engine and prints the display; see tembrix05-keys(1).\n", stdout);
        return 0;
    }
    if (cl.value->options.version) {
        std::printf("tembrix05-keys (%s) %s\n", constants::kAppTitle, TEMBRIX_VERSION);
        return 0;
    }
    // --taps prints the tempo of the taps' last run ("-" for none); alone,
    // it prints nothing else.
    if (const auto& taps = cl.value->options.taps) {
        tools::TapTempo tempo;
        for (uint64_t ms : *taps) tempo.Tap(ms);
        const std::string text = tools::TempoText(tempo);
        PrintLine(text.empty() ? "-" : text);
        if (cl.value->events.empty()) return 0;
    }
    Session session(cl.value->options);
    for (const Event& e : cl.value->events) {
        e(session);
        if (session.options.trace) PrintLine(session.display.text);
    }
    PrintLine(session.display.text);
    if (session.options.state) PrintLine(StateJson(session));
    return 0;
}
