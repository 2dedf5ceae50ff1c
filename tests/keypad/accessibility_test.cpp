// What a screen reader finds of the keypad through Qt's accessibility
// interfaces: a name, a role, a description and a Press action for every
// key, and the display as a read-only text whose text is the number. (Qt hands change events on
// only while a tool listens on the desktop's bus, so their announcement is
// checked there, in tests/x11.)
#include <QAccessible>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/keypad/keypad_fixture.h"

namespace keypad_testing {
namespace {

QAccessibleInterface* Accessible(w32::HWND hwnd) {
    return QAccessible::queryAccessibleInterface(w32::WidgetOf(hwnd));
}

struct NameCase {
    int32_t keyCode;
    const char* name;
    const char* caption;
};

// Names a listener understands, for every one of the 28 buttons.
const std::vector<NameCase> kNames = {
    {48, "0", "0"}, {49, "1", "1"}, {50, "2", "2"}, {51, "3", "3"}, {52, "4", "4"},
    {53, "5", "5"}, {54, "6", "6"}, {55, "7", "7"}, {56, "8", "8"}, {57, "9", "9"},
    {43, "Plus", "+"}, {45, "Minus", "-"}, {42, "Times", "*"}, {47, "Divide", "/"},
    {92, "Integer divide", "\\"}, {61, "Equals", "="}, {46, "Point", "."},
    {115, "Change sign", "+/-"}, {113, "Square root", "sqr"}, {105, "Integer part", "int"},
    {114, "Round", "rnd"}, {112, "Power", "x^y"}, {98, "Mean", "btw"},
    {35, "Semitone shift", "ss"}, {8, "Backspace", "backspace"}, {7, "Clear", "cls"},
    {9000, "Choose number of bars", "v"}, {9001, "Choose beats per bar", "v"},
};

TEST_F(KeypadTest, EveryKeyIsANamedPushButtonThatSaysWhatItDoes) {
    ASSERT_EQ(kNames.size(), 28u);
    for (const NameCase& c : kNames) {
        QAccessibleInterface* key = Accessible(KeyWindow(c.keyCode));
        ASSERT_NE(key, nullptr) << c.name;
        EXPECT_EQ(key->role(), QAccessible::PushButton) << c.name;
        EXPECT_EQ(key->text(QAccessible::Name).toStdString(), c.name);
        // A digit is said by its name alone; no key spells its caption out.
        const std::string description = key->text(QAccessible::Description).toStdString();
        const bool digit = c.keyCode >= '0' && c.keyCode <= '9';
        EXPECT_EQ(description.empty(), digit) << c.name << ": " << description;
        EXPECT_EQ(description.find(c.caption), std::string::npos) << c.name << ": " << description;
        ASSERT_NE(key->actionInterface(), nullptr) << c.name;
        EXPECT_TRUE(key->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << c.name;
        EXPECT_TRUE(key->state().focusable) << c.name;
        EXPECT_EQ(key->parent()->object(), form.get()) << c.name;
    }
    EXPECT_EQ(Accessible(KeyWindow(112))->text(QAccessible::Description), "Raises the number to the power of the next number");
    EXPECT_EQ(Accessible(KeyWindow(35))->text(QAccessible::Description),
              "Moves the number as a frequency by the next number of semitones");
}

TEST_F(KeypadTest, DisplayIsAReadOnlyTextNamedCalculationWhoseTextIsTheNumber) {
    QAccessibleInterface* display = Accessible(controls::State().m_DisplayHandle);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->role(), QAccessible::EditableText);
    EXPECT_TRUE(display->state().focusable) << "Tab reaches it";
    EXPECT_EQ(display->text(QAccessible::Name), "Calculation");
    EXPECT_EQ(display->text(QAccessible::Value), "0");
    controls::SetDisplayText("-12.5");
    EXPECT_EQ(display->text(QAccessible::Value), "-12.5");
    QAccessibleTextInterface* text = display->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 5);
    EXPECT_EQ(text->text(0, text->characterCount()), "-12.5");
    EXPECT_EQ(text->text(1, 3), "12");
    EXPECT_TRUE(display->state().readOnly);
    // A review of the screen finds the number only where it lies on the screen.
    const QWidget* widget = w32::WidgetOf(controls::State().m_DisplayHandle);
    EXPECT_EQ(text->characterRect(2), QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
}

TEST_F(KeypadTest, PressActionDoesWhatAClickDoes) {
    const w32::HWND rnd = KeyWindow(114);
    Accessible(rnd)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 114"}));
    EXPECT_EQ(form->focusWidget(), w32::WidgetOf(rnd)) << "a click focuses the key";
    host.calls.clear();
    Accessible(controls::State().g_SigButton1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"sig 1", "popup 176 97", "focus"}));
}

}  // namespace
}  // namespace keypad_testing
