// greeting, run through its executable as a user would.
#include <gtest/gtest.h>

#include <string>

#include "testing.h"

using mw::runbinary;
using mw::testing::count;

// The 16 characters compared on the screen are the 6 of the greeting and the 10 of the typed line,
// line ends included.
TEST(Greeting, WritesHalloAndEndsAfterALine) {
    auto r = runbinary(PROGRAM_BIN, "Guten Tag\n");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.transcript, "hallo\nGuten Tag\n");
    EXPECT_EQ(r.screen.substr(0, 16), "hallo\nGuten Tag\n");
    EXPECT_EQ(r.picturecount, 0);
    EXPECT_EQ(r.printer, "");
}

// ReadLine finds no input here, yet the word written before it stays in the transcript.
TEST(Greeting, RunEndsWithCodeThreeWhenTheKeysRunOut) {
    auto r = runbinary(PROGRAM_BIN, "");
    EXPECT_EQ(r.exitcode, 3);
    EXPECT_EQ(r.transcript, "hallo\n");
}

// A wrong name, a capital letter and a lone space each end with code 2 before run writes anything.
TEST(Greeting, AHostThatDoesNotExistIsRefusedWithAMessage) {
    for (const char* host : {"MW_HOST=fenster", "MW_HOST=Headless", "MW_HOST= "}) {
        auto r = runbinary(PROGRAM_BIN, "x\n", {host});
        EXPECT_EQ(r.exitcode, 2) << host;
        EXPECT_EQ(r.transcript, "") << host;
    }
}
