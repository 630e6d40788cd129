// How often the long drawings of the suite look at the keyboard, and what the
// looking costs them. Each program runs whole, on a host that types the key
// script of the drawing (bench/lookhost.h).
//
// Gap: the drawing started with a parameter that would keep it going for
// hours, stopped by an Escape after a second; the longest time between two
// looks (bar: 10 ms).
//
// Cost: a drawing that ends by itself in about a second, alternately with the
// headless host's looks and with looks that cost nothing; the fastest of
// several runs of each. The looking may cost at most 3 % (ratio 1.03).
//
//   escape_bench [--runs=N] [--only=TEXT]   N runs of each way for the cost
//                                           (default 5); only the drawings
//                                           whose name contains TEXT
//
// Exit code 1 when a bar is missed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bifurcation.h"
#include "conics.h"
#include "lookhost.h"
#include "lsystem.h"
#include "mandel.h"
#include "recfrac.h"

namespace {

using clock_type = std::chrono::steady_clock;

struct drawingcase {
    const char* name;
    const mw::programinfo& info;
    mw::programfn run;
    std::string endless;  // keys that start the drawing with a parameter that keeps it going
    std::string bounded;  // keys that start a drawing of about a second
};

// lsystem's Sierpinski pattern with the reduction 1/1: its steps never shrink.
const std::string lsystemfactor1 = " \n#" + std::string(10, '\n') + "\n\n\n1\n1\n";
// mandel's "Januar" recursion near its boundary.
std::string januar(int depth) { return "x5ab\n\n0.05\n\n" + std::to_string(depth) + "\n\n\n "; }

const std::vector<drawingcase>& cases() {
    static const std::vector<drawingcase> all = {
        {"lsystem drawing", lsystem::info, lsystem::run, lsystemfactor1 + "ä30\nz", lsystemfactor1 + "ä13\nz"},
        {"lsystem word listing", lsystem::info, lsystem::run, lsystemfactor1 + "ä30\nw", lsystemfactor1 + "ä12\nw"},
        {"lsystem printout", lsystem::info, lsystem::run, lsystemfactor1 + "ä30\nd\n\n17\n",
         lsystemfactor1 + "ä30\nd\n\n14\n"},
        {"recfrac fir", recfrac::info, recfrac::run, "rt32767\n", "rt6\n"},
        {"recfrac Koch curve", recfrac::info, recfrac::run, "rk32767\n", "rk12\n"},
        {"mandel picture", mandel::info, mandel::run, januar(32767), januar(1500)},
        {"bifurcation logistic", bifurcation::info, bifurcation::run, "fnn2.9\n4\n2147483647\n",
         "fnn2.9\n4\n200000\n"},
        {"bifurcation water-drop", bifurcation::info, bifurcation::run, "fjwn2.9\n4\n0\n1\n2147483647\n",
         "fjwn2.9\n4\n0\n1\n200000000\n"},
        {"conics rings", conics::info, conics::run, "\n\nr", "\n\nr"},
        {"conics circles with hyperbolas", conics::info, conics::run, "\n\nz", "\n\nz"},
    };
    return all;
}

struct runfigures {
    double seconds = 0;
    long looks = 0;
    double longestgapms = 0;
};

runfigures runonce(const drawingcase& c, const std::string& keys, double escapeafter, bool freelooks) {
    bench::lookinghost h(keys);
    h.escapeafter = escapeafter;
    h.freelooks = freelooks;
    const auto start = clock_type::now();
    mw::runprogram(h, c.info, c.run);
    runfigures f;
    f.seconds = std::chrono::duration<double>(clock_type::now() - start).count();
    f.looks = h.looks;
    f.longestgapms = h.longestgap * 1000;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0) {
            runs = std::max(1, std::atoi(argv[i] + 7));
        } else if (std::strncmp(argv[i], "--only=", 7) == 0) {
            only = argv[i] + 7;
        } else {
            std::fprintf(stderr, "usage: escape_bench [--runs=N] [--only=TEXT]\n");
            return 2;
        }
    }
    bool missed = false;
    std::printf("%-32s %12s %8s   %10s %10s %7s %8s\n", "drawing", "longest gap", "looks/s", "with looks", "free looks",
                "ratio", "bars");
    for (const drawingcase& c : cases()) {
        if (std::string(c.name).find(only) == std::string::npos) continue;
        // Stopped by an Escape after a second of drawing; a key waits unread so the looks go on.
        const runfigures gap = runonce(c, c.endless + "~", 1.0, false);
        double with = 1e30, without = 1e30;
        for (int r = 0; r < runs; ++r) {
            with = std::min(with, runonce(c, c.bounded + "~", -1, false).seconds);
            without = std::min(without, runonce(c, c.bounded + "~", -1, true).seconds);
        }
        const double ratio = with / without;
        const bool ok = gap.longestgapms <= 10 && ratio <= 1.03;
        missed = missed || !ok;
        std::printf("%-32s %9.3f ms %8.0f   %8.3f s %8.3f s %7.3f %8s\n", c.name, gap.longestgapms,
                    gap.looks / std::max(gap.seconds, 1e-9), with, without, ratio, ok ? "meets" : "MISSES");
        std::fflush(stdout);
    }
    return missed ? 1 : 0;
}
