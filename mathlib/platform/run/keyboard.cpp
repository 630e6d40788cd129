#include "keyboard.h"

#include "cp437.h"
#include "crt.h"
#include "hardcopy.h"
#include "pointer.h"
#include "printer.h"
#include "screenshot.h"
#include "state.h"

namespace mw {

// The print and screenshot keys are served wherever the program reads or
// polls the keyboard, and never reach it as keys.
// Clicks on buttons are taken on the way too: they give their keys here.
void serveprintkey() {
    for (;;) {
        takepointers();
        if (clickedkey() && plat.in.keys.front() == printkey) {
            takeclickedkey();
            printscreen();
        } else if (host().printrequested()) {
            printscreen();
        } else if (host().shotrequested()) {
            takescreenshot();
        } else {
            return;
        }
    }
}

bool servedhostkey(int k) {
    if (k == printkey)
        printscreen();
    else if (k == shotkey)
        takescreenshot();
    else
        return false;
    return true;
}

// The next key byte, the print key served on the way.
static int nextkey() {
    for (;;) {
        serveprintkey();
        host().show();
        int k;
        if (clickedkey()) {
            k = takeclickedkey();
        } else if (heldpointer()) {
            takepointers(true);
            continue;
        } else {
            // A program that reads a key passes over the pointer events it did not read.
            plat.in.events.clear();
            k = host().takekey();
            if (k == pointerkey) {
                takepointers(true);
                continue;
            }
        }
        // A key taken is no idle poll: the loop that waits starts counting afresh.
        plat.idlepolls = 0;
        if (!servedhostkey(k)) return k & 0xFF;
    }
}

int ReadKey() {
    // Text sent to the printer before the program waits is one print job.
    endprintjob();
    return nextkey();
}

bool KeyPressed() {
    serveprintkey();
    return clickedkey() || host().keyready();
}

bool takeescape() {
    serveprintkey();
    // Work that draws nothing still answers a window that wants a picture (or is closed).
    if (host().framewanted.load(std::memory_order_relaxed)) host().show();
    std::deque<int>& clicked = plat.in.keys;
    auto esc = findescape(clicked.begin(), clicked.end(), [](int k) { return k == printkey ? -1 : k; });
    if (esc != clicked.end()) {
        clicked.erase(esc);
        ++plat.in.keysout;
        return true;
    }
    return host().takeescape();
}

std::string ReadLine() {
    lineentry typing;
    std::string line;
    endprintjob();
    for (;;) {
        // Every echo is handed to the screen before the wait, or a window would
        // show the line one key behind while the user types fast.
        int k = nextkey();
        if (k == 13) break;
        if (k == 8) {
            if (!line.empty()) {
                line.pop_back();
                eraseback();
                drawn();
            }
            continue;
        }
        if (k == 27) {
            // Escape starts the line afresh, as the line input of DOS did.
            for (; !line.empty(); line.pop_back()) eraseback();
            drawn();
            continue;
        }
        if (k == 0) {
            // An extended key has no character to type; its scan code follows and is dropped too.
            nextkey();
            continue;
        }
        // Tab and the other control characters are no part of a typed line.
        if (!typedcharacter(k)) continue;
        if (line.size() < 255) {
            line += static_cast<char>(k);
            Write(static_cast<char>(k));
        }
    }
    WriteLn();
    return line;
}

namespace {

// Next blank-separated word of the typed text, reading lines as needed. The
// line stays open after its last word, so that ReadLn closes it without waiting.
std::string nextword() {
    textstate& t = plat.t;
    for (;;) {
        if (!t.haspending) {
            t.pending = ReadLine();
            t.pendingpos = 0;
            t.haspending = true;
        }
        while (t.pendingpos < t.pending.size() && (t.pending[t.pendingpos] == ' ' || t.pending[t.pendingpos] == '\t'))
            ++t.pendingpos;
        if (t.pendingpos < t.pending.size()) break;
        t.haspending = false;
    }
    size_t start = t.pendingpos;
    while (t.pendingpos < t.pending.size() && t.pending[t.pendingpos] != ' ' && t.pending[t.pendingpos] != '\t')
        ++t.pendingpos;
    return t.pending.substr(start, t.pendingpos - start);
}

}  // namespace

bool ReadInt(long& value) { return texttoint(nextword(), value); }
bool ReadReal(double& value) { return typedreal(nextword(), value); }

void ReadLn() {
    if (plat.t.haspending)
        plat.t.haspending = false;
    else
        ReadLine();
}

}  // namespace mw
