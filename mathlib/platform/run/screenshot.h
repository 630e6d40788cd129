// The screenshot key: the screen as shown, as the next bild-NNN files of
// the run's picture folder, in the run's picture format; and what the files
// say about the picture.
#pragma once
#include <string>
#include <vector>

#include "host.h"
#include "image.h"
#include "notice.h"

namespace mw {

// What the file of the visual page carries: the program, its title and
// what the program said of the picture (DescribePicture).
picturenotes currentnotes();

struct screenshotresult {
    std::vector<std::string> paths;  // the files written, in the order png, svg, pdf, the finer png
    mw::notice said{noticekind::picturenotsaved, {}, {}};  // where the first file went, or the folder
};

// Writes the screen as it is now into dir. A text screen is a PNG alone.
screenshotresult savescreenshot(const std::string& dir, pictureformat format);

// The key's work: into the run's picture folder, said as a notice.
void takescreenshot();

}  // namespace mw
