// MW_RECORD: the keys of a window session written down as a key script, so
// that the session can be replayed headless (MW_KEYS) and made a test.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/pointerevent.h"

namespace mw {

// Turns the keys as the program took them into the script's text. Each call
// gives the text to append; it may be empty while an extended key is half taken.
class keyscriptwriter {
public:
    // KeyPressed found no key.
    void emptypoll() { ++idle; }
    // The program took this key byte (the print key as printkey).
    std::string took(int key);
    // The program took this pointer event.
    std::string took(const pointerevent& e);
    // The run is over: what is still owed (half an extended key).
    std::string end();

private:
    long idle = 0;
    bool zero = false;  // a 0 was taken; its scan code comes next
    std::string idletext();
};

// The writer and its file; a file that cannot be written is said once and the run goes on.
class keyrecorder {
public:
    explicit keyrecorder(const std::string& path);
    ~keyrecorder();
    keyrecorder(const keyrecorder&) = delete;
    keyrecorder& operator=(const keyrecorder&) = delete;
    void emptypoll() { script.emptypoll(); }
    void took(int key) { write(script.took(key)); }
    void took(const pointerevent& e) { write(script.took(e)); }
    void end();
    // Whether the keys go to the file (a target that is no regular file, or
    // cannot be written, is said once and takes nothing).
    bool recording() const { return file != nullptr; }

private:
    keyscriptwriter script;
    std::FILE* file = nullptr;
    void write(const std::string& text);
};

}  // namespace mw
