// The screen's buttons: the key hints it shows, on the text screen and in
// the texts OutTextXY wrote on a graphics page, and the coordinate mappings
// of its pictures.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pointerevent.h"

namespace mw {

// The key hints of a line of text (code page 437), left to right (keyhint:
// pointerevent.h); drawn: a text of a graphics screen, where a letter after a
// word with a colon ("Druck: j") is a hint too.
std::vector<keyhint> findhints(std::string_view line, bool drawn = false);

// A button of the screen as it is now and the keys it gives.
struct screenbutton {
    buttonplace place;
    std::vector<int> keys;
    bool exact = true;  // on the hint itself, not only on its line
};
// The buttons of the screen as it is now (the visual page in graphics); a
// graphics text drawn over since is given up on the way.
void screenbuttons(std::vector<screenbutton>& out);
// The button a click at (x, y) is on: a hint itself before a line around one,
// the text drawn last first.
const screenbutton* findbutton(const std::vector<screenbutton>& buttons, int x, int y);
// The place of that button on the screen as it is now, if there is one.
std::optional<buttonplace> buttonat(int x, int y);

// The view a host shows over the screen as it is now.
void currentpointerview(pointerview& view);

// The coordinates under the pointer: the host shows "x = -0.75123  y =
// 0.10345" after the program's title while the pointer is over the picture.
// A mapping belongs to the graphics page it is added on and goes when that
// page is cleared (ClearDevice, ClearViewPort over it, a mode switch,
// CloseGraph). Outside graphics it is not kept.
void addpointermap(const pointermap& map);
void clearpointermaps();
// The text for the pixel (x, y), in UTF-8; empty when no mapping covers it.
// The mapping added last wins.
std::string pointertext(const std::vector<pointermap>& maps, int x, int y);

// For the graphics calls: OutTextXY wrote text at (x, y) of the active page
// (screen pixels, horizontally, glyphs of the given scale); the active page
// was cleared in a box; a mode switch left nothing.
void notetext(int x, int y, int size, std::string_view text);
void forgetplaces(int x1, int y1, int x2, int y2);
void forgetallplaces();

}  // namespace mw
