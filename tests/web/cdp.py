"""A headless Chromium driven over the DevTools protocol, for the browser tests: a page at a
phone's viewport with touch, its console, screenshots. Debian's chromium, python3-websocket and
python3-pil only."""
import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket  # python3-websocket
from PIL import Image  # python3-pil


class Browser:
    """One Chromium with one page. `console` collects every console line as (level, text, ms)."""

    def __init__(self, log_path, width=390, height=844, ratio=3):
        self.width, self.height, self.ratio = width, height, ratio
        self.profile = tempfile.mkdtemp(prefix="snakehide-chromium-")
        chrome = os.environ.get("SH_CHROMIUM") or shutil.which("chromium") or "/usr/bin/chromium"
        args = [chrome, "--headless=new",
                # WebGL 2 on the CPU: SwiftShader through ANGLE.
                "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                # Nothing to reach outside this machine.
                "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
                "--disable-quic", "--disable-features=Translate,MediaRouter", "--hide-scrollbars",
                "--autoplay-policy=user-gesture-required", f"--window-size={width},{height}",
                f"--user-data-dir={self.profile}", "--remote-debugging-port=0", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium does not start as root without it
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(600):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        else:
            raise RuntimeError("chromium did not start (see %s)" % log_path)
        self.port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        self._connect(page["webSocketDebuggerUrl"])

    def new_tab(self, url, log_path):
        """A second tab of the same browser (the same storage and locks), driven on its own."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        target = json.load(urllib.request.urlopen(request))
        tab = Browser.__new__(Browser)
        tab.width, tab.height, tab.ratio = self.width, self.height, self.ratio
        tab.proc = None
        tab.log = open(log_path, "w")
        tab.profile = None
        tab._connect(target["webSocketDebuggerUrl"])
        tab.navigate(url)
        return tab

    def _connect(self, ws_url):
        self.console = []
        self.next_id = 0
        self.ws = websocket.create_connection(ws_url, suppress_origin=True, timeout=120)
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=self.width, height=self.height,
                  deviceScaleFactor=self.ratio,
                  mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass
        if self.proc:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.log.close()
        if self.profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def _event(self, msg):
        method = msg.get("method")
        if method == "Runtime.consoleAPICalled":
            p = msg["params"]
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in p["args"])
            self.console.append((p["type"], text, p.get("timestamp", 0)))
        elif method == "Runtime.exceptionThrown":
            d = msg["params"]["exceptionDetails"]
            text = d.get("exception", {}).get("description") or d.get("text", "")
            self.console.append(("exception", text, msg["params"].get("timestamp", 0)))

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if "method" in msg:
                self._event(msg)
            if msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})

    def evaluate(self, expr):
        r = self.call("Runtime.evaluate", expression=expr, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expr}: {r['exceptionDetails'].get('text')}")
        return r.get("result", {}).get("value")

    def pump(self, seconds):
        """Lets the page run for `seconds`, collecting its console meanwhile."""
        try:
            self.evaluate(f"new Promise(r => setTimeout(r, {int(seconds * 1000)}))")
        except RuntimeError:  # the page navigated meanwhile
            time.sleep(seconds)

    def wait_for(self, what, predicate, timeout):
        t0 = time.time()
        while time.time() - t0 < timeout:
            value = predicate()
            if value:
                return value
            self.pump(0.1)
        raise TimeoutError(f"{what}: not within {timeout} s")

    def navigate(self, url):
        self.call("Page.navigate", url=url)

    def screenshot(self, path):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        with open(path, "wb") as f:
            f.write(data)
        return Image.open(io.BytesIO(data)).convert("RGB")

    # Touches, in fractions of the viewport.
    def _point(self, fx, fy, ident=1):
        return {"x": fx * self.width, "y": fy * self.height, "id": ident, "radiusX": 4, "radiusY": 4, "force": 1}

    def tap(self, fx, fy):
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[self._point(fx, fy)])
        self.pump(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def drag(self, start, end, seconds, hold=0.0):
        """A finger pressed at `start`, moved to `end` over `seconds`, held there `hold` s, lifted."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[self._point(*start)])
        steps = max(2, int(seconds / 0.05))
        for i in range(1, steps + 1):
            t = i / steps
            p = (start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t)
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[self._point(*p)])
            self.pump(seconds / steps)
        t0 = time.time()
        while time.time() - t0 < hold:
            # A held finger: the same point again now and then, as a real one jitters.
            self.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[self._point(*end)])
            self.pump(0.1)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
