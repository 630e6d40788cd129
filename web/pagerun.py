"""Runs the web pages of build-web/ in headless Chromium and the same programs
natively on the headless host, for the web test and the web benchmark.

Sections: serving, Chromium, Chromium driven over the DevTools protocol, the
native headless host, PNG files.
"""
import base64
import contextlib
import fcntl
import json
import os
import queue
import re
import socket
import subprocess
import tempfile
import threading
import time
import urllib.parse
import urllib.request
import zlib

# --- serving ---


class server:
    """folder served on 127.0.0.1 on a free port (or the port given), until stopped."""

    def __init__(self, folder, port=0):
        if not port:
            with socket.socket() as s:
                s.bind(("127.0.0.1", 0))
                port = s.getsockname()[1]
        self.port, self.base = port, "http://127.0.0.1:%d/" % port
        self.process = subprocess.Popen(["python3", "-m", "http.server", str(port), "--bind", "127.0.0.1"],
                                        cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                urllib.request.urlopen(self.base + "index.html", timeout=1).read()
                break
            except OSError:
                time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait()


@contextlib.contextmanager
def served(folder):
    """Serves folder on 127.0.0.1 on a free port; yields the base URL."""
    s = server(folder)
    try:
        yield s.base
    finally:
        s.stop()


def fileurl(folder):
    """The base URL of a folder opened as plain files."""
    return "file://" + urllib.parse.quote(os.path.abspath(folder)) + "/"


# --- Chromium ---


def chromiumflags(profile):
    flags = ["chromium", "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


def pageurl(base, program, keys, **params):
    query = {"keys": keys}
    query.update({k: str(v) for k, v in params.items()})
    return base + program + ".html?" + urllib.parse.urlencode(query, quote_via=urllib.parse.quote)


def dumpdom(url, budget_ms=60000, timeout=300):
    """The page's DOM once its timers have run for budget_ms of virtual time."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        r = subprocess.run(chromiumflags(profile) + ["--virtual-time-budget=%d" % budget_ms, "--dump-dom", url],
                           capture_output=True, timeout=timeout)
    return r.stdout.decode("utf-8")


def pagedump(url):
    """The dumps a scripted page (dump=1) wrote into itself, as a dict, or None."""
    m = re.search(r'<script type="application/json" id="mw-dump">(.*?)</script>', dumpdom(url), re.S)
    return json.loads(m.group(1)) if m else None


def screenshot(url, width, height, budget_ms=60000):
    """A screenshot of the page in a window of the given size, as PNG bytes."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as profile:
        shot = os.path.join(profile, "shot.png")
        subprocess.run(chromiumflags(profile) + ["--virtual-time-budget=%d" % budget_ms, "--hide-scrollbars",
                                                 "--window-size=%d,%d" % (width, height), "--screenshot=" + shot, url],
                       capture_output=True, timeout=300)
        with open(shot, "rb") as f:
            return f.read()


def consoleline(url, pattern, timeout=300, profile=None, after=None, seen=None):
    """Opens the page in real time and returns the first match of pattern in
    its console messages (Chromium logs them on standard error), or None; with
    after, the first match that follows a message matching after. A profile
    folder given is kept, with the page's stored files, for the next run; a
    list given as seen gets every line logged until then."""
    with tempfile.TemporaryDirectory(ignore_cleanup_errors=True) as fresh:
        p = subprocess.Popen(chromiumflags(profile or fresh) + ["--enable-logging=stderr", "--v=0", url],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        try:
            deadline = time.monotonic() + timeout
            for line in p.stderr:
                if seen is not None:
                    seen.append(line)
                if after and re.search(after, line):
                    after = None
                    continue
                m = None if after else re.search(pattern, line)
                if m:
                    return m
                if time.monotonic() > deadline:
                    break
            return None
        finally:
            p.terminate()
            try:
                p.wait(10)
            except subprocess.TimeoutExpired:
                p.kill()


def pagescreen(match):
    """The text screen a page given keys reported when they were used up."""
    import json
    return json.loads(match.group(1)) if match else None


# --- Chromium driven over the DevTools protocol ---


class devtools:
    """Headless Chromium driven over its DevTools pipe (no flag that loosens
    its rules): one page, its console messages, touch emulation and taps.
    A profile folder given keeps the browser's storage for the next one."""

    def __init__(self, profile=None):
        self.fresh = None if profile else tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        self.profile = profile or self.fresh.name
        tochrome, self.out = os.pipe()
        self.inp, fromchrome = os.pipe()
        # The browser reads commands from its fd 3 and answers on fd 4; its
        # ends are moved above those numbers first, so that bash's
        # redirections cannot overwrite one with the other.
        tochrome, fromchrome = (self._high(fd) for fd in (tochrome, fromchrome))
        command = " ".join("'%s'" % a.replace("'", "'\\''") for a in chromiumflags(self.profile) + ["--remote-debugging-pipe"])
        self.process = subprocess.Popen(["bash", "-c", "exec %s 3<&%d 4>&%d" % (command, tochrome, fromchrome)],
                                        pass_fds=(tochrome, fromchrome), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(tochrome)
        os.close(fromchrome)
        self.nextid, self.answers, self.events = 0, {}, queue.Queue()
        self.console, self.lock = [], threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.send(domain + ".enable")

    @staticmethod
    def _high(fd):
        high = fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10)
        os.close(fd)
        return high

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self.inp, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                text, buffer = buffer.split(b"\0", 1)
                message = json.loads(text)
                with self.lock:
                    if "id" in message:
                        self.answers[message["id"]] = message
                    elif message.get("method") == "Runtime.consoleAPICalled":
                        self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                                     for a in message["params"]["args"]))
                    else:
                        self.events.put(message)
                    self.lock.notify_all()
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def call(self, method, session=None, timeout=60, **params):
        with self.lock:
            self.nextid += 1
            n = self.nextid
        message = {"id": n, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self.out, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self.lock:
            while n not in self.answers:
                if getattr(self, "closed", False) or not self.lock.wait(max(0, deadline - time.monotonic())):
                    raise RuntimeError("Chromium gave no answer to " + method)
            answer = self.answers.pop(n)
        if "error" in answer:
            raise RuntimeError("%s: %s" % (method, answer["error"]))
        return answer.get("result", {})

    def front(self):
        self.send("Page.bringToFront")

    def newtab(self, url="about:blank"):
        """Another page of the same browser (its storage shared); its session,
        which becomes the page that send() and evaluate() talk to when set as
        self.session."""
        target = self.call("Target.createTarget", url=url)["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime"):
            self.call(domain + ".enable", session=session)
        return session

    def send(self, method, **params):
        """A command to the page."""
        return self.call(method, session=self.session, **params)

    def goto(self, url):
        self.send("Page.navigate", url=url)

    def evaluate(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    def waitfor(self, expression, timeout=120):
        """The first true value of expression in the page, or None after timeout seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                v = self.evaluate(expression)
            except RuntimeError:
                v = None
            if v:
                return v
            time.sleep(0.1)
        return None

    def waitconsole(self, pattern, timeout=120, start=0):
        """The first console message from index start on matching pattern, or None."""
        deadline = time.monotonic() + timeout
        with self.lock:
            while True:
                for line in self.console[start:]:
                    m = re.search(pattern, line)
                    if m:
                        return m
                if not self.lock.wait(max(0.0, deadline - time.monotonic())) and time.monotonic() >= deadline:
                    return None

    def touchscreen(self, width, height):
        """A tablet: touch events, a coarse pointer, the viewport's size."""
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)

    def tap(self, x, y):
        for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
            self.call("Input.dispatchTouchEvent", session=self.session, timeout=15, type=kind, touchPoints=points)

    def swipe(self, x, y, dx, dy, steps=4):
        """A finger put down at x, y and moved by dx, dy before it is lifted."""
        self.call("Input.dispatchTouchEvent", session=self.session, timeout=15, type="touchStart", touchPoints=[{"x": x, "y": y}])
        for i in range(1, steps + 1):
            self.call("Input.dispatchTouchEvent", session=self.session, timeout=15, type="touchMove",
                      touchPoints=[{"x": x + dx * i / steps, "y": y + dy * i / steps}])
        self.call("Input.dispatchTouchEvent", session=self.session, timeout=15, type="touchEnd", touchPoints=[])

    def close(self):
        try:
            self.call("Browser.close", timeout=10)
        except (RuntimeError, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self.out)
        if self.fresh:
            self.fresh.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# --- Firefox driven over WebDriver BiDi ---


class _websocket:
    """The client side of a WebSocket (RFC 6455), text messages only: enough
    for a browser's WebDriver BiDi connection on 127.0.0.1."""

    def __init__(self, host, port, path):
        import hashlib
        self.sock = socket.create_connection((host, port), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(("GET %s HTTP/1.1\r\nHost: %s:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                           "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n" % (path, host, port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("the browser closed its WebDriver BiDi connection at once")
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        accept = base64.b64encode(hashlib.sha1((key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode()).digest()).decode()
        if b" 101 " not in head.split(b"\r\n")[0] or accept.encode() not in head:
            raise RuntimeError("no WebSocket: " + head.decode(errors="replace")[:200])
        self.sock.settimeout(None)

    def send(self, text, opcode=1):
        data = text.encode() if isinstance(text, str) else text
        mask = os.urandom(4)
        n = len(data)
        head = bytes([0x80 | opcode]) + (bytes([0x80 | n]) if n < 126 else
                                         bytes([0x80 | 126]) + n.to_bytes(2, "big") if n < 65536 else
                                         bytes([0x80 | 127]) + n.to_bytes(8, "big"))
        self.sock.sendall(head + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise EOFError
            self.buffer += chunk
        out, self.buffer = self.buffer[:n], self.buffer[n:]
        return out

    def receive(self):
        """The next text message, or None when the connection ends."""
        message = b""
        try:
            while True:
                b0, b1 = self._read(2)
                n = b1 & 0x7F
                if n == 126:
                    n = int.from_bytes(self._read(2), "big")
                elif n == 127:
                    n = int.from_bytes(self._read(8), "big")
                mask = self._read(4) if b1 & 0x80 else None
                data = self._read(n)
                if mask:
                    data = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
                opcode = b0 & 0x0F
                if opcode == 8:
                    return None
                if opcode == 9:
                    self.send(data, opcode=10)
                    continue
                if opcode in (0, 1, 2):
                    message += data
                    if b0 & 0x80:
                        return message.decode()
        except (EOFError, OSError):
            return None

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class firefox:
    """Headless Firefox (Debian's firefox-esr) driven over WebDriver BiDi, with
    the methods of devtools that the web test uses: one page at a time
    (self.session names its browsing context), its console messages, key
    presses and taps of a finger. A profile folder given keeps the
    browser's storage for the next one."""

    PREFS = {
        "browser.shell.checkDefaultBrowser": False, "browser.startup.homepage_override.mstone": "ignore",
        "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True, "browser.aboutwelcome.enabled": False,
        "dom.disable_open_during_load": False, "browser.download.folderList": 2,
    }

    def __init__(self, profile=None):
        self.fresh = None if profile else tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        self.profile = profile or self.fresh.name
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for k, v in self.PREFS.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(k), json.dumps(v)))
            f.write("user_pref(\"browser.download.dir\", %s);\n" % json.dumps(os.path.join(self.profile, "downloads")))
        self.process = subprocess.Popen(["firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
                                         "--remote-debugging-port", "0"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, errors="replace")
        address = None
        deadline = time.monotonic() + 60
        for line in self.process.stderr:
            m = re.search(r"WebDriver BiDi listening on ws://([\d.]+):(\d+)", line)
            if m:
                address = (m.group(1), int(m.group(2)))
                break
            if time.monotonic() > deadline:
                break
        if not address:
            self.process.kill()
            raise RuntimeError("Firefox did not open its WebDriver BiDi port")
        threading.Thread(target=lambda: [None for _ in self.process.stderr], daemon=True).start()
        self.ws = _websocket(address[0], address[1], "/session")
        self.nextid, self.answers, self.console = 0, {}, []
        self.lock = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.call("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": True}})
        self.call("session.subscribe", events=["log.entryAdded"])
        self.session = self.call("browsingContext.getTree")["contexts"][0]["context"]

    def _read(self):
        while True:
            text = self.ws.receive()
            if text is None:
                break
            message = json.loads(text)
            with self.lock:
                if "id" in message:
                    self.answers[message["id"]] = message
                elif message.get("method") == "log.entryAdded":
                    self.console.append(message["params"].get("text") or "")
                self.lock.notify_all()
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def call(self, method, timeout=60, **params):
        with self.lock:
            self.nextid += 1
            n = self.nextid
        self.ws.send(json.dumps({"id": n, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        with self.lock:
            while n not in self.answers:
                if getattr(self, "closed", False) or not self.lock.wait(max(0, deadline - time.monotonic())):
                    raise RuntimeError("Firefox gave no answer to " + method)
            answer = self.answers.pop(n)
        if answer.get("type") == "error":
            raise RuntimeError("%s: %s %s" % (method, answer.get("error"), answer.get("message")))
        return answer.get("result", {})

    def newtab(self, url="about:blank"):
        context = self.call("browsingContext.create", type="tab")["context"]
        if url != "about:blank":
            self.call("browsingContext.navigate", context=context, url=url, wait="none")
        return context

    def goto(self, url):
        self.call("browsingContext.navigate", context=self.session, url=url, wait="none")

    def evaluate(self, expression):
        r = self.call("script.evaluate", target={"context": self.session}, awaitPromise=True,
                      expression="(async () => JSON.stringify(await (%s)))()" % expression)
        if r.get("type") == "exception":
            raise RuntimeError("%s: %s" % (expression, r.get("exceptionDetails", {}).get("text")))
        value = r.get("result", {}).get("value")
        return json.loads(value) if isinstance(value, str) else None

    waitfor = devtools.waitfor
    waitconsole = devtools.waitconsole

    def touchscreen(self, width, height):
        """The viewport's size; Firefox emulates no touch screen, so its key
        field is shown by "Tasten", and taps are a finger's all the same."""
        self.call("browsingContext.setViewport", context=self.session, viewport={"width": width, "height": height})

    def _actions(self, actions):
        self.call("input.performActions", context=self.session, actions=actions)

    def tap(self, x, y):
        self._actions([{"type": "pointer", "id": "finger", "parameters": {"pointerType": "touch"},
                        "actions": [{"type": "pointerMove", "x": int(x), "y": int(y)},
                                    {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    def typetext(self, keys):
        steps = []
        for c in keys:
            c = "\ue007" if c == "\n" else c
            steps += [{"type": "keyDown", "value": c}, {"type": "keyUp", "value": c}]
        self._actions([{"type": "key", "id": "keyboard", "actions": steps}])

    def front(self):
        self.call("browsingContext.activate", context=self.session)

    def close(self):
        try:
            self.call("browser.close", timeout=10)
        except (RuntimeError, OSError):
            pass
        self.ws.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        if self.fresh:
            self.fresh.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# --- the native headless host ---


def nativerun(binary, keys, seed=1, threads=1):
    """Runs a native program headless with the key script (its pictures
    computed on the threads given); returns the dumps in the page's form and
    the wall time in ms."""
    with tempfile.TemporaryDirectory() as d:
        keyfile = os.path.join(d, "keys.txt")
        with open(keyfile, "w", encoding="utf-8") as f:
            f.write(keys)
        dump, home, work = (os.path.join(d, n) for n in ("dump", "home", "work"))
        os.makedirs(home)
        os.makedirs(work)
        env = {k: v for k, v in os.environ.items() if not k.startswith("MW_") and k != "XDG_DATA_HOME"}
        env.update(MW_HOST="headless", MW_KEYS=keyfile, MW_DUMP=dump, MW_SEED=str(seed), HOME=home, MW_THREADS=str(threads))
        start = time.monotonic()
        r = subprocess.run([binary], cwd=work, env=env, capture_output=True, timeout=600)
        ms = (time.monotonic() - start) * 1000

        def read(name):
            with open(os.path.join(dump, name), "rb") as f:
                return f.read()

        pictures = {n: "data:image/png;base64," + base64.b64encode(read(n)).decode()
                    for n in sorted(os.listdir(dump)) if re.fullmatch(r"picture-\d+\.png", n)}
        prints = {n: read(n) for n in sorted(os.listdir(dump)) if re.fullmatch(r"druck-\d+\.(png|txt)", n)}
        return {"exitcode": r.returncode, "transcript": read("transcript.txt").decode("utf-8"),
                "screen": read("screen.txt").decode("utf-8"), "sound": read("sound.txt").decode("utf-8"),
                "printer": base64.b64encode(read("printer.bin")).decode(), "pictures": pictures,
                "prints": prints}, ms


# --- PNG files ---


def decodepng(data):
    """Width, height, and rows of pixels as RGB tuples, of an 8-bit indexed,
    RGB or RGBA PNG file (what the suite and Chromium write)."""
    if isinstance(data, str):
        data = base64.b64decode(data.split(",", 1)[1])
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat, palette = 8, b"", []
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        assert zlib.crc32(kind + body) == int.from_bytes(data[pos + 8 + n:pos + 12 + n], "big"), "bad CRC"
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    assert depth == 8 and interlace == 0 and colour in (2, 3, 6), "unexpected PNG kind"
    bpp = {2: 3, 3: 1, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if f else 0):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if colour == 3:
            rows.append([palette[v] for v in line])
        else:
            rows.append([tuple(line[i:i + 3]) for i in range(0, stride, bpp)])
    return width, height, rows


# --- GIF files ---


def _lzw(stream, mincode):
    """The colour numbers of one frame's LZW data."""
    clear, end = 1 << mincode, (1 << mincode) + 1
    fresh = [bytes([i]) for i in range(clear)] + [b"", b""]
    table, width, prev = list(fresh), mincode + 1, None
    out, bits, count, pos = bytearray(), 0, 0, 0
    while True:
        while count < width:
            if pos >= len(stream):
                return out
            bits |= stream[pos] << count
            count, pos = count + 8, pos + 1
        code, bits, count = bits & ((1 << width) - 1), bits >> width, count - width
        if code == clear:
            table, width, prev = list(fresh), mincode + 1, None
            continue
        if code == end:
            return out
        if code < len(table):
            entry = table[code]
        elif code == len(table) and prev is not None:
            entry = prev + prev[:1]
        else:
            raise ValueError("bad LZW code %d" % code)
        out += entry
        if prev is not None and len(table) < 4096:
            table.append(prev + entry[:1])
        prev = entry
        if len(table) == 1 << width and width < 12:
            width += 1


def decodegif(data):
    """An animated GIF whose frames draw over each other (what the suite
    writes): width, height, the frames' times in hundredths of a second,
    whether it loops, and the rows of RGB tuples the last frame leaves."""
    assert data[:6] == b"GIF89a", "not a GIF89a file"
    w, h, flags = int.from_bytes(data[6:8], "little"), int.from_bytes(data[8:10], "little"), data[10]
    pos, palette = 13, []
    if flags & 0x80:
        n = 2 << (flags & 7)
        palette = [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
        pos += 3 * n

    def blocks():
        nonlocal pos
        out = []
        while data[pos]:
            out.append(data[pos + 1:pos + 1 + data[pos]])
            pos += 1 + data[pos]
        pos += 1
        return out

    screen, times, loops, delay = bytearray(w * h), [], False, 0
    while data[pos] != 0x3B:
        kind, pos = data[pos], pos + 1
        if kind == 0x21:
            label, pos = data[pos], pos + 1
            b = blocks()
            if label == 0xF9:
                delay = int.from_bytes(b[0][1:3], "little")
            elif label == 0xFF and b and b[0] == b"NETSCAPE2.0":
                loops = True
        elif kind == 0x2C:
            x, y, fw, fh = (int.from_bytes(data[pos + 2 * i:pos + 2 * i + 2], "little") for i in range(4))
            assert not data[pos + 8] & 0xC0, "a local palette or interlacing"
            mincode, pos = data[pos + 9], pos + 10
            pixels = _lzw(b"".join(blocks()), mincode)
            assert len(pixels) >= fw * fh, "a frame short of pixels"
            for r in range(fh):
                screen[(y + r) * w + x:(y + r) * w + x + fw] = pixels[r * fw:(r + 1) * fw]
            times.append(delay)
        else:
            raise ValueError("unexpected block %#x" % kind)
    return w, h, times, loops, [[palette[c] for c in screen[r * w:(r + 1) * w]] for r in range(h)]
