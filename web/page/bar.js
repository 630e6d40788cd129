// The page script's bar above the screen: its buttons and its notices.
'use strict';

// --- the bar ---

// The bar above the screen: its buttons are added here, and short notices
// (a print that went to the dialog, a file that could not be kept) shown.
class mwbar {
  constructor(element) {
    this.tools = element.querySelector('.tools');
    this.notes = element.querySelector('.notice');
    // The same notice at the screen's foot, where full screen hides the bar.
    this.full = document.getElementById('fullnotice');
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

  // The point under the pointer in the picture's coordinates; '' for none.
  point(text) {
    if (!this.points) {
      this.points = document.createElement('span');
      this.points.className = 'point';
      this.notes.parentNode.insertBefore(this.points, this.notes);
    }
    if (this.points.textContent !== text) this.points.textContent = text;
  }

  // A notice for a while (ms), or until the next one; 0 keeps it.
  notice(text, ms = 8000) {
    clearTimeout(this.timer);
    const say = (t) => {
      this.notes.textContent = t;
      if (this.full) this.full.textContent = t;
    };
    say(text);
    if (ms > 0) this.timer = setTimeout(() => say(''), ms);
  }
}

// The bar's buttons of a program page: the key field shown or hidden (at
// once on a touch screen, and after that as it was last left), print,
// screenshot, film and full screen; on a touch device full screen keeps a
// button of its own to leave it, which sends the program no key.
function mwtools(page, keyboard, field) {
  const touch = mwtouchscreen();
  document.body.classList.toggle('touch', touch);
  const button = (label, title, action) => page.bar.button(label, title, () => {
    page.speaker.allow();
    action();
  });
  const showfield = (on) => {
    field.hidden = !on;
    keysbutton.setAttribute('aria-pressed', String(on));
  };
  const keysbutton = button('Tasten', 'Tastenfeld zeigen oder verbergen', () => {
    showfield(field.hidden);
    mwremember('mw-keyfield', field.hidden ? 'hidden' : 'shown');
  });
  button('Drucken', 'Druck-Taste', keyboard.printkey);
  const shotbutton = button('Bildschirmfoto', 'Shift+Alt+F9', () => page.started && Module._mw_screenshot());
  const filmbutton = button('Aufnahme', 'Shift+Alt+F10: Film aufnehmen und beenden', () => page.started && Module._mw_film());
  filmbutton.setAttribute('aria-pressed', 'false');
  button('Vollbild', 'F11', keyboard.togglefullscreen);
  const left = mwrecall('mw-keyfield');
  showfield(left ? left === 'shown' : touch);
  const leave = document.createElement('button');
  leave.type = 'button';
  leave.id = 'leave';
  leave.textContent = 'Vollbild beenden';
  leave.addEventListener('click', () => {
    leave.blur();
    if (document.fullscreenElement) document.exitFullscreen();
  });
  document.getElementById('view').appendChild(leave);
  // While a film is recorded its button is pressed.
  return {
    filming: (on) => filmbutton.setAttribute('aria-pressed', String(!!on)),
    // The formats the screenshot writes, named in its title.
    picturesas: (formats) => shotbutton.title = 'Shift+Alt+F9: als ' + formats,
  };
}

// A choice of the user's kept by the site for its other pages (nothing
// where the browser keeps nothing).
function mwremember(name, value) {
  try {
    localStorage.setItem(name, value);
  } catch (e) {}
}
function mwrecall(name) {
  try {
    return localStorage.getItem(name);
  } catch (e) {
    return null;
  }
}
