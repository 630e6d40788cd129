#include "launcher.h"

// mathe-werkstatt NAME starts the program NAME without the menu (the desktop
// entries do), and the program answers what follows its name; everything else
// is the host's.
int main(int argc, char** argv) {
    if (argc >= 2)
        if (const launcher::entry* e = mw::findprogram(argv[1])) return launcher::startdirectly(*e, argc - 2, argv + 2);
    return mw::hostmain(argc, argv, launcher::info, launcher::run);
}
