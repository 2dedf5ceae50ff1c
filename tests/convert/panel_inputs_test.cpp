#include <gtest/gtest.h>

#include <string>

#include "convert/panel_inputs.h"
#include "tests/support/fake_display.h"

using namespace tembrix::engine;

namespace tembrix {
namespace {

using testing::FakeDisplay;

// A number box as the window drives it: typed keys go through the filter,
// and a passed key edits the text within the box's four characters.
struct Box {
    int16_t index = 0;
    convert::TextBoxTexts texts{"1", "1"};

    void Focus() { convert::TxtValueGotFocus(texts, index); }
    void Type(std::string_view keys) {
        for (char k : keys) {
            int16_t key = convert::TxtValueKeyPress(texts, index, static_cast<int16_t>(k));
            if (key == 8) {
                if (!texts.text.empty()) texts.text.pop_back();
            } else if (key != 0 && texts.text.size() < 4) {
                texts.text += static_cast<char>(key);
            }
        }
    }
    void Leave() { convert::TxtValueLostFocus(texts, index); }
};

TEST(BoxKeys, DigitsPointAndBackspacePassOthersAreDroppedAndSaveTheText) {
    for (int key : {8, 46, 48, 53, 57}) {
        convert::TextBoxTexts box{"12", "8"};
        EXPECT_EQ(convert::TxtValueKeyPress(box, 0, static_cast<int16_t>(key)), key);
        EXPECT_EQ(box.tag, "8") << key;
    }
    for (int key : {int{'a'}, int{'E'}, int{'-'}, int{'+'}, int{' '}, int{'/'}, int{':'}, 13, 7}) {
        convert::TextBoxTexts box{"12", "8"};
        EXPECT_EQ(convert::TxtValueKeyPress(box, 1, static_cast<int16_t>(key)), 0) << key;
        EXPECT_EQ(box.text, "12");
        EXPECT_EQ(box.tag, "12") << key;
    }
}

struct ContentCase {
    const char* name;
    int16_t index;
    const char* text;
    bool rejected;
};

class BoxContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(BoxContent, KeepsANumberAboveZeroUpTo1024) {
    const ContentCase& c = GetParam();
    const std::string after = c.rejected ? "3" : c.text;

    convert::TextBoxTexts validated{c.text, "3"};
    bool cancel = false;
    convert::TxtValueValidate(validated, c.index, cancel);
    EXPECT_EQ(cancel, c.rejected);
    EXPECT_EQ(validated.text, after);

    convert::TextBoxTexts left{c.text, "3"};
    convert::TxtValueLostFocus(left, c.index);
    EXPECT_EQ(left.text, after);
}

INSTANTIATE_TEST_SUITE_P(All, BoxContent, ::testing::Values(
    ContentCase{"BarsAtLimit", 0, "1024", false},
    ContentCase{"BeatsAtLimit", 1, "1024", false},
    ContentCase{"BarsPastLimit", 0, "1025", true},
    ContentCase{"BeatsPastLimit", 1, "1025", true},
    ContentCase{"Zero", 0, "0", true},
    ContentCase{"ZeroWithPoint", 1, "0.0", true},
    ContentCase{"Empty", 0, "", true},
    ContentCase{"LeadingPoint", 1, ".5", false},
    ContentCase{"Fraction", 0, "0.25", false},
    ContentCase{"Negative", 0, "-3", true},
    // Texts that are not numbers are rejected like any other content.
    ContentCase{"TwoPoints", 0, "1..2", true},
    ContentCase{"LonePoint", 1, ".", true},
    ContentCase{"PastedLetters", 0, "abc", true},
    ContentCase{"PastRange", 1, "1E99", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxFocus, RejectedKeyMovesTheRestoreText) {
    Box box;
    box.texts = {"8", "1"};
    box.Focus();
    EXPECT_EQ(box.texts.tag, "8");
    box.Type("\b12");
    box.Type("x");  // dropped; 12 becomes the restore text
    EXPECT_EQ(box.texts.text, "12");
    box.Type("00");
    EXPECT_EQ(box.texts.text, "1200");
    box.Leave();
    EXPECT_EQ(box.texts.text, "12");
}

// A restore text that the check would reject itself is never put back: the
// box falls back to the last text it accepted, so it never keeps a rejected
// text after the check.
TEST(BoxFocus, RejectedRestoreTextFallsBackToTheLastAcceptedText) {
    struct {
        const char* typed;  // after the focus-in on 8
        const char* restored;
    } cases[] = {
        {"\b.+", "8"},        // a lone point before a rejected key
        {"\b0x", "8"},        // zero
        {"\b1..x2", "8"},     // two points
        {"\b\bx", "8"},      // emptied
        {"\b5x\b", "5"},     // the Tag is a number: the rule as it always was
    };
    for (auto [typed, restored] : cases) {
        Box box;
        box.texts.text = "8";
        box.Focus();
        box.Type(typed);
        box.Leave();
        EXPECT_EQ(box.texts.text, restored) << typed;

        box.texts = {"8", "1"};
        box.Focus();
        box.Type(typed);
        bool cancel = false;
        convert::TxtValueValidate(box.texts, box.index, cancel);
        EXPECT_TRUE(cancel) << typed << ": Validate still keeps the focus";
        EXPECT_EQ(box.texts.text, restored) << typed;
    }
}

// The last accepted text follows every content that passed the check.
TEST(BoxFocus, LastAcceptedTextIsTheLastContentThatPassed) {
    Box box;
    box.Focus();
    box.Type("\b12");
    box.Leave();
    box.Focus();
    box.Type("\b\b.+");
    box.Leave();
    EXPECT_EQ(box.texts.text, "12");
}

TEST(BoxFocus, ValidContentStaysWhenLeaving) {
    Box box;
    box.index = 1;
    box.Focus();
    box.Type("\b.5");
    box.Leave();
    EXPECT_EQ(box.texts.text, ".5");
}

TEST(NoteList, ClickSetsTheNoteTypeAndLeavesTheDisplay) {
    FakeDisplay display;
    Calculator calc(display);
    display.text = "120";
    convert::CmbConvClick(calc.state(), 2);
    EXPECT_EQ(calc.state().m_NoteType, 2);
    EXPECT_EQ(display.text, "120");
}

TEST(NoteList, TypedKeysGoToTheCalculatorAndToTheList) {
    FakeDisplay display;
    Calculator calc(display);
    EXPECT_EQ(convert::CmbConvKeyPress(calc, '4'), '4');
    EXPECT_EQ(convert::CmbConvKeyPress(calc, '2'), '2');
    EXPECT_EQ(display.text, "42");
}

}  // namespace
}  // namespace tembrix
