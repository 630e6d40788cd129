// The run of the start menu: the built programs, found where they are
// installed or beside the running executable; and a program started by name.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "launcher.h"
#include "platform/files/folders.h"
#include "settings.h"

namespace launcher {

std::string programdirectory() {
    std::error_code e;
    // The link names the real executable, however it was called: by PATH, relative path or
    // symlink.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", e);
    if (e) return ".";
    // Folds any ".." in the text alone: /usr/bin joined with ../lib/x becomes /usr/lib/x. Whether
    // that folder exists is tested next.
    std::filesystem::path installed = (self.parent_path() / MW_PROGRAMDIR_FROM_BIN).lexically_normal();
    return std::filesystem::is_directory(installed, e) ? installed.string() : self.parent_path().string();
}

int startdirectly(const entry& e, int argc, char** argv) {
    std::string path = programdirectory() + "/" + e.executable;
    // The new argument list begins with the program's path, as argv[0], and points into path,
    // which must therefore live until execv.
    std::vector<char*> args{const_cast<char*>(path.c_str())};
    args.insert(args.end(), argv, argv + argc);
    args.push_back(nullptr);
    const bool terminal = isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO);
    // A failed chdir is only reported; the program still starts, in the current folder.
    if (argc == 0 && !terminal) {
        const std::string folder = workingfolder();
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            std::fprintf(stderr, "mathe-werkstatt: der Ordner %s lässt sich nicht betreten (%s)\n", folder.c_str(),
                         std::strerror(errno));
    }
    // On success execv replaces this process and does not return, so reaching the next line
    // already means failure.
    execv(path.c_str(), args.data());
    std::fprintf(stderr, "mathe-werkstatt: %s konnte nicht gestartet werden (%s: %s)\n", e.executable.c_str(),
                 path.c_str(), std::strerror(errno));
    return 1;
}

int run() {
    return menu(mw::catalogue(), programdirectory(), startprocess,
                [] { settingsscreen(mw::settingsfilepath(), mw::printdestinations); });
}

}  // namespace launcher
