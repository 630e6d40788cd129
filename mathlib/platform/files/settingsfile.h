// The suite's settings, chosen in the start menu and kept in a small UTF-8
// file of "key=value" lines (settingsfilepath()). The window host of every
// program reads it at start and fills what the environment does not set; the
// headless host never looks at it, so scripted runs stay reproducible.
//
//   printer=     none: print files only; "cups", "cups:NAME", or an absolute
//                path of a file or device that receives the printer bytes
//   printdir=    absolute folder for the print files; empty: the default
//   fullscreen=  yes or no
//   dezimalkomma= ja or nein: a comma typed in a real number stands for the point
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host.h"

namespace mw {

struct savedsettings {
    std::string printer;
    std::string printdir;
    bool fullscreen = false;
    bool decimalcomma = false;
    bool operator==(const savedsettings&) const = default;
};

// A file larger than this is no settings file.
constexpr size_t settingsfilelimit = 16384;

// What a settings file says, or why it is passed over (one line of English
// for standard error). Missing keys keep their defaults.
struct settingsread {
    std::optional<savedsettings> settings;  // nothing: the defaults, for the reason given
    std::string problem;
};
settingsread parsesettings(std::string_view bytes);
// A missing file is no problem: the defaults, silently.
settingsread readsettingsfile(const std::string& path);
std::string formatsettings(const savedsettings& s);
// Written beside the file and renamed over it; false when that failed.
bool writesettingsfile(const std::string& path, const savedsettings& s);

// One setting changed (its key as in the file: "printer", "printdir",
// "fullscreen" with "yes" or "no", "dezimalkomma" with "ja" or "nein"): the file
// is read again under a lock on its folder and only that key's line is
// changed, so that two settings screens, or a screen and a hand edit, both
// keep their changes; a file that was passed over becomes a good one. A link
// is written through to its file. The settings the file holds now; nothing
// when it could not be written or would not read back.
std::optional<savedsettings> changesetting(const std::string& path, std::string_view key, std::string_view value);

// Fills the printer, print folder, full screen and decimal comma that the environment left
// unset from the settings file; a file passed over is said once on standard error.
void fillfromsettingsfile(hostsettings& s, const std::string& path);

// The folder a window's prints go to with these settings.
std::string windowprintfolder(const hostsettings& s);

// Whether a full-screen setting ("1", "yes", "ja", "true", "on") asks for it.
bool settingon(const std::optional<std::string>& value);

}  // namespace mw
