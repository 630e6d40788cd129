// The printer: text on the channel Lst and single bytes on the parallel port
// reach the same destination in order. A destination that takes no bytes (an
// offline device, a pipe nobody reads, a full disk) is said once and passed
// over; the program goes on and the print files are still written.
//
// Each print job also lands as a file that today's printers print, in the
// print directory the host names: a job with a bit image as the PNG of the
// printed page, any other as UTF-8 text (druck-001.png, druck-002.txt, ...;
// existing files are never overwritten). The hardcopy is one job; text on Lst
// runs up to the program's next wait for a key or the end of the run.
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

// Ends the job under way and writes its file; returns the file's path, or
// empty when there was no job, no print directory or the file failed.
std::string endprintjob();

// For the host at the end of a recording run (runsetup::printerrecord): puts
// the record of every printer byte in place (an empty one when nothing was
// printed); false when it could not be written.
bool commitprinterrecord();

// Where the bytes go when MW_PRINTER is not set.
extern const char* const defaultprinterfile;
// Where the window host puts the print files when MW_PRINTDIR is not set.
extern const char* const defaultprintdir;

}  // namespace mw
