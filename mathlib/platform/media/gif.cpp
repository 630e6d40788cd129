// Animated GIF files with an LZW coder of their own, the same in every build
// (the browser has no giflib): GIF89a, the 16 colours, looping, each frame
// drawn over the last, byte for byte as giflib writes them.
#include "gif.h"

#include <array>
#include <string>
#include <vector>

namespace mw {

namespace {

constexpr int mincodesize = 4;  // 16 colours
constexpr int clearcode = 1 << mincodesize, endcode = clearcode + 1;
constexpr int mostcodes = 4096;

void put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}

// Codes of growing width, least significant bit first, in blocks of at most 255 bytes.
class codewriter {
public:
    explicit codewriter(std::string& out) : out(out) {}
    void put(int code, int width) {
        bits |= static_cast<uint32_t>(code) << count;
        count += width;
        while (count >= 8) {
            byte(static_cast<char>(bits & 0xff));
            bits >>= 8;
            count -= 8;
        }
    }
    void end() {
        if (count > 0) byte(static_cast<char>(bits & 0xff));
        flush();
        out += '\0';
    }

private:
    std::string& out;
    std::string block;
    uint32_t bits = 0;
    int count = 0;
    void byte(char c) {
        block += c;
        if (block.size() == 255) flush();
    }
    void flush() {
        if (block.empty()) return;
        out += static_cast<char>(block.size());
        out += block;
        block.clear();
    }
};

}  // namespace

struct gifwriter::impl {
    sink out;
    bool ok = true;
    bool open = true;
    // The dictionary: the code that a string's code followed by a colour makes, 0 for none.
    std::vector<std::array<uint16_t, 16>> next = std::vector<std::array<uint16_t, 16>>(mostcodes);

    void send(const std::string& bytes) {
        if (ok && !out(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) ok = false;
    }
};

gifwriter::gifwriter(sink out, int width, int height, const rgb palette[16]) : p(std::make_unique<impl>()) {
    p->out = std::move(out);
    std::string h = "GIF89a";
    put16(h, width);
    put16(h, height);
    h += static_cast<char>(0xf3);  // a global table of 16 colours of 8 bits each
    h += '\0';                     // background colour
    h += '\0';                     // square pixels
    for (int i = 0; i < 16; ++i) {
        h += static_cast<char>(palette[i].r);
        h += static_cast<char>(palette[i].g);
        h += static_cast<char>(palette[i].b);
    }
    // Slides and learning platforms play the film again and again.
    h += "\x21\xff\x0bNETSCAPE2.0\x03\x01";
    h += std::string("\0\0\0", 3);
    p->send(h);
}

gifwriter::~gifwriter() = default;

bool gifwriter::addframe(int left, int top, int w, int h, const uint8_t* pixels, int centiseconds) {
    if (!p->ok || !p->open) return false;
    std::string s;
    s += "\x21\xf9\x04";
    s += static_cast<char>(1 << 2);  // the next frame draws over this one
    put16(s, centiseconds);
    s += '\xff';  // no colour is transparent (the flag above is off): as giflib writes it
    s += '\0';
    s += '\x2c';
    put16(s, left);
    put16(s, top);
    put16(s, w);
    put16(s, h);
    s += '\0';
    s += static_cast<char>(mincodesize);
    codewriter codes(s);
    int width = mincodesize + 1, last = endcode;
    for (auto& e : p->next) e.fill(0);
    codes.put(clearcode, width);
    const size_t n = static_cast<size_t>(w) * h;
    int string = n ? pixels[0] & 15 : 0;
    for (size_t i = 1; i < n; ++i) {
        int c = pixels[i] & 15;
        if (uint16_t known = p->next[string][c]) {
            string = known;
            continue;
        }
        codes.put(string, width);
        p->next[string][c] = static_cast<uint16_t>(++last);
        if (last >= (1 << width)) ++width;
        if (last == mostcodes - 1) {
            // The dictionary is full: it starts afresh.
            codes.put(clearcode, width);
            for (auto& e : p->next) e.fill(0);
            width = mincodesize + 1;
            last = endcode;
        }
        string = c;
    }
    if (n) codes.put(string, width);
    codes.put(endcode, width);
    codes.end();
    p->send(s);
    return p->ok;
}

bool gifwriter::close() {
    if (!p->open) return false;
    p->open = false;
    p->send(";");
    return p->ok;
}

bool gifwriter::failed() const { return !p->ok; }

}  // namespace mw
