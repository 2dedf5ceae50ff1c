// The key driver's sound files: the metronome's click track and the
// reference tone, written as the windows write them, without a sound card.
//
//   tembrix05-keys --click-track BPM,BEATS,SUBDIVISION,BARS,RATE FILE
//   tembrix05-keys --tone HZ,SECONDS,RATE,DBFS FILE
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembrix::driver {

// "" once the file is written, else the message for stderr (and no file
// is left behind).
std::string ClickTrackCommand(std::string_view values, const std::string& file);
std::string ToneCommand(std::string_view values, const std::string& file);

// The exit status of a sound command when `args`, the words after the
// driver's name, are one (its message, if any, said on stderr), else nullopt.
std::optional<int> RunSoundCommand(const std::vector<std::string_view>& args);

}  // namespace tembrix::driver
