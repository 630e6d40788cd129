// What a run keeps besides the platform's own state, and the idle poll the
// window and browser hosts share.
#include "host.h"

#include <gtest/gtest.h>

#include <vector>

#include "crt.h"
#include "graph.h"
#include "headless/headless.h"

using namespace mw;

namespace {

struct counted {
    int uses = 0;
};

struct nested {
    int value = 0;
};

}  // namespace

// Each run raises the count twice, so both must report 2. A record that outlived its run would
// make the second run report 4.
TEST(Runscoped, ARecordLivesForOneRunAndTheNextStartsAfresh) {
    std::vector<int> seen;
    auto once = [&] {
        headlesshost h;
        runprogram(h, [&] {
            ++runscoped<counted>().uses;
            ++runscoped<counted>().uses;
            seen.push_back(runscoped<counted>().uses);
            return 0;
        });
    };
    once();
    once();
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

// The maker asks for the nested record while the counted one is still being made, so creating one
// record has to allow another to be added. The later call without a maker must find the record
// holding 5, not build a new one at 0.
TEST(Runscoped, AMakerThatKeepsARecordOfItsOwnGetsBoth) {
    headlesshost h;
    runprogram(h, [] {
        counted& outer = runscoped<counted>([] {
            runscoped<nested>().value = 7;
            return std::make_shared<counted>(counted{5});
        });
        EXPECT_EQ(outer.uses, 5);
        EXPECT_EQ(runscoped<counted>().uses, 5);
        EXPECT_EQ(runscoped<nested>().value, 7);
        return 0;
    });
}

TEST(Runsetup, TheThreadSettingOfTheHostReachesTheRun) {
    for (const std::optional<std::string>& threads : {std::optional<std::string>{}, std::optional<std::string>{"3"}}) {
        headlesshost h;
        h.threads = threads;
        // Neither expected value is "untouched", so the comparison fails if the program body does
        // not run.
        std::optional<std::string> seen = "untouched";
        runprogram(h, [&] {
            seen = threadsetting();
            return 0;
        });
        EXPECT_EQ(seen, threads);
    }
}

TEST(Idlepoll, CountsPollsWithNothingDrawnAndStartsAgainAfterDrawingOrAKey) {
    headlesshost h("x");
    std::vector<long> counts;
    runprogram(h, [&] {
        counts.push_back(idlepoll());
        counts.push_back(idlepoll());
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        PutPixel(1, 1, 15);
        EXPECT_TRUE(drawnsincelastpoll());
        // The first poll after drawing gives 0 and clears the drawn mark, so the next one counts
        // 1.
        counts.push_back(idlepoll());
        EXPECT_FALSE(drawnsincelastpoll());
        counts.push_back(idlepoll());
        // Without this key the following poll would give 2; the key restarts the count at 1.
        ReadKey();
        counts.push_back(idlepoll());
        return 0;
    });
    EXPECT_EQ(counts, (std::vector<long>{1, 2, 0, 1, 1}));
}
