// The L-system parameter set and its ".LIN" file image: one record of 5185
// bytes, short strings with fixed capacities, 16-bit integers and 6-byte reals.
// Nothing here touches the screen, so the build tool that writes the built-in
// files uses it as the program does.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lsystem {

// Rules are kept in this order, in memory as in the file.
enum ruleindex : int { ruleF, rulef, ruleplus, ruleminus, ruleV, rulev, ruleL, ruleR, ruleA, ruleB, ruleC, ruleD };
constexpr int rulecount = 12;
constexpr char rulesymbols[rulecount + 1] = "Ff+-VvLRABCD";
constexpr int blockcount = 4;

// Strings are code page 437 bytes.
struct linrecord {
    std::string filename;    // without directory and ".LIN"; at most 30 characters
    std::string title;
    std::string factorkind;  // "q": numerator / denominator; anything else: factor as typed
    std::string axiom;
    std::string hasblocks;   // "j": the blocks are asked, listed and printed
    std::array<std::string, rulecount> rule;
    std::array<std::string, blockcount> block;  // A, B, C, D
    int16_t startsize1 = 0, startsize2 = 0;
    int16_t startx = 0, starty = 0, startdir = 0;
    int16_t savedstage = 0;
    int16_t numerator = 0, denominator = 0;
    double factor = 0, anglea = 0, angleb = 0;

    bool operator==(const linrecord&) const = default;
};

constexpr size_t linrecordsize = 5185;
using linbytes = std::array<uint8_t, linrecordsize>;

// Offsets of the fields in the record.
constexpr size_t offfilename = 0, offtitle = 31, offfactorkind = 287, offaxiom = 543, offhasblocks = 799;
constexpr size_t offrule = 1055, offblock = 4127, offstartsize1 = 5151, offstartsize2 = 5153;
constexpr size_t offstartx = 5155, offstarty = 5157, offstartdir = 5159, offsavedstage = 5161;
constexpr size_t offnumerator = 5163, offdenominator = 5165, offfactor = 5167, offanglea = 5173, offangleb = 5179;

// The 6-byte real: exponent byte biased by 129 (0 means zero), then 40 bits of
// sign and fraction, least significant byte first. Rounds to the nearest value
// the format holds; false (and six zero bytes) when the value is out of its range.
bool encodereal(double value, uint8_t out[6]);
double decodereal(const uint8_t in[6]);
// Whether a value survives being stored, and the value it comes back as.
bool realfits(double value);
double roundreal(double value);

// Strings longer than their field are cut; the bytes after a string's text are zero.
linbytes encoderecord(const linrecord& lin);
// False when fewer than one record's bytes are given; lin is untouched then.
bool decoderecord(const uint8_t* bytes, size_t size, linrecord& lin);

// The readable form of a parameter set, one "key = value" per line ("#" starts
// a comment line), UTF-8; keys are the field names, "rule F" ... "rule D" and
// "block A" ... "block D". Fields not given stay empty or 0.
bool parsefractaltext(std::string_view utf8, linrecord& lin, std::string& error);

// The nine parameter files that come with the program, written by the build.
struct builtinfile {
    const char* name;  // file name without ".LIN"
    const uint8_t* bytes;
};
extern const builtinfile builtinfiles[];
extern const int builtincount;

}  // namespace lsystem
