// mathe-werkstatt: the start menu of the suite. One line per program, chosen
// by its digit or letter, or with the cursor keys and Enter; "e" or Escape
// ends, "s" opens the settings (settings.h). The chosen program runs as a process of its own (its own window) and
// the menu comes back when it has ended, saying how it ended when that was
// not normal.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "catalogue.h"
#include "platform/host.h"

namespace launcher {

inline const mw::programinfo info{"mathe-werkstatt"};

// One program of the suite, from the one list of programs.
using entry = mw::catalogueentry;

// How a started program ended.
struct ending {
    enum class kind { ended, notfound, notstarted, signalled } how = kind::ended;
    int code = 0;       // exit code, or the signal
    std::string error;  // why it could not be started
    std::string said;   // the last line the program wrote on its error output (UTF-8)
};
using startfn = std::function<ending(const std::string& path)>;

// Starts the executable as a process of its own and waits for its end
// (model.cpp). It starts in full screen when the menu is shown in full screen.
ending startprocess(const std::string& path);
// The line the menu shows after a start, empty when the program ended
// normally (UTF-8); what the program said last follows on a line of its own.
std::string report(const entry& e, const ending& o);

// The menu's screen with the entry chosen marked and the report of the last
// start (UTF-8) at the foot (screens.cpp).
void showmenu(const std::vector<entry>& entries, int chosen, const std::string& status);

// The menu over the entries; programs are looked for in bindir (dialogs.cpp).
// "s" opens the settings where they are given.
int menu(const std::vector<entry>& entries, const std::string& bindir, const startfn& start,
         const std::function<void()>& settings = {});

// The menu over the built programs (mw::catalogue()), found where they are
// installed or, in the build tree, beside the running executable (launcher.cpp).
int run();

// Where the programs are: PREFIX/lib/mathe-werkstatt for an installed
// PREFIX/bin/mathe-werkstatt, else the directory of the running executable.
std::string programdirectory();

// Where a program started through the suite works: <documents>/Mathe-Werkstatt,
// made on first use, so that a field or a saved file lies where a teacher
// looks. Empty for a scripted menu, and where the folder cannot be made
// (said on standard error): the program keeps the current folder.
std::string workingfolder();

// mathe-werkstatt NAME [ARGUMENT]: the program NAME in place of the menu, with
// the arguments after its name (so that "mathe-werkstatt mandel --help" is
// mandel's help). Started from a terminal it keeps the terminal's folder;
// from a desktop entry (no terminal) it works in the working folder. Returns only when it could not be started (exit code 1,
// said on standard error).
int startdirectly(const entry& e, int argc, char** argv);

}  // namespace launcher
