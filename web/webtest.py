#!/usr/bin/env python3
"""The web pages against the native headless host: build-web/ is served on
127.0.0.1, pages of several programs run key scripts in headless Chromium,
and their dumps must equal the native dumps of the same scripts (transcript,
screen, exit code, printer bytes, tones, pictures pixel for pixel). A
screenshot of a page showing a picture must show that picture, enlarged by
a whole factor without blurring.

    web/webtest.py NATIVE_BUILD WEB_BUILD        (scripts/test runs it)
"""
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagerun  # noqa: E402

# (program, key script, what it covers)
CASES = [
    ("greeting", "Guten Tag\n", "text, exit code 0"),
    ("inputtest", "40\n{bs}{esc}äöüß{tab}x\n\n\n\n\n\n", "German keys, Escape and Tab in a typed line, refusals"),
    ("chaosgame", "xw{idle 10}{enter}zxw{idle 20000}{enter}e", "a picture from random steps (seed 1), idle polls"),
    ("mandel", "xa{enter}{enter}{enter}{enter} we", "the default picture and the panel"),
    ("lsystem", " \nz\ne", "a built-in fractal from the drives in the browser's files"),
    ("linauto", "{up}n4\na{idle 50}xdme", "a space-time picture and its hardcopy on the printer"),
    ("life", "{print}x", "the print key on the text screen"),
    ("recfrac", "a13\njze", "a recursive fractal and its print"),
    ("conics", "\n\ns\nd\ne", "the coordinate set-up and a curve"),
    ("odesolve", "x{enter}{enter}2{enter}a{enter}{enter}{enter}{enter}{enter}{enter}xa", "a method against the exact solution"),
    ("logistic", "3.7" + "{enter}" * 12, "the staircase step by step, with its tones"),
    ("bifurcation", "fnx2.9{enter}4{enter}222{enter}", "the Feigenbaum diagram"),
    ("wireworld", "1k.qw l m4a.dat\n1kqq!k.m4b.dat\nz", "field files saved and loaded in the browser's files"),
]

# The screenshot: a page with a picture, in a window twice the picture's size.
SHOT = ("mandel", "xa{enter}{enter}{enter}{enter}")


def compare(program, keys, page, native):
    """The differences between the page's dumps and the native ones, as text."""
    if page is None:
        return ["the page wrote no dumps"]
    faults = []
    for field in ("exitcode", "transcript", "screen", "sound", "printer"):
        if page.get(field) != native[field]:
            faults.append("%s differs: page %r, native %r" % (field, str(page.get(field))[:200], str(native[field])[:200]))
    pagepictures, nativepictures = page.get("pictures", {}), native["pictures"]
    if sorted(pagepictures) != sorted(nativepictures):
        faults.append("pictures: page %s, native %s" % (sorted(pagepictures), sorted(nativepictures)))
    for name in sorted(set(pagepictures) & set(nativepictures)):
        if pagerun.decodepng(pagepictures[name]) != pagerun.decodepng(nativepictures[name]):
            faults.append("%s differs in its pixels" % name)
    return faults


def screenshotfaults(base, nativebin):
    program, keys = SHOT
    native, _ = pagerun.nativerun(os.path.join(nativebin, program), keys)
    pictures = sorted(native["pictures"])
    if not pictures:
        return ["the native run left no picture"]
    w, h, picture = pagerun.decodepng(native["pictures"][pictures[-1]])
    shot = pagerun.screenshot(pagerun.pageurl(base, program, keys, kiosk=1), 2 * w, 2 * h)
    sw, sh, rows = pagerun.decodepng(shot)
    if (sw, sh) != (2 * w, 2 * h):
        return ["the screenshot is %dx%d, not %dx%d" % (sw, sh, 2 * w, 2 * h)]
    wrong = sum(1 for y in range(sh) for x in range(sw) if rows[y][x] != picture[y // 2][x // 2])
    return ["%d of %d screenshot pixels differ from the picture" % (wrong, sw * sh)] if wrong else []


# Files kept by the browser: a field saved on one visit of the page is loaded
# on the next (the same browser profile), as natively in one run.
SAVE, LOAD = "1k.qw m4a.dat\n", "3a.dat\n1"


def storagefaults(base, nativebin):
    native, _ = pagerun.nativerun(os.path.join(nativebin, "wireworld"), SAVE + LOAD)
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        stored = pagerun.consoleline(pagerun.pageurl(base, "wireworld", SAVE, kiosk=1), r"mw: files stored",
                                     profile=profile, after=r"keys used up")
        if not stored:
            return ["the saved field was not stored"]
        loaded = pagerun.pagescreen(pagerun.consoleline(pagerun.pageurl(base, "wireworld", LOAD, kiosk=1),
                                                        r"keys used up after \d+ ms, screen (.*)\", source",
                                                        profile=profile))
    if loaded != native["screen"]:
        return ["the field loaded on the second visit shows %r, natively %r" % (loaded, native["screen"])]
    return []


# A film of a construction, recorded from the page's start until its keys are used up.
FILM = ("conics", "\n\na\n")


def filmfaults(base):
    program, keys = FILM
    m = pagerun.consoleline(pagerun.pageurl(base, program, keys, kiosk=1, film=1),
                            r"mw: offered (film-\d+\.gif), (\d+) bytes, (\w+)", timeout=120)
    if not m:
        return ["no film was offered"]
    name, size, stamp = m.group(1), int(m.group(2)), m.group(3)
    faults = [] if name == "film-001.gif" else ["the film is %s, not film-001.gif" % name]
    if stamp != "GIF89a" or size < 1000:
        faults.append("the film is %d bytes starting %r, no animated GIF" % (size, stamp))
    return faults


def pagelogicfaults():
    r = subprocess.run(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "mw_test.js")],
                       capture_output=True, text=True)
    return [] if r.returncode == 0 else [(r.stderr or r.stdout).strip()[:2000]]


def main():
    nativebuild, webbuild = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    nativebin = os.path.join(nativebuild, "bin")
    failures = 0
    with pagerun.served(webbuild) as base:
        def one(case):
            program, keys, _ = case
            native, _ms = pagerun.nativerun(os.path.join(nativebin, program), keys)
            page = pagerun.pagedump(pagerun.pageurl(base, program, keys, dump=1))
            return compare(program, keys, page, native)

        cases = [c for c in CASES if os.path.exists(os.path.join(webbuild, c[0] + ".html"))]
        with ThreadPoolExecutor(4) as pool:
            results = list(pool.map(one, cases))
        for (program, keys, what), faults in zip(cases, results):
            print("%s %s (%s)" % ("FAIL" if faults else "ok  ", program, what))
            for f in faults:
                print("     " + f)
            failures += bool(faults)
        for what, faults in (("the page's placement of the picture and its keys", pagelogicfaults()),
                             ("screenshot of %s at twice its size" % SHOT[0], screenshotfaults(base, nativebin)),
                             ("a field file kept by the browser between two visits", storagefaults(base, nativebin)),
                             ("a film of %s's construction, downloaded" % FILM[0], filmfaults(base))):
            print("%s %s" % ("FAIL" if faults else "ok  ", what))
            for f in faults:
                print("     " + f)
            failures += bool(faults)
    print("web test: %d of %d failed" % (failures, len(cases) + 4))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
