#include "launcher.h"

// mathe-werkstatt NAME starts the program NAME without the menu (the desktop
// entries do); everything else is the host's.
int main(int argc, char** argv) {
    if (argc == 2)
        if (const launcher::entry* e = mw::findprogram(argv[1])) return launcher::startdirectly(*e);
    return mw::hostmain(argc, argv, launcher::info, launcher::run);
}
