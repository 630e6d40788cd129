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
