// The start menu's screen "Einstellungen": the printer, the folder for prints,
// full screen at start and the decimal comma, for every program of the suite. Each change is
// written to the settings file at once; a file that was passed over is said
// on the screen and replaced by a good one with the next change.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/print/cups.h"

namespace launcher {

using destinationsfn = std::function<mw::destinationlist()>;

// The screen until Escape or "z"; path is the settings file.
void settingsscreen(const std::string& path, const destinationsfn& destinations);

// How a printer setting reads on the screen (UTF-8).
std::string printername(const std::string& setting);

}  // namespace launcher
