// The metronome's stream as the sound system's thread renders it: choices
// made meanwhile on another thread, and the beats it logs for the light.
#include "tool_windows/metronome_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace tembrix::tool_windows {
namespace {

constexpr unsigned kRate = 48000;

MetronomeChoice At(uint64_t bpm, int beats, int subdivision, double levelDb = -12) {
    return {{sound::Tempo{bpm, 1}, beats, subdivision}, levelDb};
}

// A choice made while playing sounds exactly as the generator changed at
// the start of the next block would: the tempo from the next beat, the
// level from the next click. Blocks of an odd size put clicks anywhere in them.
TEST(MetronomeSource, AChoiceMadeWhilePlayingReachesTheGeneratorAtTheNextBlock) {
    MetronomeSource source(kRate, At(120, 4, 2));
    sound::ClickGenerator reference(kRate, At(120, 4, 2).settings, -12);
    std::vector<float> got(333), want(333);
    for (int block = 0; block < 600; ++block) {
        if (block == 100) {
            source.Choose(At(97, 3, 3, -20));
            reference.Change(At(97, 3, 3).settings);
            reference.SetLevel(-20);
        }
        if (block == 300) {  // two choices between blocks: the last counts
            source.Choose(At(200, 5, 1));
            source.Choose(At(150, 2, 4));
            reference.Change(At(150, 2, 4).settings);
            reference.SetLevel(-12);
        }
        source.Render(got);
        reference.Render(want);
        ASSERT_EQ(got, want) << "block " << block;
    }
}

// The light reads the beat heard at a frame: the last beat that started by
// then, never a subdivision, and nothing before the first click.
TEST(MetronomeSource, TheBeatAtAFrameIsTheLastBeatStartedByThen) {
    MetronomeSource source(kRate, At(120, 3, 2));  // a beat every 24000 frames
    std::vector<float> block(480);
    for (int i = 0; i < 500; ++i) source.Render(block);  // 5 s: ten beats
    struct Case {
        int64_t frame;
        int beat;
        int64_t started;
    };
    for (const Case c : {Case{0, 0, 0}, Case{23999, 0, 0}, Case{24000, 1, 24000}, Case{12000 + 24000 * 2, 2, 48000},
                         Case{24000 * 3 + 5, 0, 72000}, Case{24000 * 9 + 13000, 0, 216000}}) {
        const std::optional<HeardClick> click = source.BeatAt(c.frame);
        ASSERT_TRUE(click.has_value()) << c.frame;
        EXPECT_EQ(click->beat, c.beat) << c.frame;
        EXPECT_EQ(click->frame, c.started) << c.frame;
        EXPECT_TRUE(click->onBeat);
    }
    EXPECT_FALSE(source.BeatAt(-1).has_value());
}

}  // namespace
}  // namespace tembrix::tool_windows
