// The update check: fetch the update record, judge it, offer the download;
// the manual command and the scheduled check that run it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "platform/inet/inet.h"
#include "settings/date_time.h"
#include "settings/update_ui.h"

namespace tembrix {
namespace Startup {

// The release date of this build: an update record must be newer.
extern const DateTime g_BaseDate;

inline constexpr std::size_t kUpdateRecordSize = 524;

// "http://" + the build's update host + the record's fixed path.
std::string UpdateAddress();

// The download address of a record that announces a newer release, as
// UTF-8 (each byte one Latin-1 character) up to the first NUL; nullopt unless
// the bytes are exactly one record with signature "UPD " and a release stamp
// greater than g_BaseDate.
std::optional<std::string> ParseUpdateRecord(std::string_view bytes);

// An absolute http or https address with a host, and nothing that could be
// read as anything else (no blanks, no control characters).
bool IsWebAddress(std::string_view address);

// True when an update was offered, whatever the answer; never reports a
// failure of its own (no network is simply no update).
bool CheckForUpdate(UpdateUi& ui);
// The same against another address with other time-outs.
bool CheckForUpdate(UpdateUi& ui, std::string_view address, const inet::Timeouts& timeouts);

}  // namespace Startup

// Interval boundaries between the last check and now in local time for the
// "Auto Check" value: 1 days, 2 Sundays, 3 months; 0 for any other value.
// Negative when the last check lies in the future.
int CountIntervalBoundaries(int16_t autoCheck, DateTime last, DateTime now);

// Help > "Check for updates": the wait cursor stays up while the "No Update"
// box is open; m_LastAutoCheck is stamped whatever the outcome.
void MnuCheckUpdateClick(CalculatorState& state, UpdateUi& ui);
void MnuCheckUpdateClick(CalculatorState& state, UpdateUi& ui, const std::function<bool()>& checkForUpdate);

// The last step of LoadSettings: runs the check when m_AutoCheck's interval
// has passed since m_LastAutoCheck, then stamps m_LastAutoCheck.
void ScheduledCheck(CalculatorState& state, UpdateUi& ui);
void ScheduledCheck(CalculatorState& state, const std::function<bool()>& checkForUpdate);

}  // namespace tembrix
