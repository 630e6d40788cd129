/*
 * Each run gets a fresh directory that holds the key script, serves as working directory and
 * receives the dump. The parent waits for the child to end before it reads the files back, so the
 * texts are final.
 */
#include "scriptedrun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mw {

namespace {

// A file that is missing gives an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

std::string scriptedrun::file(const std::string& name) const { return slurp(dir + "/" + name); }

scriptedrun runbinary(const std::string& binary, const std::string& keys, const std::vector<std::string>& environment,
                      const std::function<void(const std::string&)>& prepare) {
    scriptedrun r;
    std::string base = (std::filesystem::temp_directory_path() / "mwrun-XXXXXX").string();
    // mkdtemp writes the real name over the X's in base, so base is copied only afterwards. On
    // failure the run keeps its defaults, with exitcode -1.
    if (!mkdtemp(base.data())) return r;
    r.dir = base;
    // A shared_ptr given a deleter calls it even for a null pointer.
    r.removal = std::shared_ptr<void>(nullptr, [base](void*) {
        std::error_code e;
        std::filesystem::remove_all(base, e);
    });
    {
        std::ofstream k(r.dir + "/keys.txt", std::ios::binary);
        k << keys;
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(r.dir.c_str()) != 0) _exit(127);
        setenv("MW_HOST", "headless", 1);
        setenv("MW_KEYS", (r.dir + "/keys.txt").c_str(), 1);
        setenv("MW_DUMP", r.dir.c_str(), 1);
        // Applied last, so an entry can replace the settings above.
        for (const std::string& e : environment) putenv(const_cast<char*>(e.c_str()));
        if (!freopen("/dev/null", "r", stdin)) _exit(127);
        if (prepare) prepare(r.dir);
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) r.exitcode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) r.termsignal = WTERMSIG(status);
    }
    r.transcript = r.file("transcript.txt");
    r.screen = r.file("screen.txt");
    r.printer = r.file("printer.bin");
    r.sound = r.file("sound.txt");
    // Counts up to the first gap: 001, 002 and 004 give 2.
    while (std::filesystem::exists(r.dir + "/picture-" + [&] {
               char n[16];
               std::snprintf(n, sizeof n, "%03d", r.picturecount + 1);
               return std::string(n);
           }() + ".png"))
        ++r.picturecount;
    return r;
}

}  // namespace mw
