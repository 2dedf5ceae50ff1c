// Runs the real tembrix05-keys binary and checks what it prints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver_run.h"

namespace {

using tembrix::testing::DriverRun;
using tembrix::testing::Keys;

struct DriverCase {
    const char* name;
    std::vector<std::string> args;
    const char* out;
};

class KeysDriver : public ::testing::TestWithParam<DriverCase> {};

TEST_P(KeysDriver, PrintsFinalDisplay) {
    DriverRun run = Keys(GetParam().args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, KeysDriver,
    ::testing::Values(
        DriverCase{"Divide", {"1/3="}, "0.3333333333333333333333333333\n"},
        DriverCase{"Power", {"2p0.5="}, "1.4142135623731\n"},
        DriverCase{"SquareRootRepeat", {"9q="}, "1.73205080756888\n"},
        DriverCase{"IntegerDivision", {"7.5\\2="}, "4\n"},
        DriverCase{"ManualRound", {"--round", "0", "2.545r2="}, "2.54\n"},
        DriverCase{"AutoRound", {"--equals", "1", "1/3="}, "0.333\n"},
        DriverCase{"ArgumentsJoin", {"2+", "3="}, "5\n"},
        DriverCase{"NoEvents", {}, "0\n"},
        DriverCase{"EmptyDisplay", {"2+x"}, "\n"},
        DriverCase{"BraceKeys", {"12{BS}{BS}{CLS}4+4{ENTER}"}, "8\n"},
        DriverCase{"KeyCode", {"9{KEY 113}"}, "3\n"},
        DriverCase{"PasteWithSpaces", {"2+{PASTE  3 }="}, "5\n"},
        DriverCase{"CopyThenPaste", {"1.50{COPY}+{PASTE 2}="}, "3.5\n"},
        DriverCase{"EmptyPasteChangesNothing", {"1.50{PASTE}"}, "1.50\n"},
        // Keys, not an option: 0 "-", then "-" on the emptied entry fails.
        DriverCase{"EventsAfterDoubleDash", {"--", "--5"}, "Not a number\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unit buttons and constants. The shell splits "120{UNIT 1}" at the blank;
// the driver joins a token left open across arguments.
INSTANTIATE_TEST_SUITE_P(
    UnitsAndConstants, KeysDriver,
    ::testing::Values(
        DriverCase{"BpmToSeconds", {"--beats", "4", "120{UNIT", "1}"}, "0.5\n"},
        DriverCase{"DigitExtendsConversion", {"--beats", "4", "120{UNIT 1}5"}, "0.55\n"},
        // 180 Bpm as a triplet and back: 120 up to decimal rounding.
        DriverCase{"TripletRoundTrip", {"--beats", "4", "--note", "2", "120{UNIT 1}{UNIT 0}"},
                   "120.00000000000000000000000002\n"},
        DriverCase{"DbmToPascalUsesDbSpl", {"--unit", "5", "20{UNIT 4}"}, "0.000200000000000001\n"},
        DriverCase{"PascalToPascal", {"--unit", "4", "0.0002{UNIT 4}"}, "0.000200000000000001\n"},
        DriverCase{"ZeroDbSplIsZeroPascal", {"--unit", "3", "0{UNIT 4}"}, "0\n"},
        DriverCase{"ZeroDbmIsOneMilliwatt", {"--unit", "5", "0{UNIT 6}"}, "1\n"},
        DriverCase{"BoxNotANumber", {"--bars", "1..2", "120{UNIT 1}"}, "Not a number\n"},
        DriverCase{"ConstantAsSecondOperand", {"2+{CONST Loud lorry}="}, "102\n"},
        DriverCase{"ConstantLeadingBlank", {"{CONST One milliwatt}"}, "0.001\n"},
        DriverCase{"ConstantWithParentheses", {"{CONST Jet takeoff (at 20m)}"}, "140\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The delay table at 120 Bpm, one line per note value.
constexpr const char* kDelays120 =
    "1/1\t2000.000\t3000.000\t1333.333\t0.500\t0.333\t0.750\n"
    "1/2\t1000.000\t1500.000\t666.667\t1.000\t0.667\t1.500\n"
    "1/4\t500.000\t750.000\t333.333\t2.000\t1.333\t3.000\n"
    "1/8\t250.000\t375.000\t166.667\t4.000\t2.667\t6.000\n"
    "1/16\t125.000\t187.500\t83.333\t8.000\t5.333\t12.000\n"
    "1/32\t62.500\t93.750\t41.667\t16.000\t10.667\t24.000\n"
    "1/64\t31.250\t46.875\t20.833\t32.000\t21.333\t48.000\n";

INSTANTIATE_TEST_SUITE_P(
    TapsAndDelays, KeysDriver,
    ::testing::Values(
        DriverCase{"TapsAlone", {"--taps", "0,500,1000,1500"}, "120.0\n"},
        DriverCase{"TapsLastRun", {"--taps", "0,500,1000,1500,2510,3510"}, "59.7\n"},
        DriverCase{"OneTapNoTempo", {"--taps", "0"}, "-\n"},
        DriverCase{"TapsThenEvents", {"--taps", "0,500", "7"}, "120.0\n7\n"},
        DriverCase{"DelaysForSoundUnit", {"--unit", "3", "20{DELAYS}"},
                   "The display shows a value in dBspl, not a tempo.\n20\n"},
        DriverCase{"DelaysForFailure", {"1/0={DELAYS}"}, "The display does not show a number.\nDivision by zero\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeysDriverOutput, DelaysPrintTheTableWhereTheTokenStands) {
    EXPECT_EQ(Keys({"120{DELAYS}"}).out, std::string(kDelays120) + "120\n");
    // 0.5 s is one beat of 4 at 120 Bpm; the table comes before the final display.
    EXPECT_EQ(Keys({"--unit", "1", "--beats", "4", "0.5{DELAYS}5"}).out, std::string(kDelays120) + "0.55\n");
}

TEST(KeysDriverErrors, MalformedTapsExitWith2) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--taps"}, {"--taps", ""}, {"--taps", "0,,5"}, {"--taps", "1,-2"}, {"--taps", "0.5"}, {"{DELAYS 1}"}}) {
        DriverRun run = Keys(args);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_EQ(run.out, "") << args.back();
    }
}

TEST(KeysDriverOutput, TracePrintsEveryEventThenFinal) {
    DriverRun run = Keys({"--trace", "2+3{ENTER}"});
    EXPECT_EQ(run.exitCode, 0);
    // The operator leaves "2" shown until the next key empties the display.
    EXPECT_EQ(run.out, "2\n2\n3\n5\n5\n");
}

TEST(KeysDriverOutput, StateIsOneJsonLine) {
    DriverRun run = Keys({"--state", "9q{COPY}+{PASTE a\"b}"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "3\n"
              "{\"m_Operands\":[{\"kind\":\"decimal\",\"text\":\"3\"},{\"kind\":\"decimal\",\"text\":\"9\"}],"
              "\"m_OperandIndex\":1,\"m_Operator\":43,\"m_HasPoint\":false,\"m_NewEntry\":true,"
              "\"m_ErrorLock\":false,\"m_NoteType\":0,\"g_SumConversion\":0,\"clipboard\":\"a\\\"b\"}\n");
}

TEST(KeysDriverOutput, StateShowsIntegerKindAndLock) {
    DriverRun run = Keys({"--state", "7\\2="});
    EXPECT_EQ(run.out,
              "3\n"
              "{\"m_Operands\":[{\"kind\":\"int32\",\"text\":\"3\"},{\"kind\":\"decimal\",\"text\":\"2\"}],"
              "\"m_OperandIndex\":0,\"m_Operator\":92,\"m_HasPoint\":false,\"m_NewEntry\":false,"
              "\"m_ErrorLock\":false,\"m_NoteType\":0,\"g_SumConversion\":0,\"clipboard\":\"\"}\n");
    run = Keys({"--state", "5/0="});
    EXPECT_NE(run.out.find("\"m_NewEntry\":true,\"m_ErrorLock\":true"), std::string::npos) << run.out;
}

TEST(KeysDriverOutput, PasteTextRunsToClosingBrace) {
    DriverRun run = Keys({"--state", "{PASTE {1 2}"});
    EXPECT_NE(run.out.find("\"clipboard\":\"{1 2\"}"), std::string::npos) << run.out;
}

TEST(KeysDriverErrors, MalformedInputExitsWith2AndPrintsNothing) {
    const std::vector<std::vector<std::string>> bad = {
        {"{NOPE}"},      {"2+{BS"},         {"{KEY}"},           {"{KEY 32768}"}, {"{KEY 1x}"},
        {"{BS 1}"},      {"--round"},       {"--round", "7"},    {"--equals", "2"}, {"--bogus", "1"},
        {"1+1=", "{CLS"},
    };
    for (const auto& args : bad) {
        DriverRun run = Keys(args);
        EXPECT_EQ(run.exitCode, 2) << args.front();
        EXPECT_EQ(run.out, "") << args.front();
    }
}

}  // namespace

TEST(KeysDriverOutput, FailedConversionKeepsUnit) {
    DriverRun run = Keys({"--state", "--unit", "6", "1s{UNIT 5}"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("Invalid argument\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"g_SumConversion\":6"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"m_NoteType\":0"), std::string::npos) << run.out;
}

TEST(KeysDriverOutput, BadUnitTokensAndOptionsExitTwo) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"{UNIT 11}"}, {"{CONST Nothing}"}, {"--note", "3", "1"}, {"--unit", "x", "1"}}) {
        DriverRun run = Keys(args);
        EXPECT_EQ(run.exitCode, 2) << args[0];
        EXPECT_EQ(run.out, "") << args[0];
    }
}
