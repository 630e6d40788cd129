// The start of a benchmark program that runs Google Benchmark's cases and then
// a comparison of its own against a bar, over alternating runs.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Takes --OPTION=N (how many runs the comparison makes) besides Google
// Benchmark's own flags and runs the cases. Returns N (the given default when
// the option is absent; 0 leaves the comparison out), or -1 on a flag nobody knows.
inline int runbenchmarks(int argc, char** argv, const char* option, int runs) {
    const std::string prefix = std::string("--") + option + "=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0)
            runs = std::atoi(argv[i] + prefix.size());
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return -1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return runs;
}

// What one thing costs a drawing, drawn by turns with it and without it:
// each round draws with, without, without, with (so that a drift of the
// machine's load weighs on both alike) and takes the ratio of the sums.
struct withwithout {
    double cost = 0;            // the median ratio, less one
    double low = 0, high = 0;   // the quartiles of the ratios, less one
    double withms = 0, withoutms = 0;  // the medians of single drawings
};

// draw(true) draws with it, draw(false) without; one warm-up drawing with it first.
template <class Draw>
withwithout alternate(int rounds, Draw&& draw) {
    using clock = std::chrono::steady_clock;
    auto timed = [&](bool with) {
        auto t0 = clock::now();
        draw(with);
        return std::chrono::duration<double>(clock::now() - t0).count();
    };
    auto median = [](std::vector<double> v, size_t num = 1, size_t den = 2) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[std::min(v.size() - 1, v.size() * num / den)];
    };
    std::vector<double> with, without, ratios;
    timed(true);
    for (int i = 0; i < rounds; ++i) {
        const double a = timed(true), b = timed(false), c = timed(false), d = timed(true);
        with.insert(with.end(), {a, d});
        without.insert(without.end(), {b, c});
        ratios.push_back((a + d) / (b + c));
    }
    withwithout out;
    out.cost = median(ratios) - 1;
    out.low = median(ratios, 1, 4) - 1;
    out.high = median(ratios, 3, 4) - 1;
    out.withms = median(with) * 1000;
    out.withoutms = median(without) * 1000;
    return out;
}

// The machine's load average over the last minute, to go with the figures.
inline double loadnow() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}
