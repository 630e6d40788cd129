// Monkey runs: a program run headless with random key scripts, one per seed of
// a fixed list, each in a directory of its own with its drives, bounded in
// time. A run fails on a sanitizer report, an exit code other than 0 (the end),
// 3 (the keys ran out) or a 1 explained on standard error (an exception that
// escaped the program is no explanation), or when it does not end. Some runs
// print into a pipe whose reader leaves, some may write only small files, some
// find a hostile user-dirs.dirs, some print to a print server that never answers.
// After the runs of the seeds come a quarter as many again whose keys have
// clicks, drags, right clicks and long presses among them, most of the clicks
// on a button of the screen as it is then (seed N's run is named "Np").
//
//   monkey PROGRAM [RUNS]    RUNS or MW_MONKEY_RUNS seeds (default 100);
//                            MW_MONKEY_SECONDS per run (default 60);
//                            MW_MONKEY_FINDINGS: where failing runs are kept
//                            (default monkey-findings in the current directory);
//                            MW_MONKEY_KEEP: a folder that keeps every run's dump
//                            and exit code, for comparing two builds' runs
//
// Contents: the key scripts, one run, the verdict, main.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// --- the key scripts ---

// splitmix64: the same scripts from the same seed on every machine.
struct random {
    uint64_t state;
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t below(size_t n) { return static_cast<size_t>(next() % n); }
    template <class T, size_t N>
    const T& pick(const T (&from)[N]) {
        return from[below(N)];
    }
};

const char* const letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
                               "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "A", "E", "J", "N",
                               "Q", "S", "ä", "ö", "ü", "ß", "+", "-", "#", " ", ".", ",", "*", "\\", ":"};
const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const keys[] = {"{esc}", "{bs}", "{tab}", "{up}", "{down}", "{left}", "{right}", "{home}",
                            "{end}", "{pgup}", "{pgdn}", "{ins}", "{del}", "{f1}", "{f2}", "{f3}",
                            "{f4}", "{f5}", "{f6}", "{f7}", "{f8}", "{f9}", "{f10}"};
// Numbers at the limits of what the dialogs read.
const char* const numbers[] = {"0", "-1", "1", "32767", "32768", "-32768", "-32769", "65535", "65536",
                               "2147483647", "2147483648", "-2147483649", "99999999999999999999",
                               "1e308", "-1e308", "1e-308", "0.0000001", "3.5", "1,5", "-0", "NaN", "inf",
                               "255", "256", "16", "100", "1000000", "12abc", "--5", "0x10"};

// A pointer event: most on a button of the screen as it is then, the rest
// anywhere, some of them off the screen's picture.
std::string pointertoken(random& p) {
    auto at = [&] { return " " + std::to_string(p.below(660)) + " " + std::to_string(p.below(500)); };
    size_t kind = p.below(100);
    if (kind < 55) return "{hint " + std::to_string(p.below(100)) + "}";
    if (kind < 75) return "{click" + at() + "}";
    if (kind < 82) return "{rclick" + at() + "}";
    if (kind < 92) return "{drag" + at() + at() + "}";
    std::string s = "{press" + at() + "}";
    for (size_t moves = p.below(4); moves > 0; --moves) s += "{move" + at() + "}";
    return s + "{release" + at() + "}";
}

// The keys of a seed's run; with pointer events, the same keys with clicks,
// taps and drags among them from a generator of their own.
std::string keyscript(uint64_t seed, bool pointers = false) {
    random r{seed * 0x2545F4914F6CDD1Dull + 1};
    random p{seed * 0x9E3779B97F4A7C15ull + 7};
    std::string s;
    size_t tokens = 40 + r.below(300);
    for (size_t t = 0; t < tokens; ++t) {
        if (pointers)
            while (p.below(3) == 0) s += pointertoken(p);
        size_t kind = r.below(100);
        if (kind < 25) {
            s += r.pick(letters);
        } else if (kind < 45) {
            s += '\n';
        } else if (kind < 57) {
            s += r.pick(digits);
        } else if (kind < 70) {
            s += r.pick(keys);
        } else if (kind < 85) {
            s += r.pick(numbers);
            s += '\n';
        } else if (kind < 90) {
            // A very long line.
            size_t n = 80 + r.below(400);
            for (size_t i = 0; i < n; ++i) {
                char c = static_cast<char>('!' + r.below(94));
                s += c == '{' ? '(' : c;
            }
            s += '\n';
        } else if (kind < 95) {
            s += "{#" + std::to_string(r.below(256)) + "}";
        } else {
            s += "{idle " + std::to_string(r.below(50)) + "}";
        }
    }
    // The ends of the menus, so that many runs also end as a user ends them.
    if (r.below(2)) s += "{esc}e\nz\nn\n";
    // A user who has typed all this and still sees a drawing that would go on
    // for hours presses Escape: every long drawing looks for an Escape among
    // all the keys typed ahead, so these stop as many as there are of them.
    s += "{esc}{esc}{esc}{esc}{esc}";
    return s;
}

// --- hostile surroundings ---

// Every third run prints into a pipe whose reader leaves after some bytes,
// every third from the second on has a small limit on the size of its files:
// both must fail writes, never end the run.
enum class surroundings { plain, leavingreader, smallfiles };

surroundings surroundingsof(uint64_t seed) {
    switch (seed % 3) {
        case 1: return surroundings::leavingreader;
        case 2: return surroundings::smallfiles;
        default: return surroundings::plain;
    }
}

constexpr rlim_t smallfilelimit = 32768;

// Some runs find a hostile user-dirs.dirs where the user's folders are looked
// up (the usage text, the settings screen): a pipe nobody writes to, or a link
// to a device without end. Both must be passed over at once.
void hostileuserdirs(const fs::path& home, uint64_t seed) {
    const fs::path file = home / ".config" / "user-dirs.dirs";
    if (seed % 5 != 3 && seed % 5 != 4) return;
    fs::create_directories(file.parent_path());
    std::error_code ec;
    fs::remove(file, ec);
    if (seed % 5 == 3)
        mkfifo(file.c_str(), 0600);
    else
        fs::create_symlink("/dev/zero", file, ec);
}

// The reader of the printer pipe: reads up to limit bytes, then goes away.
pid_t startreader(const fs::path& fifo, size_t limit) {
    if (mkfifo(fifo.c_str(), 0600) != 0) return -1;
    pid_t pid = fork();
    if (pid != 0) return pid;
    // Open for writing too, so that it waits for the program's first bytes instead of seeing an end.
    int fd = open(fifo.c_str(), O_RDWR);
    char buffer[4096];
    for (size_t got = 0; fd >= 0 && got < limit;) {
        ssize_t n = read(fd, buffer, std::min(sizeof buffer, limit - got));
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    _exit(0);
}

// Every seventh run from the fourth on prints to a print server that takes
// the connection and never answers, as a cupsd stopped with SIGSTOP does (a
// socket that listens and never accepts): the prints must still land as
// files, and the run must not wait for it.
bool stoppedserver(uint64_t seed) { return seed % 7 == 4 && surroundingsof(seed) != surroundings::leavingreader; }

// The listening socket, or -1.
int listenonly(const fs::path& socketpath) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (fd < 0 || socketpath.string().size() >= sizeof a.sun_path) return fd < 0 ? -1 : (close(fd), -1);
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socketpath.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// --- one run ---

struct outcome {
    bool ended = false;
    int exitcode = -1;
    int signal = 0;
    std::string errors;  // standard error
    double seconds = 0;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

outcome runonce(const std::string& program, const fs::path& dir, const std::string& script, uint64_t seed,
                int seconds) {
    fs::create_directories(dir / "dump");
    for (const char* d : {"a", "b", "c", "home"}) fs::create_directories(dir / d);
    std::ofstream(dir / "keys.txt", std::ios::binary) << script;
    hostileuserdirs(dir / "home", seed);
    const surroundings around = surroundingsof(seed);
    pid_t reader = -1;
    if (around == surroundings::leavingreader) reader = startreader(dir / "drucker", 1000 + seed * 7919 % 100000);
    const int server = stoppedserver(seed) ? listenonly(dir / "cups.sock") : -1;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own, so that whatever it starts ends with it.
        setpgid(0, 0);
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("MW_HOST", "headless", 1);
        setenv("MW_KEYS", (dir / "keys.txt").c_str(), 1);
        setenv("MW_DUMP", (dir / "dump").c_str(), 1);
        setenv("MW_SEED", std::to_string(seed).c_str(), 1);
        setenv("MW_DRIVE_A", (dir / "a").c_str(), 1);
        setenv("MW_DRIVE_B", (dir / "b").c_str(), 1);
        setenv("MW_DRIVE_C", (dir / "c").c_str(), 1);
        setenv("HOME", (dir / "home").c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        // The start menu's settings screen writes its file there: never the machine's own.
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("MW_PRINTER");
        unsetenv("MW_PRINTDIR");
        if (reader > 0) setenv("MW_PRINTER", (dir / "drucker").c_str(), 1);
        if (server >= 0) {
            setenv("MW_PRINTER", "cups", 1);
            setenv("CUPS_SERVER", (dir / "cups.sock").c_str(), 1);
        }
        if (around == surroundings::smallfiles) {
            rlimit small{smallfilelimit, smallfilelimit};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:exitcode=99", 0);
        setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1:exitcode=99", 0);
        int in = open("/dev/null", O_RDONLY), out = open("/dev/null", O_WRONLY);
        int err = open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    outcome o;
    if (pid < 0) return o;
    setpgid(pid, pid);
    auto deadline = start + std::chrono::seconds(seconds);
    int status = 0;
    for (;;) {
        pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) {
            o.ended = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Whatever the program started goes with it.
    kill(-pid, SIGKILL);
    if (reader > 0) {
        kill(reader, SIGKILL);
        waitpid(reader, nullptr, 0);
    }
    if (server >= 0) close(server);
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (o.ended && WIFEXITED(status)) o.exitcode = WEXITSTATUS(status);
    if (o.ended && WIFSIGNALED(status)) o.signal = WTERMSIG(status);
    o.errors = slurp(dir / "stderr.txt");
    return o;
}

// --- the verdict ---

// Empty when the run is sound, else what was wrong with it.
std::string verdict(const outcome& o, int seconds) {
    for (const char* report : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                               "UndefinedBehaviorSanitizer", "AddressSanitizer:"})
        if (o.errors.find(report) != std::string::npos) return "a sanitizer report";
    if (!o.ended) return "no end within " + std::to_string(seconds) + " s";
    if (o.signal) return "ended by signal " + std::to_string(o.signal);
    if (o.exitcode == 0 || o.exitcode == 3) return {};
    if (o.exitcode == 1) {
        if (o.errors.find("program error:") != std::string::npos) return "an exception escaped the program";
        if (o.errors.find_first_not_of(" \n") != std::string::npos) return {};
        return "exit code 1 without a word";
    }
    return "exit code " + std::to_string(o.exitcode);
}

int envnumber(const char* name, int fallback) {
    const char* v = std::getenv(name);
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: monkey PROGRAM [RUNS]\n");
        return 2;
    }
    std::string program = fs::absolute(argv[1]).string();
    int runs = envnumber("MW_MONKEY_RUNS", argc == 3 ? std::atoi(argv[2]) : 100);
    int seconds = envnumber("MW_MONKEY_SECONDS", 60);
    const char* keep = std::getenv("MW_MONKEY_FINDINGS");
    const char* keepall = std::getenv("MW_MONKEY_KEEP");
    fs::path findings = fs::absolute(keep && *keep ? keep : "monkey-findings");
    std::string name = fs::path(program).filename().string();

    std::string base = (fs::temp_directory_path() / ("mwmonkey-" + name + "-XXXXXX")).string();
    if (!mkdtemp(base.data())) {
        std::fprintf(stderr, "monkey: no temporary directory\n");
        return 2;
    }
    int bad = 0;
    int codes[256] = {};
    double slowest = 0;
    // Every seed's keys, then for a quarter as many seeds the keys with
    // pointer events among them, named with a "p" after the seed.
    const int pointerruns = (runs + 3) / 4;
    for (int run = 1; run <= runs + pointerruns; ++run) {
        const bool pointers = run > runs;
        const int seed = pointers ? run - runs : run;
        const std::string label = std::to_string(seed) + (pointers ? "p" : "");
        fs::path dir = fs::path(base) / label;
        std::string script = keyscript(static_cast<uint64_t>(seed), pointers);
        outcome o = runonce(program, dir, script, static_cast<uint64_t>(seed), seconds);
        if (o.exitcode >= 0) ++codes[o.exitcode];
        slowest = std::max(slowest, o.seconds);
        std::string wrong = verdict(o, seconds);
        if (!o.ended) {
            // Once a run of thousands stalled on a loaded machine and ended at
            // once when repeated: a run that does not end must do so twice.
            outcome again = runonce(program, fs::path(base) / (label + "-again"), script,
                                    static_cast<uint64_t>(seed), seconds);
            if (verdict(again, seconds).empty()) {
                std::printf("%s seed %s: no end within %d s once, %.1f s when repeated\n", name.c_str(), label.c_str(),
                            seconds, again.seconds);
                wrong.clear();
            }
            std::error_code ec;
            fs::remove_all(fs::path(base) / (label + "-again"), ec);
        }
        if (!wrong.empty()) {
            ++bad;
            fs::path kept = findings / (name + "-" + label);
            std::error_code ec;
            fs::remove_all(kept, ec);
            fs::create_directories(kept, ec);
            fs::copy_file(dir / "keys.txt", kept / "keys.txt", ec);
            fs::copy_file(dir / "stderr.txt", kept / "stderr.txt", ec);
            std::printf("%s seed %s: %s; keys and standard error in %s\n", name.c_str(), label.c_str(), wrong.c_str(),
                        kept.c_str());
            const char* around[] = {"", " (the printer a pipe whose reader leaves)", " (after ulimit -f 64)"};
            const char* userdirs = seed % 5 == 3 ? " (~/.config/user-dirs.dirs a pipe)"
                                   : seed % 5 == 4 ? " (~/.config/user-dirs.dirs a link to /dev/zero)"
                                                   : "";
            std::printf("  again: MW_HOST=headless MW_SEED=%d MW_KEYS=%s/keys.txt %s%s%s%s\n", seed, kept.c_str(),
                        program.c_str(), around[static_cast<int>(surroundingsof(static_cast<uint64_t>(seed)))],
                        userdirs, stoppedserver(static_cast<uint64_t>(seed)) ? " (MW_PRINTER=cups, a print server that never answers)" : "");
            std::string head = o.errors.substr(0, 1500);
            std::printf("%s\n", head.c_str());
        }
        std::error_code ec;
        if (keepall && *keepall) {
            fs::path kept = fs::absolute(keepall) / (name + "-" + label);
            fs::remove_all(kept, ec);
            fs::create_directories(kept, ec);
            fs::copy(dir / "dump", kept / "dump", fs::copy_options::recursive, ec);
            std::ofstream(kept / "exitcode") << o.exitcode << ' ' << o.signal << '\n';
        }
        fs::remove_all(dir, ec);
    }
    std::error_code ec;
    fs::remove_all(base, ec);
    std::printf("%s: %d runs, %d findings; exit codes 0: %d, 1: %d, 3: %d; slowest run %.1f s\n", name.c_str(), runs + pointerruns,
                bad, codes[0], codes[1], codes[3], slowest);
    return bad ? 1 : 0;
}
