// The executables' main: the command line (--help, --version), the host
// settings, and the host they ask for.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "catalogue.h"
#include "drives.h"
#include "headless/headless.h"
#include "platform/files/folders.h"
#include "platform/host.h"
#include "platform/files/settingsfile.h"
#include "window.h"

namespace mw {

namespace {

// The settings a program reads beyond every program's, as its catalogue line names them.
std::string ownsetting(std::string_view name) {
    if (name == "MW_THREADS")
        return "  MW_THREADS=N       so viele Threads rechnen die Bilder (1 bis 1024; Vorgabe: die Kerne)\n";
    if (name == "MW_SIMD")
        return "  MW_SIMD=EINHEIT    Vektoreinheit der Bilder: avx2, sse2, neon, scalar (Vorgabe: die breiteste)\n";
    if (name == "MW_SEED")
        return "  MW_SEED=N          Startwert der Zufallszahlen (Vorgabe: die Uhr, 1 beim Aufzeichnen)\n";
    if (name.starts_with("MW_DRIVE_") && name.size() == 10) {
        std::string letter(1, name.back());
        std::string now = drivedirectory(name.back());
        return "  " + std::string(name) + "=VERZ    das Verzeichnis des Laufwerks " + letter + ":" +
               (now.empty() ? std::string() : " (jetzt " + shownpath(now) + ")") + "\n";
    }
    return "";
}

std::string settingstext(const catalogueentry* e) {
    std::string own;
    if (e) {
        std::string_view rest = e->settings;
        while (!rest.empty()) {
            size_t blank = rest.find(' ');
            own += ownsetting(rest.substr(0, blank));
            rest = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
        }
    }
    return "\nUmgebungsvariablen (sie gehen den Einstellungen des Startmenüs vor):\n"
           "  MW_BILDFORMAT=png+svg  was ein Bildschirmfoto schreibt: png, png+svg oder pdf\n"
           "  MW_FULLSCREEN=1    im Vollbild starten, 0 im Fenster (F11 schaltet um)\n"
           "  MW_PRINTER=cups    auf den Standarddrucker drucken; cups:NAME auf den Drucker NAME;\n"
           "                     eine Datei oder ein Gerät erhält die ESC/P-Bytes\n"
           "  MW_PRINTDIR=VERZ   Verzeichnis der Druckdateien\n"
           "  MW_KOMMA=1         ein Komma gilt in Zahlen als Dezimalpunkt (0,5 wie 0.5)\n" +
           own +
           "  MW_RECORD=DATEI    schreibt jede getippte Taste als Tastenskript\n"
           "  MW_HOST=headless   läuft ohne Fenster, mit MW_KEYS=TASTENSKRIPT und MW_DUMP=VERZ\n";
}

// The usage text, UTF-8: what the program is, how it is started, the settings
// that matter to it and where its files go.
std::string usage(const programinfo& info) {
    const catalogueentry* e = findprogram(info.name);
    const bool menu = !e && info.name == "mathe-werkstatt";
    std::string text;
    if (menu) {
        text = "Mathe-Werkstatt: Programme für den Mathematikunterricht\n\n"
               "Aufruf: mathe-werkstatt [PROGRAMM | --help | --version]\n\n"
               "Ohne PROGRAMM zeigt es das Startmenü; mit dem Namen eines Programms startet es dieses:\n";
        for (const catalogueentry& p : catalogue()) {
            std::string name = p.executable;
            name.resize(13, ' ');
            text += "  " + name + p.description + "\n";
        }
    } else {
        std::string name = e ? e->name : info.name;
        text = name + " – Mathe-Werkstatt" + (e ? "\n" + e->description : std::string()) + "\n\n" +
               "Aufruf: mathe-werkstatt " + info.name + "   (oder aus dem Startmenü mathe-werkstatt)\n" +
               "        mathe-werkstatt " + info.name + " [--help | --version]\n";
    }
    text += settingstext(e);
    // Where a window's prints go now, as the environment and the settings say.
    hostsettings settings = hostsettings::fromenvironment();
    fillfromsettingsfile(settings, settingsfilepath());
    text += "\nDateien:\n"
            "  Drucke (druck-NNN.pdf, .png, .txt) in " + shownpath(windowprintfolder(settings)) + "\n"
            "  Bildschirmfotos (Umschalt+Alt+F9, bild-NNN.png, .svg, .pdf) in " + shownpath(picturefolder()) + "\n"
            "  die Einstellungen des Startmenüs in " + shownpath(settingsfilepath()) + "\n"
            "  aus dem Startmenü oder einem Desktop-Eintrag gestartet, " +
            std::string(menu ? "arbeiten die Programme" : "arbeitet das Programm") + " im Ordner " +
            shownpath(workfolder()) + "\n"
            "  (aus einem Terminal mit mathe-werkstatt NAME im Ordner des Terminals)\n";
    if (e && e->settings.find("MW_DRIVE_") != std::string::npos)
        text += "  gespeicherte Dateien auf den Laufwerken A: bis C: (Verzeichnisse wie oben)\n";
    return text + "Mehr in man mathe-werkstatt.\n";
}

// Whether a full-screen setting says yes or no (or nothing) in a way the
// window understands; a misspelt one would silently open a window.
bool fullscreenvalue(const std::optional<std::string>& v) {
    if (!v || settingon(v)) return true;
    for (const char* off : {"", "0", "no", "nein", "false", "off"})
        if (*v == off) return true;
    return false;
}

// An answer on standard output that did not get there (a full disk, a closed
// output) is an error, as for ls: said on standard error, exit code 1.
int answered(const programinfo& info, const std::string& text) {
    errno = 0;
    bool ok = std::fputs(text.c_str(), stdout) >= 0;
    ok = std::fflush(stdout) == 0 && ok && !std::ferror(stdout);
    if (ok) return 0;
    const int error = errno;
    std::fprintf(stderr, "%s: Schreibfehler: %s\n", info.name.c_str(), error ? std::strerror(error) : "die Ausgabe ging verloren");
    return 1;
}

// The command line: nothing runs the program, --help and --version answer
// and end; anything else is refused with the usage.
std::optional<int> commandline(int argc, char** argv, const programinfo& info) {
    if (argc <= 1) return std::nullopt;
    std::string_view a = argv[1];
    if (argc == 2 && a == "--help") return answered(info, usage(info));
    if (argc == 2 && a == "--version") return answered(info, "mathe-werkstatt " MW_VERSION "\n");
    std::fprintf(stderr, "%s: unbekanntes Argument \"%s\"\n\n%s", info.name.c_str(), argv[1], usage(info).c_str());
    return 2;
}

}  // namespace

int hostmain(int argc, char** argv, const programinfo& given, const programfn& program) {
    if (std::optional<int> answered = commandline(argc, argv, given)) return *answered;
    // What the files a run writes say made them.
    const programinfo info = namedprogram(given);
    preparehostprocess();
    hostsettings settings = hostsettings::fromenvironment();
    if (!fullscreenvalue(settings.fullscreen)) {
        std::fprintf(stderr, "%s: MW_FULLSCREEN=%s ist weder 1 (Vollbild) noch 0 (Fenster).\n", info.name.c_str(),
                     settings.fullscreen->c_str());
        return 2;
    }
    if (!fullscreenvalue(settings.komma)) {
        std::fprintf(stderr, "%s: MW_KOMMA=%s ist weder 1 (ein Komma gilt als Dezimalpunkt) noch 0.\n", info.name.c_str(),
                     settings.komma->c_str());
        return 2;
    }
    // A misspelt format would otherwise leave a teacher without the SVG or PDF looked for.
    if (settings.pictureformat && !pictureformatnamed(*settings.pictureformat)) {
        std::fprintf(stderr, "%s: MW_BILDFORMAT=%s ist keins von png, png+svg, pdf.\n", info.name.c_str(),
                     settings.pictureformat->c_str());
        return 2;
    }
    const std::string which = settings.host.value_or("");
    if (which == "headless") {
        endonsignals();
        std::optional<headlesshost> h = headlesshost::fromsettings(settings);
        if (!h) return 1;
        const int code = runprogram(*h, info, program);
        // A script whose results are lost has not done what it was run for.
        return h->dumplost ? 1 : code;
    }
    // A misspelt host would otherwise open a window where a script expected none.
    if (!which.empty() && which != "window") {
        std::fprintf(stderr, "%s: MW_HOST=%s nennt keinen Host; mit MW_HOST=headless läuft das Programm ohne Fenster, ohne MW_HOST (oder mit MW_HOST=window) öffnet es sein Fenster.\n",
                     info.name.c_str(), which.c_str());
        return 2;
    }
    // The settings chosen in the start menu fill what the environment leaves open.
    fillfromsettingsfile(settings, settingsfilepath());
    return runwindow(info, settings, program);
}

}  // namespace mw
