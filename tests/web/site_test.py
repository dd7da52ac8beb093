"""The game in a real browser: Debian's chromium, headless, on a phone-sized touch screen, against
the site served on 127.0.0.1, driven over the DevTools protocol with touches.

    /usr/bin/python3 tests/web/site_test.py SITE_DIR SAVE.zvk [SCREENSHOT_DIR]

The intro closes; the tutorial's game starts and a swipe walks the prisoner; a reload finds the
intro seen; a file that is no saved game is refused; a saved game is imported and continued; the
keys walk and pause; a hand card is tapped and a move made; a reload continues the same board from the browser's storage; a
storage that cannot be read back is not written over; with the server gone and the network off a
reload still starts the game; a new version of the site is kept whole while the old one plays and
replaces it on the next visit; an export imported into a fresh browser gives the same board; a
full storage fails its sync and says so, and stores again once it has room. The console shows no error. Screenshots go to SCREENSHOT_DIR (default: a temporary folder). Ends with
"N passed, N failed".
"""
import json
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "tools"))
from cdp import Browser  # noqa: E402
from sitegame import Checks, Game, Server, site_copy  # noqa: E402

SITE, SAVE = sys.argv[1], sys.argv[2]
SHOTS = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="zarvik-site-shots-")
os.makedirs(SHOTS, exist_ok=True)


checks = Checks()
check = checks.check


def next_version(marker):
    """A copy of the site as its next version would be: its page and its loader changed (each
    telling its version), the service worker naming their new bytes and a new version."""
    return site_copy(SITE, "zarvik-site-next-", {
        "index.html": lambda text: text.replace("</body>", "<!-- %s -->\n</body>" % marker),
        "boot.js": lambda text: "window.zarvikLoaderVersion = %s;\n" % json.dumps(marker) + text,
    })


def main():
    server = Server(SITE)
    browser = Browser()
    game = Game(browser)
    remembered = {}
    try:
        def first_visit():
            browser.navigate(server.url)
            game.started()
            assert game.dump()["screen"] == "intro", game.dump()["screen"]
            browser.screenshot(os.path.join(SHOTS, "phone-intro.png"))
            assert browser.eval("!!(Module.SDL2 && Module.SDL2.audio)"), "the game opened no sound device"
            game.tap("close-intro")
            game.until(lambda d: d["screen"] == "menu", 10, "the menu")
            browser.screenshot(os.path.join(SHOTS, "phone-menu.png"))
        check("the intro closes on a tap", first_visit)

        def tutorial_walk():
            game.tap("start")
            game.until(lambda d: d["gameStart"], 20, "a game to start")
            before, to = game.walk_once()
            game.until(lambda d: game.player(d) == to, 10, "the prisoner to walk")
            browser.screenshot(os.path.join(SHOTS, "phone-tutorial.png"))
        check("a game starts and a swipe walks the prisoner", tutorial_walk)

        def storage_kept():
            # Asked once the storage first holds the game; the answer is the browser's own.
            browser.wait_for("Module.zarvikStorage.kept !== undefined", 20, "the browser's answer to keeping the storage")
            kept = browser.eval("Module.zarvikStorage.kept")
            granted = browser.eval("navigator.storage.persisted()", await_promise=True)
            assert kept == granted, (kept, granted)
        check("the browser is asked to keep the site's storage", storage_kept)

        def reload_keeps_prefs():
            browser.reload()
            game.started()
            assert game.dump()["screen"] == "menu", "the intro came back: " + game.dump()["screen"]
        check("a reload finds the intro seen (the preferences were stored)", reload_keeps_prefs)

        def second_tab():
            browser.send("Runtime.evaluate", {"expression": "window.zarvikOther = window.open(location.href), 1",
                                              "userGesture": True})
            try:
                status = "window.zarvikOther.document.getElementById('status')"
                browser.wait_for("window.zarvikOther && window.zarvikOther.document && %s && %s.textContent"
                                 ".includes('another tab') && %s.textContent" % (status, status, status), 30,
                                 "the second tab to say the game is open elsewhere")
                assert not browser.eval("!!window.zarvikOther.zarvikFirstFrameAt"), "the second tab plays too"
                # The message wraps inside the screen with a margin, not from edge to edge.
                left, right, width = browser.eval(
                    "(function (w) { var r = w.document.createRange(); r.selectNodeContents(%s);"
                    " var rs = Array.from(r.getClientRects()); return [Math.min.apply(null, rs.map(x => x.left)),"
                    " Math.max.apply(null, rs.map(x => x.right)), w.innerWidth]; })(window.zarvikOther)" % status)
                assert left >= 8 and right <= width - 8, "the message touches the screen's edges: %s" % ((left, right, width),)
            finally:
                browser.eval("window.zarvikOther && window.zarvikOther.close(), 1")
        check("a second tab of the site says the game is open in another one, and plays nothing", second_tab)

        def refuse_bad_file():
            game.tap("SettingsButton")
            bad = os.path.join(SHOTS, "not-a-save.zvk")
            with open(bad, "wb") as f:
                f.write(b"this is not a saved game")
            game.import_file(bad)
            text = game.call("zarvik_label", "SettingsStatus")
            assert text == "NOT A SAVED GAME: NOTHING CHANGED", text
            browser.screenshot(os.path.join(SHOTS, "phone-import-refused.png"))
        check("an imported file that does not read is refused", refuse_bad_file)

        def import_and_continue():
            game.import_file(SAVE)
            text = game.call("zarvik_label", "SettingsStatus")
            assert text == "SAVED GAME IMPORTED: CONTINUE IT", text
            game.tap("CloseSettingsButton")
            game.tap("start")
            d = game.until(lambda d: d["gameStart"] and game.player(d), 20, "the imported game")
            saved = json.load(open(SAVE[:-4] + ".json"))
            assert d["level"] == saved["level"], (d["level"], saved["level"])
            assert d["score"] == saved["points"], (d["score"], saved["points"])
            browser.screenshot(os.path.join(SHOTS, "phone-level.png"))
        check("an imported saved game continues", import_and_continue)

        def keys_play():
            # A desktop browser's keyboard plays as the window's: an arrow aims, Enter walks, Esc pauses.
            d = game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
            me = game.player(d)
            name, to = next((n, (me[0] + dx, me[1] + dy)) for n, dx, dy in
                            (("right", 1, 0), ("left", -1, 0), ("up", 0, 1), ("down", 0, -1))
                            if game.free(d, (me[0] + dx, me[1] + dy)))
            game.key(name)
            game.key("enter")
            game.until(lambda d: game.player(d) == to, 10, "the prisoner to walk on the keys")
            game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
            game.key("esc")
            paused = game.until(lambda d: d["gamePaused"], 10, "Esc to pause")
            # GO ON is the start button, which rests two seconds of the game's own frames after a
            # press (the one that continued this game): counted in frames, as a page on a busy
            # machine draws far fewer than 60 a second.
            game.until(lambda d: d["frame"] >= paused["frame"] + 130, 30, "the start button to rest")
            game.key("esc")
            game.until(lambda d: not d["gamePaused"], 10, "Esc to go on")
        check("the keys play as in the window: an arrow and Enter walk, Esc pauses and goes on", keys_play)

        def card_and_move():
            game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
            d = game.dump()
            slot = next(i for i, c in enumerate(d["hand"]) if c)
            r = game.call("zarvik_slot_point", slot)
            game.tap_at(*game.css(*r))
            game.until(lambda d2: d2["hand"] != d["hand"] or d2["actionCard"] != d["actionCard"], 10,
                       "the tapped card to be selected")
            browser.screenshot(os.path.join(SHOTS, "phone-hand.png"))
            cycles = d["cycle"]
            game.walk_once()
            game.until(lambda d2: d2["cycle"] > cycles and game.may_aim(), 60, "the next turn cycle")
            done = browser.eval("Module.ccall('zarvik_syncs_done','number',[],[])")
            game.b.pump(1.0)
            browser.wait_for("Module.ccall('zarvik_syncs_done','number',[],[]) > %d" % done, 20, "the save to be stored")
            remembered["board"] = game.board()
            browser.screenshot(os.path.join(SHOTS, "phone-board.png"))
        check("a hand card is tapped and a move made", card_and_move)

        def turn_the_phone():
            def fits():
                w, h, r, cw, ch = browser.eval("[innerWidth, innerHeight, devicePixelRatio, "
                                               "document.getElementById('canvas').width, "
                                               "document.getElementById('canvas').height]")
                return abs(cw - w * r) <= 1 and abs(ch - h * r) <= 1
            for (w, h), name in (((browser.height, browser.width), "landscape"), ((browser.width, browser.height), "portrait")):
                browser.send("Emulation.setDeviceMetricsOverride",
                             {"width": w, "height": h, "deviceScaleFactor": browser.scale, "mobile": True})
                browser.wait_for("innerWidth === %d" % w, 10, "the page to turn")
                browser.pump(0.5)
                assert fits(), "the picture is not at the device's pixels after turning to " + name
                # The touches still land where the picture shows the button: PAUSE on its side,
                # the menu's CONTINUE back upright.
                if name == "landscape":
                    # The board in play takes the wide layout's two columns, as the window's does:
                    # its cells larger than the portrait picture letterboxed on its side would show.
                    (x0, _), (x1, _) = game.cell(0, 0), game.cell(1, 0)
                    assert x1 - x0 > 1.1 * 54 * min(w / 540, h / 960), "a portrait strip on its side: %s" % (x1 - x0)
                    browser.screenshot(os.path.join(SHOTS, "phone-landscape-board.png"))
                    game.tap("pause")
                    game.until(lambda d: d["gamePaused"], 10, "a tap on PAUSE")
                    # No QUIT on a page: it would stop the game and leave the page dead.
                    assert game.call("zarvik_button", "sound"), "the pause panel shows no SOUND switch"
                    assert game.call("zarvik_button", "quit") is None, "the pause panel offers QUIT in a browser"
                    browser.pump(1.0)
                    browser.screenshot(os.path.join(SHOTS, "phone-landscape.png"))
                else:
                    game.tap("start")
                    game.until(lambda d: not d["gamePaused"], 10, "a tap on CONTINUE")
        check("turning the phone fits the picture again, and taps still land", turn_the_phone)

        def hidden_tab():
            game.until(lambda d: game.may_aim(), 30, "the prisoner's turn")
            other = browser.send("Target.createTarget", {"url": "about:blank"})
            try:
                browser.wait_for("document.hidden", 10, "the tab to be hidden")
                browser.pump(0.3)
                frame = game.dump()["frame"]
                browser.pump(1.0)
                assert game.dump()["frame"] == frame, "frames ran in a hidden tab"
                assert browser.eval("Module.SDL2.audioContext.state") != "running", "sound plays in a hidden tab"
            finally:
                browser.send("Target.closeTarget", {"targetId": other["targetId"]})
            browser.wait_for("!document.hidden", 10, "the tab to be shown")
            game.until(lambda d: d["gamePaused"], 10, "the game to be paused")
        check("a hidden tab runs no frame, plays no sound and pauses the game", hidden_tab)

        def reload_continues():
            browser.reload()
            game.started()
            game.tap("start")
            d = game.until(lambda d: d["gameStart"] and game.player(d), 20, "the continued game")
            game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
            assert game.board() == remembered["board"], (game.board(), remembered["board"])
        check("a reload continues the same board from the browser's storage", reload_continues)

        def unreadable_storage():
            # The browser's storage fails once, as the page reads the data directory back: the game
            # plays on and says its progress cannot be kept, and writes nothing over what is stored.
            fails_once = ("(function () { var open = indexedDB.open.bind(indexedDB), failed = false;"
                          " indexedDB.open = function (name, version) {"
                          " if (!failed) { failed = true; throw new Error('the storage is busy (test)'); }"
                          " return open(name, version); }; })();")
            script = browser.send("Page.addScriptToEvaluateOnNewDocument", {"source": fails_once})["identifier"]
            try:
                browser.reload()
                game.started()
                d = game.until(lambda d: d.get("notice"), 10, "a notice that progress cannot be kept")
                assert "Progress cannot be saved" in d["notice"], d["notice"]
                game.b.pump(2.0)  # time for the storage to be written, were it written
            finally:
                browser.send("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
            browser.reload()
            game.started()
            assert game.dump()["screen"] == "menu", "the preferences were lost: " + game.dump()["screen"]
            game.tap("start")
            game.until(lambda d: d["gameStart"] and game.player(d), 20, "the continued game")
            game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
            assert game.board() == remembered["board"], "the stored game was lost"
        check("a storage that cannot be read back is left as it is", unreadable_storage)

        def offline_reload():
            server.stop()
            browser.send("Network.emulateNetworkConditions",
                         {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            browser.eval("delete window.zarvikFirstFrameAt")
            browser.reload()
            game.started()
            game.tap("start")
            game.until(lambda d: d["gameStart"] and game.player(d), 20, "the game offline")
            game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
            assert game.board() == remembered["board"]
            browser.send("Network.emulateNetworkConditions",
                         {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        check("with no network a reload still starts the game", offline_reload)

        def new_version():
            marker = "zarvik-next-version"
            folder, version = next_version(marker)
            newer = Server(folder, server.port)
            try:
                page_is_new = "document.body.innerHTML.includes(%s)" % json.dumps(marker)
                loader_is_new = "window.zarvikLoaderVersion === %s" % json.dumps(marker)

                def visit():
                    browser.eval("delete window.zarvikFirstFrameAt")
                    browser.reload()
                    game.started()
                    new_page, new_loader = browser.eval(page_is_new), browser.eval(loader_is_new)
                    assert new_page == new_loader, "a page of one version with a loader of another"
                    return new_page
                # The visit that finds the new version may take it (when the browser found it
                # before the page began) or keep it for the next; the next one has it.
                if not visit():
                    browser.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))", 30,
                                     "the new version to be kept")
                    assert visit(), "the next visit still shows the old version"
                kept = browser.eval("caches.keys()", await_promise=True)
                assert kept == ["zarvik-" + version], kept
                game.tap("start")
                game.until(lambda d: d["gameStart"] and game.player(d), 20, "the game after the update")
                game.until(lambda d: game.may_aim(), 60, "the prisoner's turn")
                assert game.board() == remembered["board"], "the update lost the saved game"
            finally:
                newer.stop()
                shutil.rmtree(folder, ignore_errors=True)
        check("a new version of the site replaces the old one on the next visit, whole", new_version)

        def export_then_import():
            downloads = tempfile.mkdtemp(prefix="zarvik-downloads-")
            browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
            browser.reload()
            game.started()
            game.tap("SettingsButton")
            game.tap("ExportButton")
            path = os.path.join(downloads, "SavedGameboard.zvk")
            deadline = time.time() + 20
            while not os.path.exists(path) and time.time() < deadline:
                browser.pump(0.2)
            assert os.path.exists(path), "no download"
            # Another browser, another phone: the file brings the same board.
            other = Browser()
            try:
                other_server = Server(SITE)
                try:
                    g2 = Game(other)
                    g2.import_on_first_visit(other_server.url, path)
                    g2.tap("CloseSettingsButton")
                    g2.tap("start")
                    g2.until(lambda d: d["gameStart"] and g2.player(d), 20, "the imported game")
                    g2.until(lambda d: g2.may_aim(), 60, "the prisoner's turn")
                    assert g2.board() == remembered["board"], (g2.board(), remembered["board"])
                    bad = other.errors()
                    assert not bad, bad
                finally:
                    other_server.stop()
            finally:
                other.close()
        check("an exported game imported elsewhere gives the same board", export_then_import)

        def damaged_storage():
            read = "Module.FS.readFile(%s)"
            browser.eval("delete window.zarvikFirstFrameAt")
            browser.reload()
            game.started()
            assert browser.eval("Module.FS.analyzePath('/data/SavedGameboard.zvk.bak').exists"), "no backup kept"
            backup = browser.eval("Array.from(%s)" % (read % "'/data/SavedGameboard.zvk.bak'"))
            done = browser.eval("Module.ccall('zarvik_syncs_done','number',[],[])")
            browser.eval("Module.FS.writeFile('/data/SavedGameboard.zvk', 'damaged by the test')")
            browser.wait_for("Module.ccall('zarvik_syncs_done','number',[],[]) > %d" % done, 20, "the damage stored")
            browser.eval("delete window.zarvikFirstFrameAt")
            browser.reload()
            game.started()
            game.tap("start")
            d = game.until(lambda d: d["gameStart"] and game.player(d), 20, "the game from the backup")
            assert any("continuing from SavedGameboard.zvk.bak" in line for line in d["log"]), d["log"][-5:]
            kept = browser.eval("new TextDecoder().decode(%s)" % (read % "'/data/SavedGameboard.zvk.bad'"))
            assert kept == "damaged by the test", "the damaged bytes were not kept aside"
            assert browser.eval("Array.from(%s)" % (read % "'/data/SavedGameboard.zvk.bak'")) == backup
        check("a damaged save in the browser's storage falls back to its backup, kept aside", damaged_storage)

        def full_storage():
            # Another browser whose storage for the site has room for what it holds and hardly a
            # byte more (the quota set before the page opens, as a full phone has it): the next
            # turn's save cannot be stored. The sync ends as a failure, the player is told as of a
            # failed write on a disk, and once there is room again the game is stored once more.
            other = Browser()
            other_server = Server(SITE)
            try:
                g2 = Game(other)
                g2.import_on_first_visit(other_server.url, SAVE)
                other.pump(1.0)
                origin = other.eval("location.origin")
                usage = other.eval("navigator.storage.estimate().then(e => e.usage)", await_promise=True)
                other.restart()
                g2 = Game(other)
                other.send("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": usage + 512})
                other.navigate(other_server.url)
                g2.started()
                g2.tap("start")
                d = g2.until(lambda d: d["gameStart"] and g2.player(d), 20, "the imported game")
                syncs = "Module.ccall('zarvik_syncs_done','number',[],[])"
                g2.walk_once()
                g2.until(lambda d2: d2["cycle"] > d["cycle"] and g2.may_aim(), 60, "the next turn cycle")
                d = g2.until(lambda d: d.get("notice"), 20, "a notice that the storage is full")
                assert d["notice"] == ("Progress cannot be saved in this browser: the browser's storage for the site"
                                       " is full. Play goes on."), d["notice"]
                other.screenshot(os.path.join(SHOTS, "phone-storage-full.png"))
                # Tried again a few seconds later, and failing again: nothing counts as stored.
                done = other.eval(syncs)
                started = other.eval("Module.zarvikStorage.started")
                other.pump(4.0)
                assert other.eval("Module.zarvikStorage.started") > started, "the failed sync was not tried again"
                assert other.eval(syncs) == done, "a sync counted as stored in a full storage"
                other.send("Storage.overrideQuotaForOrigin", {"origin": origin})
                other.wait_for("%s > %d" % (syncs, done), 30, "the game to be stored once there is room")
                bad = other.errors()
                assert not bad, bad
            finally:
                other.close()
                other_server.stop()
        check("a full storage fails its sync, says so, and stores again once it has room", full_storage)

        def no_console_error():
            bad = browser.errors()
            assert not bad, bad
        check("the console shows no error", no_console_error)
    finally:
        browser.close()
        try:
            server.stop()
        except Exception:
            pass
    print("screenshots in", SHOTS)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
