// The SVG of what a benchmark drew on the first page, written again each
// iteration; its size and the record's beside the time.
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "platform/media/svg.h"
#include "platform/palette.h"
#include "platform/state.h"

inline void svgturns(benchmark::State& state) {
    const mw::graphstate& g = mw::plat.g;
    mw::rgb palette[16];
    mw::screenpalette(g.bkcolour, palette);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string svg = mw::svgpicture(g.drawings[0], g.pages[0].data(), palette, {});
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["svg_bytes"] = static_cast<double>(bytes);
    state.counters["record_items"] = static_cast<double>(g.drawings[0].items.size());
    state.counters["record_bytes"] = static_cast<double>(g.drawings[0].held());
}
