// The key driver's --click-track and --tone: the files they write, and
// what a bad argument does (a message, exit status 2, no file).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver_run.h"

namespace tembrix::testing {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    std::string out, err;
    int exitCode = -1;
};

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class SoundFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tembrix-keys-sound-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Runs the driver with stderr kept apart from stdout.
    Outcome Run(const std::vector<std::string>& args) const {
        std::string cmd = ShellQuoted(TEMBRIX_KEYS);
        for (const std::string& a : args) cmd += " " + ShellQuoted(a);
        const fs::path out = folder_ / "stdout.txt";
        cmd += " 2>&1 >" + ShellQuoted(out.string());
        Outcome o;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return o;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) o.err.append(buf, n);
        const int status = pclose(pipe);
        if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
        o.out = Read(out);
        fs::remove(out);
        return o;
    }
    std::string File(const char* name) const { return (folder_ / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path folder_;
};

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

// The first sample of each sound after at least 1 ms of silence.
std::vector<size_t> Onsets(const std::string& wav, uint32_t rate) {
    std::vector<size_t> onsets;
    size_t silent = rate;
    for (size_t i = 0; 44 + 2 * i + 1 < wav.size(); ++i) {
        if (Le(wav, 44 + 2 * i, 2) == 0) {
            ++silent;
            continue;
        }
        if (silent >= rate / 1000) onsets.push_back(i);
        silent = 0;
    }
    return onsets;
}

TEST_F(SoundFiles, ClickTrackIsItsBeatsLongWithEveryClick) {
    const std::string path = File("click.wav");
    const Outcome o = Run({"--click-track", "128.35,4,2,8,44100", path});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out + o.err, "");
    const std::string wav = Read(path);
    // 8 bars of 4 beats at 128.35 Bpm and 44.1 kHz: round(659696.14..).
    ASSERT_EQ(wav.size(), 44u + 2 * 659696);
    EXPECT_EQ(Le(wav, 24, 4), 44100u);
    const std::vector<size_t> onsets = Onsets(wav, 44100);
    ASSERT_EQ(onsets.size(), 64u);  // 32 beats in eighths
    // A click's first sample is silent, so each is heard from its second:
    // the first click's at 1, the last's (click 63) at 1 past
    // round(63 * 60 * 44100 / (128.35 * 2)) = round(649388.39..).
    EXPECT_EQ(onsets.front(), 1u);
    EXPECT_EQ(onsets.back(), 649388u + 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"click.wav"});
}

TEST_F(SoundFiles, ToneIsItsSecondsLongFadedAndWithinItsLevel) {
    const std::string path = File("tone.wav");
    // 1.00003125 s at 48 kHz is 48001.5 samples: the half rounds up.
    const Outcome o = Run({"--tone", "261.626,1.00003125,48000,-6", path});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_EQ(o.out + o.err, "");
    const std::string wav = Read(path);
    ASSERT_EQ(wav.size(), 44u + 2 * 48002);
    EXPECT_EQ(Le(wav, 44, 2), 0u);
    EXPECT_EQ(Le(wav, wav.size() - 2, 2), 0u);
    int peak = 0;
    for (size_t at = 44; at < wav.size(); at += 2) peak = std::max(peak, std::abs(int{int16_t(Le(wav, at, 2))}));
    const double level = 32767 * std::pow(10.0, -6.0 / 20);  // 16422.4..
    EXPECT_LE(peak, level);
    EXPECT_GE(peak, level - 2);
}

TEST_F(SoundFiles, ReplacesAnExistingFile) {
    const std::string path = File("tone.wav");
    std::ofstream(path) << std::string(500000, 'x');
    EXPECT_EQ(Run({"--tone", "440,0.001,48000,-18", path}).exitCode, 0);
    EXPECT_EQ(Read(path).size(), 44u + 2 * 48);
}

TEST_F(SoundFiles, BadArgumentsSayWhyExitWith2AndLeaveNoFile) {
    struct Bad {
        std::vector<std::string> args;
        const char* says;
    };
    const std::string file = File("out.wav");
    const std::string missing = File("no such folder/out.wav");
    const std::vector<Bad> cases = {
        {{"--click-track", "19.99,4,1,8,48000", file}, "the tempo must be 20 to 400 Bpm, got \"19.99\""},
        {{"--click-track", "400.5,4,1,8,48000", file}, "the tempo must be 20 to 400 Bpm"},
        {{"--click-track", "fast,4,1,8,48000", file}, "the tempo must be 20 to 400 Bpm"},
        {{"--click-track", "120,0,1,8,48000", file}, "the beats per bar must be 1 to 16"},
        {{"--click-track", "120,17,1,8,48000", file}, "the beats per bar must be 1 to 16"},
        {{"--click-track", "120,4,5,8,48000", file}, "the subdivision must be"},
        {{"--click-track", "120,4,1,0,48000", file}, "the bars must be"},
        {{"--click-track", "120,4,1,8,0", file}, "the rate must be a whole number of Hz from 44100 to 192000, got \"0\""},
        {{"--click-track", "120,4,1,8,192001", file}, "the rate must be"},
        {{"--click-track", "120,4,1,8", file}, "needs BPM,BEATS,SUBDIVISION,BARS,RATE"},
        {{"--click-track", "120,4,1,8,48000,1", file}, "needs BPM,BEATS,SUBDIVISION,BARS,RATE"},
        {{"--click-track", "120,4,1,8,48000"}, "needs its values and a FILE"},
        {{"--click-track", "120,4,1,8,48000", file, "7"}, "needs its values and a FILE"},
        {{"--click-track", "120,4,1,8,48000", missing}, "cannot write \""},
        {{"--tone", "19,1,48000,-18", file}, "the frequency must be 20 to 20000 Hz"},
        {{"--tone", "20001,1,48000,-18", file}, "the frequency must be 20 to 20000 Hz"},
        {{"--tone", "440,0,48000,-18", file}, "the length must be at least one sample"},
        {{"--tone", "440,-1,48000,-18", file}, "the length must be 0 to 3600 seconds"},
        {{"--tone", "440,1,0,-18", file}, "the rate must be"},
        {{"--tone", "440,1,48000,0.5", file}, "the level must be -60 to 0 dBFS"},
        {{"--tone", "440,1,48000,-61", file}, "the level must be -60 to 0 dBFS"},
        {{"--tone", "440,1,48000", file}, "needs HZ,SECONDS,RATE,DBFS"},
        {{"--tone", "440,1,48000,-18", missing}, "No such file or directory"},
    };
    for (const Bad& c : cases) {
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.exitCode, 2) << c.args[1];
        EXPECT_EQ(o.out, "") << c.args[1];
        EXPECT_TRUE(o.err.starts_with("tembrix05-keys: ")) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_TRUE(Names().empty()) << c.args[1];
    }
}

}  // namespace
}  // namespace tembrix::testing
