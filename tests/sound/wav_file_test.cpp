// WAV files: the header, the 16-bit samples, the click track's and the
// tone's lengths, and that a failed save leaves nothing under any name.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "sound/click_track.h"
#include "sound/wav_file.h"
#include "tests/sound/click_listener.h"

namespace tembrix::sound {
namespace {

namespace fs = std::filesystem;

class WavFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tembrix-wav-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path folder_;
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::vector<int16_t> Samples(const std::string& file) {
    std::vector<int16_t> s;
    for (size_t at = kWavHeaderBytes; at + 1 < file.size(); at += 2) s.push_back(static_cast<int16_t>(Le(file, at, 2)));
    return s;
}

TEST_F(WavFolder, HeaderSaysMonoSixteenBitPcmOfItsLength) {
    const std::string path = Path("ramp.wav");
    int next = 0;  // sample i is -1 + i / 5000
    ASSERT_EQ(SaveWav(path, 96000, 10001, [&next](std::span<float> b) {
                  for (float& v : b) v = static_cast<float>(next++ - 5000) / 5000;
              }),
              "");
    const std::string f = Bytes(path);
    ASSERT_EQ(f.size(), 44u + 2 * 10001);
    EXPECT_EQ(f.substr(0, 4), "RIFF");
    EXPECT_EQ(Le(f, 4, 4), 36u + 2 * 10001);
    EXPECT_EQ(f.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le(f, 16, 4), 16u);      // the format chunk's size
    EXPECT_EQ(Le(f, 20, 2), 1u);       // PCM
    EXPECT_EQ(Le(f, 22, 2), 1u);       // one channel
    EXPECT_EQ(Le(f, 24, 4), 96000u);   // samples a second
    EXPECT_EQ(Le(f, 28, 4), 192000u);  // bytes a second
    EXPECT_EQ(Le(f, 32, 2), 2u);       // bytes a sample
    EXPECT_EQ(Le(f, 34, 2), 16u);      // bits a sample
    EXPECT_EQ(f.substr(36, 4), "data");
    EXPECT_EQ(Le(f, 40, 4), 2u * 10001);
    const std::vector<int16_t> s = Samples(f);
    EXPECT_EQ(s.front(), -32767);
    EXPECT_EQ(s[2500], -16383);  // -16383.5 toward zero
    EXPECT_EQ(s[5000], 0);
    EXPECT_EQ(s[5001], 6);  // 32767 / 5000 = 6.55..
    EXPECT_EQ(s.back(), 32767);
    EXPECT_EQ(Names(), std::vector<std::string>{"ramp.wav"});
}

TEST(PcmSample, TowardZeroAndWithinFullScale) {
    EXPECT_EQ(PcmSample(1.0f), 32767);
    EXPECT_EQ(PcmSample(-1.0f), -32767);
    EXPECT_EQ(PcmSample(0.5f), 16383);  // 16383.5 toward zero
    EXPECT_EQ(PcmSample(-0.5f), -16383);
    EXPECT_EQ(PcmSample(1.5f), 32767);
    EXPECT_EQ(PcmSample(-7.0f), -32767);
    EXPECT_EQ(PcmSample(2e-5f), 0);
    EXPECT_EQ(PcmSample(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(WavFolder, ReplacesAnOldFileWhole) {
    const std::string path = Path("old.wav");
    std::ofstream(path) << std::string(100000, 'x');
    ASSERT_EQ(SaveWav(path, 44100, 3, [](std::span<float> b) { std::fill(b.begin(), b.end(), 0.25f); }), "");
    EXPECT_EQ(Bytes(path).size(), 44u + 6);
    EXPECT_EQ(Names(), std::vector<std::string>{"old.wav"});
}

// A failed save says why and where, and leaves neither the file nor the
// one it was being written to; an old file under the name stays as it was.
TEST_F(WavFolder, AFailureSaysWhyAndLeavesNothing) {
    const auto silence = [](std::span<float> b) { std::fill(b.begin(), b.end(), 0.0f); };
    const std::string missing = Path("no such folder/click.wav");
    EXPECT_EQ(SaveWav(missing, 48000, 100, silence),
              "cannot write \"" + missing + "\": " + std::generic_category().message(ENOENT));

    fs::create_directory(folder_ / "taken");  // a folder by the file's name: the rename fails
    const std::string taken = Path("taken");
    EXPECT_NE(SaveWav(taken, 48000, 100, silence).find("cannot write \"" + taken + "\": "), std::string::npos);
    EXPECT_TRUE(fs::is_directory(taken));

    const std::string old = Path("old.wav");
    std::ofstream(old) << "old";
    EXPECT_EQ(SaveWav(old, 48000, kMaxWavSamples + 1, silence), "cannot write \"" + old + "\": too long for a WAV file");
    EXPECT_EQ(Bytes(old), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"old.wav", "taken"}));
}

struct TrackCase {
    const char* name;
    const char* bpm;
    int beats;
    int subdivision;
    uint64_t bars;
    bool countIn;
    uint32_t rate;
    uint64_t samples;  // round(bars * beats * 60 * rate / bpm)
};

class ClickTrackFile : public WavFolder, public ::testing::WithParamInterface<TrackCase> {};

// The file is exactly its beats long, and holds every click, the first an
// accent at sample 0, as the metronome plays them.
TEST_P(ClickTrackFile, HoldsItsBeatsFromSampleZero) {
    const TrackCase& c = GetParam();
    const ClickTrack track{{ParseTempo(c.bpm).value(), c.beats, c.subdivision}, c.bars, c.countIn, c.rate};
    EXPECT_EQ(ClickTrackSamples(track), c.samples);
    const std::string path = Path("track.wav");
    ASSERT_EQ(SaveClickTrack(path, track), "");
    const std::string file = Bytes(path);
    EXPECT_EQ(Le(file, 24, 4), c.rate);
    ASSERT_EQ(file.size(), kWavHeaderBytes + 2 * c.samples);

    ClickGenerator metronome(c.rate, track.settings);
    std::vector<float> played(c.samples);
    metronome.Render(played);
    const std::vector<int16_t> saved = Samples(file);
    size_t same = 0;
    for (size_t i = 0; i < saved.size(); ++i) same += saved[i] == PcmSample(played[i]);
    EXPECT_EQ(same, saved.size());
    const auto heard = testing::Listen(metronome, played, 0, LevelGain(kDefaultClickLevelDb));
    ASSERT_EQ(heard.size(), (c.bars + c.countIn) * c.beats * c.subdivision);
    EXPECT_EQ(heard.front(), (testing::Heard{0, ClickKind::Accent}));
}

// Lengths worked out exactly: 8 * 4 * 60 * 44100 / 128.35 = 659696.14..;
// 3 * 7 * 60 * 96000 / 97.3 = 1243165.47..; 5 * 4 * 60 * 192000 / 400 =
// 576000; 2 * 3 * 60 * 48000 / 20 = 864000.
INSTANTIATE_TEST_SUITE_P(
    Tracks, ClickTrackFile,
    ::testing::Values(TrackCase{"EightBarsAt44k1", "128.35", 4, 1, 8, false, 44100, 659696},
                      TrackCase{"SevenEightInEighthsAt96k", "97.3", 7, 2, 3, false, 96000, 1243165},
                      TrackCase{"CountInAndSixteenthsAt192k", "400", 4, 4, 4, true, 192000, 576000},
                      TrackCase{"SlowestTriplets", "20", 3, 3, 2, false, 48000, 864000}),
    [](const auto& info) { return std::string(info.param.name); });

// A track's choices out of range are saved as the metronome would play
// them: 20 Bpm, one beat, in fours, at 44.1 kHz, 132300 samples a bar.
TEST_F(WavFolder, ClickTrackChoicesOutOfRangeAreHeldToTheirRanges) {
    const ClickTrack track{{Tempo{0, 1}, 0, 9}, 2, false, 0};
    EXPECT_EQ(ClickTrackSamples(track), 264600u);
    const std::string path = Path("held.wav");
    ASSERT_EQ(SaveClickTrack(path, track), "");
    const std::string file = Bytes(path);
    EXPECT_EQ(Le(file, 24, 4), 44100u);
    ASSERT_EQ(file.size(), kWavHeaderBytes + 2 * 264600);
    ClickGenerator metronome(44100, {Tempo{20, 1}, 1, 4});
    std::vector<float> played(264600);
    metronome.Render(played);
    EXPECT_EQ(testing::Listen(metronome, played, 0, LevelGain(kDefaultClickLevelDb)).size(), 8u);
}

TEST_F(WavFolder, ToneFileFadesFromSilenceToSilenceWithinItsLevel) {
    const std::string path = Path("tone.wav");
    ASSERT_EQ(SaveTone(path, {440.0, 72000, 48000, -18.0}), "");
    const std::vector<int16_t> s = Samples(Bytes(path));
    ASSERT_EQ(s.size(), 72000u);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int{v}));
    EXPECT_LE(peak, 32767 * std::pow(10.0, -18.0 / 20));
    EXPECT_GE(peak, 32767 * std::pow(10.0, -18.0 / 20) - 1);
}

}  // namespace
}  // namespace tembrix::sound
