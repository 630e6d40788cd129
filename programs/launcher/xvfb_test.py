#!/usr/bin/env python3
"""The start menu and its programs in real windows on an X server of the
test's own (Xvfb, on a display number it picks itself), driven with xdotool:
the windows' titles, a notice after the title, full screen carried from the
menu into a started program and back, and clicks on the menu's hints, whose
record replays headless as the keys would.

usage: xvfb_test.py BINDIR      (exit code 77: skipped, Xvfb or xdotool missing)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1024, 768)


def wait(what, test, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        got = test()
        if got:
            return got
        time.sleep(0.05)
    raise AssertionError("waited in vain for " + what)


class display:
    def __init__(self, fbdir=None):
        """fbdir: where Xvfb keeps its screen as the file Xvfb_screen0 (XWD), to look at."""
        read, write = os.pipe()
        # -noreset: the server would start afresh whenever its last client
        # leaves (a program that ended, an xdotool call), and refuse the next
        # program's connection while it does.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"] +
            (["-fbdir", fbdir] if fbdir else []),
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise AssertionError("Xvfb gave no display number")
        self.env = dict(os.environ, DISPLAY=":" + number)
        for name in ("WAYLAND_DISPLAY", "MW_HOST", "MW_FULLSCREEN", "SDL_VIDEODRIVER", "MW_KEYS", "MW_DUMP"):
            self.env.pop(name, None)
        self.env["SDL_AUDIODRIVER"] = "dummy"

    def close(self):
        self.server.terminate()
        self.server.wait()

    def run(self, *args):
        # The tools read and write the titles as UTF-8 whatever the test's locale.
        return subprocess.run(list(args), env=dict(self.env, LC_ALL="C.UTF-8"), capture_output=True,
                              text=True).stdout.strip()

    def windows(self, title):
        """The shown windows of the suite whose whole title (in UTF-8) is title."""
        found = self.run("xdotool", "search", "--onlyvisible", "--name", "Mathe-Werkstatt").split()
        return [w for w in found if self.title(w) == title]

    def window(self, title):
        return wait("a window \"%s\"" % title, lambda: (self.windows(title) or [None])[0])

    def title(self, window):
        line = self.run("xprop", "-id", window, "_NET_WM_NAME")
        return line.split(" = ", 1)[1].strip('"') if " = " in line else line

    def size(self, window):
        geometry = dict(line.split("=", 1) for line in
                        self.run("xdotool", "getwindowgeometry", "--shell", window).split("\n") if "=" in line)
        return int(geometry["WIDTH"]), int(geometry["HEIGHT"])

    def key(self, window, *keys):
        # Typed as on the keyboard (XTEST) into the focused window: SDL passes
        # over keys sent to a window as events of another client. A window
        # that has just changed its size or border may lose the focus again.
        def focused():
            self.run("xdotool", "windowfocus", window)
            time.sleep(0.1)
            return self.run("xdotool", "getwindowfocus") == window
        wait("the focus on window " + window, focused)
        self.run("xdotool", "key", *keys)

    def gone(self, title):
        return not self.windows(title)


def childless(process):
    """Whether the process has no child left (the menu waits for its program to end, not its window)."""
    # The program is the child of the menu's thread that started it.
    tasks = "/proc/%d/task" % process.pid
    try:
        for task in os.listdir(tasks):
            with open(os.path.join(tasks, task, "children")) as f:
                if f.read().strip():
                    return False
    except OSError:
        pass
    return True


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def main():
    bindir = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "xprop"):
        if not shutil.which(tool):
            print("SKIPPED: %s is not installed (the test set-up, scripts/setup test, installs it)" % tool)
            return SKIP
    x = display()
    work = tempfile.mkdtemp()
    # The programs' prints and settings stay in the test's own folder.
    x.env.update(HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"), MW_PRINTDIR=work)
    for name in ("XDG_DOCUMENTS_DIR", "XDG_PICTURES_DIR"):
        x.env.pop(name, None)
    started = []
    try:
        def start(name, **env):
            p = subprocess.Popen([os.path.join(bindir, name)], env=dict(x.env, **env), cwd=work,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            started.append(p)
            return p

        # The German name from the list of programs and the suite's, and a
        # notice (a printer that takes nothing, after the print key) after it.
        mandel = start("mandel")
        w = x.window("Apfelmännchen – Mathe-Werkstatt")
        check(x.title(w) == "Apfelmännchen – Mathe-Werkstatt", "mandel's title is " + x.title(w))
        mandel.terminate()
        greeting = start("greeting", MW_PRINTER=os.path.join(work, "kein", "drucker.prn"))
        w = x.window("Begrüßung – Mathe-Werkstatt")
        x.key(w, "shift+Print")
        title = wait("the printer's notice in the title", lambda: x.title(w) if x.title(w).startswith(
            "Begrüßung – Mathe-Werkstatt – ") else None)
        x.key(w, "Return")
        wait("greeting's end", lambda: greeting.poll() is not None)
        check(os.path.join(work, "kein", "drucker.prn") in title, "the title's notice is \"%s\"" % title)

        # Full screen: the menu started in it starts its program in it, and is
        # in it again when the program ends; F11 in the menu switches back to
        # a window, and the next program starts in a window.
        menu = start("mathe-werkstatt", MW_FULLSCREEN="1")
        m = x.window("Mathe-Werkstatt")
        check(x.size(m) == SCREEN, "the menu in full screen is %dx%d" % x.size(m))
        x.key(m, "f")
        g = x.window("Begrüßung – Mathe-Werkstatt")
        check(x.size(g) == SCREEN, "greeting started from the menu in full screen is %dx%d" % x.size(g))
        x.key(g, "Return")
        wait("greeting's end", lambda: x.gone("Begrüßung – Mathe-Werkstatt") and childless(menu))
        check(x.size(m) == SCREEN, "the menu after greeting is %dx%d" % x.size(m))
        x.key(m, "F11")
        wait("the menu in a window", lambda: x.size(m) != SCREEN)
        x.key(m, "f")
        g = x.window("Begrüßung – Mathe-Werkstatt")
        check(x.size(g) != SCREEN, "greeting started from the menu in a window fills the screen")
        x.key(g, "Return")
        wait("greeting's end", lambda: x.gone("Begrüßung – Mathe-Werkstatt") and childless(menu))
        x.key(m, "e")
        wait("the menu's end", lambda: menu.poll() is not None)
        check(menu.returncode == 0, "the menu ended with %d" % menu.returncode)

        # Clicks on the menu's hints, for real: "<s>" opens the settings, the
        # settings' "<z>" goes back, "<e>" ends the menu; a click beside the
        # hints does nothing. The session's record replays headless to the
        # same screens as the keys typed.
        record = os.path.join(work, "klicks.txt")
        menu = start("mathe-werkstatt", MW_RECORD=record)
        m = x.window("Mathe-Werkstatt")
        check(x.size(m) == (640, 480), "the menu's window is %dx%d" % x.size(m))

        def replay(keys, name):
            d = os.path.join(work, name)
            os.makedirs(d, exist_ok=True)
            with open(os.path.join(d, "keys.txt"), "w", encoding="utf-8") as f:
                f.write(keys)
            env = dict(x.env, MW_HOST="headless", MW_KEYS=os.path.join(d, "keys.txt"), MW_DUMP=os.path.join(d, "dump"))
            r = subprocess.run([os.path.join(bindir, "mathe-werkstatt")], env=env, cwd=work, capture_output=True)
            with open(os.path.join(d, "dump", "transcript.txt"), encoding="utf-8") as f:
                transcript = f.read()
            with open(os.path.join(d, "dump", "screen.txt"), encoding="utf-8") as f:
                return r.returncode, transcript, f.read().split("\n")

        def where(keys, text):
            """The cell (column, row) where text stands on the screen after keys."""
            rows = replay(keys, "wo")[2]
            found = [(line.index(text), row) for row, line in enumerate(rows) if text in line]
            check(found, "no %r on the screen after %r" % (text, keys))
            return found[0]

        def click(cell):
            # The text screen's 640x400 sit in the middle of the window's 640x480.
            col, row = cell
            x.run("xdotool", "mousemove", "--window", m, str(col * 8 + 4), str(row * 16 + 8 + 40), "click", "1")
            time.sleep(0.3)

        settings, back, end = where("", "<s>  Einstellungen"), where("s", "<z> oder Esc"), where("", "<e>  Ende")
        click((60, 3))  # beside every hint
        click(settings)
        click((back[0] + 1, back[1]))
        click(end)
        try:
            wait("the menu's end after the clicks", lambda: menu.poll() is not None, seconds=15)
        finally:
            with open(record, encoding="utf-8") as f:
                recorded = f.read()
            print("the clicks as recorded:", recorded)
        check(menu.returncode == 0, "the menu ended after the clicks with %d" % menu.returncode)
        check(recorded.count("{click ") == 4, "the record of the clicks is %r" % recorded)

        clicked, typed = replay(recorded, "geklickt"), replay("sze", "getippt")
        check(clicked == typed and typed[0] == 0,
              "the clicks replayed give exit code %d and a transcript of %d characters, the keys %d and %d" %
              (clicked[0], len(clicked[1]), typed[0], len(typed[1])))
        print("titles, full screen and clicks as they should be")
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


if __name__ == "__main__":
    sys.exit(main())
