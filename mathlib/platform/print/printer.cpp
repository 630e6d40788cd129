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
#include <vector>
#include <algorithm>

#include "cp437.h"
#include "cups.h"
#include "folders.h"
#include "pdfpage.h"
#include "escp.h"
#include "pendingfile.h"
#include "png.h"
#include "state.h"

namespace mw {

// The job under way: read as it arrives, its text written out as it comes,
// as a text file and as PDF pages (dropped when the job turns out a picture).
struct printjob {
    escpreader reader;
    pendingfile text, pdf;
    pdflisting listing;
    explicit printjob(const std::string& dir)
        : reader(
              [](void* job, std::string_view utf8) {
                  auto* j = static_cast<printjob*>(job);
                  j->text.write(utf8);
                  j->listing.write(utf8);
              },
              this),
          text(dir + "/druck.txt"),
          pdf(dir + "/druck.pdf"),
          listing(pdf.temppath()) {}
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
    std::fprintf(stderr, "Der Drucker %s nimmt den Ausdruck nicht an (%s); das Programm geht ohne ihn weiter.\n", p.path.c_str(), why);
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
            return refuse(ready == 0 ? "keine Antwort" : "niemand liest");
        }
        return refuse(n < 0 ? std::strerror(errno) : "nichts geschrieben");
    }
    p.unsent.clear();
}

// --- the record and the job ---

// Where a print's files are made: the print folder; for a CUPS printer in a
// run without one, a folder of the run's own, emptied as each print is sent.
const std::string& jobdir() {
    printerstate& p = plat.p;
    if (!p.printdir.empty() || !p.cups) return p.printdir;
    if (p.spooldir.empty()) {
        std::error_code e;
        std::string dir = (std::filesystem::temp_directory_path(e) / "mathe-werkstatt-druck-XXXXXX").string();
        if (!e && mkdtemp(dir.data())) p.spooldir = dir;
    }
    return p.spooldir;
}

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
    if (!jobdir().empty()) {
        if (!p.job) p.job = std::make_shared<printjob>(jobdir());
        p.job->reader.feed(bytes);
    }
    if (p.path.empty() || p.failed) return;
    p.unsent.append(bytes);
    if (p.unsent.size() >= sendchunk) send();
}

// Every kind a print may leave: a number is free only where all of them are.
const std::vector<std::string> printkinds = {".pdf", ".png", ".txt"};

std::vector<std::string> placeprint(const std::string& dir, const std::vector<numberedfile>& files) {
    return placenumbered(dir, "druck-", printkinds, files);
}

// A print's PDF to the CUPS printer; a refusal is said once a run.
void tocups(const std::string& pdf) {
    printerstate& p = plat.p;
    cupsanswer a = sendtocups(p.cupsdest, pdf, "Mathe-Werkstatt " + plat.program.name + " " +
                                                   std::filesystem::path(pdf).filename().string());
    if (a.ok || p.cupsrefused) return;
    p.cupsrefused = true;
    std::fprintf(stderr, "Der Drucker %s nimmt den Ausdruck nicht an (%s); das Programm geht ohne ihn weiter.\n",
                 a.destination.c_str(), a.why.c_str());
    host().notice("Der Drucker " + a.destination + " nimmt den Ausdruck nicht an (" + a.why + ").");
}

// Where the print went, in the title; to the system's printer as its PDF.
void delivered(const std::string& pdf, const std::string& other) {
    printerstate& p = plat.p;
    const bool spooled = p.printdir.empty();
    if (!spooled) host().notice("Gedruckt: " + shownpath(pdf.empty() ? other : pdf));
    if (p.cups && !pdf.empty()) tocups(pdf);
    if (p.cups && pdf.empty()) std::fprintf(stderr, "Der Ausdruck %s hat kein PDF für den Drucker.\n", other.c_str());
    // The files of a run without a print folder were made for the printer alone.
    if (spooled) {
        std::remove(pdf.c_str());
        std::remove(other.c_str());
    }
}

const rgb escpinkonpaper[2] = {{255, 255, 255}, {0, 0, 0}};

// The PNG and the PDF of a printed page, placed together: {pdf, png}, empty where one failed.
std::vector<std::string> printpagefiles(const image& page, const rgb* palette, int palettesize) {
    const std::string& dir = jobdir();
    pendingfile png(dir + "/druck.png"), pdf(dir + "/druck.pdf");
    bool pngok = !png.failed() && writepng(png.temppath(), page, palette, palettesize, escpdpi);
    bool pdfok = !pdf.failed() && writepdfimage(pdf.temppath(), page, palette, palettesize, escpdpi);
    std::vector<numberedfile> files;
    if (pdfok) files.push_back({&pdf, ".pdf"});
    if (pngok) files.push_back({&png, ".png"});
    std::vector<std::string> placed = files.empty() ? std::vector<std::string>() : placeprint(dir, files);
    if (!pdfok) placed.insert(placed.begin(), std::string());
    placed.resize(2);
    return placed;
}

void failedprint(const std::string& what) {
    // The program goes on; the raw bytes still went to the printer.
    std::fprintf(stderr, "Die Druckdatei %s konnte nicht geschrieben werden.\n", what.c_str());
}

// A print of which no file was written: a user at the desktop never sees
// standard error, and would look for it in the folder.
void lostprint() {
    failedprint(jobdir() + "/druck-NNN");
    if (!plat.p.printdir.empty()) host().notice("Ausdruck nicht gespeichert: " + shownpath(jobdir()));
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
    std::vector<std::string> placed;
    if (job->reader.hasimage()) {
        job->text.discard();
        job->listing.finish();
        job->pdf.discard();
        escppage page = job->reader.takepage();
        placed = printpagefiles(page, escpinkonpaper, 2);
    } else {
        bool pdfok = !job->pdf.failed() && job->listing.finish();
        std::vector<numberedfile> files;
        if (pdfok) files.push_back({&job->pdf, ".pdf"});
        files.push_back({&job->text, ".txt"});
        placed = placeprint(jobdir(), files);
        if (!pdfok) placed.insert(placed.begin(), std::string());
    }
    const std::string& pdf = placed[0];
    const std::string& other = placed[1];
    if (other.empty()) {
        lostprint();
        return {};
    }
    if (pdf.empty() && pdfpages()) failedprint(other.substr(0, other.size() - 4) + ".pdf");
    delivered(pdf, other);
    return other;
}

std::string printcolourpage(const image& page, const rgb* palette, int palettesize) {
    endprintjob();
    if (jobdir().empty()) return {};
    std::vector<std::string> placed = printpagefiles(page, palette, palettesize);
    if (placed[0].empty() && placed[1].empty()) {
        lostprint();
        return {};
    }
    if ((placed[0].empty() && pdfpages()) || placed[1].empty()) failedprint(jobdir() + "/druck-NNN");
    delivered(placed[0], placed[1]);
    return placed[1];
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
    if (!plat.p.spooldir.empty()) ::rmdir(plat.p.spooldir.c_str());
    plat.p.spooldir.clear();
}

}  // namespace mw
