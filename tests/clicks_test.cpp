// A click on a key hint is its key: for hints of several forms in several
// programs, the run with clicks leaves the same dumps as the run with the
// keys typed (transcript, screen, printer bytes, tones, every picture), and
// clicks beside every hint change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "scriptedrun.h"
#include "testing.h"

namespace {

std::string bin(const char* program) { return std::string(PROGRAMS_DIR) + "/" + program; }

// Each run with a home of its own, so that the settings one run saves are not the next one's.
mw::scriptedrun run(const char* program, const std::string& keys) {
    mw::testing::tempdir home("mwclicks");
    return mw::runbinary(bin(program), keys, {"HOME=" + home.path, "XDG_CONFIG_HOME=" + home.path + "/config"});
}

// The end of a long text, where two runs part.
std::string tail(const std::string& s) { return s.size() > 400 ? "..." + s.substr(s.size() - 400) : s; }

// A click on the text screen where text stands after the keys (its character
// at offset): found in the screen of a run with those keys.
std::string clickon(const char* program, const std::string& keys, const std::string& text, size_t offset = 0) {
    const mw::scriptedrun r = run(program, keys);
    size_t row = 0, start = 0;
    for (; start < r.screen.size(); ++row) {
        size_t end = r.screen.find('\n', start);
        std::string line = r.screen.substr(start, end - start);
        if (size_t at = line.find(text); at != std::string::npos) {
            // Columns count characters, not the bytes of UTF-8.
            size_t col = mw::utf8tocp437(line.substr(0, at)).size() + offset;
            return "{click " + std::to_string(col * 8 + 4) + " " + std::to_string(row * 16 + 8) + "}";
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    ADD_FAILURE() << "no \"" << text << "\" on " << program << "'s screen after " << keys << ":\n" << r.screen;
    return {};
}

// A click on a graphics text written at (x, y): on its character at the given index.
std::string clickat(int x, int y, size_t index) {
    return "{click " + std::to_string(x + static_cast<int>(index) * 8 + 4) + " " + std::to_string(y + 4) + "}";
}

struct clickcase {
    const char* name;
    const char* program;
    std::string typed;
    // The clicks are found on the screens when the test runs.
    std::function<std::string()> clicked;
};

const std::string mandelkeyline = "Zahlen <z>  Druck <d>  Graphikexport<sh>+<Alt>+<F9>  Juliamenge <j>  weiter <w>";
const std::string mandelpicture = "xa{enter}{enter}{enter}{enter} ";
const std::string inputtestquestions = "40\n7\n";

std::vector<clickcase> cases() {
    return {
        // A menu line with its hint first: the whole line is the button.
        {"text_menu_line", "recfrac", "r", [] { return clickon("recfrac", "", "reine Wegfraktale", 8); }},
        // A list of lines that begin with their key and two blanks.
        {"list_line", "recfrac", "rk3\n", [] { return "r" + clickon("recfrac", "r", "k  Kochkurve", 5) + "3\n"; }},
        // mandel's key line under the picture (at y 469), and
        // "Zahlen <z>" of the same line after it.
        {"graphics_key_line", "mandel", mandelpicture + "we",
         [] { return mandelpicture + clickat(0, 469, mandelkeyline.find("<w>") + 1) + "e"; }},
        {"graphics_key_line_word", "mandel", mandelpicture + "zwe",
         [] { return mandelpicture + clickat(0, 469, mandelkeyline.find("<z>")) + "we"; }},
        // The Enter sign standing alone: "oder ╝".
        {"enter_sign", "inputtest", inputtestquestions + "\n3\nxxx\n\n",
         [] {
             return inputtestquestions + clickon("inputtest", inputtestquestions, "real-Zahl   oder ╝", 17) + "3\nxxx\n\n";
         }},
        // The start menu and its settings screen: "<s>  Einstellungen", a
        // settings line clicked at its end, "<z> oder Esc".
        {"start_menu_and_settings", "mathe-werkstatt", "s3ze",
         [] {
             return clickon("mathe-werkstatt", "", "<s>  Einstellungen", 6) +
                    clickon("mathe-werkstatt", "s", "Vollbild beim Start", 14) +
                    clickon("mathe-werkstatt", "s", "<z> oder Esc", 1) + clickon("mathe-werkstatt", "", "<e>  Ende", 7);
         }},
        // Clicks beside every hint give no key: beyond a line's text, between two lines, off the screen.
        {"beside_the_hints", "recfrac", "rk3\n",
         [] { return std::string("{click 600 56}{click 630 120}{click 320 399}{click 700 500}r{click 300 380}k{click 620 8}3\n"); }},
    };
}

class Clicks : public ::testing::TestWithParam<clickcase> {};

void PrintTo(const clickcase& c, std::ostream* os) { *os << c.name; }

}  // namespace

TEST_P(Clicks, GiveTheSameRunAsTheKeysTyped) {
    const clickcase& c = GetParam();
    if (!std::filesystem::exists(bin(c.program))) GTEST_SKIP() << c.program << " is not built";
    const std::string keys = c.clicked();
    ASSERT_NE(keys.find("{click"), std::string::npos) << keys;
    const mw::scriptedrun typed = run(c.program, c.typed);
    const mw::scriptedrun clicked = run(c.program, keys);
    EXPECT_EQ(clicked.exitcode, typed.exitcode) << keys;
    EXPECT_TRUE(clicked.transcript == typed.transcript)
        << keys << "\nclicked: " << tail(clicked.transcript) << "\ntyped: " << tail(typed.transcript);
    EXPECT_TRUE(clicked.screen == typed.screen) << keys << "\nclicked:\n" << clicked.screen << "typed:\n" << typed.screen;
    EXPECT_TRUE(clicked.printer == typed.printer) << "the printer bytes differ";
    EXPECT_EQ(clicked.sound, typed.sound);
    ASSERT_EQ(clicked.picturecount, typed.picturecount);
    for (int i = 1; i <= typed.picturecount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "picture-%03d.png", i);
        EXPECT_TRUE(clicked.file(name) == typed.file(name)) << name << " differs";
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, Clicks, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<clickcase>& i) { return std::string(i.param.name); });
