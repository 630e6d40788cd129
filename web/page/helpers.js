// The page script's helpers: the host's helpers (runhelpers in
// mathlib/platform/host.h) as Web Workers, one for each core the browser
// reports (at most 16; &threads=N asks for N, and 1 computes on the page's
// own thread alone). A program hands them a job by the name of its helper
// code: the page loads NAME.js (the modules mwhelpermodules[NAME], with
// SIMD128 and without, embedded by web/embedhelper.js), compiles the one the
// browser can run, and starts the workers from a Blob URL, so that a page
// opened from a folder has them too. Each worker computes one piece at a
// time and sends it back as a transferred buffer; no memory is shared, so
// the page needs no cross-origin isolation. With one thread wanted, or
// where workers cannot start, the module computes on the page's thread,
// piece by piece as the program asks; where there is no module, the job is
// refused and the program computes it itself.
'use strict';

// The worker: instantiates the module it is sent (every import it asks for
// a function that does nothing: the helper code calls none), takes the
// job's input, and answers each piece number with the piece's bytes.
const mwhelperworker = `'use strict';
let ex = null, size = 0;
onmessage = (e) => {
  const d = e.data;
  try {
    if (d.module) {
      const imports = {};
      for (const i of WebAssembly.Module.imports(d.module)) {
        imports[i.module] = imports[i.module] || {};
        if (i.kind === 'function') imports[i.module][i.name] = () => 0;
      }
      ex = new WebAssembly.Instance(d.module, imports).exports;
      if (ex._initialize) ex._initialize();
      return;
    }
    if (d.input) {
      if (d.input.length !== ex.inputsize()) throw new Error('input of ' + d.input.length + ' bytes');
      new Uint8Array(ex.memory.buffer, ex.input(), d.input.length).set(d.input);
      size = d.piecesize;
      return;
    }
    if (!ex.piece(d.piece)) throw new Error('piece ' + d.piece + ' refused');
    const bytes = new Uint8Array(ex.memory.buffer, ex.output(), size).slice();
    postMessage({job: d.job, piece: d.piece, bytes: bytes}, [bytes.buffer]);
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

function mwhelpers() {
  const asked = parseInt(mwparams.get('threads'), 10);
  const cores = typeof navigator !== 'undefined' && navigator.hardwareConcurrency > 0 ? navigator.hardwareConcurrency : 1;
  const wanted = Math.min(16, asked > 0 ? asked : cores);
  const kernels = {};  // name -> promise of its compiled module, or null
  const instances = {};  // name -> promise of the module's exports on the page's thread
  let workers = [], workerkernel = null, url = null;
  let job = null, jobs = 0;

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

  // How many work, for the page's test.
  const count = () => {
    if (typeof document !== 'undefined') document.documentElement.dataset.workers = workers.length;
  };
  const stopworkers = () => {
    for (const w of workers) w.terminate();
    workers = [];
    workerkernel = null;
    count();
  };

  const failed = (why) => {
    if (!job) return;
    console.warn('mw: the workers failed (' + why + '); the page computes the rest');
    job.failed = true;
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
    if (job && job.next < job.count) w.postMessage({job: job.id, piece: job.next++});
  };

  const startworkers = (name, module) => {
    if (workerkernel === name && workers.length) return true;
    stopworkers();
    try {
      if (!url) url = URL.createObjectURL(new Blob([mwhelperworker], {type: 'text/javascript'}));
      for (let i = 0; i < wanted; ++i) {
        const w = new Worker(url);
        w.onmessage = (e) => {
          const d = e.data;
          if (!job || d.job !== job.id) return;
          if (d.failed) return failed(d.failed);
          job.done.set(d.piece, d.bytes);
          handout(w);
          wakewaiter();
        };
        w.onerror = (e) => {
          e.preventDefault();
          failed(e.message || 'error');
        };
        w.postMessage({module: module});
        workers.push(w);
      }
    } catch (e) {
      stopworkers();
      return false;
    }
    workerkernel = name;
    count();
    return true;
  };

  const said = {};
  const say = (what) => {
    if (!said[what]) console.log('mw: ' + what);
    said[what] = true;
  };

  // The job on the page's own thread.
  const alone = (name, module, input, count, piecesize, wake) => {
    if (!instances[name]) instances[name] = WebAssembly.instantiate(module, mwhelperimports(module)).then((i) => {
      if (i.exports._initialize) i.exports._initialize();
      return i.exports;
    });
    instances[name].then((ex) => {
      if (input.length !== ex.inputsize()) return wake(0);
      new Uint8Array(ex.memory.buffer, ex.input(), input.length).set(input);
      say('the page computes with ' + name + (module.simd ? ' (SIMD128)' : ' (no SIMD128)') + ' on its own thread');
      job = {id: ++jobs, count: count, alone: ex, piecesize: piecesize, failed: false};
      wake(1);
    }, () => wake(0));
  };

  return {
    // The job by the name of its helper code; wake(1) once the workers (or
    // the module on the page's thread) have it, wake(0) when the page has
    // no module for it.
    start: (name, input, count, piecesize, wake) => {
      if (typeof WebAssembly === 'undefined' || typeof document === 'undefined') return wake(0);
      load(name).then((module) => {
        if (!module) return wake(0);
        if (wanted < 2 || typeof Worker === 'undefined' || !startworkers(name, module))
          return alone(name, module, input, count, piecesize, wake);
        say(wanted + ' workers compute with ' + name + (module.simd ? ' (SIMD128)' : ' (no SIMD128)'));
        job = {id: ++jobs, count: count, next: 0, done: new Map(), failed: false, waiter: null, timer: 0};
        for (const w of workers) w.postMessage({job: job.id, input: input, piecesize: piecesize});
        // Eight pieces each, so that no worker waits for a page that is busy
        // drawing the pieces before.
        for (let round = 0; round < 8; ++round)
          for (const w of workers) handout(w);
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
      const piece = job.done.get(n);
      if (piece) {
        heap.set(piece, at);
        job.done.delete(n);
        return 1;
      }
      return job.failed ? -1 : 0;
    },
    wait: (ms, wake) => {
      if (!job || job.failed) return wake();
      job.waiter = wake;
      job.timer = setTimeout(wakewaiter, ms);
    },
    // Dropped (an Escape), the workers end at once; new ones start with the next job.
    end: (drop) => {
      if (drop) stopworkers();
      if (job && job.timer) clearTimeout(job.timer);
      job = null;
    },
  };
}
