// DOS drives and paths on the host: the names a pupil types ("a:\feld1.dat",
// "\fraktale\x", "sub\x") become host paths inside the directory of their drive,
// and whole files are read and replaced there.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace mw {

// The host directory of a drive letter: MW_DRIVE_<letter>, or for A, B and C
// "Laufwerk A" ... in the working folder (<documents>/Mathe-Werkstatt), unless
// the drive's earlier directory under the user's data directory holds files;
// empty when the drive has none.
std::string drivedirectory(char letter);

// The host path of a DOS path ("c:\x\y.LIN", "\x", "x\y"; "/" counts as "\").
// A path with a drive lies in that drive's directory, one from a backslash in
// C:'s, any other in the current directory; as in DOS, ".." at that root stays
// there, so no typed path leads outside it. Blanks at the end of a name are no
// part of it. Existing names match without regard to case; a name found nowhere
// is kept as typed, for creating. Nothing when
// the path leads nowhere (no such drive, a character no host name can hold).
std::optional<std::filesystem::path> hostpath(std::string_view dospath);

// DOS path folded for comparing: upper case, "\" separators, the drive given.
std::string dosnormal(std::string_view dospath);

// Case folding in code page 437, and names compared with it.
uint8_t foldcase(uint8_t c);
bool namesmatch(std::string_view a, std::string_view b);

// At most limit bytes from the start of a regular file; nothing when it is
// missing, no regular file (a directory, a pipe) or cannot be read.
std::optional<std::string> readhostfile(const std::filesystem::path& p, size_t limit);

// Writes the file beside its name and puts it in place when complete, so a
// full or protected disk leaves the old file as it was; a read-only file is not
// replaced, and a link is followed to its file. Missing directories are made,
// a replaced file keeps its rights. False when it could not be written.
bool replacehostfile(const std::filesystem::path& p, std::string_view bytes);

}  // namespace mw
