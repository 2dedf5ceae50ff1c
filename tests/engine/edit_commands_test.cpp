#include <gtest/gtest.h>

#include <string>

#include "tests/engine/calculator_fixture.h"

namespace tembrix {
namespace {

using test::Rig;

// In the key strings 'C' is Copy and 'V' is Paste (see Rig::Keys).

struct CopyCase {
    const char* name;
    const char* keys;  // before the Copy
    const char* clipboard;
};

class EditCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(EditCopy, PutsNormalizedNumber) {
    Rig rig;
    rig.Keys(GetParam().keys);
    const std::string shown = rig.display.text;
    rig.Keys("C");
    EXPECT_EQ(rig.clipboard.text, GetParam().clipboard) << GetParam().keys;
    EXPECT_EQ(rig.display.text, shown);  // the display keeps the text as typed
    EXPECT_FALSE(rig.state().m_ErrorLock);
}

INSTANTIATE_TEST_SUITE_P(
    Copy, EditCopy,
    ::testing::Values(CopyCase{"TrailingPointGone", "0.", "0"}, CopyCase{"TrailingZerosGone", "12.50", "12.5"},
                      CopyCase{"Negative", "3s", "-3"},
                      // The display shows 1.15292150460685E+18; the clipboard gets plain digits.
                      CopyCase{"ExponentFormAsDigits", "2p60=", "1152921504606850000"}),
    [](const auto& info) { return std::string(info.param.name); });

// Copy empties the clipboard before it converts: a display without a number
// leaves it empty, so an older number cannot be pasted back as this one, and
// the failure is shown like a key would show it.
TEST(EditCopyFailure, EmptiesClipboardAndReports) {
    struct {
        const char* display;
        const char* keys;
    } cases[] = {{"0", "2+xC"}, {"0", "1/0=C"}, {"1.2.3", "C"}};  // empty entry, description, two points
    for (auto [display, keys] : cases) {
        Rig rig;
        rig.clipboard.text = "7";
        rig.display.text = display;
        rig.Keys(keys);
        EXPECT_EQ(rig.clipboard.text, "") << keys;
        EXPECT_EQ(rig.clipboard.empties, 1) << keys;
        EXPECT_EQ(rig.clipboard.writes, 0) << keys;
        EXPECT_EQ(rig.display.text, "Not a number") << keys;
        EXPECT_TRUE(rig.state().m_ErrorLock) << keys;
        rig.Keys("V");
        EXPECT_EQ(rig.display.text, "Not a number") << keys << ": nothing to paste back";
    }
}

struct PasteCase {
    const char* name;
    const char* before;     // keys before the paste
    const char* clipboard;  // the text pasted
    const char* after;      // keys after the paste
    const char* display;
    bool locked = false;
};

class EditPaste : public ::testing::TestWithParam<PasteCase> {};

// 1 followed by 100,010 zeros and an exponent part that takes them back.
const std::string kLongOne = "1" + std::string(100010, '0') + "E-100010";

TEST_P(EditPaste, FillsCurrentOperand) {
    const PasteCase& c = GetParam();
    Rig rig;
    rig.Keys(c.before);
    rig.clipboard.text = c.clipboard;
    rig.Keys("V").Keys(c.after);
    EXPECT_EQ(rig.display.text, c.display);
    EXPECT_EQ(rig.state().m_ErrorLock, c.locked);
}

INSTANTIATE_TEST_SUITE_P(
    Paste, EditPaste,
    ::testing::Values(
        PasteCase{"BlanksAround", "", "  42 ", "", "42"}, PasteCase{"Normalized", "", "1.50", "", "1.5"},
        PasteCase{"ExponentText", "", "1.5E3", "", "1500"},
        PasteCase{"LongTextWithExponent", "", kLongOne.c_str(), "", "1"},
        PasteCase{"SecondOperand", "2+", "3", "=", "5"},
        // The pending new entry is cancelled: the next digit is appended.
        PasteCase{"DigitAppends", "2+", "3", "1=", "33"},
        PasteCase{"NotANumberChangesNothing", "12", "abc", "", "12"},
        PasteCase{"EmptyChangesNothing", "12", "", "", "12"},
        PasteCase{"TwoPointsChangeNothing", "12", "1.2.3", "", "12"},
        // The lock stays: the pasted number shows, but keys are still ignored.
        PasteCase{"WhileLocked", "5/0=", "7", "+1=", "7", true},
        PasteCase{"ClearAfterLockedPaste", "5/0=", "7", "\a", "0"},
        // A number too large for the decimal kind is a number: reported.
        PasteCase{"BeyondRange", "12", "1E30", "", "Overflow", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditPasteState, WritesSlotOfOperandIndex) {
    Rig rig;
    rig.Keys("2+");
    rig.clipboard.text = "3.25";
    rig.Keys("V");
    EXPECT_EQ(TextOf(rig.state().m_Operands[1]), "3.25");
    EXPECT_EQ(TextOf(rig.state().m_Operands[0]), "2");
    EXPECT_EQ(rig.state().m_OperandIndex, 1);
    EXPECT_FALSE(rig.state().m_NewEntry);
    EXPECT_FALSE(rig.state().m_HasPoint);  // kept: the pasted text is not typed entry
}

TEST(EditPasteState, NonNumberKeepsPendingNewEntry) {
    Rig rig;
    rig.Keys("2+");
    rig.clipboard.text = "abc";
    rig.Keys("V");
    EXPECT_TRUE(rig.state().m_NewEntry);
    EXPECT_TRUE(IsEmpty(rig.state().m_Operands[1]));
}

}  // namespace
}  // namespace tembrix
