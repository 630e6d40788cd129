// The start of a benchmark program that runs Google Benchmark's cases and then
// a comparison of its own against a bar, over alternating runs.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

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
