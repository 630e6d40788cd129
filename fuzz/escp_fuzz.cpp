// The ESC/P page decoder: any job decodes to a page of the sheet's width and
// at most the sheets it may have, and reading it in pieces gives the same page
// and text as reading it whole. The sheet is small (three characters a line,
// a few lines a sheet), so that a job of a few hundred bytes already wraps
// lines, runs over sheets and reaches the last one, many times a second.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/print/escp.h"

namespace {

void collect(void* out, std::string_view utf8) { static_cast<std::string*>(out)->append(utf8); }

constexpr mw::escpsheet sheet{64, 48, 48, 8, 4};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks where the job is cut into pieces.
    size_t piece = 1 + data[0] % 61;
    std::string_view job(reinterpret_cast<const char*>(data) + 1, size - 1);

    mw::escppage whole = mw::escpdecode(job, sheet);
    if (whole.width != sheet.width || whole.height < sheet.height || whole.height > mw::escpmaxsheets * sheet.height ||
        whole.pixels.size() != static_cast<size_t>(whole.width) * whole.height)
        std::abort();

    std::string text;
    mw::escpreader reader(collect, &text, sheet);
    for (size_t at = 0; at < job.size(); at += piece) reader.feed(job.substr(at, piece));
    reader.end();
    if (reader.hasimage() != mw::escphasimage(job)) std::abort();
    mw::escppage pieces = reader.takepage();
    if (pieces.height != whole.height || pieces.pixels != whole.pixels) std::abort();
    if (text != mw::escptext(job)) std::abort();
    return 0;
}
