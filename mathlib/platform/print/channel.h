// The printer's channel: the bytes to the destination the host named (a
// device, a file, a pipe), written without waiting, and the record of every
// byte a recording run keeps.
#pragma once
#include <string_view>

namespace mw {

// Every byte printed, in order: into the record, and on to the destination.
void channelwrite(std::string_view bytes);
// Whatever reads the destination gets everything written so far.
void channelflush();
// The end of the run: what is left goes, and the destination is closed.
void channelclose();

}  // namespace mw
