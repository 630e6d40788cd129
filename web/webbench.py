#!/usr/bin/env python3
"""The browser host against the native headless host, in real time:

- the long picture of the platform benchmark (a hundred full-screen pictures
  of one PutPixel and one sine per pixel), timed by the program itself
  (longpicture.html against build/bench/longpicture);
- mandel's default picture: the page's time from the program's start to the
  moment the key script is used up (the picture is done and the program
  waits), against the wall time of the native headless run of the same keys;
- the time from opening mandel's page to its first default picture, with the
  module embedded in the page's script (the site's mandel.html) against the
  module fetched beside it (build-web/bench/mandel.html), both served over
  http, and the embedded one opened from the folder (no bar: figures to read).

Browser and native runs alternate, so that each pair meets the same load of
the machine; the figure is the median of the pairs' ratios (with the best
time of each side). The page may cost at most 2 times the native time; the
exit code is 1 when it costs more.

    web/webbench.py NATIVE_BUILD WEB_BUILD [RUNS]        (WEB_BUILD: build-web, with site/ and bench/)
"""
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagerun  # noqa: E402

BAR = 2.0
MANDELKEYS = "xa{enter}{enter}{enter}{enter}"


def nativelong(nativebuild):
    env = dict(os.environ, MW_HOST="headless")
    out = subprocess.run([os.path.join(nativebuild, "bench", "longpicture")], env=env, capture_output=True,
                         text=True, timeout=600).stdout
    return float(out.split("longpicture:")[1].split()[0])


def main():
    nativebuild, webbuild = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    figures = []
    with pagerun.served(webbuild) as base:
        web, native = [], []
        for _ in range(runs):
            m = pagerun.consoleline(base + "bench/longpicture.html?kiosk=1", r"longpicture: (\d+) ms")
            web.append(float(m.group(1)) if m else float("inf"))
            native.append(nativelong(nativebuild))
        figures.append(("long picture (100 x 640x480)", web, native))

        web, native = [], []
        for _ in range(runs):
            m = pagerun.consoleline(pagerun.pageurl(base + "site/", "mandel", MANDELKEYS, kiosk=1),
                                    r"keys used up after (\d+) ms")
            web.append(float(m.group(1)) if m else float("inf"))
            native.append(pagerun.nativerun(os.path.join(nativebuild, "bin", "mandel"), MANDELKEYS)[1])
        figures.append(("mandel, default picture", web, native))

        opened = {"embedded": [], "fetched": [], "folder": []}
        for _ in range(runs):
            for kind, folder in (("embedded", base + "site/"), ("fetched", base + "bench/"),
                                 ("folder", pagerun.fileurl(os.path.join(webbuild, "site")))):
                m = pagerun.consoleline(pagerun.pageurl(folder, "mandel", MANDELKEYS, kiosk=1),
                                        r"(\d+) ms after opening the page")
                opened[kind].append(float(m.group(1)) if m else float("inf"))

    missed = False
    for name, web, native in figures:
        ratio = statistics.median(w / n for w, n in zip(web, native))
        missed |= ratio > BAR
        print("%-30s browser %7.0f ms   native headless %7.0f ms (best of %d)   %.2f times (median of the pairs; bar %.1f)"
              % (name, min(web), min(native), len(web), ratio, BAR))
    sizes = {k: os.path.getsize(os.path.join(webbuild, f)) for k, f in
             (("embedded", "site/mandel.js"), ("fetched", "bench/mandel.js"), ("module", "bench/mandel.wasm"))}
    print("%-30s embedded %7.0f ms (median %.0f, mandel.js %d KB)   fetched %7.0f ms (median %.0f, mandel.js %d KB"
          " + mandel.wasm %d KB)   best of %d"
          % ("page open -> first picture", min(opened["embedded"]), statistics.median(opened["embedded"]),
             sizes["embedded"] // 1024, min(opened["fetched"]), statistics.median(opened["fetched"]),
             sizes["fetched"] // 1024, sizes["module"] // 1024, runs))
    print("%-30s embedded, opened from the folder %7.0f ms (median %.0f)"
          % ("", min(opened["folder"]), statistics.median(opened["folder"])))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
