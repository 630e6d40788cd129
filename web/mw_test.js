// The page logic that needs no browser: where the picture lands and by what
// whole factor, and which bytes a key press gives. Run by web/webtest.py on
// the site's mw.js (the build joins it from web/page/):
//   node web/mw_test.js build-web/site/mw.js
'use strict';
const assert = require('assert');
const path = require('path');
if (process.argv.length < 3) {
  console.error('usage: node mw_test.js SITE/mw.js');
  process.exit(2);
}
const {mwplacement, mwkeycodes, mwkeyrows, mwhalves, mwscriptkey, mwunstore, mwpngchunks, mwhelperrun} =
  require(path.resolve(process.argv[2]));

// Window or screen size and mode -> rectangle and whole factor.
const placements = [
  // area         picture     graphics  w     h     fx fy exact
  [[1920, 1080], [640, 480], true, [1440, 1080, 2, 2, false]],
  [[1366, 768], [640, 480], true, [1024, 768, 1, 1, false]],
  [[1024, 768], [640, 480], true, [1024, 768, 1, 1, false]],
  [[800, 600], [640, 480], true, [800, 600, 1, 1, false]],
  [[1280, 960], [640, 480], true, [1280, 960, 2, 2, true]],
  [[640, 480], [640, 480], true, [640, 480, 1, 1, true]],
  [[400, 300], [640, 480], true, [400, 300, 1, 1, false]],
  // 350-line pages as tall as 480-line ones; rows enlarged by their own whole factor.
  [[1920, 1080], [640, 350], true, [1440, 1080, 2, 3, false]],
  [[1024, 768], [640, 350], true, [1024, 768, 1, 2, false]],
  [[1280, 960], [640, 350], true, [1280, 960, 2, 2, false]],
  // The text screen keeps its square pixels.
  [[1920, 1080], [640, 400], false, [1728, 1080, 2, 2, false]],
  [[1280, 800], [640, 400], false, [1280, 800, 2, 2, true]],
];
for (const [[aw, ah], [pw, ph], graphics, [w, h, fx, fy, exact]] of placements) {
  const p = mwplacement(aw, ah, pw, ph, graphics);
  assert.deepStrictEqual([p.w, p.h, p.fx, p.fy, p.exact], [w, h, fx, fy, exact], `${aw}x${ah}, ${pw}x${ph}`);
}

// A key press -> code page 437 bytes (null: the browser's, or none).
const cp437 = {0xe4: 0x84, 0xf6: 0x94, 0xfc: 0x81, 0xdf: 0xe1, 0xc4: 0x8e, 0x40: 0x40, 0x61: 0x61, 0x20ac: -1};
const key = (k, mods = {}) => mwkeycodes(Object.assign({key: k, ctrlKey: false, altKey: false, metaKey: false}, mods),
                                         (cp) => (cp in cp437 ? cp437[cp] : cp < 128 ? cp : -1));
const keys = [
  [key('Enter'), [13]], [key('Backspace'), [8]], [key('Escape'), [27]], [key('Tab'), [9]],
  [key('ArrowUp'), [0, 72]], [key('ArrowLeft'), [0, 75]], [key('PageDown'), [0, 81]], [key('Delete'), [0, 83]],
  [key('F1'), [0, 59]], [key('F10'), [0, 68]], [key('F12'), null],
  [key('ä'), [0x84]], [key('Ä'), [0x8e]], [key('ß'), [0xe1]], [key('a'), [0x61]],
  [key('@', {ctrlKey: true, altKey: true}), [0x40]],  // AltGr+Q where AltGr is Ctrl+Alt
  [key('a', {ctrlKey: true}), null], [key('d', {altKey: true}), null], [key('a', {metaKey: true}), null],
  [key('€'), null], [key('Dead'), null], [key('Shift'), null],
];
keys.forEach(([got, want], i) => assert.deepStrictEqual(got, want, `key case ${i}`));

// A key of the key field -> the bytes the headless host gives the same key of a key script.
const fieldkeys = [
  ['{enter}', [13]], ['{bs}', [8]], ['{esc}', [27]], ['{tab}', [9]], ['{up}', [0, 72]], ['{down}', [0, 80]],
  ['{left}', [0, 75]], ['{right}', [0, 77]], ['{home}', [0, 71]], ['{end}', [0, 79]], ['{pgup}', [0, 73]],
  ['{pgdn}', [0, 81]], ['{ins}', [0, 82]], ['{del}', [0, 83]], ['{f1}', [0, 59]], ['{f10}', [0, 68]],
  ['ä', [0x84]], ['Ä', [0x8e]], ['ß', [0xe1]], [' ', [32]], ['(', [40]], ['a', [0x61]],
];
for (const [k, want] of fieldkeys) {
  const got = mwkeycodes(mwscriptkey(k), (cp) => (cp in cp437 ? cp437[cp] : cp < 128 ? cp : -1));
  assert.deepStrictEqual(got, want, `field key ${k}`);
}
// Each layout shows every key once, and the phone's the same keys as the
// tablet's (and its layer key).
const shown = (layout) => [].concat(...Object.values(layout).map((rows) => [].concat(...rows))).map((k) => k[0]);
for (const [name, layout] of Object.entries(mwkeyrows))
  assert.strictEqual(new Set(shown(layout)).size, shown(layout).length, 'a key twice in the ' + name + ' layout');
assert.deepStrictEqual(shown(mwkeyrows.phone).sort(), shown(mwkeyrows.wide).concat(['layer']).sort(), 'the layouts differ');
// Each phone row cut in two beside the screen: the left half's keys, by their widths.
const halves = mwkeyrows.phone.main.concat(mwkeyrows.phone.common).map((row) => mwhalves(row).map((h) => h.map((k) => k[0])));
assert.deepStrictEqual(halves, [
  [[...'qwert'], [...'zuiop']], [[...'asdfg'], [...'hjklß']], [[...'yxcvb'], [...'nm,.-']],
  [['shift', 'layer', 'more'], ['{esc}', '{bs}']], [['{left}', '{up}', '{down}', '{right}'], [' ', '{enter}']],
]);

// The stored deflate blocks of the host's PNG files, and what is not one.
const stored = Uint8Array.from([0x78, 0x01, 0x00, 2, 0, 0xfd, 0xff, 7, 8, 0x01, 1, 0, 0xfe, 0xff, 9, 0, 0, 0, 0]);
assert.deepStrictEqual([...mwunstore(stored)], [7, 8, 9]);
assert.strictEqual(mwunstore(Uint8Array.from([0x78, 0x9c, 0x63, 0x00, 0x00])), null, 'a compressed stream');
assert.strictEqual(mwunstore(Uint8Array.from([0x78, 0x01, 0x01, 9, 0, 0xf6, 0xff, 1])), null, 'a cut block');
assert.strictEqual(mwpngchunks(Uint8Array.from([1, 2, 3])), null, 'no PNG file');
// A job handed out in runs, one after another: every piece once; pieces of
// unknown or dear cost in runs of at most 16 that end in single pieces, one
// for each worker at least; cheap ones in few runs, none past a worker's share.
const runcases = [
  // pieces workers ms each  most runs  single pieces at the end
  [240, 15, 0, 240, 15],
  [480, 15, 1.5, 480, 15],
  [480, 2, 0, 480, 2],
  [7, 15, 0, 7, 7],
  [240, 15, 0.02, 60, 0],
  [480, 16, 0.001, 80, 0],
];
for (const [count, workers, ms, most, singles] of runcases) {
  const runs = [];
  for (let left = count; left > 0;) {
    const n = mwhelperrun(left, workers, ms);
    assert.ok(Number.isInteger(n) && n >= 1 && n <= left, `${count}/${workers}/${ms}: a run of ${n} of ${left}`);
    assert.ok(ms > 0 && ms < 1 ? n <= Math.ceil(left / workers) : n <= 16, `${count}/${workers}/${ms}: a run of ${n}`);
    runs.push(n);
    left -= n;
  }
  assert.ok(runs.length <= most, `${count}/${workers}/${ms}: ${runs.length} runs`);
  assert.ok(runs.slice(runs.length - singles).every((n) => n === 1), `${count}/${workers}/${ms}: ends in ${runs.slice(-singles)}`);
}
console.log('page logic: ' + (placements.length + keys.length + fieldkeys.length + runcases.length + 7) + ' cases ok');
