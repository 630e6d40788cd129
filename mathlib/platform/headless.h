// The host for tests and scripted runs: keys come from a script, nothing is
// shown or sounded, and what the run produced is kept (and dumped to files).
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host.h"

namespace mw {

struct scriptkey {
    uint8_t code;
    long idle;  // empty KeyPressed answers owed before KeyPressed may see this key
    bool print = false;  // no key but the print key (its idle count delays it as it would a key)
};

// Key script: UTF-8 text, each character one key in code page 437; a line feed
// is Enter, a carriage return is dropped; named keys in braces ({enter}, {up},
// {f1}, {#N}, {{, {idle N}, {print}). An unknown name is taken as plain text.
std::vector<scriptkey> parsekeys(std::string_view script);

struct tone {
    int hz;
    long ms;
};

class headlesshost final : public Host {
public:
    explicit headlesshost(std::string_view keyscript = {});
    // Takes the key script (MW_KEYS), dump directory, seed and printer settings.
    static headlesshost fromsettings(const hostsettings& s);

    std::string dumpdir;        // where the dump files go at the end; empty: none
    std::string printerpath;    // MW_PRINTER; empty: the bytes are only kept
    std::string printdir;       // print files: MW_PRINTDIR, else the dump directory; empty: none
    uint32_t seed = 1;

    // What the run left behind, read by tests after runprogram.
    int exitcode = 0;
    std::string transcript;  // UTF-8
    std::string printer;     // raw bytes
    std::vector<picture> pictures;
    std::vector<tone> tones;
    std::string screentext() const;  // 25 lines, UTF-8, trailing blanks dropped
    long elapsedms() const { return now; }

    runsetup setup() const override { return {printerpath, printdir, true}; }
    int takekey() override;
    bool keyready() override;
    int peekkey() override;
    bool printrequested() override;
    void sound(int hz) override;
    void nosound() override;
    void delay(int ms) override;
    void leavinggraphics() override;
    uint32_t clockseed() override { return seed; }
    void finish(const runresult& result) override;

private:
    std::deque<scriptkey> keys;
    long emptypolls = 0;
    long now = 0;
    int soundhz = 0;
    long soundstart = -1;
    frame last;
    bool finished = false;
    frame ending;  // the screen at the end of the run
    void writedumps() const;
};

}  // namespace mw
