#include "screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>

#include "cp437.h"
#include "folders.h"
#include "fonts.h"
#include "palette.h"
#include "pdfpage.h"
#include "pendingfile.h"
#include "png.h"
#include "render.h"
#include "state.h"
#include "svg.h"

namespace mw {

picturenotes currentnotes() {
    picturenotes n = picturenotesfor(plat.g.visualpage);
    if (!plat.g.active) n.description.clear();
    return n;
}

namespace {

// The kind a placed file's name ends in: "-hoch.png" before ".png".
std::string kindof(const std::string& name) {
    for (const char* k : {"-hoch.png", ".png", ".svg", ".pdf"})
        if (name.size() > std::strlen(k) && name.ends_with(k)) return k;
    return "";
}

}  // namespace

screenshotresult savescreenshot(const std::string& dir, pictureformat format) {
    screenshotresult r;
    frame f;
    snapshot(f);
    const graphstate& g = plat.g;
    const picturenotes notes = currentnotes();
    // A text screen is its PNG, with its glyphs as an SVG where one is wanted;
    // it makes no PDF page.
    if (format == pictureformat::pdf && (!f.graphics || !pdfpages())) format = f.graphics ? pictureformat::pngsvg : pictureformat::png;
    std::error_code e;
    std::filesystem::create_directories(dir, e);
    // Why it failed, for the message: the first error met on the way.
    std::string why;
    if (!std::filesystem::is_directory(dir))
        why = e ? e.message() : std::strerror(ENOTDIR);
    auto failedwith = [&](bool failed) {
        if (failed && why.empty()) why = std::strerror(errno ? errno : EIO);
        return failed;
    };
    errno = 0;
    pendingfile png(dir + "/bild.png"), svg(dir + "/bild.svg"), pdf(dir + "/bild.pdf");
    std::vector<numberedfile> files;
    // The kinds that could not be written, said with the rest: a teacher who
    // looks for the SVG or the finer PNG learns that it is missing.
    std::vector<std::string> missing;
    bool ok = true;
    if (format != pictureformat::pdf) {
        image index = renderindexed(f);
        pngextras x;
        x.notes = &notes;
        ok = !failedwith(png.failed()) && !failedwith(!writepng(png.temppath(), index, standardpalette, 16, x));
        if (ok) files.push_back({&png, ".png"});
        else missing.push_back(".png");
    }
    if (!f.graphics && format == pictureformat::pngsvg) {
        if (!failedwith(svg.failed()) &&
            !failedwith(!svg.write(svgtextscreen(f.text.data(), textcols, textrows, font8x16, standardpalette, notes))))
            files.push_back({&svg, ".svg"});
        else
            ok = false, missing.push_back(".svg");
    }
    if (f.graphics && format != pictureformat::png) {
        rgb palette[16];
        screenpalette(g.bkcolour, palette);
        const drawing& page = g.drawings[g.visualpage & 1];
        const uint8_t* pixels = g.pages[g.visualpage & 1].data();
        if (format == pictureformat::pngsvg) {
            if (!failedwith(svg.failed()) && !failedwith(!svg.write(svgpicture(page, pixels, palette, notes))))
                files.push_back({&svg, ".svg"});
            else
                ok = false, missing.push_back(".svg");
        } else {
            bool pdfok = !failedwith(pdf.failed()) && !failedwith(!writepdfpicture(pdf.temppath(), page, pixels, palette, notes));
            if (pdfok) files.push_back({&pdf, ".pdf"});
            else ok = false, missing.push_back(".pdf");
        }
    }
    // A picture the program can compute again comes also at print resolution;
    // Escape stops that and keeps the screen's files alone.
    pendingfile large(dir + "/bild-hoch.png");
    if (f.graphics && !files.empty())
        if (std::optional<image> big = scaledvisualpicture(printscale)) {
            for (uint8_t& c : big->pixels) c = static_cast<uint8_t>(c == 0 ? f.page.bkcolour & 15 : c & 15);
            pngextras x;
            x.notes = &notes;
            if (!failedwith(large.failed()) && !failedwith(!writepng(large.temppath(), *big, standardpalette, 16, x)))
                files.push_back({&large, "-hoch.png"});
            else {
                // What it wrote of itself would leave a full disk no room for the others.
                large.discard();
                ok = false, missing.push_back("-hoch.png");
            }
        }
    std::vector<std::string> placed;
    if (!files.empty()) placed = placenumbered(dir, "bild-", {".png", ".svg", ".pdf", "-hoch.png"}, files);
    for (size_t i = 0; i < placed.size(); ++i)
        if (!placed[i].empty()) r.paths.push_back(placed[i]);
        else ok = !failedwith(true), missing.push_back(files[i].kind);
    if (r.paths.empty()) {
        std::fprintf(stderr, "Das Bildschirmfoto in %s konnte nicht geschrieben werden (%s).\n", dir.c_str(),
                     why.c_str());
        r.said = {noticekind::picturenotsaved, shownpath(dir), why};
        return r;
    }
    if (!ok) std::fprintf(stderr, "Das Bildschirmfoto in %s konnte nicht ganz geschrieben werden.\n", dir.c_str());
    // The first file where it is, the others beside it by their names.
    std::string beside;
    for (size_t i = 1; i < r.paths.size(); ++i)
        beside += (i > 1 ? ", " : "") + std::filesystem::path(r.paths[i]).filename().string();
    r.said = {noticekind::picturesaved, shownpath(r.paths[0]), beside};
    if (!missing.empty()) {
        // The missing files by the names they would have had beside the first.
        const std::string first = std::filesystem::path(r.paths[0]).filename().string();
        const std::string stem = first.substr(0, first.size() - kindof(first).size());
        const std::vector<std::string> order = {".png", ".svg", ".pdf", "-hoch.png"};
        std::sort(missing.begin(), missing.end(), [&](const std::string& a, const std::string& b) {
            return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
        });
        for (size_t i = 0; i < missing.size(); ++i) r.said.missing += (i ? ", " : "") + stem + missing[i];
        r.said.missing += " (" + why + ")";
    }
    return r;
}

void takescreenshot() {
    if (plat.picturedir.empty()) return;
    host().notice(savescreenshot(plat.picturedir, plat.pictures).said);
}

}  // namespace mw
