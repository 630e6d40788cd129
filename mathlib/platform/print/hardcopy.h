// The ESC/P 24-pin bit-image print of the whole graphics screen, turned a
// quarter turn clockwise: the screen's left edge along the top of the paper.
#pragma once

namespace mw {

// Pixels other than 0 print black; with inverse, colour 0 prints black instead.
// The whole screen is printed whatever the viewport; the caller's viewport,
// clip flag and current position are in force again afterwards. One print job.
void hardcopy(bool inverse);

// The print key: the graphics screen as it is shown with hardcopy(false), the
// text screen as its 25 lines on the printer channel. One print job.
void printscreen();

// The visual graphics page in its 16 colours as the screen shows them (the
// background colour too), laid out on white paper as its hardcopy: a colour
// page (PNG, PDF and a CUPS printer) and nothing for a raw printer, which
// prints no colour. A picture that its program computes again
// (OfferScaledPicture) is computed at printscale times the pixels each way
// and printed so, in the same place and size, at 240 dots to the inch; Escape
// stops that and the screen's pixels are printed, 3 by 3 dots of 1/180 inch
// each. One print job; the text screen as printscreen.
void colourprint();

}  // namespace mw
