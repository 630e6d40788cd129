// Contents: the destination (opened without waiting, said once when it takes
// no bytes) and the record of every byte.
#include "channel.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "pendingfile.h"
#include "printer.h"
#include "state.h"

namespace mw {

namespace {

// A printer that takes nothing for this long is taken as offline.
constexpr int stuckms = 5000;
// Output gathers in unsent up to this size; a shorter rest waits for channelflush or channelclose.
constexpr size_t sendchunk = 65536;

// Gives the destination up: with failed set, send and channelwrite return early, so the message is
// not repeated, while the record goes on growing.
void refuse(const char* why) {
    printerstate& p = plat.p;
    p.failed = true;
    p.unsent.clear();
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    std::fprintf(stderr, "Der Drucker %s nimmt den Ausdruck nicht an (%s); das Programm geht ohne ihn weiter.\n", p.path.c_str(), why);
    host().notice({noticekind::printerrefused, p.path, why});
}

// Leaves unsent empty whether the bytes went out or were refused. With no path set, channelwrite
// queues nothing, so the open is not reached.
void send() {
    printerstate& p = plat.p;
    if (p.failed || p.unsent.empty()) return;
    if (p.fd < 0) {
        // Without waiting: a pipe nobody reads or an offline device must not hold the program.
        p.fd = ::open(p.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (p.fd < 0) return refuse(std::strerror(errno));
    }
    // A write may take only part: of 65536 bytes with 4096 taken, the next starts at 4096 with
    // 61440 left.
    size_t done = 0;
    while (done < p.unsent.size()) {
        ssize_t n = ::write(p.fd, p.unsent.data() + done, p.unsent.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd w{p.fd, POLLOUT, 0};
            int ready = ::poll(&w, 1, stuckms);
            // poll reports POLLERR and POLLHUP unasked, so a positive result alone does not mean
            // there is room.
            if (ready > 0 && !(w.revents & (POLLERR | POLLHUP))) continue;
            return refuse(ready == 0 ? "keine Antwort" : "niemand liest");
        }
        return refuse(n < 0 ? std::strerror(errno) : "nichts geschrieben");
    }
    p.unsent.clear();
}

void record(std::string_view bytes) {
    printerstate& p = plat.p;
    if (!p.recording) return;
    if (p.recordpath.empty()) {
        p.bytes.append(bytes);
    } else {
        if (!p.record) p.record = std::make_shared<pendingfile>(p.recordpath);
        p.record->write(bytes);
    }
}

}  // namespace

void channelwrite(std::string_view bytes) {
    printerstate& p = plat.p;
    // Comes before the checks, so the record also gets bytes that no destination takes.
    record(bytes);
    if (p.path.empty() || p.failed) return;
    p.unsent.append(bytes);
    if (p.unsent.size() >= sendchunk) send();
}

void channelflush() { send(); }

void channelclose() {
    send();
    if (plat.p.fd >= 0) ::close(plat.p.fd);
    plat.p.fd = -1;
}

bool commitprinterrecord() {
    printerstate& p = plat.p;
    if (p.recordpath.empty()) return true;
    // When nothing was recorded there is no pendingfile yet, and commit needs one.
    if (!p.record) p.record = std::make_shared<pendingfile>(p.recordpath);
    bool ok = p.record->commit();
    p.record.reset();
    return ok;
}

}  // namespace mw
