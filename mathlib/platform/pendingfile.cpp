#include "pendingfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace mw {

pendingfile::pendingfile(std::string p) : path(std::move(p)) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path dir = target.parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    // Hidden and apart from every name the suite chooses, so no listing or counter takes it for a file of its own.
    temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        temp.clear();
        return;
    }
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

bool pendingfile::write(std::string_view bytes) {
    if (!file) return false;
    if (bytes.empty()) return ok;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) ok = false;
    return ok;
}

bool pendingfile::commitas(const std::string& target, bool keepother) {
    if (!file) return false;
    ok = std::fflush(file) == 0 && ok;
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
