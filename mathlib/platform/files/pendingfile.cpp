#include "pendingfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace mw {

namespace {

// Between the name and mkstemp's six letters, so that the pattern can be told
// from a user's own hidden files (".bashrc.backup").
constexpr const char* tempmark = ".mw-";
constexpr int staleseconds = 60;

bool istemporaryname(const char* name) {
    size_t n = std::strlen(name), mark = std::strlen(tempmark);
    if (n < 1 + 1 + mark + 6 || name[0] != '.') return false;
    if (std::strncmp(name + n - 6 - mark, tempmark, mark) != 0) return false;
    for (size_t i = n - 6; i < n; ++i) {
        char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A directory entry made durable: the new name is kept through a power loss.
void syncdirectory(const std::string& target) {
    const std::string dir = std::filesystem::path(target).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    ::close(fd);
}

}  // namespace

void removestaletemporaries(const std::string& dir) {
    const std::string d = dir.empty() ? "." : dir;
    DIR* listing = opendir(d.c_str());
    if (!listing) return;
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(listing)) {
        if (!istemporaryname(e->d_name)) continue;
        struct stat st;
        if (fstatat(dirfd(listing), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != geteuid() || now - st.st_mtime < staleseconds) continue;
        // A writer holds its file locked as long as it lives; a killed one has let go.
        int fd = openat(dirfd(listing), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) unlinkat(dirfd(listing), e->d_name, 0);
        ::close(fd);
    }
    closedir(listing);
}

std::string linktarget(const std::string& given) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = given;
    for (int hops = 0; fs::is_symlink(p, ec); ++hops) {
        fs::path target = fs::read_symlink(p, ec);
        if (ec || hops == 40) return given;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p == fs::path(given) ? given : p.lexically_normal().string();
}

namespace {

// Something is there under the name that a file put in its place would
// destroy: a device, a pipe, a socket, a directory. A link still there after
// linktarget is a circle that leads nowhere, and gives way.
bool nofile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

}  // namespace

std::string makerunfolder(const std::string& parent, const std::string& prefix, int& lockfd) {
    lockfd = -1;
    if (DIR* listing = opendir(parent.c_str())) {
        const time_t now = time(nullptr);
        while (const dirent* e = readdir(listing)) {
            const std::string name = e->d_name;
            if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
            struct stat st;
            if (fstatat(dirfd(listing), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || now - st.st_mtime < staleseconds) continue;
            int fd = openat(dirfd(listing), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) continue;
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                std::error_code ec;
                std::filesystem::remove_all(parent + "/" + name, ec);
            }
            ::close(fd);
        }
        closedir(listing);
    }
    std::string dir = parent + "/" + prefix + "XXXXXX";
    if (!mkdtemp(dir.data())) return {};
    lockfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockfd >= 0) flock(lockfd, LOCK_EX | LOCK_NB);
    return dir;
}

pendingfile::pendingfile(std::string p) : path(linktarget(p)) {
    namespace fs = std::filesystem;
    if (nofile(path)) {
        refused = true;
        return;
    }
    fs::path target(path);
    fs::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    removestaletemporaries(dir.string());
    // Hidden and apart from every name the suite chooses, so no listing or
    // counter takes it for a file of its own; short enough beside the longest
    // name the disk takes.
    temp = (dir / ("." + target.filename().string().substr(0, 200) + tempmark + "XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        temp.clear();
        return;
    }
    flock(fd, LOCK_EX | LOCK_NB);
    // mkstemp makes the file private; the finished file gets the rights of any new file.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file = fdopen(fd, "wb");
    if (!file) {
        ::close(fd);
        ::unlink(temp.c_str());
        temp.clear();
    }
}

pendingfile::~pendingfile() { discard(); }

void pendingfile::setmode(mode_t mode) {
    if (file) fchmod(fileno(file), mode);
}

bool pendingfile::write(std::string_view bytes) {
    if (!file) return false;
    if (bytes.empty()) return ok;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ok = false;
    return ok;
}

bool pendingfile::close() {
    if (!file) return ok;
    ok = std::fflush(file) == 0 && ok;
    // On the disk before it takes the name; a file system that cannot sync has nothing to lose.
    if (ok && fsync(fileno(file)) != 0 && errno != EINVAL && errno != ENOTSUP) ok = false;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    return ok;
}

pendingfile::claimed pendingfile::claim(const std::string& target) {
    if (done || temp.empty()) return claimed::failed;
    if (!close()) {
        ::unlink(temp.c_str());
        done = true;
        return claimed::failed;
    }
    // A link fails where the name is taken; where the file system has no
    // links, a rename that replaces nothing does the same.
    int r = ::link(temp.c_str(), target.c_str());
#ifdef RENAME_NOREPLACE
    if (r != 0 && errno != EEXIST) r = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
#else
    // Without a rename that replaces nothing (the browser), the next best: one that does, where the name is free.
    if (r != 0 && errno != EEXIST) r = ::access(target.c_str(), F_OK) == 0 ? (errno = EEXIST, -1) : ::rename(temp.c_str(), target.c_str());
#endif
    if (r != 0 && errno == EEXIST) return claimed::taken;
    ::unlink(temp.c_str());
    done = true;
    if (r == 0) syncdirectory(target);
    return r == 0 ? claimed::done : claimed::failed;
}

bool pendingfile::commitas(const std::string& target, bool keepother) {
    if (!file) return false;
    if (keepother) {
        claimed c = claim(target);
        if (c == claimed::taken) discard();
        return c == claimed::done;
    }
    // The name may have been given to something else meanwhile.
    const std::string placed = linktarget(target);
    ok = close() && !nofile(placed) && ::rename(temp.c_str(), placed.c_str()) == 0;
    if (ok) syncdirectory(placed);
    if (!ok) ::unlink(temp.c_str());
    done = true;
    return ok;
}

void pendingfile::discard() {
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!done && !temp.empty()) ::unlink(temp.c_str());
    done = true;
}

namespace {

constexpr int numberlimit = 1000000;

// The first number from first on that no kind has, past the highest number
// round to the lowest; 0 when every number is taken.
int freenumber(const std::string& dir, const std::string& prefix, const std::vector<std::string>& kinds, int first) {
    std::error_code e;
    first = first >= 1 && first < numberlimit ? first : 1;
    for (int i = 0, n = first; i < numberlimit - 1; ++i, n = n + 1 < numberlimit ? n + 1 : 1) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        bool taken = false;
        for (const std::string& kind : kinds) taken = taken || std::filesystem::exists(dir + "/" + prefix + number + kind, e);
        if (!taken) return n;
    }
    return 0;
}

// The number after the highest one already in the folder, so that a new file
// follows the others even where one before it was deleted.
int afterthelast(const std::string& dir, const std::string& prefix, const std::vector<std::string>& kinds) {
    int last = 0;
    std::error_code e;
    for (std::filesystem::directory_iterator it(dir, e), end; !e && it != end; it.increment(e)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix)) continue;
        size_t digits = name.find_first_not_of("0123456789", prefix.size());
        if (digits == std::string::npos || digits == prefix.size() || digits - prefix.size() > 6) continue;
        if (std::find(kinds.begin(), kinds.end(), name.substr(digits)) == kinds.end()) continue;
        last = std::max(last, std::stoi(name.substr(prefix.size(), digits - prefix.size())));
    }
    return last + 1;
}

}  // namespace

std::vector<std::string> placenumbered(const std::string& dir, const std::string& prefix,
                                       const std::vector<std::string>& kinds, const std::vector<numberedfile>& files) {
    std::vector<std::string> placed(files.size());
    if (files.empty()) return placed;
    const int start = freenumber(dir, prefix, kinds, afterthelast(dir, prefix, kinds));
    for (int n = start, tries = 0; n > 0 && tries < 10000 && (tries == 0 || n != start);
         n = freenumber(dir, prefix, kinds, n + 1), ++tries) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        const std::string stem = dir + "/" + prefix + number;
        pendingfile::claimed first = files[0].file->claim(stem + files[0].kind);
        if (first == pendingfile::claimed::taken) continue;
        if (first == pendingfile::claimed::done) placed[0] = stem + files[0].kind;
        for (size_t i = 1; i < files.size(); ++i)
            if (files[i].file->claim(stem + files[i].kind) == pendingfile::claimed::done) placed[i] = stem + files[i].kind;
        break;
    }
    for (const numberedfile& f : files) f.file->discard();
    return placed;
}

std::string whyunwritable(const std::string& dir) {
    std::error_code e;
    std::filesystem::create_directories(dir, e);
    if (e) return e.message();
    if (!std::filesystem::is_directory(dir, e)) return std::strerror(ENOTDIR);
    // In the pattern of the suite's own temporaries, so that one a killed run left goes with the next.
    std::string probe = dir + "/.probe.mw-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return std::strerror(errno);
    // A full disk takes the name but not the bytes.
    static const char block[4096] = {};
    std::string why;
    errno = 0;
    if (::write(fd, block, sizeof block) != static_cast<ssize_t>(sizeof block) || ::fsync(fd) != 0)
        why = std::strerror(errno ? errno : ENOSPC);
    ::close(fd);
    ::unlink(probe.c_str());
    return why;
}

bool writewhole(const std::string& path, std::string_view bytes) {
    pendingfile f(path);
    return f.write(bytes) && f.commit();
}

wholefile readwhole(const std::string& path, size_t limit) {
    wholefile f;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        f.error = errno;
        f.state = errno == ENOENT || errno == ENOTDIR ? wholefile::status::missing : wholefile::status::cannotopen;
        return f;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        f.state = wholefile::status::notregular;
        return f;
    }
    while (f.bytes.size() <= limit) {
        char buffer[65536];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) f.state = wholefile::status::unreadable;
        if (n <= 0) break;
        f.bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return f;
}

}  // namespace mw
