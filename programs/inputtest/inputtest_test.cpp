// inputtest, run through its executable as a user would.
#include <gtest/gtest.h>

#include <string>

#include "testing.h"

using mw::runbinary;
using mw::testing::count;

TEST(Inputtest, EnterEverywhereKeepsTheValuesPassAfterPass) {
    // Two passes of six Enters: five routines and the closing line.
    auto r = runbinary(PROGRAM_BIN, std::string(12, '\n'));
    EXPECT_EQ(r.exitcode, 3);  // runs on until the keys are used up
    for (const char* shown : {"i+7= 24\n", "i-9 = 8\n", "y +10 = 13.7000\n", "y= 3.7000\n", "Es ist asd\n"})
        EXPECT_EQ(count(r.transcript, shown), 2) << shown;
    EXPECT_NE(r.transcript.find("readint\nEs gilt 17 , bitte neue Integer-Zahl   oder ╝   \ni+7= 24\n"), std::string::npos);
}

TEST(Inputtest, LowerCaseXxxEndsAfterTheNextLineUpperCaseDoesNot) {
    auto ends = runbinary(PROGRAM_BIN, "\n\n\n\nxxx\n\n");
    EXPECT_EQ(ends.exitcode, 0);
    EXPECT_NE(ends.transcript.find("Es ist xxx\n"), std::string::npos);

    auto goes_on = runbinary(PROGRAM_BIN, "\n\n\n\nXXX\n\n");
    EXPECT_EQ(goes_on.exitcode, 3);
    EXPECT_EQ(count(goes_on.transcript, "readint\n"), 2);
}

TEST(Inputtest, TypedIntegerIsShownByTheSingleRoutineOfThePass) {
    auto r = runbinary(PROGRAM_BIN, "40\n\n\n\n\n\n");
    EXPECT_NE(r.transcript.find("i+7= 47\nreadintsingle \n40 \ni-9 = 31\n"), std::string::npos) << r.transcript;
    EXPECT_EQ(r.sound, "");
}

TEST(Inputtest, TheLineEditorCasesOnTheScreen) {
    // Keys from the start of the first pass; what the screen shows at the end
    // (the run ends where the keys do) and whether the tone sounded.
    struct row {
        std::string keys;
        std::string shown;
        bool tone;
    };
    const row rows[] = {
        // Tab and an extended key's codes stand in the line, so the number is refused.
        {"1{tab}2\n", "Es gilt 17 , bitte neue Integer-Zahl   oder ╝   1○2, bitte neue Integer-Zahl\n", true},
        {"{left}\n", "Es gilt 17 , bitte neue Integer-Zahl   oder ╝    K, bitte neue Integer-Zahl\n", true},
        // Backspace on an empty line moves into the prompt and blanks it.
        {"{bs}{bs}{bs}5\n", "Es gilt 17 , bitte neue Integer-Zahl   oder ╝ 5\ni+7= 12\n", false},
        // readrealsingle blanks width + decimals + 1 columns of a wider value.
        {"\n\n1234.5\n5\n", "readrealsingle\n5       0\ny= 5.0000\n", false},
        // Past 255 characters the keys are still shown.
        {"\n\n\n\n" + std::string(300, 'q') + "\n", "\n" + std::string(30, 'q') + "\nEs ist " + std::string(73, 'q') + "\n", false},
    };
    for (const row& r : rows) {
        auto run = runbinary(PROGRAM_BIN, r.keys);
        EXPECT_EQ(run.exitcode, 3) << r.keys;
        EXPECT_NE(run.screen.find(r.shown), std::string::npos) << r.keys << "\n" << run.screen;
        EXPECT_EQ(!run.sound.empty(), r.tone) << r.keys;
    }
    auto longtext = runbinary(PROGRAM_BIN, "\n\n\n\n" + std::string(300, 'q') + "\n");
    EXPECT_NE(longtext.transcript.find("Es ist " + std::string(255, 'q') + "\n"), std::string::npos);
}
