// Code page 437 to UTF-8 and back, the way every text leaves and enters the suite.
#include "cp437.h"

#include <gtest/gtest.h>

using namespace mw;

TEST(Codepage, EveryByteButZeroComesBackFromUtf8) {
    for (int b = 1; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8tocp437(cp437toutf8(one)), one) << "byte " << b;
    }
    EXPECT_EQ(cp437toutf8("\x7F"), "⌂");
    EXPECT_EQ(utf8tocp437("€"), "?");
}
