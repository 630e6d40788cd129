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

// --- the keyboard's path ---

// Listens to the keyboard and builds the key field into element; both type
// through page.type(codes). What it gives back the bar's buttons use too.
function mwkeyboard(page, element) {
  const togglefullscreen = () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.body.requestFullscreen) document.body.requestFullscreen();
  };
  const printkey = () => page.type(['print']);
  // A key of the keyboard or of the key field (the same path for both).
  const typed = (e) => {
    page.speaker.allow();
    if (page.ended) {
      if (!page.scripted) location.href = 'index.html';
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
    if (!codes) return;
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
