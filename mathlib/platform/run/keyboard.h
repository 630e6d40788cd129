// The keyboard: keys, typed lines and numbers, the print key served on the way.
#pragma once
#include <string>

namespace mw {

// Keyboard: no echo; a key without a character gives 0 and then its scan code.
int ReadKey();
bool KeyPressed();
// Long work's look at the keyboard: true when an Escape was typed, wherever it
// waits among the keys typed ahead; it is used up, the other keys stay in
// order. Like KeyPressed it serves the print key and keeps the screen shown.
bool takeescape();
enum scancode : int {
    keyf1 = 59, keyf10 = 68, keyhome = 71, keyup = 72, keypgup = 73, keyleft = 75,
    keyright = 77, keyend = 79, keydown = 80, keypgdn = 81, keyins = 82, keydel = 83,
};

// A line typed with echo; Backspace erases, Enter ends it and moves to the next row.
std::string ReadLine();

// Numbers taken one after another from typed lines, separated by blanks; a new
// line is read when the text is used up. False when the next word is not a
// number (the word is consumed). ReadLn drops what is left of the line.
bool ReadInt(long& value);
bool ReadReal(double& value);
void ReadLn();

}  // namespace mw
