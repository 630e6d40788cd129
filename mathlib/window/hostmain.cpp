#include <cstdio>
#include <string>

#include "headless/headless.h"
#include "platform/folders.h"
#include "platform/host.h"
#include "platform/settingsfile.h"
#include "window.h"

namespace mw {

int hostmain(int argc, char** argv, const programinfo& info, const programfn& program) {
    (void)argc;
    (void)argv;
    preparehostprocess();
    hostsettings settings = hostsettings::fromenvironment();
    const std::string which = settings.host.value_or("");
    if (which == "headless") {
        endonsignals();
        std::optional<headlesshost> h = headlesshost::fromsettings(settings);
        return h ? runprogram(*h, info, program) : 1;
    }
    // A misspelt host would otherwise open a window where a script expected none.
    if (!which.empty() && which != "window") {
        std::fprintf(stderr, "%s: MW_HOST=%s names no host; MW_HOST=headless runs without a window, and without MW_HOST (or MW_HOST=window) the program opens its window\n",
                     info.name.c_str(), which.c_str());
        return 2;
    }
    // The settings chosen in the start menu fill what the environment leaves open.
    fillfromsettingsfile(settings, settingsfilepath());
    return runwindow(info, settings, program);
}

}  // namespace mw
