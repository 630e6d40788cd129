// Contents: the destination (opened without waiting, said once when it takes
// no bytes), the record of every byte, the print job and its file.
#include "printer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cp437.h"
#include "escp.h"
#include "pendingfile.h"
#include "png.h"
#include "state.h"

namespace mw {

const char* const defaultprinterfile = "drucker.prn";
const char* const defaultprintdir = ".";

// The job under way: read as it arrives, its text written out as it comes.
struct printjob {
    escpreader reader;
    pendingfile text;
    explicit printjob(const std::string& dir)
        : reader([](void* job, std::string_view utf8) { static_cast<printjob*>(job)->text.write(utf8); }, this),
          text(dir + "/druck.txt") {}
};

namespace {

// --- destination ---

// A printer that takes nothing for this long is taken as offline.
constexpr int stuckms = 5000;
constexpr size_t sendchunk = 65536;

void refuse(const char* why) {
    printerstate& p = plat.p;
    p.failed = true;
    p.unsent.clear();
    if (p.fd >= 0) ::close(p.fd);
    p.fd = -1;
    std::fprintf(stderr, "printer %s takes no printout (%s); the program goes on without it\n", p.path.c_str(), why);
    host().notice("Der Drucker " + p.path + " nimmt den Ausdruck nicht an (" + why + ").");
}

void send() {
    printerstate& p = plat.p;
    if (p.failed || p.unsent.empty()) return;
    if (p.fd < 0) {
        // Without waiting: a pipe nobody reads or an offline device must not hold the program.
        p.fd = ::open(p.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (p.fd < 0) return refuse(std::strerror(errno));
    }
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
            if (ready > 0 && !(w.revents & (POLLERR | POLLHUP))) continue;
            return refuse(ready == 0 ? "no answer" : "no reader");
        }
        return refuse(n < 0 ? std::strerror(errno) : "nothing written");
    }
    p.unsent.clear();
}

// --- the record and the job ---

void emit(std::string_view bytes) {
    printerstate& p = plat.p;
    if (p.recording) {
        if (p.recordpath.empty()) {
            p.bytes.append(bytes);
        } else {
            if (!p.record) p.record = std::make_shared<pendingfile>(p.recordpath);
            p.record->write(bytes);
        }
    }
    if (!p.printdir.empty()) {
        if (!p.job) p.job = std::make_shared<printjob>(p.printdir);
        p.job->reader.feed(bytes);
    }
    if (p.path.empty() || p.failed) return;
    p.unsent.append(bytes);
    if (p.unsent.size() >= sendchunk) send();
}

// The first number whose name is free in both kinds, so that the files keep
// the order of the jobs and nothing a user kept is overwritten.
std::string freename(const std::string& dir, const char* extension) {
    namespace fs = std::filesystem;
    std::error_code e;
    for (int n = 1; n < 1000000; ++n) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "druck-%03d", n);
        fs::path base = fs::path(dir) / stem;
        fs::path png = base, txt = base;
        png += ".png";
        txt += ".txt";
        if (fs::exists(png, e) || fs::exists(txt, e)) continue;
        base += extension;
        return base.string();
    }
    return {};
}

}  // namespace

void LstOpen() {}

void LstWrite(std::string_view text) { emit(text); }

void LstWriteLn(std::string_view text) {
    emit(text);
    emit("\r\n");
}

void ParallelOut(uint8_t byte) {
    char c = static_cast<char>(byte);
    emit(std::string_view(&c, 1));
}

std::string endprintjob() {
    printerstate& p = plat.p;
    // Whatever reads the printer file or device gets the whole job now, not when the program ends.
    send();
    if (!p.job) return {};
    std::shared_ptr<printjob> job = std::move(p.job);
    job->reader.end();
    bool image = job->reader.hasimage();
    std::string path = freename(p.printdir, image ? ".png" : ".txt");
    bool ok = false;
    if (!path.empty()) {
        // "Keep the other": should another program have taken the name meanwhile, its file stays.
        if (image) {
            job->text.discard();
            escppage page = job->reader.takepage();
            const rgb paperandink[2] = {{255, 255, 255}, {0, 0, 0}};
            pendingfile file(path);
            ok = !file.failed() && writepng(file.temppath(), page, paperandink, 2, escpdpi) && file.commit(true);
        } else {
            ok = job->text.commitas(path, true);
        }
    }
    if (!ok) {
        // The program goes on; the raw bytes still went to the printer.
        std::fprintf(stderr, "print file %s could not be written\n", path.empty() ? p.printdir.c_str() : path.c_str());
        return {};
    }
    return path;
}

bool commitprinterrecord() {
    printerstate& p = plat.p;
    if (p.recordpath.empty()) return true;
    if (!p.record) p.record = std::make_shared<pendingfile>(p.recordpath);
    bool ok = p.record->commit();
    p.record.reset();
    return ok;
}

void closeprinter() {
    endprintjob();
    send();
    if (plat.p.fd >= 0) ::close(plat.p.fd);
    plat.p.fd = -1;
}

}  // namespace mw
