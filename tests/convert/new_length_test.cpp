#include <gtest/gtest.h>

#include <string>

#include "convert/new_length.h"

namespace tembrix {
namespace {

TEST(NewLength, IsTheLengthTimesTheTempoOverTheNewTempo) {
    struct Row { const char* tempo; const char* seconds; const char* target; const char* length; };
    for (const Row& row : {Row{"120", "10", "100", "12.000"}, Row{"120", "10", "90", "13.333"},  // 1200 / 90
                           Row{"120", "10", "240", "5.000"}, Row{"92.5", "3.2", "100", "2.960"},
                           Row{"120", "10", "137.5", "8.727"},                                  // 1200 / 137.5
                           Row{" 120 ", "600", "120", "600.000"},
                           // 1 / 16 = 0.0625: the half goes away from zero, not to the even 0.062.
                           Row{"1", "1", "16", "0.063"},
                           // 1.23449999...95 s, just below the tie its 28 digits would round up to.
                           Row{"120", "2.4689999999999999999999999999", "240", "1.234"}}) {
        const convert::NewLength length = convert::NewLengthForTempo(row.tempo, row.seconds, row.target);
        EXPECT_EQ(length.reason, "") << row.seconds << " at " << row.target;
        EXPECT_EQ(length.text, row.length) << row.seconds << " at " << row.target;
    }
    // One quotient: 1200 / 90 to the decimal's digits.
    EXPECT_EQ(ToText(convert::NewLengthForTempo("120", "10", "90").seconds), "13.333333333333333333333333333");
}

TEST(NewLength, FromAPercentChangeOfSpeed) {
    struct Row { const char* seconds; const char* percent; const char* length; };
    for (const Row& row : {Row{"10", "25", "8.000"}, Row{"10", "-20", "12.500"}, Row{"10", "0", "10.000"},
                           Row{"10", "-50", "20.000"}, Row{"10", "33.3333", "7.500"},  // 1000 / 133.3333 = 7.5000019
                           Row{"1", "1500", "0.063"}, Row{"4", "-99.9", "4000.000"}}) {
        const convert::NewLength length = convert::NewLengthForPercent(row.seconds, row.percent);
        EXPECT_EQ(length.reason, "") << row.percent;
        EXPECT_EQ(length.text, row.length) << row.percent;
    }
}

TEST(NewLength, UnreadableInputsGiveTheReason) {
    struct Row { const char* tempo; const char* seconds; const char* target; const char* reason; };
    for (const Row& row : {Row{"x", "10", "100", "The display does not show a number."},
                           Row{"0", "10", "100", "A tempo must be greater than 0 Bpm."},
                           Row{"120", "", "100", "The clip length is not a number."},
                           Row{"120", "0", "100", "The clip length must be greater than 0 s."},
                           Row{"120", "-3", "100", "The clip length must be greater than 0 s."},
                           Row{"120", "10", "x", "The target tempo is not a number."},
                           Row{"120", "10", "-5", "The target tempo must be greater than 0 Bpm."},
                           Row{"1e28", "1e28", "1", "The new length is out of range."}}) {
        const convert::NewLength length = convert::NewLengthForTempo(row.tempo, row.seconds, row.target);
        EXPECT_EQ(length.reason, row.reason) << row.tempo << " " << row.seconds << " " << row.target;
        EXPECT_EQ(length.text, "");
    }
    struct PercentRow { const char* seconds; const char* percent; const char* reason; };
    for (const PercentRow& row : {PercentRow{"10", "-100", "The speed change must be above -100%."},
                                  PercentRow{"10", "-150", "The speed change must be above -100%."},
                                  PercentRow{"10", "abc", "The speed change is not a number of percent."},
                                  PercentRow{"10", "79228162514264337593543950335", "The speed change is out of range."},
                                  PercentRow{"0", "10", "The clip length must be greater than 0 s."}})
        EXPECT_EQ(convert::NewLengthForPercent(row.seconds, row.percent).reason, row.reason) << row.percent;
}

}  // namespace
}  // namespace tembrix
