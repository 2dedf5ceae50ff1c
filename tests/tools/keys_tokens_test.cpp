// What the key driver's printing tokens share, taken on its own: no token
// prints an empty figure yet, so the driver cannot show it.
#include <gtest/gtest.h>

#include "keys_tokens.h"

namespace {

TEST(TabLine, KeepsTheTabOfEveryEmptyFigure) {
    EXPECT_EQ(tembrix::driver::TabLine({"1", "2"}), "1\t2\n");
    EXPECT_EQ(tembrix::driver::TabLine({"", "x"}), "\tx\n");
    EXPECT_EQ(tembrix::driver::TabLine({"", "", ""}), "\t\t\n");
    EXPECT_EQ(tembrix::driver::TabLine({"a", ""}), "a\t\n");
    EXPECT_EQ(tembrix::driver::TabLine({}), "\n");
}

}  // namespace
