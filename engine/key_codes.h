// Key codes of the keys that have an action: a 16-bit signed integer, the
// character code for a printable key. Every calculator key ends in
// Calculator::OnKeyExecute with one of these (or a digit's character code).
#pragma once

#include <cstdint>

namespace tembrix::engine::keys {

constexpr int16_t kClear = 7, kBackspace = 8, kEnter = 13, kSemitone = 35, kMultiply = 42, kAdd = 43,
                  kSubtract = 45, kPoint = 46, kDivide = 47, kEquals = 61, kIntDivide = 92, kMean = 98,
                  kInt = 105, kPower = 112, kSqrt = 113, kRound = 114, kSign = 115;

}  // namespace tembrix::engine::keys
