// The system's printers through libcups: the destinations there are, and a
// finished print (its PDF) sent to one of them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mw {

struct printdestination {
    std::string name;
    bool isdefault = false;
};

// Every call to the print server gives up after this long without an answer:
// a server that took the connection and then stopped must not hold anyone.
constexpr int printserverms = 3000;

// The destinations of the print server (CUPS_SERVER, else the system's), the
// default first; empty when there is no server or no printer, and then why
// where the server did not answer or does not run ("Der Druckserver …").
struct destinationlist {
    std::vector<printdestination> found;
    std::string why;
    destinationlist(std::vector<printdestination> f = {}, std::string w = {}) : found(std::move(f)), why(std::move(w)) {}
};
destinationlist printdestinations();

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
// A destination that does not exist, is stopped or refuses the job is said in
// why, as is a server that does not answer ("Der Druckserver antwortet
// nicht") or where nothing listens ("Der Druckserver läuft nicht").
cupsanswer sendtocups(const std::string& destination, const std::string& file, const std::string& title);

// A run's prints on their way to the print server, one after another on a
// thread of their own, so that a server that does not answer never holds the
// program. After the first print that was not taken, none is tried again in
// the run: refused is told of that one, on the queue's thread.
class cupsqueue {
public:
    using refusedfn = std::function<void(const cupsanswer&)>;
    explicit cupsqueue(refusedfn refused);
    ~cupsqueue();  // finish()
    cupsqueue(const cupsqueue&) = delete;
    cupsqueue& operator=(const cupsqueue&) = delete;
    // The file goes to the destination; with removeafter it is removed once sent (or passed over).
    void send(const std::string& destination, const std::string& file, const std::string& title, bool removeafter);
    // Waits until what was sent has gone (or was refused).
    void finish();

private:
    struct state;
    std::shared_ptr<state> s;
};

}  // namespace mw
