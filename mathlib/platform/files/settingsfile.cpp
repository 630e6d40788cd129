// Contents: reading (every line checked, the whole file passed over at the
// first fault, so that half a file never counts), writing, filling in.
#include "settingsfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cp437.h"
#include "folders.h"
#include "pendingfile.h"

namespace mw {

namespace {

// Counts the bytes of the trimmed value alone, without key or comment: 4096 still pass, 4097 make
// the whole file a fault.
constexpr size_t valuelimit = 4096;

// Returns a view into the caller's bytes, so those must outlive it. A carriage return goes only at
// the end, which lets files with CRLF line ends read like any other.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool validutf8(std::string_view s) {
    for (size_t pos = 0; pos < s.size();) {
        size_t before = pos;
        char32_t cp = nextutf8(s, pos);
        // U+FFFD stands for a malformed sequence unless it was written as such.
        if (cp == 0xFFFD && s.substr(before, pos - before) != "\xEF\xBF\xBD") return false;
        // Lines arrive here already split and trimmed, so a carriage return or zero byte still
        // inside one is a fault; a tab is allowed.
        if (cp < 0x20 && cp != '\t') return false;
        if (cp == 0x7F) return false;
    }
    return true;
}

// A CUPS destination name: printable, no blank, slash or number sign, as lpadmin allows.
bool destinationname(std::string_view n) {
    if (n.empty() || n.size() > 127) return false;
    // Unsigned, because the bytes of an umlaut are above 127 and would compare as negative, and so
    // as below the blank, where char is signed.
    for (unsigned char c : n)
        if (c <= ' ' || c == 127 || c == '/' || c == '#' || c == '\\' || c == '\'' || c == '"') return false;
    return true;
}

// Empty when the value is good, else the end of a German sentence that parsesettings puts after
// "printer ". The bare "cups:" fails, since the name left after five characters is empty.
std::string checkprinter(std::string_view v) {
    if (v.empty() || v == "cups") return {};
    if (v.starts_with("cups:")) return destinationname(v.substr(5)) ? "" : "ist kein Name eines Druckers";
    if (v.front() == '/') return {};
    return "ist weder cups noch cups:NAME noch ein vollständiger Pfad";
}

}  // namespace

// All or nothing: settings is filled only after the last line has passed, and a key that is not
// named keeps its default from savedsettings. Empty input is therefore valid and gives the
// defaults.
settingsread parsesettings(std::string_view bytes) {
    settingsread r;
    auto fault = [&](const std::string& why) {
        r.settings.reset();
        r.problem = why;
        return r;
    };
    if (bytes.size() > settingsfilelimit) return fault("größer als " + std::to_string(settingsfilelimit) + " Bytes");
    // Without this a byte order mark would stick to the first key and make it unknown.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    savedsettings s;
    bool seen[4] = {false, false, false, false};
    int number = 0;
    // The <= lets empty input and the empty rest after a final newline pass as one more blank
    // line. For "printer=\n" (9 bytes) the second round has start 9 and end 9, goes on at the
    // blank line with start 10, and the loop ends.
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = trimmed(bytes.substr(start, end - start));
        start = end + 1;
        ++number;
        const std::string where = "Zeile " + std::to_string(number) + ": ";
        if (!validutf8(line)) return fault(where + "kein UTF-8-Text");
        if (line.empty() || line.front() == '#') continue;
        // The first equals sign divides, so a path as value may contain more of them.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fault(where + "kein Schlüssel=Wert");
        std::string_view key = trimmed(line.substr(0, eq)), value = trimmed(line.substr(eq + 1));
        if (value.size() > valuelimit) return fault(where + "Wert zu lang");
        // The number found here is also the key's place in seen, so a new key needs a larger array
        // and a branch of its own below; the last else takes whatever is left.
        int which = key == "printer" ? 0 : key == "printdir" ? 1 : key == "fullscreen" ? 2 : key == "dezimalkomma" ? 3 : -1;
        if (which < 0) return fault(where + "unbekannter Schlüssel \"" + std::string(key.substr(0, 40)) + "\"");
        if (seen[which]) return fault(where + "\"" + std::string(key) + "\" doppelt angegeben");
        seen[which] = true;
        if (which == 0) {
            std::string bad = checkprinter(value);
            if (!bad.empty()) return fault(where + "printer " + bad);
            s.printer = value;
        } else if (which == 1) {
            if (!value.empty() && value.front() != '/') return fault(where + "printdir ist kein vollständiger Pfad");
            s.printdir = value;
        } else if (which == 2) {
            if (value == "yes")
                s.fullscreen = true;
            else if (value == "no")
                s.fullscreen = false;
            else
                return fault(where + "fullscreen ist weder yes noch no");
        } else {
            if (value == "ja")
                s.decimalcomma = true;
            else if (value == "nein")
                s.decimalcomma = false;
            else
                return fault(where + "dezimalkomma ist weder ja noch nein");
        }
        if (end == bytes.size()) break;
    }
    r.settings = s;
    return r;
}

settingsread readsettingsfile(const std::string& path) {
    settingsread r;
    // readwhole stops only after going past the limit, so a file that is too large still arrives
    // with more bytes than parsesettings accepts and is reported as such.
    wholefile f = readwhole(path, settingsfilelimit);
    switch (f.state) {
        case wholefile::status::read: return parsesettings(f.bytes);
        // No file is no fault: the defaults count and problem stays empty.
        case wholefile::status::missing: r.settings = savedsettings{}; break;
        case wholefile::status::cannotopen: r.problem = std::strerror(f.error); break;
        case wholefile::status::notregular: r.problem = "keine gewöhnliche Datei"; break;
        case wholefile::status::unreadable: r.problem = "nicht lesbar"; break;
    }
    return r;
}

std::string formatsettings(const savedsettings& s) {
    return "# Mathe-Werkstatt: Einstellungen (im Startmenü mit <s> geändert)\n"
           "printer=" + s.printer + "\nprintdir=" + s.printdir + "\nfullscreen=" + (s.fullscreen ? "yes" : "no") +
           "\ndezimalkomma=" + (s.decimalcomma ? "ja" : "nein") + "\n";
}

bool writesettingsfile(const std::string& path, const savedsettings& s) { return writewhole(path, formatsettings(s)); }

namespace {

// Held while a change reads and writes the file; the file itself is replaced,
// so its folder is what is locked. Another screen holds it only for a moment:
// one that holds it for longer does not stop this change.
class folderlock {
public:
    explicit folderlock(const std::string& dir) {
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // At most 200 tries 10 ms apart, about two seconds; after that the change goes on without
        // the lock. A folder that cannot be opened is not waited for at all.
        for (int tries = 0; fd >= 0 && tries < 200; ++tries) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) return;
            usleep(10000);
        }
    }
    ~folderlock() {
        // Closing the descriptor also lets go of the lock.
        if (fd >= 0) ::close(fd);
    }
    folderlock(const folderlock&) = delete;
    folderlock& operator=(const folderlock&) = delete;

private:
    int fd = -1;
};

// The file's text with the key's line set to value (added at the end where the
// key has none); lines and comments of a hand edit stay as they are.
std::string withsetting(std::string_view text, std::string_view key, std::string_view value) {
    std::string out;
    bool set = false;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(start, next - start);
        start = next;
        std::string_view content = trimmed(line.substr(0, line.find('\n')));
        size_t eq = content.find('=');
        // Only the first line with the key is replaced, and it loses its indentation;
        // commented-out lines do not count as the key.
        if (!set && !content.empty() && content.front() != '#' && eq != std::string_view::npos &&
            trimmed(content.substr(0, eq)) == key) {
            out += std::string(key) + "=" + std::string(value) + "\n";
            set = true;
            continue;
        }
        out += line;
        // A last line without a newline gets one, or an added key would run into it:
        // "fullscreen=no" with printer set to cups becomes two lines, not
        // "fullscreen=noprinter=cups".
        if (end == std::string_view::npos) out += '\n';
    }
    if (!set) out += std::string(key) + "=" + std::string(value) + "\n";
    return out;
}

}  // namespace

std::optional<savedsettings> changesetting(const std::string& path, std::string_view key, std::string_view value) {
    namespace fs = std::filesystem;
    // Resolved before locking, so that programs reaching the file through different links lock the
    // same folder, the one where it is replaced.
    const std::string file = linktarget(path);
    std::error_code ec;
    const fs::path dir = fs::path(file).parent_path();
    if (!dir.empty()) fs::create_directories(dir, ec);
    // Taken before the read and held until the return, so that two changes made at once do not
    // each write back the other's old value.
    folderlock lock(dir.empty() ? "." : dir.string());
    wholefile now = readwhole(file, settingsfilelimit);
    std::string text;
    // A hand edit is kept only when the whole file is valid; a missing, unreadable or faulty one
    // is replaced by the defaults plus this change.
    if (now.state == wholefile::status::read && parsesettings(now.bytes).settings)
        text = withsetting(now.bytes, key, value);
    else
        text = withsetting(formatsettings(savedsettings{}), key, value);
    // The new text must pass the same checks as a file before anything is written, so an unknown
    // key or a value such as fullscreen=vielleicht gives nullopt and leaves the file as it was.
    settingsread back = parsesettings(text);
    if (!back.settings || !writewhole(file, text)) return std::nullopt;
    return back.settings;
}

// Fills only what is still unset, so values already in s win over the file. An empty printer or
// printdir stays unset, while fullscreen and komma have a value afterwards; when the file is
// passed over, s is left unchanged.
void fillfromsettingsfile(hostsettings& s, const std::string& path) {
    settingsread r = readsettingsfile(path);
    if (!r.settings) {
        std::fprintf(stderr, "Die Einstellungsdatei %s wird übergangen (%s); es gelten die Vorgaben.\n", path.c_str(),
                     r.problem.c_str());
        return;
    }
    const savedsettings& f = *r.settings;
    if (!s.printer && !f.printer.empty()) s.printer = f.printer;
    if (!s.printdir && !f.printdir.empty()) s.printdir = f.printdir;
    if (!s.fullscreen) s.fullscreen = f.fullscreen ? "1" : "0";
    if (!s.komma) s.komma = f.decimalcomma ? "1" : "0";
}

// A printdir that is set but empty counts as none.
std::string windowprintfolder(const hostsettings& s) {
    return s.printdir && !s.printdir->empty() ? *s.printdir : printfolder();
}

// Unset, or a word not listed, is off; the comparison is exact, so "Yes" is off too. The "1" and
// "0" from fillfromsettingsfile fit this.
bool settingon(const std::optional<std::string>& v) {
    return v && (*v == "1" || *v == "yes" || *v == "ja" || *v == "true" || *v == "on");
}

}  // namespace mw
