// The printer's calls: the bytes to the channel and into the job under way,
// the job ended and delivered.
#include "printer.h"

#include <optional>

#include "channel.h"
#include "delivery.h"
#include "pdfpage.h"
#include "printjob.h"
#include "state.h"

namespace mw {

namespace {

void emit(std::string_view bytes) {
    jobwrite(bytes);
    channelwrite(bytes);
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
    // Whatever reads the printer file or device gets the whole job now, not when the program ends.
    channelflush();
    std::optional<printedfiles> placed = finishjob();
    if (!placed) return {};
    if (placed->other.empty()) {
        lostprint();
        return {};
    }
    if (placed->pdf.empty() && pdfpages()) failedprint(placed->other.substr(0, placed->other.size() - 4) + ".pdf");
    delivered(*placed);
    return placed->other;
}

std::string printcolourpage(const image& page, const rgb* palette, int palettesize, int dotsperinch) {
    endprintjob();
    if (jobdir().empty()) return {};
    printedfiles placed = pagefiles(page, palette, palettesize, dotsperinch);
    if (placed.pdf.empty() && placed.other.empty()) {
        lostprint();
        return {};
    }
    if ((placed.pdf.empty() && pdfpages()) || placed.other.empty()) failedprint(jobdir() + "/druck-NNN");
    delivered(placed);
    return placed.other;
}

void closeprinter() {
    endprintjob();
    channelclose();
    enddelivery();
    endjobdir();
}

}  // namespace mw
