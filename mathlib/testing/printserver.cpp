/*
 * Building the object checks the machine, lays out folders and configuration, forks cupsd, waits
 * until it answers and then adds the queues. Each step that fails leaves its reason in whynot, so
 * a caller reads that before printing. The destructor goes by pid and conf, and so copes with a
 * start that stopped halfway. Counting the results is done by polling, as printing goes on in
 * other processes.
 */
#include "printserver.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <cups/cups.h>

namespace fs = std::filesystem;

namespace mw::testing {

namespace {

const char* const cupsd = "/usr/sbin/cupsd";
const char* const cupspdf = "/usr/lib/cups/backend/cups-pdf";
const char* const pdfppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// Runs a command with the server's socket; its exit code.
int run(const std::string& socket, const std::string& command) {
    // The assignment in front of the command holds for that command alone; this process's own
    // environment stays untouched.
    return std::system(("CUPS_SERVER='" + socket + "' " + command + " >/dev/null 2>&1").c_str());
}

}  // namespace

printserver::printserver() {
    for (const char* f : {cupsd, cupspdf, pdfppd})
        if (access(f, F_OK) != 0) {
            whynot = std::string(f) + " is missing (packages cups, printer-driver-cups-pdf)";
            return;
        }
    if (geteuid() != 0) {
        whynot = "cups-pdf runs only for root, and its configuration lives in /etc/cups";
        return;
    }
    const std::string d = dir.path;
    socket = d + "/cups.sock";
    out = d + "/pdf";
    // The filters run as the lp user: the folders must be open to it.
    for (const char* sub : {"root", "spool", "tmp", "cache", "state", "log", "pdf", "pdfspool"})
        fs::create_directories(d + "/" + sub);
    // This must come before the mode of tmp is set, or it would put tmp back to 0755. The iterator
    // yields only what lies below d, so d gets its own chmod.
    for (const auto& e : fs::recursive_directory_iterator(d)) chmod(e.path().c_str(), 0755);
    chmod(d.c_str(), 0755);
    // The filters' temporary files, as /tmp is to them.
    chmod((d + "/tmp").c_str(), 01777);
    // The unnamed stream is destroyed at the end of the statement, so the file is complete before
    // cupsd reads it.
    std::ofstream(d + "/cups-files.conf") << "ServerRoot " << d << "/root\nRequestRoot " << d
                                          << "/spool\nTempDir " << d << "/tmp\nCacheDir " << d
                                          << "/cache\nStateDir " << d << "/state\nErrorLog " << d
                                          << "/log/error_log\nAccessLog " << d << "/log/access_log\nPageLog " << d
                                          << "/log/page_log\n";
    std::ofstream(d + "/cupsd.conf") << "Listen " << socket
                                     << "\nLogLevel warn\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                        "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                        "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n";
    // cups-pdf takes the configuration of its instance from /etc/cups: one of this test's own.
    // A test that was killed left its instance's configuration behind: it goes now.
    std::error_code ignored;
    for (const auto& e : fs::directory_iterator("/etc/cups", ignored)) {
        const std::string n = e.path().filename().string();
        if (!n.starts_with("cups-pdf-mwtest") || !n.ends_with(".conf")) continue;
        // The prefix has 15 characters: "cups-pdf-mwtest4711.conf" leaves "4711.conf", which atoi
        // reads as 4711. A name without a number gives 0 and is passed over.
        pid_t owner = std::atoi(n.substr(15).c_str());
        // Signal 0 only asks whether the process exists, so the file of a test still running
        // stays.
        if (owner > 0 && kill(owner, 0) != 0 && errno == ESRCH) fs::remove(e.path(), ignored);
    }
    instance = "mwtest" + std::to_string(getpid());
    // Set before the file is opened, so the destructor also removes a half-written one.
    conf = "/etc/cups/cups-pdf-" + instance + ".conf";
    std::ofstream c(conf);
    c << "Out " << out << "\nAnonDirName " << out << "\nSpool " << d << "/pdfspool\nLog " << d
      << "/log\nGrp root\n";
    if (!c.good()) {
        whynot = "cannot write " + conf;
        return;
    }
    c.close();
    pid = fork();
    if (pid == 0) {
        if (!std::freopen((d + "/log/cupsd.out").c_str(), "w", stdout) ||
            !std::freopen((d + "/log/cupsd.out").c_str(), "a", stderr))
            _exit(126);
        // With -f cupsd stays in the foreground, so pid is the server itself and the destructor
        // can signal and await it.
        execl(cupsd, cupsd, "-f", "-c", (d + "/cupsd.conf").c_str(), "-s", (d + "/cups-files.conf").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Up to 100 tries with 100 ms between them, ten seconds or more; the query after the loop
    // tells success from giving up.
    for (int i = 0; i < 100 && run(socket, "lpstat -r") != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (run(socket, "lpstat -r") != 0) {
        whynot = "cupsd did not start (see " + d + "/log)";
        return;
    }
    if (run(socket, "lpadmin -p mwpdf -E -v cups-pdf:/" + instance + " -P " + pdfppd) != 0 ||
        run(socket, "lpadmin -p mwstopped -E -v cups-pdf:/" + instance + " -P " + pdfppd) != 0 ||
        run(socket, "cupsdisable mwstopped") != 0 || run(socket, "lpadmin -d mwpdf") != 0)
        whynot = "the queues could not be set up";
    // This process asks the same server.
    setenv("CUPS_SERVER", socket.c_str(), 1);
    // Passing null makes the library drop its chosen server and read CUPS_SERVER again, so setenv
    // has to come first.
    cupsSetServer(nullptr);
}

printserver::~printserver() {
    // Without a child pid is -1, and kill(-1) would signal every process within reach. Waiting
    // here means cupsd has ended before its configuration goes and, after this body, its folders.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (!conf.empty()) std::remove(conf.c_str());
    unsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

std::vector<std::string> printserver::written(size_t n) const {
    std::vector<std::string> found;
    for (int i = 0; i < 300; ++i) {
        cups_job_t* jobs = nullptr;
        // Asked before the folder is listed, so a job that has just ended has its PDF in the
        // listing. A failed query gives -1, which counts as not finished. A job held in mwstopped
        // stays active and uses up all 300 rounds.
        int active = cupsGetJobs(&jobs, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(active, jobs);
        found.clear();
        std::error_code e;
        for (const auto& f : fs::directory_iterator(out, e))
            if (f.path().extension() == ".pdf") found.push_back(f.path().string());
        if (found.size() >= n && active == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return found;
}

}  // namespace mw::testing
