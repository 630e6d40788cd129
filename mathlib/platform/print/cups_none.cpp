// No print server where there is no libcups (the browser): its prints are the
// PNG and text files it offers as downloads.
#include "cups.h"

#include <cstdio>

namespace mw {

destinationlist printdestinations() { return {}; }
cupsanswer sendtocups(const std::string& destination, const std::string&, const std::string&) {
    return {false, destination.empty() ? "cups" : destination, "im Browser gibt es keinen Druckserver"};
}

// Nothing to wait for: each print is refused at once.
struct cupsqueue::state {
    refusedfn refused;
    bool failed = false;
};

cupsqueue::cupsqueue(refusedfn refused) : s(std::make_shared<state>()) { s->refused = std::move(refused); }
cupsqueue::~cupsqueue() = default;

void cupsqueue::send(const std::string& destination, const std::string& file, const std::string& title,
                     bool removeafter) {
    if (!s->failed) {
        s->failed = true;
        if (s->refused) s->refused(sendtocups(destination, file, title));
    }
    if (removeafter) std::remove(file.c_str());
}

void cupsqueue::finish() {}

}  // namespace mw
