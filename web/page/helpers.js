// The page script's helpers: the host's helpers (runhelpers in
// mathlib/platform/host.h) as Web Workers, one for each core the browser
// reports (at most 16; &threads=N asks for N, and 1 computes on the page's
// own thread alone). A program hands them a job by the name of its helper
// code: the page loads NAME.js (the modules mwhelpermodules[NAME], with
// SIMD128 and without, embedded by web/embedhelper.js), compiles the one the
// browser can run once, and starts the workers from a Blob URL, so that a
// page opened from a folder has them too. The page of a program that has
// helper code starts them as it opens (prepare), while the program loads,
// so that its first picture finds them ready; they stay for the pictures
// after it. Each worker computes a run of pieces at a time and sends them
// back as one transferred buffer; no memory is shared, so the page needs no
// cross-origin isolation. With one thread wanted, or where workers cannot
// start, the module computes on the page's thread, piece by piece as the
// program asks (as it does for a job that comes before any worker has
// started, until one has); where there is no module, the job is refused and
// the program computes it itself.
'use strict';

// The worker: instantiates the module it is sent (every import it asks for
// a function that does nothing: the helper code calls none) and says it is
// ready, lets the module warm up in short steps while no job has come
// (where it can: the browser compiles a function well only once it has run
// a while), takes the job's input, and answers each run of pieces with
// their bytes, in order.
const mwhelperworker = `'use strict';
let ex = null, size = 0, warmstep = 0, warming = null;
const warmsteps = 64;
const warm = () => {
  if (!warming) return;
  for (const t = performance.now(); warmstep < warmsteps && performance.now() - t < 2;) ex.warm(warmstep++);
  if (warmstep < warmsteps) warming.port2.postMessage(0);
};
onmessage = (e) => {
  const d = e.data;
  if (warming && !d.module) warming = null;
  try {
    if (d.module) {
      const imports = {};
      for (const i of WebAssembly.Module.imports(d.module)) {
        imports[i.module] = imports[i.module] || {};
        if (i.kind === 'function') imports[i.module][i.name] = () => 0;
      }
      ex = new WebAssembly.Instance(d.module, imports).exports;
      if (ex._initialize) ex._initialize();
      postMessage({ready: true});
      if (ex.warm) {
        warming = new MessageChannel();
        warming.port1.onmessage = warm;
        warming.port2.postMessage(0);
      }
      return;
    }
    if (d.input) {
      if (d.input.length !== ex.inputsize()) throw new Error('input of ' + d.input.length + ' bytes');
      new Uint8Array(ex.memory.buffer, ex.input(), d.input.length).set(d.input);
      size = d.piecesize;
      return;
    }
    const bytes = new Uint8Array(d.count * size), t = performance.now();
    for (let i = 0; i < d.count; ++i) {
      if (!ex.piece(d.from + i)) throw new Error('piece ' + (d.from + i) + ' refused');
      bytes.set(new Uint8Array(ex.memory.buffer, ex.output(), size), i * size);
    }
    postMessage({job: d.job, from: d.from, count: d.count, bytes: bytes, ms: performance.now() - t}, [bytes.buffer]);
  } catch (err) {
    postMessage({job: d.job, failed: String(err)});
  }
};
`;

// Every import a helper module asks for, as a function that does nothing.
function mwhelperimports(module) {
  const imports = {};
  for (const i of WebAssembly.Module.imports(module)) {
    imports[i.module] = imports[i.module] || {};
    if (i.kind === 'function') imports[i.module][i.name] = () => 0;
  }
  return imports;
}

function mwbytes(base64) {
  const s = atob(base64), b = new Uint8Array(s.length);
  for (let i = 0; i < s.length; ++i) b[i] = s.charCodeAt(i);
  return b;
}

// How many pieces a worker gets at a time, of left still to hand out among
// workers, where a piece has cost ms each so far (0: not known yet): long
// runs while much is left (few messages), single pieces towards the end, so
// that the workers finish together however the pieces' costs vary (the rows
// next to the axis of a mirrored picture, the dearest, come last); but where
// pieces are cheap, runs of a millisecond's work at least, up to a worker's
// share, for a run's way to the page and back costs about as much.
function mwhelperrun(left, workers, ms) {
  const guided = Math.max(1, Math.min(16, Math.floor(left / (3 * workers))));
  const cheap = ms > 0 ? Math.min(Math.floor(1 / ms), Math.ceil(left / workers)) : 0;
  return Math.min(left, Math.max(guided, cheap));
}

function mwhelpers() {
  const asked = parseInt(mwparams.get('threads'), 10);
  const cores = typeof navigator !== 'undefined' && navigator.hardwareConcurrency > 0 ? navigator.hardwareConcurrency : 1;
  const wanted = Math.min(16, asked > 0 ? asked : cores);
  const kernels = {};  // name -> promise of its compiled module, or null
  const instances = {};  // name -> promise of the module's exports on the page's thread
  const broken = {};  // name -> true once its workers failed: the page's thread computes
  let workers = [], workerkernel = null, url = null;
  let job = null, jobs = 0, stopped = 0;

  const load = (name) => {
    if (!(name in kernels)) kernels[name] = new Promise((resolve) => {
      const s = document.createElement('script');
      s.src = name + '.js';
      s.onerror = () => resolve(null);
      s.onload = () => {
        const m = (typeof mwhelpermodules !== 'undefined' && mwhelpermodules[name]) || null;
        if (!m) return resolve(null);
        const simd = mwbytes(m.simd);
        const bytes = WebAssembly.validate(simd) ? simd : mwbytes(m.scalar);
        WebAssembly.compile(bytes).then((module) => {
          module.simd = bytes === simd;
          resolve(module);
        }, () => resolve(null));
      };
      document.head.appendChild(s);
    });
    return kernels[name];
  };

  // How many work, and how often a job's workers were stopped, for the page's test.
  const count = () => {
    if (typeof document === 'undefined') return;
    document.documentElement.dataset.workers = workers.length;
    document.documentElement.dataset.workersstopped = stopped;
  };
  const stopworkers = () => {
    for (const w of workers) w.terminate();
    workers = [];
    workerkernel = null;
    count();
  };

  const failed = (why) => {
    if (!job || job.failed) return;
    console.warn('mw: the workers failed (' + why + '); the page computes the rest');
    job.failed = true;
    broken[job.name] = true;
    stopworkers();
    wakewaiter();
  };

  const wakewaiter = () => {
    if (!job || !job.waiter) return;
    const wake = job.waiter;
    job.waiter = null;
    clearTimeout(job.timer);
    wake();
  };

  const handout = (w) => {
    if (!job || job.next >= job.count) return;
    const n = mwhelperrun(job.count - job.next, workers.length, job.computed ? Math.max(job.ms, 0.05) / job.computed : 0);
    w.postMessage({job: job.id, from: job.next, count: n});
    ++job.runs;
    job.next += n;
  };

  // Two runs, so that no worker waits for a page that is busy drawing the pieces before.
  const handouttwice = (w) => {
    handout(w);
    handout(w);
  };

  const arrived = (w, d) => {
    if (!job || d.job !== job.id) return;
    if (d.failed) return failed(d.failed);
    job.done.set(d.from, d);
    if (!job.first) job.first = performance.now();
    job.ms += d.ms;
    job.computed += d.count;
    handout(w);
    // The program waits for one piece; the others are taken with it.
    if (d.from <= job.want && job.want < d.from + d.count) wakewaiter();
  };

  // The workers start at once and are sent the module once it is compiled:
  // a worker takes longer to start than the module to load.
  const startworkers = (name) => {
    if (workerkernel === name && workers.length) return true;
    stopworkers();
    try {
      if (!url) url = URL.createObjectURL(new Blob([mwhelperworker], {type: 'text/javascript'}));
      for (let i = 0; i < wanted; ++i) {
        const w = new Worker(url);
        w.onmessage = (e) => {
          if (!e.data.ready) return arrived(w, e.data);
          // Ready only now (it started late or warms up slowly): its share of the job.
          w.ready = true;
          readyat.push(performance.now());
          if (job && !job.alone) handouttwice(w);
        };
        w.onerror = (e) => {
          e.preventDefault();
          if (job) failed(e.message || 'error');
          else {
            broken[name] = true;
            stopworkers();
          }
        };
        workers.push(w);
      }
    } catch (e) {
      stopworkers();
      broken[name] = true;
      return false;
    }
    workerkernel = name;
    count();
    const started = workers;
    load(name).then((module) => {
      if (workers !== started) return;
      if (!module) return stopworkers();
      for (const w of workers) w.postMessage({module: module});
    });
    return true;
  };
  const workable = (name) => wanted >= 2 && typeof Worker !== 'undefined' && !broken[name];

  // A page that runs a key script (a test's, a benchmark's) says where each
  // job's time went: its runs, the first's way back, the workers' computing,
  // the pieces of the page's own thread, the workers' start.
  const readyat = [];  // when each worker was ready, ms after opening the page
  const account = (j) => {
    if (!mwparams.has('keys') || j.alone) return;
    const now = performance.now(), f = (t) => t.toFixed(0);
    console.log('mw: job ' + j.name + ': ' + j.count + ' pieces in ' + j.runs + ' runs in ' + f(now - j.t0) + ' ms from ' +
                f(j.t0) + ' ms after opening the page, the first back after ' + (j.first ? f(j.first - j.t0) : '-') +
                ' ms, ' + f(j.ms) + ' ms of computing in the workers, ' + j.computedhere + ' pieces on the page\'s thread; ' +
                readyat.length + ' workers ready ' + (readyat.length ? f(Math.min(...readyat)) + ' to ' + f(Math.max(...readyat)) : '-') +
                ' ms after opening the page');
  };

  const said = {};
  const say = (what) => {
    if (!said[what]) console.log('mw: ' + what);
    said[what] = true;
  };

  // The module on the page's own thread, as a promise of its exports (kept
  // in onpage[name] too once there).
  const onpage = {};
  const instance = (name, module) => {
    if (!instances[name]) instances[name] = WebAssembly.instantiate(module, mwhelperimports(module)).then((i) => {
      if (i.exports._initialize) i.exports._initialize();
      return onpage[name] = i.exports;
    });
    return instances[name];
  };
  const takeinput = (ex, input) => {
    if (!ex || input.length !== ex.inputsize()) return null;
    new Uint8Array(ex.memory.buffer, ex.input(), input.length).set(input);
    return ex;
  };

  // The job on the page's own thread.
  const alone = (name, module, input, count, piecesize, wake) => {
    instance(name, module).then((ex) => {
      if (!takeinput(ex, input)) return wake(0);
      say('the page computes with ' + name + (module.simd ? ' (SIMD128)' : ' (no SIMD128)') + ' on its own thread');
      job = {id: ++jobs, name: name, count: count, alone: ex, piecesize: piecesize, failed: false};
      wake(1);
    }, () => wake(0));
  };

  return {
    // The helper code the page's program hands jobs: loaded, compiled and
    // its workers started in the background; nothing is said where that fails.
    prepare: (name) => {
      if (typeof WebAssembly === 'undefined' || typeof document === 'undefined') return;
      if (workable(name)) startworkers(name);
      load(name).then((module) => {
        // A few warm-up steps here too: the browser's well compiled code is
        // the module's, for every worker and this thread alike, and this
        // thread has the module long before the workers have started.
        if (module) instance(name, module).then((ex) => {
          const t = performance.now();
          for (let step = 0; ex.warm && step < 64 && performance.now() - t < 3; ++step) ex.warm(step);
        });
      });
    },
    // The job by the name of its helper code; wake(1) once the workers (or
    // the module on the page's thread) have it, wake(0) when the page has
    // no module for it.
    start: (name, input, count, piecesize, wake) => {
      if (typeof WebAssembly === 'undefined' || typeof document === 'undefined') return wake(0);
      load(name).then((module) => {
        if (!module) return wake(0);
        if (!workable(name) || !startworkers(name)) return alone(name, module, input, count, piecesize, wake);
        say(wanted + ' workers compute with ' + name + (module.simd ? ' (SIMD128)' : ' (no SIMD128)'));
        job = {id: ++jobs, name: name, count: count, piecesize: piecesize, next: 0, done: new Map(),
               current: null, want: 0, failed: false, waiter: null, timer: 0, ms: 0, computed: 0,
               here: takeinput(onpage[name], input), t0: performance.now(), first: 0, runs: 0, computedhere: 0};
        for (const w of workers) w.postMessage({job: job.id, input: input, piecesize: piecesize});
        // The workers that are ready now begin; the others join once they are.
        for (let round = 0; round < 2; ++round)
          for (const w of workers) {
            if (w.ready) handout(w);
          }
        wake(1);
      }, () => wake(0));
    },
    take: (n, heap, at) => {
      if (!job) return -1;
      if (job.alone) {
        if (job.failed || !job.alone.piece(n)) return -1;
        heap.set(new Uint8Array(job.alone.memory.buffer, job.alone.output(), job.piecesize), at);
        return 1;
      }
      let run = job.current;
      if (!run || n < run.from || n >= run.from + run.count) {
        // The program takes the pieces in order: a run begins where the one before ended.
        run = job.done.get(n) || [...job.done.values()].find((r) => r.from <= n && n < r.from + r.count);
        if (!run && job.here && n >= job.next && !job.failed && !workers.some((w) => w.ready)) {
          // No worker has started yet: the page's thread computes the
          // pieces that none has been given, until one is ready.
          if (!job.here.piece(n)) return -1;
          job.next = n + 1;
          ++job.computedhere;
          heap.set(new Uint8Array(job.here.memory.buffer, job.here.output(), job.piecesize), at);
          return 1;
        }
        if (!run) {
          job.want = n;
          return job.failed ? -1 : 0;
        }
        job.done.delete(run.from);
        job.current = run;
      }
      const size = job.piecesize, at0 = (n - run.from) * size;
      heap.set(run.bytes.subarray(at0, at0 + size), at);
      return 1;
    },
    wait: (ms, wake) => {
      if (!job || job.failed) return wake();
      job.waiter = wake;
      job.timer = setTimeout(wakewaiter, ms);
    },
    // Dropped (an Escape), the workers end at once, and new ones start in
    // the background for the next job; after a failure the page's thread
    // computes.
    end: (drop) => {
      if (job && job.timer) clearTimeout(job.timer);
      const ended = job;
      job = null;
      if (ended) account(ended);
      if (!drop || !ended || ended.alone) return;
      const name = ended.name;
      ++stopped;
      stopworkers();
      if (!ended.failed) setTimeout(() => {
        if (!workers.length && workable(name)) startworkers(name);
      }, 0);
    },
  };
}
