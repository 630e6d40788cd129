// A file written beside its name and put in place only when complete, so that
// a full or failing disk never leaves a half-written file under the name, and
// a power loss leaves the old file or the new one, never an empty one.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace mw {

class pendingfile {
public:
    // Starts the file beside path (its directory made where missing); failed()
    // when that cannot be done. A link named by path is followed to the file it
    // names, which gets the contents while the link stays; a path that names
    // something other than a regular file (a device, a pipe, a directory) is
    // never replaced: the file fails at once.
    explicit pendingfile(std::string path);
    ~pendingfile();  // an uncommitted file goes away
    pendingfile(const pendingfile&) = delete;
    pendingfile& operator=(const pendingfile&) = delete;

    bool write(std::string_view bytes);
    bool failed() const { return !file && !done; }
    // Failed because the path names no regular file.
    bool notregular() const { return refused; }
    // The name of the file being written, for writers that want a path of their own.
    const std::string& temppath() const { return temp; }
    // The finished file's rights (those of any new file unless set).
    void setmode(mode_t mode);
    // Puts the file in place. With keepother, a file that took the name meanwhile
    // stays and this one is dropped. False when anything went wrong on the way.
    bool commit(bool keepother = false) { return commitas(path, keepother); }
    // The same under a name chosen only now, in the same directory.
    bool commitas(const std::string& target, bool keepother);
    // Puts the file in place under target, never over a file there: taken when
    // the name is another's, and the file is kept for the next name tried.
    enum class claimed { done, taken, failed };
    claimed claim(const std::string& target);
    // Drops what was written.
    void discard();

private:
    bool close();
    std::string path, temp;
    FILE* file = nullptr;
    bool ok = true;
    bool done = false;
    bool refused = false;
};

// Where a path leads when a file is put in its place: the file a link (or a
// chain of them) names, there or not, so that the link stays; relative targets
// count from the link's directory. A circle of links leads back to path.
std::string linktarget(const std::string& path);

// Files of one kind of output numbered in a folder (druck-001.pdf with
// druck-001.png, bild-002.png, ...): put in place under the number after the
// highest one there (001 in an empty folder), free in every kind, so that
// they keep the order they were made in and nothing there is overwritten;
// where the highest number (999999) is taken, under the lowest free one, so
// that the folder is full only when no number is free. Another program writing into the
// folder at the same moment may take the number first: then the next free
// one is tried. The first file claims the number, the others follow under it.
// Returns the paths, one for each file, empty where a file failed.
struct numberedfile {
    pendingfile* file;
    std::string kind;  // ".png"
};
std::vector<std::string> placenumbered(const std::string& dir, const std::string& prefix,
                                       const std::vector<std::string>& kinds, const std::vector<numberedfile>& files);

// The whole file at once, in the same way.
bool writewhole(const std::string& path, std::string_view bytes);

// A file the suite reads whole (a key script, the settings file): only a
// regular file, opened without waiting, so that a pipe or a device put in its
// place never holds the program; reading stops once more than limit bytes are there.
struct wholefile {
    enum class status { read, missing, cannotopen, notregular, unreadable } state = status::read;
    int error = 0;  // errno where the file could not be opened
    std::string bytes;
};
wholefile readwhole(const std::string& path, size_t limit = static_cast<size_t>(-1));

// A folder of the run's own in parent (prefix + six letters), held by lockfd
// (closed: let go) as long as the run lives; the folders of the same prefix
// that runs which were killed left there, older than a minute and held by
// nobody, go first. Empty when none could be made.
std::string makerunfolder(const std::string& parent, const std::string& prefix, int& lockfd);

// Why no file can be written into dir, as the system says it (a read-only
// or full disk, a file where the folder should be); empty where a small file
// goes in now. Made, written, synced and removed again to learn it.
std::string whyunwritable(const std::string& dir);

// Removes what runs that were killed while writing left in dir: hidden files
// of the suite's own pattern (".NAME.mw-XXXXXX") older than a minute that no
// running program is writing. Each pendingfile does it for its directory.
void removestaletemporaries(const std::string& dir);

}  // namespace mw
