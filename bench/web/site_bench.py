"""The web build's figures (bench/web/README.md says what each one means and its target):

    /usr/bin/python3 bench/web/site_bench.py [BUILD_DIR] [RUNS]

BUILD_DIR is the web build tree (build/web); the desktop's build/release is used for the native
step figures. Prints one line per figure and, last, all of them as one JSON object.

- the site's download: every file a first visit fetches, raw and gzip-compressed (level 9, what
  a static host sends), target 1 MB compressed or less;
- load to first frame in headless chromium, from the navigation's start to the game's first
  shown frame: a first visit (a new profile: nothing cached) and a return (the service worker
  serves the kept site), the median of RUNS each, target 0.8 s or less for a first visit;
- a crowded board's frame in the browser: a level-11 saved game dense with hazards imported and
  continued, every frame drawn, the game's own time per shown frame (its game frames and its
  drawing calls, WebGL on software rendering);
- the page's memory once that board plays: the JavaScript heap and the WebAssembly memory;
- the step benchmark (a crowded board's game frame, two whole bot games) in WebAssembly under
  Node and natively, target a bot game in WebAssembly no more than 2 times native.
"""
import gzip
import json
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "web", "tools"))
from cdp import Browser  # noqa: E402
from sitegame import Game, Server  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "web"))
RUNS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
SITE = os.path.join(BUILD, "site")
CROWDED = os.path.join(ROOT, "tests", "data", "saves", "hazards-dense.zvk")


def download_size():
    files = ["index.html", "boot.js", "manifest.webmanifest", "sw.js", "zarvik.js", "zarvik.wasm", "zarvik.data",
             "icon-192.png"]
    raw = packed = 0
    each = {}
    for f in files:
        data = open(os.path.join(SITE, f), "rb").read()
        z = len(gzip.compress(data, 9))
        raw += len(data)
        packed += z
        each[f] = {"bytes": len(data), "gzip": z}
    return {"bytes": raw, "gzip": packed, "files": each}


def first_frame(browser):
    browser.wait_for("window.zarvikFirstFrameAt", 60, "the first frame")
    return browser.eval("window.zarvikFirstFrameAt")


def load_times(url):
    first, again = [], []
    for _ in range(RUNS):
        b = Browser()
        try:
            b.navigate(url)
            first.append(first_frame(b))
            b.wait_for("!!navigator.serviceWorker.controller", 30, "the service worker")
            b.reload()
            again.append(first_frame(b))
        finally:
            b.close()
    return {"firstVisitMs": statistics.median(first), "returnVisitMs": statistics.median(again),
            "firstVisitRunsMs": first, "returnVisitRunsMs": again}


def crowded_board(url):
    b = Browser()
    g = Game(b)
    try:
        b.navigate(url)
        g.started()
        g.tap("close-intro")
        g.until(lambda d: d["screen"] == "menu", 10, "the menu")
        g.tap("SettingsButton")
        g.import_file(CROWDED)
        g.tap("CloseSettingsButton")
        g.tap("start")
        g.until(lambda d: d["gameStart"] and g.player(d), 30, "the crowded game")
        b.pump(2.0)
        objects = len(g.dump()["objects"])
        g.call("zarvik_frame_times", 1)  # from now on every frame is drawn
        b.pump(5.0)
        drawn = g.call("zarvik_frame_times", 0)
        b.pump(3.0)
        as_played = g.call("zarvik_frame_times", 0)
        b.send("Performance.enable")
        metrics = {m["name"]: m["value"] for m in b.send("Performance.getMetrics")["metrics"]}
        memory = {"jsHeapUsedBytes": metrics.get("JSHeapUsedSize"), "jsHeapTotalBytes": metrics.get("JSHeapTotalSize"),
                  "wasmMemoryBytes": b.eval("Module.HEAP8.length")}
        return {"objects": objects, "everyFrameDrawn": drawn, "asPlayed": as_played}, memory
    finally:
        b.close()


def step_bench():
    out = {}
    wasm = os.path.join(BUILD, "bench", "web", "zarvik_step_bench.js")
    native = os.path.join(ROOT, "build", "release", "bench", "web", "zarvik_step_bench")
    if os.path.exists(wasm):
        r = subprocess.run(["node", "--no-experimental-fetch", wasm, "3"], capture_output=True, text=True, check=True)
        out["wasm"] = json.loads(r.stdout.strip().splitlines()[-1])
    if os.path.exists(native):
        r = subprocess.run([native, "3"], capture_output=True, text=True, check=True)
        out["native"] = json.loads(r.stdout.strip().splitlines()[-1])
    return out


def main():
    results = {"download": download_size()}
    d = results["download"]
    print("download: %.2f MB raw, %.2f MB gzip (target 1 MB or less)" % (d["bytes"] / 1e6, d["gzip"] / 1e6), flush=True)
    server = Server(SITE)
    url = server.url
    try:
        results["load"] = load_times(url)
        ld = results["load"]
        print("load to first frame: first visit %.0f ms, return visit %.0f ms (median of %d; target 800 ms or less for a first visit)"
              % (ld["firstVisitMs"], ld["returnVisitMs"], RUNS), flush=True)
        results["crowdedBoard"], results["memory"] = crowded_board(url)
        c = results["crowdedBoard"]
        print("crowded board (%d objects), every frame drawn: mean %.2f ms, p95 %.2f ms a shown frame; as played: "
              "mean %.2f ms" % (c["objects"], c["everyFrameDrawn"]["meanMs"], c["everyFrameDrawn"]["p95Ms"],
                                c["asPlayed"]["meanMs"]), flush=True)
        m = results["memory"]
        print("page memory: JS heap %.1f MB used of %.1f MB, WebAssembly memory %.1f MB"
              % (m["jsHeapUsedBytes"] / 1e6, m["jsHeapTotalBytes"] / 1e6, m["wasmMemoryBytes"] / 1e6), flush=True)
    finally:
        server.stop()
    results["step"] = step_bench()
    for build, r in results["step"].items():
        print("%s: crowded board's game frame %.2f us; bot games %s" % (
            build, r["crowdedFrameUs"], ", ".join("seed %d %.0f ms (%d frames)" % (g["seed"], g["ms"], g["frames"])
                                                  for g in r["botGames"])), flush=True)
    if "wasm" in results["step"] and "native" in results["step"]:
        native = {g["seed"]: g["ms"] for g in results["step"]["native"]["botGames"]}
        print("bot games in WebAssembly against native: %s (target 2 times or less)" % ", ".join(
            "seed %d %.2f times" % (g["seed"], g["ms"] / native[g["seed"]])
            for g in results["step"]["wasm"]["botGames"] if native.get(g["seed"])), flush=True)
    print(json.dumps(results))


if __name__ == "__main__":
    started = time.time()
    main()
    print("took %.0f s" % (time.time() - started), file=sys.stderr)
