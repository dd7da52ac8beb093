"""The site as its tests and benchmarks drive it: served on a loopback port, and the page's game
(its JSON dump, its buttons, touches at its logical 540 x 960 screen) in a browser of cdp.py."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import traceback

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "serve.py")


class Server:
    """The site on a loopback port (a free one unless given)."""

    def __init__(self, site, port=0):
        self.proc = subprocess.Popen([sys.executable, SERVER, site, str(port)], stdout=subprocess.PIPE, text=True)
        self.url = self.proc.stdout.readline().strip()
        self.port = int(self.url.rsplit(":", 1)[1].strip("/"))

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


class Game:
    """The page's game: its dump, its buttons, touches at its logical 540 x 960 screen."""

    def __init__(self, browser):
        self.b = browser

    def started(self, timeout=60):
        self.b.wait_for("window.zarvikFirstFrameAt", timeout, "the first frame")
        self.b.pump(0.3)

    def dump(self):
        return json.loads(self.b.eval("Module.UTF8ToString(Module._zarvik_dump())"))

    def call(self, name, *args):
        types = json.dumps(["string" if isinstance(a, str) else "number" for a in args])
        return json.loads(self.b.eval("Module.UTF8ToString(Module.ccall(%s, 'number', %s, %s))"
                                      % (json.dumps(name), types, json.dumps(list(args)))))

    def css(self, lx, ly):
        """Where the page shows a point of the logical screen, as the game laid it out last."""
        p = self.call("zarvik_page_point", float(lx), float(ly))
        assert p, "the page shows no point (%s, %s)" % (lx, ly)
        return p[0], p[1]

    def cell(self, x, y):
        return self.css(*self.call("zarvik_screen_point", float(x), float(y)))

    def tap_at(self, x, y):
        self.b.touch("touchStart", x, y)
        self.b.pump(0.1)
        self.b.touch("touchEnd")
        self.b.pump(0.25)

    def tap(self, button):
        r = self.call("zarvik_button", button)
        assert r, "no button " + button
        self.tap_at(*self.css(r[0] + r[2] / 2, r[1] + r[3] / 2))

    # DevTools' names and Windows key codes of the keys the game plays with.
    KEYS = {"up": ("ArrowUp", 38), "down": ("ArrowDown", 40), "left": ("ArrowLeft", 37), "right": ("ArrowRight", 39),
            "enter": ("Enter", 13), "esc": ("Escape", 27)}

    def key(self, name):
        """One press of a key of a computer's keyboard, and its release."""
        key, code = self.KEYS[name]
        for kind in ("rawKeyDown", "keyUp"):
            self.b.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": key,
                                                   "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code})
            self.b.pump(0.1)

    def swipe(self, start, end, steps=6):
        (x0, y0), (x1, y1) = self.cell(*start), self.cell(*end)
        self.b.touch("touchStart", x0, y0)
        self.b.pump(0.1)
        for i in range(1, steps + 1):
            self.b.touch("touchMove", x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps)
            self.b.pump(0.05)
        self.b.pump(0.1)
        self.b.touch("touchEnd")
        self.b.pump(0.2)

    def until(self, condition, timeout=30, what="the game"):
        deadline = time.time() + timeout
        while True:
            d = self.dump()
            if condition(d):
                return d
            if time.time() > deadline:
                raise AssertionError("timed out waiting for %s; screen %s, paused %s, active %s, turn %s"
                                     % (what, d.get("screen"), d.get("gamePaused"), d.get("activeCharacter"),
                                        d.get("turnIndex")))
            self.b.pump(0.2)

    def player(self, d=None):
        d = d or self.dump()
        return next(((o["x"], o["y"]) for o in d["objects"] if o["kind"] == "player"), None)

    def board(self, d=None):
        """What a continue must bring back: the level, the prisoner's state, every object's cell, the hand."""
        d = d or self.dump()
        return {"level": d["level"], "score": d["score"], "lifes": d["lifes"], "stamina": d["stamina"],
                "hand": d["hand"], "actionCard": d["actionCard"],
                "objects": sorted((o["kind"], o["x"], o["y"]) for o in d["objects"])}

    def import_file(self, path):
        """IMPORT in the open settings panel, the file chooser answered with `path`."""
        self.b.send("Page.setInterceptFileChooserDialog", {"enabled": True})
        since = len(self.b.events)
        self.tap("ImportButton")
        chooser = self.b.wait_event("Page.fileChooserOpened", 10, since)["params"]
        self.b.send("DOM.setFileInputFiles", {"files": [os.path.abspath(path)],
                                              "backendNodeId": chooser["backendNodeId"]})
        self.b.pump(0.5)

    def import_on_first_visit(self, url, path):
        """A first visit of a browser: the intro closed, then IMPORT of `path` in the settings panel."""
        self.b.navigate(url)
        self.started()
        self.tap("close-intro")
        self.until(lambda d: d["screen"] == "menu", 10, "the menu")
        self.tap("SettingsButton")
        self.import_file(path)

    def free(self, d, cell):
        x, y = cell
        if not (0 <= x <= 9 and 0 <= y <= 9):
            return False
        return not any(o["x"] == x and o["y"] == y and o["tag"] in ("_Wall", "_Enemy", "_Allied")
                       for o in d["objects"])

    def walk_once(self):
        """One step of the prisoner to a free neighbouring cell."""
        d = self.until(lambda d: d.get("screen") in ("board", "tutorial") and self.player(d) and self.may_aim(),
                       60, "the prisoner's turn")
        me = self.player(d)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            to = (me[0] + dx, me[1] + dy)
            if self.free(d, to):
                self.swipe(me, to)
                return me, to
        raise AssertionError("the prisoner is closed in at %s" % (me,))

    def may_aim(self):
        return self.b.eval("Module.ccall('zarvik_may_aim', 'number', [], [])") == 1


class Checks:
    """A test's steps, each run whatever became of the one before, and the count at the end."""

    def __init__(self):
        self.results = []

    def check(self, name, fn):
        try:
            fn()
            self.results.append((name, None))
            print("ok:", name, flush=True)
        except Exception as e:  # a failed step is reported and the next runs
            self.results.append((name, e))
            print("FAILED:", name, "-", e, flush=True)
            traceback.print_exc()

    def summary(self):
        """Prints "N passed, N failed" and answers the exit status."""
        failed = sum(1 for _, e in self.results if e)
        print("%d passed, %d failed" % (len(self.results) - failed, failed))
        return 1 if failed else 0


def site_copy(site, prefix, edits):
    """A copy of the site with some of its files changed, as a build would make it: `edits` maps a
    file's name to a function of its text; the service worker names their new bytes and so a
    version of its own. Answers the folder and that version."""
    folder = tempfile.mkdtemp(prefix=prefix)
    shutil.rmtree(folder)
    shutil.copytree(site, folder)
    for name, edit in edits.items():
        path = os.path.join(folder, name)
        text = edit(open(path).read())
        open(path, "w").write(text)
    worker = os.path.join(folder, "sw.js")
    text = open(worker).read()
    for name in edits:
        sha = hashlib.sha256(open(os.path.join(folder, name), "rb").read()).hexdigest()
        text = re.sub(r"'%s': '[0-9a-f]+'" % re.escape(name), "'%s': '%s'" % (name, sha), text)
    version = hashlib.sha256(text.encode()).hexdigest()[:16]
    text = re.sub(r"const VERSION = '[0-9a-f]+'", "const VERSION = '%s'" % version, text)
    open(worker, "w").write(text)
    return folder, version
