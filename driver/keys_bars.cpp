#include "keys_bars.h"

#include <optional>
#include <string>

#include "tools/bars.h"
#include "tools/display_source.h"

namespace tembrix::driver {

namespace {

// The last two words of an argument, "n a/b"; what comes before them in
// `rest`. None when there are fewer than two.
struct CountWords {
    std::string_view rest, bars, signature;
};

std::optional<CountWords> SplitCount(std::string_view arg) {
    const size_t last = arg.find_last_of(' ');
    if (last == std::string_view::npos) return std::nullopt;
    const std::string_view head = arg.substr(0, last);
    const size_t before = head.find_last_of(' ');
    const size_t barsStart = before == std::string_view::npos ? 0 : before + 1;
    return CountWords{head.substr(0, barsStart == 0 ? 0 : before), head.substr(barsStart), arg.substr(last + 1)};
}

std::string Usage(std::string_view usage, std::string_view arg, std::string_view reason = {}) {
    std::string text = std::string(usage) + ", got \"" + std::string(arg) + "\"";
    return reason.empty() ? text : text + ": " + std::string(reason);
}

}  // namespace

PrintToken BarsToken(std::string_view arg) {
    constexpr std::string_view kUsage = "{BARS n a/b} needs a number of bars and a time signature such as 6/8";
    const std::optional<CountWords> words = SplitCount(arg);
    if (!words || !words->rest.empty()) return {nullptr, Usage(kUsage, arg)};
    const tools::BarsCountRead count =
        tools::ReadBarsCount(words->bars, "", words->signature, tools::BeatUnit::Quarter);
    if (!count.count) return {nullptr, Usage(kUsage, arg, count.reason)};
    return {[count = *count.count](const TokenInputs& in) {
                const tools::DisplayReading tempo = tools::ReadTempo(in.at);
                if (!tempo.reason.empty()) return tempo.reason + '\n';
                const tools::BarsLength length = tools::LengthOfBars(count, tempo.value);
                return length.reason.empty() ? TabLine({length.secondsText, length.msText}) : length.reason + '\n';
            },
            ""};
}

PrintToken LoopTempoToken(std::string_view arg) {
    constexpr std::string_view kUsage =
        "{LOOPTEMPO s n a/b} needs a length in seconds, a number of bars and a time signature such as 6/8";
    const std::optional<CountWords> words = SplitCount(arg);
    if (!words || words->rest.empty() || words->rest.find(' ') != std::string_view::npos)
        return {nullptr, Usage(kUsage, arg)};
    const tools::LoopLengthRead length = tools::ReadLoopLength(words->rest, tools::LengthUnit::Seconds);
    if (!length.length) return {nullptr, Usage(kUsage, arg, length.reason)};
    const tools::BarsCountRead count =
        tools::ReadBarsCount(words->bars, "", words->signature, tools::BeatUnit::Quarter);
    if (!count.count) return {nullptr, Usage(kUsage, arg, count.reason)};
    const tools::LoopBpm tempo = tools::TempoOfLoop(*length.length, *count.count);
    const std::string line = tempo.reason.empty() ? TabLine({tempo.text}) : tempo.reason + '\n';
    return {[line](const TokenInputs&) { return line; }, ""};
}

}  // namespace tembrix::driver
