// Fetching the body of one address into a byte array.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/inet/inet.h"

namespace tembrix::AutoUpdate {

// True when a body was fetched: bytes then holds exactly as many bytes as the
// response's Content-Length announced, those the server did not deliver left
// 0. False (bytes emptied) without a response, without a Content-Length, or
// with one that is not a whole number of at least 1.
bool DownloadFile(std::string_view address, std::vector<uint8_t>& bytes);
// The same with other time-outs than the Internet handle's defaults.
bool DownloadFile(std::string_view address, std::vector<uint8_t>& bytes, const inet::Timeouts& timeouts);

}  // namespace tembrix::AutoUpdate
