// Prints for today's printers: PDF pages checked with poppler's tools, the
// colour page, every glyph of a text print, the user's folders, two programs
// printing into one folder at once, and the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "cp437.h"
#include "crt.h"
#include "escp.h"
#include "folders.h"
#include "graph.h"
#include "hardcopy.h"
#include "headless/headless.h"
#include "pdfpage.h"
#include "png.h"
#include "printer.h"
#include "settingsfile.h"
#include "state.h"
#include "testing.h"

using namespace mw;
using mw::testing::tempdir;
namespace fs = std::filesystem;

namespace {

// What a command prints on standard output; nothing when it cannot be run.
std::optional<std::string> output(const std::string& command) {
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    return pclose(p) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

bool havepoppler() { return output("pdfinfo -v") || output("command -v pdfinfo"); }

// The value of a "Key: value" line of pdfinfo.
std::string infoline(const std::string& info, const std::string& key) {
    std::istringstream in(info);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(key + ":")) {
            std::string v = line.substr(key.size() + 1);
            return v.substr(v.find_first_not_of(' '));
        }
    return {};
}

void graphics() {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
}

// Every glyph of code page 437 but the blank ones, on the text screen.
void glyphscreen() {
    for (int c = 0; c < 256; ++c) plat.t.cells[(c / 64) * textcols + c % 64].ch = static_cast<uint8_t>(c);
}

std::string allglyphs() {
    std::string out;
    for (int c = 1; c < 256; ++c)
        if (c != ' ' && c != 255) appendutf8(out, cp437unicode[c]);
    return out;
}

}  // namespace

TEST(Printpdf, AHardcopyIsOneA4PageWithItsDotsAt180Dpi) {
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdfimages) are not installed";
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path;
    runprogram(h, [] {
        graphics();
        Rectangle(10, 10, 300, 200);
        hardcopy(false);
        return 0;
    });
    ASSERT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png"}));
    std::optional<std::string> info = output("pdfinfo " + dir.path + "/druck-001.pdf");
    ASSERT_TRUE(info);
    EXPECT_EQ(infoline(*info, "Pages"), "1");
    EXPECT_NE(infoline(*info, "Page size").find("(A4)"), std::string::npos) << *info;
    std::optional<std::string> images = output("pdfimages -list " + dir.path + "/druck-001.pdf");
    ASSERT_TRUE(images);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    std::istringstream rows(*images);
    std::string header, rule, row;
    std::getline(rows, header), std::getline(rows, rule), std::getline(rows, row);
    std::istringstream f(row);
    std::vector<std::string> field;
    for (std::string w; f >> w;) field.push_back(w);
    ASSERT_GE(field.size(), 14u) << *images;
    EXPECT_EQ(field[3], std::to_string(escppagewidth));
    EXPECT_EQ(field[4], std::to_string(escppageheight));
    EXPECT_EQ(field[12], "180");
    EXPECT_EQ(field[13], "180");
    std::string more;
    EXPECT_FALSE(std::getline(rows, more) && !more.empty()) << *images;
}

TEST(Printpdf, ATextPrintKeepsEveryGlyphTheScreenShows) {
    tempdir dir;
    headlesshost h;
    h.printdir = dir.path;
    runprogram(h, [] {
        glyphscreen();
        printscreen();
        return 0;
    });
    ASSERT_EQ(dir.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt"}));
    // The text file has the screen's four rows of glyphs as they stand, the control range's too.
    std::string want;
    for (int row = 0; row < 4; ++row) {
        std::string line;
        for (int c = row * 64; c < row * 64 + 64; ++c) line += static_cast<char>(c == 0 ? ' ' : c);
        line.erase(line.find_last_not_of(' ') + 1);
        for (unsigned char c : line) appendutf8(want, cp437unicode[c]);
        want += "\n";
    }
    want += std::string(21, '\n');
    EXPECT_EQ(dir.file("druck-001.txt"), want);
    // The printer got them as characters, none as a command.
    EXPECT_EQ(escptext(h.printer), want);
    if (!havepoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdffonts) are not installed";
    std::optional<std::string> fonts = output("pdffonts " + dir.path + "/druck-001.pdf");
    ASSERT_TRUE(fonts);
    EXPECT_NE(fonts->find("DejaVuSansMono"), std::string::npos) << *fonts;
    std::optional<std::string> text = output("pdftotext -raw " + dir.path + "/druck-001.pdf -");
    ASSERT_TRUE(text);
    std::string missing;
    const std::string glyphs = allglyphs();
    for (size_t pos = 0; pos < glyphs.size();) {
        size_t start = pos;
        nextutf8(glyphs, pos);
        std::string g = glyphs.substr(start, pos - start);
        if (text->find(g) == std::string::npos) missing += g + " ";
    }
    EXPECT_EQ(missing, "") << *text;
}

TEST(Printpdf, AColourPageIsLaidOutAsTheHardcopyAndSendsNoBytes) {
    tempdir colour, plain;
    auto draw = [] {
        graphics();
        SetBkColor(1);
        for (int c = 1; c < 16; ++c) {
            SetFillStyle(1, c);
            Bar(c * 40, c * 20, c * 40 + 30, c * 20 + 200);
        }
        PutPixel(0, 0, 14);
        PutPixel(639, 479, 4);
    };
    headlesshost h, bw;
    h.printdir = colour.path;
    bw.printdir = plain.path;
    runprogram(h, [&] {
        draw();
        colourprint();
        return 0;
    });
    runprogram(bw, [&] {
        draw();
        hardcopy(false);
        return 0;
    });
    EXPECT_EQ(h.printer, "");
    ASSERT_EQ(colour.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.png"}));
    pngimage page, black;
    ASSERT_TRUE(readpng(colour.path + "/druck-001.png", page));
    ASSERT_TRUE(readpng(plain.path + "/druck-001.png", black));
    ASSERT_EQ(page.width, black.width);
    ASSERT_EQ(page.height, black.height);
    EXPECT_EQ(page.dotsperinch, escpdpi);
    // The picture in the screen's colours where the hardcopy has paper or ink, paper around it.
    long differ = 0, picture = 0;
    for (size_t i = 0; i < page.pixels.size(); ++i) {
        differ += (page.pixels[i] > 1) != (black.pixels[i] != 0);
        picture += page.pixels[i] != 0;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(picture, 640L * 480 * 9);
    ASSERT_EQ(page.palette.size(), 17u);
    EXPECT_EQ(page.palette[0].r + page.palette[0].g + page.palette[0].b, 3 * 255);
    EXPECT_EQ(page.palette[1].b, standardpalette[1].b);  // the background colour, blue
    for (int c = 1; c < 16; ++c) EXPECT_EQ(page.palette[1 + c].r, standardpalette[c].r) << c;
    // Screen pixel (0, 0) at the top right of the picture, (639, 479) at its bottom left.
    EXPECT_EQ(page.at(escpleftmargin + 3 * 479, escptopmargin), 1 + 14);
    EXPECT_EQ(page.at(escpleftmargin, escptopmargin + 3 * 639 + 2), 1 + 4);
    EXPECT_EQ(page.at(escpleftmargin - 1, escptopmargin), 0);
}

TEST(Userfolders, AsTheDesktopNamesThem) {
    struct row {
        std::string userdirs;  // the lines of user-dirs.dirs; "-" for no file
        std::vector<std::string> made;  // folders in the home directory
        std::string documents, pictures;  // below the home directory
    };
    const row rows[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {}, "/Dokumente", "/Bilder"},
        {"# comment\n  XDG_DOCUMENTS_DIR=\"$HOME/Schule/Texte\"\r\n", {"Bilder"}, "/Schule/Texte", "/Bilder"},
        {"XDG_DOCUMENTS_DIR=\"HOME/x\"\nXDG_PICTURES_DIR=Bilder\n", {}, "", ""},  // not the file's form: passed over
        {"-", {"Dokumente"}, "/Dokumente", ""},
        {"-", {}, "", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", {}, "/b", ""},  // the last counts
    };
    const char* saved = std::getenv("HOME");
    const std::string oldhome = saved ? saved : "";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_PICTURES_DIR");
    for (const row& r : rows) {
        tempdir home;
        setenv("HOME", home.path.c_str(), 1);
        if (r.userdirs != "-") {
            fs::create_directories(home.path + "/.config");
            std::ofstream(home.path + "/.config/user-dirs.dirs") << r.userdirs;
        }
        for (const std::string& d : r.made) fs::create_directories(home.path + "/" + d);
        EXPECT_EQ(userfolder("DOCUMENTS", "Dokumente"), home.path + r.documents) << r.userdirs;
        EXPECT_EQ(userfolder("PICTURES", "Bilder"), home.path + r.pictures) << r.userdirs;
        EXPECT_EQ(printfolder(), home.path + r.documents + "/Mathe-Werkstatt/Ausdrucke");
        EXPECT_EQ(shownpath(printfolder()), "~" + r.documents + "/Mathe-Werkstatt/Ausdrucke");
    }
    // A file of its own where XDG_CONFIG_HOME says, the environment's folder where the file names none.
    tempdir home, config;
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    std::ofstream(config.path + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/bilder\"\n";
    setenv("XDG_DOCUMENTS_DIR", "/srv/texte", 1);
    EXPECT_EQ(userfolder("PICTURES", "Bilder"), "/srv/bilder");
    EXPECT_EQ(userfolder("DOCUMENTS", "Dokumente"), "/srv/texte");
    EXPECT_EQ(settingsfilepath(), config.path + "/mathe-werkstatt/einstellungen");
    EXPECT_EQ(shownpath("/srv/texte/x"), "/srv/texte/x");
    EXPECT_EQ(shownpath(home.path + "x/y"), home.path + "x/y");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(settingsfilepath(), home.path + "/.config/mathe-werkstatt/einstellungen");
    setenv("HOME", oldhome.c_str(), 1);
}

TEST(Printfiles, ProgramsPrintingIntoOneFolderAtOnceKeepEveryPrint) {
    tempdir dir;
    constexpr int rounds = 60, programs = 4;
    auto printer = [&](int which) {
        headlesshost h;
        h.printdir = dir.path;
        return runprogram(h, [&] {
            graphics();
            for (int i = 0; i < rounds; ++i) {
                // Pictures and listings mixed, so that both kinds race for a number.
                if ((i + which) % 6 == 0) {
                    PutPixel(i, which, 15);
                    hardcopy(false);
                } else {
                    LstWriteLn("Programm " + std::to_string(which) + ", Druck " + std::to_string(i));
                    endprintjob();
                }
            }
            return 0;
        });
    };
    pid_t children[programs];
    for (int which = 0; which < programs; ++which) {
        children[which] = fork();
        if (children[which] == 0) _exit(printer(which));
    }
    for (pid_t c : children) {
        int status = 0;
        ASSERT_EQ(waitpid(c, &status, 0), c);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::string> names = dir.names();
    // Every print is a PDF and its picture or text under one number of its own, and nothing else is left.
    EXPECT_EQ(names.size(), 2u * programs * rounds);
    std::set<std::string> listings;
    for (int n = 1; n <= programs * rounds; ++n) {
        char stem[32];
        std::snprintf(stem, sizeof stem, "druck-%03d", n);
        EXPECT_TRUE(fs::exists(dir.path + "/" + stem + ".pdf")) << stem;
        bool png = fs::exists(dir.path + "/" + stem + ".png"), txt = fs::exists(dir.path + "/" + stem + ".txt");
        EXPECT_NE(png, txt) << stem;
        if (txt) listings.insert(dir.file(std::string(stem) + ".txt"));
    }
    int expected = 0;
    for (int which = 0; which < programs; ++which)
        for (int i = 0; i < rounds; ++i) expected += (i + which) % 6 != 0;
    EXPECT_EQ(static_cast<int>(listings.size()), expected);
}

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
