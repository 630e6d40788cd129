// The printer: text on the channel Lst and single bytes on the parallel port
// reach the same destination in order. A destination that cannot be written
// is passed over in silence, as an offline printer was.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mw {

// Opens the channel for the run; programs that print call it at start.
void LstOpen();
// Text on the channel; lines end in carriage return and line feed.
void LstWrite(std::string_view text);
void LstWriteLn(std::string_view text = {});
// One byte to the port, unchanged.
void ParallelOut(uint8_t byte);

// Where the bytes go when MW_PRINTER is not set.
extern const char* const defaultprinterfile;

}  // namespace mw
