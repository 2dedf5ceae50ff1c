// The update check's judgement: the update record, the address it may
// offer, and when the scheduled check is due. The waiting for the network
// lives apart, in UpdateCheck (update_check_qt.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/calculator.h"
#include "settings/date_time.h"
#include "update/update_ui.h"

namespace tembrix::update {

inline constexpr std::size_t kUpdateRecordSize = 524;

// "http://" + the build's update host + the record's fixed path.
std::string UpdateAddress();

// The download address of a record that announces a newer release and can
// be acted on, as UTF-8 (each byte one Latin-1 character) up to the first
// NUL; nullopt unless the bytes are exactly one record with signature "UPD ",
// a release stamp that is a date (finite, before the year 10000) greater
// than settings::g_BaseDate, and a web address (IsWebAddress).
std::optional<std::string> ParseUpdateRecord(std::string_view bytes);

// An absolute http or https address with a host, and nothing that could be
// read as anything else (no blanks, no control characters).
bool IsWebAddress(std::string_view address);

// What UpdateCheck::CheckForUpdate does once the download has ended:
// judges the bytes, asks "Update Found" and on Yes opens the address. True
// when an update was offered, whatever the answer; never reports a failure
// of its own (no network is simply no update).
bool OfferUpdate(UpdateUi& ui, std::string_view bytes);

// Interval boundaries between the last check and now in local time for the
// "Auto Check" value: 1 days, 2 Sundays, 3 months; 0 for any other value.
// Negative when the last check lies in the future.
int CountIntervalBoundaries(int16_t autoCheck, settings::DateTime last, settings::DateTime now);

// The scheduled check is due when m_AutoCheck's interval has passed since
// m_LastAutoCheck.
bool ScheduledCheckDue(const engine::CalculatorState& state, settings::DateTime now);

}  // namespace tembrix::update
