#!/usr/bin/env python3
"""The browser host against the native headless host, in real time:

- the long picture of the platform benchmark (a hundred full-screen pictures
  of one PutPixel and one sine per pixel), timed by the program itself
  (longpicture.html against build/bench/longpicture);
- mandel's default picture: the page's time from the program's start to the
  moment the key script is used up (the picture is done and the program
  waits in its menu), against the wall time of the native headless run of
  the same keys;
- mandel's pictures on the page's workers (one per core, at most 16) against
  the page's own thread (&threads=1), and each against the native headless
  run on as many threads: the default picture and the boundary region
  -0.8 ... -0.7 x 0.0625 ... 0.1375 at depth 1000 and 10000. The workers
  should be at least 0.6 times their number faster than one thread (the
  median of the pairs' ratios); where their time went, from what the page
  says of each job: the program's way to the picture, the job (its first
  run's way back, the workers' computing each, the pieces the page's own
  thread computed before a worker was ready), the rest until the keys are
  used up, and when the workers were ready;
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
import re
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pagerun  # noqa: E402

BAR = 2.0
# The default picture: the whole set, the iteration dialog, the key that starts the picture, back to the menu.
MANDELKEYS = "xa{enter}{enter}{enter}{enter} w"
WORKERPICTURES = [
    ("default picture", MANDELKEYS),
    ("boundary, depth 1000", "xab-0.75{enter}0.1{enter}0.05{enter}0.0375{enter}1000{enter}{enter}{enter} w"),
    ("boundary, depth 10000", "xab-0.75{enter}0.1{enter}0.05{enter}0.0375{enter}10000{enter}{enter}{enter} w"),
]
WORKERBAR = 0.6
JOBSAID = (r"mw: job \w+: (\d+) pieces in (\d+) runs in (\d+) ms from (\d+) ms after opening the page, the first back "
           r"after (\d+|-) ms, (\d+) ms of computing in the workers, (\d+) pieces on the page's thread; (\d+) workers "
           r"ready (\d+|-) to (\d+|-) ms after opening the page")
USEDUP = r"keys used up after (\d+) ms, (\d+) ms after opening the page"


def jobtimes(lines, workers):
    """Where a workers' picture's time went, from the page's lines: ms each, or None."""
    job = next((m for m in (re.search(JOBSAID, l) for l in lines) if m), None)
    used = next((m for m in (re.search(USEDUP, l) for l in lines) if m), None)
    if not job or not used:
        return None
    span, at, ms, here = int(job.group(3)), int(job.group(4)), int(job.group(6)), int(job.group(7))
    begun = int(used.group(2)) - int(used.group(1))
    last = job.group(10)
    return {"to the picture": at - begun, "job": span,
            "first back": float(job.group(5)) if job.group(5) != "-" else float("nan"),
            "computing each": ms / workers, "on the page": here,
            "after the job": int(used.group(2)) - at - span,
            "last ready after program start": int(last) - begun if last != "-" else float("nan")}


def nativelong(nativebuild):
    env = dict(os.environ, MW_HOST="headless")
    out = subprocess.run([os.path.join(nativebuild, "bench", "longpicture")], env=env, capture_output=True,
                         text=True, timeout=600).stdout
    return float(out.split("longpicture:")[1].split()[0])


def main():
    nativebuild, webbuild = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    figures = []
    loads = [os.getloadavg()[0]]
    # As many as the page's workers: the browser's cores, at most 16.
    workers = min(16, os.cpu_count() or 1)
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
            native.append(pagerun.nativerun(os.path.join(nativebuild, "bin", "mandel"), MANDELKEYS, threads=workers)[1])
        figures.append(("mandel, default picture", web, native))

        helped = []
        for name, keys in WORKERPICTURES:
            times = {"workers": [], "one": [], "native": [], "native1": [], "parts": []}
            for _ in range(runs):
                for way, params in (("workers", {}), ("one", {"threads": 1})):
                    lines = []
                    m = pagerun.consoleline(pagerun.pageurl(base + "site/", "mandel", keys, kiosk=1, **params),
                                            r"keys used up after (\d+) ms", seen=lines)
                    times[way].append(float(m.group(1)) if m else float("inf"))
                    if way == "workers":
                        times["parts"].append(jobtimes(lines, workers))
                mandel = os.path.join(nativebuild, "bin", "mandel")
                times["native"].append(pagerun.nativerun(mandel, keys, threads=workers)[1])
                times["native1"].append(pagerun.nativerun(mandel, keys)[1])
            helped.append((name, times))

        opened = {"embedded": [], "fetched": [], "folder": []}
        for _ in range(runs):
            for kind, folder in (("embedded", base + "site/"), ("fetched", base + "bench/"),
                                 ("folder", pagerun.fileurl(os.path.join(webbuild, "site")))):
                m = pagerun.consoleline(pagerun.pageurl(folder, "mandel", MANDELKEYS, kiosk=1),
                                        r"(\d+) ms after opening the page")
                opened[kind].append(float(m.group(1)) if m else float("inf"))

    loads.append(os.getloadavg()[0])
    print("load average %.1f at the start, %.1f at the end (%d cores)" % (loads[0], loads[1], os.cpu_count() or 1))
    missed = False
    for name, web, native in figures:
        ratio = statistics.median(w / n for w, n in zip(web, native))
        missed |= ratio > BAR
        print("%-30s browser %7.0f ms   native headless %7.0f ms (best of %d)   %.2f times (median of the pairs; bar %.1f)"
              % (name, min(web), min(native), len(web), ratio, BAR))
    print("mandel in the browser: %d workers against the page's own thread, each against native headless on as many "
          "threads (best of %d; ratios the medians of the pairs)" % (workers, runs))
    for name, t in helped:
        speedup = statistics.median(o / w for o, w in zip(t["one"], t["workers"]))
        against = statistics.median(w / n for w, n in zip(t["workers"], t["native"]))
        alone = statistics.median(o / n for o, n in zip(t["one"], t["native1"]))
        ok = speedup >= WORKERBAR * workers and against <= BAR and alone <= BAR
        missed |= not ok
        print("  %-24s workers %7.0f ms   one thread %7.0f ms   %5.2f times (bar %.1f)   native %d threads %7.0f ms "
              "(%.2f times)   native 1 thread %7.0f ms (%.2f times)   %s"
              % (name, min(t["workers"]), min(t["one"]), speedup, WORKERBAR * workers, workers, min(t["native"]), against,
                 min(t["native1"]), alone, "meets" if ok else "MISSES"))
        parts = [p for p in t["parts"] if p]
        if parts:
            print("  %-24s where the workers' time went (medians, ms): %s"
                  % ("", ", ".join("%s %.0f" % (k, statistics.median(p[k] for p in parts)) for k in parts[0])))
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
