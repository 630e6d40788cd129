// The long drawing of the platform benchmark (a hundred full-screen pictures,
// one PutPixel and one sine per pixel) as a program, so that the browser host
// and the headless host can be timed alike: the program times itself from its
// first drawing call to its end and writes "longpicture: N ms" on standard
// output (the browser's console).
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/platform.h"

namespace {

constexpr int pictures = 100;

int drawlong() {
    int driver = mw::Detect, mode = 0;
    mw::InitGraph(driver, mode, "");
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < pictures; ++n)
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) mw::PutPixel(x, y, int(8 + 7 * std::sin(x * 0.05 + y * 0.03 + n * 0.1)) & 15);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("longpicture: %.0f ms\n", ms);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return mw::hostmain(argc, argv, mw::programinfo{"longpicture"}, drawlong); }
