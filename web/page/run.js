// The page script's run: the page's side of the browser host
// (mathlib/web/webhost.cpp), which starts the program and hands it the
// screen, the keys, the tone and the files, and the site kept for use
// without a network.
//
// A program page calls mwstart("name", helpers), which loads name.js (the
// program, its module embedded, so that a page opened from a folder runs
// too) and starts the workers for the helper code the program hands jobs
// (helpers, their names) meanwhile; every page calls mwoffline(). Page parameters:
//   ?keys=SCRIPT  a key script in the headless syntax, typed before any key of the keyboard
//   &dump=1       a scripted run on the headless host: when it ends, its dumps are
//                 written into the page as <script type="application/json" id="mw-dump">
//   &seed=N       the seed of that run (1 when not given)
//   &kiosk=1      the screen alone, without the bar above it
//   &bildformat=png  the screenshot as its PNG alone (png+svg, the default: and
//                 the screen's SVG); the browser writes no PDF
//   &threads=N    N workers compute for the program (web/page/helpers.js; 1: the
//                 page's own thread alone); default: the browser's cores, at most 16
'use strict';

// --- parameters ---

const mwparams = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);

// --- the end of a run ---

// The dumps of a scripted run, as the headless host wrote them, for
// chromium --dump-dom; its pictures compressed as the downloads are.
async function mwwritedump(FS, code, dir) {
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
  for (const n of names) dump.pictures[n] = 'data:image/png;base64,' + mwbase64(await mwpngdeflate(read(n, false)));
  const s = document.createElement('script');
  s.type = 'application/json';
  s.id = 'mw-dump';
  s.textContent = JSON.stringify(dump).replace(/</g, '\\u003c');
  document.body.appendChild(s);
}

// --- offline and installed ---

// Served over http(s), every page names the manifest (the site on the home
// screen) and registers the service worker (web/sw.js.in), which keeps the
// whole site on the first visit. From a folder neither exists; the pages
// run anyway.
function mwoffline() {
  if (typeof location === 'undefined' || !/^https?:$/.test(location.protocol)) return;
  const link = (rel, href) => {
    const l = document.createElement('link');
    l.rel = rel;
    l.href = href;
    document.head.appendChild(l);
  };
  link('manifest', 'manifest.webmanifest');
  link('apple-touch-icon', 'icon-192.png');
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.addEventListener('message', (e) => {
    if (!e.data || !e.data.kept) return;
    document.documentElement.dataset.offline = e.data.version;
    console.log('mw: the site is kept for use without a network, version ' + e.data.version);
  });
  navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then((registration) => {
    if (registration.active) registration.active.postMessage('mw-kept?');
  }).catch((e) => console.warn('mw: the site cannot be kept for use without a network', e));
}

// What went wrong while loading a program, in German, with what to do.
function mwloadfault(name, what) {
  const fromfolder = typeof location !== 'undefined' && location.protocol === 'file:';
  const how = 'Bitte die Seiten über einen Webserver öffnen, z. B. im Ordner der Seiten ' +
              '„python3 -m http.server“ starten und http://localhost:8000/ öffnen.';
  if (typeof WebAssembly === 'undefined')
    return 'Dieser Browser kann die Programme nicht ausführen (kein WebAssembly). Bitte einen aktuellen Browser nehmen.';
  if (what === 'script')
    return 'Das Programm ' + name + ' konnte nicht geladen werden: ' + name + '.js fehlt' +
           (fromfolder ? ' oder der Browser gibt die Datei nicht heraus. ' + how : '.');
  if (typeof what !== 'string' || /fetch|NetworkError|Failed to load|wasm/i.test(what))
    return 'Das Programm ' + name + ' konnte nicht geladen werden' +
           (fromfolder ? ': der Browser lädt ' + name + '.wasm nicht aus einem Ordner. ' + how : '. Bitte die Seite neu laden.');
  return 'Das Programm ist abgebrochen (' + what + ').';
}

// --- start ---

function mwstart(name, helpers) {
  if (mwparams.has('kiosk')) document.body.classList.add('kiosk');
  const view = document.getElementById('view');
  const message = document.getElementById('message');
  const say = (text) => {
    message.textContent = text;
    message.hidden = !text;
  };
  // What the page's parts share: the page's state and its devices; type(codes)
  // gives the program keys.
  const page = {
    name: name, scripted: mwparams.has('keys'), dumping: mwparams.has('dump'), started: false, ended: false,
    screen: new mwscreen(document.getElementById('screen'), view), speaker: new mwspeaker(),
    bar: new mwbar(document.getElementById('bar')), say: say,
    type: (codes) => {
      pending.push(...codes);
      wakewaiter();
    },
  };
  const screen = page.screen;
  let pending = [], waiter = null, blinker = 0, starttime = 0;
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
  // The screen follows its area: the window, full screen, the key field shown or hidden.
  if (typeof ResizeObserver !== 'undefined') new ResizeObserver(() => screen.draw()).observe(view);

  // Keys typed before the program runs wait here, in order.
  const deliver = () => {
    if (!page.started || !pending.length) return false;
    for (const c of pending) {
      if (c === 'print') Module._mw_printkey();
      else if (typeof c === 'object') Module._mw_pointer(...c.pointer);
      else Module._mw_key(c);
    }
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

  const files = mwfiles(page);
  const field = document.getElementById('keys');
  const keyboard = mwkeyboard(page, field);
  const tools = mwtools(page, keyboard, field);
  const pointer = mwpointer(page);

  const mw = {
    param: (p) => mwparams.get(p),
    // What the program saved, and a printer that took nothing: five seconds in the bar.
    notice: (text) => page.bar.notice(files.shownnames(text), 5000),
    // What the page's parameters asked for and cannot have: until the next notice.
    warning: (text) => page.bar.notice(text, 0),
    picturesas: tools.picturesas,
    present: (rgba, w, h, cursor) => {
      page.started = true;
      screen.present(rgba, w, h, cursor);
      deliver();
    },
    waitkey: (ms, wake) => {
      page.started = true;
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
      page.started = true;
      yielded = () => {
        deliver();
        wake();
      };
      channel.port2.postMessage(0);
    },
    tone: (hz) => page.speaker.tone(hz),
    viewchanged: pointer.viewchanged,
    helpers: mwhelpers(),
    offer: files.offer,
    filming: tools.filming,
    syncfs: files.syncfs,
    // A page given keys says when they are used up, with the text screen,
    // timed from the program's start and from the opening of the page.
    keysusedup: (screen) => {
      const now = performance.now(), ms = now - starttime;
      document.body.dataset.keysusedup = ms.toFixed(0);
      console.log('mw: keys used up after ' + ms.toFixed(0) + ' ms, ' + now.toFixed(0) + ' ms after opening the page, screen ' +
                  JSON.stringify(screen));
    },
    ended: (code, dumpdir) => {
      page.ended = true;
      const ms = performance.now() - starttime;
      document.body.dataset.exitcode = code;
      console.log('mw: ended with exit code ' + code + ' after ' + ms.toFixed(0) + ' ms');
      if (dumpdir) {
        mwwritedump(Module.FS, code, dumpdir);
      } else if (!page.scripted && code === 0) {
        // Downloads and the print dialog first.
        // In place of the finished page, so that Back does not show its last screen.
        files.settled().then(() => { location.replace('index.html'); });
      } else {
        say(code === 0 ? 'Das Programm ist beendet. Eine Taste führt zur Übersicht.'
                       : 'Das Programm endete mit dem Fehlercode ' + code + '. Eine Taste führt zur Übersicht.');
      }
    },
  };

  // Back brings a page from the browser's page cache as it was left: one
  // whose program had ended goes on to the start menu.
  window.addEventListener('pageshow', (e) => {
    if (e.persisted && page.ended && !page.scripted) location.replace('index.html');
  });
  window.Module = {
    mw: mw,
    preRun: [files.mount],
    onRuntimeInitialized: () => { starttime = performance.now(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      page.ended = true;
      say(mwloadfault(name, what));
    },
  };
  say('');
  mwoffline();
  for (const h of helpers || []) mw.helpers.prepare(h);
  const s = document.createElement('script');
  s.src = name + '.js';
  s.onerror = () => say(mwloadfault(name, 'script'));
  document.body.appendChild(s);
}

// For the page logic's own test (web/mw_test.js, under Node, on the joined mw.js).
if (typeof module !== 'undefined') {
  module.exports = {mwplacement: mwplacement, mwkeycodes: mwkeycodes, mwkeyrows: mwkeyrows, mwhalves: mwhalves, mwscriptkey: mwscriptkey,
                    mwshifted: mwshifted, mwunstore: mwunstore, mwpngchunks: mwpngchunks, mwcrc32: mwcrc32,
                    mwhelperrun: mwhelperrun};
}
