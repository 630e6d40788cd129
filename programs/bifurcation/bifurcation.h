// bifurcation: the Feigenbaum diagram of the logistic map, for any range of
// r, in the logistic or the water-drop model, in colour or in white. Keys:
// "s" at the title for a black-and-white monitor; "j" for the instructions,
// after which "w" chooses the water-drop model; "j" to print the picture;
// Enter after the picture; "n" ends the program.
#pragma once
#include <cstdint>

#include "diagram.h"
#include "platform/host.h"

namespace bifurcation {

inline const mw::programinfo info{"bifurcation", mw::fixeddriverpath};

// What the dialogs set; all of it keeps its value from one pass to the next.
struct bifstate {
    palette monitor = palette::colours;
    model kind = model::logistic;
    bool print = false;
    double rmin = 0, rmax = 0;
    int32_t n = 0;
    // 32 bits: the logistic model shows N here.
    int32_t v = 0;
    int16_t s = 0;
};

// The diagram the state asks for: in white when printing or on a black-and-white monitor.
diagramsettings diagramof(const bifstate& st);

// The captions beside the r axis, then the diagram.
void drawpicture(const bifstate& st);

int run();

}  // namespace bifurcation
