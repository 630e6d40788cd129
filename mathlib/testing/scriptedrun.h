// Runs a program's executable headless with a key script and reads back its
// dump files: for tests that check a program as a user would run it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mw {

struct scriptedrun {
    int exitcode = -1;
    int termsignal = 0;  // the signal that ended the run, if one did
    std::string dir;  // the dump directory, there as long as a copy of this run is
    std::shared_ptr<void> removal;  // removes dir with the last copy
    std::string transcript, screen, printer, sound;
    int picturecount = 0;
    std::string file(const std::string& name) const;  // any file of the dump
};

// Extra environment entries as NAME=VALUE. The run's working directory is the
// dump directory. prepare runs in the child just before the program starts
// (to close a descriptor, set a limit, ...), given the dump directory.
scriptedrun runbinary(const std::string& binary, const std::string& keys,
                      const std::vector<std::string>& environment = {},
                      const std::function<void(const std::string& dir)>& prepare = {});

}  // namespace mw
