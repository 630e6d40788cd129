// Contents: a connection of its own with short timeouts, the destinations,
// one print sent, the queue that sends a run's prints off the program's thread.
#include "cups.h"

#include <cups/cups.h>
#include <strings.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace mw {

namespace {

const char* const noanswer = "Der Druckserver antwortet nicht";
const char* const notrunning = "Der Druckserver läuft nicht";

// A call waits in steps of this long; once its waits add up to printserverms
// the server does not answer. Added up over the call, not each wait on its
// own, as libcups asks again (and connects again) after a wait that failed.
constexpr int stallms = 250;

struct connection {
    http_t* http = nullptr;
    int stalls = 0;
};

int stillwaiting(http_t*, void* data) {
    auto* c = static_cast<connection*>(data);
    return ++c->stalls * stallms < printserverms;
}

// The print server, reached with timeouts of its own (libcups' default
// connection waits for minutes); no connection, and why, where it cannot be.
bool connectserver(connection& c, std::string& why) {
    errno = 0;
    c.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, printserverms, nullptr);
    if (!c.http) {
        why = errno == ETIMEDOUT || errno == EINPROGRESS ? noanswer : notrunning;
        return false;
    }
    httpSetTimeout(c.http, stallms / 1000.0, stillwaiting, &c);
    return true;
}

// Why a request on the connection failed where the server gave no answer of
// its own: it took too long, or the connection broke; empty when it answered.
std::string serverproblem(http_t* http) {
    const int error = httpError(http);
    if (error == ETIMEDOUT || error == EAGAIN) return noanswer;
    if (error == EPIPE || error == ECONNRESET || error == ECONNREFUSED || error == ENOTCONN) return notrunning;
    const ipp_status_t status = cupsLastError();
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) return noanswer;
    return {};
}

// The destination by its name, or the default one for an empty name, asked of
// this connection alone: libcups looks for a name the server does not know
// on the network too, through connections without these timeouts.
cups_dest_t* finddestination(http_t* http, const std::string& name) {
    if (name.empty()) return cupsGetNamedDest(http, nullptr, nullptr);
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(http, &dests);
    cups_dest_t* found = nullptr;
    for (int i = 0; i < n && !found; ++i)
        if (!dests[i].instance && strcasecmp(dests[i].name, name.c_str()) == 0) {
            // A copy of its own, freed as one destination.
            cupsCopyDest(&dests[i], 0, &found);
        }
    cupsFreeDests(n, dests);
    return found;
}

}  // namespace

destinationlist printdestinations() {
    destinationlist list;
    connection c;
    if (!connectserver(c, list.why)) return list;
    http_t* http = c.http;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(http, &dests);
    for (int i = 0; i < n; ++i) {
        // Instances (NAME/INSTANCE) are option sets of one printer, not printers of their own.
        if (dests[i].instance) continue;
        list.found.push_back({dests[i].name, dests[i].is_default != 0});
    }
    cupsFreeDests(n, dests);
    if (n == 0) list.why = serverproblem(http);
    httpClose(http);
    std::stable_sort(list.found.begin(), list.found.end(), [](const printdestination& a, const printdestination& b) {
        return a.isdefault && !b.isdefault;
    });
    return list;
}

cupsanswer sendtocups(const std::string& destination, const std::string& file, const std::string& title) {
    cupsanswer a;
    a.destination = destination.empty() ? "cups" : destination;
    connection c;
    if (!connectserver(c, a.why)) return a;
    http_t* http = c.http;
    cups_dest_t* dest = finddestination(http, destination);
    if (!dest) {
        // Only a server that answered can say that there is no such printer.
        a.why = serverproblem(http);
        if (a.why.empty() && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
            cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
            a.why = std::string("Druckserver: ") + cupsLastErrorString();
        if (a.why.empty()) a.why = destination.empty() ? "kein Standarddrucker eingerichtet" : "gibt es nicht";
        httpClose(http);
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
        int job = cupsPrintFile2(http, dest->name, file.c_str(), title.c_str(), 0, nullptr);
        if (job > 0) {
            a.ok = true;
        } else {
            a.why = serverproblem(http);
            if (a.why.empty()) a.why = cupsLastErrorString();
        }
    }
    cupsFreeDests(1, dest);
    httpClose(http);
    return a;
}

// --- the queue ---

struct cupsqueue::state {
    struct print {
        std::string destination, file, title;
        bool removeafter;
    };
    refusedfn refused;
    std::mutex lock;
    std::condition_variable changed;
    std::deque<print> waiting;
    bool busy = false;     // a print is on its way
    bool closing = false;  // the thread ends once nothing waits
    bool failed = false;   // one was not taken: no more are tried
    std::thread thread;

    void work() {
        std::unique_lock<std::mutex> g(lock);
        for (;;) {
            changed.wait(g, [&] { return !waiting.empty() || closing; });
            if (waiting.empty()) return;
            print p = std::move(waiting.front());
            waiting.pop_front();
            busy = true;
            const bool tryit = !failed;
            g.unlock();
            if (tryit) {
                cupsanswer a = sendtocups(p.destination, p.file, p.title);
                if (!a.ok) {
                    {
                        std::lock_guard<std::mutex> f(lock);
                        failed = true;
                    }
                    if (refused) refused(a);
                }
            }
            if (p.removeafter) std::remove(p.file.c_str());
            g.lock();
            busy = false;
            changed.notify_all();
        }
    }
};

cupsqueue::cupsqueue(refusedfn refused) : s(std::make_shared<state>()) {
    s->refused = std::move(refused);
    s->thread = std::thread([st = s.get()] { st->work(); });
}

cupsqueue::~cupsqueue() {
    finish();
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->closing = true;
    }
    s->changed.notify_all();
    s->thread.join();
}

void cupsqueue::send(const std::string& destination, const std::string& file, const std::string& title,
                     bool removeafter) {
    {
        std::lock_guard<std::mutex> g(s->lock);
        s->waiting.push_back({destination, file, title, removeafter});
    }
    s->changed.notify_all();
}

void cupsqueue::finish() {
    std::unique_lock<std::mutex> g(s->lock);
    s->changed.wait(g, [&] { return s->waiting.empty() && !s->busy; });
}

}  // namespace mw
