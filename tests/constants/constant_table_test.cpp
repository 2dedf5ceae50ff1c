/*
 * Feeds short texts to SplitConstantTable and compares the captions and tags it returns, in order,
 * with those listed for each case.
 */
#include "constants/constant_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

struct SplitCase {
    const char* name;
    const char* text;
    Strings captions, tags;
};

class ConstantTableSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ConstantTableSplit, KeepsEveryPieceUntrimmed) {
    const auto entries = tembrix::constants::SplitConstantTable(GetParam().text);
    Strings captions, tags;
    for (const auto& e : entries) {
        captions.push_back(e.caption);
        tags.push_back(e.tag);
    }
    EXPECT_EQ(captions, GetParam().captions);
    EXPECT_EQ(tags, GetParam().tags);
}

// Semicolons separate entries and the first comma separates caption from tag. Empty pieces count:
// ";a,1;" gives three entries, and an empty text gives one entry with both parts empty.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConstantTableSplit,
    ::testing::Values(SplitCase{"Blanks", " a b , 1 ;c,2", {" a b ", "c"}, {" 1 ", "2"}},
                      SplitCase{"FurtherPartsIgnored", "a,1,2,3;b,4", {"a", "b"}, {"1", "4"}},
                      SplitCase{"NoComma", "a;b,2", {"a", "b"}, {"", "2"}},
                      SplitCase{"EmptyEntries", ";a,1;", {"", "a", ""}, {"", "1", ""}},
                      SplitCase{"EmptyText", "", {""}, {""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
