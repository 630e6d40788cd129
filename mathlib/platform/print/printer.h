// The printer: text on the channel Lst and single bytes on the parallel port
// reach the same destination in order. A destination that takes no bytes (an
// offline device, a pipe nobody reads, a full disk) is said once and passed
// over; the program goes on and the print files are still written.
//
// Each print job also lands as files that today's printers print, in the
// print directory the host names: a job with a bit image as the PNG of the
// printed page, any other as UTF-8 text, and either as PDF pages
// (druck-001.png and druck-001.pdf, druck-002.txt and druck-002.pdf, ...;
// existing files are never overwritten, also by another program printing into
// the folder at once). With the printer "cups" or "cups:NAME" each print's PDF
// goes to that CUPS destination instead of raw bytes anywhere. The hardcopy is
// one job; text on Lst runs up to the program's next wait for a key or the end of the run.
//
// The parts: channel.h (the destination and the record of every byte),
// printjob.h (what one print gathers), printfiles.h (where its files go),
// delivery.h (what becomes of them: the title, the print server).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "escp.h"
#include "image.h"
#include "palette.h"

namespace mw {

// Programs that print call it at start. There is nothing to open: the
// channel is there for every run, and its destination is opened at the first
// byte that goes to it.
void LstOpen();
// Text on the channel; lines end in carriage return and line feed.
void LstWrite(std::string_view text);
void LstWriteLn(std::string_view text = {});
// One byte to the port, unchanged.
void ParallelOut(uint8_t byte);

// Ends the job under way and writes its files; returns the PNG's or text
// file's path, or empty when there was no job, no print directory or it failed.
std::string endprintjob();

// A page printed in colour (mandel's pictures): its PNG and PDF, and with a
// CUPS printer that PDF; no bytes go to a raw printer, which prints no colour.
// The page is A4 in dots of 1/dotsperinch inch. Ends the job under way
// first. Returns the PNG's path, or empty.
std::string printcolourpage(const image& page, const rgb* palette, int palettesize, int dotsperinch = escpdpi);

// For the host at the end of a recording run (runsetup::printerrecord): puts
// the record of every printer byte in place (an empty one when nothing was
// printed); false when it could not be written.
bool commitprinterrecord();

}  // namespace mw
