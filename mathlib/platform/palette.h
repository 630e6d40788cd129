// The 16 standard colours as the screen shows them.
#pragma once
#include "image.h"

namespace mw {

extern const rgb standardpalette[16];

// The palette of a screen picture: the standard colours, with pixel value 0
// shown in the background colour.
void screenpalette(int bkcolour, rgb out[16]);

}  // namespace mw
