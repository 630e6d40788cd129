// Prompted input: the current value is shown, Enter keeps it, typed text
// replaces it; text that is no number sounds 220 Hz for 200 ms and asks again.
#pragma once
#include <cstdint>
#include <string>

#include "kit.h"

namespace mw {

// The standard form writes a line end after every attempt with typed text;
// the exercise form (the input test program) leaves the cursor behind the text.
enum class inputform { standard, exercise };

// Line editor, started with the key the caller has already read (a negative
// key: none). Extended keys type nothing.
void editline(int firstkey, std::string& buffer);

void readint(int16_t& value, inputform form = inputform::standard);
void readreal(double& value, int width, int decimals, inputform form = inputform::standard);
void readstring(std::string& text);
void readintsingle(int16_t& value);
void readrealsingle(double& value, int width, int decimals);

}  // namespace mw
