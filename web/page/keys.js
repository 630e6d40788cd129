// The page script's keys: the keyboard, the on-screen key field for touch
// screens, and the one path by which both reach the program.
'use strict';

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
// Two layouts: the whole keyboard in five rows for a tablet or a whiteboard,
// the rarer keys in a panel above shown by "Mehr"; and a phone's, ten keys
// a row at most, the digits, umlauts and signs on a second layer behind
// "123", the F keys behind "Mehr", and the rows shared by both layers below.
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
const mwfkey = (n, w) => ['{f' + n + '}', 'F' + n, 'F' + n, w];
const mwkey = {
  esc: ['{esc}', 'Esc', 'Escape', 1], bs: ['{bs}', '⌫', 'Rücktaste', 1], tab: ['{tab}', '⇥', 'Tabulator', 1],
  more: ['more', 'Mehr', 'Weitere Tasten', 1], shift: ['shift', '⇧', 'Umschalttaste', 1],
  layer: ['layer', '123', 'Ziffern und Zeichen', 1],
  left: ['{left}', '←', 'Pfeil nach links', 1], up: ['{up}', '↑', 'Pfeil nach oben', 1],
  down: ['{down}', '↓', 'Pfeil nach unten', 1], right: ['{right}', '→', 'Pfeil nach rechts', 1],
  space: [' ', '', 'Leertaste', 1], enter: ['{enter}', '↵ Eingabe', 'Eingabetaste', 1],
  ins: ['{ins}', 'Einfg', 'Einfügen', 1], del: ['{del}', 'Entf', 'Entfernen', 1], home: ['{home}', 'Pos1', 'Pos1', 1],
  end: ['{end}', 'Ende', 'Ende', 1], pgup: ['{pgup}', 'Bild↑', 'Bild auf', 1], pgdn: ['{pgdn}', 'Bild↓', 'Bild ab', 1],
};
const mwsized = (k, w, label) => [k[0], label || k[1], k[2], w, k[4]];
const mwkeyrows = {
  wide: {
    more: [
      [...Array(10).keys()].map((i) => mwfkey(i + 1, 1.3)),
      [mwsized(mwkey.ins, 2), mwsized(mwkey.del, 2), mwsized(mwkey.home, 2), mwsized(mwkey.end, 2), mwsized(mwkey.pgup, 2),
       mwsized(mwkey.pgdn, 3)],
    ],
    main: [
      [mwkey.esc, ...mwletters('1234567890ß'), mwkey.bs],
      [mwkey.tab, ...mwletters('qwertzuiopü+')],
      [mwkey.more, ...mwletters('asdfghjklöä#')],
      [mwkey.shift, ...mwletters('yxcvbnm,.-'), mwchar('*'), mwchar('/')],
      [mwkey.left, mwkey.up, mwkey.down, mwkey.right, mwsized(mwkey.space, 5), mwsized(mwkey.enter, 4)],
    ],
  },
  phone: {
    more: [[...Array(10).keys()].map((i) => mwfkey(i + 1, 1))],
    main: [mwletters('qwertzuiop'), mwletters('asdfghjklß'), mwletters('yxcvbnm,.-')],
    signs: [
      mwletters('1234567890'),
      mwletters('üöä+*/#'),
      [mwkey.tab, mwkey.ins, mwkey.del, mwkey.home, mwkey.end, mwkey.pgup, mwkey.pgdn],
    ],
    common: [
      [mwsized(mwkey.shift, 1.5), mwsized(mwkey.layer, 1.5), mwsized(mwkey.more, 1.5), mwsized(mwkey.esc, 1.5),
       mwsized(mwkey.bs, 2)],
      [mwkey.left, mwkey.up, mwkey.down, mwkey.right, mwsized(mwkey.space, 3), mwsized(mwkey.enter, 3, '↵')],
    ],
  },
};

// A row cut in two for the keys left and right of the screen: the left
// half takes the keys whose middle lies in the row's left half.
function mwhalves(row) {
  const total = row.reduce((n, k) => n + k[3], 0);
  let at = 0, cut = 0;
  for (const k of row) {
    if (at + k[3] / 2 > total / 2) break;
    at += k[3];
    ++cut;
  }
  return [row.slice(0, cut), row.slice(cut)];
}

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

// Where the key field stands and how it is laid out, from the page's size:
// a page narrower than a tablet (a phone held upright) gets the phone's
// layout below the screen, a short wide page (a phone held sideways) the
// phone's layout cut in two, left and right of the screen, and every other
// page the whole keyboard below the screen.
const mwfieldmedia = {split: '(orientation: landscape) and (max-height: 500px)', narrow: '(max-width: 599px)'};
function mwfieldmode() {
  const m = (q) => window.matchMedia && window.matchMedia(q).matches;
  return m(mwfieldmedia.split) ? 'split' : m(mwfieldmedia.narrow) ? 'narrow' : 'wide';
}

// Builds the key field into element; press(datakey) gets every key tapped,
// clicked or touched with a pen. A key types when the finger (or pen, or
// mouse button) leaves it without having moved, so that a swipe types
// nothing. Shift holds for the next character. The field is built anew
// when the page turns into another layout.
function mwkeyfield(element, press) {
  let shift = false, built = '', keys = [];
  const build = () => {
    const mode = mwfieldmode();
    if (mode === built) return;
    built = mode;
    shift = false;
    keys = [];
    element.textContent = '';
    element.classList.remove('wide', 'narrow', 'split');
    element.classList.add(mode);
    document.body.classList.toggle('splitkeys', mode === 'split');
    const sides = mode === 'split' ? ['left', 'right'].map((name) => {
      const d = document.createElement('div');
      d.className = 'side ' + name;
      element.appendChild(d);
      return d;
    }) : [element];
    const layout = mode === 'wide' ? mwkeyrows.wide : mwkeyrows.phone;
    for (const [name, rows] of Object.entries(layout)) {
      const panels = sides.map((side) => {
        const p = document.createElement('div');
        p.className = 'panel ' + name;
        p.hidden = name === 'more' || name === 'signs';
        side.appendChild(p);
        return p;
      });
      for (const row of rows) {
        const parts = mode === 'split' ? mwhalves(row) : [row];
        parts.forEach((part, i) => {
          const r = document.createElement('div');
          r.className = 'row';
          for (const [key, label, name, width, shifted] of part) {
            const b = document.createElement('button');
            b.type = 'button';
            b.tabIndex = -1;
            b.style.flexGrow = width;
            if (key === 'shift' || key === 'more' || key === 'layer') {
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
          panels[i].appendChild(r);
        });
      }
    }
  };
  const all = (selector) => element.querySelectorAll(selector);
  const setshift = (on) => {
    shift = on;
    for (const b of all('.shift')) b.setAttribute('aria-pressed', String(on));
    for (const k of keys) {
      const s = on ? k.shifted : k.key;
      k.b.dataset.key = s;
      k.b.textContent = on ? s : k.label;
      k.b.setAttribute('aria-label', on ? mwcharnames[s] || s : k.name);
    }
  };
  const toggle = (b) => {
    if (b.classList.contains('shift')) return setshift(!shift);
    if (b.classList.contains('more')) {
      const show = b.getAttribute('aria-pressed') !== 'true';
      for (const p of all('.panel.more')) p.hidden = !show;
      for (const m of all('.more')) m.setAttribute('aria-pressed', String(show));
      return;
    }
    const signs = b.getAttribute('aria-pressed') !== 'true';
    for (const p of all('.panel.signs')) p.hidden = !signs;
    for (const p of all('.panel.main')) p.hidden = signs;
    for (const l of all('.layer')) {
      l.setAttribute('aria-pressed', String(signs));
      l.textContent = signs ? 'abc' : '123';
      l.setAttribute('aria-label', signs ? 'Buchstaben' : 'Ziffern und Zeichen');
    }
  };
  // The key under a finger that has not moved more than a few pixels.
  let held = null;
  const letgo = () => {
    if (held) held.b.classList.remove('down');
    held = null;
  };
  element.addEventListener('pointerdown', (e) => {
    const b = e.target.closest('button');
    if (!b || !element.contains(b) || (e.pointerType === 'mouse' && e.button !== 0)) return;
    // No focus, no text selection, no long-press menu.
    e.preventDefault();
    letgo();
    held = {b: b, id: e.pointerId, x: e.clientX, y: e.clientY};
    b.classList.add('down');
  });
  element.addEventListener('pointermove', (e) => {
    if (held && e.pointerId === held.id && Math.hypot(e.clientX - held.x, e.clientY - held.y) > 10) letgo();
  });
  element.addEventListener('pointerup', (e) => {
    if (!held || e.pointerId !== held.id) return;
    const b = held.b;
    letgo();
    b.classList.add('down');
    setTimeout(() => b.classList.remove('down'), 120);
    if (b.classList.contains('toggle')) return toggle(b);
    press(b.dataset.key);
    if (shift) setshift(false);
  });
  element.addEventListener('pointercancel', letgo);
  element.addEventListener('contextmenu', (e) => e.preventDefault());
  build();
  if (window.matchMedia) {
    for (const q of Object.values(mwfieldmedia)) {
      const m = window.matchMedia(q);
      if (m.addEventListener) m.addEventListener('change', build);
    }
  }
}

// A touch screen gets the key field at once; elsewhere "Tasten" shows it.
function mwtouchscreen() {
  return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
}

// --- the keyboard's path ---

// Listens to the keyboard and builds the key field into element; both type
// through page.type(codes). What it gives back the bar's buttons use too.
function mwkeyboard(page, element) {
  const togglefullscreen = () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.body.requestFullscreen) document.body.requestFullscreen();
  };
  const printkey = () => page.type(['print']);
  const unknown = new Set();
  // A key of the keyboard or of the key field (the same path for both).
  const typed = (e) => {
    page.speaker.allow();
    if (page.ended) {
      if (!page.scripted) location.replace('index.html');
      return;
    }
    if (e.key === 'F11') {
      e.preventDefault();
      togglefullscreen();
      return;
    }
    if (e.key === 'F9' && e.shiftKey && e.altKey) {
      e.preventDefault();
      if (page.started) Module._mw_screenshot();
      return;
    }
    if (e.key === 'F10' && e.shiftKey && e.altKey) {
      e.preventDefault();
      if (page.started) Module._mw_film();
      return;
    }
    if (e.key === 'PrintScreen') return;
    const codes = page.started || Module._mw_cp437 ? mwkeycodes(e, (cp) => Module._mw_cp437(cp)) : null;
    if (!codes) {
      // A character the programs' code page lacks (€) is typed as nothing
      // (no look-alike: an E in a number would be its exponent), and said once.
      const chars = [...e.key];
      if (chars.length === 1 && !e.metaKey && !(e.ctrlKey && !e.altKey) && Module._mw_cp437 && !unknown.has(e.key) &&
          Module._mw_cp437(chars[0].codePointAt(0)) < 0) {
        unknown.add(e.key);
        page.bar.notice('Das Zeichen „' + e.key + '“ gibt es in den Programmen nicht; die Taste gibt nichts ein.');
      }
      return;
    }
    e.preventDefault();
    page.type(codes);
  };
  window.addEventListener('keydown', typed);
  // Most systems give a page the print key only as it is released.
  window.addEventListener('keyup', (e) => {
    if (e.key !== 'PrintScreen' || page.ended) return;
    e.preventDefault();
    printkey();
  });
  mwkeyfield(element, (key) => typed(mwscriptkey(key)));
  return {printkey: printkey, togglefullscreen: togglefullscreen};
}
