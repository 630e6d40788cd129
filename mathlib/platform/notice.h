// What the user should learn while the program goes on, as data: what
// happened and to which file or device. The hosts show it (a window in its
// title, the page in its bar) and tell the kinds apart; the words for it are
// in notice.cpp alone.
#pragma once
#include <string>

namespace mw {

enum class noticekind {
    printed,         // a print's file is in place: path
    printnotsaved,   // no file of a print could be written: path, the print folder; detail, what is wrong with it
    printerrefused,  // the printer takes no printout: path, the printer; detail, why
    saved,           // a file the program saved: path
    picturesaved,    // a picture of the screen: path; detail, the names of its other files beside it
    picturenotsaved, // path, the pictures' folder; detail, the system's reason
    filmsaved,       // path
    filmfull,        // the film stopped at its size: path; detail, its megabytes
    filmnotsaved,    // path
    nofilm,          // no graphics screen was seen while filming
    decimalcomma,    // a comma was typed where the run reads a decimal point
    finercomputing,  // a picture is being computed again at print resolution, which Escape stops
};

struct notice {
    noticekind kind;
    std::string path;    // as the user knows it, or empty
    std::string detail;  // UTF-8
    std::string missing;  // picturesaved: the files that could not be written, and why; empty for none
    bool operator==(const notice&) const = default;
};

// The sentence for the user, in UTF-8.
std::string noticetext(const notice& n);

}  // namespace mw
