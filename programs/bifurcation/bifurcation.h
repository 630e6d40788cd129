// bifurcation: the Feigenbaum diagram of the logistic map, for any range of
// r, in the logistic or the water-drop model, in colour or in white. Keys:
// "s" at the title for a black-and-white monitor; "j" for the instructions,
// after which "w" chooses the water-drop model; "j" to print the picture;
// Enter after the picture; "n" ends the program.
#pragma once
#include <cstdint>
#include <string>

#include "diagram.h"
#include "platform/host.h"
#include "platform/pointerevent.h"

namespace bifurcation {

inline const mw::programinfo info{"bifurcation"};

// What the dialogs set; all of it keeps its value from one pass to the next.
struct bifurcationstate {
    palette monitor = palette::colours;
    model kind = model::logistic;
    bool print = false;
    double rmin = 0, rmax = 0;
    int32_t n = 0;
    // 32 bits: the logistic model shows N here.
    int32_t v = 0;
    int16_t s = 0;
};

// --- model (model.cpp, diagram.h) ---

// The diagram the state asks for: in white when printing or on a black-and-white monitor.
diagramsettings diagramof(const bifurcationstate& st);
// The coordinates under the pointer over the diagram of a screen w x h:
// x across from 0 to 1, r down from rmin at row 50 to rmax at the model's last row.
mw::pointermap diagrammap(const bifurcationstate& st, int w, int h);

// --- dialogs (dialogs.cpp) ---

// The title's question: the monitor, s for black and white.
palette title();
// The instructions, then the model: w for the water drop.
model instructions();
bool askprint();
void rangehints();
// The first word of a line as a number, asked until one is typed; askint's
// has to lie in lowest ... highest. The prompt stands on a line of its own
// (ownline) or the answer follows it.
double askreal(const std::string& prompt);
long askint(const std::string& prompt, bool ownline, long lowest, long highest);
int32_t askprerun();
int16_t asksequences();
int32_t asksteps(model kind);

// --- screens (screens.cpp) ---

// The captions beside the r axis, then the diagram.
void drawpicture(const bifurcationstate& st);

// --- the program (bifurcation.cpp) ---

int run();
// The picture's parameters as the dialogs ask them (code page 437).
std::string picturetext(const bifurcationstate& st);

}  // namespace bifurcation
