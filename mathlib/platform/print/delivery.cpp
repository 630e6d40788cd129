#include "delivery.h"

#include <cstdio>
#include <filesystem>

#include "cups.h"
#include "folders.h"
#include "state.h"

namespace mw {

namespace {

// A print's PDF to the CUPS printer, off the program's thread; a print the
// printer did not take is said, and no other is tried in the run.
void tocups(const std::string& pdf, bool removeafter) {
    printerstate& p = plat.p;
    if (!p.cupsprints) {
        Host* h = plat.host;
        p.cupsprints = std::make_shared<cupsqueue>([h](const cupsanswer& a) {
            std::fprintf(stderr, "Der Drucker %s nimmt den Ausdruck nicht an (%s); das Programm geht ohne ihn weiter.\n",
                         a.destination.c_str(), a.why.c_str());
            if (h) h->notice({noticekind::printerrefused, a.destination, a.why});
        });
    }
    p.cupsprints->send(p.cupsdest, pdf,
                       "Mathe-Werkstatt " + plat.program.name + " " + std::filesystem::path(pdf).filename().string(),
                       removeafter);
}

}  // namespace

// Where the print went, in the title; to the system's printer as its PDF.
void delivered(const printedfiles& files) {
    printerstate& p = plat.p;
    const std::string& pdf = files.pdf;
    const std::string& other = files.other;
    const bool spooled = p.printdir.empty();
    if (!spooled) host().notice({noticekind::printed, shownpath(pdf.empty() ? other : pdf)});
    // The files of a run without a print folder were made for the printer alone.
    if (p.cups && !pdf.empty()) tocups(pdf, spooled);
    if (p.cups && pdf.empty()) std::fprintf(stderr, "Der Ausdruck %s hat kein PDF für den Drucker.\n", other.c_str());
    if (spooled) {
        if (!p.cups) std::remove(pdf.c_str());
        std::remove(other.c_str());
    }
}

void enddelivery() {
    // The prints still on their way go first: their files may be in the spool folder.
    if (plat.p.cupsprints) plat.p.cupsprints->finish();
    plat.p.cupsprints.reset();
}

void failedprint(const std::string& what) {
    // The program goes on; the raw bytes still went to the printer.
    std::fprintf(stderr, "Die Druckdatei %s konnte nicht geschrieben werden.\n", what.c_str());
}

// A user at the desktop never sees standard error, and would look for the
// print in the folder.
void lostprint() {
    const std::string& dir = jobdir();
    std::error_code e;
    // A print folder that names a file takes no print, however often it is tried: the user must learn why.
    if (!dir.empty() && std::filesystem::exists(dir, e) && !std::filesystem::is_directory(dir, e)) {
        std::fprintf(stderr, "Der Ordner für Ausdrucke %s ist eine Datei, kein Ordner: keine Druckdatei geschrieben.\n",
                     dir.c_str());
        host().notice({noticekind::printnotsaved, shownpath(dir), "ist eine Datei, kein Ordner"});
        return;
    }
    failedprint(dir + "/druck-NNN");
    // Why, where the system says it: a read-only or full disk asks for another folder or room, not another try.
    const std::string why = whyunwritable(dir);
    if (!why.empty()) std::fprintf(stderr, "Der Ordner für Ausdrucke %s nimmt keine Datei an: %s.\n", dir.c_str(), why.c_str());
    if (!plat.p.printdir.empty())
        host().notice({noticekind::printnotsaved, shownpath(dir), why.empty() ? "" : "(" + why + ")"});
}

}  // namespace mw
