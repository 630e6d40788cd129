// Where the suite's files land on a desktop, so that a teacher finds them:
// prints in the documents folder, pictures in the pictures folder, both as
// the desktop's user-dirs.dirs names them; and how a path is shown to the user.
#pragma once
#include <string>

namespace mw {

// A variable of the environment that names a folder; empty when it is not set.
std::string environment(const char* name);

// $HOME, else the home directory of the user database; empty when there is none.
std::string homefolder();

// The user's folder of the kind ("DOCUMENTS", "PICTURES") as xdg-user-dir
// finds it: XDG_<kind>_DIR from user-dirs.dirs, else from the environment,
// else ~/<localname> where that exists, else the home directory.
std::string userfolder(const char* kind, const char* localname);

// <documents>/Mathe-Werkstatt: where the programs started from the start menu
// or a desktop entry work, so that their files lie where a teacher looks.
std::string workfolder();

// <documents>/Mathe-Werkstatt/Ausdrucke and <pictures>/Mathe-Werkstatt/Bilder;
// made only when a file is first written there.
std::string printfolder();
std::string picturefolder();

// $XDG_CONFIG_HOME/mathe-werkstatt/einstellungen, else ~/.config/...
std::string settingsfilepath();

// A path as the user knows it: "~/..." below the home directory.
std::string shownpath(const std::string& path);

}  // namespace mw
