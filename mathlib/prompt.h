// Prompted input: the current value is shown, Enter keeps it, typed text
// replaces it; text that is no number sounds 220 Hz for 200 ms and asks again.
#pragma once
#include <cstdint>
#include <string>

namespace mw {

// The standard form writes a line end after every attempt with typed text;
// the exercise form (the input test program) leaves the cursor behind the text.
enum class inputform { standard, exercise };

// One key as it was pressed. An extended key counts once and comes back as 0,
// its scan code read with it, so that a scan code (Ctrl+Home sends 119, a "w")
// never stands for a letter of a menu.
int onekey();

// The tone that goes with a refused answer.
void refusaltone();

// Line editor, started with the key the caller has already read (a negative
// key: none). Extended keys type nothing.
void editline(int firstkey, std::string& buffer);

void readint(int16_t& value, inputform form = inputform::standard);
void readreal(double& value, int width, int decimals, inputform form = inputform::standard);
void readstring(std::string& text);
void readintsingle(int16_t& value);
void readrealsingle(double& value, int width, int decimals);

}  // namespace mw
