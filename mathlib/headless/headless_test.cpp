// The scripted host: key scripts, the end of the keys, tones and dump files.
#include "headless.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"
#include "platform/screen/graph.h"
#include "platform/media/png.h"
#include "platform/print/printer.h"
#include "scriptedrun.h"
#include "testing.h"

using namespace mw;

namespace {

// Keeps just the code of each parsed key, so that expected results can be written as plain
// numbers; whatever else a scriptkey carries is not compared.
std::vector<int> codes(const std::string& script) {
    std::vector<int> out;
    for (const scriptkey& k : parsekeys(script)) out.push_back(k.code);
    return out;
}

}  // namespace

TEST(Keyscript, CharactersNamedKeysAndCodes) {
    struct row {
        const char* script;
        std::vector<int> codes;
    };
    // One script character can give one code or several. "\n" and "\r\n" each give a single 13, a
    // UTF-8 letter gives its one CP437 code (ä is 132), and a cursor or function key gives 0 and
    // then its scan code, so {f10} becomes 0, 68. Braces that name no key stay text: {#256} lies
    // above the byte range and comes out as its six characters.
    const row rows[] = {
        {"a\n", {'a', 13}},
        {"x\r\ny", {'x', 13, 'y'}},
        {"ä ß╝", {132, ' ', 225, 188}},
        {"{enter}{bs}{esc}{tab}", {13, 8, 27, 9}},
        {"{up}{down}{left}{right}", {0, 72, 0, 80, 0, 75, 0, 77}},
        {"{home}{end}{pgup}{pgdn}{ins}{del}", {0, 71, 0, 79, 0, 73, 0, 81, 0, 82, 0, 83}},
        {"{f1}{f10}", {0, 59, 0, 68}},
        {"{#0}{#255}{#65}", {0, 255, 65}},
        {"{{x}", {'{', 'x', '}'}},
        {"{nonsense}", {'{', 'n', 'o', 'n', 's', 'e', 'n', 's', 'e', '}'}},
        {"{#256}", {'{', '#', '2', '5', '6', '}'}},
    };
    for (const row& r : rows) EXPECT_EQ(codes(r.script), r.codes) << r.script;
}

// The idle count is used up by KeyPressed: with {idle 3} it answers false three times and true on
// the fourth call. The {idle 2} before b has no effect, because nothing polls between the two
// ReadKey calls.
TEST(Keyscript, IdleHidesTheNextKeyFromKeyPressedOnly) {
    headlesshost h("{idle 3}a{idle 2}b");
    EXPECT_EQ(runprogram(h, [] {
        int empty = 0;
        while (!KeyPressed()) ++empty;
        EXPECT_EQ(empty, 3);
        EXPECT_EQ(ReadKey(), 'a');
        EXPECT_EQ(ReadKey(), 'b');  // ReadKey takes a hidden key at once
        return 0;
    }), 0);
    EXPECT_EQ(h.exitcode, 0);
}

// Running out of keys ends the run from inside the platform call, so the lambda's own return value
// is not reached and runprogram gives 3. Reading ends at the first ReadKey without a key, while
// polling is allowed many empty answers first.
TEST(Keyscript, TheRunEndsWhenTheKeysAreUsedUp) {
    headlesshost reading("a");
    EXPECT_EQ(runprogram(reading, [] {
                  ReadKey();
                  ReadKey();
                  return 0;
              }),
              3);
    headlesshost polling;
    long polls = 0;
    EXPECT_EQ(runprogram(polling, [&] {
                  for (;;) {
                      if (KeyPressed()) return 0;
                      ++polls;
                  }
              }),
              3);
    // The counter goes up after a KeyPressed that came back with false. 999999 therefore means
    // that the millionth call did not return.
    EXPECT_EQ(polls, 999999);
}

TEST(Keyscript, ALookFindsEscapeBehindAnyKeysAndTakesItAlone) {
    // looks: the look that finds the Escape (0: none of ten does); rest: the keys left, in order.
    struct row {
        const char* script;
        int looks;
        std::vector<int> rest;
    };
    // In "xy{idle 2}{esc}z" looks 1 and 2 find nothing, look 3 takes the 27, and x, y, z stay in
    // order. Of two Escapes one look takes a single one. {print} leaves one entry with code 0, yet
    // the Escape behind it still counts, unlike the 27 that follows {#0}.
    const row rows[] = {
        {"{esc}", 1, {}},
        {"ab{esc}c", 1, {'a', 'b', 'c'}},
        {"{up}{up}{up}{esc}5\n", 1, {0, 72, 0, 72, 0, 72, '5', 13}},
        {"{esc}{esc}", 1, {27}},
        {"{#0}{#27}x", 0, {0, 27, 'x'}},  // Alt+] arrives as 0 and 27: no Escape
        {"a{print}{esc}", 1, {'a', 0}},
        {"{idle 3}{esc}", 4, {}},
        {"xy{idle 2}{esc}z", 3, {'x', 'y', 'z'}},
        {"x{idle 2}y{esc}", 3, {'x', 'y'}},  // behind a key not yet come nothing has come
        {"abc", 0, {'a', 'b', 'c'}},
    };
    for (const row& r : rows) {
        std::vector<scriptkey> parsed = parsekeys(r.script);
        std::deque<scriptkey> keys(parsed.begin(), parsed.end());
        // Carried from look to look on the same queue, so each script must start with its own
        // zero.
        size_t clean = 0;
        int found = 0;
        // Stops at the first hit, so found holds the number of that look. Ten looks are enough,
        // since the longest idle in the table is 3 and ends at look 4.
        for (int look = 1; look <= 10 && !found; ++look)
            if (takeescapefrom(keys, clean)) found = look;
        EXPECT_EQ(found, r.looks) << r.script;
        std::vector<int> rest;
        for (const scriptkey& k : keys) rest.push_back(k.code);
        EXPECT_EQ(rest, r.rest) << r.script;
    }
}

TEST(Keyscript, KeysTakenBetweenLooksLeaveTheRestAsTyped) {
    // The 0 of an extended key taken alone leaves its scan code, 27, at the front: no Escape.
    headlesshost h("{#0}{#27}a{esc}b");
    std::string got;
    // ReadKey takes the 0, which leaves 27, a, Escape, b. The first look removes the Escape behind
    // the a; the second must not mistake the remaining 27 for another one. The loop then reads 27,
    // a and b.
    EXPECT_EQ(runprogram(h, [&] {
        got += static_cast<char>(ReadKey());
        EXPECT_TRUE(takeescape());
        EXPECT_FALSE(takeescape());
        while (got.size() < 4) got += static_cast<char>(ReadKey());
        return 0;
    }), 0);
    // The literal is split because "\x1bab" would read a and b as further hex digits, and the
    // length is given because the text starts with a zero byte.
    EXPECT_EQ(got, std::string("\0\x1b" "ab", 4));
}

TEST(Keyscript, ALookWithTheKeysUsedUpEndsTheRunWithCodeThree) {
    headlesshost none;
    long looks = 0;
    EXPECT_EQ(runprogram(none,
                         [&] {
                             for (;; ++looks)
                                 if (takeescape()) return 0;
                         }),
              3);
    // The count goes up after a look that returned, so 0 shows that the very first look ended the
    // run.
    EXPECT_EQ(looks, 0);
    // Keys that are no Escape keep the work going; once they are taken the next look ends it.
    headlesshost waiting("x");
    looks = 0;
    EXPECT_EQ(runprogram(waiting,
                         [&] {
                             // The waiting x keeps 5000 looks from ending the run. Once ReadKey
                             // has taken it, the next takeescape does not return, which is why the
                             // result is 3 and not the 0 below it.
                             for (; looks < 5000; ++looks)
                                 if (takeescape()) return 1;
                             EXPECT_EQ(ReadKey(), 'x');
                             takeescape();
                             return 0;
                         }),
              3);
    EXPECT_EQ(looks, 5000);
}

TEST(Headless, TheTranscriptKeepsItsNewestPartBehindAMarkerLine) {
    headlesshost h;
    // A small limit, so that the 3000 lines, 52890 bytes in UTF-8, overrun it many times.
    h.transcriptlimit = 4096;
    std::string written;
    EXPECT_EQ(runprogram(h, [&] {
        for (int i = 0; i < 3000; ++i) {
            std::string line = "Zeile " + std::to_string(i) + " äöü";
            WriteLn(utf8tocp437(line));
            // Collected in UTF-8 although WriteLn is given CP437, because the transcript and its
            // count of dropped bytes are compared as UTF-8.
            written += line + "\n";
        }
        return 0;
    }), 0);
    const std::string& t = h.transcript;
    EXPECT_LE(t.size(), 4096u);
    EXPECT_GE(t.size(), 1024u);
    // Has to hold before the number is parsed: std::stol throws when no digits follow.
    ASSERT_EQ(t.substr(0, 5), "[... ");
    const size_t markerend = t.find('\n') + 1;
    // Reads the digits after the five characters "[... " and stops at the blank behind them.
    long dropped = std::stol(t.substr(5));
    EXPECT_EQ(t.substr(0, markerend), "[... " + std::to_string(dropped) + " bytes of earlier output left out ...]\n");
    // What is kept is the end of what was written, from a line start on.
    EXPECT_EQ(static_cast<size_t>(dropped) + t.size() - markerend, written.size());
    EXPECT_EQ(written.substr(static_cast<size_t>(dropped)), t.substr(markerend));
    // The last dropped byte is a line end, so the kept part starts with a whole line and no
    // two-byte umlaut is cut in half.
    EXPECT_EQ(written[static_cast<size_t>(dropped) - 1], '\n');
    EXPECT_NE(h.screentext().find("Zeile 2999 äöü"), std::string::npos);
}

// A tone's length is the sum of the delays while it sounds, not the time that really passes. 880
// Hz gets 5 + 5 = 10 ms and is closed by the end of the program; 440 Hz gets the 30 ms up to the
// next Sound.
TEST(Headless, TonesLastInDelayTime) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        Sound(220);
        Delay(200);
        NoSound();
        Sound(440);
        Delay(30);
        Sound(880);  // a new tone ends the one before
        Delay(5);
        Delay(5);
        return 0;  // still sounding at the end
    }), 0);
    // Asserted rather than expected, because the lines below index the list.
    ASSERT_EQ(h.tones.size(), 3u);
    EXPECT_EQ(h.tones[0].hz, 220);
    EXPECT_EQ(h.tones[0].ms, 200);
    EXPECT_EQ(h.tones[1].ms, 30);
    EXPECT_EQ(h.tones[2].hz, 880);
    EXPECT_EQ(h.tones[2].ms, 10);
}

TEST(Headless, PrinterTextAndBytesArriveInOrder) {
    headlesshost h;
    EXPECT_EQ(runprogram(h, [] {
        LstWriteLn("Zeile");
        ParallelOut(27);
        ParallelOut(0);
        LstWrite("ä"_cp);
        return 0;
    }), 0);
    // The length 9 counts "Zeile", CR, LF, 27 and the zero byte, at which a plain C string would
    // end. The ä follows as its CP437 byte 0x84.
    EXPECT_EQ(h.printer, std::string("Zeile\r\n\x1b\0", 9) + "\x84");
}

TEST(Headless, DumpFilesOfARunThroughTheBinary) {
    auto r = runbinary(PLATFORMDEMO_BIN, "Größe\n");
    EXPECT_EQ(r.exitcode, 0);
    EXPECT_EQ(r.transcript, "\fBitte Taste: Größe\nfertig\n");
    // Closing graphics cleared the text screen.
    EXPECT_EQ(r.screen, "fertig\n" + std::string(24, '\n'));
    EXPECT_EQ(r.sound, "440 250\n");
    EXPECT_EQ(r.printer, "Bild\r\n\x01\x02");
    ASSERT_EQ(r.picturecount, 1);
    pngimage img;
    ASSERT_TRUE(readpng(r.dir + "/picture-001.png", img));
    EXPECT_EQ(img.width, 640);
    EXPECT_EQ(img.height, 480);
    ASSERT_EQ(img.palette.size(), 16u);
    // Entry 0 shows the background colour given to SetBkColor (blue); the others are the standard colours.
    EXPECT_EQ(img.palette[0].b, 0xAA);
    EXPECT_EQ(img.palette[0].r, 0);
    EXPECT_EQ(img.palette[14].r, 0xFF);
    // Pixels lie row by row, 640 to a row, so this is column 20 of row 10. They hold palette
    // indices: the background pixel below stays 0 although entry 0 now shows blue.
    EXPECT_EQ(img.pixels[10 * 640 + 20], 14);
    EXPECT_EQ(img.pixels[0], 0);
}

// An ordinary open of a pipe without a writer blocks, and reading /dev/zero meets no end, so these
// paths have to be turned down before they are read as a script. The empty transcript shows that
// the program wrote nothing first.
TEST(Headless, AKeyScriptThatIsNoRegularFileEndsTheRunAtOnce) {
    mw::testing::tempdir d;
    const std::string fifo = d.path + "/rohr";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A device that never ends, a pipe nobody writes to, a directory, nothing at all.
    for (const std::string& keys : {std::string("/dev/zero"), fifo, d.path, d.path + "/fehlt"}) {
        auto r = runbinary(PLATFORMDEMO_BIN, "", {"MW_KEYS=" + keys});
        EXPECT_EQ(r.exitcode, 1) << keys;
        EXPECT_EQ(r.transcript, "") << keys;
    }
}

// Each script is checked twice: by parsekeys alone, which names the offending event, and through
// the binary, which must print that event and end with 1. An event counts as mistyped when numbers
// are missing, are not numbers, or lie off the screen. Unknown names such as {foo} or {clicks 1}
// are no pointer events and leave the script usable.
TEST(Headless, AMistypedPointerEventMakesTheKeyScriptUnusable) {
    struct slip {
        const char* script;
        const char* form;  // as the message names it; empty: the script is usable
    };
    for (const slip& c : std::initializer_list<slip>{
             {"a{click 1}b", "{click 1}"},
             {"{drag a b}", "{drag a b}"},
             {"{click 99999 -5}", "{click 99999 -5}"},
             {"{rclick 2000 10}", "{rclick 2000 10}"},
             {"{press 10 10}{move 10}{release 10 10}", "{move 10}"},
             {"{release}", "{release}"},
             {"{hint x}", "{hint x}"},
             {"{foo}{clicks 1}{click 700 500}{hint 1002}x", ""},
         }) {
        std::string unusable;
        parsekeys(c.script, &unusable);
        EXPECT_EQ(unusable, c.form) << c.script;
        // A usable script has no message to compare, so the binary is not started for it.
        if (!*c.form) continue;
        mw::testing::tempdir d;
        const std::string keys = d.path + "/keys.txt", err = d.path + "/err.txt";
        std::ofstream(keys) << c.script;
        // The callback puts the file in place of descriptor 2, so the program's message can be
        // read back after the run.
        auto r = runbinary(PLATFORMDEMO_BIN, "", {"MW_KEYS=" + keys}, [&](const std::string&) {
            int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
        });
        EXPECT_EQ(r.exitcode, 1) << c.script;
        EXPECT_EQ(r.transcript, "") << c.script;
        std::ifstream in(err);
        std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(said, "Das Tastenskript " + keys + " ist unbrauchbar: " + c.form +
                            " ist kein Zeigerereignis auf dem Bildschirm.\n");
    }
    // Typed as text where nobody asks.
    std::vector<scriptkey> k = parsekeys("{foo}");
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(k[0].code, '{');
}

// The 1000 bytes must still be collected in memory when the file behind them cannot be opened, and
// the program's own code 0 must come through.
TEST(Headless, PrinterDestinationThatCannotBeWrittenDoesNotStopTheProgram) {
    headlesshost h;
    h.printerpath = "/nonexistent-dir/printer";
    int code = runprogram(h, [] {
        for (int i = 0; i < 1000; ++i) ParallelOut(0x55);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(h.printer.size(), 1000u);
}

TEST(Headless, DumpDirectoryIsMadeWhenMissing) {
    const auto dir = std::filesystem::temp_directory_path() / ("mwdump-" + std::to_string(getpid())) / "neu";
    // Removes the parent as well, so that two folder levels are missing and both have to be made.
    // The process id in the name keeps test programs running side by side apart.
    std::filesystem::remove_all(dir.parent_path());
    headlesshost h;
    h.dumpdir = dir.string();
    EXPECT_EQ(runprogram(h, [] {
        WriteLn("da");
        return 0;
    }), 0);
    std::ifstream in(dir / "transcript.txt");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "da");
    std::filesystem::remove_all(dir.parent_path());
}

TEST(Headless, AnExceptionEndsTheRunWithItsDumpsAndCodeOne) {
    const auto dir = std::filesystem::temp_directory_path() / ("mwthrow-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    headlesshost h;
    h.dumpdir = dir.string();
    // The return type is spelled out because the body has no return statement and would otherwise
    // be deduced as void.
    int code = runprogram(h, []() -> int {
        WriteLn("vorher");
        throw std::runtime_error("kaputt");
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(h.exitcode, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "transcript.txt"));
    std::filesystem::remove_all(dir);
}

TEST(Headless, AFilmTakesTheScreenAtEachDelayAndKeyWait) {
    mw::testing::tempdir dir;
    // The a ends the first key wait and the b the one in text mode. The c stays hidden for 1200
    // polls, and {left} is read as two bytes, 0 and 75.
    headlesshost h("ab{idle 1200}c{left}");
    h.filmpath = dir.path + "/film.gif";
    int code = runprogram(h, [] {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        for (int i = 0; i < 5; ++i) {
            // Each step draws a line of its own, so each of the five delays finds a changed
            // picture and gets its own frame.
            Line(0, i * 10, 100, i * 10);
            Delay(100);
        }
        Delay(300);  // nothing new: the last step is shown longer
        ReadKey();   // a still of a second
        RestoreCrtMode();
        WriteLn("Zwischentext");  // no part of the film
        ReadKey();
        SetGraphMode(VGAHi);
        Circle(320, 240, 50);
        while (!KeyPressed()) {  // long enough to be a wait: a still
        }
        ReadKey();  // seen coming: no wait
        ReadKey();  // a still
        ReadKey();  // the second byte of the cursor key: no wait
        Bar(0, 0, 9, 9);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(h.notices.empty());
    mw::testing::film got = mw::testing::readfilm(h.filmpath);
    ASSERT_TRUE(got.read) << got.error;
    // In hundredths of a second the fifth frame is 10 for its delay, 30 for the pause and 100 for
    // the still, together 140. The circle stands for 100 while polling and 100 at the cursor key,
    // together 200.
    std::vector<int> times;
    for (const auto& f : got.frames) times.push_back(f.centiseconds);
    // Four steps, the fifth with its pause and the still; the circle's two
    // stills; the bar the run ended with, at the shortest time.
    EXPECT_EQ(times, (std::vector<int>{10, 10, 10, 10, 140, 200, 2}));
    ASSERT_FALSE(h.pictures.empty());
    EXPECT_EQ(got.frames.back().screen.pixels, h.pictures.back().pixels);
}

TEST(Headless, AFilmThatCannotBeWrittenIsSaidOnceAndTheProgramGoesOn) {
    mw::testing::tempdir dir;
    headlesshost h("x");
    // No folder can be made under /proc, so the film fails whatever rights the test runs with.
    h.filmpath = "/proc/mw-film/film.gif";
    int code = runprogram(h, [] {
        int driver = VGA, mode = VGAHi;
        InitGraph(driver, mode, "");
        for (int i = 0; i < 3; ++i) {
            Line(0, i, 100, i);
            Delay(100);
        }
        ReadKey();
        return 4;
    });
    EXPECT_EQ(code, 4);
    // Three delays and a key wait each give the film a reason to write, yet there is a single
    // notice. The picture of the page left open at the end is kept all the same.
    EXPECT_EQ(h.notices, std::vector<std::string>{"Film nicht gespeichert: /proc/mw-film/film.gif"});
    EXPECT_EQ(h.pictures.size(), 1u);
}

// The signal is raised inside the run, and the endless body shows that a later platform call,
// PutPixel or KeyPressed, ends it. The exit code follows the shell's custom of 128 plus the
// signal: 143 for SIGTERM, 130 for SIGINT.
TEST(Headless, SIGTERMAndSIGINTEndTheRunWithItsFiles) {
    endonsignals();
    // A long drawing that never looks at the keyboard, and a loop that only polls it.
    const std::pair<int, std::function<void()>> cases[] = {
        {SIGTERM, [] { for (long i = 0;; ++i) PutPixel(static_cast<int>(i % 640), 0, 15); }},
        {SIGINT, [] { while (!KeyPressed()) {} }},
    };
    for (const auto& [sig, body] : cases) {
        mw::testing::tempdir dump;
        // The huge idle count hides the x, so the polling loop is not left because of a key.
        headlesshost h("{idle 999999999}x");
        // Both outputs go to one folder, so the list of names below covers dumps and printed pages
        // together.
        h.dumpdir = h.printdir = dump.path;
        // The init-captures copy sig and body, as structured bindings cannot be captured directly
        // before C++20.
        int code = runprogram(h, [&, sig = sig, body = body] {
            int driver = VGA, mode = VGAHi;
            InitGraph(driver, mode, "");
            LstWriteLn("vorher");
            WriteLn("läuft"_cp);
            raise(sig);
            body();
            return 0;
        });
        EXPECT_EQ(code, 128 + sig);
        EXPECT_EQ(dump.file("transcript.txt"), "läuft\n");
        EXPECT_EQ(dump.file("printer.bin"), "vorher\r\n");
        EXPECT_EQ(dump.names(), (std::vector<std::string>{"druck-001.pdf", "druck-001.txt", "picture-001.png",
                                                          "printer.bin", "screen.txt", "sound.txt", "transcript.txt"}));
    }
    // Handlers belong to the whole process, so the defaults are put back for the tests that
    // follow.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}

TEST(Headless, AComputationThatNeverLooksAtThePlatformStillEndsOnSIGTERM) {
    // The expected end is the death of the process by the signal, which would take the test
    // program along, so it happens in a child.
    pid_t child = fork();
    if (child == 0) {
        endonsignals();
        headlesshost h;
        EXPECT_EQ(runprogram(h, [] {
            raise(SIGTERM);
            // Volatile makes every step a visible effect, so the compiler may not drop the endless
            // loop.
            volatile unsigned long spins = 0;
            for (;;) spins = spins + 1;
            return 0;
        }), 0);
        // Reached only if the run came back after all; the parent then sees a normal exit and
        // fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

namespace {

struct commandrun {
    // Stays -1 when the fork or the wait fails or a signal killed the child, which matches none of
    // the expected codes.
    int exitcode = -1;
    std::string errors;  // standard error
};

// The test program with arguments and settings; prepare runs in the child
// just before it starts (to redirect or close its output), given a folder of
// the run's own, and _exits with 77 where the case cannot be made here.
commandrun rundemo(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                   const std::function<void(const std::string&)>& prepare) {
    mw::testing::tempdir dir;
    commandrun r;
    const std::string errors = dir.path + "/stderr";
    pid_t pid = fork();
    if (pid == 0) {
        // The change of folder makes relative names such as keys.txt and dump land in the run's
        // own folder.
        if (chdir(dir.path.c_str()) != 0 || !freopen("/dev/null", "r", stdin) || !freopen(errors.c_str(), "w", stderr))
            _exit(127);
        // A value inherited from the caller must not choose the host; the settings added next
        // decide.
        unsetenv("MW_HOST");
        // putenv stores the pointer and not a copy, so the strings have to live until execv, as
        // the caller's vector does.
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        if (prepare) prepare(dir.path);
        std::vector<char*> argv{const_cast<char*>(PLATFORMDEMO_BIN)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(PLATFORMDEMO_BIN, argv.data());
        // execv returns only when it failed.
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.exitcode = WEXITSTATUS(status);
    r.errors = dir.file("stderr");
    // A sanitizer build adds its report of the suppressions used: not the program's own words.
    if (size_t at = r.errors.find("-----------------------------------------------------\nSuppressions used:");
        at != std::string::npos)
        r.errors.erase(at);
    return r;
}

// A folder on a file system that takes no writes, in a user and mount
// namespace of the child's own: no root needed, where the system allows them.
void readonlyfolder(const std::string& dir, const std::string& name) {
    // Both ids are read before unshare, since in the new namespace they are unmapped until the
    // maps below are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    const std::string folder = dir + "/" + name;
    if (mkdir(folder.c_str(), 0755) != 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
    // The kernel lets an unprivileged process write gid_map only after setgroups has been denied,
    // so this comes first.
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    if (mount("none", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") != 0) _exit(77);
}

}  // namespace

TEST(Hostexit, AnAnswerOrADumpThatIsLostIsAFailedRun) {
    const std::string run = "MW_HOST=headless", keys = "MW_KEYS=keys.txt";
    auto keysfile = [](const std::string& dir) { std::ofstream(dir + "/keys.txt") << "x\n"; };
    struct row {
        const char* what;
        std::vector<std::string> args, environment;
        std::function<void(const std::string&)> prepare;
        int exitcode;
        std::string said;  // on standard error
    };
    // An empty last field demands that standard error stays empty; otherwise the text need only
    // occur in it. The prepare step changes descriptors or files before execv, and the program
    // inherits them.
    const row rows[] = {
        {"--help", {"--help"}, {}, [](const std::string&) { (void)!freopen("/dev/null", "w", stdout); }, 0, ""},
        {"--help into a full disk", {"--help"}, {},
         [](const std::string&) { (void)!freopen("/dev/full", "w", stdout); }, 1, "platformdemo: Schreibfehler: No space left on device\n"},
        {"--version into a full disk", {"--version"}, {},
         [](const std::string&) { (void)!freopen("/dev/full", "w", stdout); }, 1, "platformdemo: Schreibfehler: No space left on device\n"},
        {"--help with its output closed", {"--help"}, {}, [](const std::string&) { ::close(1); }, 1,
         "platformdemo: Schreibfehler: Bad file descriptor\n"},
        {"a dump", {}, {run, keys, "MW_DUMP=dump"}, keysfile, 0, ""},
        {"a dump folder that is a file", {}, {run, keys, "MW_DUMP=dump"},
         [&](const std::string& d) {
             keysfile(d);
             std::ofstream(d + "/dump") << "x";
         },
         1, "konnten nicht alle geschrieben werden"},
        {"a dump folder that is a pipe", {}, {run, keys, "MW_DUMP=dump"},
         [&](const std::string& d) {
             keysfile(d);
             // 126 marks a failed preparation as a failed case, apart from 77, which skips it.
             if (mkfifo((d + "/dump").c_str(), 0600) != 0) _exit(126);
         },
         1, "konnten nicht alle geschrieben werden"},
        {"a dump folder on a read-only file system", {}, {run, keys, "MW_DUMP=dump"},
         [&](const std::string& d) {
             keysfile(d);
             readonlyfolder(d, "dump");
         },
         1, "konnten nicht alle geschrieben werden"},
        {"a key script far too large", {}, {run, keys, "MW_DUMP=dump"},
         [](const std::string& d) {
             if (truncate((d + "/keys.txt").c_str(), 0) != 0 && errno != ENOENT) _exit(126);
             std::ofstream(d + "/keys.txt");
             // Stretches the empty file to one byte above the limit without writing its contents.
             if (truncate((d + "/keys.txt").c_str(), keyscriptlimit + 1) != 0) _exit(126);
         },
         1, "ist größer als 16 MB"},
    };
    for (const row& r : rows) {
        commandrun got = rundemo(r.args, r.environment, r.prepare);
        // Skips just this row where the system refuses the namespace; the others still run.
        if (got.exitcode == 77) {
            std::printf("skipped \"%s\": no user namespace with a mount of its own here\n", r.what);
            continue;
        }
        EXPECT_EQ(got.exitcode, r.exitcode) << r.what << "\n" << got.errors;
        if (r.said.empty())
            EXPECT_EQ(got.errors, "") << r.what;
        else
            EXPECT_NE(got.errors.find(r.said), std::string::npos) << r.what << "\n" << got.errors;
    }
}

TEST(Headless, ASecondSignalWithinASecondIsTheSameRequest) {
    // GNU timeout signals the run and then its process group: one request.
    // A second signal a second or more later still ends the run at once.
    struct row {
        long gapms;
        bool ended;  // by the signal itself, without its files
    };
    // With no gap the second signal is ignored and the run ends in order with 143. After 1200 ms
    // it kills the process, so the parent sees a signal and no exit code.
    for (const row r : {row{0, false}, row{1200, true}}) {
        mw::testing::tempdir dump;
        pid_t child = fork();
        if (child == 0) {
            endonsignals();
            headlesshost h("{idle 999999999}x");
            h.dumpdir = dump.path;
            _exit(runprogram(h, [&] {
                int driver = VGA, mode = VGAHi;
                InitGraph(driver, mode, "");
                WriteLn("läuft"_cp);
                raise(SIGTERM);
                const auto start = std::chrono::steady_clock::now();
                // Waits on the clock without calling the platform, because a platform call here
                // could end the run before the second signal is raised.
                while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(r.gapms)) {
                }
                raise(SIGTERM);
                for (long i = 0;; ++i) PutPixel(static_cast<int>(i % 640), 0, 15);
                return 0;
            }));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (r.ended) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << r.gapms;
            continue;
        }
        ASSERT_TRUE(WIFEXITED(status)) << r.gapms;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
        EXPECT_EQ(dump.file("transcript.txt"), "läuft\n");
    }
}

// Both passes expect pictures and printer in memory to stay empty. They differ on disk: with a
// dump, each picture must exist right after its CloseGraph, while the program is still running.
TEST(Headless, AScriptedRunKeepsOnlyWhatItWrites) {
    // Without a dump nothing of the pages left or of the printer bytes is kept;
    // with one each page is in its file as soon as it is left.
    for (bool dumped : {false, true}) {
        mw::testing::tempdir dump;
        hostsettings s;
        if (dumped) s.dump = dump.path;
        std::optional<headlesshost> h = headlesshost::fromsettings(s);
        ASSERT_TRUE(h);
        std::vector<bool> filed;
        int code = runprogram(*h, [&] {
            for (int i = 0; i < 3; ++i) {
                int driver = VGA, mode = VGAHi;
                InitGraph(driver, mode, "");
                PutPixel(i, i, 15);
                LstWriteLn("Seite " + std::to_string(i));
                CloseGraph();
                // Checked inside the run, since a look afterwards could not tell early writing
                // from writing at the end.
                filed.push_back(std::filesystem::exists(dump.path + "/picture-00" + std::to_string(i + 1) + ".png"));
            }
            return 0;
        });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(h->pictures.empty()) << dumped;
        EXPECT_EQ(h->printer, "") << dumped;
        EXPECT_EQ(filed, std::vector<bool>(3, dumped));
        EXPECT_EQ(dump.file("printer.bin"), dumped ? "Seite 0\r\nSeite 1\r\nSeite 2\r\n" : "");
    }
}
