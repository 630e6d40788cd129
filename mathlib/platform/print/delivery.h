// A print delivered: where it went said in the host's title, its PDF to the
// CUPS printer, the files of a run without a print folder cleared away.
#pragma once
#include <string>

#include "printfiles.h"

namespace mw {

// A print with a file in place.
void delivered(const printedfiles& files);
// A print of which no file was written.
void lostprint();
// The end of the run: waits for the prints still on their way to the print server.
void enddelivery();
// One of a print's files that could not be written (said on standard error).
void failedprint(const std::string& what);

}  // namespace mw
