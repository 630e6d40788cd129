// The mapping of typed DOS paths: whatever a pupil types, the host path lies
// inside the directory of its drive (C: for a path from the root, the current
// directory for one without a drive), and dosnormal never changes its length.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "drives.h"

namespace fs = std::filesystem;

namespace {

struct drivesetup {
    fs::path base, a, c;
    drivesetup() {
        base = fs::temp_directory_path() / ("mw-drivesfuzz-" + std::to_string(getpid()));
        a = base / "a";
        c = base / "c";
        // A few directories for the names to match, in several cases.
        for (const fs::path& d : {a / "LinDaten", c / "fraktale" / "LinDaten", c / "Sub" / "tief"})
            fs::create_directories(d);
        setenv("MW_DRIVE_A", a.c_str(), 1);
        setenv("MW_DRIVE_C", c.c_str(), 1);
        setenv("MW_DRIVE_Q", (base / "q").c_str(), 1);
        unsetenv("MW_DRIVE_B");
    }
};

bool inside(const fs::path& p, const fs::path& root) {
    fs::path n = p.lexically_normal(), r = root.lexically_normal();
    auto [rootend, pathpos] = std::mismatch(r.begin(), r.end(), n.begin(), n.end());
    if (rootend != r.end() && !(std::next(rootend) == r.end() && rootend->empty())) return false;
    for (auto it = pathpos; it != n.end(); ++it)
        if (*it == "..") return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static drivesetup drives;
    std::string_view typed(reinterpret_cast<const char*>(data), size);
    if (mw::dosnormal(typed).size() != size + (typed.size() && (typed[0] == '\\' || typed[0] == '/') ? 2 : 0))
        std::abort();
    std::optional<fs::path> p = mw::hostpath(typed);
    if (!p) return 0;
    fs::path root;
    if (size >= 2 && typed[1] == ':') {
        root = mw::drivedirectory(typed[0]);
    } else if (size >= 1 && (typed[0] == '\\' || typed[0] == '/')) {
        root = drives.c;
    } else {
        root = ".";
    }
    fs::path absolute = root.is_absolute() ? *p : fs::absolute(*p);
    fs::path absroot = root.is_absolute() ? root : fs::absolute(root);
    if (!inside(absolute, absroot)) {
        std::fprintf(stderr, "%s leaves %s\n", p->c_str(), absroot.c_str());
        std::abort();
    }
    return 0;
}
