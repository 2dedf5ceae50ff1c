// The alternatives of Value by index, for tests that check which kind a
// result has: EXPECT_EQ(v.index(), kDouble).
#pragma once

namespace tembrix::testing {

enum KindIndex { kEmpty, kDecimal, kDouble, kInt16, kInt32 };

}  // namespace tembrix::testing
