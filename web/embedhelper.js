// The helper modules of a program embedded in a script the page loads as it
// loads the program (a page opened from a folder fetches no .wasm):
//   node embedhelper.js NAME SIMD.wasm SCALAR.wasm OUT.js...
// The script sets mwhelpermodules[NAME] = {simd, scalar}, each module's bytes in base64.
'use strict';
const fs = require('fs');
const [name, simd, scalar, ...outs] = process.argv.slice(2);
const text = '// The helper modules of ' + name + ' (made by the build from its sources).\n' +
             'var mwhelpermodules = mwhelpermodules || {};\n' +
             'mwhelpermodules[' + JSON.stringify(name) + '] = {\n' +
             '  simd: "' + fs.readFileSync(simd).toString('base64') + '",\n' +
             '  scalar: "' + fs.readFileSync(scalar).toString('base64') + '",\n' +
             '};\n';
for (const out of outs) {
  const old = fs.existsSync(out) ? fs.readFileSync(out, 'utf8') : null;
  if (old !== text) fs.writeFileSync(out, text);
}
