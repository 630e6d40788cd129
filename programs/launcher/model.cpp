// Starting a program as a process of its own, and the words for how it ended;
// apart from the screen.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "launcher.h"
#include "platform/files/folders.h"

extern char** environ;

namespace launcher {

namespace {

// The descriptor a started program tells its window's size on.
constexpr int sizefd = 3;

// The size the last program's window had when it ended, for the next one: a
// window the user made larger stays so for the rest of the menu's session.
struct lastwindow {
    std::string size;  // "WxH"; empty: none yet
    std::string menu;  // the menu's own resized window, as it was at the last start
};

// The environment of a started program: a scripted run's keys and dumps are
// the menu's own, so they are not handed on. A menu in full screen starts
// its program in full screen; one in a window leaves it to the program's own
// settings. The window opens as large as the last program's was (before
// that, as the menu's own MW_WINDOWSIZE says, if it is set).
std::vector<std::string> childenvironment(bool fullscreen, const std::string& size) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("MW_KEYS=") || v.starts_with("MW_DUMP=") || v.starts_with("MW_RECORD=") ||
            v.starts_with("MW_FULLSCREEN=") || v.starts_with("MW_WINDOWSIZE_FD=") ||
            (!size.empty() && v.starts_with("MW_WINDOWSIZE=")))
            continue;
        env.emplace_back(v);
    }
    if (fullscreen) env.emplace_back("MW_FULLSCREEN=1");
    if (!size.empty()) env.push_back("MW_WINDOWSIZE=" + size);
    env.push_back("MW_WINDOWSIZE_FD=" + std::to_string(sizefd));
    return env;
}

// A file that receives what a started program writes on one of its
// descriptors (its error output, its window's size), gone with the capture.
struct errorcapture {
    int fd = -1;
    errorcapture() {
        std::string dir = std::filesystem::temp_directory_path(ignored).string();
        std::string name = (dir.empty() ? std::string("/tmp") : dir) + "/mathe-werkstatt-XXXXXX";
        fd = mkstemp(name.data());
        if (fd >= 0) unlink(name.c_str());
    }
    ~errorcapture() {
        if (fd >= 0) close(fd);
    }
    errorcapture(const errorcapture&) = delete;
    errorcapture& operator=(const errorcapture&) = delete;
    // What was written, up to a line's length.
    std::string text() {
        char buffer[64];
        if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) return "";
        ssize_t n = read(fd, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    // Passes everything on to the menu's own error output; returns the last line.
    std::string lastline() {
        if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) return "";
        std::string all;
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            if (all.size() < (1u << 20)) all.append(buffer, static_cast<size_t>(n));
        }
        if (!all.empty()) std::fwrite(all.data(), 1, all.size(), stderr);
        while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
        size_t start = all.find_last_of('\n');
        return start == std::string::npos ? all : all.substr(start + 1);
    }
    std::error_code ignored;
};

}  // namespace

std::string workingfolder() {
    // A scripted menu starts its programs without keys; they keep its folder.
    if (mw::hostsettings::fromenvironment().host.value_or("") == "headless") return "";
    const std::string dir = mw::workfolder();
    std::error_code e;
    std::filesystem::create_directories(dir, e);
    if (std::filesystem::is_directory(dir, e)) return dir;
    std::fprintf(stderr, "mathe-werkstatt: der Ordner %s lässt sich nicht anlegen; die Programme arbeiten im Ordner, "
                         "in dem das Startmenü gestartet wurde\n",
                 dir.c_str());
    return "";
}

ending startprocess(const std::string& path) {
    ending o;
    if (access(path.c_str(), X_OK) != 0) {
        o.how = ending::kind::notfound;
        return o;
    }
    lastwindow& last = mw::runscoped<lastwindow>();
    // The menu's own window resized since the last start is the newest size.
    if (std::string menu = mw::host().windowsize(); menu != last.menu) {
        last.menu = menu;
        if (!menu.empty()) last.size = menu;
    }
    std::vector<std::string> environment = childenvironment(mw::host().fullscreen(), last.size);
    std::vector<char*> env;
    for (std::string& e : environment) env.push_back(e.data());
    env.push_back(nullptr);
    // The program starts in its working folder, so its path must not depend on the menu's.
    std::error_code noabsolute;
    const std::string whole = std::filesystem::absolute(path, noabsolute).string();
    const std::string& program = noabsolute ? path : whole;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // What the program says on its error output ("no window could be opened")
    // would be lost where the menu was started from the desktop: it is kept
    // for the menu and passed on when the program has ended.
    errorcapture said, size;
    const std::string folder = workingfolder();
    // Started with fork and exec rather than posix_spawn: the program is to
    // get SIGTERM when the menu dies (killed, closed with its terminal), so it
    // cannot run on without a menu, and that can only be asked for in the
    // child itself. A pipe closed on exec tells why the exec failed.
    int why[2];
    if (pipe2(why, O_CLOEXEC) != 0) {
        o.how = ending::kind::notstarted;
        o.error = std::strerror(errno);
        return o;
    }
    const pid_t menu = getpid();
    pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe after fork in a process with threads.
        int err = 0;
        if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != menu) _exit(127);
        if (said.fd >= 0 && dup2(said.fd, 2) < 0) err = errno;
        if (!err && size.fd >= 0 && dup2(size.fd, sizefd) < 0) err = errno;
        if (!err && !folder.empty() && chdir(folder.c_str()) != 0) err = errno;
        if (!err) {
            execve(program.c_str(), argv, env.data());
            err = errno;
        }
        ssize_t ignored = write(why[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(why[1]);
    if (pid < 0) {
        close(why[0]);
        o.how = ending::kind::notstarted;
        o.error = std::strerror(errno);
        return o;
    }
    int err = 0;
    ssize_t got;
    while ((got = read(why[0], &err, sizeof err)) < 0 && errno == EINTR) {
    }
    close(why[0]);
    if (got == static_cast<ssize_t>(sizeof err) && err != 0) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        o.how = ending::kind::notstarted;
        o.error = std::strerror(err);
        return o;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            o.how = ending::kind::notstarted;
            o.error = std::strerror(errno);
            return o;
        }
    }
    if (WIFSIGNALED(status)) {
        o.how = ending::kind::signalled;
        o.code = WTERMSIG(status);
    } else {
        o.code = WEXITSTATUS(status);
    }
    o.said = said.lastline();
    if (std::string told = size.text(); told.find('x') != std::string::npos) {
        while (!told.empty() && told.back() == '\n') told.pop_back();
        last.size = told;
    }
    return o;
}

std::string report(const entry& e, const ending& o) {
    std::string said = o.said.empty() ? "" : "\n" + o.said;
    switch (o.how) {
        case ending::kind::ended:
            if (o.code == 0) return "";
            return e.executable + " endete mit dem Fehlercode " + std::to_string(o.code) + "." + said;
        case ending::kind::notfound: return e.executable + " wurde nicht gefunden.";
        case ending::kind::notstarted: return e.executable + " konnte nicht gestartet werden (" + o.error + ").";
        case ending::kind::signalled:
            return e.executable + " wurde abgebrochen (Signal " + std::to_string(o.code) + ")." + said;
    }
    return "";
}

}  // namespace launcher
