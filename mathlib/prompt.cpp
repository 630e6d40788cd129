#include "prompt.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/run/keyboard.h"
#include "platform/run/pointer.h"
#include "platform/screen/crt.h"
#include "platform/host.h"

namespace mw {

namespace {

// Integer text for a 16-bit variable: what does not fit is refused like text
// that is no number, rather than wrapping round to a surprising value.
bool toint16(const std::string& text, int16_t& value) {
    long v;
    if (!texttoint(text, v) || v < -32768 || v > 32767) return false;
    value = static_cast<int16_t>(v);
    return true;
}

// The key that opens an answer, whatever it is: an extended key's 0 starts
// the line, and its scan code follows as the next key.
int readfirstkey() {
    lineentry typing;
    return ReadKey();
}

// The shared loop of readint and readreal: a pass per attempt until one reads.
template <class Convert>
void promptloop(const char* ask, inputform form, Convert convert) {
    bool ok = true;  // the first pass counts as following a success
    lineentry typing;
    do {
        Write(ask);
        if (ok)
            Write("oder \xBC   ");
        else
            refusaltone();
        int key = readfirstkey();
        if (key == 13) continue;
        std::string buffer;
        editline(key, buffer);
        ok = convert(buffer);
        if (form == inputform::standard) WriteLn();
    } while (!ok);
}

// The first word of the next line that has one, or of the next line only.
std::string firstword(blankline rule) {
    for (;;) {
        const std::string line = ReadLine();
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos) {
            const size_t end = line.find_first_of(" \t", start);
            return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        }
        if (rule == blankline::refused) return {};
    }
}

}  // namespace

bool readfirstnumber(long& value, blankline rule) { return texttoint(firstword(rule), value); }
bool readfirstnumber(double& value, blankline rule) { return typedreal(firstword(rule), value); }

void editline(int firstkey, std::string& buffer, linekeys keys) {
    lineentry typing;
    buffer.clear();
    // Every key but Enter, Backspace and Escape is echoed as its glyph; past
    // 255 characters it is still shown but no longer kept. A line of plain
    // text takes neither control codes nor extended keys.
    auto add = [&](int key) {
        if (keys == linekeys::plaintext && !typedcharacter(key)) return;
        if (keys == linekeys::plaintext && buffer.size() >= 255) return;
        WriteGlyphs(std::string(1, static_cast<char>(key)));
        if (buffer.size() < 255) buffer += static_cast<char>(key);
    };
    // One column back and blank it, also into the prompt when nothing was
    // typed; text that wrapped into the next row is taken back over the row end.
    auto back = [&] {
        if (keys == linekeys::plaintext && buffer.empty()) return;
        int x = WhereX(), y = WhereY();
        if (x > 1)
            --x;
        else if (y > 1)
            x = textcols, --y;
        GotoXY(x, y);
        Write(' ');
        GotoXY(x, y);
        if (!buffer.empty()) buffer.pop_back();
    };
    // A first Escape has nothing to clear.
    if (firstkey >= 0 && firstkey != 8 && firstkey != 27) add(firstkey);
    if (keys == linekeys::plaintext && firstkey == 0) ReadKey();
    for (;;) {
        int key = ReadKey();
        if (key == 13) return;
        if (key == 8) {
            back();
        } else if (key == 27) {
            // As the line input of DOS: Escape starts the line afresh.
            while (!buffer.empty()) back();
        } else if (keys == linekeys::plaintext && key == 0) {
            ReadKey();  // the scan code of an extended key: no text either
        } else {
            add(key);
        }
    }
}

void readint(int16_t& value, inputform form) {
    Write("Es gilt ");
    Write(static_cast<long>(value));
    Write(' ');
    promptloop(", bitte neue Integer-Zahl   ", form, [&](const std::string& text) { return toint16(text, value); });
}

void readreal(double& value, int width, int decimals, inputform form) {
    Write("Es gilt ");
    Write(fmtreal(value, width, decimals));
    Write(' ');
    promptloop(", bitte neue real-Zahl   ", form, [&](const std::string& text) { return typedreal(text, value); });
}

void readstring(std::string& text) {
    Write("Es gilt  ");
    Write(text);
    Write(" , bitte neue Zeichenkette   oder \xBC   ");
    int key = readfirstkey();
    if (key == 13) return;
    editline(key, text);
}

void readintsingle(int16_t& value) {
    int x0 = WhereX(), y0 = WhereY();
    Write(static_cast<long>(value));
    Write(' ');
    int key = readfirstkey();
    if (key == 13) return;
    GotoXY(x0, y0);
    Write(std::string(13, ' '));
    GotoXY(x0 + 1, y0);
    std::string buffer;
    for (bool failed = false;; failed = true) {
        if (failed) refusaltone();
        // The first key is typed again in every pass, where the cursor stands.
        editline(key, buffer);
        if (toint16(buffer, value)) return;
    }
}

void readrealsingle(double& value, int width, int decimals) {
    int x0 = WhereX(), y0 = WhereY();
    std::string shown = fmtreal(value, width, decimals);
    Write(shown);
    int key = readfirstkey();
    if (key == 13) return;
    const std::string blanks(static_cast<size_t>(std::max(width + decimals + 1, 0)), ' ');
    std::string buffer;
    for (bool failed = false;; failed = true) {
        if (failed) refusaltone();
        GotoXY(x0, y0);
        Write(blanks);
        GotoXY(x0, y0);
        editline(key, buffer);
        if (typedreal(buffer, value)) return;
    }
}

}  // namespace mw
