// Prompted input: the current value is shown, Enter keeps it, typed text
// replaces it; text that is no number sounds 220 Hz for 200 ms and asks again.
// Not to be mistaken for the platform's ReadInt, which shows nothing and takes
// the next word of the typed text, wherever it stands. Below them: asking until
// an answer is usable, and the first number of a line for questions that show
// no value.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "kit.h"

namespace mw {

// The standard form writes a line end after every attempt with typed text;
// the exercise form (the input test program) leaves the cursor behind the text.
enum class inputform { standard, exercise };

// What a line takes: every key as the prompted input has it (Tab, control
// codes and both codes of an extended key are kept, Backspace moves left even
// over the prompt), or plain text for the suite's own screens (no control
// codes, no extended keys, Backspace only over what was typed).
enum class linekeys { all, plaintext };

// Line editor, started with the key the caller has already read (a negative
// key: none; Backspace: nothing). Escape clears what was typed.
void editline(int firstkey, std::string& buffer, linekeys keys = linekeys::all);

void readint(int16_t& value, inputform form = inputform::standard);
void readreal(double& value, int width, int decimals, inputform form = inputform::standard);
void readstring(std::string& text);
void readintsingle(int16_t& value);
void readrealsingle(double& value, int width, int decimals);

// What a blank line is to the first-number reader: an answer that does not
// read, or nothing, so that the number is awaited on the next line.
enum class blankline { refused, waits };

// The first word of a typed line (words end at blanks and tabs) as a number;
// the rest of the line is dropped. False when the word is no number. Unlike
// ReadInt it takes no word left over from a line read before.
bool readfirstnumber(long& value, blankline rule);
bool readfirstnumber(double& value, blankline rule);

// Asks until an answer is usable. Each pass hands ask a copy of the value as
// it was; ask writes the question and reads the answer into the copy. An ask
// that returns false has read no answer: the tone, and the next pass. An
// answer usable turns down gets refused (the tone unless the caller says
// otherwise, who may also set the screen for the next pass) and the next
// pass; a usable one becomes the value.
template <class T, class Ask, class Usable, class Refused = void (*)()>
void askuntil(T& value, Ask ask, Usable usable, Refused refused = refusaltone) {
    for (;;) {
        T answer = value;
        if constexpr (std::is_same_v<decltype(ask(answer)), bool>) {
            if (!ask(answer)) {
                refusaltone();
                continue;
            }
        } else {
            ask(answer);
        }
        if (usable(answer)) {
            value = answer;
            return;
        }
        refused();
    }
}

}  // namespace mw
