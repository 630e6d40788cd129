// The page script's pointer: mouse, touch and pen on the screen. A tap or
// click on a key hint is its key (the program finds the hint); elsewhere it
// reaches a program that takes pointer input. The page shows the hand over a
// button, a pressed button inverted for a moment, a drag's rubber band and
// the point under the pointer in the bar, none of it in the picture itself.
// While a program reads a typed line on a touch screen, a tap brings up the
// device's own keyboard through a hidden text field.
'use strict';

// --- the pointer ---

const mwpointerkinds = {click: 0, rclick: 1, drag: 2, longpress: 3};
const mwpointermodes = {none: 0, picture: 1, paint: 2};

// The picture pixel under a point of the page; clamped to the picture when
// asked, else null outside it.
function mwpicturepoint(rect, picw, pich, clientx, clienty, clamp) {
  if (!rect.width || !rect.height) return null;
  let x = Math.floor((clientx - rect.left) / rect.width * picw);
  let y = Math.floor((clienty - rect.top) / rect.height * pich);
  const inside = x >= 0 && y >= 0 && x < picw && y < pich;
  if (!inside && !clamp) return null;
  x = Math.min(Math.max(x, 0), picw - 1);
  y = Math.min(Math.max(y, 0), pich - 1);
  return {x: x, y: y};
}

// What became of a pointer held down, as the window host decides it too:
// within 4 pixels of where it was pressed it has not moved.
const mwdragthreshold = 4;
function mwmoved(held, p) {
  return Math.abs(p.x - held.x) >= mwdragthreshold || Math.abs(p.y - held.y) >= mwdragthreshold;
}

function mwpointer(page) {
  const screen = page.screen, canvas = screen.canvas;
  const longpress = 500, pressedshown = 150;
  let mode = mwpointermodes.none, line = false;
  let held = null;
  const down = new Set();  // the pointers (fingers) held on the screen
  let pressedtimer = 0;

  const point = (e, clamp) => screen.image &&
    mwpicturepoint(canvas.getBoundingClientRect(), screen.source.width, screen.source.height, e.clientX, e.clientY, clamp);
  const give = (kind, x, y, x2, y2, first, last) => page.type([{pointer: [mwpointerkinds[kind], x, y,
    x2 === undefined ? x : x2, y2 === undefined ? y : y2, first === false ? 0 : 1, last === false ? 0 : 1]}]);
  const buttonat = (p) => {
    if (!page.started || !p || !window.Module || !Module._mw_buttonat) return null;
    const a = Module._mw_buttonat(p.x, p.y);
    if (!a) return null;
    const h = Module.HEAP32, i = a >> 2;
    return {x1: h[i], y1: h[i + 1], x2: h[i + 2], y2: h[i + 3]};
  };
  const pointtext = (p) => (page.started && p && Module._mw_pointertext) ? Module.UTF8ToString(Module._mw_pointertext(p.x, p.y)) : '';
  const feedback = (pressed, band) => {
    screen.overlay = {pressed: pressed || null, band: band || null};
    screen.draw();
  };
  const showpressed = (b) => {
    clearTimeout(pressedtimer);
    feedback(b, null);
    pressedtimer = setTimeout(() => feedback(null, null), pressedshown);
  };

  // The device's keyboard for a typed line: a text field off the screen
  // takes the focus, and what it is given goes as the key field's keys.
  const field = document.createElement('input');
  field.type = 'text';
  field.className = 'linefield';
  field.setAttribute('aria-label', 'Eingabezeile');
  field.autocomplete = 'off';
  field.setAttribute('autocapitalize', 'off');
  field.setAttribute('autocorrect', 'off');
  field.spellcheck = false;
  document.body.appendChild(field);
  const typechars = (text) => {
    const codes = [];
    for (const ch of text) {
      const b = ch === '\n' ? 13 : Module._mw_cp437(ch.codePointAt(0));
      if (b > 0) codes.push(b);
    }
    if (codes.length) page.type(codes);
  };
  field.addEventListener('beforeinput', (e) => {
    e.preventDefault();
    if (e.inputType === 'deleteContentBackward') page.type([8]);
    else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') page.type([13]);
    else if (e.data) typechars(e.data);
  });
  // Where a browser gives no beforeinput, the text that arrived is taken and the field emptied.
  field.addEventListener('input', () => {
    if (field.value) typechars(field.value);
    field.value = '';
  });
  field.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      page.type([13]);
    } else if (e.key === 'Backspace') {
      e.preventDefault();
      page.type([8]);
    }
    // The key field and the page's keys stay where they were; the field's own keys stop here.
    e.stopPropagation();
  });
  const touchscreen = () => typeof mwtouchscreen === 'function' && mwtouchscreen();

  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  canvas.addEventListener('pointerdown', (e) => {
    page.speaker.allow();
    down.add(e.pointerId);
    if (held && down.size >= 2) {
      // A second finger: a right click where the first came down.
      held.two = true;
      clearTimeout(held.timer);
      feedback(null, null);
      return;
    }
    const p = point(e, false);
    if (!p) return;
    e.preventDefault();
    if (canvas.setPointerCapture) canvas.setPointerCapture(e.pointerId);
    const right = e.button === 2;
    held = {id: e.pointerId, x: p.x, y: p.y, lastx: p.x, lasty: p.y, moved: false, done: false, two: right,
            touch: e.pointerType === 'touch', button: right ? null : buttonat(p)};
    if (held.button) feedback(held.button, null);
    if (!right) {
      held.timer = setTimeout(() => {
        if (!held || held.moved || held.two) return;
        held.done = true;
        give('longpress', held.x, held.y);
        if (held.button) showpressed(held.button);
      }, longpress);
    }
    if (held.touch) page.bar.point(pointtext(p));
  });
  canvas.addEventListener('pointermove', (e) => {
    const p = point(e, !!held);
    if (!held) {
      canvas.style.cursor = buttonat(p) ? 'pointer' : '';
      page.bar.point(pointtext(p));
      return;
    }
    if (e.pointerId !== held.id || held.done || held.two || !p) return;
    if (held.touch) page.bar.point(pointtext(p));
    if (!held.moved && !mwmoved(held, p)) return;
    if (!held.moved) {
      clearTimeout(held.timer);
      held.button = null;
    }
    if (mode === mwpointermodes.paint && (p.x !== held.lastx || p.y !== held.lasty))
      give('drag', held.lastx, held.lasty, p.x, p.y, !held.moved, false);
    held.moved = true;
    held.lastx = p.x;
    held.lasty = p.y;
    if (mode === mwpointermodes.picture)
      feedback(null, {x1: Math.min(held.x, p.x), y1: Math.min(held.y, p.y), x2: Math.max(held.x, p.x), y2: Math.max(held.y, p.y)});
  });
  const up = (e, cancelled) => {
    down.delete(e.pointerId);
    if (!held || (e.pointerId !== held.id && !held.two)) return;
    if (held.two && down.size > 0) return;  // the right click comes when every finger has left
    const g = held;
    held = null;
    clearTimeout(g.timer);
    if (g.touch) page.bar.point('');
    feedback(null, null);
    if (cancelled) return;
    const p = point(e, true) || {x: g.lastx, y: g.lasty};
    if (g.two) give('rclick', g.x, g.y);
    else if (g.done) {}
    else if (!g.moved) {
      give('click', g.x, g.y);
      if (g.button) showpressed(g.button);
      // A tap beside the buttons while a line is typed: the device's keyboard.
      else if (line && (g.touch || touchscreen())) field.focus({preventScroll: true});
    } else if (mode === mwpointermodes.paint) give('drag', g.lastx, g.lasty, p.x, p.y, false, true);
    else give('drag', g.x, g.y, p.x, p.y);
  };
  canvas.addEventListener('pointerup', (e) => up(e, false));
  canvas.addEventListener('pointercancel', (e) => up(e, true));
  canvas.addEventListener('pointerleave', (e) => {
    if (!held) {
      canvas.style.cursor = '';
      page.bar.point('');
    }
  });

  return {
    // The program's screen changed what it takes.
    viewchanged: (m, l) => {
      mode = m;
      line = !!l;
      if (!line && document.activeElement === field) field.blur();
    },
  };
}
