#!/usr/bin/env python3
"""The web pages against the native headless host, in headless Chromium
with its default rules for files: pages of several programs opened from
build-web/site/ as plain files run key scripts, and their dumps must equal
the native dumps of the same scripts (transcript, screen, exit code, printer
bytes, tones, pictures pixel for pixel and at most twice their size). A
screenshot of a page showing a picture must show that picture, enlarged by
a whole factor without blurring. On an emulated touch screen the key field's
taps drive a program to its end; served once over http, the site runs from
its cache with the server stopped; a print opens the print dialog, and the
downloaded print and screenshot equal the native files; the scripted cases,
the file store's and one touch case run in Firefox ESR too. site/ and the zip
hold the site alone; a page that fetches its module from a folder says in
German what to do.

    web/webtest.py NATIVE_BUILD WEB_BUILD        (scripts/test runs it)
"""
import base64
import shutil
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import zipfile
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
    ("inputtest", "40\n7\n{click 364 120}3\n{click 10 300}xxx\n\n", "a click on a hint and one beside in a key script"),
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
        faults += filefaults(name, dataurlbytes(pagepictures[name]), dataurlbytes(nativepictures[name]))
    return faults


def dataurlbytes(url):
    return base64.b64decode(url.split(",", 1)[1])


def filefaults(name, page, native):
    """A PNG file of the page against the native one: the same pixels, at most twice the size."""
    faults = []
    if pagerun.decodepng(page) != pagerun.decodepng(native):
        faults.append("%s differs in its pixels" % name)
    if len(page) > 2 * len(native):
        faults.append("%s has %d bytes, natively %d" % (name, len(page), len(native)))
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
                                                        r"keys used up after \d+ ms, \d+ ms after opening the page, screen (.*)\", source",
                                                        profile=profile))
    if loaded != native["screen"]:
        return ["the field loaded on the second visit shows %r, natively %r" % (loaded, native["screen"])]
    return []


# The paths in the browser's store of the program's files, as the page at hand sees them.
STORED = """new Promise((done) => {
  const r = indexedDB.open('/home/web');
  r.onerror = () => done(null);
  r.onsuccess = () => {
    const db = r.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done([]); }
    const q = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
    q.onsuccess = () => { db.close(); done(q.result.filter((k) => /\\.dat$/.test(k)).map((k) => k.split('/').pop()).sort()); };
  };
})"""
SAVEB = SAVE.replace("a.dat", "b.dat")


def keptfiles(b, want, timeout=60):
    """The field files in the store once they include want (or at timeout)."""
    b.waitfor("%s.then((k) => k && %s.every((w) => k.includes(w)))" % (STORED, json.dumps(want)), timeout=timeout)
    return b.evaluate(STORED)


def sharedstorefaults(base, nativebin, browser=pagerun.devtools):
    """Pages of the site share the browser's store of files: two open at once,
    one saving while the other waits for a key, then saving too; a page that
    saves nothing (mandel) after them; both files stay."""
    faults = []
    with browser() as b:
        b.goto(pagerun.pageurl(base, "wireworld", ""))
        if not b.waitconsole(r"keys used up", timeout=60):
            return ["wireworld opened in a first tab did not start"]
        first = b.session
        b.session = b.newtab()
        b.goto(pagerun.pageurl(base, "wireworld", SAVE))
        if "a.dat" not in (keptfiles(b, ["a.dat"]) or []):
            return ["the second tab's a.dat was not stored"]
        b.session = first
        b.front()
        typekeys(b, SAVEB)
        kept = keptfiles(b, ["a.dat", "b.dat"])
        if kept != ["a.dat", "b.dat"]:
            faults.append("after the first tab saved b.dat beside the second tab's a.dat the store holds %s" % kept)
        b.session = b.newtab()
        heard = len(b.console)
        b.goto(pagerun.pageurl(base, "mandel", "xa{enter}{enter}{enter}{enter} "))
        if not b.waitconsole(r"keys used up", timeout=60, start=heard):
            return faults + ["mandel did not start in a third tab"]
        time.sleep(1)
        kept = b.evaluate(STORED)
        stored = [line for line in b.console[heard:] if "files stored" in line]
        if kept != ["a.dat", "b.dat"] or stored:
            faults.append("after mandel, which saves nothing, the store holds %s; mandel said %s" % (kept, stored))
    return faults


def backstorefaults(base, nativebin, browser=pagerun.devtools):
    """A page restored by Back from the browser's page cache, with its old
    picture of the files, keeps the file saved meanwhile by the page it came
    back from, and the field saved first loads on a later visit."""
    with browser() as b:
        b.goto(pagerun.pageurl(base, "wireworld", ""))
        if not b.waitconsole(r"keys used up", timeout=60):
            return ["wireworld did not start"]
        b.evaluate("window.mwbefore = 1")
        b.goto(pagerun.pageurl(base, "wireworld", SAVE))
        if "a.dat" not in (keptfiles(b, ["a.dat"]) or []):
            return ["the second page's a.dat was not stored"]
        b.evaluate("setTimeout(() => history.back(), 0)")
        if not b.waitfor("window.mwbefore === 1", timeout=30):
            print("     skipped: this browser restores no page from its page cache (Back loads it anew)")
            return []
        typekeys(b, SAVEB)
        kept = keptfiles(b, ["a.dat", "b.dat"])
        if kept != ["a.dat", "b.dat"]:
            return ["the page restored by Back saved b.dat; the store holds %s" % kept]
        native, _ = pagerun.nativerun(os.path.join(nativebin, "wireworld"), SAVE + LOAD)
        heard = len(b.console)
        b.goto(pagerun.pageurl(base, "wireworld", LOAD))
        m = b.waitconsole(r"keys used up after \d+ ms, \d+ ms after opening the page, screen (.*)", timeout=60, start=heard)
        if not m or json.loads(m.group(1)) != native["screen"]:
            return ["a.dat loaded after all that shows %r, natively %r" % (m and m.group(1), native["screen"])]
    return []


# --- the key field on a touch screen ---

# Every key the programs use, in the key-script syntax, as the field must hold it.
FIELDKEYS = (list("0123456789qwertzuiopasdfghjklyxcvbnmäöüß .-+*#/") +
             ["{%s}" % k for k in "enter bs esc tab up down left right home end pgup pgdn ins del".split()] +
             ["{f%d}" % n for n in range(1, 11)])
# inputtest to its end by taps: Shift gives the capital Ä, which Backspace takes back.
TAPS = ["4", "0", "{enter}", "7", "{enter}", "2", ".", "5", "{enter}", "3", "{enter}", "shift", "Ä", "{bs}",
        "x", "x", "x", "{enter}", "{enter}"]

LAYOUT = """(() => {
  const r = (e) => e.getBoundingClientRect();
  const field = document.getElementById('keys'), screen = r(document.getElementById('screen')), keys = r(field);
  const small = [...field.querySelectorAll('button')].filter((b) => b.offsetParent !== null).filter((b) => r(b).width < 40 || r(b).height < 40)
                  .map((b) => b.getAttribute('aria-label'));
  return {hidden: field.hidden, screen: [screen.top, screen.bottom, screen.left, screen.right, screen.width],
          field: [keys.top, keys.bottom], wide: field.scrollWidth > field.clientWidth, small: small,
          width: innerWidth, height: innerHeight};
})()"""


def layoutfaults(b, where):
    v = b.evaluate(LAYOUT)
    faults = []
    top, bottom, left, right, width = v["screen"]
    if v["hidden"]:
        faults.append("%s: no key field on a touch screen" % where)
    if top < 0 or bottom > v["field"][0] + 0.5 or left < 0 or right > v["width"] + 0.5 or width < 300:
        faults.append("%s: the screen %s does not stand above the key field %s" % (where, v["screen"], v["field"]))
    if v["field"][1] > v["height"] + 0.5 or v["wide"]:
        faults.append("%s: the key field %s does not fit the page %dx%d" % (where, v["field"], v["width"], v["height"]))
    if v["small"]:
        faults.append("%s: keys smaller than 40 pixels: %s" % (where, v["small"]))
    return faults


def tap(b, key):
    toggles = ("shift", "more", "layer")
    selector = "#keys button." + key if key in toggles else "#keys [data-key=%s]" % json.dumps(key, ensure_ascii=False)
    rect = b.evaluate("(() => { const e = document.querySelector(%s); if (!e) return null; const r = e.getBoundingClientRect();"
                      " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(selector))
    if rect is None:
        return False
    b.tap(*rect)
    return True


def touchfaults(site):
    faults = []
    with pagerun.devtools() as b:
        b.touchscreen(820, 1180)
        b.goto(pagerun.fileurl(site) + "inputtest.html")
        if not b.waitfor("document.getElementById('screen').width > 300"):
            return ["inputtest showed no screen"]
        # Every key, with its German name, the rarer ones after "Mehr".
        tap(b, "shift") and tap(b, "shift")
        b.tap(*b.evaluate("(() => { const r = document.querySelector('#keys button.more').getBoundingClientRect();"
                          " return [r.left + 5, r.top + 5]; })()"))
        missing = b.evaluate("%s.filter((k) => { const e = document.querySelector('#keys [data-key=\"' + CSS.escape(k) + '\"]');"
                             " return !e || !e.getAttribute('aria-label') || e.offsetParent === null; })" % json.dumps(FIELDKEYS))
        if missing:
            faults.append("keys missing from the field (or unnamed): %s" % missing)
        faults += layoutfaults(b, "820x1180 with all keys")
        for i, key in enumerate(TAPS):
            try:
                found = tap(b, key)
            except RuntimeError:
                # The last Enter ends the program: the page may be leaving for the start menu.
                if i == len(TAPS) - 1:
                    break
                raise
            if not found:
                faults.append("no key %s to tap among %s" % (key, b.evaluate(
                    "[...document.querySelectorAll('#keys [data-key]')].map((e) => e.dataset.key).join(' ')")))
                break
        if not b.waitfor("location.pathname.endsWith('/index.html')", timeout=60):
            faults.append("the taps did not bring inputtest to its end and the page to the start menu: screen %r" %
                          b.evaluate("document.body.dataset.exitcode"))
        b.touchscreen(1180, 820)
        b.goto(pagerun.fileurl(site) + "mandel.html")
        if b.waitfor("document.getElementById('screen').width > 300"):
            faults += layoutfaults(b, "1180x820")
    # Without touch the field waits for "Tasten".
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 300")
        shown = b.evaluate("(() => { const f = document.getElementById('keys'), was = f.hidden;"
                           " [...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Tasten').click();"
                           " return [was, f.hidden]; })()")
        if shown != [True, False]:
            faults.append("without touch the key field should be hidden and shown by Tasten: %s" % shown)
    return faults


# --- pointing and tapping on the screen ---

# The centre of a pixel of the text screen on the page.
TEXTPIXEL = """(() => { const r = document.getElementById('screen').getBoundingClientRect();
  return [r.left + (%d + 0.5) * r.width / 640, r.top + (%d + 0.5) * r.height / 400]; })()"""


def pointerfaults(site):
    """inputtest to its end on a tablet with the device's own keyboard: a tap
    beside the hints brings up the hidden text field, a tap on "oder ╝" is
    Enter; with a mouse the pointer is a hand over a hint only."""
    faults = []
    with pagerun.devtools() as b:
        b.touchscreen(820, 1180)
        b.goto(pagerun.fileurl(site) + "inputtest.html")
        if not b.waitfor("document.getElementById('screen').width > 300 && document.body.dataset.exitcode === undefined"):
            return ["inputtest showed no screen"]
        time.sleep(0.5)
        b.tap(*b.evaluate(TEXTPIXEL % (320, 380)))
        if not b.waitfor("document.activeElement && document.activeElement.className === 'linefield'", timeout=10):
            faults.append("a tap on the screen while a line is read did not focus the text field")

        def typeline(text):
            if text:
                b.send("Input.insertText", text=text)
            b.send("Input.dispatchKeyEvent", type="rawKeyDown", key="Enter", code="Enter", windowsVirtualKeyCode=13)
            b.send("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter", windowsVirtualKeyCode=13)

        typeline("40")
        typeline("7")
        time.sleep(0.5)
        b.tap(*b.evaluate(TEXTPIXEL % (364, 120)))  # the "╝" of "Es gilt 3.7000 , bitte neue real-Zahl   oder ╝"
        time.sleep(0.3)
        typeline("3")
        typeline("xxx")
        typeline("")
        if not b.waitfor("location.pathname.endsWith('/index.html')", timeout=60):
            faults.append("the device's keyboard and a tap on ╝ did not bring inputtest to its end (exit code %r)" %
                          b.evaluate("document.body.dataset.exitcode"))
    with pagerun.devtools() as b:
        b.send("Emulation.setDeviceMetricsOverride", width=1280, height=800, deviceScaleFactor=1, mobile=False)
        b.goto(pagerun.fileurl(site) + "inputtest.html")
        b.waitfor("document.getElementById('screen').width > 300")
        time.sleep(0.5)
        cursors = []
        for x, y in ((356, 24), (100, 300)):  # the "╝" of the first question, then nothing
            px, py = b.evaluate(TEXTPIXEL % (x, y))
            b.send("Input.dispatchMouseEvent", type="mouseMoved", x=px, y=py)
            time.sleep(0.2)
            cursors.append(b.evaluate("document.getElementById('screen').style.cursor"))
        if cursors != ["pointer", ""]:
            faults.append("the pointer over a hint and beside it: %s, not a hand and the arrow" % cursors)
    return faults

# The key field and the screen on a phone, in each of the field's states
# (letters, then digits and signs behind "123", then with "Mehr").
PHONE = """(() => {
  const r = (e) => e.getBoundingClientRect();
  const shown = [...document.querySelectorAll('#keys button')].filter((b) => b.offsetParent !== null);
  const outside = shown.filter((b) => { const x = r(b); return x.left < -0.5 || x.top < -0.5 || x.right > innerWidth + 0.5 ||
                                                        x.bottom > innerHeight + 0.5; }).map((b) => b.getAttribute('aria-label'));
  const low = [...shown, ...document.querySelectorAll('#bar > a, #bar button')].filter((b) => r(b).height < 43.5)
                .map((b) => b.getAttribute('aria-label') || b.textContent);
  const s = r(document.getElementById('screen')), turn = document.getElementById('turn');
  return {keys: shown.map((b) => b.dataset.key).filter((k) => k), outside: outside, low: low,
          screen: [s.left, s.top, s.width, s.height], turn: turn.offsetParent !== null ? turn.textContent : null,
          width: innerWidth, height: innerHeight};
})()"""


def phonefaults(site):
    """Phones held upright (360 and 390 pixels wide) and sideways: every key
    within the page and a finger tall, the upright phone's screen as wide as
    the page below the hint to turn it, the sideways phone's screen at least
    60 % of the height with the keys beside it; a swipe over the keys types
    nothing, a tap types its key."""
    faults = []
    for w, h in ((360, 740), (390, 844), (844, 390)):
        where = "%dx%d" % (w, h)
        with pagerun.devtools() as b:
            b.touchscreen(w, h)
            b.goto(pagerun.fileurl(site) + "inputtest.html")
            if not b.waitfor("document.getElementById('screen').width > 100"):
                faults.append(where + ": no screen")
                continue
            time.sleep(0.3)
            seen = set()
            for state, toggle in (("letters", None), ("signs", "layer"), ("Mehr", "more")):
                if toggle:
                    tap(b, toggle)
                    time.sleep(0.2)
                v = b.evaluate(PHONE)
                seen.update(v["keys"])
                if v["outside"] or v["low"]:
                    faults.append("%s, %s: keys outside the page %s, lower than 44 pixels %s" % (where, state, v["outside"], v["low"]))
                left, top, sw, sh = v["screen"]
                if h > w and (sw < w - 1 or v["turn"] != "Zum Lesen das Gerät quer halten"):
                    faults.append("%s, %s: the screen %s is not as wide as the page, or the hint says %r" % (where, state, v["screen"], v["turn"]))
                if w > h and (sh < 0.6 * h or v["turn"] is not None):
                    faults.append("%s, %s: the screen %s keeps less than 60 %% of the height (or hint %r)" % (where, state, v["screen"], v["turn"]))
            tap(b, "shift") and tap(b, "shift")
            missing = [k for k in FIELDKEYS if k not in seen]
            if missing:
                faults.append("%s: keys not on the field: %s" % (where, missing))
            if w == 390:
                tap(b, "more")
                tap(b, "layer")
                b.evaluate("(() => { const k = Module._mw_key; window.mwtyped = []; Module._mw_key = (c) => { mwtyped.push(c); k(c); }; })()")
                q = b.evaluate("(() => { const r = document.querySelector('#keys [data-key=q]').getBoundingClientRect();"
                               " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                b.swipe(q[0], q[1], 120, 0)
                b.swipe(q[0], q[1], 0, -60)
                time.sleep(0.3)
                swiped = b.evaluate("mwtyped.slice()")
                tap(b, "q")
                tapped = b.waitfor("mwtyped.length && mwtyped", timeout=10)
                if swiped or tapped != [ord("q")]:
                    faults.append("%s: swipes typed %s, a tap on q %s" % (where, swiped, tapped))
    return faults


def bigtouchfaults(site):
    """A touch whiteboard of 1920 x 1080: the key field at most a third of the
    height, also with "Mehr". A tablet in full screen: "Vollbild beenden"
    leaves it and sends no key. The start menu's links a finger tall. The
    key field hidden with "Tasten" stays hidden on the next page."""
    faults = []
    with pagerun.devtools() as b:
        b.touchscreen(1920, 1080)
        b.goto(pagerun.fileurl(site) + "mandel.html")
        b.waitfor("document.getElementById('screen').width > 300")
        for state in ("", "with Mehr"):
            if state:
                tap(b, "more")
                time.sleep(0.3)
            keys = b.evaluate("document.getElementById('keys').getBoundingClientRect().height")
            if keys > 1080 / 3 + 0.5:
                faults.append("1920x1080 %s: the key field is %d of 1080 pixels high" % (state, keys))
    with pagerun.devtools() as b:
        b.touchscreen(1024, 768)
        b.goto(pagerun.fileurl(site) + "mandel.html")
        b.waitfor("document.getElementById('screen').width > 300")
        b.evaluate("(() => { const k = Module._mw_key; window.mwtyped = []; Module._mw_key = (c) => { mwtyped.push(c); k(c); }; })()")
        b.send("Runtime.evaluate", expression="document.body.requestFullscreen()", userGesture=True, awaitPromise=True)
        if not b.waitfor("!!document.fullscreenElement", timeout=10):
            print("     skipped: this Chromium gives the page no full screen")
        else:
            at = b.waitfor("(() => { const e = document.getElementById('leave'); if (e.offsetParent === null) return null;"
                           " const r = e.getBoundingClientRect(); return r.height >= 44 && e.textContent === 'Vollbild beenden' &&"
                           " [r.left + r.width / 2, r.top + r.height / 2]; })()", timeout=10)
            if not at:
                faults.append("in full screen on a tablet no button \"Vollbild beenden\" of 44 pixels")
            else:
                b.tap(*at)
                if not b.waitfor("!document.fullscreenElement", timeout=10) or b.evaluate("mwtyped.length"):
                    faults.append("\"Vollbild beenden\" left full screen: %s, keys sent: %s" %
                                  (not b.evaluate("!!document.fullscreenElement"), b.evaluate("mwtyped")))
        b.evaluate("[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Tasten').click()")
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 100")
        if not b.evaluate("document.getElementById('keys').hidden"):
            faults.append("the key field hidden with Tasten came back on the next page")
        b.touchscreen(390, 844)
        b.goto(pagerun.fileurl(site) + "index.html")
        b.waitfor("document.readyState === 'complete' && document.querySelectorAll('#programs a').length > 5")
        # Every link of the page, the guide's above the programs too.
        low = b.evaluate("[...document.querySelectorAll('main a')].filter((a) => a.getBoundingClientRect().height < 43.5)"
                         ".map((a) => a.textContent.trim())")
        if low:
            faults.append("390x844: links of the start menu lower than 44 pixels: %s" % low)
    return faults


def smallfaults(site):
    """The end of a program takes the start menu in place of its page, so that
    Back does not show the finished screen; every page names the site's icon;
    Shift+3 on the key field types §; € types nothing and is said once."""
    faults = []
    for page in sorted(n for n in os.listdir(site) if n.endswith(".html")):
        with open(os.path.join(site, page), encoding="utf-8") as f:
            icon = re.search(r'<link rel="icon"[^>]* href="([^"]+)"', f.read())
        if not icon or not os.path.exists(os.path.join(site, icon.group(1))):
            faults.append("%s names no icon of the site" % page)
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(site) + "index.html")
        b.waitfor("document.readyState === 'complete'")
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 300")
        typekeys(b, CASES[0][1])
        if not b.waitfor("location.pathname.endsWith('/index.html')", timeout=60):
            return faults + ["greeting did not end at the start menu"]
        b.evaluate("setTimeout(() => history.back(), 0)")
        time.sleep(1.5)
        back = b.evaluate("location.pathname.split('/').pop()")
        if back != "index.html":
            faults.append("Back from the start menu after greeting ended shows %s" % back)
        b.touchscreen(1024, 768)
        b.goto(pagerun.fileurl(site) + "inputtest.html")
        b.waitfor("document.getElementById('screen').width > 300")
        b.evaluate("(() => { const k = Module._mw_key; window.mwtyped = []; Module._mw_key = (c) => { mwtyped.push(c); k(c); }; })()")
        tap(b, "shift")
        tap(b, "§")
        typekeys(b, "€")
        said = b.waitfor("document.querySelector('#bar .notice').textContent", timeout=10)
        b.evaluate("document.querySelector('#bar .notice').textContent = ''")
        typekeys(b, "€x")
        b.waitfor("mwtyped.length >= 2", timeout=10)
        again = b.evaluate("document.querySelector('#bar .notice').textContent")
        typed = b.evaluate("mwtyped")
        if typed != [0x15, ord("x")] or not said or "€" not in said or again:
            faults.append("Shift+3, §, €, € and x typed %s, said %r, then %r" % (typed, said, again))
    return faults


def firefoxfaults(site, nativebin):
    """In Firefox (Debian's firefox-esr, over WebDriver BiDi): the scripted
    cases against the native dumps, from a folder; the key field's taps bring
    inputtest to its end; over http the file store's cases of two pages at
    once and of Back."""
    import shutil
    if not shutil.which("firefox-esr"):
        print("     skipped: no firefox-esr (scripts/setup test installs it)")
        return []
    faults, base = [], pagerun.fileurl(site)
    with pagerun.firefox() as b:
        for program, keys, _ in CASES:
            if not os.path.exists(os.path.join(site, program + ".html")):
                continue
            native, _ms = pagerun.nativerun(os.path.join(nativebin, program), keys)
            page = dumpof(b, pagerun.pageurl(base, program, keys, dump=1))
            faults += ["%s: %s" % (program, f) for f in compare(program, keys, page, native)]
        b.touchscreen(820, 1180)
        b.goto(base + "inputtest.html")
        if not b.waitfor("document.getElementById('screen').width > 300"):
            return faults + ["inputtest showed no screen"]
        b.evaluate("document.getElementById('keys').hidden &&"
                   " [...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Tasten').click()")
        for i, key in enumerate(TAPS):
            try:
                if not tap(b, key):
                    faults.append("no key %s to tap" % key)
                    break
            except RuntimeError:
                if i == len(TAPS) - 1:
                    break
                raise
        if not b.waitfor("location.pathname.endsWith('/index.html')", timeout=60):
            faults.append("the taps did not bring inputtest to its end and the page to the start menu")
    with pagerun.served(site) as http:
        faults += sharedstorefaults(http, nativebin, pagerun.firefox)
        faults += backstorefaults(http, nativebin, pagerun.firefox)
    return ["Firefox: " + f for f in faults]


REACHABLE = """[...document.querySelectorAll('#bar a, #bar button')].filter((e) => {
  const r = e.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
  const bar = document.getElementById('bar').getBoundingClientRect();
  return !(r.left >= bar.left && r.right <= Math.min(innerWidth, bar.right) + 0.5 && r.top >= 0 && r.bottom <= bar.bottom + 0.5 &&
           e.contains(document.elementFromPoint(x, y)));
}).map((e) => e.textContent)"""


def barfaults(site):
    """The bar's link and buttons stay within reach: on a phone held upright
    (where a notice has a line of its own), and after a lesson's worth of screenshots have filled it with downloads."""
    faults = []
    with pagerun.devtools() as b:
        b.touchscreen(360, 740)
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 100 && document.querySelectorAll('#bar button').length >= 4")
        time.sleep(0.5)
        out = b.evaluate(REACHABLE)
        if out:
            faults.append("360x740: out of reach in the bar: %s" % out)
    # On a phone held upright a notice takes a line of its own below the
    # link and the buttons, whole: not cut beside "Alle Programme".
    with pagerun.devtools() as b:
        b.send("Page.addScriptToEvaluateOnNewDocument", source="window.print = () => {};")
        b.touchscreen(390, 844)
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 100 && document.querySelectorAll('#bar button').length >= 4")
        time.sleep(0.5)
        b.evaluate("[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Drucken').click()")
        b.waitfor("document.querySelector('#bar .notice').textContent.startsWith('Gedruckt')", timeout=30)
        v = b.evaluate("""(() => {
  const n = document.querySelector('#bar .notice'), r = n.getBoundingClientRect();
  const above = [...document.querySelectorAll('#bar > a, #bar button')].map((e) => e.getBoundingClientRect().bottom);
  return {text: n.textContent, cut: n.scrollWidth > n.clientWidth + 1 || n.scrollHeight > n.clientHeight + 1,
          below: r.top >= Math.max(...above) - 1, width: r.width};
})()""")
        if not v["text"] or v["cut"] or not v["below"] or v["width"] < 300 or b.evaluate(REACHABLE):
            faults.append("390x844: the notice %r is %s, %s the link and buttons, %d pixels wide; out of reach: %s" %
                          (v["text"], "cut" if v["cut"] else "whole", "below" if v["below"] else "beside",
                           v["width"], b.evaluate(REACHABLE)))
    # A print's notice on a tablet leaves the bar, and so the screen, as they were.
    with pagerun.devtools() as b:
        b.send("Page.addScriptToEvaluateOnNewDocument", source="window.print = () => {};")
        b.touchscreen(820, 1180)
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 300 && document.querySelectorAll('#bar button').length >= 4")
        time.sleep(0.5)
        before = b.evaluate("document.getElementById('bar').offsetHeight")
        b.evaluate("[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Drucken').click()")
        note = b.waitfor("document.querySelector('#bar .notice').textContent", timeout=30)
        after = b.evaluate("document.getElementById('bar').offsetHeight")
        if not note or after != before or b.evaluate(REACHABLE):
            faults.append("820x1180: the notice %r made the bar %s pixels high (was %s), out of reach: %s" %
                          (note, after, before, b.evaluate(REACHABLE)))
    with pagerun.devtools() as b:
        b.send("Emulation.setDeviceMetricsOverride", width=1280, height=800, deviceScaleFactor=1, mobile=False)
        b.goto(pagerun.fileurl(site) + "greeting.html")
        b.waitfor("document.getElementById('screen').width > 300")
        b.evaluate("(() => { const s = [...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Bildschirmfoto');"
                   " for (let i = 0; i < 20; ++i) s.click(); })()")
        if not b.waitfor("document.querySelectorAll('#downloads a').length >= 20", timeout=60):
            faults.append("20 screenshots gave %d downloads" % b.evaluate("document.querySelectorAll('#downloads a').length"))
        out = b.evaluate(REACHABLE)
        newest = b.evaluate("(() => { const a = [...document.querySelectorAll('#downloads a')].pop(); return a ? a.textContent : ''; })()")
        if [x for x in out if x != newest and not x.startswith("greeting-bild-")] or newest in out:
            faults.append("1280x800 after 20 screenshots: out of reach in the bar: %s" % out)
    return faults


# --- offline, from the cache ---

OFFLINE = [("greeting", "Guten Tag\n"), ("chaosgame", CASES[2][1])]


def dumpof(b, url):
    b.goto(url)
    text = b.waitfor("(document.getElementById('mw-dump') || {}).textContent", timeout=120)
    return json.loads(text) if text else None


def offlinefaults(site, nativebin):
    faults = []
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        served = pagerun.server(site)
        try:
            with pagerun.devtools(profile) as b:
                b.goto(served.base + "index.html")
                if not b.waitfor("document.documentElement.dataset.offline", timeout=120):
                    return ["the service worker did not keep the site"]
                if not b.evaluate("!!document.querySelector('link[rel=manifest]')"):
                    faults.append("the start menu names no manifest")
                b.goto(served.base + OFFLINE[0][0] + ".html")
                b.waitfor("document.getElementById('screen').width > 300")
                served.stop()
                # Visited and not visited before, without the server.
                for program, keys in OFFLINE:
                    native, _ = pagerun.nativerun(os.path.join(nativebin, program), keys)
                    page = dumpof(b, pagerun.pageurl(served.base, program, keys, dump=1))
                    faults += ["%s without the server: %s" % (program, f) for f in compare(program, keys, page, native)]
        finally:
            served.stop()
    return faults


def updatefaults(site):
    """A new build on the server replaces the kept site with its own files,
    even where the browser's HTTP cache still holds the old ones as fresh
    (files a day old on a server that names no cache lifetime)."""
    import shutil
    faults = []
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as d:
        copy, profile = os.path.join(d, "site"), os.path.join(d, "profile")
        shutil.copytree(site, copy)
        old = time.time() - 86400
        for f in os.listdir(copy):
            os.utime(os.path.join(copy, f), (old, old))
        served = pagerun.server(copy)
        try:
            with pagerun.devtools(profile) as b:
                b.goto(served.base + "index.html")
                first = b.waitfor("document.documentElement.dataset.offline", timeout=120)
                # The page itself fetches the style once more, so that the HTTP cache has it.
                b.evaluate("fetch('mw.css', {cache: 'force-cache'}).then((r) => r.text()).then((t) => t.length)")
                with open(os.path.join(copy, "mw.css"), "a") as f:
                    f.write("/* the new build */\n")
                subprocess.run(["cmake", "-DSITE=" + copy, "-DTEMPLATE=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js.in"),
                                "-DZIP=" + os.path.join(d, "site.zip"), "-DSTAGE=" + os.path.join(d, "stage"),
                                "-P", os.path.join(os.path.dirname(os.path.abspath(__file__)), "site.cmake")], check=True,
                               capture_output=True)
                b.goto(served.base + "index.html")
                b.waitfor("navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true)", timeout=30)
                # The new worker keeps the site while the old one still answers; a later visit sees it.
                second = None
                for _ in range(24):
                    b.goto(served.base + "index.html")
                    second = b.waitfor("document.documentElement.dataset.offline !== %s && document.documentElement.dataset.offline"
                                       % json.dumps(first), timeout=5)
                    if second:
                        break
                # The old cache goes as the new worker takes over.
                b.waitfor("caches.keys().then((ks) => ks.length === 1)", timeout=10)
                kept = b.evaluate("caches.keys().then((ks) => Promise.all(ks.map((k) => caches.open(k).then((c) =>"
                                  " c.match(new URL('mw.css', location).href)).then((r) => r ? r.text() : ''))))")
                if not first or not second:
                    faults.append("the new build's service worker did not take over (%s, then %s)" % (first, second))
                elif len(kept) != 1 or "the new build" not in kept[0]:
                    faults.append("after the new build %d caches; the kept mw.css is %s" %
                                  (len(kept), "the new one" if kept and "the new build" in kept[0] else "the old one"))
        finally:
            served.stop()
    return faults


# --- prints and downloads ---

PRINTKEYS = "a13\nj"
RECORDPRINTS = """window.mwprints = [];
addEventListener('beforeprint', () => mwprints.push([...document.querySelectorAll('#printout .page > *')].map((e) =>
  ({tag: e.tagName, w: e.naturalWidth, h: e.naturalHeight, css: e.style.width}))));"""
DOWNLOADS = """Promise.all([...document.querySelectorAll('#downloads a')].map(async (a) => {
  const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
  let s = ''; for (const b of bytes) s += String.fromCharCode(b);
  return [a.download, btoa(s)];
}))"""


def typekeys(b, keys):
    if hasattr(b, "typetext"):
        return b.typetext(keys)
    for c in keys:
        if c == "\n":
            b.send("Input.dispatchKeyEvent", type="rawKeyDown", key="Enter", code="Enter", windowsVirtualKeyCode=13)
            b.send("Input.dispatchKeyEvent", type="keyUp", key="Enter", code="Enter", windowsVirtualKeyCode=13)
        else:
            b.send("Input.dispatchKeyEvent", type="keyDown", key=c, text=c)
            b.send("Input.dispatchKeyEvent", type="keyUp", key=c)


# The brightest pixel in the canvas where the text screen's cell (column,
# row) lies (its darkest channel), and the canvas's width.
CELLBRIGHTEST = """(() => {
  const c = document.getElementById('screen'), ctx = c.getContext('2d');
  const x = Math.floor((%d - 1) * c.width / 80), y = Math.floor((%d - 1) * c.height / 25);
  const w = Math.ceil(c.width / 80), h = Math.ceil(c.height / 25);
  const d = ctx.getImageData(x, y, w, h).data;
  let most = 0;
  for (let i = 0; i < d.length; i += 4) most = Math.max(most, Math.min(d[i], d[i + 1], d[i + 2]));
  return [most, c.width];
})()"""


# The middle of life's editor cursor (column 20, row 15: picture pixel 205, 155).
LIFECURSOR = """(() => {
  const c = document.getElementById('screen');
  const x = Math.round(205 * c.width / 640), y = Math.round(155 * c.height / 480);
  return Array.from(c.getContext('2d').getImageData(x, y, 1, 1).data);
})()"""


def cursorfaults(site):
    """The text cursor over a wall of wireworld's editor (light grey shading
    on black) blinks as the lower half of its cell inverted: white where the
    wall was black, and no pixel brighter than the wall's grey while it is off;
    life's editor cursor blinks inverted over the live cell it is drawn as."""
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(site) + "wireworld.html")
        b.waitfor("document.getElementById('screen').width > 300")
        typekeys(b, "1")
        time.sleep(0.5)
        seen = []
        for _ in range(16):
            seen.append(b.evaluate(CELLBRIGHTEST % (1, 2)))
            time.sleep(0.09)
    brightest = [most for most, _ in seen]
    faults = []
    if min(brightest) > 175 or max(brightest) < 220:
        faults.append("the cursor over a wall does not blink white: the cell's brightest pixels %s (canvas %d wide)"
                      % (brightest, seen[0][1]))
    # life's editor: its cursor is drawn as a live cell (green) and blinks inverted (magenta).
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(site) + "life.html")
        b.waitfor("document.getElementById('screen').width > 300")
        typekeys(b, "n")
        time.sleep(0.5)
        colours = set()
        for _ in range(12):
            colours.add(tuple(b.evaluate(LIFECURSOR)[:3]))
            time.sleep(0.09)
    if colours != {(0, 170, 0), (255, 85, 255)}:
        faults.append("life's editor cursor shows %s, not green and magenta by turns" % sorted(colours))
    return faults


FULLNOTICE = """(() => {
  const n = document.getElementById('fullnotice'), r = n.getBoundingClientRect();
  const c = document.getElementById('screen').getBoundingClientRect();
  return {text: n.textContent, shown: getComputedStyle(n).display !== 'none', bottom: r.bottom, top: r.top,
          height: window.innerHeight, screenbottom: c.bottom, full: !!document.fullscreenElement};
})()"""


def fullnoticefaults(site):
    """A notice (the comma's hint, for "0,5" typed where mandel asks for a
    real number) is in the bar; in full screen, where the bar is hidden, it
    stands along the screen's foot instead, outside the canvas."""
    hint = "Tipp: Dezimalpunkt statt Komma, oder in den Einstellungen das Dezimalkomma einschalten"
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(site) + "mandel.html")
        b.waitfor("document.getElementById('screen').width > 300")
        typekeys(b, "xab0,5\n")
        if not b.waitfor("document.querySelector('#bar .notice').textContent.startsWith('Tipp')", timeout=30):
            return ["the bar says no hint about the comma"]
        windowed = b.evaluate(FULLNOTICE)
        r = b.send("Runtime.evaluate", expression="document.body.requestFullscreen().then(() => true)",
                   awaitPromise=True, userGesture=True, returnByValue=True)
        if "exceptionDetails" in r or not b.waitfor("!!document.fullscreenElement", timeout=10):
            print("     skipped: this Chromium gives the page no full screen")
            return []
        time.sleep(0.3)
        full = b.evaluate(FULLNOTICE)
    faults = []
    if windowed["shown"]:
        faults.append("the notice at the foot shows outside full screen")
    if full["text"] != hint or not full["shown"]:
        faults.append("in full screen the foot shows %r (%s)" % (full["text"], "shown" if full["shown"] else "hidden"))
    if abs(full["bottom"] - full["height"]) > 1:
        faults.append("the notice ends at %s, the screen at %s" % (full["bottom"], full["height"]))
    return faults


def escapefaults(site):
    """The browser's key queue: a Feigenbaum diagram of N = 2147483647, hours
    of work, is stopped by an Escape typed behind other keys, which then
    answer the questions after it; the program ends and the page goes back to
    the start menu."""
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(site) + "bifurcation.html")
        b.waitfor("document.getElementById('screen').width > 300")
        typekeys(b, "fnn2.9\n4\n2147483647\n")
        time.sleep(1)
        typekeys(b, "ab\n")
        b.send("Input.dispatchKeyEvent", type="rawKeyDown", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        b.send("Input.dispatchKeyEvent", type="keyUp", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        typekeys(b, "n")
        if not b.waitfor("location.pathname.endsWith('/index.html')", timeout=60):
            return ["the diagram went on after the Escape: screen %r" % b.evaluate("document.body.dataset.exitcode")]
    return []


# mandel's deep pictures with the rows computed by the page's workers, by the
# helper module on the page's own thread (&threads=1), and by the program
# alone (a copy of the site without the helper modules' script): the screen
# as shown, each pixel, against the native picture; from a folder and over http.
WORKERPICTURES = [
    "xab-0.75{enter}0.1{enter}0.05{enter}0.0375{enter}1000{enter}{enter}{enter} ",
    "x3j0.4{enter}0.3{enter}{enter}{enter}{enter}{enter}2000{enter}{enter}{enter} ",
    "x2ab-0.175{enter}0.025{enter}0.3{enter}{enter}10000{enter}{enter}{enter} ",
]
WORKERSAID = r"mw: (\d+) workers compute with mandelrows \((SIMD128|no SIMD128)\)"
ALONESAID = r"mw: the page computes with mandelrows \((SIMD128|no SIMD128)\) on its own thread"


def shownscreen(b, url):
    """The page's screen as its Bildschirmfoto button downloads it, once the keys are used up."""
    b.goto(url)
    if not b.waitfor("document.body.dataset.keysusedup", timeout=240):
        return None
    b.evaluate("[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Bildschirmfoto').click()")
    shots = b.waitfor("document.querySelector('#downloads a') && true") and downloads(b, "mandel", r"bild-\d+\.png")
    return list(shots.values())[0] if shots else None


def workerfaults(site, nativebin, browser=pagerun.devtools):
    faults = []
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as bare, pagerun.served(site) as http:
        shutil.copytree(site, bare, dirs_exist_ok=True)
        os.remove(os.path.join(bare, "mandelrows.js"))
        ways = [("workers, from a folder", pagerun.fileurl(site), {}, WORKERSAID),
                ("workers, over http", http, {}, WORKERSAID),
                ("one thread (threads=1)", pagerun.fileurl(site), {"threads": 1}, ALONESAID),
                ("no helper modules", pagerun.fileurl(bare), {}, None)]
        # Natively the picture is dumped as the key line reads its key.
        wants = []
        for keys in WORKERPICTURES:
            native, _ = pagerun.nativerun(os.path.join(nativebin, "mandel"), keys + "w")
            wants.append(dataurlbytes(native["pictures"][sorted(native["pictures"])[-1]]))
        for what, base, params, saying in ways:
            with browser() as b:
                for keys, want in zip(WORKERPICTURES, wants):
                    seen = len(b.console)
                    shot = shownscreen(b, pagerun.pageurl(base, "mandel", keys, kiosk=1, **params))
                    said = [m.group(0) for m in (b.waitconsole(p, timeout=1, start=seen) for p in (WORKERSAID, ALONESAID))
                            if m]
                    if shot is None:
                        faults.append("%s, %r: no picture" % (what, keys))
                        continue
                    faults += ["%s, %r: %s" % (what, keys, f) for f in filefaults("the screen", shot, want)]
                    if [bool(re.fullmatch(saying, m)) for m in said] != ([True] if saying else []):
                        faults.append("%s: the page said %s" % (what, said or "nothing of its helpers"))
                    elif said and keys == WORKERPICTURES[0]:
                        print("     %s: %s" % (what, said[0]))
    return faults


def workerescapefaults(site, browser=pagerun.devtools):
    """The page starts its workers as it opens; Escape during a deep picture
    on them ends their work at once (they are stopped), new ones start in the
    background, and the program goes on to its key line, a next picture on
    the new workers and its menu."""
    with browser() as b:
        b.goto(pagerun.fileurl(site) + "mandel.html?threads=2")
        if not b.waitfor("document.documentElement.dataset.workers === '2'", timeout=60):
            return ["the page started no workers as it opened"]
        b.waitfor("document.getElementById('screen').width > 300")
        # Two workers take seconds for this picture at the cusp of the cardioid.
        typekeys(b, "xab0.2501\n0.00001\n0.00001\n\n32767\n\n\n ")
        if not b.waitconsole(WORKERSAID, timeout=60):
            return ["no workers computed the picture"]
        time.sleep(0.5)
        if hasattr(b, "typetext"):
            b.typetext("\ue00c")
        else:
            b.send("Input.dispatchKeyEvent", type="rawKeyDown", key="Escape", code="Escape", windowsVirtualKeyCode=27)
            b.send("Input.dispatchKeyEvent", type="keyUp", key="Escape", code="Escape", windowsVirtualKeyCode=27)
        start = time.monotonic()
        if not b.waitfor("document.documentElement.dataset.workersstopped === '1'", timeout=30):
            return ["the workers went on after the Escape"]
        took = time.monotonic() - start
        if not b.waitfor("document.documentElement.dataset.workers === '2'", timeout=30):
            return ["no new workers started after the Escape"]
        # The whole set, on the new workers, then the menu and the end.
        seen = len(b.console)
        typekeys(b, "wxa\n\n\n\n we")
        if not b.waitfor("location.pathname.endsWith('/index.html')", timeout=60):
            return ["the program did not go on after the Escape"]
        if b.waitconsole(r"the workers failed", timeout=0, start=seen):
            return ["the new workers failed"]
        print("     the workers ended %.0f ms after the Escape" % (took * 1000))
    return []


def firefoxworkerfaults(site, nativebin):
    if not shutil.which("firefox-esr"):
        print("     skipped: no firefox-esr (scripts/setup test installs it)")
        return []
    return ["Firefox: " + f for f in workerfaults(site, nativebin, pagerun.firefox) +
            workerescapefaults(site, pagerun.firefox)]


def downloads(b, program, pattern):
    """The page's downloads named program-NAME with NAME matching pattern, by NAME."""
    return {n[len(program) + 1:]: base64.b64decode(d) for n, d in b.evaluate(DOWNLOADS)
            if n.startswith(program + "-") and re.fullmatch(pattern, n[len(program) + 1:])}


def printfaults(site, nativebin):
    """A print typed into recfrac opens the print dialog with the page and is
    downloaded; a screenshot of mandel is downloaded; a scripted page prints
    without a dialog. The files against the native ones."""
    faults = []
    native, _ = pagerun.nativerun(os.path.join(nativebin, "recfrac"), PRINTKEYS)
    nativeshot, _ = pagerun.nativerun(os.path.join(nativebin, SHOT[0]), SHOT[1])
    with pagerun.devtools() as b:
        b.send("Page.addScriptToEvaluateOnNewDocument", source=RECORDPRINTS)
        b.goto(pagerun.fileurl(site) + "recfrac.html")
        b.waitfor("document.getElementById('screen').width > 300")
        # The browser's own print (Ctrl+P, its menu) before any print: the screen, not a blank sheet.
        b.send("Emulation.setEmulatedMedia", media="print")
        before = b.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                            " return [Math.round(r.width), Math.round(r.height), document.getElementById('bar').offsetHeight]; })()")
        b.send("Emulation.setEmulatedMedia", media="")
        if before[0] < 500 or before[1] < 300 or before[0] > 794 or before[2]:
            faults.append("printed by the browser before any print, the page shows a screen of %sx%s and a bar of %s pixels" %
                          tuple(before))
        typekeys(b, PRINTKEYS)
        printed = b.waitfor("mwprints.length && mwprints", timeout=120)
        got = downloads(b, "recfrac", r"druck-\d+\.png")
        if not printed:
            faults.append("no print dialog")
        else:
            w, h, _ = pagerun.decodepng(native["prints"]["druck-001.png"])
            # On paper as the printer gives it (its pixels at 180 dpi), made
            # smaller where it would reach past margins of 10 mm on A4.
            wide = w / 180 * 25.4 * min(1, 190 / (w / 180 * 25.4), 276 / (h / 180 * 25.4))
            page = printed[0][0] if len(printed[0]) == 1 else {}
            mm = float(page.get("css", "0mm")[:-2] or 0)
            if (page.get("tag"), page.get("w"), page.get("h")) != ("IMG", w, h) or abs(mm - wide) > 0.2:
                faults.append("the print dialog showed %s, not the %dx%d page %.1f mm wide" % (printed[0], w, h, wide))
            b.send("Emulation.setEmulatedMedia", media="print")
            shown = b.evaluate("[...document.body.children].filter((e) => getComputedStyle(e).display !== 'none')"
                               ".map((e) => e.id)")
            if shown != ["printout"]:
                faults.append("printed, the page shows %s, not the printout alone" % shown)
        if sorted(got) != sorted(n for n in native["prints"] if n.endswith(".png")):
            faults.append("downloaded prints %s, natively %s" % (sorted(got), sorted(native["prints"])))
        for name in sorted(set(got) & set(native["prints"])):
            faults += filefaults("the downloaded " + name, got[name], native["prints"][name])
    with pagerun.devtools() as b:
        b.send("Page.addScriptToEvaluateOnNewDocument", source=RECORDPRINTS)
        b.goto(pagerun.pageurl(pagerun.fileurl(site), SHOT[0], SHOT[1], kiosk=1))
        if not b.waitfor("document.body.dataset.keysusedup", timeout=120):
            return faults + ["mandel did not use up its keys"]
        b.evaluate("[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Bildschirmfoto').click()")
        shots = b.waitfor("document.querySelector('#downloads a') && true") and downloads(b, SHOT[0], r"bild-\d+\.png")
        last = sorted(nativeshot["pictures"])[-1]
        if not shots:
            faults.append("the screenshot was not downloaded")
        else:
            faults += filefaults("the screenshot " + sorted(shots)[0], list(shots.values())[0],
                                 dataurlbytes(nativeshot["pictures"][last]))
        b.evaluate("[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Drucken').click()")
        if not b.waitfor("document.querySelector('#downloads a[download^=mandel-druck]') && true"):
            faults.append("the scripted page's print key printed nothing")
        elif b.evaluate("mwprints.length"):
            faults.append("a scripted page opened the print dialog")
        for name, data in sorted(shots.items() if shots else []):
            print("     %s: %d bytes (native %d)" % (name, len(data), len(dataurlbytes(nativeshot["pictures"][last]))))
        for name, data in sorted(got.items()):
            print("     %s: %d bytes (native %d)" % (name, len(data), len(native["prints"].get(name, b""))))
    return faults



def namefaults(site):
    """Downloads are named with the program, and their numbers go on across
    visits; the bar shows the whole name, in the link and in the notice. ?bildformat=png gives the PNG
    alone; PDF, which the browser cannot write, is refused on the bar, and
    the pictures come as PNG und SVG, as the screenshot button's title says."""
    faults, got = [], []
    snap = "[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Bildschirmfoto').click()"
    title = "[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Bildschirmfoto').title"
    names = ("[...document.querySelectorAll('#downloads a')].map((a) => a.textContent === a.download ? a.download"
             " : 'shown as ' + a.textContent)")
    pdfsaid = "Kein PDF im Browser: Bildschirmfotos als PNG und SVG"
    othersaid = "?bildformat= ist png oder png+svg: Bildschirmfotos als PNG und SVG"
    visits = ((SHOT[0], SHOT[1], 2, {}, "PNG und SVG", None),
              (SHOT[0], SHOT[1], 1, {"bildformat": "png+svg"}, "PNG und SVG", None),
              ("greeting", "", 1, {}, "PNG und SVG", None),
              (SHOT[0], SHOT[1], 1, {"bildformat": "png"}, "PNG", None),
              (SHOT[0], SHOT[1], 1, {"bildformat": "pdf"}, "PNG und SVG", pdfsaid),
              ("greeting", "", 0, {"bildformat": "svg"}, "PNG und SVG", othersaid))
    with pagerun.devtools() as b:
        for program, keys, shots, params, formats, said in visits:
            b.goto(pagerun.pageurl(pagerun.fileurl(site), program, keys, **params))
            if said and not b.waitfor("document.querySelector('#bar .notice').textContent.startsWith(%s)" % json.dumps(said),
                                      timeout=60):
                faults.append("%s with %s: the bar did not say \"%s\"" % (program, params, said))
            if not b.waitfor("document.body.dataset.keysusedup", timeout=120):
                return faults + ["%s did not use up its keys" % program]
            if b.evaluate(title) != "Shift+Alt+F9: als " + formats:
                faults.append("%s with %s: the screenshot button says %r" % (program, params, b.evaluate(title)))
            for _ in range(shots):
                n = b.evaluate("document.querySelectorAll('#downloads a').length")
                b.evaluate(snap)
                b.waitfor("document.querySelectorAll('#downloads a').length > %d" % n, timeout=30)
                # The bar names the files as they were downloaded, their numbers gone on.
                time.sleep(0.3)
                shot = b.evaluate(names)[n:]
                told = "Bild gespeichert: " + ", ".join(shot)
                if not b.waitfor("document.querySelector('#bar .notice').textContent === %s" % json.dumps(told), timeout=10):
                    faults.append("%s with %s: the bar said %r, not %r" % (
                        program, params, b.evaluate("document.querySelector('#bar .notice').textContent"), told))
            got += b.evaluate(names)
    # A screen comes as its PNG and its SVG under one number, a text screen too.
    want = ["mandel-bild-001.png", "mandel-bild-001.svg", "mandel-bild-002.png", "mandel-bild-002.svg",
            "mandel-bild-003.png", "mandel-bild-003.svg", "greeting-bild-001.png", "greeting-bild-001.svg", "mandel-bild-004.png",
            "mandel-bild-005.png", "mandel-bild-005.svg"]
    if got != want:
        faults.append("screenshots on visits of mandel and greeting downloaded as %s, not %s" % (got, want))
    return faults


def inkbox(pgm):
    """The box of the dark pixels of a PGM picture: (left, top, right, bottom, width, height), or None."""
    m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", pgm)
    w, h = int(m.group(1)), int(m.group(2))
    pixels = pgm[m.end():]
    rows = [y for y in range(h) if min(pixels[y * w:(y + 1) * w]) < 200]
    if not rows:
        return None
    cols = [x for x in range(w) if min(pixels[x::w][:h]) < 200]
    return cols[0], rows[0], w - 1 - cols[-1], h - 1 - rows[-1], w, h


def marginfaults(site):
    """Printed from the print dialog (printed to PDF by the browser in print
    media), every page keeps 10 mm margins on A4: a real print of recfrac at
    its size, a picture wider and one taller than the paper's inside, and a
    text print of long lines, made smaller to fit."""
    import struct
    def png(w, h, dpi):
        raw = b"".join(b"\0" + b"\0" * w for _ in range(h))  # black, grey pixels
        chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
        ppm = round(dpi / 0.0254)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)) +
                chunk(b"pHYs", struct.pack(">IIB", ppm, ppm, 1)) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
    import zlib
    text = "\n".join(("%03d " % i) + "M" * 96 for i in range(90)) + "\n"
    faults = []
    with pagerun.devtools() as b:
        b.send("Page.addScriptToEvaluateOnNewDocument", source="window.print = () => {};")
        b.goto(pagerun.pageurl(pagerun.fileurl(site), "recfrac", PRINTKEYS))
        if not b.waitfor("document.querySelector('#downloads a[download^=recfrac-druck]') && true", timeout=120):
            return ["recfrac printed nothing"]
        real = downloads(b, "recfrac", r"druck-\d+\.png")
        files = [("druck-001.png", list(real.values())[0]), ("wide.png", png(1700, 400, 200)),
                 ("tall.png", png(300, 2600, 200)), ("druck-002.txt", text.encode())]
        b.evaluate("mwprintpages(document.getElementById('printout'), %s.map(([name, data]) =>"
                   " ({name: name, data: Uint8Array.from(atob(data), (c) => c.charCodeAt(0))})))" %
                   json.dumps([[n, base64.b64encode(d).decode()] for n, d in files]))
        pdf = base64.b64decode(b.send("Page.printToPDF", preferCSSPageSize=True, printBackground=True)["data"])
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "print.pdf"), "wb") as f:
            f.write(pdf)
        subprocess.run(["pdftoppm", "-r", "50", "-gray", os.path.join(d, "print.pdf"), os.path.join(d, "page")], check=True)
        pages = sorted(n for n in os.listdir(d) if n.startswith("page"))
        if len(pages) != len(files):
            faults.append("%d files printed on %d pages" % (len(files), len(pages)))
        for (name, _), page in zip(files, pages):
            with open(os.path.join(d, page), "rb") as f:
                box = inkbox(f.read())
            if not box:
                faults.append("%s printed blank" % name)
                continue
            mm = [round(v / 50 * 25.4, 1) for v in box[:4]]
            sheet = [round(v / 50 * 25.4) for v in box[4:]]
            if min(mm) < 9.4 or sheet != [210, 297]:
                faults.append("%s printed %s mm from the left, top, right and bottom of a %s mm sheet" % (name, mm, sheet))
    return faults


# A film of conics' parabola with its reflections: "Aufnahme" pressed at the
# menu, the construction typed, "Aufnahme" again once it waits.
FILMKEYS = ("\n\n", "a\n")
SCREENSHOWN = "document.getElementById('screen').toDataURL()"


def filmfaults(site, nativebin):
    native, _ = pagerun.nativerun(os.path.join(nativebin, "conics"), "".join(FILMKEYS) + "\n\ne")
    pictures = sorted(native["pictures"])
    if not pictures:
        return ["the native run left no picture"]
    faults = []
    with pagerun.devtools() as b:
        b.goto(pagerun.pageurl(pagerun.fileurl(site), "conics", FILMKEYS[0]))
        if not b.waitfor("document.body.dataset.keysusedup", timeout=120):
            return ["conics did not reach its menu"]
        press = "[...document.querySelectorAll('#bar button')].find((x) => x.textContent === 'Aufnahme')"
        b.evaluate(press + ".click()")
        if b.evaluate(press + ".getAttribute('aria-pressed')") != "true":
            faults.append("the button does not show that it records")
        typekeys(b, FILMKEYS[1])
        # Done when the screen has stood still for two seconds.
        shown, since = None, time.monotonic()
        deadline = since + 120
        while time.monotonic() < deadline and time.monotonic() - since < 2:
            now = b.evaluate(SCREENSHOWN)
            if now != shown:
                shown, since = now, time.monotonic()
            time.sleep(0.2)
        b.evaluate(press + ".click()")
        films = b.waitfor("document.querySelector('#downloads a[download^=conics-film]') && true") and downloads(b, "conics", r"film-\d+\.gif")
        if not films:
            return faults + ["no film was downloaded"]
        if sorted(films) != ["film-001.gif"]:
            faults.append("downloaded %s, not film-001.gif" % sorted(films))
        if b.evaluate(press + ".getAttribute('aria-pressed')") != "false":
            faults.append("the button still shows a recording")
    data = list(films.values())[0]
    try:
        w, h, times, loops, rows = pagerun.decodegif(data)
    except (AssertionError, ValueError, IndexError) as e:
        return faults + ["the film is no GIF of the suite's: %s" % e]
    print("     %s: %d bytes, %d frames, %.1f s" % (sorted(films)[0], len(data), len(times), sum(times) / 100))
    pw, ph, picture = pagerun.decodepng(native["pictures"][pictures[-1]])
    if (w, h) != (pw, ph) or rows != picture:
        faults.append("the film's last frame is not the construction's picture")
    if not loops or len(times) < 10 or min(times) < 2:
        faults.append("the film loops %s with %d frames, the shortest %s" % (loops, len(times), min(times or [0])))
    return faults



# --- the site alone ---


def sitefaults(webbuild):
    """build-web/site/ holds the site and nothing else, the zip the same files
    in mathe-werkstatt/, the manifest names the icons it has, and the
    service worker every file of the site."""
    site = os.path.join(webbuild, "site")
    files = sorted(os.listdir(site))
    faults = ["%s does not belong in the site" % f for f in files
              if not re.fullmatch(r"[a-z_]+\.(html|js)|mw\.css|manifest\.webmanifest|icon-(192|512)\.png", f)
              or f.startswith("longpicture")]
    for must in ("index.html", "anleitung.html", "mw.js", "mw.css", "sw.js", "manifest.webmanifest"):
        if must not in files:
            faults.append("the site has no " + must)
    # The guide for teachers is a page of its own, linked from the start page and back.
    with open(os.path.join(site, "index.html"), encoding="utf-8") as f:
        if '<a href="anleitung.html">' not in f.read():
            faults.append("the start page does not link the guide")
    if "anleitung.html" in files:
        with open(os.path.join(site, "anleitung.html"), encoding="utf-8") as f:
            guide = f.read()
        for part in ('<a href="index.html">', "<h1>Mathe-Werkstatt: Anleitung für Lehrkräfte</h1>", "<table>",
                     "<code>c:\\fraktale\\LinDaten\\</code>"):
            if part not in guide:
                faults.append("the guide has no " + part)
    with zipfile.ZipFile(os.path.join(webbuild, "mathe-werkstatt-web.zip")) as z:
        packed = {n[len("mathe-werkstatt/"):]: z.read(n) for n in z.namelist() if not n.endswith("/")}
    if sorted(packed) != files:
        faults.append("the zip holds %s, the site %s" % (sorted(packed), files))
    faults += ["%s differs in the zip" % f for f in sorted(set(packed) & set(files))
               if packed[f] != open(os.path.join(site, f), "rb").read()]
    with open(os.path.join(site, "manifest.webmanifest"), encoding="utf-8") as f:
        manifest = json.load(f)
    want = {"name": "Mathe-Werkstatt", "lang": "de", "start_url": "index.html"}
    faults += ["the manifest's %s is %r" % (k, manifest.get(k)) for k, v in want.items() if manifest.get(k) != v]
    if manifest.get("display") not in ("standalone", "fullscreen"):
        faults.append("the manifest's display is %r" % manifest.get("display"))
    for icon in manifest.get("icons", []):
        n = int(icon["sizes"].split("x")[0])
        path = os.path.join(site, icon["src"])
        w, h, _ = pagerun.decodepng(open(path, "rb").read()) if os.path.exists(path) else (0, 0, None)
        if (w, h) != (n, n):
            faults.append("the icon %s is %dx%d, not %s" % (icon["src"], w, h, icon["sizes"]))
    if sorted(i["sizes"] for i in manifest.get("icons", [])) != ["192x192", "512x512"]:
        faults.append("the manifest's icons: %s" % manifest.get("icons"))
    with open(os.path.join(site, "sw.js"), encoding="utf-8") as f:
        kept = sorted(re.findall(r"^  '\./([^']+)',$", f.read(), re.M))
    if kept != [f for f in files if f != "sw.js"]:
        faults.append("the service worker keeps %s" % kept)
    return faults


def loadfaultfaults(webbuild):
    """A page that fetches its module (the benchmark's mandel), opened from a
    folder, says in German what to do, not the browser's event."""
    with pagerun.devtools() as b:
        b.goto(pagerun.fileurl(os.path.join(webbuild, "bench")) + "mandel.html")
        said = b.waitfor("!document.getElementById('message').hidden && document.getElementById('message').textContent",
                         timeout=60)
    if not said or "über einen Webserver öffnen" not in said or "[object" in said:
        return ["the page says %r" % said]
    return []


def pagelogicfaults(site):
    r = subprocess.run(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "mw_test.js"),
                        os.path.join(site, "mw.js")],
                       capture_output=True, text=True)
    return [] if r.returncode == 0 else [(r.stderr or r.stdout).strip()[:2000]]


def served(test, site, nativebin):
    with pagerun.served(site) as base:
        return test(base, nativebin)


def main():
    nativebuild, webbuild = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    nativebin = os.path.join(nativebuild, "bin")
    site = os.path.join(webbuild, "site")
    failures = 0
    base = pagerun.fileurl(site)

    def one(case):
        program, keys, _ = case
        native, _ms = pagerun.nativerun(os.path.join(nativebin, program), keys)
        page = pagerun.pagedump(pagerun.pageurl(base, program, keys, dump=1))
        return compare(program, keys, page, native)

    cases = [c for c in CASES if os.path.exists(os.path.join(site, c[0] + ".html"))]
    with ThreadPoolExecutor(4) as pool:
        results = list(pool.map(one, cases))
    for (program, keys, what), faults in zip(cases, results):
        print("%s %s (%s, from a folder)" % ("FAIL" if faults else "ok  ", program, what))
        for f in faults:
            print("     " + f)
        failures += bool(faults)
    others = [("the site alone in site/ and in the zip, its manifest and service worker", lambda: sitefaults(webbuild)),
              ("the page's placement of the picture and its keys", lambda: pagelogicfaults(site)),
              ("screenshot of %s at twice its size" % SHOT[0], lambda: screenshotfaults(base, nativebin)),
              ("a field file kept by the browser between two visits", lambda: served(storagefaults, site, nativebin)),
              ("two pages open at once keep each other's files", lambda: served(sharedstorefaults, site, nativebin)),
              ("a page back from the page cache keeps the files saved meanwhile", lambda: served(backstorefaults, site, nativebin)),
              ("the key field on a touch screen of 820 x 1180 and 1180 x 820", lambda: touchfaults(site)),
              ("phones upright and sideways: keys within the page, the screen's share, swipes", lambda: phonefaults(site)),
              ("a whiteboard, full screen on a tablet, the start menu by touch", lambda: bigtouchfaults(site)),
              ("the start menu in place of a finished page, the icon, § and €", lambda: smallfaults(site)),
              ("Firefox: the scripted cases, the key field's taps, the file store", lambda: firefoxfaults(site, nativebin)),
              ("the bar within reach on a phone and after many downloads", lambda: barfaults(site)),
              ("taps on hints and the device's keyboard for a typed line; the hand over a hint", lambda: pointerfaults(site)),
              ("served once, then without the server from the cache", lambda: offlinefaults(site, nativebin)),
              ("a new build replaces the kept site, past the browser's HTTP cache", lambda: updatefaults(site)),
              ("a print in the print dialog; downloaded print and screenshot", lambda: printfaults(site, nativebin)),
              ("download names with the program, numbered across visits", lambda: namefaults(site)),
              ("every print inside 10 mm margins on A4", lambda: marginfaults(site)),
              ("a film recorded with \"Aufnahme\" and downloaded", lambda: filmfaults(site, nativebin)),
              ("Escape behind other keys stops a diagram of hours", lambda: escapefaults(site)),
              ("mandel's rows on the page's workers, on its own thread, without helper modules",
               lambda: workerfaults(site, nativebin)),
              ("Escape ends the workers' picture at once", lambda: workerescapefaults(site)),
              ("Firefox: mandel's rows on the page's workers, on its own thread, without helper modules; Escape",
               lambda: firefoxworkerfaults(site, nativebin)),
              ("the text cursor blinks white over a wall, life's cursor inverted", lambda: cursorfaults(site)),
              ("a notice at the screen's foot in full screen", lambda: fullnoticefaults(site)),
              ("a module fetched from a folder: said in German, with what to do", lambda: loadfaultfaults(webbuild))]
    for what, test in others:
        faults = test()
        print("%s %s" % ("FAIL" if faults else "ok  ", what))
        for f in faults:
            print("     " + f)
        failures += bool(faults)
    print("web test: %d of %d failed" % (failures, len(cases) + len(others)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
