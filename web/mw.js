// The page's side of the browser host (mathlib/web/webhost.cpp): the canvas,
// the keyboard and the key field for touch screens, the tone, the stored
// files, the downloads and prints, and the site kept for use without a network.
//
// A program page calls mwstart("name"), which loads name.js (the program,
// its module embedded, so that a page opened from a folder runs too); every
// page calls mwoffline(). Page parameters:
//   ?keys=SCRIPT  a key script in the headless syntax, typed before any key of the keyboard
//   &dump=1       a scripted run on the headless host: when it ends, its dumps are
//                 written into the page as <script type="application/json" id="mw-dump">
//   &seed=N       the seed of that run (1 when not given)
//   &kiosk=1      the screen alone, without the bar above it
//
// Sections: parameters, the screen, keys, the key field, tone, files and downloads,
// PNG files, prints, the end of a run, the bar, offline and installed, start.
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

// --- the key field ---

// The keys of the on-screen key field, row by row, in German keyboard order.
// A key is [data-key, label, German name, width in key units, shifted key];
// a data-key is the key in the key-script syntax. Shift gives capitals and
// the German keyboard's shifted characters (8 and 9 give the brackets).
// The rarer keys sit in a second panel above, shown by "Mehr".
const mwshifted = {
  '1': '!', '2': '"', '3': '§', '4': '$', '5': '%', '6': '&', '7': '/', '8': '(', '9': ')', '0': '=', 'ß': '?',
  '+': '*', '#': "'", ',': ';', '.': ':', '-': '_',
};
const mwcharnames = {
  ' ': 'Leertaste', '.': 'Punkt', ',': 'Komma', '-': 'Minus', '+': 'Plus', '*': 'Stern', '#': 'Raute',
  '/': 'Schrägstrich', '!': 'Ausrufezeichen', '"': 'Anführungszeichen', '§': 'Paragraf', '$': 'Dollar',
  '%': 'Prozent', '&': 'Und-Zeichen', '(': 'Klammer auf', ')': 'Klammer zu', '=': 'Gleichheitszeichen',
  '?': 'Fragezeichen', "'": 'Apostroph', ';': 'Semikolon', ':': 'Doppelpunkt', '_': 'Unterstrich',
};
const mwchar = (c, w = 1) => [c, c, mwcharnames[c] || c, w, mwshifted[c] || (c.toUpperCase() !== c ? c.toUpperCase() : null)];
const mwletters = (s) => [...s].map((c) => mwchar(c));
const mwkeyrows = {
  more: [
    [...Array(10).keys()].map((i) => ['{f' + (i + 1) + '}', 'F' + (i + 1), 'F' + (i + 1), 1.3]),
    [['{ins}', 'Einfg', 'Einfügen', 2], ['{del}', 'Entf', 'Entfernen', 2], ['{home}', 'Pos1', 'Pos1', 2],
     ['{end}', 'Ende', 'Ende', 2], ['{pgup}', 'Bild↑', 'Bild auf', 2], ['{pgdn}', 'Bild↓', 'Bild ab', 3]],
  ],
  main: [
    [['{esc}', 'Esc', 'Escape', 1], ...mwletters('1234567890ß'), ['{bs}', '⌫', 'Rücktaste', 1]],
    [['{tab}', '⇥', 'Tabulator', 1], ...mwletters('qwertzuiopü+')],
    [['more', 'Mehr', 'Weitere Tasten', 1], ...mwletters('asdfghjklöä#')],
    [['shift', '⇧', 'Umschalttaste', 1], ...mwletters('yxcvbnm,.-'), mwchar('*'), mwchar('/')],
    [['{left}', '←', 'Pfeil nach links', 1], ['{up}', '↑', 'Pfeil nach oben', 1], ['{down}', '↓', 'Pfeil nach unten', 1],
     ['{right}', '→', 'Pfeil nach rechts', 1], [' ', '', 'Leertaste', 5], ['{enter}', '↵ Eingabe', 'Eingabetaste', 4]],
  ],
};

// The browser's name of a key of the key-script syntax, as a key press
// would give it: the key field types through the keyboard's own path.
const mwscriptnames = {
  '{enter}': 'Enter', '{esc}': 'Escape', '{bs}': 'Backspace', '{tab}': 'Tab', '{up}': 'ArrowUp', '{down}': 'ArrowDown',
  '{left}': 'ArrowLeft', '{right}': 'ArrowRight', '{home}': 'Home', '{end}': 'End', '{pgup}': 'PageUp',
  '{pgdn}': 'PageDown', '{ins}': 'Insert', '{del}': 'Delete',
};
for (let n = 1; n <= 10; ++n) mwscriptnames['{f' + n + '}'] = 'F' + n;
function mwscriptkey(datakey) {
  return {key: mwscriptnames[datakey] || datakey, shiftKey: false, ctrlKey: false, altKey: false, metaKey: false,
          preventDefault: () => {}};
}

// Builds the key field into element; press(datakey) gets every key tapped,
// clicked or touched with a pen. Shift holds for the next character.
function mwkeyfield(element, press) {
  let shift = false;
  const keys = [];
  const panel = (name, rows) => {
    const p = document.createElement('div');
    p.className = 'panel ' + name;
    for (const row of rows) {
      const r = document.createElement('div');
      r.className = 'row';
      for (const [key, label, name, width, shifted] of row) {
        const b = document.createElement('button');
        b.type = 'button';
        b.tabIndex = -1;
        b.style.flexGrow = width;
        if (key === 'shift' || key === 'more') {
          b.className = 'toggle ' + key;
          b.setAttribute('aria-pressed', 'false');
        } else {
          b.dataset.key = key;
          if (shifted) keys.push({b: b, key: key, label: label, name: name, shifted: shifted});
        }
        b.textContent = label;
        b.setAttribute('aria-label', name);
        r.appendChild(b);
      }
      p.appendChild(r);
    }
    element.appendChild(p);
    return p;
  };
  const more = panel('more', mwkeyrows.more);
  panel('main', mwkeyrows.main);
  more.hidden = true;
  const setshift = (on) => {
    shift = on;
    element.querySelector('.shift').setAttribute('aria-pressed', String(on));
    for (const k of keys) {
      const s = on ? k.shifted : k.key;
      k.b.dataset.key = s;
      k.b.textContent = on ? s : k.label;
      k.b.setAttribute('aria-label', on ? mwcharnames[s] || s : k.name);
    }
  };
  element.addEventListener('pointerdown', (e) => {
    const b = e.target.closest('button');
    if (!b || !element.contains(b)) return;
    // No focus, no text selection, no long-press menu: the key is typed at once.
    e.preventDefault();
    b.classList.add('down');
    setTimeout(() => b.classList.remove('down'), 120);
    if (b.classList.contains('shift')) return setshift(!shift);
    if (b.classList.contains('more')) {
      more.hidden = !more.hidden;
      b.setAttribute('aria-pressed', String(!more.hidden));
      return;
    }
    press(b.dataset.key);
    if (shift) setshift(false);
  });
  element.addEventListener('contextmenu', (e) => e.preventDefault());
}

// A touch screen gets the key field at once; elsewhere "Tasten" shows it.
function mwtouchscreen() {
  return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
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

// --- PNG files ---

// The host writes its PNG files with stored (uncompressed) deflate blocks;
// the page compresses their pixel data with the browser's own deflate before
// a file is offered or dumped. The pixels stay as they are; a browser
// without CompressionStream keeps the file as written.
const mwcrctable = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function mwcrc32(bytes) {
  let c = 0xffffffff;
  for (let i = 0; i < bytes.length; ++i) c = mwcrctable[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

// The PNG file's chunks: [{type, data}], or null when it is none.
function mwpngchunks(bytes) {
  const signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
  if (bytes.length < 8 || signature.some((b, i) => bytes[i] !== b)) return null;
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const chunks = [];
  for (let pos = 8; pos + 12 <= bytes.length;) {
    const n = view.getUint32(pos);
    if (pos + 12 + n > bytes.length) return null;
    chunks.push({type: String.fromCharCode(...bytes.subarray(pos + 4, pos + 8)), data: bytes.subarray(pos + 8, pos + 8 + n)});
    pos += 12 + n;
  }
  return chunks;
}

function mwpngfile(chunks) {
  let size = 8;
  for (const c of chunks) size += 12 + c.data.length;
  const out = new Uint8Array(size);
  const view = new DataView(out.buffer);
  out.set([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  let pos = 8;
  for (const c of chunks) {
    view.setUint32(pos, c.data.length);
    for (let i = 0; i < 4; ++i) out[pos + 4 + i] = c.type.charCodeAt(i);
    out.set(c.data, pos + 8);
    view.setUint32(pos + 8 + c.data.length, mwcrc32(out.subarray(pos + 4, pos + 8 + c.data.length)));
    pos += 12 + c.data.length;
  }
  return out;
}

// The bytes inside a zlib stream of stored blocks, or null for any other.
function mwunstore(z) {
  if (z.length < 6 || (z[0] & 0x0f) !== 8) return null;
  const parts = [];
  for (let pos = 2;;) {
    if (pos + 5 > z.length || (z[pos] & 0x06) !== 0) return null;
    const last = z[pos] & 1, n = z[pos + 1] | (z[pos + 2] << 8);
    if (pos + 5 + n > z.length) return null;
    parts.push(z.subarray(pos + 5, pos + 5 + n));
    pos += 5 + n;
    if (last) break;
  }
  return mwjoin(parts);
}

function mwjoin(parts) {
  if (parts.length === 1) return parts[0];
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}

// The PNG file with its pixel data deflated (a Promise of its bytes).
async function mwpngdeflate(bytes) {
  const chunks = mwpngchunks(bytes);
  if (!chunks || typeof CompressionStream === 'undefined') return bytes;
  const idat = chunks.filter((c) => c.type === 'IDAT');
  const raw = mwunstore(mwjoin(idat.map((c) => c.data)));
  if (!raw) return bytes;
  // Straight through the stream, without a Blob or a Response: their reads
  // go through the browser and would let a page on virtual time (a scripted
  // run under --virtual-time-budget) end before its pictures are done.
  const deflate = new CompressionStream('deflate');
  const writer = deflate.writable.getWriter();
  writer.write(raw);
  writer.close();
  const reader = deflate.readable.getReader(), parts = [];
  for (;;) {
    const {value, done} = await reader.read();
    if (done) break;
    parts.push(value);
  }
  const packed = mwjoin(parts);
  const out = [];
  for (const c of chunks) {
    if (c.type !== 'IDAT') out.push(c);
    else if (c === idat[0]) out.push({type: 'IDAT', data: packed});
  }
  return mwpngfile(out);
}

// The printed size of a PNG file in millimetres (from its resolution), or
// null when it says none.
function mwpngsize(bytes) {
  const chunks = mwpngchunks(bytes) || [];
  const header = chunks.find((c) => c.type === 'IHDR'), phys = chunks.find((c) => c.type === 'pHYs');
  if (!header || !phys || phys.data.length < 9 || phys.data[8] !== 1) return null;
  const h = new DataView(header.data.buffer, header.data.byteOffset, 8);
  const p = new DataView(phys.data.buffer, phys.data.byteOffset, 8);
  return {w: h.getUint32(0) / p.getUint32(0) * 1000, h: h.getUint32(4) / p.getUint32(4) * 1000};
}

// --- prints ---

// Each print also goes to the browser's print dialog: the page shows the
// printed pages alone (mw.css, @media print) on A4 portrait, a picture at the
// size the printer gives it, a text print as its lines.
async function mwprintpages(printout, files) {
  printout.textContent = '';
  const loads = [];
  for (const {name, data} of files) {
    const page = document.createElement('div');
    page.className = 'page';
    if (name.endsWith('.png')) {
      const img = document.createElement('img');
      const size = mwpngsize(data);
      if (size) {
        img.style.width = size.w + 'mm';
        img.style.height = size.h + 'mm';
      } else {
        img.style.width = '100%';
      }
      img.alt = name;
      img.src = URL.createObjectURL(new Blob([data], {type: 'image/png'}));
      loads.push(img.decode().catch(() => {}));
      page.appendChild(img);
    } else {
      const pre = document.createElement('pre');
      pre.textContent = new TextDecoder('utf-8').decode(data);
      page.appendChild(pre);
    }
    printout.appendChild(page);
  }
  await Promise.all(loads);
  document.body.dataset.printed = (Number(document.body.dataset.printed || 0) + 1).toString();
  console.log('mw: print dialog for ' + files.map((f) => f.name).join(', '));
  window.print();
}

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

// --- the bar ---

// The bar above the screen: its buttons are added here, and short notices
// (a print that went to the dialog, a file that could not be kept) shown.
class mwbar {
  constructor(element) {
    this.tools = element.querySelector('.tools');
    this.notes = element.querySelector('.notice');
    this.timer = 0;
  }

  // A button with its label and hint; action runs on a click or tap.
  button(label, title, action) {
    const b = document.createElement('button');
    b.type = 'button';
    b.textContent = label;
    b.title = title;
    b.addEventListener('click', () => {
      b.blur();
      action(b);
    });
    this.tools.appendChild(b);
    return b;
  }

  // A notice for a while (ms), or until the next one; 0 keeps it.
  notice(text, ms = 8000) {
    clearTimeout(this.timer);
    this.notes.textContent = text;
    if (ms > 0) this.timer = setTimeout(() => { this.notes.textContent = ''; }, ms);
  }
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

function mwstart(name) {
  const scripted = mwparams.has('keys');
  const dumping = mwparams.has('dump');
  if (mwparams.has('kiosk')) document.body.classList.add('kiosk');
  const view = document.getElementById('view');
  const screen = new mwscreen(document.getElementById('screen'), view);
  const speaker = new mwspeaker();
  const message = document.getElementById('message');
  const downloads = document.getElementById('downloads');
  const bar = new mwbar(document.getElementById('bar'));
  const field = document.getElementById('keys');
  const printout = document.getElementById('printout');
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
  // The screen follows its area: the window, full screen, the key field shown or hidden.
  if (typeof ResizeObserver !== 'undefined') new ResizeObserver(() => screen.draw()).observe(view);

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

  // Files are offered in the order they came, each once it is compressed;
  // the prints of one go reach the print dialog together.
  let offering = Promise.resolve(), prints = [], printing = null;
  const offer = (path) => {
    const data = Module.FS.readFile(path);
    const file = path.split('/').pop();
    const isprint = /^druck-/.test(file) && !scripted && !dumping;
    offering = offering.then(async () => {
      const bytes = file.endsWith('.png') ? await mwpngdeflate(data) : data;
      const url = URL.createObjectURL(new Blob([bytes], {type: mwmime(file)}));
      const a = document.createElement('a');
      a.href = url;
      a.download = file;
      a.textContent = file;
      downloads.appendChild(a);
      // Offered at once, as a print lands as a file; a scripted run only lists it.
      if (!scripted && !dumping) a.click();
      if (isprint) prints.push({name: file, data: bytes});
    }).catch((e) => console.warn('mw: ' + file + ' could not be offered', e));
    if (isprint && !printing) {
      printing = offering.then(() => new Promise((go) => setTimeout(go, 0))).then(() => {
        const files = prints;
        prints = [];
        printing = null;
        if (!files.length) return;
        bar.notice('Gedruckt: ' + files.map((f) => f.name).join(', ') + ' (heruntergeladen und im Druckdialog)');
        return mwprintpages(printout, files);
      });
    }
  };

  const mw = {
    param: (p) => mwparams.get(p),
    // What the program saved, and a printer that took nothing: five seconds in the bar.
    notice: (text) => bar.notice(text, 5000),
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
    // While a film is recorded its button is pressed.
    filming: (on) => filmbutton.setAttribute('aria-pressed', String(!!on)),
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
    // A page given keys says when they are used up, with the text screen,
    // timed from the program's start and from the opening of the page.
    keysusedup: (screen) => {
      const now = performance.now(), ms = now - starttime;
      document.body.dataset.keysusedup = ms.toFixed(0);
      console.log('mw: keys used up after ' + ms.toFixed(0) + ' ms, ' + now.toFixed(0) + ' ms after opening the page, screen ' +
                  JSON.stringify(screen));
    },
    ended: (code, dumpdir) => {
      ended = true;
      const ms = performance.now() - starttime;
      document.body.dataset.exitcode = code;
      console.log('mw: ended with exit code ' + code + ' after ' + ms.toFixed(0) + ' ms');
      if (dumpdir) {
        mwwritedump(Module.FS, code, dumpdir);
      } else if (!scripted && code === 0) {
        // Downloads and the print dialog first.
        offering.then(() => printing).then(() => { location.href = 'index.html'; });
      } else {
        say(code === 0 ? 'Das Programm ist beendet. Eine Taste führt zur Übersicht.'
                       : 'Das Programm endete mit dem Fehlercode ' + code + '. Eine Taste führt zur Übersicht.');
      }
    },
  };

  // A key of the keyboard or of the key field (the same path for both).
  const typed = (e) => {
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
  };
  window.addEventListener('keydown', typed);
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
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.body.requestFullscreen) document.body.requestFullscreen();
  };
  const button = (label, title, action) => bar.button(label, title, () => {
    speaker.allow();
    action();
  });
  const showfield = (on) => {
    field.hidden = !on;
    keysbutton.setAttribute('aria-pressed', String(on));
  };
  const keysbutton = button('Tasten', 'Tastenfeld zeigen oder verbergen', () => showfield(field.hidden));
  button('Drucken', 'Druck-Taste', printkey);
  button('Bildschirmfoto', 'Shift+Alt+F9', () => started && Module._mw_screenshot());
  const filmbutton = button('Aufnahme', 'Shift+Alt+F10: Film aufnehmen und beenden', () => started && Module._mw_film());
  filmbutton.setAttribute('aria-pressed', 'false');
  button('Vollbild', 'F11', togglefullscreen);
  mwkeyfield(field, (key) => typed(mwscriptkey(key)));
  showfield(mwtouchscreen());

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
      say(mwloadfault(name, what));
    },
  };
  say('');
  mwoffline();
  const s = document.createElement('script');
  s.src = name + '.js';
  s.onerror = () => say(mwloadfault(name, 'script'));
  document.body.appendChild(s);
}

// For the page logic's own test (web/mw_test.js, under Node).
if (typeof module !== 'undefined') {
  module.exports = {mwplacement: mwplacement, mwkeycodes: mwkeycodes, mwkeyrows: mwkeyrows, mwscriptkey: mwscriptkey,
                    mwshifted: mwshifted, mwunstore: mwunstore, mwpngchunks: mwpngchunks, mwcrc32: mwcrc32};
}
