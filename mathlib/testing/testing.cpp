/*
 * Helpers for checking a program's texts and pictures, and a temporary directory whose lifetime is
 * that of its object. The picture functions compare colour numbers pixel by pixel and stop early
 * where one pixel settles the answer.
 */
#include "testing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mw::testing {

int count(const std::string& text, const std::string& part) {
    // An empty part is found at each position, so it is defined as not occurring.
    if (part.empty()) return 0;
    int n = 0;
    // Moving on by one character, not by the length of part, finds overlaps: "aa" occurs 3 times
    // in "aaaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool inked(const picture& p, int x1, int y1, int x2, int y2) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (p.at(x, y) != 0) return true;
    return false;
}

long inkedpixels(const picture& p) {
    long n = 0;
    for (uint8_t c : p.pixels) n += c != 0;
    return n;
}

bool rowsequal(const picture& a, const picture& b, int y1, int y2) {
    // Only the widths are compared here; y1 to y2 must be rows of both pictures.
    if (a.width != b.width) return false;
    for (int y = y1; y <= y2; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

tempdir::tempdir(const std::string& stem) {
    path = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    // An empty path marks a failed creation and keeps the destructor from removing anything.
    if (!mkdtemp(path.data())) path.clear();
}

tempdir::~tempdir() {
    if (path.empty()) return;
    std::error_code e;
    std::filesystem::remove_all(path, e);
}

std::string tempdir::file(const std::string& name) const {
    std::ifstream in(path + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> tempdir::names() const {
    std::vector<std::string> out;
    std::error_code e;
    for (const auto& entry : std::filesystem::directory_iterator(path, e)) out.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so sorting makes the result comparable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace mw::testing
