// Where a print's files go: each print job also lands as files that today's
// printers print, numbered on in the print folder (druck-001.png and
// druck-001.pdf, druck-002.txt and druck-002.pdf, ...), never over a file
// that is there, also when another program prints into the folder at once.
#pragma once
#include <string>
#include <vector>

#include "pendingfile.h"

namespace mw {

// A print's files in place: its PDF, and its PNG or text file; empty where
// one is missing.
struct printedfiles {
    std::string pdf, other;
};

// Where a print's files are made: the print folder; for a CUPS printer in a
// run without one, a folder of the run's own, emptied as each print is sent.
// Empty: nowhere.
const std::string& jobdir();

// Puts a print's files in place under one number; their paths, in order, empty where one failed.
std::vector<std::string> placeprint(const std::string& dir, const std::vector<numberedfile>& files);

// The end of the run: the run's own folder goes.
void endjobdir();

}  // namespace mw
