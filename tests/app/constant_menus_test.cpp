/*
 * Checks the path of a constant from the tables embedded as Qt resources, through the menu
 * elements built from them, to the calculator's current operand and display. The table and menu
 * tests share no state, while the choice tests load all three menus in their fixture and drive a
 * real Calculator on a fake display. FakeMenuArray stands in for the toolkit's menus and counts
 * wrong calls in faults. A menu must be loaded before a choice is made from it, because the choice
 * is given only an index.
 */
#include "app/constant_menus.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/fake_menu_array.h"
#include "tests/support/fake_display.h"

using namespace tembrix::engine;

namespace {

using Strings = std::vector<std::string>;

using tembrix::testing::FakeDisplay;

// A resource that cannot be opened gives a text rather than an empty array, so a failed comparison
// shows at once that the table is absent and not merely different.
QByteArray Resource(const char* name) {
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST(ConstantTables, AreStoredByteForByte) {
    EXPECT_EQ(Resource(":/CONSTS_HERTZ"), QByteArray("A0,27.5;A1,55;A2,110;A3,220;A4,440;A5,880;A6,1760;A7,3520"));
    EXPECT_EQ(Resource(":/CONSTS_MW"), QByteArray("One milliwatt, 0.001;One watt, 1000"));
    EXPECT_EQ(Resource(":/CONSTS_HERTZ").size(), 57);
    // Only the length is compared here. The wording and order of this table are covered by the
    // Distances case below.
    EXPECT_EQ(Resource(":/CONSTS_DB").size(), 269);
    EXPECT_EQ(Resource(":/CONSTS_MW").size(), 35);
}

struct MenuCase {
    const char* name;
    void (*load)(forms::MenuArray&);
    // Caption of element 0 before loading. The other elements do not exist until the loader adds
    // them.
    const char* designCaption;
    Strings captions, tags;
};

class ConstantMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ConstantMenu, ListsTheTableInOrder) {
    FakeMenuArray menu(GetParam().designCaption);
    GetParam().load(menu);
    EXPECT_EQ(menu.Captions(), GetParam().captions);
    EXPECT_EQ(menu.Tags(), GetParam().tags);
    // Stays 0 only if the loader adds elements in index order and sets captions and tags on
    // existing elements alone.
    EXPECT_EQ(menu.faults, 0);
}

// Element 0 is filled from the table too: the two menus designed with an empty caption must end
// with the first entry's name there. The power tags keep the blank that follows the comma in their
// table, hence " 0.001".
INSTANTIATE_TEST_SUITE_P(
    Menus, ConstantMenu,
    ::testing::Values(
        MenuCase{"NoteLength", tembrix::app::LoadNoteMenu, "A0",
                 {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"},
                 {"27.5", "55", "110", "220", "440", "880", "1760", "3520"}},
        MenuCase{"Distances", tembrix::app::LoadDistanceMenu, "",
                 {"Jet takeoff (at 20m)", "Jet takeoff (at 100m)", "Close thunderclap", "Pneumatic drill",
                  "Loud lorry", "Noisy street", "Factory noise", "Living room TV", "Office noise", "Conversation",
                  "Bird calls", "Rural area", "Whispering", "Slight rustling of wind", "Silence"},
                 {"140", "130", "120", "110", "100", "90", "80", "70", "60", "50", "40", "30", "20", "10", "0"}},
        MenuCase{"Millwatts", tembrix::app::LoadPowerMenu, "", {"One milliwatt", "One watt"}, {" 0.001", " 1000"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The three menus as the window has them after load, and a calculator.
class ChooseConstant : public ::testing::Test {
protected:
    ChooseConstant() {
        tembrix::app::LoadNoteMenu(notes);
        tembrix::app::LoadDistanceMenu(distances);
        tembrix::app::LoadPowerMenu(power);
    }
    void Keys(std::string_view keys) {
        for (char k : keys) calc.OnKeyExecute(k);
    }
    static std::string Text(const tembrix::engine::Value& v) { return tembrix::engine::TextOf(v); }

    FakeMenuArray notes{"A0"}, distances, power;
    FakeDisplay display;
    // Built from display, so it has to be declared after it.
    tembrix::engine::Calculator calc{display};
};

struct ChooseCase {
    const char* name;
    int menu;  // 0 notes, 1 distances, 2 power
    int index;
    const char* shown;
};

class ChooseConstantShows : public ChooseConstant, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseConstantShows, TheValueAsADecimalInTheCurrentSlot) {
    // The order must match the numbers in ChooseCase::menu.
    FakeMenuArray* menus[] = {&notes, &distances, &power};
    tembrix::app::ChooseConstant(calc, *menus[GetParam().menu], GetParam().index);
    EXPECT_EQ(display.text, GetParam().shown);
    const tembrix::engine::Value& slot = calc.state().m_Operands[calc.state().m_OperandIndex];
    // The text alone would not tell a Decimal from another alternative of the variant that prints
    // alike.
    ASSERT_TRUE(std::holds_alternative<tembrix::engine::Decimal>(slot));
    EXPECT_EQ(Text(slot), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Constants, ChooseConstantShows,
                         ::testing::Values(ChooseCase{"A0", 0, 0, "27.5"}, ChooseCase{"A4", 0, 4, "440"},
                                           ChooseCase{"OneMilliwatt", 2, 0, "0.001"},
                                           ChooseCase{"OneWatt", 2, 1, "1000"},
                                           ChooseCase{"Silence", 1, 14, "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooseConstant, TakesThePlaceOfTheOperandAfterAnOperator) {
    Keys("2+");
    // A copy, so that the choice below cannot change it.
    const auto before = calc.state();
    tembrix::app::ChooseConstant(calc, distances, 4);  // "Loud lorry"
    EXPECT_EQ(display.text, "100");
    const auto& after = calc.state();
    EXPECT_EQ(after.m_OperandIndex, before.m_OperandIndex);
    EXPECT_EQ(after.m_Operator, before.m_Operator);
    EXPECT_EQ(after.m_NewEntry, before.m_NewEntry);
    EXPECT_EQ(after.m_HasPoint, before.m_HasPoint);
    EXPECT_EQ(after.m_ErrorLock, before.m_ErrorLock);
    EXPECT_EQ(after.g_SumConversion, before.g_SumConversion);
    EXPECT_EQ(Text(after.m_Operands[0]), Text(before.m_Operands[0]));
    // The constant must count as the second operand of the pending addition: 2 + 100 = 102.
    Keys("=");
    EXPECT_EQ(display.text, "102");
}

TEST_F(ChooseConstant, ReplacesAnErrorTextButKeepsTheLock) {
    Keys("1/0=");
    ASSERT_TRUE(calc.state().m_ErrorLock);
    tembrix::app::ChooseConstant(calc, notes, 4);
    EXPECT_EQ(display.text, "440");
    EXPECT_TRUE(calc.state().m_ErrorLock);
    Keys("5");
    EXPECT_EQ(display.text, "440") << "the keypad stays locked until Clear";
}

TEST_F(ChooseConstant, ATagThatIsNoNumberShowsTheFailure) {
    FakeMenuArray odd("odd");
    // The blank inside the number makes the conversion fail, whereas the leading blank of " 0.001"
    // does no harm.
    odd.SetTag(0, "4 40");
    // Puts a number on the display first, which the failure text then has to replace.
    Keys("7");
    tembrix::app::ChooseConstant(calc, odd, 0);
    EXPECT_EQ(display.text, tembrix::engine::FailureText(tembrix::engine::Status::ConversionFailure));
    EXPECT_TRUE(calc.state().m_ErrorLock);
    EXPECT_EQ(odd.faults, 0);
}

}  // namespace
