#!/usr/bin/env python3
"""What a teacher meets in real windows on an X server of the test's own
(Xvfb, driven with xdotool, its screen read from the file Xvfb keeps of it):
the hint about the decimal comma in the title, and in full screen at the
screen's foot, never in a screenshot; a program started from the start menu
working in the documents folder; a resized window's size carried to the next
program; the text cursor over a wall and life's editor cursor blinking.

usage: xvfb_lesson_test.py BINDIR [SHOTDIR]
       (exit code 77: skipped, Xvfb or xdotool missing; SHOTDIR keeps the
       screens the test looked at, as PNG files)
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xvfb_test import SCREEN, SKIP, check, childless, display, wait  # noqa: E402


class screen:
    """The X screen as Xvfb keeps it in its XWD file: rows of 32-bit pixels."""

    def __init__(self, fbdir):
        with open(os.path.join(fbdir, "Xvfb_screen0"), "rb") as f:
            data = f.read()
        (header_size, _version, _format, _depth, self.width, self.height, _xoffset, self.byteorder, _unit,
         _bitorder, _pad, bits_per_pixel, bytes_per_line, _visual, _r, _g, _b, _bits, _entries,
         ncolours) = struct.unpack(">20I", data[:80])
        check(bits_per_pixel == 32, "Xvfb keeps %d bits per pixel" % bits_per_pixel)
        start = header_size + 12 * ncolours
        self.rows = [data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * self.width]
                     for y in range(self.height)]

    def rgb(self, x, y):
        p = self.rows[y][4 * x:4 * x + 4]
        # Least significant byte first: blue, green, red, unused.
        return (p[2], p[1], p[0]) if self.byteorder == 0 else (p[1], p[2], p[3])

    def differences(self, other):
        """The box (x1, y1, x2, y2) of the pixels that differ from other's, or None."""
        box = None
        for y in range(self.height):
            if self.rows[y] == other.rows[y]:
                continue
            xs = [x for x in range(self.width) if self.rows[y][4 * x:4 * x + 3] != other.rows[y][4 * x:4 * x + 3]]
            box = (min(xs), y, max(xs), y) if box is None else (min(box[0], xs[0]), box[1], max(box[2], xs[-1]), y)
        return box


def savepng(path, shot):
    width, height = shot.width, shot.height
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in shot.rgb(x, y)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def pngindices(path):
    """The pixels of an 8-bit indexed PNG (the screenshots), as one bytes object."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            check(depth == 8 and colour == 3, "%s is no 8-bit indexed PNG" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, out, previous = zlib.decompress(idat), bytearray(), bytearray(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            a, b, c = line[x - 1] if x else 0, previous[x], previous[x - 1] if x else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        previous = line
    return bytes(out)


def main():
    bindir = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    for tool in ("Xvfb", "xdotool", "xprop"):
        if not shutil.which(tool):
            print("SKIPPED: %s is not installed (the test set-up, scripts/setup test, installs it)" % tool)
            return SKIP
    fbdir = tempfile.mkdtemp()
    x = display(fbdir)
    work = tempfile.mkdtemp()
    documents = os.path.join(work, "Dokumente")
    os.makedirs(documents)
    x.env.update(HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"), MW_PRINTDIR=work)
    for name in ("XDG_DOCUMENTS_DIR", "XDG_PICTURES_DIR", "MW_KOMMA", "MW_DRIVE_A", "MW_DRIVE_B", "MW_DRIVE_C"):
        x.env.pop(name, None)
    started = []

    def start(name, *args, **env):
        # As from a desktop entry: no terminal on any of its descriptors.
        p = subprocess.Popen([os.path.join(bindir, name)] + list(args), env=dict(x.env, **env), cwd=work,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        started.append(p)
        return p

    def look(name=None):
        shot = screen(fbdir)
        if shots and name:
            os.makedirs(shots, exist_ok=True)
            savepng(os.path.join(shots, name + ".png"), shot)
        return shot

    def blinking(name, most):
        """The box that blinks on the screen (at most most pixels wide and
        high), and two screens a blink apart."""
        first = look()
        for _ in range(20):
            time.sleep(0.09)
            other = look()
            box = other.differences(first)
            if box:
                break
        check(box is not None, name + ": nothing blinks")
        check(box[2] - box[0] < most and box[3] - box[1] < most, name + ": the blink covers %s" % (box,))
        if shots:
            savepng(os.path.join(shots, name + "-1.png"), first)
            savepng(os.path.join(shots, name + "-2.png"), other)
        return box, first, other

    try:
        # "0,5" where mandel asks for a real number: refused as the old
        # programs refused it, and the title says why, once.
        mandel = start("mandel")
        title = "Apfelmännchen – Mathe-Werkstatt"
        w = x.window(title)
        x.key(w, "x", "a", "b", "0", "comma", "5", "Return")
        hint = "Tipp: Dezimalpunkt statt Komma, oder in den Einstellungen das Dezimalkomma einschalten"
        wait("the comma's hint in the title", lambda: x.title(w) == title + " – " + hint)
        look("komma-tipp")
        mandel.terminate()
        # In full screen the title is hidden: the notice stands at the screen's
        # foot, below the picture, in yellow; a screenshot taken meanwhile has
        # none of it.
        mandel = start("mandel", MW_FULLSCREEN="1")
        w = x.window(title)
        check(x.size(w) == SCREEN, "mandel in full screen is %dx%d" % x.size(w))
        x.key(w, "x", "a", "b", "0", "comma", "5", "Return")
        wait("the comma's hint in the title", lambda: x.title(w) == title + " – " + hint)
        time.sleep(0.3)
        shot = look("vollbild-hinweis")
        yellow = [(px, py) for py in range(0, SCREEN[1], 2) for px in range(0, SCREEN[0], 2)
                  if shot.rgb(px, py) == (255, 255, 85)]
        check(yellow, "no notice on the full screen")
        check(min(py for _, py in yellow) >= 700, "the notice stands at %d, not at the foot" % min(py for _, py in yellow))
        x.key(w, "shift+alt+F9")
        pictures = os.path.join(work, "Mathe-Werkstatt", "Bilder")
        wait("the screenshot", lambda: os.path.exists(os.path.join(pictures, "bild-001.png")))
        check(14 not in pngindices(os.path.join(pictures, "bild-001.png")), "the screenshot holds the notice")
        wait("the notice's end", lambda: all(look().rgb(px, 760) != (255, 255, 85) for px in range(0, SCREEN[0], 4)),
             seconds=12)
        mandel.terminate()
        mandel.wait()
        # With the setting the same keys are a number: no hint.
        mandel = start("mandel", MW_KOMMA="1")
        w = x.window(title)
        x.key(w, "x", "a", "b", "0", "comma", "5", "Return", "Return")
        time.sleep(1)
        check(x.title(w) == title, "with MW_KOMMA=1 the title is " + x.title(w))
        mandel.terminate()
        mandel.wait()

        # wireworld from the menu works in the documents folder: the example
        # circuits are there, and a field saved by its bare name lands there.
        menu = start("mathe-werkstatt")
        m = x.window("Mathe-Werkstatt")
        x.key(m, "c")
        ww = x.window("Wireworld – Mathe-Werkstatt")
        x.key(ww, "4", "p", "r", "o", "b", "e", "period", "d", "a", "t", "Return")
        folder = os.path.join(documents, "Mathe-Werkstatt")
        wait("the saved field", lambda: os.path.exists(os.path.join(folder, "probe.dat")))
        x.key(ww, "z")
        wait("wireworld's end", lambda: x.gone("Wireworld – Mathe-Werkstatt") and childless(menu))
        for name in ("feld1.dat", "diode.dat", "takt.dat", "oder.dat", "xoder.dat"):
            check(os.path.getsize(os.path.join(folder, name)) == 1794, name + " is not in " + folder)
        check(not os.path.exists(os.path.join(work, "probe.dat")), "the field was saved in the menu's folder too")
        # So does wireworld started as its desktop entry starts it.
        direct = start("mathe-werkstatt", "wireworld")
        ww = x.window("Wireworld – Mathe-Werkstatt")
        x.key(ww, "4", "d", "e", "s", "k", "period", "d", "a", "t", "Return")
        wait("the field saved from the desktop's start", lambda: os.path.exists(os.path.join(folder, "desk.dat")))
        x.key(ww, "z")
        wait("wireworld's end", lambda: direct.poll() is not None)
        # A window the user made larger keeps its size for the next program
        # the menu starts.
        x.key(m, "f")
        g = x.window("Begrüßung – Mathe-Werkstatt")
        first = x.size(g)
        x.run("xdotool", "windowsize", g, "900", "700")
        wait("the resized window", lambda: x.size(g) == (900, 700))
        x.key(g, "Return")
        wait("greeting's end", lambda: x.gone("Begrüßung – Mathe-Werkstatt") and childless(menu))
        x.key(m, "f")
        g = x.window("Begrüßung – Mathe-Werkstatt")
        check(x.size(g) == (900, 700), "the next program opens at %dx%d, not 900x700 (the first at %dx%d)"
              % (x.size(g) + first))
        x.key(g, "Return")
        wait("greeting's end", lambda: x.gone("Begrüßung – Mathe-Werkstatt") and childless(menu))
        # The menu's own window resized since: its size is the newest.
        x.run("xdotool", "windowsize", m, "800", "620")
        wait("the resized menu", lambda: x.size(m) == (800, 620))
        time.sleep(0.3)
        x.key(m, "f")
        g = x.window("Begrüßung – Mathe-Werkstatt")
        check(x.size(g) == (800, 620), "after the menu was resized the program opens at %dx%d" % x.size(g))
        x.key(g, "Return")
        wait("greeting's end", lambda: x.gone("Begrüßung – Mathe-Werkstatt") and childless(menu))
        x.key(m, "e")
        wait("the menu's end", lambda: menu.poll() is not None)
        # The text cursor over a wall of wireworld's editor: the lower half
        # of the cell inverted, so that white shows where the wall is grey.
        ww = start("wireworld")
        w = x.window("Wireworld – Mathe-Werkstatt")
        x.key(w, "1")
        time.sleep(0.5)
        box, first, other = blinking("cursor-auf-wand", 60)

        def white(s):
            return sum(min(s.rgb(px, py)) >= 250 for py in range(box[1], box[3] + 1) for px in range(box[0], box[2] + 1))
        # The wall is grey on black: the cursor's half cell has white in it.
        check(max(white(first), white(other)) * 4 >= (box[2] - box[0] + 1) * (box[3] - box[1] + 1),
              "the cursor over the wall is not bright: %d white pixels in %s" % (max(white(first), white(other)), box))
        check(box[3] - box[1] + 1 <= (box[2] - box[0] + 1) * 1.5, "the cursor is no half cell: %s" % (box,))
        ww.terminate()
        ww.wait()

        # life's editor: the cursor's square blinks, a live cell does not.
        life = start("life")
        w = x.window("Lebensspiel – Mathe-Werkstatt")
        x.key(w, "n")
        time.sleep(1)
        box, first, other = blinking("lebensspiel-cursor", 20)
        # One phase is the live cell's green, the other no live cell's colour.
        centre = ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
        phases = {first.rgb(*centre), other.rgb(*centre)}
        check((0, 170, 0) in phases and len(phases) == 2, "the cursor's square shows %s" % (phases,))
        life.terminate()
        life.wait()
        print("the comma's hint, the notice in full screen, the working folder, the window's size and the cursors "
              "as they should be")
        return 0
    except AssertionError:
        for p in started:
            if p.poll() is not None:
                print(p.args[0], "ended with", p.returncode, p.stderr.read())
        raise
    finally:
        for p in started:
            if p.poll() is None:
                p.kill()
            p.wait()
        x.close()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(fbdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
