// The system's printers through libcups: the destinations there are, and a
// finished print (its PDF) sent to one of them.
#pragma once
#include <string>
#include <vector>

namespace mw {

struct printdestination {
    std::string name;
    bool isdefault = false;
};

// The destinations of the print server (CUPS_SERVER, else the system's), the
// default first; empty when there is no server or no printer.
std::vector<printdestination> printdestinations();

// Where a printer setting sends its prints: "cups" the default destination,
// "cups:NAME" the destination NAME. Nothing for any other setting.
inline bool iscupsprinter(const std::string& setting, std::string& destination) {
    if (setting != "cups" && !setting.starts_with("cups:")) return false;
    destination = setting.size() > 5 ? setting.substr(5) : std::string();
    return true;
}

struct cupsanswer {
    bool ok = false;
    std::string destination;  // the destination's name, the default's where none was given
    std::string why;          // German, when it was not taken
};

// Sends the file as one job, titled title; destination empty for the default.
// A destination that does not exist, is stopped or refuses the job is said in why.
cupsanswer sendtocups(const std::string& destination, const std::string& file, const std::string& title);

}  // namespace mw
