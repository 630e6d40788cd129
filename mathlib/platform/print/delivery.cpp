#include "delivery.h"

#include <cstdio>
#include <filesystem>

#include "cups.h"
#include "folders.h"
#include "state.h"

namespace mw {

namespace {

// A print's PDF to the CUPS printer; a refusal is said once a run.
void tocups(const std::string& pdf) {
    printerstate& p = plat.p;
    cupsanswer a = sendtocups(p.cupsdest, pdf, "Mathe-Werkstatt " + plat.program.name + " " +
                                                   std::filesystem::path(pdf).filename().string());
    if (a.ok || p.cupsrefused) return;
    p.cupsrefused = true;
    std::fprintf(stderr, "Der Drucker %s nimmt den Ausdruck nicht an (%s); das Programm geht ohne ihn weiter.\n",
                 a.destination.c_str(), a.why.c_str());
    host().notice({noticekind::printerrefused, a.destination, a.why});
}

}  // namespace

// Where the print went, in the title; to the system's printer as its PDF.
void delivered(const printedfiles& files) {
    printerstate& p = plat.p;
    const std::string& pdf = files.pdf;
    const std::string& other = files.other;
    const bool spooled = p.printdir.empty();
    if (!spooled) host().notice({noticekind::printed, shownpath(pdf.empty() ? other : pdf)});
    if (p.cups && !pdf.empty()) tocups(pdf);
    if (p.cups && pdf.empty()) std::fprintf(stderr, "Der Ausdruck %s hat kein PDF für den Drucker.\n", other.c_str());
    // The files of a run without a print folder were made for the printer alone.
    if (spooled) {
        std::remove(pdf.c_str());
        std::remove(other.c_str());
    }
}

void failedprint(const std::string& what) {
    // The program goes on; the raw bytes still went to the printer.
    std::fprintf(stderr, "Die Druckdatei %s konnte nicht geschrieben werden.\n", what.c_str());
}

// A user at the desktop never sees standard error, and would look for the
// print in the folder.
void lostprint() {
    failedprint(jobdir() + "/druck-NNN");
    if (!plat.p.printdir.empty()) host().notice({noticekind::printnotsaved, shownpath(jobdir())});
}

}  // namespace mw
