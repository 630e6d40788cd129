// The colour and display-mode dialog, made from each program's texts. Display
// modes are the texts "farbig" and "schwarz-weiß" (code page 437).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

namespace mw {

extern const std::string modecolour;      // "farbig"
extern const std::string modemonochrome;  // "schwarz-weiß"

// One colour the dialog asks for with readint.
struct colourquestion {
    const char* label;  // UTF-8, written before the prompt
    int16_t& colour;
    int16_t monochrome;  // what the black-and-white mode sets
};

// A program's texts around the table of colour numbers. All lines are UTF-8;
// "" stands for an empty line.
struct colourtexts {
    bool clear = false;                      // the dialog starts on a cleared screen
    bool lifetable = false;                  // "0=Hintergr(Schwarz)" and "12=hellrot" in the table
    std::initializer_list<const char*> intro;  // after the table
    bool modechoice = false;                 // "farbig" or "schwarz-weiß" is asked first
    const char* startline = nullptr;         // the start values, before the questions
    int closinglines = 0;                    // empty lines at the end
};

// The table, the texts, the mode choice where there is one, then the colours
// (only in colour mode). Returns whether colour is in force.
bool colourdialog(const colourtexts& texts, std::initializer_list<colourquestion> questions,
                  std::string* mode = nullptr);

// One colour asked on a line of its own: the question, then the start text
// with the current value, where a whole number is typed. Enter keeps the
// value; anything else sounds the tone and the line is asked again.
struct colourline {
    const char* question;  // UTF-8
    const char* start;     // UTF-8, "anfangs 6, eben war es "
    int16_t& colour;
};
void colourlinedialog(std::initializer_list<colourline> questions);

}  // namespace mw
