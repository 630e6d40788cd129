#include <string>

#include "headless.h"
#include "host.h"
#include "window.h"

namespace mw {

int hostmain(int argc, char** argv, const programinfo& info, const programfn& program) {
    (void)argc;
    (void)argv;
    hostsettings settings = hostsettings::fromenvironment();
    if (settings.host && *settings.host == "headless") {
        std::optional<headlesshost> h = headlesshost::fromsettings(settings);
        return h ? runprogram(*h, info, program) : 1;
    }
    return runwindow(info, settings, program);
}

}  // namespace mw
