"""The site's game on the real games service, in headless chromium: the server on a free loopback
port (its CORS open to the site's origin alone), the site served as built for it (the page naming
the server, its service worker naming that page), then, driven with touches:

    /usr/bin/python3 tests/web/service_test.py SITE_DIR ZARVIK_SERVER [SCREENSHOT_DIR]

the game signs in by itself; a ranked DAILY is played to its game over (walking the prisoner's
stamina out), its recording goes to the server, is verified, and the panel says where it stands
today; RECORDS' TODAY tab lists it; WATCH plays a run in the page and LEAVE comes back; with the
server gone, RECORDS says it is offline and shows the player's own records. The console shows no
error. Ends with "N passed, N failed".
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "tools"))
from cdp import Browser  # noqa: E402
from sitegame import Checks, Game, Server, site_copy  # noqa: E402

SITE, SERVER = sys.argv[1], sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="zarvik-service-shots-")
os.makedirs(SHOTS, exist_ok=True)
checks = Checks()
check = checks.check


def site_for(service):
    """A copy of the site as its build makes it for `service`: the page naming it."""
    return site_copy(SITE, "zarvik-site-service-", {"index.html": lambda text: re.sub(
        r'(<meta name="zarvik-games-service" content=")[^"]*(">)', r"\g<1>%s\g<2>" % service, text)})[0]


class GamesServer:
    """zarvik-server on a free loopback port, taking calls from the site's origin only."""

    def __init__(self, origin):
        self.dir = tempfile.mkdtemp(prefix="zarvik-service-server-")
        self.log = open(os.path.join(self.dir, "server.log"), "w")
        # A secret of the test's own, so that a date's seed (its board) is the same at every run.
        secret = os.path.join(self.dir, "secret")
        with open(secret, "w") as f:
            f.write("zarvik's browser test: the day's seed is this secret's" + "." * 16)
        self.proc = subprocess.Popen([SERVER, "--port", "0", "--data-dir", os.path.join(self.dir, "data"),
                                      "--workers", "2", "--origin", origin, "--secret-file", secret],
                                     stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"http://127\.0\.0\.1:\d+", line)
        if not m:
            raise RuntimeError("zarvik-server did not start: " + line)
        self.url = m.group(0)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=30)
        self.log.close()

    def verified(self):
        return open(os.path.join(self.dir, "server.log")).read().count(" verified:")


def label(game, name):
    return game.call("zarvik_label", name)


def tap_when(game, button, timeout=15):
    """Taps a button once it shows (a panel sliding in, a tab coming)."""
    deadline = time.time() + timeout
    while not game.call("zarvik_button", button):
        if time.time() > deadline:
            raise AssertionError("no button " + button)
        game.b.pump(0.2)
    game.b.pump(0.3)
    game.tap(button)


def drain_stamina(game):
    """Walks the prisoner as far as he can each turn until the run is over: every cell costs a
    point of his stamina, and the enemies meanwhile have their turns. A walk that did not start
    (something in the way the dump does not show) is tried the next way round."""
    deadline = time.time() + 400
    while time.time() < deadline:
        d = game.until(lambda d: d["screen"] == "gameOver" or (game.player(d) and game.may_aim()), 120,
                       "the prisoner's turn or the game over")
        if d["screen"] == "gameOver":
            return d
        me = game.player(d)
        ways = []
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = 0
            while game.free(d, (me[0] + dx * (n + 1), me[1] + dy * (n + 1))) and n < 9:
                n += 1
            if n:
                ways.append((n, (me[0] + dx * n, me[1] + dy * n)))
        moved = False
        for n, to in sorted(ways, reverse=True):
            cycle = d.get("cycle")
            game.swipe(me, to, steps=3 * n)
            game.b.pump(0.5)
            after = game.dump()
            if game.player(after) != me or after["screen"] == "gameOver" or after.get("cycle") != cycle:
                moved = True
                break
        if not moved:
            game.b.pump(1.0)  # closed in, or nothing to do: the game over comes by itself
        print("  level %s cycle %s stamina %s lifes %s at %s: %s" % (d.get("level"), d.get("cycle"),
              d.get("stamina"), d.get("lifes"), me, "walked" if moved else "stayed"), flush=True)
    raise AssertionError("the run did not end")


def main():
    site_server = None
    games = None
    browser = None
    try:
        # The site's origin first: the games service answers only it.
        placeholder = Server(SITE)
        origin = placeholder.url.rstrip("/")
        port = placeholder.port
        placeholder.stop()
        games = GamesServer(origin)
        site_server = Server(site_for(games.url), port)
        browser = Browser()
        game = Game(browser)

        def signs_in():
            browser.navigate(site_server.url)
            game.started()
            game.tap("close-intro")
            game.until(lambda d: d.get("gamesService", {}).get("link") == "online", 30, "the sign-in")
        check("the game signs in by itself", signs_in)

        def ranked_daily():
            # A newcomer's first game is the tutorial's: SKIP (asked, YES) and a reload bring the menu.
            game.tap("start")
            game.until(lambda d: d["gameStart"], 20, "the tutorial to start")
            game.tap("skip-tutorial")
            game.tap("yes")
            game.until(lambda d: d["level"] == 1, 30, "level 1")
            # The finished tutorial must be in the browser's storage before the reload: the page
            # stores between frames, and on a slow machine a reload came first, so the day's run
            # began with the tutorial again (level 0, where stamina never runs out).
            browser.wait_for("!Module.zarvikStorage.running && !Module.zarvikStorage.wanted"
                             " && Module.zarvikStorage.signature() === Module.zarvikStorage.synced", 30,
                             "the browser's storage to hold the finished tutorial")
            browser.reload()
            game.started()
            game.tap("daily")
            if game.call("zarvik_button", "yes"):
                game.tap("yes")  # START A NEW GAME? The saved run will be lost.
            d = game.until(lambda d: d["gameStart"] and d.get("dailyRun"), 30, "the day's ranked run")
            assert d["level"] >= 1, "the day's run began with the tutorial: level %s" % d["level"]
            assert "notice" not in d or "NOT RANKED" not in json.dumps(d["notice"]), d.get("notice")
            drain_stamina(game)
            game.until(lambda d: (label(game, "GameOverVerdict") or "").startswith("VERIFIED"), 120,
                       "the verdict on the game-over panel: " + str(label(game, "GameOverVerdict")))
            text = label(game, "GameOverVerdict")
            assert "TODAY" in text and "1ST" in text, text
            browser.screenshot(os.path.join(SHOTS, "phone-verified.png"))
        check("a ranked daily is played, sent, verified, and said on the game-over panel", ranked_daily)

        def todays_board():
            tap_when(game, "main-menu")
            game.until(lambda d: d["screen"] == "menu", 10, "the menu")
            game.b.pump(1.0)  # the menu slides in
            tap_when(game, "records")
            tap_when(game, "records-today")
            d = game.until(lambda d: d.get("gamesService", {}).get("board", {}).get("state") == "ready", 30,
                           "today's board")
            assert d["gamesService"]["board"]["top"] == 1 and d["gamesService"]["board"]["rank"] == 1, d["gamesService"]
            assert (label(game, "RecordsRowText0") or "").startswith("1.  PRISONER-"), label(game, "RecordsRowText0")
            browser.screenshot(os.path.join(SHOTS, "phone-today.png"))
        check("RECORDS' TODAY lists the run, the player first", todays_board)

        def watch():
            tap_when(game, "WatchButton")
            browser.wait_for("Module.ccall('zarvik_watching', 'number', [], []) == 1", 30, "the run to play")
            browser.pump(1.5)
            browser.screenshot(os.path.join(SHOTS, "phone-watch.png"))
            game.tap_at(*game.css(465, 116))  # the bar's LEAVE
            browser.wait_for("Module.ccall('zarvik_watching', 'number', [], []) == 0", 10, "LEAVE")
            d = game.dump()
            assert d["screen"] == "records", d["screen"]  # back where WATCH was tapped
        check("WATCH plays the run in the page and LEAVE comes back", watch)

        def offline_records():
            games.stop()
            tap_when(game, "records-all-time")
            game.until(lambda d: label(game, "RecordsWorldStatus") == "OFFLINE: SHOWING YOUR OWN RECORDS", 60,
                       "the offline board: " + str(label(game, "RecordsWorldStatus")))
            assert (label(game, "RecordsBest") or "").startswith("BEST SCORE"), label(game, "RecordsBest")
            browser.screenshot(os.path.join(SHOTS, "phone-offline.png"))
        check("offline, RECORDS says so and shows the player's own records", offline_records)

        def no_errors():
            # The browser's own word for each request to the server stopped above is no error of the game's.
            errors = [e for e in browser.errors() if not (games.url in str(e) and "ERR_CONNECTION_REFUSED" in str(e))]
            assert not errors, errors
        check("the console shows no error", no_errors)
    finally:
        if browser:
            browser.close()
        if site_server:
            site_server.stop()
        if games:
            games.stop()
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
