// The metronome's clicks: where they fall after an hour, which kind each
// is, what a change while playing does, and their shape and level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "sound/clicks.h"
#include "tests/sound/click_listener.h"

namespace tembrix::sound {
namespace {

using testing::Heard;
using testing::Listen;
using K = ClickKind;

MetronomeSettings Settings(const char* bpm, int beats = 4, int subdivision = 1) {
    return {ParseTempo(bpm).value(), beats, subdivision};
}

// Renders up to (not including) sample `until`, in blocks of 64 Ki.
void RenderUntil(ClickGenerator& g, uint64_t until) {
    static std::vector<float> block(1 << 16);
    while (g.position() < until) {
        const auto n = static_cast<size_t>(std::min<uint64_t>(block.size(), until - g.position()));
        g.Render({block.data(), n});
    }
}

// The clicks heard in the next `samples` samples.
std::vector<Heard> Hear(ClickGenerator& g, size_t samples, double levelDb = kDefaultClickLevelDb) {
    std::vector<float> out(samples);
    const uint64_t first = g.position();
    g.Render(out);
    return Listen(g, out, first, LevelGain(levelDb));
}

struct HourCase {
    const char* bpm;
    uint32_t rate;
    uint64_t click;       // the first click index past the hour's
    uint64_t samples[2];  // that click's first sample and the next's
};

class AfterAnHour : public ::testing::TestWithParam<HourCase> {};

// A clock that added the rounded interval would be off by thousands of
// samples by now (at 128.35 Bpm and 44.1 kHz, 20615.58.. rounded to 20616,
// times 7702); a float time would be off by several.
TEST_P(AfterAnHour, ClicksAreWhereTheTempoSays) {
    const HourCase& c = GetParam();
    ClickGenerator g(c.rate, Settings(c.bpm));
    RenderUntil(g, c.samples[0] - 100);
    EXPECT_EQ(g.next().index, c.click);
    EXPECT_EQ(g.next().sample, c.samples[0]);
    const K kind[2] = {c.click % 4 == 0 ? K::Accent : K::Beat, (c.click + 1) % 4 == 0 ? K::Accent : K::Beat};
    const auto heard = Hear(g, static_cast<size_t>(c.samples[1] - c.samples[0] + 1000));
    EXPECT_EQ(heard, (std::vector<Heard>{{c.samples[0], kind[0]}, {c.samples[1], kind[1]}}));
}

// round(k * 60 * rate / bpm) worked out in exact fractions; the hour
// itself (60 * bpm beats) falls on a whole sample at each of these tempos,
// so the table takes the two clicks after it, whose quotients are not whole:
// 158780615.504.., 158801231.009.. at 128.35 Bpm and 44.1 kHz;
// 172822438.644.., 172844877.289.. at 48 kHz; 345644877.289.., 345689754.577..
// at 96 kHz; 158787194.245.., 158814388.489.., 172829599.178..,
// 172859198.356.., 345659198.356.., 345718396.711.. at 97.3 Bpm.
INSTANTIATE_TEST_SUITE_P(
    Tempos, AfterAnHour,
    ::testing::Values(HourCase{"120", 44100, 7201, {158782050, 158804100}},
                      HourCase{"120", 48000, 7201, {172824000, 172848000}},
                      HourCase{"120", 96000, 7201, {345648000, 345696000}},
                      HourCase{"128.35", 44100, 7702, {158780616, 158801231}},
                      HourCase{"128.35", 48000, 7702, {172822439, 172844877}},
                      HourCase{"128.35", 96000, 7702, {345644877, 345689755}},
                      HourCase{"97.3", 44100, 5839, {158787194, 158814388}},
                      HourCase{"97.3", 48000, 5839, {172829599, 172859198}},
                      HourCase{"97.3", 96000, 5839, {345659198, 345718397}},
                      HourCase{"400", 44100, 24001, {158766615, 158773230}},
                      HourCase{"400", 48000, 24001, {172807200, 172814400}},
                      HourCase{"400", 96000, 24001, {345614400, 345628800}}),
    [](const auto& info) {
        std::string name = std::string(info.param.bpm) + "Bpm" + std::to_string(info.param.rate / 100) + "00Hz";
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

// The pattern of kinds over three bars, and every click's sample.
struct PatternCase {
    const char* name;
    const char* bpm;
    int beats;
    int subdivision;
    std::vector<K> bar;
};

class Pattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(Pattern, AccentsTheFirstBeatOfEveryBar) {
    const PatternCase& c = GetParam();
    const Tempo tempo = ParseTempo(c.bpm).value();
    ClickGenerator g(48000, {tempo, c.beats, c.subdivision});
    const uint64_t clicks = 3 * c.bar.size();
    const auto heard = Hear(g, static_cast<size_t>(ClickSample(clicks, tempo, c.subdivision, 48000)));
    std::vector<Heard> expected;
    for (uint64_t k = 0; k < clicks; ++k)
        expected.push_back({ClickSample(k, tempo, c.subdivision, 48000), c.bar[k % c.bar.size()]});
    EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, Pattern,
    ::testing::Values(PatternCase{"FourFour", "120", 4, 1, {K::Accent, K::Beat, K::Beat, K::Beat}},
                      PatternCase{"OneBeatBarsAreAllAccents", "97.3", 1, 1, {K::Accent}},
                      PatternCase{"SevenEight", "128.35", 7, 1,
                                  {K::Accent, K::Beat, K::Beat, K::Beat, K::Beat, K::Beat, K::Beat}},
                      PatternCase{"Eighths", "97.3", 3, 2,
                                  {K::Accent, K::Subdivision, K::Beat, K::Subdivision, K::Beat, K::Subdivision}},
                      PatternCase{"Triplets", "128.35", 2, 3,
                                  {K::Accent, K::Subdivision, K::Subdivision, K::Beat, K::Subdivision, K::Subdivision}},
                      // The fastest: 400 Bpm in fours, a click every 37.5 ms.
                      PatternCase{"SixteenthsAtTheFastest", "400", 2, 4,
                                  {K::Accent, K::Subdivision, K::Subdivision, K::Subdivision, K::Beat,
                                   K::Subdivision, K::Subdivision, K::Subdivision}}),
    [](const auto& info) { return std::string(info.param.name); });

// How the stream is cut into blocks changes nothing, down to the bit.
TEST(ClickBlocks, AnyBlockSizesRenderTheSameStream) {
    const MetronomeSettings s = Settings("128.35", 3, 4);
    ClickGenerator whole(44100, s), pieces(44100, s);
    std::vector<float> a(10 * 44100), b(a.size());
    whole.Render(a);
    std::mt19937 random(27);
    for (size_t done = 0; done < b.size();) {
        const size_t n = std::min<size_t>(b.size() - done, std::uniform_int_distribution<size_t>(0, 3000)(random));
        pieces.Render({b.data() + done, n});
        done += n;
    }
    EXPECT_EQ(a, b);
}

// Choices out of range play as the nearest in range: a rate or tempo of 0
// would otherwise put every click on sample 0 for ever, or divide by zero.
struct HeldCase {
    const char* name;
    uint32_t rate;
    MetronomeSettings given;
    uint32_t heldRate;
    MetronomeSettings held;
};

class HeldToRange : public ::testing::TestWithParam<HeldCase> {};

TEST_P(HeldToRange, PlaysAsTheNearestInRange) {
    const HeldCase& c = GetParam();
    ClickGenerator given(c.rate, c.given), held(c.heldRate, c.held);
    std::vector<float> a(200000), b(a.size());
    given.Render(a);
    held.Render(b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(given.next().sample, held.next().sample);
    EXPECT_GT(given.next().index, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, HeldToRange,
    ::testing::Values(HeldCase{"RateOfZero", 0, Settings("120"), 8000, Settings("120")},
                      HeldCase{"RateTooHigh", 1000000, Settings("120"), 768000, Settings("120")},
                      HeldCase{"TempoOfZero", 48000, {Tempo{0, 1}, 4, 1}, 48000, Settings("20")},
                      HeldCase{"TempoWithNoDenominator", 48000, {Tempo{120, 0}, 4, 1}, 48000, Settings("20")},
                      HeldCase{"TempoTooFast", 48000, {Tempo{4001, 10}, 4, 1}, 48000, Settings("400")},
                      HeldCase{"NoBeatsAndTooManyParts", 48000, Settings("97.3", 0, 9), 48000, Settings("97.3", 1, 4)},
                      HeldCase{"TooManyBeatsAndNoParts", 48000, Settings("400", 40, 0), 48000, Settings("400", 16, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// A change while playing, made after `changeAt` samples.
struct ChangeCase {
    const char* name;
    MetronomeSettings before;
    uint64_t changeAt;
    MetronomeSettings after;
    std::vector<Heard> heard;  // in the first 200000 samples at 48 kHz
};

class Change : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(Change, TakesEffectFromTheNextBeat) {
    const ChangeCase& c = GetParam();
    ClickGenerator g(48000, c.before);
    std::vector<float> out(200000);
    g.Render({out.data(), c.changeAt});
    g.Change(c.after);
    g.Render({out.data() + c.changeAt, out.size() - c.changeAt});
    EXPECT_EQ(Listen(g, out, 0, LevelGain(kDefaultClickLevelDb)), c.heard);
}

// At 120 Bpm and 48 kHz a beat is 24000 samples; at 60 Bpm 48000, at
// 97.3 Bpm 29599.17.. (the second beat of the new run at 29599, the third
// at 59198.35.. from the run's start).
INSTANTIATE_TEST_SUITE_P(
    WhilePlaying, Change,
    ::testing::Values(
        ChangeCase{"SlowerMidBar", Settings("120"), 30000, Settings("60"),
                   {{0, K::Accent}, {24000, K::Beat}, {48000, K::Beat}, {96000, K::Beat}, {144000, K::Accent},
                    {192000, K::Beat}}},
        ChangeCase{"FasterToAnUnevenTempo", Settings("60"), 50000, Settings("97.3"),
                   {{0, K::Accent}, {48000, K::Beat}, {96000, K::Beat}, {96000 + 29599, K::Beat},
                    {96000 + 59198, K::Accent}, {96000 + 88798, K::Beat}}},
        // A change on a beat that has not sounded yet starts from that beat;
        // one sample later, from the beat after it.
        ChangeCase{"OnABeatNotYetSounded", Settings("120"), 24000, Settings("60"),
                   {{0, K::Accent}, {24000, K::Beat}, {72000, K::Beat}, {120000, K::Beat}, {168000, K::Accent}}},
        ChangeCase{"JustAfterABeat", Settings("120"), 24001, Settings("60"),
                   {{0, K::Accent}, {24000, K::Beat}, {48000, K::Beat}, {96000, K::Beat}, {144000, K::Accent},
                    {192000, K::Beat}}},
        // The beat's remaining subdivisions keep the old tempo: in threes a
        // click is 8000 samples at 120 Bpm and 16000 at 60.
        ChangeCase{"WithinASubdividedBeat", Settings("120", 4, 3), 24001, Settings("60", 4, 3),
                   {{0, K::Accent}, {8000, K::Subdivision}, {16000, K::Subdivision}, {24000, K::Beat},
                    {32000, K::Subdivision}, {40000, K::Subdivision}, {48000, K::Beat}, {64000, K::Subdivision},
                    {80000, K::Subdivision}, {96000, K::Beat}, {112000, K::Subdivision}, {128000, K::Subdivision},
                    {144000, K::Accent}, {160000, K::Subdivision}, {176000, K::Subdivision}, {192000, K::Beat}}},
        // Beat 4 of a 4 bar is past the end of a 3 bar: a new bar starts there.
        ChangeCase{"ShorterBar", Settings("120"), 50000, Settings("120", 3),
                   {{0, K::Accent}, {24000, K::Beat}, {48000, K::Beat}, {72000, K::Accent}, {96000, K::Beat},
                    {120000, K::Beat}, {144000, K::Accent}, {168000, K::Beat}, {192000, K::Beat}}},
        ChangeCase{"BeforeTheFirstClick", Settings("120"), 0, Settings("60", 2),
                   {{0, K::Accent}, {48000, K::Beat}, {96000, K::Accent}, {144000, K::Beat}, {192000, K::Accent}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClickLevel, ANewLevelWaitsForTheNextClick) {
    ClickGenerator g(48000, Settings("120"), -6.0);
    std::vector<float> out(48000);
    g.Render({out.data(), 100});
    g.SetLevel(-30.0);
    g.Render({out.data() + 100, out.size() - 100});
    EXPECT_EQ(Listen(g, {out.data(), 24000}, 0, LevelGain(-6.0)), (std::vector<Heard>{{0, K::Accent}}));
    EXPECT_EQ(Listen(g, {out.data() + 24000, 24000}, 24000, LevelGain(-30.0)), (std::vector<Heard>{{24000, K::Beat}}));
}

// Every level from -60 to 0 dBFS: no sample past it, and the accent reaches
// it (within a float step); the out-of-range levels are held to the range.
TEST(ClickLevel, NoSampleGoesPastTheLevel) {
    for (double db : {-70.0, -60.0, -33.3, -18.0, -6.0206, -0.01, 0.0, 3.0}) {
        ClickGenerator g(44100, Settings("400", 4, 4), db);
        std::vector<float> out(44100);
        g.Render(out);
        const double level = std::pow(10.0, std::clamp(db, -60.0, 0.0) / 20);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::abs(v));
        EXPECT_LE(peak, level) << db;
        EXPECT_GT(peak, level * 0.9999) << db;
    }
}

// Each click is about 20 ms, rises from and falls back to silence, the
// accent loudest and the subdivision quietest, and carries no DC.
TEST(ClickShape, ShortZeroMeanAndOrderedByLoudness) {
    for (uint32_t rate : {44100u, 192000u}) {
        const ClickGenerator g(rate, Settings("120"));
        double peaks[3] = {};
        for (K kind : {K::Accent, K::Beat, K::Subdivision}) {
            const auto shape = g.Shape(kind);
            EXPECT_EQ(shape.size(), rate / 50) << rate;
            EXPECT_EQ(shape.front(), 0.0f);
            double sum = 0, magnitude = 0;
            for (float v : shape) {
                sum += v;
                magnitude += std::abs(v);
                peaks[static_cast<int>(kind)] = std::max(peaks[static_cast<int>(kind)], double{std::abs(v)});
            }
            EXPECT_LT(std::abs(sum), 1e-5 * magnitude) << rate;
            EXPECT_LT(std::abs(shape.back()), 1e-6 * peaks[static_cast<int>(kind)]) << rate;
        }
        EXPECT_EQ(peaks[0], 1.0);
        EXPECT_GT(peaks[0], peaks[1]);
        EXPECT_GT(peaks[1], peaks[2]);
    }
}

}  // namespace
}  // namespace tembrix::sound
