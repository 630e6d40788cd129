// Animated GIF files in the screen's 16 colours, written frame by frame as a
// drawing goes on, so that a long film needs the memory of one frame only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "image.h"

namespace mw {

class gifwriter {
public:
    // Takes the bytes as they are made; false when they could not be kept,
    // and nothing more is written.
    using sink = std::function<bool(const uint8_t* bytes, size_t size)>;

    // A looping GIF89a of the given size with the 16 colours as its palette.
    gifwriter(sink out, int width, int height, const rgb palette[16]);
    ~gifwriter();
    gifwriter(const gifwriter&) = delete;
    gifwriter& operator=(const gifwriter&) = delete;

    // One frame: a rectangle of colour numbers (w per row), drawn over the
    // frames before it and shown for the given hundredths of a second.
    bool addframe(int left, int top, int w, int h, const uint8_t* pixels, int centiseconds);
    // Writes the end of the file. False when anything went wrong on the way.
    bool close();
    bool failed() const;

    // The most bytes one frame of w × h pixels may take, for a limit on a file's size.
    static size_t mostbytes(int w, int h) { return static_cast<size_t>(w) * h * 3 / 2 + static_cast<size_t>(h) * 4 + 64; }

    struct impl;

private:
    std::unique_ptr<impl> p;
};

}  // namespace mw
