// The start menu, run in-process with key scripts and a start function that
// only notes what it was asked to start.
#include "launcher.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "testing.h"

using namespace mw;
using launcher::entry;
using launcher::ending;

namespace {

// Short list with fixed keys, so the expected starts do not depend on the catalogue. Its order
// matters: the cursor begins on lsystem.
const std::vector<entry> two = {
    {'1', "lsystem", "L-System-Fraktale", "Lindenmayer-Fraktale"},
    {'2', "mandel", "Apfelmännchen", "Apfelmännchen und Julia-Mengen"},
};

// Stands in for startprocess: notes each path and returns answer, which by default is a normal end
// with code 0.
struct started {
    std::vector<std::string> paths;
    ending answer;
    // The function captures this, so the object has to outlive the menu run and must not be moved
    // meanwhile.
    launcher::startfn fn() {
        return [this](const std::string& path) {
            paths.push_back(path);
            return answer;
        };
    }
};

// Runs the menu to its end on the scripted keys and hands back the host, from which the tests read
// exit code, screen and transcript. No settings function is passed, so s is treated like any key
// without a program.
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
    // Position of the previous program's line; each new match must lie beyond it, which checks the
    // order.
    size_t last = 0;
    for (const entry& e : mw::catalogue()) {
        const std::string line = std::string(" <") + e.key + ">  " + e.executable;
        size_t at = screen.find(line);
        ASSERT_NE(at, std::string::npos) << e.executable;
        EXPECT_GT(at, last) << e.executable;
        // The trailing space keeps a name from also matching a longer one that begins with it.
        EXPECT_EQ(mw::testing::count(screen, line + " "), 1) << e.executable;
        EXPECT_NE(screen.find(e.description), std::string::npos) << e.executable;
        last = at;
    }
    // The end stands in the column of the programs' keys, below them.
    const size_t end = screen.find("\n  <e>  Ende");
    // Stops here if the line is missing, since npos is the largest size_t and would pass the
    // comparison below.
    ASSERT_NE(end, std::string::npos) << screen;
    EXPECT_GT(end, last);
    // Listing and ending must not start a program.
    EXPECT_TRUE(s.paths.empty());
}

// The cursor wraps by modulo: with two entries, up from 0 gives (0 + 2 − 1) % 2 = 1, so mandel is
// started. In the 22 row the second 2 and the Enter are already waiting when the start returns,
// and the menu discards them.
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
        // Compares the whole list, so a surplus start fails as well as a missing one or a wrong
        // order.
        EXPECT_EQ(s.paths, r.paths) << r.keys;
    }
}

// The start function returns each kind of ending without a real process, so only the wording of
// the report and its place on the screen are tested.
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
        // Set before the run, because fn() returns the object's current answer at each start.
        s.answer = r.o;
        headlesshost h = menurun("2", two, s.fn());
        EXPECT_EQ(h.exitcode, 3);  // the keys ran out in the menu shown again
        const std::string screen = h.screentext();
        EXPECT_NE(screen.find(" <e>  Ende"), std::string::npos);
        // A row with an empty line stands for the normal end: there the test asks that no exit
        // message appears.
        if (*r.line)
            EXPECT_NE(screen.find(r.line), std::string::npos) << screen;
        else
            EXPECT_EQ(screen.find("mandel endete"), std::string::npos);
    }
}

// Uses the real startprocess on a folder that holds only mandel, so key 1 meets a missing file and
// key 2 a script that ends with code 4.
TEST(Launcher, RealStartOfAMissingOrFailingExecutable) {
    mw::testing::tempdir dir("launcher");
    {
        // The inner block closes the stream before the start: the text is then on disk, and Linux
        // refuses to execute a file that is still open for writing.
        std::ofstream f(dir.path + "/mandel");
        f << "#!/bin/sh\necho erste Zeile >&2\necho 'mandel: no window could be opened' >&2\nexit 4\n";
    }
    // A new file has no execute permission, and without it the start would fail for a different
    // reason than the one tested.
    std::filesystem::permissions(dir.path + "/mandel", std::filesystem::perms::owner_all);
    headlesshost h = menurun("1{idle 1}2{idle 1}e", two, launcher::startprocess, dir.path);
    EXPECT_EQ(h.exitcode, 0);
    // Looked for in the transcript, because the report on mandel has replaced this one on the
    // final screen.
    EXPECT_NE(h.transcript.find("lsystem wurde nicht gefunden."), std::string::npos);
    EXPECT_NE(h.transcript.find("mandel endete mit dem Fehlercode 4."), std::string::npos);
    // What it said last on its error output stands below, where a user who
    // started the menu from the desktop can read it.
    const std::string screen = h.screentext();
    EXPECT_NE(screen.find("mandel endete mit dem Fehlercode 4.\nmandel: no window could be opened"), std::string::npos)
        << screen;
}

// Starts a real menu in a child process, lets it start a long-running script, kills the menu and
// checks that the script ends too. SIGKILL cannot be caught, so in that round no clean-up code in
// the menu can do the work.
TEST(Launcher, AProgramEndsWithTheMenuThatStartedIt) {
    mw::testing::tempdir dir("launcher");
    const std::string pidfile = dir.path + "/pid";
    {
        std::ofstream f(dir.path + "/mandel");
        // Writes its pid to a temporary name and renames it, so the reader never sees a
        // half-written file. exec keeps the pid, so the number noted is that of the sleep itself.
        f << "#!/bin/sh\necho $$ > '" << pidfile << ".tmp'; mv '" << pidfile << ".tmp' '" << pidfile
          << "'\nexec sleep 60\n";
    }
    std::filesystem::permissions(dir.path + "/mandel", std::filesystem::perms::owner_all);
    for (int sig : {SIGTERM, SIGKILL}) {
        // The first round's pid file would otherwise be read as the second round's program.
        std::filesystem::remove(pidfile);
        pid_t menu = fork();
        if (menu == 0) {
            menurun("2", two, launcher::startprocess, dir.path);
            // Leaves the child at once, without running the exit handlers and buffered output it
            // inherited from the test process.
            _exit(0);
        }
        ASSERT_GT(menu, 0);
        pid_t program = 0;
        // Waits up to 500 × 10 ms, about five seconds, for the script to report.
        for (int i = 0; i < 500 && !program; ++i) {
            std::ifstream f(pidfile);
            // A missing or empty file leaves the extraction failed; program is set back to 0 so
            // that the loop goes on.
            if (!(f >> program)) program = 0, usleep(10000);
        }
        kill(menu, sig);
        // Collects the killed menu, so it does not remain as a zombie of the test.
        waitpid(menu, nullptr, 0);
        // Checked only after the kill, so a failure here does not leave the menu running.
        ASSERT_GT(program, 0) << "the program was not started";
        // Gone, or a zombie waiting to be reaped by whoever took it over.
        auto running = [&] {
            std::ifstream stat("/proc/" + std::to_string(program) + "/stat");
            std::string line;
            // No stat file means the process is gone.
            if (!std::getline(stat, line)) return false;
            // The state letter follows the name in parentheses, and the name may itself contain a
            // parenthesis, hence the search from the end. In "123 (sleep) S 1" the last one is at
            // index 10 and the state at 12.
            size_t close = line.rfind(')');
            return close != std::string::npos && line.size() > close + 2 && line[close + 2] != 'Z';
        };
        // The end arrives asynchronously after the menu's death, so it is given about five seconds
        // too.
        for (int i = 0; i < 500 && running(); ++i) usleep(10000);
        EXPECT_FALSE(running()) << "the program runs on after signal " << sig << " to the menu";
        // Keeps a failed test from leaving the sleep behind for the rest of its minute.
        if (running()) kill(program, SIGKILL);
    }
}

TEST(Launcher, TheReadmeTableIsTheCatalogue) {
    std::ifstream in(README_PATH);
    std::stringstream text;
    text << in.rdbuf();
    // Checks that each program has its row, with name and description exactly as in the catalogue;
    // extra rows in the table would go unnoticed.
    for (const entry& e : mw::catalogue())
        EXPECT_NE(text.str().find("| `" + e.executable + "` | " + e.description + " |"), std::string::npos)
            << e.executable;
}

namespace {

// Result of one command line. A code of −1 means that the shell did not exit normally.
struct commandrun {
    int code = -1;
    std::string out, err;
};

// Runs an executable of the build with one command line, without a display,
// so that one that ignored its arguments would not open a window. (A
// sanitizer build's leak checker keeps its list of suppressions to itself.)
commandrun runcommand(const std::string& command, const std::string& environment = "") {
    mw::testing::tempdir dir("cmdline");
    // The command works in a fresh folder that also receives its output. environment stands behind
    // env's own -u options, so it may hold further options such as "-u XDG_RUNTIME_DIR" or
    // assignments such as "DISPLAY=:9999". command goes to the shell as it is, so callers quote
    // the path.
    std::string line = "cd '" + dir.path + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u MW_HOST " + environment +
                       " LSAN_OPTIONS=\"${LSAN_OPTIONS:-}:print_suppressions=0\" " + command + " > out.txt 2> err.txt";
    commandrun r;
    int status = std::system(line.c_str());
    // system() returns a wait status, not the exit code, so it has to be unpacked first.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read before dir goes out of scope at the return.
    r.out = dir.file("out.txt");
    r.err = dir.file("err.txt");
    return r;
}

// The executables under test are expected in the same directory as PROGRAM_BIN.
const std::string bindir = std::filesystem::path(PROGRAM_BIN).parent_path().string();

}  // namespace

TEST(Commandline, EveryProgramAnswersHelpAndVersionAndRefusesOtherArguments) {
    // The menu is not taken from the catalogue, so it is put in front by hand, with its own
    // heading.
    std::vector<std::pair<std::string, std::string>> programs = {{"mathe-werkstatt", "Mathe-Werkstatt: "}};
    for (const entry& e : mw::catalogue()) programs.push_back({e.executable, e.name + " – Mathe-Werkstatt\n"});
    struct row {
        const char* args;
        int code;
        bool usageout, usageerr;
    };
    // Help goes to standard output with code 0; a refused argument gives code 2 and the usage on
    // standard error. The '' row passes one empty argument, which is different from passing none.
    const row rows[] = {
        {"--help", 0, true, false},
        {"--version", 0, false, false},
        {"--hilfe", 2, false, true},
        {"-h extra", 2, false, true},
        {"--help --version", 2, false, true},
        {"''", 2, false, true},
    };
    for (const auto& [exe, heading] : programs) {
        for (const row& r : rows) {
            commandrun got = runcommand("'" + bindir + "/" + exe + "' " + r.args);
            const std::string at = exe + " " + r.args;
            EXPECT_EQ(got.code, r.code) << at << "\n" << got.err;
            // Tested for equality with the flag, so the heading must be absent wherever the row
            // does not expect it.
            EXPECT_EQ(got.out.starts_with(heading), r.usageout) << at << "\n" << got.out;
            EXPECT_EQ(got.err.find(heading) != std::string::npos, r.usageerr) << at << "\n" << got.err;
            if (r.usageout || r.usageerr) {
                const std::string& usage = r.usageout ? got.out : got.err;
                EXPECT_NE(usage.find("Aufruf: mathe-werkstatt"), std::string::npos) << at;
                EXPECT_NE(usage.find("MW_PRINTDIR"), std::string::npos) << at;
            }
        }
        commandrun version = runcommand("'" + bindir + "/" + exe + "' --version");
        // Compared whole, so one additional line of output fails.
        EXPECT_EQ(version.out, "mathe-werkstatt " MW_VERSION "\n") << exe;
        EXPECT_EQ(version.err, "") << exe;
    }
}

TEST(Commandline, AProgramsOwnSettingsAreInItsHelp) {
    for (const entry& e : mw::catalogue()) {
        commandrun got = runcommand("'" + bindir + "/" + e.executable + "' --help");
        // settings is split at white space; an entry with an empty string gives no names and asks
        // nothing of the help.
        std::istringstream names(e.settings);
        for (std::string name; names >> name;) EXPECT_NE(got.out.find("  " + name + "="), std::string::npos) << e.executable << " " << name;
    }
}

TEST(Commandline, TheMenuStartsAProgramByItsName) {
    // Skipped rather than failed in a build without greeting.
    if (!std::filesystem::exists(bindir + "/greeting")) GTEST_SKIP() << "greeting is not built";
    mw::testing::tempdir dir("direct");
    {
        std::ofstream keys(dir.path + "/keys.txt");
        // The single Enter is what greeting's ReadLine waits for.
        keys << "\n";
    }
    // The program's own host settings reach it: it runs headless with the keys.
    commandrun got = runcommand("'" + bindir + "/mathe-werkstatt' greeting",
                                "MW_HOST=headless MW_KEYS='" + dir.path + "/keys.txt' MW_DUMP='" + dir.path + "'");
    EXPECT_EQ(got.code, 0) << got.err;
    // The word in the dumped transcript proves that greeting itself ran, not merely that the
    // command returned 0.
    EXPECT_NE(dir.file("transcript.txt").find("hallo"), std::string::npos);
    // A name that is no program is refused as any other argument.
    commandrun wrong = runcommand("'" + bindir + "/mathe-werkstatt' mandelbrot");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_NE(wrong.err.find("unbekanntes Argument \"mandelbrot\""), std::string::npos) << wrong.err;
}

TEST(Commandline, TheHelpNamesTheFolderThePrintsGoTo) {
    // A teacher who chose a folder in the settings asks where the prints are.
    mw::testing::tempdir config;
    std::filesystem::create_directories(config.path + "/mathe-werkstatt");
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // command reads it.
    std::ofstream(config.path + "/mathe-werkstatt/einstellungen") << "printdir=/srv/klasse-7b\n";
    struct row {
        std::string environment, folder;
    };
    // Three cases in order: the folder from the settings file, MW_PRINTDIR overriding that file,
    // and the default below the documents folder when no settings file is found. In the last,
    // /srv/lehrer is HOME and appears as ~.
    const row rows[] = {
        {"XDG_CONFIG_HOME='" + config.path + "'", "/srv/klasse-7b"},
        {"XDG_CONFIG_HOME='" + config.path + "' MW_PRINTDIR=/srv/gleich", "/srv/gleich"},
        {"HOME=/srv/lehrer XDG_CONFIG_HOME=/nirgends XDG_DOCUMENTS_DIR=/srv/lehrer/Texte",
         "~/Texte/Mathe-Werkstatt/Ausdrucke"},
    };
    for (const row& r : rows)
        for (const char* exe : {"mathe-werkstatt", "recfrac"}) {
            commandrun got = runcommand("'" + bindir + "/" + exe + "' --help", r.environment);
            EXPECT_NE(got.out.find("  Drucke (druck-NNN.pdf, .png, .txt) in " + r.folder + "\n"), std::string::npos)
                << exe << " " << r.environment << "\n" << got.out;
        }
}

TEST(Commandline, TheOneCommandHandsWhatFollowsTheNameToTheProgram) {
    // Installed, mathe-werkstatt is the only command: a program's help must be
    // reachable through it, and the help must name a command that exists.
    struct row {
        const char* args;
        int code;
        const char* out;  // how standard output begins
        const char* err;  // found in standard error
    };
    // An empty out or err asks nothing, since every string begins with and contains the empty
    // string. With --help --version the first of the two is the one reported.
    const row rows[] = {
        {"mandel --help", 0, "Apfelmännchen – Mathe-Werkstatt\n", ""},
        {"greeting --version", 0, "mathe-werkstatt " MW_VERSION "\n", ""},
        {"greeting --hilfe", 2, "", "greeting: unbekanntes Argument \"--hilfe\""},
        {"greeting --help --version", 2, "", "greeting: unbekanntes Argument \"--help\""},
    };
    for (const row& r : rows) {
        commandrun got = runcommand("'" + bindir + "/mathe-werkstatt' " + r.args);
        EXPECT_EQ(got.code, r.code) << r.args << "\n" << got.err;
        EXPECT_TRUE(got.out.starts_with(r.out)) << r.args << "\n" << got.out;
        EXPECT_NE(got.err.find(r.err), std::string::npos) << r.args << "\n" << got.err;
    }
    commandrun help = runcommand("'" + bindir + "/mathe-werkstatt' mandel --help");
    // The usage must show the form with the suite's command in front, not the program's bare name.
    EXPECT_NE(help.out.find("        mathe-werkstatt mandel [--help | --version]\n"), std::string::npos) << help.out;
}

TEST(Commandline, WithoutADisplayOnlyTheSuiteSpeaks) {
    // No library may say first why it found no display of its kind.
    struct row {
        const char* environment;
        const char* said;  // after "<program>: "
    };
    // The first two rows fail for want of a display, the others because a setting has a value that
    // is not accepted; each expects exit code 2.
    const row rows[] = {
        {"-u XDG_RUNTIME_DIR", "Es lässt sich kein Fenster öffnen (kein Bildschirm); für einen Lauf mit Tastenskript MW_HOST=headless setzen.\n"},
        {"DISPLAY=:9999", "Es lässt sich kein Fenster öffnen (x11 not available); für einen Lauf mit Tastenskript MW_HOST=headless setzen.\n"},
        {"MW_FULLSCREEN=vielleicht", "MW_FULLSCREEN=vielleicht ist weder 1 (Vollbild) noch 0 (Fenster).\n"},
        {"MW_KOMMA=vielleicht", "MW_KOMMA=vielleicht ist weder 1 (ein Komma gilt als Dezimalpunkt) noch 0.\n"},
        {"MW_BILDFORMAT=jpeg", "MW_BILDFORMAT=jpeg ist keins von png, png+svg, pdf.\n"},
        {"MW_HOST=fenster", "MW_HOST=fenster nennt keinen Host; mit MW_HOST=headless läuft das Programm ohne Fenster, ohne "
                            "MW_HOST (oder mit MW_HOST=window) öffnet es sein Fenster.\n"},
    };
    for (const char* exe : {"mathe-werkstatt", "mandel"}) {
        // A program that is not built is passed over, while the other is still tested.
        if (!std::filesystem::exists(bindir + "/" + exe)) continue;
        for (const row& r : rows) {
            commandrun got = runcommand("'" + bindir + "/" + exe + "'", r.environment);
            EXPECT_EQ(got.code, 2) << exe << " " << r.environment;
            // Compared as a whole, so a single additional line on standard error, from a library
            // for instance, makes the test fail.
            EXPECT_EQ(got.err, std::string(exe) + ": " + r.said) << r.environment;
            EXPECT_EQ(got.out, "") << r.environment;
        }
    }
}
