// The page script's files: the browser's store of the program's files, the
// downloads, the host's PNG files compressed, and the prints.
'use strict';

// --- files and downloads ---

function mwbase64(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(s);
}

function mwmime(name) {
  return name.endsWith('.png') ? 'image/png' : name.endsWith('.gif') ? 'image/gif' : name.endsWith('.svg') ? 'image/svg+xml' : name.endsWith('.txt') ? 'text/plain;charset=utf-8' : 'application/octet-stream';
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
// printed pages alone (mw.css, @media print) on A4 portrait inside margins
// of 10 mm, which office printers do not clip: a picture at the size the
// printer gives it, made smaller where it would reach past them; a text
// print as its lines, its type made smaller where a line or the lines
// would not fit.
const mwpaper = {w: 190, h: 276};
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
        const scale = Math.min(1, mwpaper.w / size.w, mwpaper.h / size.h);
        img.style.width = size.w * scale + 'mm';
        img.style.height = size.h * scale + 'mm';
      } else {
        img.style.width = '100%';
      }
      img.alt = name;
      img.src = URL.createObjectURL(new Blob([data], {type: 'image/png'}));
      loads.push(img.decode().catch(() => {}));
      page.appendChild(img);
    } else {
      const pre = document.createElement('pre');
      const text = new TextDecoder('utf-8').decode(data);
      const lines = text.replace(/\n$/, '').split('\n');
      const columns = Math.max(1, ...lines.map((l) => [...l].length));
      // A monospaced character is 0.6 of its size wide; a line 1.25 of it high.
      const size = Math.min(12 * 25.4 / 72, mwpaper.w / (columns * 0.6), mwpaper.h / (lines.length * 1.25));
      pre.style.fontSize = size.toFixed(2) + 'mm';
      pre.textContent = text;
      page.appendChild(pre);
    }
    printout.appendChild(page);
  }
  await Promise.all(loads);
  document.body.dataset.printed = (Number(document.body.dataset.printed || 0) + 1).toString();
  console.log('mw: print dialog for ' + files.map((f) => f.name).join(', '));
  window.print();
}

// --- the browser's store ---

// The program's files in the browser (IndexedDB, one record a file or folder
// under its path, in the form earlier builds of the site kept them). Every
// page of the site shares the store, and several may be open at once or come
// back by Back from the browser's page cache with an old picture of it; so
// a page writes only the files it changed and removes only those it removed,
// record by record, and leaves everything else as it finds it.
class mwstore {
  constructor(FS, root) {
    this.FS = FS;
    this.root = root;
    this.db = null;
    // What the page last read from the store or wrote there: path -> {dir, t, n, stored}.
    this.known = new Map();
  }

  static open(name) {
    return new Promise((done, fail) => {
      const request = indexedDB.open(name, 21);
      request.onupgradeneeded = () => {
        const db = request.result;
        const files = db.objectStoreNames.contains('FILE_DATA') ? request.transaction.objectStore('FILE_DATA')
                                                                 : db.createObjectStore('FILE_DATA');
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => done(request.result);
      request.onerror = () => fail(request.error);
      request.onblocked = () => fail(new Error('the store is blocked'));
    });
  }

  // Brings every stored file into the page's file system.
  async load() {
    this.db = await mwstore.open(this.root);
    const files = this.db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA');
    const [paths, records] = await Promise.all([mwrequest(files.getAllKeys()), mwrequest(files.getAll())]);
    const FS = this.FS;
    FS.mkdirTree(this.root);
    const order = paths.map((p, i) => i).sort((a, b) => (paths[a] < paths[b] ? -1 : 1));
    for (const i of order) {
      const path = paths[i], r = records[i];
      if (typeof path !== 'string' || !path.startsWith(this.root + '/') || !r || !(r.timestamp instanceof Date)) continue;
      try {
        if (FS.isDir(r.mode)) {
          FS.mkdirTree(path, r.mode);
          this.known.set(path, {dir: true});
          continue;
        }
        if (!FS.isFile(r.mode) || !(r.contents instanceof Uint8Array)) continue;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, r.contents);
        FS.chmod(path, r.mode);
        FS.utime(path, r.timestamp.getTime(), r.timestamp.getTime());
        const t = r.timestamp.getTime();
        this.known.set(path, {dir: false, t: t, n: r.contents.length, stored: t});
      } catch (e) {
        console.warn('mw: the stored ' + path + ' could not be read', e);
      }
    }
  }

  // The page's files now: path -> {dir, t, n}.
  local() {
    const FS = this.FS, out = new Map();
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name, st = FS.stat(path);
        if (FS.isDir(st.mode)) {
          out.set(path, {dir: true, mode: st.mode, mtime: st.mtime});
          walk(path);
        } else if (FS.isFile(st.mode)) {
          out.set(path, {dir: false, t: st.mtime.getTime(), n: st.size, mode: st.mode, mtime: st.mtime});
        }
      }
    };
    walk(this.root);
    return out;
  }

  // Writes what the page changed since it last read or wrote the store; a
  // Promise of the number of records written or removed. A file another page
  // wrote since this one read it is not removed.
  async save() {
    const now = this.local(), puts = [], removes = [];
    for (const [path, f] of now) {
      const k = this.known.get(path);
      if (f.dir ? !k || !k.dir : !k || k.dir || k.t !== f.t || k.n !== f.n) puts.push([path, f]);
    }
    for (const [path, k] of this.known)
      if (!now.has(path) && !k.dir) removes.push([path, k]);
    if (!puts.length && !removes.length) return 0;
    const transaction = this.db.transaction('FILE_DATA', 'readwrite');
    const files = transaction.objectStore('FILE_DATA');
    for (const [path, f] of puts) {
      const record = {timestamp: f.mtime, mode: f.mode};
      if (!f.dir) record.contents = this.FS.readFile(path);
      files.put(record, path);
    }
    for (const [path, k] of removes) {
      const look = files.get(path);
      look.onsuccess = () => {
        const r = look.result;
        if (!r || (r.timestamp instanceof Date && r.timestamp.getTime() === k.stored)) files.delete(path);
      };
    }
    await new Promise((done, fail) => {
      transaction.oncomplete = done;
      transaction.onerror = () => fail(transaction.error);
      transaction.onabort = () => fail(transaction.error);
    });
    for (const [path, f] of puts) this.known.set(path, f.dir ? {dir: true} : {dir: false, t: f.t, n: f.n, stored: f.t});
    for (const [path] of removes) this.known.delete(path);
    return puts.length + removes.length;
  }
}

function mwrequest(request) {
  return new Promise((done, fail) => {
    request.onsuccess = () => done(request.result);
    request.onerror = () => fail(request.error);
  });
}

// --- the program's files ---

// The files of a program page: the stored files mounted before the program
// runs (mount, for the module's preRun) and written back when it asks
// (syncfs); every file it writes for the user offered (offer); settled()
// is a Promise of the downloads and the print dialog being done.
function mwfiles(page) {
  const downloads = document.getElementById('downloads');
  const printout = document.getElementById('printout');
  let store = null, syncing = false, syncagain = false;

  // Files are offered in the order they came, each once it is compressed;
  // the prints of one go reach the print dialog together.
  let offering = Promise.resolve(), prints = [], printing = null;
  // A download is named with the program, and its number goes on from the
  // last one this site gave the program's pictures, prints or films (on
  // another visit too), so that the downloads folder holds no two of a name;
  // the files of one print keep one number.
  const numbers = new Map();
  const downloadname = (file) => {
    const m = /^(bild|druck|film)-(\d+)(\.\w+)$/.exec(file);
    if (!m) return page.name + '-' + file;
    const key = m[1] + '-' + m[2];
    if (!numbers.has(key)) {
      const kept = 'mw-last-' + page.name + '-' + m[1], last = mwrecall(kept);
      const n = last !== null && /^\d+$/.test(last) ? Number(last) + 1 : Number(m[2]);
      mwremember(kept, String(n));
      numbers.set(key, n);
    }
    return page.name + '-' + m[1] + '-' + String(numbers.get(key)).padStart(3, '0') + m[3];
  };
  const offer = (path) => {
    const data = Module.FS.readFile(path);
    const written = path.split('/').pop();
    const isprint = /^druck-/.test(written) && !page.scripted && !page.dumping;
    const file = downloadname(written);
    offering = offering.then(async () => {
      const bytes = file.endsWith('.png') ? await mwpngdeflate(data) : data;
      const url = URL.createObjectURL(new Blob([bytes], {type: mwmime(file)}));
      const a = document.createElement('a');
      a.href = url;
      a.download = file;
      a.textContent = file;
      downloads.appendChild(a);
      // Offered at once, as a print lands as a file; a scripted run only lists it.
      if (!page.scripted && !page.dumping) a.click();
      if (isprint) prints.push({name: file, data: bytes});
    }).catch((e) => console.warn('mw: ' + file + ' could not be offered', e));
    if (isprint && !printing) {
      printing = offering.then(() => new Promise((go) => setTimeout(go, 0))).then(() => {
        const files = prints;
        prints = [];
        printing = null;
        if (!files.length) return;
        page.bar.notice('Gedruckt: ' + files.map((f) => f.name).join(', ') + ' (heruntergeladen und im Druckdialog)');
        return mwprintpages(printout, files);
      });
    }
  };

  // The store is written after the program asks (at each wait for a key),
  // one write at a time, and only with what changed.
  const syncfs = () => {
    if (!store) return;
    if (syncing) {
      syncagain = true;
      return;
    }
    syncing = true;
    store.save().then((n) => {
      if (n) console.log('mw: files stored');
    }, (err) => console.warn('mw: files could not be stored', err)).then(() => {
      syncing = false;
      if (syncagain) {
        syncagain = false;
        syncfs();
      }
    });
  };

  // lsystem's drives and wireworld's fields live in the browser's store;
  // a scripted run leaves nothing behind.
  const mount = () => {
    const FS = Module.FS;
    if (page.dumping) return;
    FS.mkdirTree('/home/web');
    Module.addRunDependency('mw-files');
    // A browser that keeps no files for the page (or does not answer)
    // still runs the program, with files that last as long as the page.
    let waiting = true;
    const go = (kept) => {
      if (!waiting) return;
      waiting = false;
      store = kept;
      if (!kept) document.body.classList.add('unkept');
      Module.removeRunDependency('mw-files');
    };
    const timer = setTimeout(() => {
      console.warn('mw: the browser\'s storage does not answer; files are not kept');
      go(null);
    }, 5000);
    const kept = new mwstore(FS, '/home/web');
    (typeof indexedDB === 'undefined' ? Promise.reject(new Error('no IndexedDB')) : kept.load()).then(() => {
      clearTimeout(timer);
      go(kept);
    }, (err) => {
      clearTimeout(timer);
      console.warn('mw: the browser keeps no files for this page', err);
      go(null);
    });
  };

  // A notice names the program's files as they are downloaded, program and
  // number included, so that "bild-001.png" is found as "mandel-bild-004.png".
  const shownnames = (text) => text.replace(/\b(bild|druck|film)-\d+\.\w+/g, (file) => downloadname(file));

  return {offer: offer, syncfs: syncfs, mount: mount, shownnames: shownnames, settled: () => offering.then(() => printing)};
}
