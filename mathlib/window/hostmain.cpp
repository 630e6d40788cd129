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
        headlesshost h = headlesshost::fromsettings(settings);
        return runprogram(h, info, program);
    }
    return runwindow(info, settings, program);
}

}  // namespace mw
