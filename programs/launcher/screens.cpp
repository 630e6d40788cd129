// The start menu's screen: the banner, one line per program, the keys and
// the report of the last start.
#include <algorithm>

#include "launcher.h"
#include "platform/platform.h"

namespace launcher {

using namespace mw;

namespace {

constexpr int firstrow = 7;

void titlebanner() {
    GotoXY(1, 1);
    for (const char* line : {"                ************************************************",
                             "                *        M a t h e - W e r k s t a t t         *",
                             "                *        -----------------------------         *",
                             "                *    Programme für den Mathematikunterricht    *",
                             "                ************************************************"})
        WriteLn(utf8tocp437(line));
}

void entryline(const entry& e, int row, bool chosen) {
    GotoXY(1, row);
    if (chosen) HighVideo();
    std::string name = e.executable;
    name.resize(13, ' ');
    Write(std::string(chosen ? "\xAF" : " ") + " <" + e.key + ">  " + name + utf8tocp437(e.description));
    if (chosen) LowVideo();
}

}  // namespace

void showmenu(const std::vector<entry>& entries, int chosen, const std::string& status) {
    ClrScr();
    titlebanner();
    int row = firstrow;
    for (size_t i = 0; i < entries.size(); ++i) entryline(entries[i], row++, static_cast<int>(i) == chosen);
    GotoXY(1, row + 1);
    Write("  <e>  Ende         <s>  Einstellungen");
    GotoXY(1, 23);
    Write(utf8tocp437("Taste des Programms, oder wählen mit ↑ ↓ und ╝ ;  <e> oder Esc beendet."));
    // The report and what the program said, each cut to a line that does not
    // scroll the screen.
    size_t cut = status.find('\n');
    std::string lines[2] = {status.substr(0, cut), cut == std::string::npos ? "" : status.substr(cut + 1)};
    for (int i = 0; i < 2; ++i) {
        if (lines[i].empty()) continue;
        std::string text = utf8tocp437(lines[i]);
        text.resize(std::min<size_t>(text.size(), textcols - 1));
        GotoXY(1, 24 + i);
        Write(text);
    }
    GotoXY(1, 25);
}

}  // namespace launcher
