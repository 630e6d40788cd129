// The start menu's settings screen, run in-process with key scripts, a list of
// printers of its own and a settings file in a temporary directory.
#include "settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launcher.h"
#include "platform/files/settingsfile.h"
#include "testing.h"

using namespace mw;

namespace {

// The first is the system's default; on the screen "1" picks Raum_204 and "2" Lehrerzimmer.
const std::vector<printdestination> printers = {{"Raum_204", true}, {"Lehrerzimmer", false}};

// Runs the start menu without programs, so a script passes through it first: "s" opens the
// settings, "z" leaves them, "e" ends the menu. A script that stops earlier, such as "s1", leaves
// the screen it reached for screentext().
headlesshost settingsrun(const std::string& keys, const std::string& path) {
    headlesshost h(keys);
    runprogram(h, launcher::info, [&] {
        return launcher::menu({}, "/opt/mw/bin", [](const std::string&) { return launcher::ending{}; },
                              [&] { launcher::settingsscreen(path, [] { return printers; }); });
    });
    return h;
}

}  // namespace

// Each script gets a settings file of its own, which is then read back, so writing and reading are
// tested together. In "s434ze" the comma goes on, full screen goes on and the comma goes off
// again. In the last row the "s" after "s11" is a key the settings screen ignores.
TEST(Settingsscreen, EachChangeIsWrittenAtOnceAndReadBack) {
    struct row {
        std::string keys;
        // The values are printer, print folder, full screen and decimal comma; a fourth left out
        // is false.
        savedsettings want;
    };
    const row rows[] = {
        {"s12ze", {"cups:Lehrerzimmer", "", false}},
        {"s1s3ze", {"cups", "", true}},
        {"s33ze", {"", "", false}},
        {"s4ze", {"", "", false, true}},
        {"s434ze", {"", "", true, false}},
        {"s2/srv/Ausdrucke\nze", {"", "/srv/Ausdrucke", false}},
        {"s2~/Klasse 7b\nze", {"", "HOME/Klasse 7b", false}},
        {"s1d/dev/usb/lp0\nze", {"/dev/usb/lp0", "", false}},
        {"s1nRaum_204\n{esc}e", {"cups:Raum_204", "", false}},
        {"s11s2Dokumente\n{esc}e", {"cups:Raum_204", "", false}},  // no whole path: refused, the rest stays
    };
    const char* home = std::getenv("HOME");
    for (const row& r : rows) {
        mw::testing::tempdir dir;
        // The test does not create the folder mathe-werkstatt, so the first change has to.
        const std::string path = dir.path + "/mathe-werkstatt/einstellungen";
        headlesshost h = settingsrun(r.keys, path);
        EXPECT_EQ(h.exitcode, 0) << r.keys;
        settingsread read = readsettingsfile(path);
        ASSERT_TRUE(read.settings) << r.keys << ": " << read.problem;
        savedsettings want = r.want;
        // "HOME/Klasse 7b" loses its first four characters and gets the real home folder in front,
        // which the table cannot know.
        if (want.printdir.starts_with("HOME")) want.printdir = std::string(home ? home : "") + want.printdir.substr(4);
        EXPECT_EQ(read.settings->printer, want.printer) << r.keys;
        EXPECT_EQ(read.settings->printdir, want.printdir) << r.keys;
        EXPECT_EQ(read.settings->fullscreen, want.fullscreen) << r.keys;
        EXPECT_EQ(read.settings->decimalcomma, want.decimalcomma) << r.keys;
    }
}

TEST(Settingsscreen, ListsThePrintersWithTheDefaultAndSaysWhatWasWrong) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/einstellungen";
    std::ofstream(path) << "printer=cups\nfarbe=blau\n";
    headlesshost h = settingsrun("s", path);
    std::string screen = h.screentext();
    EXPECT_NE(screen.find("Einstellungen"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Die Einstellungen waren unbrauchbar; es gelten die Vorgaben.\n(Zeile 2: unbekannter Schlüssel \"farbe\")"),
              std::string::npos)
        << screen;
    EXPECT_NE(screen.find("<1>  Drucker              : keiner, nur Druckdateien"), std::string::npos) << screen;
    h = settingsrun("s1", path);
    screen = h.screentext();
    EXPECT_NE(screen.find("<1>  Raum_204   (Standard)\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("<2>  Lehrerzimmer\n"), std::string::npos) << screen;
    // The next change writes a good file.
    settingsrun("s3ze", path);
    settingsread read = readsettingsfile(path);
    ASSERT_TRUE(read.settings) << read.problem;
    EXPECT_TRUE(read.settings->fullscreen);
    EXPECT_EQ(read.settings->printer, "");
}

TEST(Settingsscreen, EveryTextHasItsGlyphsOnTheTextScreen) {
    // The screen knows only code page 437: a character outside it would show as "?".
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/einstellungen";
    // The scripts stop at the main screen, the printer list, both path questions and two refusals.
    // The test relies on none of these texts having a question mark of its own.
    for (const char* keys : {"s", "s1", "s1d", "s2", "s2Dokumente\n", "s1dlp0\n"}) {
        const std::string screen = settingsrun(keys, path).screentext();
        EXPECT_EQ(screen.find('?'), std::string::npos) << keys << "\n" << screen;
    }
}

TEST(Settingsscreen, ASettingsFileThatCannotBeWrittenIsNamedWhole) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/mathe-werkstatt/einstellungen";
    std::filesystem::create_directories(path);  // a folder where the file belongs
    const std::string screen = settingsrun("s3", path).screentext();
    EXPECT_NE(screen.find("Die Einstellungen konnten nicht gespeichert werden:\n" + path + "\n"), std::string::npos)
        << screen;
    // The failed change is not shown as made: "3" would have turned "nein" into "ja".
    EXPECT_NE(screen.find("Vollbild beim Start  : nein"), std::string::npos) << screen;
}

TEST(Settingsscreen, AChangeKeepsWhatAnotherScreenOrAHandEditChangedMeanwhile) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/einstellungen";
    std::ofstream(path) << "# Raum 204\nprinter=cups\nprintdir=/srv/alt\n";
    // While this screen shows the printers, another screen changes the folder
    // and a hand edit sets full screen.
    headlesshost h("s12ze");
    // settingsrun does not fit here, as the function that lists the printers must also change the
    // file. It is called on "1", after the screen has read the file and before "2" picks a
    // printer, so the screen's own copy is out of date when it saves.
    EXPECT_EQ(runprogram(h, launcher::info, [&] {
        return launcher::menu({}, "/opt/mw/bin", [](const std::string&) { return launcher::ending{}; }, [&] {
            launcher::settingsscreen(path, [&] {
                EXPECT_TRUE(changesetting(path, "printdir", "/srv/neu"));
                std::ofstream(path, std::ios::app) << "fullscreen = yes\n";
                return printers;
            });
        });
    }), 0);
    // The comment, the order of the lines and the spaces around "=" stay; the printer line alone
    // is replaced.
    EXPECT_EQ(dir.file("einstellungen"),
              "# Raum 204\nprinter=cups:Lehrerzimmer\nprintdir=/srv/neu\nfullscreen = yes\n");
}

TEST(Settingsscreen, ALongPathIsShownWholeAndAPrintFolderThatIsAFileIsSaid) {
    mw::testing::tempdir dir;
    // The names add 122 characters to the temporary folder's path: too long for one row, but meant
    // to fit the three rows the screen has for a path.
    const std::string deep = dir.path + "/" + std::string(40, 'a') + "/" + std::string(50, 'b') + "/mathe-werkstatt";
    const std::string path = deep + "/einstellungen", file = dir.path + "/ausdrucke.pdf";
    std::filesystem::create_directories(deep);
    std::ofstream(file) << "%PDF";
    // The path is valid but names a file: the settings are accepted, and the notice comes from the
    // screen itself.
    std::ofstream(path) << "printdir=" << file << "\n";
    std::string screen = settingsrun("s", path).screentext();
    // The path wraps at the screen's width on lines of its own: all of it is there, in order.
    std::string shown;
    // Starts in the row after the label and joins rows until an empty one, where end equals row.
    for (size_t row = screen.find('\n', screen.find("gespeichert in")) + 1, end;
         (end = screen.find('\n', row)) != std::string::npos && end > row; row = end + 1)
        shown += screen.substr(row, end - row);
    EXPECT_EQ(shown, path) << screen;
    EXPECT_NE(screen.find("Der Ordner für Ausdrucke ist eine Datei: dort wird nichts gespeichert."), std::string::npos)
        << screen;
}

TEST(Settingsscreen, TheDecimalCommaIsShownAsItIsSet) {
    mw::testing::tempdir dir;
    const std::string path = dir.path + "/einstellungen";
    EXPECT_NE(settingsrun("s", path).screentext().find("<4>  Dezimalkomma         : nein (Zahlen mit Punkt: 0.5)\n"),
              std::string::npos);
    // The run before only looked and changed nothing, so this one starts from the default too and
    // "4" turns the comma on.
    const std::string screen = settingsrun("s4", path).screentext();
    EXPECT_NE(screen.find("<4>  Dezimalkomma         : ja   (0,5 gilt wie 0.5)\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Gespeichert."), std::string::npos) << screen;
}
