#include "launcher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "kit.h"
#include "platform.h"

extern char** environ;

namespace launcher {

using namespace mw;

namespace {

constexpr int firstrow = 7;

void titlebanner() {
    GotoXY(1, 1);
    for (const char* line : {"                ************************************************",
                             "                *        M a t h e - W e r k s t a t t         *",
                             "                *        -----------------------------         *",
                             "                *    Programme für den Mathematikunterricht    *",
                             "                ************************************************"})
        WriteLn(utf8tocp437(line));
}

void entryline(const entry& e, int row, bool chosen) {
    GotoXY(1, row);
    if (chosen) HighVideo();
    std::string name = e.executable;
    name.resize(13, ' ');
    Write(std::string(chosen ? "\xAF" : " ") + " <" + e.key + ">  " + name + utf8tocp437(e.description));
    if (chosen) LowVideo();
}

void showmenu(const std::vector<entry>& entries, int chosen, const std::string& status) {
    ClrScr();
    titlebanner();
    int row = firstrow;
    for (size_t i = 0; i < entries.size(); ++i) entryline(entries[i], row++, static_cast<int>(i) == chosen);
    GotoXY(1, row + 1);
    Write(" <e>  Ende");
    GotoXY(1, 23);
    Write(utf8tocp437("Taste des Programms, oder wählen mit ↑ ↓ und ╝ ;  <e> oder Esc beendet."));
    if (!status.empty()) {
        GotoXY(1, 24);
        Write(utf8tocp437(status));
    }
    GotoXY(1, 25);
}

// The environment of a started program: a scripted run's keys and dumps are
// the menu's own, so they are not handed on.
std::vector<char*> childenvironment() {
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("MW_KEYS=") || v.starts_with("MW_DUMP=") || v.starts_with("MW_RECORD=")) continue;
        env.push_back(*e);
    }
    env.push_back(nullptr);
    return env;
}

std::string exedirectory() {
    std::error_code e;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", e);
    return e ? std::string(".") : self.parent_path().string();
}

}  // namespace

ending startprocess(const std::string& path) {
    ending o;
    if (access(path.c_str(), X_OK) != 0) {
        o.how = ending::kind::notfound;
        return o;
    }
    std::vector<char*> env = childenvironment();
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (int err = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, env.data()); err != 0) {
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
    return o;
}

std::string report(const entry& e, const ending& o) {
    switch (o.how) {
        case ending::kind::ended:
            if (o.code == 0) return "";
            return e.executable + " endete mit dem Fehlercode " + std::to_string(o.code) + ".";
        case ending::kind::notfound: return e.executable + " wurde nicht gefunden.";
        case ending::kind::notstarted: return e.executable + " konnte nicht gestartet werden (" + o.error + ").";
        case ending::kind::signalled:
            return e.executable + " wurde abgebrochen (Signal " + std::to_string(o.code) + ").";
    }
    return "";
}

int menu(const std::vector<entry>& entries, const std::string& bindir, const startfn& start) {
    int chosen = 0;
    std::string status;
    const int count = static_cast<int>(entries.size());
    for (;;) {
        showmenu(entries, chosen, status);
        keypress k = readkeypress();
        int pick = -1;
        if (k.extended) {
            if (k.scan == 72 && count > 0) chosen = (chosen + count - 1) % count;  // up
            if (k.scan == 80 && count > 0) chosen = (chosen + 1) % count;          // down
        } else if (k.ch == 'e' || k.ch == 27) {
            return 0;
        } else if (k.ch == 13) {
            pick = count > 0 ? chosen : -1;
        } else {
            for (int i = 0; i < count; ++i)
                if (entries[i].key == static_cast<char>(k.ch)) pick = i;
        }
        if (pick < 0) continue;
        chosen = pick;
        status = report(entries[pick], start(bindir + "/" + entries[pick].executable));
    }
}

int run() { return menu(catalogue(), exedirectory(), startprocess); }

}  // namespace launcher
