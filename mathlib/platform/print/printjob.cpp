#include "printjob.h"

#include <memory>

#include "escp.h"
#include "pdfpage.h"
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

const rgb escpinkonpaper[2] = {{255, 255, 255}, {0, 0, 0}};

// What a print's files say made them: the program, and for a picture of the
// screen what the program said of it.
picturenotes printnotes() {
    picturenotes n = picturenotesfor(plat.g.activepage);
    if (!plat.g.active) n.description.clear();
    return n;
}

}  // namespace

void jobwrite(std::string_view bytes) {
    printerstate& p = plat.p;
    if (jobdir().empty()) return;
    if (!p.job) p.job = std::make_shared<printjob>(jobdir());
    p.job->reader.feed(bytes);
}

printedfiles pagefiles(const image& page, const rgb* palette, int palettesize, int dotsperinch) {
    const std::string& dir = jobdir();
    pendingfile png(dir + "/druck.png"), pdf(dir + "/druck.pdf");
    const picturenotes notes = printnotes();
    pngextras extras;
    extras.dotsperinch = dotsperinch;
    extras.notes = &notes;
    bool pngok = !png.failed() && writepng(png.temppath(), page, palette, palettesize, extras);
    // A hardcopy's PDF from the page's shapes, sharp at any size; else its dots.
    const printerstate& p = plat.p;
    bool pdfok = !pdf.failed() && p.hardcopyof && !p.hardcopyinverse &&
                 writepdfhardcopy(pdf.temppath(), *p.hardcopyof, p.hardcopypixels, escpleftmargin, escptopmargin, notes);
    if (!pdfok) pdfok = !pdf.failed() && writepdfimage(pdf.temppath(), page, palette, palettesize, dotsperinch, &notes);
    std::vector<numberedfile> files;
    if (pdfok) files.push_back({&pdf, ".pdf"});
    if (pngok) files.push_back({&png, ".png"});
    if (files.empty()) return {};
    std::vector<std::string> placed = placeprint(dir, files);
    return {pdfok ? placed.front() : std::string(), pngok ? placed.back() : std::string()};
}

std::optional<printedfiles> finishjob() {
    printerstate& p = plat.p;
    if (!p.job) return std::nullopt;
    std::shared_ptr<printjob> job = std::move(p.job);
    job->reader.end();
    if (job->reader.hasimage()) {
        job->text.discard();
        job->listing.finish();
        job->pdf.discard();
        escppage page = job->reader.takepage();
        return pagefiles(page, escpinkonpaper, 2);
    }
    job->listing.describe(printnotes());
    bool pdfok = !job->pdf.failed() && job->listing.finish();
    std::vector<numberedfile> files;
    if (pdfok) files.push_back({&job->pdf, ".pdf"});
    files.push_back({&job->text, ".txt"});
    std::vector<std::string> placed = placeprint(jobdir(), files);
    return printedfiles{pdfok ? placed.front() : std::string(), placed.back()};
}

}  // namespace mw
