// The page script's first part: what the program shows and sounds, the
// canvas and the speaker. The build joins the parts of the page script
// (web/page/*.js, in the order web/CMakeLists.txt names them) into mw.js.
'use strict';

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
    // Shown over the picture and no part of it: a pressed button, a drag's band (picture pixels).
    this.overlay = {pressed: null, band: null};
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

  // The cursor shown or not: its box's pixels, or their colours inverted, so
  // that it shows on every glyph and colour.
  blink(on) {
    const c = this.cursor;
    if (!c || on === this.cursoron) return;
    this.cursoron = on;
    const ctx = this.source.getContext('2d');
    if (on) {
      const mark = ctx.getImageData(c.x, c.y, c.w, c.h);
      const px = new Uint32Array(mark.data.buffer);
      for (let i = 0; i < px.length; ++i) px[i] ^= 0x00ffffff;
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
      this.drawoverlay(ctx, p);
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
    this.drawoverlay(ctx, p);
  }

  // The overlay, inverted over what the canvas shows.
  drawoverlay(ctx, p) {
    const o = this.overlay;
    if (!o.pressed && !o.band) return;
    const sx = p.w / this.source.width, sy = p.h / this.source.height;
    ctx.save();
    ctx.globalCompositeOperation = 'difference';
    ctx.fillStyle = '#fff';
    ctx.strokeStyle = '#fff';
    if (o.pressed) {
      const b = o.pressed;
      ctx.fillRect(b.x1 * sx, b.y1 * sy, (b.x2 - b.x1 + 1) * sx, (b.y2 - b.y1 + 1) * sy);
    }
    if (o.band) {
      const b = o.band;
      ctx.lineWidth = Math.max(1, Math.round(sx));
      ctx.strokeRect((b.x1 + 0.5) * sx, (b.y1 + 0.5) * sy, (b.x2 - b.x1) * sx, (b.y2 - b.y1) * sy);
    }
    ctx.restore();
  }

  // The screen as shown at its own size, for the screenshot test.
  pixels() { return this.image; }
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

