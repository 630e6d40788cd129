// The 16-colour graphics screen, drawn into memory; a host shows it.
// Coordinates are relative to the viewport's top left; colours use their low four bits.
#pragma once
#include <cstdint>
#include <string_view>

#include "image.h"

namespace mw {

enum : int { Detect = 0, EGA = 3, HercMono = 7, VGA = 9 };
enum : int { VGALo = 0, VGAMed = 1, VGAHi = 2, EGALo = 0, EGAHi = 1, HercMonoHi = 0 };
enum : int { grOk = 0, grNotDetected = -2, grInvalidDriver = -4, grInvalidMode = -10 };
enum : int { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
enum : int { NormWidth = 1, ThickWidth = 3 };
enum : int {
    EmptyFill = 0, SolidFill, LineFill, LtSlashFill, SlashFill, BkSlashFill, LtBkSlashFill,
    HatchFill, XHatchFill, InterleaveFill, WideDotFill, CloseDotFill, UserFill,
};
enum : int { DefaultFont = 0, HorizDir = 0, VertDir = 1 };

struct ViewPortType {
    int x1, y1, x2, y2;
    bool clip;
};

struct PointType {
    int x, y;
};

void DetectGraph(int& driver, int& mode);
void InitGraph(int& driver, int& mode, std::string_view driverpath);
int GraphResult();
void CloseGraph();
void RestoreCrtMode();
void SetGraphMode(int mode);
int GetGraphMode();
int GetMaxX();
int GetMaxY();
int GetMaxColor();
void GetAspectRatio(int& xasp, int& yasp);

void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);
// A row of pixels from (x, y) to the right in the colours colours[0 .. n-1]:
// what n PutPixel calls draw (the viewport, its clipping, the page's record
// of its drawing), as one drawing for the host.
void putpixelrow(int x, int y, const uint8_t* colours, int n);

void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void DrawPoly(int n, const PointType* points);
void SetLineStyle(int style, unsigned pattern, int thickness);

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void GetViewSettings(ViewPortType& view);
void ClearViewPort();
void ClearDevice();

// A program's cursor on the graphics screen, as its box in screen pixels (not
// in the viewport's): the window and the browser blink it by inverting the
// box, so that it differs from everything drawn. It is no part of the
// picture: GetPixel, a dump, a print and a film never see it. A new graphics
// mode or CloseGraph takes it away.
void graphcursor(int x1, int y1, int x2, int y2);
void nographcursor();

void Circle(int x, int y, int radius);
void Arc(int x, int y, int startangle, int endangle, int radius);
void Ellipse(int x, int y, int startangle, int endangle, int xradius, int yradius);

void SetFillStyle(int pattern, int colour);
void SetFillPattern(const uint8_t pattern[8], int colour);
void Bar(int x1, int y1, int x2, int y2);
void FillPoly(int n, const PointType* points);

// 8x8 font; direction VertDir reads upwards with the text's box top left at (x, y).
void SetTextStyle(int font, int direction, int size);
void OutTextXY(int x, int y, std::string_view text);
void OutText(std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

// What the picture on the active page shows, in the program's own words as
// its dialogs and printouts state them (code page 437, one parameter a line,
// lines ending in "\n"): the files that a screenshot or print of the page
// writes carry it. Kept for the page until the next description of it or
// the end of the run.
void DescribePicture(std::string_view cp437);

// A picture the program can compute again at a finer resolution: a
// screenshot of the page asks it for its picture at a larger scale, beside
// the screen's. Kept for the active page until the page is cleared.
void OfferScaledPicture(scaledpicture again);

// Two pages in the 640x350 mode.
void SetActivePage(int page);
void SetVisualPage(int page);

}  // namespace mw
