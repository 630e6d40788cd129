// The start menu, run in-process with key scripts and a start function that
// only notes what it was asked to start.
#include "launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing.h"

using namespace mw;
using launcher::entry;
using launcher::ending;

namespace {

const std::vector<entry> two = {
    {'1', "lsystem", "L-System-Fraktale", "Lindenmayer-Fraktale"},
    {'2', "mandel", "Apfelmännchen", "Apfelmännchen und Julia-Mengen"},
};

struct started {
    std::vector<std::string> paths;
    ending answer;
    launcher::startfn fn() {
        return [this](const std::string& path) {
            paths.push_back(path);
            return answer;
        };
    }
};

headlesshost menurun(const std::string& keys, const std::vector<entry>& entries, const launcher::startfn& start,
                     const std::string& bindir = "/opt/mw/bin") {
    headlesshost h(keys);
    runprogram(h, launcher::info, [&] { return launcher::menu(entries, bindir, start); });
    return h;
}

}  // namespace

TEST(Launcher, ListsEveryProgramThatWasBuiltOnceInItsOrder) {
    started s;
    headlesshost h = menurun("e", mw::catalogue(), s.fn());
    EXPECT_EQ(h.exitcode, 0);
    const std::string screen = h.screentext();
    size_t last = 0;
    for (const entry& e : mw::catalogue()) {
        const std::string line = std::string(" <") + e.key + ">  " + e.executable;
        size_t at = screen.find(line);
        ASSERT_NE(at, std::string::npos) << e.executable;
        EXPECT_GT(at, last) << e.executable;
        EXPECT_EQ(mw::testing::count(screen, line + " "), 1) << e.executable;
        EXPECT_NE(screen.find(e.description), std::string::npos) << e.executable;
        last = at;
    }
    // The end stands in the column of the programs' keys, below them.
    const size_t end = screen.find("\n  <e>  Ende");
    ASSERT_NE(end, std::string::npos) << screen;
    EXPECT_GT(end, last);
    EXPECT_TRUE(s.paths.empty());
}

TEST(Launcher, KeysCursorAndEnterStartTheChosenProgram) {
    struct row {
        const char* keys;
        std::vector<std::string> paths;
    };
    // {idle 1}: the next key is typed after the started program has ended.
    const row rows[] = {
        {"2{idle 1}e", {"/opt/mw/bin/mandel"}},
        {"1{idle 1}{esc}", {"/opt/mw/bin/lsystem"}},
        {"\n{idle 1}e", {"/opt/mw/bin/lsystem"}},
        {"{down}\n{idle 1}e", {"/opt/mw/bin/mandel"}},
        {"{down}{down}\n{idle 1}e", {"/opt/mw/bin/lsystem"}},  // round from the last to the first
        {"{up}\n{idle 1}1{idle 1}e", {"/opt/mw/bin/mandel", "/opt/mw/bin/lsystem"}},
        {"x9{f1}e", {}},  // keys of no program do nothing
        {"22\n{idle 1}e", {"/opt/mw/bin/mandel"}},  // keys typed while it ran start nothing
    };
    for (const row& r : rows) {
        started s;
        headlesshost h = menurun(r.keys, two, s.fn());
        EXPECT_EQ(h.exitcode, 0) << r.keys;
        EXPECT_EQ(s.paths, r.paths) << r.keys;
    }
}

TEST(Launcher, SaysHowAProgramEndedWhenItWasNotNormal) {
    struct row {
        ending o;
        const char* line;  // empty: no line
    };
    const row rows[] = {
        {{ending::kind::ended, 0, ""}, ""},
        {{ending::kind::ended, 1, ""}, "mandel endete mit dem Fehlercode 1."},
        {{ending::kind::signalled, 11, ""}, "mandel wurde abgebrochen (Signal 11)."},
        {{ending::kind::notfound, 0, ""}, "mandel wurde nicht gefunden."},
        {{ending::kind::notstarted, 0, "Permission denied"}, "mandel konnte nicht gestartet werden (Permission denied)."},
    };
    for (const row& r : rows) {
        started s;
        s.answer = r.o;
        headlesshost h = menurun("2", two, s.fn());
        EXPECT_EQ(h.exitcode, 3);  // the keys ran out in the menu shown again
        const std::string screen = h.screentext();
        EXPECT_NE(screen.find(" <e>  Ende"), std::string::npos);
        if (*r.line)
            EXPECT_NE(screen.find(r.line), std::string::npos) << screen;
        else
            EXPECT_EQ(screen.find("mandel endete"), std::string::npos);
    }
}

TEST(Launcher, RealStartOfAMissingOrFailingExecutable) {
    mw::testing::tempdir dir("launcher");
    {
        std::ofstream f(dir.path + "/mandel");
        f << "#!/bin/sh\necho erste Zeile >&2\necho 'mandel: no window could be opened' >&2\nexit 4\n";
    }
    std::filesystem::permissions(dir.path + "/mandel", std::filesystem::perms::owner_all);
    headlesshost h = menurun("1{idle 1}2{idle 1}e", two, launcher::startprocess, dir.path);
    EXPECT_EQ(h.exitcode, 0);
    EXPECT_NE(h.transcript.find("lsystem wurde nicht gefunden."), std::string::npos);
    EXPECT_NE(h.transcript.find("mandel endete mit dem Fehlercode 4."), std::string::npos);
    // What it said last on its error output stands below, where a user who
    // started the menu from the desktop can read it.
    const std::string screen = h.screentext();
    EXPECT_NE(screen.find("mandel endete mit dem Fehlercode 4.\nmandel: no window could be opened"), std::string::npos)
        << screen;
}

TEST(Launcher, TheReadmeTableIsTheCatalogue) {
    std::ifstream in(README_PATH);
    std::stringstream text;
    text << in.rdbuf();
    for (const entry& e : mw::catalogue())
        EXPECT_NE(text.str().find("| `" + e.executable + "` | " + e.description + " |"), std::string::npos)
            << e.executable;
}
