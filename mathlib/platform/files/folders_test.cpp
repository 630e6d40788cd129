// The user's folders as user-dirs.dirs names them, also when the file in its
// place is hostile: a pipe nobody writes to, a device without end, a folder.
#include "folders.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing.h"

using namespace mw;
namespace fs = std::filesystem;

TEST(Folders, AHostileUserDirsFileIsPassedOverAtOnce) {
    mw::testing::tempdir home;
    const std::string config = home.path + "/.config", file = config + "/user-dirs.dirs";
    fs::create_directories(config);
    fs::create_directories(home.path + "/Dokumente");
    const std::string good = "# von xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Schule\"\n";
    struct row {
        const char* what;
        std::function<void()> make;
        std::string documents;
    };
    const row rows[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, home.path + "/Dokumente"},
        {"a link to a device without end", [&] { fs::create_symlink("/dev/zero", file); }, home.path + "/Dokumente"},
        {"a folder", [&] { fs::create_directory(file); }, home.path + "/Dokumente"},
        {"far too large", [&] { std::ofstream(file) << std::string(1 << 20, '#') << "\n" << good; },
         home.path + "/Dokumente"},
        {"the file", [&] { std::ofstream(file) << good; }, home.path + "/Schule"},
        {"a link to the file", [&] {
             std::ofstream(home.path + "/dirs") << good;
             fs::create_symlink(home.path + "/dirs", file);
         }, home.path + "/Schule"},
    };
    for (const row& r : rows) {
        std::error_code e;
        fs::remove_all(file, e);
        r.make();
        // In a child, so that a read that waits or fills the memory ends the case, not the tests.
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        pid_t child = fork();
        if (child == 0) {
            alarm(10);
            setenv("HOME", home.path.c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            unsetenv("XDG_DOCUMENTS_DIR");
            const std::string dir = userfolder("DOCUMENTS", "Dokumente");
            if (write(out[1], dir.data(), dir.size()) < 0) _exit(2);
            _exit(0);
        }
        ::close(out[1]);
        std::string got;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
        ::close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << r.what << ": the look did not end";
        EXPECT_EQ(got, r.documents) << r.what;
    }
}
