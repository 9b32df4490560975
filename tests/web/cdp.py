"""A small client of Chromium's DevTools protocol over --remote-debugging-pipe
(JSON messages ended by a NUL byte on file descriptors 3 and 4), enough to
open a page, run script in it, read its console, send touches and take
screenshots. Only what the web tests need."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Browser:
    def __init__(self, width=1500, height=1000, chromium=None):
        self.profile = tempfile.mkdtemp(prefix="fizz-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        # The browser reads commands on fd 3 and writes replies on fd 4.
        def child_fds():
            r, w = os.dup(to_browser_r), os.dup(from_browser_w)  # clear of 3 and 4 first
            os.dup2(r, 3)
            os.dup2(w, 4)
        self.proc = subprocess.Popen(
            [chromium or find_chromium(), "--headless", "--no-sandbox", "--disable-gpu",
             "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
             "--window-size=%d,%d" % (width, height), "--no-first-run", "--mute-audio", "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=child_fds, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = os.fdopen(to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None
        self.width, self.height = width, height

    def _read(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(1 << 20)
            if not chunk:
                raise RuntimeError("the browser closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        self.out.write(json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def open(self, url, mobile=False, scale=1, size=None):
        """A new tab at `url`; `mobile`: a phone's viewport rules and a touch
        screen; `scale`: device pixels per CSS pixel; `size`: (w, h) in CSS
        pixels instead of the window's."""
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": target, "flatten": True},
                                 session=False)["sessionId"]
        self.call("Runtime.enable")
        self.call("Page.enable")
        w, h = size or (self.width, self.height)
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": w, "height": h, "deviceScaleFactor": scale, "mobile": mobile})
        if mobile:
            self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: %s" % result["exceptionDetails"].get("text"))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout):
        end = time.time() + timeout
        while time.time() < end:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.2)
        return None

    def console(self, kinds=False):
        """Console lines seen so far (and clears them); with `kinds`, each as
        (kind, line): log, warning, error, ... or exception."""
        lines = []
        for e in self.events:
            if e.get("method") == "Runtime.consoleAPICalled":
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"])
                lines.append((e["params"]["type"], text))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                lines.append(("exception", "exception: %s %s" % (
                    d.get("text"), d.get("exception", {}).get("description", ""))))
        self.events = []
        return lines if kinds else [line for _, line in lines]

    def await_value(self, expression):
        """The value of a script whose result is a promise."""
        result = self.call("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            raise RuntimeError("script failed: %s" % result["exceptionDetails"].get("text"))
        return result.get("result", {}).get("value")

    def slow_cpu(self, rate):
        """The page's CPU `rate` times slower (1: full speed)."""
        self.call("Emulation.setCPUThrottlingRate", {"rate": rate})

    def slow_network(self, bits_per_second, round_trip_ms):
        self.call("Network.enable")
        self.call("Network.emulateNetworkConditions", {
            "offline": False, "latency": round_trip_ms,
            "downloadThroughput": bits_per_second / 8, "uploadThroughput": bits_per_second / 8})

    def touch(self, kind, x, y):
        """A touch at page point (x, y): kind is touchStart, touchMove or touchEnd."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.call("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def fingers(self, kind, points):
        """The fingers on the screen after a change: `points` is [(id, x, y)]
        of every finger still down; the browser makes one touch event per
        finger that came, moved or went."""
        self.call("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"id": i, "x": x, "y": y} for i, x, y in points]})

    def key(self, key, code, keycode):
        """A key pressed and let go (e.g. "Escape", "Escape", 27)."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": keycode})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        try:
            self.call("Browser.close", session=False)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)
