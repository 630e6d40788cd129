// A file written beside its name and put in place only when complete, so that
// a full or failing disk never leaves a half-written file under the name, and
// a power loss leaves the old file or the new one, never an empty one.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace mw {

class pendingfile {
public:
    // Starts the file beside path (its directory made where missing); failed() when that cannot be done.
    explicit pendingfile(std::string path);
    ~pendingfile();  // an uncommitted file goes away
    pendingfile(const pendingfile&) = delete;
    pendingfile& operator=(const pendingfile&) = delete;

    bool write(std::string_view bytes);
    bool failed() const { return !file && !done; }
    // The name of the file being written, for writers that want a path of their own.
    const std::string& temppath() const { return temp; }
    // The finished file's rights (those of any new file unless set).
    void setmode(mode_t mode);
    // Puts the file in place. With keepother, a file that took the name meanwhile
    // stays and this one is dropped. False when anything went wrong on the way.
    bool commit(bool keepother = false) { return commitas(path, keepother); }
    // The same under a name chosen only now, in the same directory.
    bool commitas(const std::string& target, bool keepother);
    // Drops what was written.
    void discard();

private:
    std::string path, temp;
    FILE* file = nullptr;
    bool ok = true;
    bool done = false;
};

// The whole file at once, in the same way.
bool writewhole(const std::string& path, std::string_view bytes);

// Removes what runs that were killed while writing left in dir: hidden files
// of the suite's own pattern (".NAME.mw-XXXXXX") older than a minute that no
// running program is writing. Each pendingfile does it for its directory.
void removestaletemporaries(const std::string& dir);

}  // namespace mw
