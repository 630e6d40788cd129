#include "record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/host.h"

namespace mw {

namespace {

// The script's names of the extended keys, by scan code.
const char* extendedname(int scan) {
    switch (scan) {
        case 72: return "up";
        case 80: return "down";
        case 75: return "left";
        case 77: return "right";
        case 71: return "home";
        case 79: return "end";
        case 73: return "pgup";
        case 81: return "pgdn";
        case 82: return "ins";
        case 83: return "del";
        default: break;
    }
    static const char* const f[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10"};
    return scan >= 59 && scan <= 68 ? f[scan - 59] : nullptr;
}

std::string code(int b) { return "{#" + std::to_string(b) + "}"; }

std::string character(int b) {
    switch (b) {
        case 13: return "\n";
        case 8: return "{bs}";
        case 27: return "{esc}";
        case 9: return "{tab}";
        case '{': return "{{";
        default: break;
    }
    // Control bytes are written as codes, not as the glyphs code page 437 shows for them.
    if (b < 32 || b == 127) return code(b);
    std::string out;
    appendutf8(out, cp437unicode[b]);
    return out;
}

}  // namespace

std::string keyscriptwriter::idletext() {
    std::string s = idle > 0 ? "{idle " + std::to_string(idle) + "}" : "";
    idle = 0;
    return s;
}

std::string keyscriptwriter::took(int key) {
    if (zero) {
        zero = false;
        const char* name = key == printkey ? nullptr : extendedname(key);
        if (name) return std::string("{") + name + "}";
        std::string s = code(0);
        if (key == printkey) return s + idletext() + "{print}";
        return s + code(key & 0xFF);
    }
    std::string s = idletext();
    if (key == printkey) return s + "{print}";
    if (key == 0) {
        // The idle count goes before the pair, where the script keeps it.
        zero = true;
        return s;
    }
    return s + character(key & 0xFF);
}

std::string keyscriptwriter::took(const pointerevent& e) {
    auto point = [](int x, int y) { return " " + std::to_string(x) + " " + std::to_string(y); };
    std::string s = idletext();
    switch (e.kind) {
        case pointerkind::click: return s + "{click" + point(e.x, e.y) + "}";
        case pointerkind::rclick: return s + "{rclick" + point(e.x, e.y) + "}";
        case pointerkind::longpress: return s + "{press" + point(e.x, e.y) + "}{release" + point(e.x, e.y) + "}";
        case pointerkind::drag: break;
    }
    if (e.first && e.last) return s + "{drag" + point(e.x, e.y) + point(e.x2, e.y2) + "}";
    // A drag in parts: the press before the first, the release with the last.
    if (e.first) s += "{press" + point(e.x, e.y) + "}";
    return s + (e.last ? "{release" : "{move") + point(e.x2, e.y2) + "}";
}

std::string keyscriptwriter::end() {
    if (!zero) return {};
    zero = false;
    return code(0);
}

keyrecorder::keyrecorder(const std::string& path) {
    // Without waiting, so that a pipe nobody reads never holds the window; a
    // pipe or a device is no place for a key script, and no file is emptied
    // before it is known to be one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        std::fprintf(stderr, "Die Tastenaufzeichnung %s konnte nicht geschrieben werden (%s).\n", path.c_str(), std::strerror(errno));
        return;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "Die Tastenaufzeichnung %s ist keine gewöhnliche Datei; es werden keine Tasten aufgezeichnet.\n", path.c_str());
        ::close(fd);
        return;
    }
    int flags = fcntl(fd, F_GETFL);
    if (ftruncate(fd, 0) != 0 || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
        !(file = fdopen(fd, "wb"))) {
        std::fprintf(stderr, "Die Tastenaufzeichnung %s konnte nicht geschrieben werden (%s).\n", path.c_str(), std::strerror(errno));
        ::close(fd);
    }
}

keyrecorder::~keyrecorder() { end(); }

void keyrecorder::write(const std::string& text) {
    if (!file || text.empty()) return;
    // Written at once, so that a session that ends abruptly keeps its keys.
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        std::fprintf(stderr, "Die Tastenaufzeichnung konnte nicht bis zum Ende geschrieben werden.\n");
        std::fclose(file);
        file = nullptr;
    }
}

void keyrecorder::end() {
    write(script.end());
    if (file) std::fclose(file);
    file = nullptr;
}

}  // namespace mw
