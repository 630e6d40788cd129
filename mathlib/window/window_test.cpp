// The window host on SDL's offscreen driver, so that no display is needed:
// key translation, the picture's placement, the key record, and whole runs
// with pushed events.
#include "window.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "headless/headless.h"
#include "keys.h"
#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"
#include "platform/screen/graph.h"
#include "platform/run/pointer.h"
#include "present.h"
#include "record.h"
#include "testing.h"

using namespace mw;

namespace {

// Only the type and the text are filled, the rest stays zero. SDL_strlcpy cuts the text to the
// event's fixed buffer and ends it with a zero, so a long string would arrive shortened rather
// than overrun it.
SDL_Event textevent(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

// Makes only the press, with no release to follow, and sets the key code and the modifiers but
// leaves the scancode zero. What a test expects of a key can therefore depend on the symbol and
// the modifiers alone.
SDL_Event keyevent(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    return e;
}

// SDL copies the event into its queue, so the address of the parameter is good enough. Pushing
// from another thread is allowed, which the fatal error test relies on.
void push(SDL_Event e) { SDL_PushEvent(&e); }

// Every run of the window in these tests is offscreen and silent, whatever
// the environment of the test says.
int runoffscreen(const programfn& program, const hostsettings& settings = {}) {
    // SDL reads both variables when it starts its video and audio, so they must be set before
    // runwindow; the last argument 1 replaces a value that is already there.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return runwindow(programinfo{.name = "window_test", .rounding = halfrounding::toeven}, settings, program);
}

}  // namespace

TEST(Windowkeys, EventsBecomeCodePage437Bytes) {
    struct row {
        SDL_Event event;
        std::string bytes;
        keyinput::command what;
    };
    // The inputs are UTF-8, the expected bytes code page 437. An extended key is a zero followed
    // by its scan code, and those rows give std::string a length because the plain constructor
    // would stop at the zero and expect nothing.
    const row rows[] = {
        {textevent("äöüÄÖÜß"), "\x84\x94\x81\x8e\x99\x9a\xe1", keyinput::none},
        {textevent("a1{"), "a1{", keyinput::none},
        {textevent("€"), "", keyinput::none},  // no such character in code page 437
        {keyevent(SDLK_RETURN), "\r", keyinput::none},
        {keyevent(SDLK_KP_ENTER), "\r", keyinput::none},
        {keyevent(SDLK_BACKSPACE), "\b", keyinput::none},
        {keyevent(SDLK_ESCAPE), "\x1b", keyinput::none},
        {keyevent(SDLK_TAB), "\t", keyinput::none},
        {keyevent(SDLK_UP), std::string("\0\x48", 2), keyinput::none},
        {keyevent(SDLK_DELETE), std::string("\0\x53", 2), keyinput::none},
        {keyevent(SDLK_F1), std::string("\0\x3b", 2), keyinput::none},
        {keyevent(SDLK_F10), std::string("\0\x44", 2), keyinput::none},
        // The keypad without Num Lock moves the cursor; with it, its digit comes as text.
        {keyevent(SDLK_KP_6), std::string("\0\x4d", 2), keyinput::none},
        {keyevent(SDLK_KP_7), std::string("\0\x47", 2), keyinput::none},
        {keyevent(SDLK_KP_PERIOD), std::string("\0\x53", 2), keyinput::none},
        {keyevent(SDLK_KP_6, KMOD_NUM), "", keyinput::none},
        {keyevent(SDLK_KP_5), "", keyinput::none},
        // A letter's key press types nothing: its character comes as text.
        {keyevent(SDLK_a), "", keyinput::none},
        {keyevent(SDLK_F11), "", keyinput::fullscreen},
        {keyevent(SDLK_PRINTSCREEN), "", keyinput::print},
        {keyevent(SDLK_PRINTSCREEN, KMOD_LSHIFT), "", keyinput::print},
        {keyevent(SDLK_F9, KMOD_LSHIFT | KMOD_LALT), "", keyinput::screenshot},
        {keyevent(SDLK_F9), std::string("\0\x43", 2), keyinput::none},  // F9 alone is the program's
        {keyevent(SDLK_F10, KMOD_RSHIFT | KMOD_LALT), "", keyinput::film},
        {keyevent(SDLK_F10, KMOD_LALT), std::string("\0\x44", 2), keyinput::none},
    };
    // The loop variable is a reference into the table, so its address minus the table's start is
    // the row number that a failure prints.
    for (const row& r : rows) {
        keyinput k = translatekey(r.event);
        EXPECT_EQ(k.bytes, r.bytes) << &r - rows;
        EXPECT_EQ(k.what, r.what) << &r - rows;
    }
}

TEST(Windowplacement, FillsTheWindowWithItsShapeAndTheLargestWholeFactor) {
    struct row {
        int windoww, windowh, picturew, pictureh;
        placement want;  // x, y, w, h, factor
    };
    // In 1366x768 the height is the limit: 768 * 4 / 3 = 1024 wide, which leaves (1366 - 1024) / 2
    // = 171 on the left. The factor is the whole part of the smaller scale, 1024 / 640 = 1.6, so
    // 1; it stays 1 even where the picture has to shrink, as in 320x240.
    const row rows[] = {
        {1920, 1080, 640, 480, {240, 0, 1440, 1080, 2}},
        {1366, 768, 640, 480, {171, 0, 1024, 768, 1}},
        {1024, 768, 640, 480, {0, 0, 1024, 768, 1}},
        {800, 600, 640, 480, {0, 0, 800, 600, 1}},
        {1280, 960, 640, 480, {0, 0, 1280, 960, 2}},  // a whole factor stays exact
        {640, 480, 640, 480, {0, 0, 640, 480, 1}},
        // The 350-line pages as tall as a 480-line picture.
        {1920, 1080, 640, 350, {240, 0, 1440, 1080, 2}},
        {1366, 768, 640, 350, {171, 0, 1024, 768, 1}},
        {1024, 768, 640, 350, {0, 0, 1024, 768, 1}},
        {800, 600, 640, 350, {0, 0, 800, 600, 1}},
        {1280, 960, 640, 350, {0, 0, 1280, 960, 2}},
        // A window smaller than the picture, and one far wider than high.
        {320, 240, 640, 480, {0, 0, 320, 240, 1}},
        {3000, 480, 640, 350, {1180, 0, 640, 480, 1}},
    };
    for (const row& r : rows) {
        // The last argument true asks for the 4:3 shape whatever the picture's line count, so
        // 640x350 lands in the same rectangle as 640x480; the text screen below passes false.
        placement p = placepicture(r.windoww, r.windowh, r.picturew, r.pictureh, true);
        std::string at = std::to_string(r.windoww) + "x" + std::to_string(r.windowh) + " " +
                         std::to_string(r.pictureh);
        EXPECT_EQ(p.x, r.want.x) << at;
        EXPECT_EQ(p.y, r.want.y) << at;
        EXPECT_EQ(p.w, r.want.w) << at;
        EXPECT_EQ(p.h, r.want.h) << at;
        EXPECT_EQ(p.factor, r.want.factor) << at;
        // The shown shape is 4:3 to the pixel.
        EXPECT_LE(std::abs(p.w * 3 - p.h * 4), 4) << at;
    }
    // 1280x960 is exactly twice 640x480, while 1366x768 scales by 1.6 and so cannot be exact.
    EXPECT_TRUE(placepicture(1280, 960, 640, 480, true).exact());
    EXPECT_FALSE(placepicture(1366, 768, 640, 480, true).exact());
    // The text screen keeps its square pixels: 640x400 twice in 1280x960.
    placement text = placepicture(1280, 960, 640, 400, false);
    EXPECT_EQ(text.w, 1280);
    EXPECT_EQ(text.h, 800);
    EXPECT_EQ(text.y, 80);
    EXPECT_TRUE(text.exact());
}

TEST(Windowrecord, TheKeysTakenReplayAsTheyCame) {
    keyscriptwriter w;
    std::string script;
    // The casts make the whole list int, the type of a key code. The byte 0x84 has to come out as
    // the UTF-8 letter ä, 13 as a line break, and the brace doubled, because a single one opens a
    // name such as {up}.
    for (int k : {int('a'), 0x84, int('{'), 13}) script += w.took(k);
    // Empty polls produce no text of their own here; they are counted and written as one {idle 7}
    // in front of the next key.
    for (int i = 0; i < 7; ++i) w.emptypoll();
    // An extended key comes as two codes. The zero cannot be written until the next code is known,
    // since 0 and 72 together become {up}, whereas 0 and 99 become {#0}{#99}.
    script += w.took(0);
    script += w.took(72);
    script += w.took(printkey);
    for (int i = 0; i < 2; ++i) w.emptypoll();
    script += w.took(printkey);
    for (int k : {27, 9, 8, 1, 0}) script += w.took(k);
    script += w.took(99);  // an extended key without a name
    // This zero has no successor, so end() has to write it as {#0}; without that call the last
    // code of a session would be lost.
    script += w.took(0);
    script += w.end();
    EXPECT_EQ(script, "aä{{\n{idle 7}{up}{print}{idle 2}{print}{esc}{tab}{bs}{#1}{#0}{#99}{#0}");

    struct want {
        int code;
        long idle;
        bool print;
    };
    // The idle count belongs to the first code after the pause: for {idle 7}{up} the zero carries
    // 7 and the 72 carries 0. A print key has code 0 as well, and only its flag tells it from the
    // start of an extended key.
    const want keys[] = {{'a', 0, false}, {0x84, 0, false}, {'{', 0, false}, {13, 0, false}, {0, 7, false},
                         {72, 0, false},  {0, 0, true},     {0, 2, true},     {27, 0, false}, {9, 0, false},
                         {8, 0, false},   {1, 0, false},    {0, 0, false},    {99, 0, false}, {0, 0, false}};
    std::vector<scriptkey> parsed = parsekeys(script);
    // Stops the test on a wrong length, because the loop below runs over the parsed keys and would
    // otherwise read past the end of the table.
    ASSERT_EQ(parsed.size(), std::size(keys));
    for (size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i].code, keys[i].code) << i;
        EXPECT_EQ(parsed[i].idle, keys[i].idle) << i;
        EXPECT_EQ(parsed[i].print, keys[i].print) << i;
    }
}

TEST(Windowrecord, ATargetThatIsNoRegularFileIsRefusedWithoutWaiting) {
    mw::testing::tempdir dir;
    const std::string fifo = dir.path + "/rohr", file = dir.path + "/tasten.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path + "/ordner");
    std::ofstream(dir.path + "/alt.txt") << "alte Tasten";
    // The link's target is relative and resolves against the link's own folder. The old text
    // behind it must be replaced, not appended to, since the last row expects exactly "a" and a
    // line break there.
    std::filesystem::create_symlink("alt.txt", dir.path + "/verweis");
    struct row {
        std::string path;
        bool reader;         // someone reads the pipe
        bool recorded;       // the keys go to the file
        std::string target;  // the file that receives them
    };
    const row rows[] = {
        {fifo, false, false, ""},
        {fifo, true, false, ""},
        {"/dev/null", false, false, ""},
        {dir.path + "/ordner", false, false, ""},
        {file, false, true, file},
        {dir.path + "/verweis", false, true, dir.path + "/alt.txt"},
    };
    for (const row& r : rows) {
        // The test itself is the pipe's reader.
        int reader = r.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        // The recorder runs in a child process because opening a pipe for writing can block until
        // somebody reads it. A blocked child is killed by the alarm's signal, so WIFEXITED is
        // false below and the test itself does not hang.
        pid_t child = fork();
        if (child == 0) {
            alarm(5);  // a record that waits for a reader ends here
            keyrecorder k(r.path);
            k.took('a');
            k.took(13);
            // _exit runs no destructors and flushes no streams, so the file check below also
            // requires that the keys were already written out while the recorder was alive. The
            // exit code carries the answer back: 1 for recording, 0 for refused.
            _exit(k.recording() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << r.path << ": the record waited";
        EXPECT_EQ(WEXITSTATUS(status) == 1, r.recorded) << r.path;
        if (reader >= 0) {
            char got[16];
            // The pipe was opened without blocking, so read returns at once: 0 when no writer is
            // left, or -1. A positive count would mean that key bytes had gone into the pipe.
            EXPECT_LE(::read(reader, got, sizeof got), 0) << "the pipe received keys";
            ::close(reader);
        }
        if (!r.target.empty()) {
            std::ifstream in(r.target);
            EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "a\n") << r.path;
        }
    }
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path + "/verweis"));
}

TEST(Windowhost, PushedKeysArriveAsCodePage437Codes) {
    std::string got;
    int code = runoffscreen([&] {
        // The events are pushed from inside the program because SDL's queue exists only while the
        // window is running.
        push(textevent("äß"));
        push(keyevent(SDLK_KP_ENTER));
        push(keyevent(SDLK_UP));
        push(keyevent(SDLK_F10));
        push(keyevent(SDLK_a));  // its text comes apart
        push(textevent("a"));
        // Eight bytes are due: two letters, Enter, two for Up, two for F10 and one for the a. A
        // byte from the press of the a key itself would shift nothing before it but would leave
        // the last text unread.
        for (int i = 0; i < 8; ++i) got += static_cast<char>(ReadKey());
        return 0;
    });
    EXPECT_EQ(code, 0);
    // The literal is split before the a because a hex escape takes in all hex digits that follow,
    // so "\x44a" would be a single character.
    EXPECT_EQ(got, std::string("\x84\xe1\r\0\x48\0\x44" "a", 8));
}

TEST(Windowhost, ClosingDuringReadKeyEndsWithCodeZero) {
    bool after = false;
    int code = runoffscreen([&] {
        // The quit event is waiting before the read, so ReadKey has to leave the program from
        // inside: the line after it is not reached and the 5 below does not become the exit code.
        push(SDL_Event{SDL_QUIT});
        ReadKey();
        after = true;
        return 5;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(after);
}

TEST(Windowhost, ALookTakesTheEscapeBehindTypedKeysAndClosingEndsTheWork) {
    std::string got;
    int code = runoffscreen([&] {
        push(textevent("ab"));
        push(keyevent(SDLK_UP));
        push(keyevent(SDLK_ESCAPE));
        push(textevent("c"));
        auto start = std::chrono::steady_clock::now();
        // Escape stands behind three other keys, so takeescape has to look past them and leave
        // them in order for the reads below. If it is never found, the limit of five seconds ends
        // the program with 1 instead of looping forever.
        while (!takeescape())
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return 1;
        for (int i = 0; i < 5; ++i) got += static_cast<char>(ReadKey());
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(got, std::string("ab\0\x48" "c", 5));

    // Work that only looks, drawing nothing, still ends when the window is closed.
    bool returned = false;
    auto start = std::chrono::steady_clock::now();
    code = runoffscreen([&] {
        push(SDL_Event{SDL_QUIT});
        // The loop has no exit of its own; only takeescape can end it, by noticing the close and
        // leaving the program.
        for (;;) takeescape();
        returned = true;
        return 5;
    });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(returned);
    // The clock started before the run, so the second covers opening and closing the window as
    // well as noticing the event.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(Windowhost, TheWindowStaysWithItsMessageAfterAFatalError) {
    // The flags are atomic because two threads share them: the helper sets seen, and this thread
    // sets returned once runwindow is back.
    std::atomic<bool> returned{false};
    std::atomic<bool> seen{false};
    std::thread user([&] {
        // Waits until the message is on the screen, then a while more, and
        // only then presses a key.
        for (int i = 0; i < 500 && !seen.load(); ++i) {
            frame f;
            // The helper starts before the window does, so windowframe may return false at first
            // and the loop simply tries again. The text condition keeps it from reading cells
            // while a graphics page is shown.
            if (windowframe(f) && !f.graphics) {
                std::string row;
                // The index is the column alone, so only the top row of the screen is searched.
                for (int c = 0; c < textcols; ++c) row += static_cast<char>(f.text[c].ch);
                if (row.find("BGI Error: Graphics not initialized") != std::string::npos) seen.store(true);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The message has been visible for another 300 ms by now, so a run that did not wait for a
        // key would already have returned. The key is pushed even if the message was never seen,
        // so that the run can end.
        EXPECT_FALSE(returned.load());
        push(keyevent(SDLK_SPACE));
    });
    int code = runoffscreen([] {
        // Drawing without InitGraph before it is the fatal error that this test needs; it gives
        // exit code 1 in place of the program's 0.
        PutPixel(1, 1, 15);
        return 0;
    });
    returned.store(true);
    user.join();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(seen.load());
}

TEST(Windowhost, ThePrintKeyPrintsTheScreenAndTheRecordKeepsTheSession) {
    mw::testing::tempdir dir;
    hostsettings s;
    s.printer = dir.path + "/drucker.prn";
    s.printdir = dir.path;
    s.record = dir.path + "/tasten.txt";
    std::string got;
    int code = runoffscreen(
        [&] {
            ClrScr();
            WriteLn("Hallo");
            // The print key comes before the x, and a single ReadKey must print the screen and
            // still return the x, since the program does not see the print key as a key.
            push(keyevent(SDLK_PRINTSCREEN));
            push(textevent("x"));
            got += static_cast<char>(ReadKey());
            // A key that comes while the program polls.
            int polls = 0;
            // The key is pushed after the third poll that found nothing, and only once because the
            // counter passes 3 a single time. At least three empty polls are therefore recorded
            // before it; more may follow until the event arrives, hence the lower bound on idle
            // below.
            while (!KeyPressed())
                if (++polls == 3) push(keyevent(SDLK_LEFT));
            got += static_cast<char>(ReadKey());
            got += static_cast<char>(ReadKey());
            push(textevent("z"));  // typed ahead, never read
            // Waits until the z has reached the host before the program ends; the record must keep
            // it although no ReadKey took it.
            while (!KeyPressed()) {
            }
            return 0;
        },
        s);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(got, std::string("x\0\x4b", 3));
    std::string printed = dir.file("drucker.prn");
    EXPECT_EQ(printed.substr(0, 7), "Hallo\r\n");
    // One line break for each of the 25 screen rows, blank ones included, although only the first
    // has text.
    EXPECT_EQ(mw::testing::count(printed, "\r\n"), 25);
    EXPECT_EQ(dir.file("druck-001.txt").substr(0, 6), "Hallo\n");

    std::string record = dir.file("tasten.txt");
    std::vector<scriptkey> keys = parsekeys(record);
    ASSERT_EQ(keys.size(), 5u) << record;
    EXPECT_TRUE(keys[0].print);
    EXPECT_EQ(keys[1].code, 'x');
    EXPECT_EQ(keys[2].code, 0);
    // The pause is stored with the zero that begins the Left key, not with its scan code 75 in the
    // next entry.
    EXPECT_GE(keys[2].idle, 3) << record;
    EXPECT_EQ(keys[3].code, 75);
    EXPECT_EQ(keys[4].code, 'z');
}

TEST(Windowhost, ThePrintKeyAloneIsNoKeyForAPollingProgram) {
    mw::testing::tempdir dir;
    hostsettings s;
    s.printer = dir.path + "/drucker.prn";
    s.printdir = dir.path;
    // Both start as true so that the checks below fail if the program never gets as far as asking.
    bool ready = true, pressed = true;
    int code = runoffscreen(
        [&] {
            WriteLn("Hallo");
            push(keyevent(SDLK_PRINTSCREEN));
            // The print key waits in the queue; a drawing that polls must go on.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            // Asks the host directly and then through KeyPressed. Neither may report a key, yet
            // the page must have been printed by the end of the run although the program never
            // calls ReadKey.
            ready = host().keyready();
            pressed = KeyPressed();
            return 0;
        },
        s);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(dir.file("drucker.prn").substr(0, 7), "Hallo\r\n");
}

TEST(Windowhost, ARecordedSessionReplaysWithTheSameRandomNumbers) {
    mw::testing::tempdir dir;
    hostsettings s;
    s.record = dir.path + "/tasten.txt";
    bool inwindow = true;
    std::vector<int> drawn;
    auto program = [&] {
        Randomize();
        // Only the window run has an SDL queue to push into; in the replay the q comes from the
        // recorded script.
        if (inwindow) push(textevent("q"));
        ReadKey();
        for (int i = 0; i < 4; ++i) drawn.push_back(Random(1000000));
        return 0;
    };
    ASSERT_EQ(runoffscreen(program, s), 0);
    std::vector<int> recorded = drawn;
    drawn.clear();
    inwindow = false;
    headlesshost replay(dir.file("tasten.txt"));
    ASSERT_EQ(runprogram(replay, program), 0);
    // The numbers agree only if Randomize gets the same seed in both runs, so this checks the
    // recorded session's default seed as well as its keys.
    EXPECT_EQ(drawn, recorded);
}

TEST(Windowpresent, ABlinkDrawsWhatTheWholeFrameWouldDraw) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The window's own pixels, as the window host draws them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    frame f;
    // Neighbouring cells hold different characters, so a blink that restored the wrong cell would
    // change pixels.
    for (int i = 0; i < textcols * textrows; ++i) f.text[i] = textcell{static_cast<uint8_t>('A' + i % 50), 7};
    f.cursorx = 37, f.cursory = 12;
    // The sizes cover uneven scaling (1366x768 and 1001x703), an exact factor of 2 and the text
    // screen's own size, because rounding at the cursor's edges differs between them.
    for (auto [w, h] : {std::pair{1366, 768}, {1280, 960}, {1001, 703}, {640, 400}}) {
        SDL_Window* win = SDL_CreateWindow("t", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        ASSERT_NE(win, nullptr);
        auto pixels = [&] {
            SDL_Surface* s = SDL_GetWindowSurface(win);
            const auto* p = static_cast<const uint8_t*>(s->pixels);
            // Copies the bytes, since later drawing goes to the same surface. The count is pitch
            // times height, so it includes any padding at the ends of the rows.
            return std::vector<uint8_t>(p, p + static_cast<size_t>(s->pitch) * s->h);
        };
        {
            presenter whole(win);
            // The reference picture is a whole frame without the cursor. Its presenter is gone
            // before the second one is made for the same window.
            whole.present(f, false);
        }
        std::vector<uint8_t> want = pixels();
        presenter blinking(win);
        blinking.present(f, true);
        std::vector<uint8_t> on = pixels();
        // Redraws from the state with the cursor shown to the one without it; the result has to
        // equal the reference byte for byte.
        blinking.blink(f, false);
        EXPECT_NE(on, want) << w << "x" << h;  // the cursor was seen
        std::vector<uint8_t> got = pixels();
        int differ = 0, most = 0, first = -1;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ++differ;
                most = std::max(most, std::abs(got[i] - want[i]));
                if (first < 0) first = static_cast<int>(i);
            }
        // Turns the byte index into a point at four bytes per pixel: in a window 1366 wide, byte
        // 5468 is pixel 1367, which is 1,1.
        EXPECT_EQ(differ, 0) << w << "x" << h << " most " << most << " first " << first / 4 % w << "," << first / 4 / w;
        SDL_DestroyWindow(win);
    }
    SDL_Quit();
}

TEST(Windowhost, PrintsAndPicturesLandInTheUsersFoldersAndTheTitleSaysWhere) {
    mw::testing::tempdir home, here;
    // getenv may return null, which a std::string must not be built from, so an unset HOME is kept
    // as an empty string.
    const std::string oldhome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const std::string oldcwd = std::filesystem::current_path().string();
    setenv("HOME", home.path.c_str(), 1);
    // With these variables gone, the folders have to come from the user-dirs.dirs file under the
    // temporary home. It names one folder through $HOME and the other by its full path, so both
    // forms are tried.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    std::filesystem::create_directories(home.path + "/.config");
    std::ofstream(home.path + "/.config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Schule\"\nXDG_PICTURES_DIR=\"" << home.path
        << "/Fotos\"\n";
    // An empty working directory makes a stray file visible: here.names() must still be empty at
    // the end.
    std::filesystem::current_path(here.path);
    std::vector<std::string> titles;
    auto waitfortitle = [&](const std::string& part) {
        // Polls for about three seconds at most and then stores the title whatever it says, so a
        // missing message shows up as a wrong title below, not as a hang.
        for (int i = 0; i < 300 && windowtitle().find(part) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        titles.push_back(windowtitle());
    };
    int code = runoffscreen([&] {
        WriteLn("Hallo ↑ ↓"_cp);
        push(keyevent(SDLK_PRINTSCREEN));
        push(textevent("x"));
        ReadKey();
        waitfortitle("Gedruckt");
        push(keyevent(SDLK_F9, KMOD_LSHIFT | KMOD_LALT));
        push(textevent("y"));
        ReadKey();
        waitfortitle("Bild");
        return 0;
    });
    // The folder and HOME are put back before the checks and before the temporary folders go away,
    // so later tests do not start in a deleted directory.
    std::filesystem::current_path(oldcwd);
    setenv("HOME", oldhome.c_str(), 1);
    EXPECT_EQ(code, 0);
    const std::string prints = home.path + "/Schule/Mathe-Werkstatt/Ausdrucke";
    // peek gives EOF both for a file that cannot be opened and for an empty one, so this asks for
    // a print with something in it.
    EXPECT_NE(std::ifstream(prints + "/druck-001.txt").peek(), EOF);
    EXPECT_TRUE(std::filesystem::exists(prints + "/druck-001.pdf"));
    EXPECT_TRUE(std::filesystem::exists(home.path + "/Fotos/Mathe-Werkstatt/Bilder/bild-001.png"));
    EXPECT_TRUE(std::filesystem::exists(home.path + "/Fotos/Mathe-Werkstatt/Bilder/bild-001.svg"));
    // No raw printer file, here or anywhere, unless one is asked for.
    EXPECT_TRUE(here.names().empty());
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "window_test – Mathe-Werkstatt – Gedruckt: ~/Schule/Mathe-Werkstatt/Ausdrucke/druck-001.pdf");
    EXPECT_EQ(titles[1], "window_test – Mathe-Werkstatt – Bild gespeichert: ~/Fotos/Mathe-Werkstatt/Bilder/bild-001.png, bild-001.svg");
}

TEST(Windowhost, AFolderWhoseNameIsNoUTF8IsShownWithReplacementCharacters) {
    mw::testing::tempdir home;
    const std::string oldhome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_PICTURES_DIR");
    std::filesystem::create_directories(home.path + "/.config");
    // Latin-1 from an old file server, and a byte that starts no character.
    std::ofstream(home.path + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Klasse 7\xe4 \xff\"\n";
    std::string title;
    int code = runoffscreen([&] {
        push(keyevent(SDLK_F9, KMOD_LSHIFT | KMOD_LALT));
        push(textevent("y"));
        ReadKey();
        for (int i = 0; i < 300 && windowtitle().find("Bild") == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        title = windowtitle();
        return 0;
    });
    setenv("HOME", oldhome.c_str(), 1);
    EXPECT_EQ(code, 0);
    // On disk the folder keeps its raw bytes. Only the title, which SDL takes as UTF-8, gets
    // U+FFFD for each of the two invalid bytes.
    EXPECT_TRUE(std::filesystem::exists(home.path + "/Klasse 7\xe4 \xff/Mathe-Werkstatt/Bilder/bild-001.png"));
    EXPECT_EQ(title, "window_test – Mathe-Werkstatt – Bild gespeichert: ~/Klasse 7\uFFFD \uFFFD/Mathe-Werkstatt/Bilder/bild-001.png, bild-001.svg");
}

namespace {

// The films of Shift+Alt+F10 land in the pictures folder: the test's own
// home's, ~/Fotos, while it runs.
struct pictureshome {
    // The order of the members matters: films is built from home, and oldhome is read before the
    // constructor's body changes HOME.
    mw::testing::tempdir home;
    std::string oldhome = std::getenv("HOME") ? std::getenv("HOME") : "";
    std::string films = home.path + "/Fotos/Mathe-Werkstatt/Bilder";
    pictureshome() {
        setenv("HOME", home.path.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_PICTURES_DIR");
        std::filesystem::create_directories(home.path + "/.config");
        std::ofstream(home.path + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    }
    // The body runs before the members are destroyed, so HOME points back to the old folder before
    // the temporary one goes away.
    ~pictureshome() { setenv("HOME", oldhome.c_str(), 1); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        std::error_code e;
        // With the error code, a folder that does not exist gives an empty list instead of an
        // exception, so a test without a film fails on its comparison.
        for (const auto& f : std::filesystem::directory_iterator(films, e)) out.push_back(f.path().filename().string());
        return out;
    }
};

void startgraphics() {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
}

// Waits until the window shows what was drawn, so that the film sees each step.
void seen(int x, int y) {
    // Gives up after 200 pauses of 10 ms without reporting it; a step that was not shown is left
    // for the checks on the film to find.
    for (int i = 0; i < 200; ++i) {
        frame f;
        // Pixels lie row after row, so the index is y * width + x. Any colour other than 0 counts
        // as drawn, so the point asked for must have been black before.
        if (windowframe(f) && f.graphics && f.page.pixels[static_cast<size_t>(y) * f.page.width + x] != 0) return;
        Delay(10);
    }
}

}  // namespace

TEST(Windowhost, ShiftAltF10RecordsAFilmUntilItIsPressedAgain) {
    pictureshome dir;
    std::string during, after;
    frame last;
    int code = runoffscreen([&] {
        startgraphics();
        push(keyevent(SDLK_F10, KMOD_LSHIFT | KMOD_LALT));
        for (int i = 0; i < 5; ++i) {
            Bar(i * 20, 0, i * 20 + 9, 9);
            Delay(100);
            seen(i * 20, 0);
        }
        during = windowtitle();
        // Taken while the film is still running, this is the picture its last frame must equal.
        // The bar drawn after the film has stopped would make the two differ.
        snapshot(last);
        push(keyevent(SDLK_F10, KMOD_LSHIFT | KMOD_LALT));
        // The film is finished some time after the key, so this waits until the title is no longer
        // the recording one, for 200 rounds at most.
        for (int i = 0; i < 200 && windowtitle() == during; ++i) Delay(10);
        after = windowtitle();
        Bar(300, 300, 310, 310);  // after the film
        Delay(200);
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(during, "● Aufnahme – window_test – Mathe-Werkstatt");
    EXPECT_EQ(after, "window_test – Mathe-Werkstatt – Film gespeichert: ~/Fotos/Mathe-Werkstatt/Bilder/film-001.gif");
    ASSERT_EQ(dir.names(), std::vector<std::string>{"film-001.gif"});
    mw::testing::film film = mw::testing::readfilm(dir.films + "/film-001.gif");
    ASSERT_TRUE(film.read) << film.error;
    EXPECT_GE(film.frames.size(), 5u);
    EXPECT_EQ(film.frames.back().screen.pixels, last.page.pixels);
    // Frames by the clock: five pauses of at least 100 ms, at most 25 frames a second.
    EXPECT_GE(film.totalcentiseconds(), 45);
    // At most 25 frames a second means at least 40 ms each, which is 4 hundredths.
    for (const auto& f : film.frames) EXPECT_GE(f.centiseconds, 4);
}

TEST(Windowhost, ClosingTheWindowFinishesTheFilm) {
    pictureshome dir;
    int code = runoffscreen([&] {
        startgraphics();
        push(keyevent(SDLK_F10, KMOD_LSHIFT | KMOD_LALT));
        for (int i = 0; i < 3; ++i) {
            Bar(i * 20, 0, i * 20 + 9, 9);
            Delay(60);
            seen(i * 20, 0);
        }
        // The film is still running here and no second key stops it; closing the window must
        // complete the file so that it can be read back.
        push(SDL_Event{SDL_QUIT});
        ReadKey();
        return 5;
    });
    EXPECT_EQ(code, 0);
    mw::testing::film film = mw::testing::readfilm(dir.films + "/film-001.gif");
    ASSERT_TRUE(film.read) << film.error;
    ASSERT_FALSE(film.frames.empty());
    // The third bar starts at x = 2 * 20 = 40, so a 15 there proves that the last drawing before
    // the close is in the film.
    EXPECT_EQ(film.frames.back().screen.at(40, 0), 15);
}

TEST(Windowrecord, PointerEventsReplayAsTheyCame) {
    keyscriptwriter w;
    std::string script;
    // The two flags at the end mark the first and the last part of a drag that comes in pieces.
    // The last three rows are one such drag, each starting where the one before ended.
    const pointerevent events[] = {
        {pointerkind::click, 10, 20, 10, 20},
        {pointerkind::rclick, 5, 6, 5, 6},
        {pointerkind::longpress, 300, 200, 300, 200},
        {pointerkind::drag, 1, 2, 300, 400},
        {pointerkind::drag, 100, 100, 120, 100, true, false},
        {pointerkind::drag, 120, 100, 140, 130, false, false},
        {pointerkind::drag, 140, 130, 150, 150, false, true},
    };
    for (const pointerevent& e : events) {
        script += w.took(e);
        // One empty poll after each event gives {idle 1} before the next. The poll after the last
        // event leaves no trace, because no event follows it and end() is not called.
        w.emptypoll();
    }
    EXPECT_EQ(script,
              "{click 10 20}{idle 1}{rclick 5 6}{idle 1}{press 300 200}{release 300 200}{idle 1}{drag 1 2 300 400}"
              "{idle 1}{press 100 100}{move 120 100}{idle 1}{move 140 130}{idle 1}{release 150 150}");
    std::vector<scriptkey> parsed = parsekeys(script);
    // The script has more names than events: {press}{release} at one point folds back into a
    // single long press, and {press}{move} into the first part of a drag. A later {move 140 130}
    // has no start of its own, so the parser must take 120,100 from the part before.
    ASSERT_EQ(parsed.size(), std::size(events));
    for (size_t i = 0; i < parsed.size(); ++i) {
        const pointerevent& a = parsed[i].event;
        const pointerevent& b = events[i];
        EXPECT_TRUE(parsed[i].pointer) << i;
        EXPECT_EQ(parsed[i].idle, i == 0 ? 0 : 1) << i;
        EXPECT_TRUE(a.kind == b.kind && a.x == b.x && a.y == b.y && a.x2 == b.x2 && a.y2 == b.y2 &&
                    a.first == b.first && a.last == b.last)
            << i;
    }
}

namespace {

SDL_Event mouseevent(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
        // A motion carries a mask of the buttons held, a press or release the number of one
        // button. Passing 0 means a motion with nothing held, and it is kept from SDL_BUTTON
        // because the macro would shift by -1.
        e.motion.state = button ? SDL_BUTTON(button) : 0;
    } else {
        e.button.x = x, e.button.y = y;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
}

void clickat(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    push(mouseevent(SDL_MOUSEBUTTONDOWN, x, y, button));
    push(mouseevent(SDL_MOUSEBUTTONUP, x, y, button));
}

}  // namespace

TEST(Windowhost, AClickOnAHintIsItsKeyAndTheRecordKeepsTheClick) {
    // The offscreen window is 640x480: the text screen's 640x400 sit 40 pixels down.
    mw::testing::tempdir dir;
    hostsettings s;
    s.record = dir.path + "/tasten.txt";
    std::string got;
    std::vector<std::string> events;
    int code = runoffscreen(
        [&] {
            ClrScr();
            WriteLn("    <k> Kochkurve"_cp);
            WriteLn("nein <n>   ja <╝>"_cp);
            // Shown before the clicks, so that the window knows where the screen is.
            Delay(100);
            clickat(300, 48);   // off every hint: no key
            // Window y 48 is 8 on the screen, the first text row. At 8 pixels a column, x = 100 is
            // column 12, inside the word and not on <k> itself, so the rest of the line counts for
            // its hint too.
            clickat(100, 48);   // on the line of "<k>"
            // Screen point 120,24 is column 15 of the second row, the sign between the brackets,
            // which stands for Enter. That line has two hints, so here the column decides.
            clickat(120, 64);   // "<╝>"
            got += static_cast<char>(ReadKey());
            got += static_cast<char>(ReadKey());
            // A program that takes the pointer gets a drag as one event.
            pointerinput taking(pointermode::picture);
            push(mouseevent(SDL_MOUSEBUTTONDOWN, 200, 200));
            push(mouseevent(SDL_MOUSEMOTION, 260, 230));
            push(mouseevent(SDL_MOUSEMOTION, 300, 240));
            push(mouseevent(SDL_MOUSEBUTTONUP, 300, 240));
            clickat(50, 300, SDL_BUTTON_RIGHT);
            // The two motions are merged, so the drag is a single event from the press to the
            // release, and the second read already gets the right click.
            for (int i = 0; i < 2; ++i) {
                input in = ReadInput();
                const pointerevent& e = *in.pointer;
                events.push_back(std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.x) + "," +
                                 std::to_string(e.y) + " " + std::to_string(e.x2) + "," + std::to_string(e.y2));
            }
            return 0;
        },
        s);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(got, "k\r");
    // The leading number is the event's kind, 2 for a drag and 1 for a right click. The y values
    // are the window's minus 40, for example 240 - 40 = 200.
    EXPECT_EQ(events, (std::vector<std::string>{"2 200,160 300,200", "1 50,260 50,260"}));
    std::string record = dir.file("tasten.txt");
    // The record holds the clicks in screen coordinates and not the keys they turned into; the
    // click that hit no hint is kept as well.
    EXPECT_EQ(record, "{click 300 8}{click 100 8}{click 120 24}{drag 200 160 300 200}{rclick 50 260}");
}

TEST(Windowhost, AHeldPointerIsALongPressAPaintDragComesInPartsAndTheTitleShowsThePoint) {
    std::vector<std::string> events;
    std::string title, away;
    int code = runoffscreen([&] {
        int d = VGA, m = VGAHi;
        InitGraph(d, m, "");
        // The picture stands for -2 .. 2 across and 1.5 .. -1.5 down.
        addpointermap({0, 0, 639, 479, -2.0, 1.5, 2.0, -1.5});
        Delay(100);
        auto take = [&](int n) {
            for (int i = 0; i < n; ++i) {
                // The pointer is read without a test, so take may be called only for as many
                // events as are sure to be pointer events.
                const pointerevent e = *ReadInput().pointer;
                events.push_back(std::to_string(static_cast<int>(e.kind)) + " " + std::to_string(e.x) + "," +
                                 std::to_string(e.y) + " " + std::to_string(e.x2) + "," + std::to_string(e.y2) +
                                 (e.first ? "F" : "") + (e.last ? "L" : ""));
            }
        };
        {
            pointerinput taking(pointermode::picture);
            push(mouseevent(SDL_MOUSEBUTTONDOWN, 100, 100));
            // The release is not pushed until this returns, so the long press can only come from
            // the time the button has been held.
            take(1);  // given while still held, after half a second
            push(mouseevent(SDL_MOUSEBUTTONUP, 100, 100));
        }
        pointerinput painting(pointermode::paint);
        Delay(100);  // shown, so that the window knows the screen paints now
        push(mouseevent(SDL_MOUSEBUTTONDOWN, 10, 10));
        push(mouseevent(SDL_MOUSEMOTION, 30, 10));
        push(mouseevent(SDL_MOUSEMOTION, 30, 40));
        push(mouseevent(SDL_MOUSEBUTTONUP, 31, 41));
        // Three parts come from four events: the press only sets the start, each motion ends a
        // part, and the release at 31,41 adds the last one from 30,40.
        take(3);
        // The window is the picture's size: the point (320, 240) is about the middle of the plane.
        push(mouseevent(SDL_MOUSEMOTION, 320, 240, 0));
        // The title shows the mapped point: x = -2 + 320 * 4 / 639 = 0.00313 and y = 1.5 - 240 * 3
        // / 479 = -0.00313. They are not zero because the 640 by 480 pixels have no middle one.
        for (int i = 0; i < 200 && windowtitle().find("x = 0.00313") == std::string::npos; ++i) Delay(10);
        title = windowtitle();
        ClearDevice();
        Delay(100);
        // Moves by one pixel so that the window gets a fresh motion after the clearing and has to
        // work out its title again.
        push(mouseevent(SDL_MOUSEMOTION, 321, 240, 0));
        for (int i = 0; i < 200 && windowtitle().find("x = ") != std::string::npos; ++i) Delay(10);
        away = windowtitle();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"3 100,100 100,100FL", "2 10,10 30,10F", "2 30,10 30,40",
                                                 "2 30,40 31,41L"}));
    EXPECT_NE(title.find("x = 0.00313  y = -0.00313"), std::string::npos) << "[" << title << "]";
    // A cleared screen takes its mapping with it.
    EXPECT_EQ(away.find("x = "), std::string::npos) << away;
}
