// A real print server for the tests: a cupsd of the test's own (its own
// configuration, spool, logs and socket) with a queue on cups-pdf, which
// writes each job it takes as a PDF into a folder of the test. The queue
// "mwpdf" is the default one; "mwstopped" takes jobs and prints none.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "testing.h"

namespace mw::testing {

struct printserver {
    tempdir dir{"mwcups"};
    std::string socket, out, instance, conf;
    pid_t pid = -1;
    std::string whynot;  // why it does not run here

    // Starts it and points this process at it (CUPS_SERVER).
    printserver();
    ~printserver();
    printserver(const printserver&) = delete;
    printserver& operator=(const printserver&) = delete;
    // The PDFs cups-pdf has written, once there are at least n and no job is
    // under way any more (or after a while).
    std::vector<std::string> written(size_t n) const;
};

}  // namespace mw::testing
