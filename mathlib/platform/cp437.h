// Code page 437 is the text encoding inside the suite; UTF-8 only at the edges
// (source literals, the window's text input, dump and print files).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace mw {

// Unicode code point shown for each code page 437 byte.
extern const char32_t cp437unicode[256];

// Byte for a code point, or -1 where code page 437 has none.
int unicodetocp437(char32_t cp);

// Whether a typed byte stands in a line of text as its character: the
// printable ones and the German keyboard's paragraph signs, which code page
// 437 keeps among the control codes (0x14, 0x15).
constexpr bool typedcharacter(int key) { return key >= 32 || key == 0x14 || key == 0x15; }

// Whole-string conversions. Unknown characters become '?'.
std::string utf8tocp437(std::string_view utf8);
std::string cp437toutf8(std::string_view cp437);
void appendutf8(std::string& out, char32_t cp);

// Decodes one code point from UTF-8 at pos, advancing pos; malformed bytes
// give U+FFFD so that a broken key file never stalls the reader.
char32_t nextutf8(std::string_view s, size_t& pos);

// Bytes that should be UTF-8 (a file name) as valid UTF-8, as a file manager
// shows them: each byte that is no part of a well-formed character as U+FFFD.
std::string showableutf8(std::string_view bytes);

}  // namespace mw

// "Wähle den Modus"_cp: a German literal written in UTF-8 in the source, as the
// code page 437 bytes that the screen and the printer take.
inline std::string operator""_cp(const char* s, size_t n) { return mw::utf8tocp437(std::string_view(s, n)); }
