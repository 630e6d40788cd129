/*
 * Shows the settings of the suite, takes one key at a time and writes each change at once.
 * settingsscreen holds the state: the settings as last read or saved, and a status text that the
 * next redraw puts in the bottom rows. A key is tried on a copy, with chooseprinter and
 * typedfolder returning nothing when there is no usable answer; the copy is then checked and the
 * one changed key written. Text is kept in UTF-8 and converted to code page 437 for the screen;
 * typed text goes the other way.
 */
#include "settings.h"

#include <algorithm>
#include <filesystem>

#include "kit.h"
#include "platform/files/folders.h"
#include "platform/platform.h"
#include "platform/files/settingsfile.h"
#include "prompt.h"

namespace launcher {

using namespace mw;

namespace {

constexpr size_t listed = 9;  // destinations chosen by a digit

void line(int row, const std::string& utf8) {
    GotoXY(1, row);
    // Converted before it is cut: in code page 437 each character is one byte, so size() counts
    // columns, and an umlaut is not split as it could be in UTF-8.
    std::string text = utf8tocp437(utf8);
    text.resize(std::min<size_t>(text.size(), textcols - 1));
    Write(text);
}

// A typed path (code page 437) as a host path: "~/" is the home folder;
// nothing for a path that is not whole.
std::optional<std::string> typedfolder(const std::string& typed) {
    std::string p = cp437toutf8(typed);
    while (!p.empty() && p.back() == ' ') p.pop_back();
    while (!p.empty() && p.front() == ' ') p.erase(0, 1);
    // With the home folder /home/a, "~/Klasse 7b" becomes "/home/a/Klasse 7b", as substr(1) keeps
    // the slash. "~name/x" is not expanded and is refused below for its first character.
    if (p == "~" || p.starts_with("~/")) {
        std::string home = homefolder();
        // Without a home folder "~/x" would turn into "/x", a folder at the root.
        if (home.empty()) return std::nullopt;
        p = home + p.substr(1);
    }
    if (p.empty() || p.front() != '/') return std::nullopt;
    return p;
}

std::string asktyped(int row, const std::string& question) {
    line(row, question);
    GotoXY(3, row + 1);
    std::string typed;
    editline(-1, typed, linekeys::plaintext);
    return typed;
}

// The printer submenu: nothing when Escape leaves the setting as it was.
std::optional<std::string> chooseprinter(const destinationsfn& destinations, std::string& status) {
    // The server may take a few seconds to answer, or not answer at all.
    ClrScr();
    line(2, "                              Drucker wählen");
    line(5, "  Der Druckserver wird gefragt ...");
    destinationlist list = destinations ? destinations() : destinationlist{};
    const std::vector<printdestination>& found = list.found;
    ClrScr();
    line(2, "                              Drucker wählen");
    int row = 5;
    line(row++, "  <0>  kein Drucker: nur die Druckdateien");
    line(row++, "  <s>  der Standarddrucker des Systems, welcher es auch gerade ist");
    for (size_t i = 0; i < found.size() && i < listed; ++i)
        line(row++, "  <" + std::to_string(i + 1) + ">  " + found[i].name + (found[i].isdefault ? "   (Standard)" : ""));
    if (found.empty()) line(row++, "       (" + (list.why.empty() ? std::string("Der Druckserver nennt keine Drucker") : list.why) + ".)");
    if (found.size() > listed) line(row++, "       ... und " + std::to_string(found.size() - listed) + " weitere: mit <n> den Namen eingeben");
    line(row++, "  <n>  ein Drucker des Systems, mit Namen");
    // row ends at 10 without printers and at 19 with more than nine, so a question and its input
    // reach row 21 at most, above the help line in 23.
    line(row++, "  <d>  eine Datei oder ein Gerät für die Druckerbytes (ESC/P)");
    line(23, "Taste der Wahl;  Esc zurück, ohne etwas zu ändern.");
    for (;;) {
        keypress k = readkeypress();
        if (k.extended) continue;
        if (k.ch == 27) return std::nullopt;
        // An empty string is a choice, no printer, and differs from nullopt, which changes
        // nothing.
        if (k.ch == '0') return std::string();
        if (k.ch == 's') return std::string("cups");
        // With two printers found, "1" and "2" give found[0] and found[1]; "3" is ignored and the
        // loop waits for the next key.
        if (k.ch >= '1' && k.ch <= '9' && static_cast<size_t>(k.ch - '1') < std::min(found.size(), listed))
            return "cups:" + found[k.ch - '1'].name;
        if (k.ch == 'n') {
            std::string name = cp437toutf8(asktyped(row + 1, "Name des Druckers:"));
            std::string setting = "cups:" + name;
            // The settings parser itself judges the name. It need not be in the list, so a printer
            // beyond the ninth can be entered as well.
            if (parsesettings("printer=" + setting).settings) return setting;
            status = "Das ist kein Name eines Druckers.";
            return std::nullopt;
        }
        if (k.ch == 'd') {
            std::optional<std::string> p = typedfolder(asktyped(row + 1, "Datei oder Gerät (vollständiger Pfad, /... oder ~/...):"));
            if (p) return *p;
            status = "Bitte einen vollständigen Pfad eingeben (/... oder ~/...).";
            return std::nullopt;
        }
    }
}

void showsettings(const savedsettings& s, const std::string& path, const std::string& status) {
    ClrScr();
    line(2, "                              Einstellungen");
    line(4, "  Sie gelten für jedes Programm, das in einem Fenster startet.");
    line(6, "  <1>  Drucker              : " + printername(s.printer));
    line(7, "  <2>  Ordner für Ausdrucke : " + shownpath(s.printdir.empty() ? printfolder() : s.printdir) +
                (s.printdir.empty() ? "  (Vorgabe)" : ""));
    line(8, "  <3>  Vollbild beim Start  : " + std::string(s.fullscreen ? "ja" : "nein"));
    line(9, "  <4>  Dezimalkomma         : " +
                std::string(s.decimalcomma ? "ja   (0,5 gilt wie 0.5)" : "nein (Zahlen mit Punkt: 0.5)"));
    line(10, "  Bilder (Umschalt+Alt+F9) : " + shownpath(picturefolder()));
    // A long path on lines of its own, as the error line shows it, not cut.
    const std::string saved = "  gespeichert in           : ", where = shownpath(path);
    if (utf8tocp437(saved + where).size() < textcols) {
        line(11, saved + where);
    } else {
        line(11, saved);
        const std::string cp = utf8tocp437(where);
        // Pieces of textcols - 1 characters fill rows 12 to 14 at most. They are cut in code page
        // 437, where a byte is a character, and turned back because line() takes UTF-8.
        for (size_t at = 0, row = 12; at < cp.size() && row <= 14; at += textcols - 1, ++row)
            line(static_cast<int>(row), cp437toutf8(cp.substr(at, textcols - 1)));
    }
    std::error_code e;
    // The error code keeps a path that cannot be examined from throwing. A folder that does not
    // exist yet gives no notice.
    if (!s.printdir.empty() && std::filesystem::exists(s.printdir, e) && !std::filesystem::is_directory(s.printdir, e))
        line(16, "  Der Ordner für Ausdrucke ist eine Datei: dort wird nichts gespeichert.");
    line(23, "<1> bis <4> ändert;  <z> oder Esc zurück zum Startmenü.");
    // Two lines at most, each cut to the width of the screen.
    size_t cut = status.find('\n');
    if (!status.empty()) line(24, status.substr(0, cut));
    if (cut != std::string::npos) line(25, status.substr(cut + 1));
    GotoXY(1, 25);
}

}  // namespace

std::string printername(const std::string& setting) {
    std::string destination;
    if (setting.empty()) return "keiner, nur Druckdateien";
    // destination comes back empty for the system's default printer, otherwise with the name:
    // "cups:Raum_204" reads "Raum_204 (Drucker des Systems)". Any other setting is taken as a
    // path.
    if (iscupsprinter(setting, destination))
        return destination.empty() ? "der Standarddrucker des Systems" : destination + " (Drucker des Systems)";
    return shownpath(setting) + " (Datei oder Gerät)";
}

void settingsscreen(const std::string& path, const destinationsfn& destinations) {
    settingsread read = readsettingsfile(path);
    savedsettings s = read.settings.value_or(savedsettings{});
    std::string status;
    if (!read.settings) status = "Die Einstellungen waren unbrauchbar; es gelten die Vorgaben.\n(" + read.problem + ")";
    for (;;) {
        showsettings(s, path, status);
        keypress k = readkeypress();
        if (k.extended) continue;
        if (k.ch == 27 || k.ch == 'z') return;
        // Changes go into a copy, so a refused or failed one leaves s, and with it the values on
        // the screen, as they were.
        savedsettings next = s;
        // Cleared after the test for extended keys, so an arrow key redraws with the last message
        // still there.
        status.clear();
        std::string key;
        if (k.ch == '1') {
            std::optional<std::string> printer = chooseprinter(destinations, status);
            if (!printer) continue;
            next.printer = *printer;
            key = "printer";
        } else if (k.ch == '2') {
            ClrScr();
            line(2, "                           Ordner für Ausdrucke");
            line(5, "  Jetzt: " + shownpath(s.printdir.empty() ? printfolder() : s.printdir));
            line(6, "  Leer (nur Enter): die Vorgabe " + shownpath(printfolder()));
            std::string typed = asktyped(8, "  Neuer Ordner (vollständiger Pfad, /... oder ~/...):");
            // Tested before typedfolder, which would refuse an entry of spaces as no path; here it
            // means back to the default.
            if (typed.find_first_not_of(' ') == std::string::npos) {
                next.printdir.clear();
            } else if (std::optional<std::string> p = typedfolder(typed)) {
                next.printdir = *p;
            } else {
                status = "Bitte einen vollständigen Pfad eingeben (/... oder ~/...).";
                continue;
            }
            key = "printdir";
        } else if (k.ch == '3') {
            next.fullscreen = !s.fullscreen;
            key = "fullscreen";
        } else if (k.ch == '4') {
            next.decimalcomma = !s.decimalcomma;
            key = "dezimalkomma";
        } else {
            continue;
        }
        // Only what the file would take back is kept, so that the next start reads what is shown.
        if (!parsesettings(formatsettings(next)).settings) {
            status = "Das lässt sich nicht speichern.";
            continue;
        }
        // Only the key changed here is written: what another screen or a hand
        // edit changed meanwhile stays, and is shown from now on.
        const bool yes = key == "fullscreen" ? next.fullscreen : next.decimalcomma;
        // The two switches are written in different words, yes/no for fullscreen and ja/nein for
        // dezimalkomma. For printer and printdir, yes is set but not used.
        const std::string value = key == "printer"    ? next.printer
                                  : key == "printdir" ? next.printdir
                                  : key == "fullscreen" ? (yes ? "yes" : "no")
                                                        : (yes ? "ja" : "nein");
        if (std::optional<savedsettings> saved = changesetting(path, key, value)) {
            // Taken from what changesetting returns rather than from next, so that changes others
            // made to the file show up too.
            s = *saved;
            status = "Gespeichert.";
        } else {
            // The path on a line of its own, so that the screen's width does not cut it.
            status = "Die Einstellungen konnten nicht gespeichert werden:\n" + shownpath(path);
        }
    }
}

}  // namespace launcher
