#include "printer.h"

#include <cstdio>
#include <cstdlib>

#include "state.h"

namespace mw {

const char* const defaultprinterfile = "drucker.prn";

namespace {

void emit(std::string_view bytes) {
    printerstate& p = plat.p;
    if (p.recording) p.bytes.append(bytes);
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

void closeprinter() {
    if (plat.p.file) std::fclose(plat.p.file);
    plat.p.file = nullptr;
}

}  // namespace mw
