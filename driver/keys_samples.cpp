#include "keys_samples.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "tools/level_difference.h"
#include "tools/level_sum.h"
#include "tools/samples.h"

namespace tembrix::driver {

namespace {

std::optional<int32_t> ParseRate(std::string_view text) {
    int32_t rate = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    if (rate < tools::kLowestSampleRate || rate > tools::kHighestSampleRate) return std::nullopt;
    return rate;
}

PrintToken Malformed(std::string message) { return {nullptr, std::move(message)}; }

}  // namespace

PrintToken DelaysToken(std::string_view arg) {
    int32_t rate = 0;
    if (!arg.empty()) {
        const std::optional<int32_t> parsed = ParseRate(arg);
        if (!parsed) return Malformed("{DELAYS RATE} needs a sample rate in Hz from 1000 to 1000000, got \"" + std::string(arg) + "\"");
        rate = *parsed;
    }
    return {[rate](const TokenInputs& in) {
                tools::DelaySource source = in.at;
                source.sampleRateHz = rate;
                const tools::DelayTable table = tools::DelayTableFor(source);
                return table.rows.empty() ? table.reason + "\n" : tools::DelayTableText(table, false);
            },
            ""};
}

PrintToken LatencyToken(std::string_view arg) {
    const size_t space = arg.find(' ');
    const std::string_view buffer = arg.substr(0, space);
    const std::optional<int32_t> rate =
        space == std::string_view::npos ? std::nullopt : ParseRate(arg.substr(space + 1));
    const std::string usage = "{LATENCY samples RATE} needs a buffer size in samples and a sample rate in Hz from 1000 to 1000000, got \"";
    if (!rate) return Malformed(usage + std::string(arg) + "\"");
    const tools::LatencyReadout latency = tools::LatencyFor(buffer, *rate);
    if (!latency.reason.empty()) return Malformed(usage + std::string(arg) + "\": " + latency.reason);
    const std::string text = TabLine({latency.oneWayMs, latency.roundTripMs});
    return {[text](const TokenInputs&) { return text; }, ""};
}

PrintToken LevelSumToken(std::string_view arg) {
    std::vector<double> levels;
    for (size_t start = 0; start <= arg.size();) {
        const size_t comma = std::min(arg.find(',', start), arg.size());
        const tools::LevelRead level = tools::ReadLevel(arg.substr(start, comma - start));
        if (!level.db)
            return Malformed("{LEVELSUM l1,l2,...} needs levels in dB separated by commas, got \"" + std::string(arg) + "\": " + level.reason);
        levels.push_back(*level.db);
        start = comma + 1;
    }
    const std::optional<tools::LevelSums> sums = tools::SumLevels(levels);
    const std::string text = TabLine({tools::LevelText(sums->uncorrelated), tools::LevelText(sums->inPhase)});
    return {[text](const TokenInputs&) { return text; }, ""};
}

PrintToken LevelDiffToken(std::string_view arg) {
    const size_t comma = arg.find(',');
    const std::string_view total = arg.substr(0, comma);
    const std::string_view background = comma == std::string_view::npos ? std::string_view{} : arg.substr(comma + 1);
    for (std::string_view level : {total, background}) {
        const tools::LevelRead read = tools::ReadLevel(level);
        if (!read.db)
            return Malformed("{LEVELDIFF total,background} needs two levels in dB separated by a comma, got \"" +
                             std::string(arg) + "\": " + read.reason);
    }
    const tools::SourceLevel source = tools::SourceLevelForText(total, background);
    const std::string text = source.reason.empty() ? TabLine({source.text}) : source.reason + '\n';
    return {[text](const TokenInputs&) { return text; }, ""};
}

}  // namespace tembrix::driver
