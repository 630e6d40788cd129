// The rows of a picture apart from the program: a small WebAssembly module of
// its own that a page's workers run, one piece (one row) at a time, with the
// escape loop the program has (on SIMD128 where the module is built for
// it). The page writes the picture's rowjob into input, calls piece with a
// row's number and reads the row's colours from output.
#include <cstring>

#include "escape.h"

namespace {
mandel::rowjob job;
unsigned char in[sizeof(mandel::rowjob)];
// Wider than any screen the program opens.
constexpr int widest = 4096;
unsigned char out[widest];
}  // namespace

extern "C" {

__attribute__((export_name("input"))) unsigned char* input() { return in; }
__attribute__((export_name("inputsize"))) int inputsize() { return sizeof in; }
__attribute__((export_name("output"))) unsigned char* output() { return out; }

// One step of a warm-up: a short row of one recursion and kind over the
// set's edge, computed and dropped (the browser compiles a module's
// functions fast first and well only once they have run a while), so that
// a worker that warms up while it waits computes its first picture at full
// speed. Each step is short, so that a job waits little for it.
__attribute__((export_name("warm"))) void warm(int step) {
    constexpr mandel::recursion types[] = {mandel::recursion::quadratic, mandel::recursion::cubic,
                                           mandel::recursion::expcubic, mandel::recursion::januar};
    mandel::rowjob w;
    w.p.type = types[step % 4];
    w.p.kind = step / 4 % 2 ? mandel::picturekind::julia : mandel::picturekind::mandelbrot;
    w.p.c = {-0.75, 0.1};
    w.p.area = {-1.5, 0.5, -1, 1};
    w.p.it.depth = 300;
    w.m = mandel::computemapping(w.p.area, 32, 24);
    mandel::rowcolours(w, 8 + step / 8 % 8, mandel::widestunit(), out);
}

// The row's colours into output; 0 for a row or a picture it cannot take.
__attribute__((export_name("piece"))) int piece(int row) {
    std::memcpy(&job, in, sizeof job);
    if (job.m.maxx <= 0 || job.m.maxx > widest || row < 0 || row > job.m.maxy) return 0;
    mandel::rowcolours(job, row, mandel::widestunit(), out);
    return 1;
}
}
