// The user's folders as user-dirs.dirs names them, also when the file in its
// place is hostile: a pipe nobody writes to, a device without end, a folder;
// the print folder and the settings file below them, and how a path is shown.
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
using mw::testing::tempdir;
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

TEST(Userfolders, AsTheDesktopNamesThem) {
    struct row {
        std::string userdirs;  // the lines of user-dirs.dirs; "-" for no file
        std::vector<std::string> made;  // folders in the home directory
        std::string documents, pictures;  // below the home directory
    };
    const row rows[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", {}, "/Dokumente", "/Bilder"},
        {"# comment\n  XDG_DOCUMENTS_DIR=\"$HOME/Schule/Texte\"\r\n", {"Bilder"}, "/Schule/Texte", "/Bilder"},
        {"XDG_DOCUMENTS_DIR=\"HOME/x\"\nXDG_PICTURES_DIR=Bilder\n", {}, "", ""},  // not the file's form: passed over
        {"-", {"Dokumente"}, "/Dokumente", ""},
        {"-", {}, "", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/a\"\nXDG_DOCUMENTS_DIR=\"$HOME/b\"\n", {}, "/b", ""},  // the last counts
    };
    const char* saved = std::getenv("HOME");
    const std::string oldhome = saved ? saved : "";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    unsetenv("XDG_PICTURES_DIR");
    for (const row& r : rows) {
        tempdir home;
        setenv("HOME", home.path.c_str(), 1);
        if (r.userdirs != "-") {
            fs::create_directories(home.path + "/.config");
            std::ofstream(home.path + "/.config/user-dirs.dirs") << r.userdirs;
        }
        for (const std::string& d : r.made) fs::create_directories(home.path + "/" + d);
        EXPECT_EQ(userfolder("DOCUMENTS", "Dokumente"), home.path + r.documents) << r.userdirs;
        EXPECT_EQ(userfolder("PICTURES", "Bilder"), home.path + r.pictures) << r.userdirs;
        EXPECT_EQ(printfolder(), home.path + r.documents + "/Mathe-Werkstatt/Ausdrucke");
        EXPECT_EQ(shownpath(printfolder()), "~" + r.documents + "/Mathe-Werkstatt/Ausdrucke");
    }
    // A file of its own where XDG_CONFIG_HOME says, the environment's folder where the file names none.
    tempdir home, config;
    setenv("HOME", home.path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.path.c_str(), 1);
    std::ofstream(config.path + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"/srv/bilder\"\n";
    setenv("XDG_DOCUMENTS_DIR", "/srv/texte", 1);
    EXPECT_EQ(userfolder("PICTURES", "Bilder"), "/srv/bilder");
    EXPECT_EQ(userfolder("DOCUMENTS", "Dokumente"), "/srv/texte");
    EXPECT_EQ(settingsfilepath(), config.path + "/mathe-werkstatt/einstellungen");
    EXPECT_EQ(shownpath("/srv/texte/x"), "/srv/texte/x");
    EXPECT_EQ(shownpath(home.path + "x/y"), home.path + "x/y");
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
    EXPECT_EQ(settingsfilepath(), home.path + "/.config/mathe-werkstatt/einstellungen");
    setenv("HOME", oldhome.c_str(), 1);
}
