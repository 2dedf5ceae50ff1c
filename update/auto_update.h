// Fetching the body of one address into a byte array.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/inet/inet.h"

namespace tembrix::update::AutoUpdate {

// True when a body was fetched: bytes then holds exactly the response's
// body, as long as its Content-Length announced. False (bytes emptied)
// without a complete response, without a Content-Length, or with one that
// is not a whole number of at least 1. Blocks until the transfer ends or
// gives up (the time-outs), or soon after *cancelled turns true: never call
// it on the window's thread (BackgroundDownload runs it elsewhere).
bool DownloadFile(std::string_view address, std::vector<uint8_t>& bytes, const inet::Timeouts& timeouts,
                  const std::atomic<bool>* cancelled = nullptr);

}  // namespace tembrix::update::AutoUpdate
