// Text screen, speaker, clock and random numbers. Text is code page
// 437 bytes; write German literals as "..."_cp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "cp437.h"

namespace mw {

// 80x25 text screen, 1-based cursor. Writing wraps after column 80 and scrolls
// at the bottom; "\n" (or "\r\n") in the text is a line end.
void ClrScr();
void GotoXY(int column, int row);
int WhereX();
int WhereY();
void LowVideo();
void HighVideo();
void Write(std::string_view text);
void Write(char c);
void Write(long value);
inline void Write(int value) { Write(static_cast<long>(value)); }
void WriteLn();
void WriteLn(std::string_view text);
// Every byte as its glyph, as a program that writes to the screen memory shows
// it: a control code (bell, backspace, line feed, return) neither sounds nor moves.
void WriteGlyphs(std::string_view bytes);
inline void WriteLn(long value) { Write(value), WriteLn(); }
inline void WriteLn(int value) { Write(value), WriteLn(); }

// Right-aligned in at least width characters, as the suite writes numbers.
std::string fmtint(long value, int width = 0);
// Fixed point with the given decimals, correctly rounded, right-aligned in at least width.
std::string fmtreal(double value, int width, int decimals);

// Erases the last character written, over a row end if need be: a typed
// line's Backspace.
void eraseback();

// Whole text as a number. Integers: blanks, sign, decimal digits below 2^31 or
// "$" and hexadecimal digits of at most 32 bits. Reals: blanks, sign, digits
// with an optional point, an optional exponent from -63 to 63, magnitude below
// the 6-byte real's limit. Nothing may follow.
bool texttoint(std::string_view text, long& value);
bool texttoreal(std::string_view text, double& value);
constexpr double realmax = 1.7014118346046e38;
// A real number the user typed: as texttoreal, and where the run takes the
// decimal comma, one comma in place of the point. A text with a comma that is
// refused brings the host's hint about it, once a run.
bool typedreal(std::string_view text, double& value);

void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);

void Randomize();
int Random(int n);  // 0..n-1, uniform; 0 when n <= 0
double RandomReal();  // [0, 1)

}  // namespace mw
