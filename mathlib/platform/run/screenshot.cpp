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

// What a screenshot may leave under one number, in the order they are said.
const std::vector<std::string> picturekinds = {".png", ".svg", ".pdf", "-hoch.png"};

// The kind a placed file's name ends in; from the back, so "-hoch.png" before ".png".
std::string kindof(const std::string& name) {
    for (auto k = picturekinds.rbegin(); k != picturekinds.rend(); ++k)
        if (name.size() > k->size() && name.ends_with(*k)) return *k;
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
    // A file written is kept for placing; one that failed is said missing
    // and let go at once, so that what it wrote leaves a full disk room for the others.
    auto keep = [&](pendingfile& file, const char* kind, const std::function<bool()>& write) {
        if (!failedwith(file.failed()) && !failedwith(!write())) {
            files.push_back({&file, kind});
            return;
        }
        file.discard();
        ok = false;
        missing.push_back(kind);
    };
    if (format != pictureformat::pdf)
        keep(png, ".png", [&] {
            pngextras x;
            x.notes = &notes;
            return writepng(png.temppath(), renderindexed(f), standardpalette, 16, x);
        });
    if (!f.graphics && format == pictureformat::pngsvg)
        keep(svg, ".svg", [&] { return svg.write(svgtextscreen(f.text.data(), textcols, textrows, font8x16, standardpalette, notes)); });
    if (f.graphics && format != pictureformat::png) {
        rgb palette[16];
        screenpalette(g.bkcolour, palette);
        const drawing& page = g.drawings[g.visualpage & 1];
        const uint8_t* pixels = g.pages[g.visualpage & 1].data();
        if (format == pictureformat::pngsvg)
            keep(svg, ".svg", [&] { return svg.write(svgpicture(page, pixels, palette, notes)); });
        else
            keep(pdf, ".pdf", [&] { return writepdfpicture(pdf.temppath(), page, pixels, palette, notes); });
    }
    // A picture the program can compute again comes also at print resolution;
    // Escape stops that and keeps the screen's files alone.
    pendingfile large(dir + "/bild-hoch.png");
    if (f.graphics && !files.empty())
        if (std::optional<image> big = scaledvisualpicture(printscale)) {
            for (uint8_t& c : big->pixels) c = static_cast<uint8_t>(c == 0 ? f.page.bkcolour & 15 : c & 15);
            keep(large, "-hoch.png", [&] {
                pngextras x;
                x.notes = &notes;
                return writepng(large.temppath(), *big, standardpalette, 16, x);
            });
        }
    std::vector<std::string> placed;
    if (!files.empty()) placed = placenumbered(dir, "bild-", picturekinds, files);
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
        const auto rank = [](const std::string& kind) { return std::find(picturekinds.begin(), picturekinds.end(), kind); };
        std::sort(missing.begin(), missing.end(), [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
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
