// The settings file: read back as written, nonsense passed over with one line
// and the defaults, and only what the environment leaves open filled from it.
#include "settingsfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing.h"

using namespace mw;
using mw::testing::tempdir;
namespace fs = std::filesystem;

TEST(Settingsfile, AGoodFileIsReadBackAsWritten) {
    tempdir dir;
    const std::string path = dir.path + "/conf/einstellungen";
    const savedsettings want{"cups:Raum_204", "/home/lehrer/Ausdrucke mit Blank", true, true};
    ASSERT_TRUE(writesettingsfile(path, want));
    settingsread r = readsettingsfile(path);
    ASSERT_TRUE(r.settings) << r.problem;
    EXPECT_EQ(*r.settings, want);
    // Blanks, comments, a byte order mark and CR LF line ends are a good file too; missing keys keep their defaults.
    r = parsesettings("\xEF\xBB\xBF# Einstellungen\r\n\r\n  printer = /dev/usb/lp0 \r\nfullscreen=no");
    ASSERT_TRUE(r.settings) << r.problem;
    EXPECT_EQ(*r.settings, (savedsettings{"/dev/usb/lp0", "", false}));
    // A missing file is the defaults, silently.
    r = readsettingsfile(dir.path + "/fehlt");
    ASSERT_TRUE(r.settings);
    EXPECT_EQ(*r.settings, savedsettings{});
}

TEST(Settingsfile, NonsenseIsPassedOverWithOneLineAndTheDefaults) {
    struct row {
        std::string bytes;
        const char* problem;  // a part of the reason given
    };
    const row rows[] = {
        {std::string("printer=cups\n\0\x01\xff\xfe binary", 20), "UTF-8"},
        {"printer=\xc3\x28\n", "UTF-8"},
        {std::string(settingsfilelimit + 1, '#'), "größer"},
        {"drucker=cups\n", "unbekannter Schlüssel"},
        {"printer=cups\nprinter=cups:b\n", "doppelt"},
        {"fullscreen=vielleicht\n", "fullscreen"},
        {"fullscreen=\n", "fullscreen"},
        {"dezimalkomma=yes\n", "dezimalkomma"},
        {"dezimalkomma=ja\ndezimalkomma=nein\n", "doppelt"},
        {"printer=laser\n", "printer"},
        {"printer=cups:zwei Worte\n", "printer"},
        {"printer=cups:\n", "printer"},
        {"printdir=Dokumente\n", "printdir"},
        {"printdir=/" + std::string(5000, 'x') + "\n", "zu lang"},
        {"nur ein Wort\n", "Schlüssel=Wert"},
        {"printer=/dev/lp0\tfullscreen=yes\x07\n", "UTF-8"},
    };
    for (const row& r : rows) {
        settingsread read = parsesettings(r.bytes);
        EXPECT_FALSE(read.settings) << r.bytes.substr(0, 60);
        EXPECT_NE(read.problem.find(r.problem), std::string::npos) << read.problem;
        EXPECT_EQ(read.problem.find('\n'), std::string::npos);
    }
    tempdir dir;
    // A directory, a pipe and an unreadable file in its place.
    fs::create_directories(dir.path + "/ordner");
    ASSERT_EQ(mkfifo((dir.path + "/rohr").c_str(), 0600), 0);
    for (const char* name : {"ordner", "rohr"}) EXPECT_FALSE(readsettingsfile(dir.path + "/" + name).settings) << name;
}

TEST(Settingsfile, FillsOnlyWhatTheEnvironmentLeavesOpen) {
    tempdir dir;
    const std::string path = dir.path + "/einstellungen";
    ASSERT_TRUE(writesettingsfile(path, {"cups:Raum_204", "/srv/druck", true, true}));
    hostsettings fromfile;
    fillfromsettingsfile(fromfile, path);
    EXPECT_EQ(fromfile.printer, "cups:Raum_204");
    EXPECT_EQ(fromfile.printdir, "/srv/druck");
    EXPECT_TRUE(settingon(fromfile.fullscreen));
    EXPECT_TRUE(settingon(fromfile.komma));
    hostsettings given;
    given.printer = "";  // MW_PRINTER= : no printer, whatever the file says
    given.printdir = "/tmp/hier";
    given.fullscreen = "0";
    given.komma = "0";
    fillfromsettingsfile(given, path);
    EXPECT_FALSE(settingon(given.komma));
    EXPECT_EQ(given.printer, "");
    EXPECT_EQ(given.printdir, "/tmp/hier");
    EXPECT_FALSE(settingon(given.fullscreen));
    // A bad file leaves everything to the defaults, said in one line on standard error.
    std::ofstream(path) << "printer=cups\nunbekannt=1\n";
    hostsettings defaults;
    ::testing::internal::CaptureStderr();
    fillfromsettingsfile(defaults, path);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(defaults.printer);
    EXPECT_FALSE(defaults.printdir);
    EXPECT_EQ(mw::testing::count(said, "\n"), 1) << said;
    EXPECT_NE(said.find("Zeile 2: unbekannter Schlüssel \"unbekannt\""), std::string::npos) << said;
}
