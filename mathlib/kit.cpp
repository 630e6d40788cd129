#include "kit.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/run/keyboard.h"
#include "platform/screen/crt.h"

namespace mw {

keypress readkeypress() {
    keypress k;
    k.ch = static_cast<uint8_t>(ReadKey());
    if (k.ch == 0) {
        k.extended = true;
        k.scan = static_cast<uint8_t>(ReadKey());
    }
    return k;
}

int onekey() { return readkeypress().ch; }

bool escapewatch::look() {
    if (!escaped) escaped = takeescape();
    return escaped;
}

bool escapewatch::pause(int ms) {
    constexpr int slice = 10;
    for (int left = ms; !look() && left > 0; left -= slice) Delay(std::min(left, slice));
    return escaped;
}

void playtone(int hz, int ms) {
    Sound(hz);
    Delay(ms);
    NoSound();
}

void refusaltone() { playtone(220, 200); }

void writebanner(std::initializer_list<const char*> lines, int emptylines) {
    for (int i = 0; i < emptylines; ++i) WriteLn();
    for (const char* line : lines) WriteLn(utf8tocp437(line));
}

int bannerkey(std::initializer_list<const char*> lines, int emptylines) {
    writebanner(lines, emptylines);
    int key = ReadKey();
    if (key != 0) return key;
    writebanner(lines, emptylines);
    return ReadKey();
}

}  // namespace mw
