// The host for tests and scripted runs: keys come from a script, nothing is
// shown or sounded, and what the run produced is kept (and dumped to files).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace mw {

class filmrecorder;

struct scriptkey {
    uint8_t code;
    long idle;  // empty KeyPressed answers owed before KeyPressed may see this key
    bool print = false;  // no key but the print key (its idle count delays it as it would a key)
    bool pointer = false;  // no key but a pointer event (its idle count delays it too)
    pointerevent event{};
    long hint = -1;  // a click on this button of the screen as it is then (counted round), else -1
    bool shot = false;   // no key but the screenshot key, as the print key
    bool special() const { return print || shot || pointer; }
};

// Key script: UTF-8 text, each character one key in code page 437; a line feed
// is Enter, a carriage return is dropped; named keys in braces ({enter}, {up},
// {f1}, {#N}, {{, {idle N}, {print}, {shot}). An unknown name is taken as plain text.
// Pointer events in pixels of the screen as shown: {click X Y}, {rclick X Y},
// {drag X1 Y1 X2 Y2}; {press X Y}, {move X Y} and {release X Y} for a pointer
// held down: let go where it was pressed it is a long press, else a drag
// that comes in a part at each move. {hint N}, for random runs: a click in
// the middle of the Nth button of the screen as it is when the click is
// taken (counted round; nothing where the screen has none). A pointer word
// whose numbers do not read or lie far off the screen is taken as text, and
// the first such form, in braces, is kept in unusable if it is given.
std::vector<scriptkey> parsekeys(std::string_view script, std::string* unusable = nullptr);

// Takes the first Escape out of the keys of a script that have come: those in
// front of the first key still owed idle looks, whose count this look pays
// one of. clean counts the keys in front known to hold no Escape; whoever
// takes a key from the front sets it to 0.
bool takeescapefrom(std::deque<scriptkey>& keys, size_t& clean);
// Takes the front key, keeping clean true of what is left.
scriptkey popkey(std::deque<scriptkey>& keys, size_t& clean);

struct tone {
    int hz;
    long ms;
};

// The text screen of a frame as 25 lines of UTF-8, trailing blanks dropped;
// every cell is its glyph, a line feed's too, so a row stays one line.
std::string screentext(const frame& f);

// SIGTERM and SIGINT end a headless run as closing ends a window: at the
// program's next look at the platform, with every dump and print file
// complete, and with exit code 128 + the signal's number so that a script
// can tell the run was cut short. A second signal ends the process at once,
// as does the first when the program has not looked at the platform within
// five seconds (a computation that never draws nor polls). A second signal
// counts only a second or more after the first: GNU timeout sends its signal
// to the run and then to its process group, which is one request, not two.
void endonsignals();

// A key script larger than this is no key script (the run ends with exit code 1).
constexpr size_t keyscriptlimit = size_t(16) << 20;

class headlesshost final : public Host {
public:
    explicit headlesshost(std::string_view keyscript = {});
    // Takes the key script (MW_KEYS), dump directory, seed and printer settings.
    // Nothing when the key script is no regular file that can be read (the
    // message is on standard error): the run must not start without its keys.
    static std::optional<headlesshost> fromsettings(const hostsettings& s);

    std::string dumpdir;        // where the dump files go at the end; empty: none
    std::string printerpath;    // MW_PRINTER; empty: the bytes are only kept
    std::string printdir;       // print files: MW_PRINTDIR, else the dump directory; empty: none
    uint32_t seed = 1;
    size_t transcriptlimit = runsetup{}.transcriptlimit;
    std::optional<std::string> threads;  // MW_THREADS; none: as many as the machine has
    std::optional<std::string> simd;     // MW_SIMD; none: the widest vector unit
    std::string filmpath;  // MW_FILM: the run's graphics screens as an animated GIF; empty: none
    bool decimalcomma = false;  // MW_KOMMA
    pictureformat shotformat = pictureformat::pngsvg;  // MW_BILDFORMAT: what {shot} writes into the dump directory
    // Keep every picture and printer byte in memory for a test that reads
    // them after the run. A scripted run of the executable keeps only what it
    // writes: without a dump nothing beyond the screen, with one each page
    // goes to its file as it is left and the printer bytes as they come.
    bool keepall = true;

    // What the run left behind, read by tests after runprogram.
    int exitcode = 0;
    bool dumplost = false;  // a dump file could not be written (said on standard error)
    std::string transcript;  // UTF-8
    std::string printer;     // raw bytes (without a dump directory; with one they are in its printer.bin)
    std::vector<std::string> notices;  // as the user reads them
    std::vector<mw::notice> noticed;   // the same as data
    std::vector<picture> pictures;
    std::vector<tone> tones;
    // What the screen shows; once the run is over, what it showed at the end.
    frame screen() const;
    std::string screentext() const;  // 25 lines, UTF-8, trailing blanks dropped
    long elapsedms() const { return now; }

    // With a dump directory the printer bytes go straight to its printer.bin, so a long print job needs no memory.
    runsetup setup() const override {
        return {printerpath, printdir, keepall || !dumpdir.empty(), transcriptlimit,
                dumpdir.empty() ? "" : dumpdir + "/printer.bin", threads, decimalcomma, simd, dumpdir, shotformat};
    }
    void begin() override;
    void show() override;
    int takekey() override;
    bool keyready() override;
    int peekkey() override;
    // Ends the run with exit code 3 when the keys are used up: nothing can stop the work any more.
    bool takeescape() override;
    bool printrequested() override;
    bool shotrequested() override;
    std::optional<pointerevent> takepointer() override;
    void sound(int hz) override;
    void nosound() override;
    void delay(int ms) override;
    void leavinggraphics() override;
    uint32_t clockseed() override { return seed; }
    // Also from the thread that sends the prints to the print server.
    void notice(const mw::notice& n) override;
    void finish(const runresult& result) override;

private:
    std::deque<scriptkey> keys;
    long emptypolls = 0;
    size_t clean = 0;  // see takeescapefrom
    long now = 0;
    int soundhz = 0;
    long soundstart = -1;
    frame last;
    bool finished = false;
    frame ending;  // the screen at the end of the run
    std::shared_ptr<filmrecorder> film;  // the run's film, while MW_FILM records one
    bool keyahead = false;  // the next key was seen waiting: taking it is no wait
    size_t picturesleft = 0;  // graphics pages left so far (each one dump file)
    bool picturesok = true;   // each of them written
    void writepicture(const picture& p);
    void writedumps();
};

}  // namespace mw
