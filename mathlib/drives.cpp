// DOS paths on the host. Names are matched without regard to case, since the
// programs spell them in mixed case and files come from disks written elsewhere.
#include "drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/cp437.h"
#include "platform/files/folders.h"
#include "platform/host.h"
#include "platform/files/pendingfile.h"

namespace mw {

namespace fs = std::filesystem;

namespace {

// The entry of dir whose name matches name without regard to case: the name as
// it stands first, so that of two spellings the exact one wins. An entry whose
// name has no spelling in code page 437 cannot be typed; its "?" stands for
// nothing, or a save could replace a file nobody named.
fs::path lookup(const fs::path& dir, const std::string& name) {
    fs::path candidate = dir / cp437toutf8(name);
    std::error_code ec;
    if (fs::exists(candidate, ec)) return candidate;
    for (fs::directory_iterator it(dir, ec), last; !ec && it != last; it.increment(ec)) {
        const std::string host = it->path().filename().string();
        const std::string typed = utf8tocp437(host);
        if (cp437toutf8(typed) == host && namesmatch(typed, name)) return it->path();
    }
    return candidate;
}

// HOME, else the user database's: files saved from one directory must be
// found from any other. Where there is neither, the drives lie below the
// current directory, which is said once.
std::string homedirectory() {
    std::string home = homefolder();
    if (home.empty()) {
        static std::once_flag said;
        std::call_once(said, [] {
            std::fprintf(stderr, "Kein Home-Verzeichnis (HOME ist nicht gesetzt, und der Benutzer hat keines): die "
                                 "Laufwerke A: bis C: liegen in mathe-werkstatt/ unter dem aktuellen Ordner.\n");
        });
    }
    return home;
}

// The window's title says where a saved file went, as the user knows the folder.
void savednotice(const fs::path& saved) {
    std::error_code ec;
    fs::path shown = fs::absolute(saved, ec);
    host().notice({noticekind::saved, shownpath((ec ? saved : shown.lexically_normal()).string())});
}

}  // namespace

uint8_t foldcase(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    // The accented letters of code page 437 that have both cases.
    switch (c) {
        case 132: return 142;  // ä
        case 148: return 153;  // ö
        case 129: return 154;  // ü
        case 134: return 143;  // å
        case 145: return 146;  // æ
        case 164: return 165;  // ñ
        case 130: return 144;  // é
        case 135: return 128;  // ç
        default: return c;
    }
}

bool namesmatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldcase(static_cast<uint8_t>(a[i])) != foldcase(static_cast<uint8_t>(b[i]))) return false;
    return true;
}

std::string drivedirectory(char letter) {
    letter = static_cast<char>(foldcase(static_cast<uint8_t>(letter)));
    if (letter < 'A' || letter > 'Z') return {};
    std::string set = environment((std::string("MW_DRIVE_") + letter).c_str());
    if (!set.empty()) return set;
    if (letter > 'C') return {};
    std::string base = environment("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') {
        std::string home = homedirectory();
        base = home.empty() ? std::string() : home + "/.local/share";
    }
    std::string sub = std::string("mathe-werkstatt/laufwerk-") + static_cast<char>(letter - 'A' + 'a');
    if (base.empty()) return sub;
    // A drive that holds files already stays where they are; a new one lies
    // in the documents folder, where a teacher finds, copies and shares them.
    const fs::path kept = base + "/" + sub;
    std::error_code e;
    if (fs::is_directory(kept, e) && !fs::is_empty(kept, e)) return kept.string();
    return workfolder() + "/Laufwerk " + letter;
}

std::string dosnormal(std::string_view dospath) {
    std::string n;
    for (char c : dospath) n += c == '/' ? '\\' : static_cast<char>(foldcase(static_cast<uint8_t>(c)));
    // A path from the root without a drive is on drive C:, where the programs live.
    if (!n.empty() && n.front() == '\\') n.insert(0, "C:");
    return n;
}

std::optional<fs::path> hostpath(std::string_view dospath) {
    if (dospath.find('\0') != std::string_view::npos) return std::nullopt;
    std::string_view rest = dospath;
    fs::path root;
    if (rest.size() >= 2 && rest[1] == ':') {
        std::string drive = drivedirectory(rest[0]);
        if (drive.empty()) return std::nullopt;
        root = drive;
        rest.remove_prefix(2);
    } else if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
        root = drivedirectory('C');
    } else {
        root = ".";
    }
    // The directories walked down from the root; ".." goes back one of them and
    // at the root has nowhere to go, so the path is decided by names alone and
    // never climbs above its root.
    std::vector<fs::path> walked;
    size_t pos = 0;
    while (pos <= rest.size()) {
        size_t end = rest.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = rest.size();
        std::string name(rest.substr(pos, end - pos));
        pos = end + 1;
        // On a DOS disk blanks at the end of a name are no part of it.
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!walked.empty()) walked.pop_back();
            continue;
        }
        walked.push_back(lookup(walked.empty() ? root : walked.back(), name));
    }
    return walked.empty() ? root : walked.back();
}

std::optional<std::string> readhostfile(const fs::path& p, size_t limit) {
    // Opened without waiting, so that a pipe named like a file cannot hold the program.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes(limit, '\0');
    size_t got = 0;
    while (got < limit) {
        ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

bool replacehostfile(const fs::path& given, std::string_view bytes) {
    if (given.filename().empty()) return false;
    std::error_code ec;
    // A link placed in a drive is followed, its target there or not: the save
    // fills the target and the link stays. A circle of links leads nowhere:
    // the file is put in the place of the link that was named.
    const fs::path p = fs::path(linktarget(given.string())).lexically_normal();
    if (p.filename().empty()) return false;
    if (fs::exists(p, ec) && !fs::is_regular_file(p, ec)) return false;
    struct stat old;
    const bool replacing = stat(p.c_str(), &old) == 0;
    // A file marked read-only, or one this user may not write, was protected on
    // purpose: putting a new one in its place would undo that.
    if (replacing && ((old.st_mode & 0222) == 0 || access(p.c_str(), W_OK) != 0)) return false;
    // A directory picked from a menu may not exist yet on a fresh disk; the
    // file beside it is made there.
    pendingfile f(p.string());
    if (f.failed()) return false;
    // A saved file gets the rights of the file it replaces, or those of any
    // new file, so classmates can read it.
    if (replacing) f.setmode(old.st_mode & 07777);
    bool ok = f.write(bytes) && f.commit();
    if (ok) savednotice(given);
    return ok;
}

}  // namespace mw
