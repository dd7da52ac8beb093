"""A small client of Chromium's DevTools protocol, for the site's browser tests and benchmarks.

Starts Debian's chromium headless (software WebGL, no network of its own, a fresh profile unless
one is given), and drives one page over a websocket (Debian's python3-websocket): commands,
their events, the console, touches, screenshots. Run with /usr/bin/python3, where Debian's
Python packages are.
"""
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


def find_chromium():
    for name in (os.environ.get("ZARVIK_CHROMIUM"), "chromium", "chromium-browser", "google-chrome"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise RuntimeError("no chromium on PATH (Debian: chromium), nor in ZARVIK_CHROMIUM")


class Browser:
    """One headless chromium with one page."""

    def __init__(self, profile=None, width=390, height=844, scale=3.0):
        self.profile = profile or tempfile.mkdtemp(prefix="zarvik-chromium-")
        self.own_profile = profile is None
        self.width, self.height, self.scale = width, height, scale
        self.proc = None
        self.ws = None
        self.next_id = 0
        self.events = []
        self.console = []  # (level, text) of every console message, exception and log entry
        self.start()

    # --- the browser process -----------------------------------------------------------------
    def start(self):
        args = [
            find_chromium(), "--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
            # Software WebGL: these machines have no graphics card.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            # Nothing of its own on the network (this machine reaches none).
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-quic", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
            "--autoplay-policy=user-gesture-required", "--window-size=%d,%d" % (self.width, self.height),
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # chromium will not start as root otherwise
        self.proc = subprocess.Popen(args + ["about:blank"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 30
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                if self.proc.poll() is not None:
                    break
                continue
            m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if m:
                port = int(m.group(1))
                break
        if port is None:
            raise RuntimeError("chromium did not start")
        # Its further output is not read: drop it so it never blocks.
        subprocess.Popen(["cat"], stdin=self.proc.stderr, stdout=subprocess.DEVNULL)
        self.port = port
        pages = []
        while time.time() < deadline and not pages:
            with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port, timeout=5) as r:
                pages = [t for t in json.load(r) if t.get("type") == "page"]
            if not pages:
                time.sleep(0.1)
        self.ws = websocket.create_connection(pages[0]["webSocketDebuggerUrl"], timeout=60, suppress_origin=True)
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.send("Page.enable")
        self.send("Network.enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": self.width, "height": self.height, "deviceScaleFactor": self.scale, "mobile": True})
        self.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})

    def close(self):
        if self.ws:
            try:
                self.send("Browser.close", timeout=5)
            except Exception:
                pass
            self.ws.close()
            self.ws = None
        if self.proc:
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
            self.proc = None
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def restart(self):
        """The browser closed and started again on the same profile (what it kept stays)."""
        own = self.own_profile
        self.own_profile = False
        self.close()
        self.own_profile = own
        self.events.clear()
        self.start()

    # --- the protocol ------------------------------------------------------------------------
    def _note(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append((params.get("type"), text))
        elif method == "Runtime.exceptionThrown":
            d = params.get("exceptionDetails", {})
            self.console.append(("error", d.get("exception", {}).get("description") or d.get("text", "")))
        elif method == "Log.entryAdded":
            e = params.get("entry", {})
            self.console.append((e.get("level"), e.get("text", "") + " " + e.get("url", "")))
        self.events.append(message)

    def send(self, method, params=None, timeout=60):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params or {}}))
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.ws.settimeout(max(0.1, deadline - time.time()))
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._note(message)
        raise TimeoutError(method)

    def pump(self, seconds):
        """Takes the events of the next `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            self.ws.settimeout(max(0.05, deadline - time.time()))
            try:
                self._note(json.loads(self.ws.recv()))
            except websocket.WebSocketTimeoutException:
                break

    def wait_event(self, method, timeout=30, since=0):
        deadline = time.time() + timeout
        while True:
            for e in self.events[since:]:
                if e.get("method") == method:
                    return e
            if time.time() > deadline:
                raise TimeoutError(method)
            self.pump(0.1)

    def eval(self, expression, await_promise=False, timeout=60):
        r = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                           "awaitPromise": await_promise}, timeout=timeout)
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"]))
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout=30, what=None):
        """Until `expression` (a promise's value when it is one) is true; its value."""
        deadline = time.time() + timeout
        while True:
            value = self.eval(expression, await_promise=True)
            if value:
                return value
            if time.time() > deadline:
                raise TimeoutError(what or expression)
            self.pump(0.1)

    def navigate(self, url):
        since = len(self.events)
        self.send("Page.navigate", {"url": url})
        self.wait_event("Page.loadEventFired", 60, since)

    def reload(self):
        """A reload, once the new page has loaded (never an answer from the page before it)."""
        since = len(self.events)
        self.send("Page.reload", {"ignoreCache": False})
        self.wait_event("Page.loadEventFired", 60, since)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def touch(self, kind, x=None, y=None):
        """One touch event at a CSS pixel of the page: 'touchStart', 'touchMove' or 'touchEnd'."""
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def errors(self):
        return [(level, text) for level, text in self.console if level in ("error", "assert")]
