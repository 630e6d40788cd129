#include "printer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "escp.h"
#include "png.h"
#include "state.h"

namespace mw {

const char* const defaultprinterfile = "drucker.prn";
const char* const defaultprintdir = ".";

namespace {

void emit(std::string_view bytes) {
    printerstate& p = plat.p;
    if (p.recording) p.bytes.append(bytes);
    if (!p.printdir.empty()) p.job.append(bytes);
    if (p.path.empty() || p.failed) return;
    if (!p.file) {
        p.file = std::fopen(p.path.c_str(), "ab");
        if (!p.file) {
            p.failed = true;
            return;
        }
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), p.file) != bytes.size()) {
        // Keep the program going; the rest of this run's printing is dropped.
        std::fclose(p.file);
        p.file = nullptr;
        p.failed = true;
    }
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

bool writetext(const std::string& path, const std::string& text) {
    // "x": should another program have taken the name meanwhile, its file stays.
    FILE* f = std::fopen(path.c_str(), "wbx");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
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
    if (p.file) std::fflush(p.file);
    if (p.job.empty()) return {};
    std::string job = std::move(p.job);
    p.job.clear();
    bool image = escphasimage(job);
    std::error_code made;
    std::filesystem::create_directories(p.printdir, made);
    std::string path = freename(p.printdir, image ? ".png" : ".txt");
    bool ok = false;
    if (!path.empty()) {
        if (image) {
            escppage page = escpdecode(job);
            const rgb paperandink[2] = {{255, 255, 255}, {0, 0, 0}};
            ok = writepng(path, page, paperandink, 2, escpdpi);
        } else {
            ok = writetext(path, escptext(job));
        }
    }
    if (!ok) {
        // The program goes on; the raw bytes still went to the printer.
        std::fprintf(stderr, "print file %s could not be written\n", path.empty() ? p.printdir.c_str() : path.c_str());
        return {};
    }
    return path;
}

void closeprinter() {
    endprintjob();
    if (plat.p.file) std::fclose(plat.p.file);
    plat.p.file = nullptr;
}

}  // namespace mw
