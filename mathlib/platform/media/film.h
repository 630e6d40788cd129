// A film of the graphics screen as an animated GIF: the hosts hand it the
// screen where a pupil would see a step (a delay, a wait for a key, or the
// window's own pictures) and it keeps each change as a frame of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host.h"

namespace mw {

class gifwriter;
class pendingfile;

struct filmoptions {
    // A picture shown for less than this is no frame of its own: the next
    // one takes its place and its time. Viewers round shorter frames up.
    long shortestms = 20;
    // Past this size the recording stops, the file complete.
    size_t mostbytes = 200u * 1024 * 1024;
    // The film's name is chosen when it ends: film-NNN.gif in the folder
    // given as its path, numbered on after the films there.
    bool numbered = false;
    // Where the film stops on its own (it cannot be written, or it grew too
    // large): what happened, and to which file or folder; said once.
    std::function<void(const mw::notice&)> notice;
};

class filmrecorder {
public:
    // Starts the file (beside its name until it is complete); a target that
    // cannot be written is said at once and the recorder takes nothing more.
    filmrecorder(std::string path, filmoptions options = {});
    ~filmrecorder();  // an unfinished film is finished
    filmrecorder(const filmrecorder&) = delete;
    filmrecorder& operator=(const filmrecorder&) = delete;

    // The screen as it is shown for the given time. A text screen is no part of the film.
    void add(const frame& f, long ms);
    // The same for what the running program's screen shows now, without a copy of it first.
    void addscreen(long ms);
    // The screen as shown from the moment nowms on, for a host that keeps time by the clock.
    void shown(const frame& f, long nowms);
    // Writes what is still to come and puts the file in place; the path it
    // went to, or empty when there is no film (nothing could be written, or
    // no graphics screen was seen).
    std::string finish(long nowms = -1);

    bool recording() const { return !stopped; }
    // Stopped at its size limit.
    bool full() const { return outgrown; }
    // What the user is told of the finished film, its path as the host shows
    // it: that it is saved, or that it stopped at its limit.
    notice endnotice(const std::string& shownpath) const;
    long frames() const { return written; }
    size_t bytes() const { return size; }

private:
    std::string path;
    filmoptions options;
    std::unique_ptr<pendingfile> file;
    std::unique_ptr<gifwriter> gif;
    bool stopped = false, said = false, outgrown = false;
    int width = 0, height = 0;
    // The screen not yet written (its pixel values, 0 shown in its background
    // colour) and how long it has been shown so far; the colours last written.
    std::vector<uint8_t> pending, last, colours, rect;
    bool haspending = false;
    long pendingms = 0;
    long written = 0;
    size_t size = 0;
    long totalms = 0, totalcs = 0;
    // shown(): the picture on the screen since when.
    std::vector<uint8_t> onscreen;
    bool hasonscreen = false;
    long since = 0;
    std::string done;

    int pendingbk = 0, onscreenbk = 0;

    void take(const uint8_t* pixels, int w, int h, int bk, long ms);
    void emit();
    void stop(const notice& n);
};

}  // namespace mw
