// What the tests of several programs share: counting in texts, looking at
// pictures, the size of a hardcopy, and a temporary directory that goes away.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "filmreader.h"
#include "headless/headless.h"
#include "scriptedrun.h"
#include "testrun.h"

namespace mw::testing {

// How often part occurs in text, overlapping occurrences counted each.
int count(const std::string& text, const std::string& part);

// Whether any pixel of the box (corners included) is not colour 0.
bool inked(const picture& p, int x1, int y1, int x2, int y2);
// How many pixels of the whole picture are not colour 0.
long inkedpixels(const picture& p);
// Whether rows y1 to y2 of both pictures are equal.
bool rowsequal(const picture& a, const picture& b, int y1, int y2);

// The bytes of one hardcopy of a screen of the given size: the line spacing,
// one bit-image band of 24 pins per 8 columns, the spacing reset.
constexpr size_t hardcopybytes(int width, int height) {
    size_t bands = static_cast<size_t>(width + 7) / 8;
    return 3 + bands * (5 + 6 * static_cast<size_t>(height) + 1) + 2;
}

// A fresh directory below the system's temporary directory, removed with its contents.
struct tempdir {
    std::string path;
    explicit tempdir(const std::string& stem = "mw");
    ~tempdir();
    tempdir(const tempdir&) = delete;
    tempdir& operator=(const tempdir&) = delete;
    std::string file(const std::string& name) const;  // the contents of a file in it; empty when missing
    std::vector<std::string> names() const;            // the names in it, sorted
};

}  // namespace mw::testing
