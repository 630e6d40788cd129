// The kit's way for long work to look at the keyboard.
#include "kit.h"

#include <gtest/gtest.h>

#include "headless/headless.h"
#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"

using namespace mw;

TEST(Escapewatch, LooksEveryGivenUnitsAndStaysStoppedOnceEscaped) {
    // Two looks find nothing ({idle 2}), the third the Escape behind "ab".
    headlesshost h("ab{idle 2}{esc}c");
    long units = 0;
    std::string after;
    int code = runprogram(h, [&] {
        escapewatch watch(100);
        while (!watch.stop()) ++units;
        EXPECT_TRUE(watch.stop());
        EXPECT_TRUE(watch.look());
        for (int i = 0; i < 3; ++i) after += static_cast<char>(ReadKey());
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(units, 299);
    EXPECT_EQ(after, "abc");
}

TEST(Escapewatch, APauseLooksEveryTenMillisecondsAndEndsAtTheEscape) {
    // Four looks find nothing, the fifth, 40 ms into the pause, the Escape.
    headlesshost h("x{idle 4}{esc}");
    bool stopped = false;
    EXPECT_EQ(runprogram(h, [&] {
        escapewatch watch;
        stopped = watch.pause(1000);
        EXPECT_TRUE(watch.pause(1000));  // stopped work pauses no more
        return 0;
    }), 0);
    EXPECT_TRUE(stopped);
    EXPECT_EQ(h.elapsedms(), 40);
    headlesshost quiet("x");
    EXPECT_EQ(runprogram(quiet, [&] {
        escapewatch watch;
        EXPECT_FALSE(watch.pause(25));
        return 0;
    }), 0);
    EXPECT_EQ(quiet.elapsedms(), 25);
}

TEST(Escapewatch, ABigStepOfWorkLooksAtOnce) {
    headlesshost h("{esc}x");
    int code = runprogram(h, [&] {
        escapewatch watch(1000);
        EXPECT_FALSE(watch.stop(999));
        EXPECT_TRUE(watch.stop(5000));
        return ReadKey() == 'x' ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}
