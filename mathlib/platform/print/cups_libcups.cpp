#include "cups.h"

#include <cups/cups.h>

#include <algorithm>

namespace mw {

std::vector<printdestination> printdestinations() {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<printdestination> out;
    for (int i = 0; i < n; ++i) {
        // Instances (NAME/INSTANCE) are option sets of one printer, not printers of their own.
        if (dests[i].instance) continue;
        out.push_back({dests[i].name, dests[i].is_default != 0});
    }
    cupsFreeDests(n, dests);
    std::stable_sort(out.begin(), out.end(), [](const printdestination& a, const printdestination& b) {
        return a.isdefault && !b.isdefault;
    });
    return out;
}

cupsanswer sendtocups(const std::string& destination, const std::string& file, const std::string& title) {
    cupsanswer a;
    a.destination = destination.empty() ? "cups" : destination;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, destination.empty() ? nullptr : destination.c_str(), nullptr);
    if (!dest) {
        if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            a.why = std::string("Druckserver: ") + cupsLastErrorString();
        else
            a.why = destination.empty() ? "kein Standarddrucker eingerichtet" : "gibt es nicht";
        return a;
    }
    a.destination = dest->name;
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (state && std::string(state) == "5") {
        a.why = "angehalten";
    } else if (accepting && std::string(accepting) == "false") {
        a.why = "nimmt keine Aufträge an";
    } else {
        int job = cupsPrintFile(dest->name, file.c_str(), title.c_str(), 0, nullptr);
        if (job > 0)
            a.ok = true;
        else
            a.why = cupsLastErrorString();
    }
    cupsFreeDests(1, dest);
    return a;
}

}  // namespace mw
