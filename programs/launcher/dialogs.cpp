// The start menu's dialog: the keys that move, start and end.
#include "kit.h"
#include "launcher.h"
#include "platform/platform.h"

namespace launcher {

using namespace mw;

int menu(const std::vector<entry>& entries, const std::string& bindir, const startfn& start,
         const std::function<void()>& settings) {
    int chosen = 0;
    std::string status;
    const int count = static_cast<int>(entries.size());
    for (;;) {
        showmenu(entries, chosen, status);
        keypress k = readkeypress();
        int pick = -1;
        if (k.extended) {
            if (k.scan == 72 && count > 0) chosen = (chosen + count - 1) % count;  // up
            if (k.scan == 80 && count > 0) chosen = (chosen + 1) % count;          // down
        } else if (k.ch == 'e' || k.ch == 27) {
            return 0;
        } else if (k.ch == 's' && settings) {
            settings();
            status.clear();
            continue;
        } else if (k.ch == 13) {
            pick = count > 0 ? chosen : -1;
        } else {
            for (int i = 0; i < count; ++i)
                if (entries[i].key == static_cast<char>(k.ch)) pick = i;
        }
        if (pick < 0) continue;
        chosen = pick;
        status = report(entries[pick], start(bindir + "/" + entries[pick].executable));
        // Keys typed into the menu while the program ran (a second press of its
        // key, say) were not meant for the menu: they would start it again.
        while (KeyPressed()) ReadKey();
    }
}

}  // namespace launcher
