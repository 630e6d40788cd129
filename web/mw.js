// The page's side of the browser host (mathlib/web/webhost.cpp): the canvas,
// the keyboard, the tone, the stored files and the downloads.
//
// A program page calls mwstart("name"), which loads name.js (emscripten's
// loader for name.wasm). Page parameters:
//   ?keys=SCRIPT  a key script in the headless syntax, typed before any key of the keyboard
//   &dump=1       a scripted run on the headless host: when it ends, its dumps are
//                 written into the page as <script type="application/json" id="mw-dump">
//   &seed=N       the seed of that run (1 when not given)
//   &kiosk=1      the screen alone, without the bar above it
//   &film=1       a film from the start until the keys are used up (the web test)
//
// Sections: parameters, the screen, keys, tone, files and downloads, the end of a run, start.
'use strict';

// --- parameters ---

const mwparams = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);

// --- the screen ---

// The picture is enlarged by the largest whole factor that fits with
// nearest-neighbour sampling, the rest of the way with linear filtering.
// Graphics modes are shown at 4:3 as their monitors showed them (a 640x350
// page as tall as a 640x480 one); the text screen keeps square pixels.
function mwplacement(areaw, areah, picw, pich, graphics) {
  const shapew = picw, shapeh = graphics ? picw * 3 / 4 : pich;
  const s = Math.min(areaw / shapew, areah / shapeh);
  const w = Math.max(1, Math.round(shapew * s)), h = Math.max(1, Math.round(shapeh * s));
  const fx = Math.max(1, Math.floor(w / picw)), fy = Math.max(1, Math.floor(h / pich));
  return {w: w, h: h, fx: fx, fy: fy, exact: w === picw * fx && h === pich * fy};
}

class mwscreen {
  constructor(canvas, area) {
    this.canvas = canvas;
    this.area = area;
    this.source = document.createElement('canvas');
    this.whole = document.createElement('canvas');
    this.image = null;
    this.graphics = true;
    this.cursor = null;
    this.cursoron = false;
    this.placed = null;
    window.addEventListener('resize', () => this.draw());
    document.addEventListener('fullscreenchange', () => this.draw());
  }

  present(rgba, w, h, cursor) {
    this.cursor = cursor;
    this.cursoron = false;
    if (!this.image || this.image.width !== w || this.image.height !== h) {
      this.source.width = w;
      this.source.height = h;
      this.image = this.source.getContext('2d').createImageData(w, h);
    }
    this.image.data.set(rgba);
    this.source.getContext('2d').putImageData(this.image, 0, 0);
    // The text screen is 640x400; every graphics mode has another height.
    this.graphics = h !== 400;
    this.draw();
  }

  // The text cursor shown or not: its cell's pixels, or the underline over them.
  blink(on) {
    const c = this.cursor;
    if (!c || on === this.cursoron) return;
    this.cursoron = on;
    const ctx = this.source.getContext('2d');
    if (on) {
      const mark = ctx.createImageData(c.w, c.h);
      new Uint32Array(mark.data.buffer).fill(c.ink >>> 0);
      ctx.putImageData(mark, c.x, c.y);
    } else {
      ctx.putImageData(this.image, 0, 0, c.x, c.y, c.w, c.h);
    }
    this.drawpart(c.x, c.y, c.w, c.h);
  }

  // Brings a part of the picture to the canvas as draw() would (a pixel's
  // margin, as the linear filter reaches that far), so that a blink costs
  // its cell, not the screen.
  drawpart(x, y, w, h) {
    const p = this.placed;
    if (!p) return this.draw();
    x = Math.max(0, x - 1);
    y = Math.max(0, y - 1);
    w = Math.min(this.source.width - x, w + 2);
    h = Math.min(this.source.height - y, h + 2);
    const ctx = this.canvas.getContext('2d');
    if (p.exact) {
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(this.source, x, y, w, h, x * p.fx, y * p.fy, w * p.fx, h * p.fy);
      return;
    }
    const wctx = this.whole.getContext('2d');
    wctx.imageSmoothingEnabled = false;
    wctx.drawImage(this.source, x, y, w, h, x * p.fx, y * p.fy, w * p.fx, h * p.fy);
    const sx = p.w / this.whole.width, sy = p.h / this.whole.height;
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(this.whole, x * p.fx, y * p.fy, w * p.fx, h * p.fy, x * p.fx * sx, y * p.fy * sy, w * p.fx * sx,
                  h * p.fy * sy);
  }

  draw() {
    if (!this.image) return;
    const ratio = window.devicePixelRatio || 1;
    const w = this.source.width, h = this.source.height;
    const p = mwplacement(Math.floor(this.area.clientWidth * ratio), Math.floor(this.area.clientHeight * ratio), w, h,
                          this.graphics);
    this.placed = p;
    const c = this.canvas;
    if (c.width !== p.w || c.height !== p.h) {
      c.width = p.w;
      c.height = p.h;
    }
    c.style.width = p.w / ratio + 'px';
    c.style.height = p.h / ratio + 'px';
    const ctx = c.getContext('2d');
    if (p.exact) {
      ctx.imageSmoothingEnabled = false;
      ctx.drawImage(this.source, 0, 0, p.w, p.h);
      return;
    }
    const whole = this.whole;
    if (whole.width !== w * p.fx || whole.height !== h * p.fy) {
      whole.width = w * p.fx;
      whole.height = h * p.fy;
    }
    const wctx = whole.getContext('2d');
    wctx.imageSmoothingEnabled = false;
    wctx.drawImage(this.source, 0, 0, whole.width, whole.height);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'low';
    ctx.drawImage(whole, 0, 0, p.w, p.h);
  }

  // The screen as shown at its own size, for the screenshot test.
  pixels() { return this.image; }
}

// --- keys ---

const mwnamedkeys = {
  Enter: [13], Backspace: [8], Escape: [27], Tab: [9],
  ArrowUp: [0, 72], ArrowDown: [0, 80], ArrowLeft: [0, 75], ArrowRight: [0, 77],
  Home: [0, 71], End: [0, 79], PageUp: [0, 73], PageDown: [0, 81], Insert: [0, 82], Delete: [0, 83],
};
for (let n = 1; n <= 10; ++n) mwnamedkeys['F' + n] = [0, 58 + n];

// The code page 437 bytes of a key press, or null for one the programs do not see.
function mwkeycodes(e, cp437) {
  if (e.key in mwnamedkeys && !e.ctrlKey && !e.metaKey) return mwnamedkeys[e.key];
  const chars = [...e.key];
  // Ctrl with a letter belongs to the browser; AltGr (Ctrl+Alt on some systems) types characters.
  if (chars.length !== 1 || e.metaKey || (e.ctrlKey && !e.altKey)) return null;
  // Alt with a letter or digit is the browser's too (its menus).
  if (e.altKey && !e.ctrlKey && /^[a-z0-9]$/i.test(chars[0])) return null;
  const b = cp437(chars[0].codePointAt(0));
  return b > 0 ? [b] : null;
}

// --- tone ---

// The speaker: a quiet square wave, its audio running only while it sounds.
class mwspeaker {
  constructor() { this.context = null; this.oscillator = null; }

  // Browsers let a page sound only after a key or a click.
  allow() {
    if (this.context) return;
    const AudioContext = window.AudioContext || window.webkitAudioContext;
    if (!AudioContext) return;
    this.context = new AudioContext();
    this.context.suspend();
  }

  tone(hz) {
    if (!this.context) return;
    if (hz > 0) {
      if (!this.oscillator) {
        this.oscillator = this.context.createOscillator();
        this.oscillator.type = 'square';
        const gain = this.context.createGain();
        gain.gain.value = 0.05;
        this.oscillator.connect(gain).connect(this.context.destination);
        this.oscillator.start();
      }
      this.oscillator.frequency.setValueAtTime(hz, this.context.currentTime);
      this.context.resume();
    } else if (this.oscillator) {
      this.oscillator.stop();
      this.oscillator.disconnect();
      this.oscillator = null;
      this.context.suspend();
    }
  }
}

// --- files and downloads ---

function mwbase64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

function mwmime(name) {
  return name.endsWith('.png') ? 'image/png' : name.endsWith('.gif') ? 'image/gif' : name.endsWith('.txt') ? 'text/plain;charset=utf-8' : 'application/octet-stream';
}

// --- the end of a run ---

// The dumps of a scripted run, as the headless host wrote them, for
// chromium --dump-dom.
function mwwritedump(FS, code, dir) {
  const read = (name, text) => {
    try {
      return FS.readFile(dir + '/' + name, text ? {encoding: 'utf8'} : {});
    } catch (e) {
      return text ? '' : new Uint8Array(0);
    }
  };
  const dump = {exitcode: code, transcript: read('transcript.txt', true), screen: read('screen.txt', true),
                sound: read('sound.txt', true), printer: mwbase64(read('printer.bin', false)), pictures: {}};
  let names = [];
  try {
    names = FS.readdir(dir).filter(n => /^picture-\d+\.png$/.test(n)).sort();
  } catch (e) {}
  for (const n of names) dump.pictures[n] = 'data:image/png;base64,' + mwbase64(read(n, false));
  const s = document.createElement('script');
  s.type = 'application/json';
  s.id = 'mw-dump';
  s.textContent = JSON.stringify(dump).replace(/</g, '\\u003c');
  document.body.appendChild(s);
}

// --- start ---

function mwstart(name) {
  const scripted = mwparams.has('keys');
  const dumping = mwparams.has('dump');
  if (mwparams.has('kiosk')) document.body.classList.add('kiosk');
  const screen = new mwscreen(document.getElementById('screen'), document.getElementById('view'));
  const speaker = new mwspeaker();
  const message = document.getElementById('message');
  const downloads = document.getElementById('downloads');
  let started = false, ended = false, persistent = false;
  let pending = [], waiter = null, blinker = 0, syncing = false, syncagain = false, starttime = 0;
  // While the program waits for a key the page alone blinks the text cursor
  // (as the window: 267 ms on, 267 ms off), and the program sleeps.
  const blinkinterval = 267;
  const blinknow = () => {
    const t = performance.now();
    screen.blink(Math.floor(t / blinkinterval) % 2 === 0);
    blinker = setTimeout(blinknow, blinkinterval - (t % blinkinterval) + 1);
  };
  const stopblinking = () => {
    clearTimeout(blinker);
    blinker = 0;
  };
  const channel = new MessageChannel();
  let yielded = null;
  channel.port1.onmessage = () => {
    const wake = yielded;
    yielded = null;
    if (wake) wake();
  };

  const say = (text) => {
    message.textContent = text;
    message.hidden = !text;
  };

  // Keys typed before the program runs wait here, in order.
  const deliver = () => {
    if (!started || !pending.length) return false;
    for (const c of pending) c === 'print' ? Module._mw_printkey() : Module._mw_key(c);
    pending = [];
    return true;
  };
  const wakewaiter = () => {
    if (!deliver() || !waiter) return;
    const wake = waiter;
    waiter = null;
    stopblinking();
    wake();
  };

  const offer = (path) => {
    const data = Module.FS.readFile(path);
    const file = path.split('/').pop();
    const url = URL.createObjectURL(new Blob([data], {type: mwmime(file)}));
    const a = document.createElement('a');
    a.href = url;
    a.download = file;
    a.textContent = file;
    downloads.appendChild(a);
    console.log('mw: offered ' + file + ', ' + data.length + ' bytes, ' + String.fromCharCode.apply(null, data.subarray(0, 6)));
    // Offered at once, as a print lands as a file; a scripted run only lists it.
    if (!scripted && !dumping) a.click();
  };

  const mw = {
    param: (p) => mwparams.get(p),
    present: (rgba, w, h, cursor) => {
      started = true;
      screen.present(rgba, w, h, cursor);
      deliver();
    },
    waitkey: (ms, wake) => {
      started = true;
      if (deliver()) return wake();
      waiter = wake;
      if (screen.cursor && ms < 0) blinknow();
      if (ms >= 0) setTimeout(() => {
        if (waiter !== wake) return;
        waiter = null;
        stopblinking();
        wake();
      }, ms);
    },
    yieldnow: (wake) => {
      started = true;
      yielded = () => {
        deliver();
        wake();
      };
      channel.port2.postMessage(0);
    },
    tone: (hz) => speaker.tone(hz),
    offer: offer,
    // While a film is recorded its button says so.
    filming: (on) => {
      const b = document.getElementById('film');
      if (b) b.textContent = on ? '\u25cf Aufnahme' : 'Aufnahme';
      if (b) b.classList.toggle('on', !!on);
    },
    syncfs: () => {
      if (!persistent) return;
      if (syncing) {
        syncagain = true;
        return;
      }
      syncing = true;
      Module.FS.syncfs(false, (err) => {
        syncing = false;
        if (err) console.warn('mw: files could not be stored', err);
        else console.log('mw: files stored');
        if (syncagain) {
          syncagain = false;
          mw.syncfs();
        }
      });
    },
    // A page given keys says when they are used up, with the text screen.
    keysusedup: (screen) => {
      const ms = performance.now() - starttime;
      document.body.dataset.keysusedup = ms.toFixed(0);
      console.log('mw: keys used up after ' + ms.toFixed(0) + ' ms, screen ' + JSON.stringify(screen));
    },
    ended: (code, dumpdir) => {
      ended = true;
      const ms = performance.now() - starttime;
      document.body.dataset.exitcode = code;
      console.log('mw: ended with exit code ' + code + ' after ' + ms.toFixed(0) + ' ms');
      if (dumpdir) {
        mwwritedump(Module.FS, code, dumpdir);
      } else if (!scripted && code === 0) {
        location.href = 'index.html';
      } else {
        say(code === 0 ? 'Das Programm ist beendet. Eine Taste führt zur Übersicht.'
                       : 'Das Programm endete mit dem Fehlercode ' + code + '. Eine Taste führt zur Übersicht.');
      }
    },
  };

  window.addEventListener('keydown', (e) => {
    speaker.allow();
    if (ended) {
      if (!scripted) location.href = 'index.html';
      return;
    }
    if (e.key === 'F11') {
      e.preventDefault();
      togglefullscreen();
      return;
    }
    if (e.key === 'F9' && e.shiftKey && e.altKey) {
      e.preventDefault();
      if (started) Module._mw_screenshot();
      return;
    }
    if (e.key === 'F10' && e.shiftKey && e.altKey) {
      e.preventDefault();
      if (started) Module._mw_film();
      return;
    }
    if (e.key === 'PrintScreen') return;
    const codes = started || Module._mw_cp437 ? mwkeycodes(e, (cp) => Module._mw_cp437(cp)) : null;
    if (!codes) return;
    e.preventDefault();
    pending.push(...codes);
    wakewaiter();
  });
  // Most systems give a page the print key only as it is released.
  window.addEventListener('keyup', (e) => {
    if (e.key !== 'PrintScreen' || ended) return;
    e.preventDefault();
    printkey();
  });
  const printkey = () => {
    pending.push('print');
    wakewaiter();
  };
  const togglefullscreen = () => {
    const view = document.getElementById('view');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (view.requestFullscreen) view.requestFullscreen();
  };
  const button = (id, action) => {
    const b = document.getElementById(id);
    if (b) b.addEventListener('click', () => {
      b.blur();
      speaker.allow();
      action();
    });
  };
  button('print', printkey);
  button('shot', () => started && Module._mw_screenshot());
  button('film', () => started && Module._mw_film());
  button('full', togglefullscreen);

  window.Module = {
    mw: mw,
    preRun: [() => {
      // lsystem's drives and wireworld's fields live in the browser's storage;
      // a scripted run leaves nothing behind.
      const FS = Module.FS;
      if (!dumping && FS.filesystems.IDBFS) {
        FS.mkdirTree('/home/web');
        FS.mount(FS.filesystems.IDBFS, {}, '/home/web');
        Module.addRunDependency('mw-files');
        // A browser that keeps no files for the page (or does not answer)
        // still runs the program, with files that last as long as the page.
        let waiting = true;
        const go = (kept) => {
          if (!waiting) return;
          waiting = false;
          persistent = kept;
          if (!kept) document.body.classList.add('unkept');
          Module.removeRunDependency('mw-files');
        };
        const timer = setTimeout(() => {
          console.warn('mw: the browser\'s storage does not answer; files are not kept');
          go(false);
        }, 5000);
        FS.syncfs(true, (err) => {
          clearTimeout(timer);
          if (err) console.warn('mw: the browser keeps no files for this page', err);
          go(!err);
        });
      }
    }],
    onRuntimeInitialized: () => { starttime = performance.now(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      ended = true;
      say('Das Programm ist abgebrochen (' + what + ').');
    },
  };
  say('');
  const s = document.createElement('script');
  s.src = name + '.js';
  s.onerror = () => say('Das Programm ' + name + ' konnte nicht geladen werden.');
  document.body.appendChild(s);
}

// For the page logic's own test (web/mw_test.js, under Node).
if (typeof module !== 'undefined') module.exports = {mwplacement: mwplacement, mwkeycodes: mwkeycodes};
