#include "pendingfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// A directory entry made durable: the rename is kept through a power loss.
void syncdirectory(const std::string& dir) {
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

pendingfile::pendingfile(std::string p) : path(std::move(p)) {
    namespace fs = std::filesystem;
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

bool pendingfile::commitas(const std::string& target, bool keepother) {
    if (!file) return false;
    ok = std::fflush(file) == 0 && ok;
    // On the disk before it takes the name; a file system that cannot sync has nothing to lose.
    if (ok && fsync(fileno(file)) != 0 && errno != EINVAL && errno != ENOTSUP) ok = false;
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    if (ok) {
        if (keepother) {
            // A link fails where the name is taken; where the file system has no links, a rename is the next best.
            if (::link(temp.c_str(), target.c_str()) == 0)
                ::unlink(temp.c_str());
            else if (errno == EEXIST || ::rename(temp.c_str(), target.c_str()) != 0)
                ok = false;
        } else {
            ok = ::rename(temp.c_str(), target.c_str()) == 0;
        }
    }
    if (ok) syncdirectory(std::filesystem::path(target).parent_path().string());
    if (!ok) ::unlink(temp.c_str());
    done = true;
    return ok;
}

void pendingfile::discard() {
    if (file) {
        std::fclose(file);
        file = nullptr;
        ::unlink(temp.c_str());
    }
    done = true;
}

bool writewhole(const std::string& path, std::string_view bytes) {
    pendingfile f(path);
    return f.write(bytes) && f.commit();
}

}  // namespace mw
