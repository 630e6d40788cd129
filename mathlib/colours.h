// The colour and display-mode dialog, in the variant of each program that has one.
// Display modes are the texts "farbig" and "schwarz-weiß" (code page 437).
#pragma once
#include <cstdint>
#include <string>

namespace mw {

extern const std::string modecolour;      // "farbig"
extern const std::string modemonochrome;  // "schwarz-weiß"

void colourdialoglsystem(std::string& mode, int16_t& background, int16_t& pena, int16_t& penb);
void colourdialogodesolve(std::string& mode, int16_t& backcolour, int16_t& pencolour, int16_t& axescolour);
void colourdialogconics(int16_t& backcolour, int16_t& pencolour, int16_t& axescolour);
void colourdialoglife(int16_t& background, int16_t& cell, int16_t& infobar, int16_t& grid);

}  // namespace mw
