#!/usr/bin/python3
"""The browser build in a real browser, as a phone shows it: headless Chromium (WebGL 2 on
SwiftShader) at 390 x 844 CSS pixels and a pixel ratio of 3, driven by touch over the DevTools
protocol. Each case loads the page from a local server; screenshots go to OUT (default
build-web/test-artefacts/).

Usage: browser_test.py [BIN_DIR [OUT]]   (BIN_DIR: the web build's bin/, with index.html)
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import traceback
from functools import partial
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BIN = os.path.join(ROOT, "build-web", "game", "bin")
OUT = os.path.join(ROOT, "build-web", "test-artefacts")
NATIVE = os.path.join(ROOT, "build", "bin", "snakehide")

# Where the start screen's controls are, in fractions of a 390 x 844 viewport.
PLAY = (0.5, 0.795)
PLAY_GREEN = (0.35, 0.795)  # beside the white triangle
TIMER_BOX = (0.32, 0.115, 0.68, 0.165)
SKIN = (0.12, 0.87)
GEAR = (0.93, 0.135)
# What the page tells of the run (shell.html), safe to ask while it loads.
EXIT = "window.Module && Module.snakehide.exit"
SYNCED = "window.Module ? Module.snakehide.savesSynced : 0"
SYNC_BUSY = "window.Module ? Module.snakehide.syncBusy() : true"


class Quiet(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve():
    server = ThreadingHTTPServer(("127.0.0.1", 0), partial(Quiet, directory=BIN))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def events(browser):
    """The game's event log, as it wrote it to the console (--events -)."""
    out = []
    for level, text, _ in browser.console:
        if level == "log" and text.startswith("{"):
            try:
                out.append(json.loads(text))
            except ValueError:
                pass
    return out


def find(browser, type_, **fields):
    return [e for e in events(browser) if e.get("type") == type_ and all(e.get(k) == v for k, v in fields.items())]


def errors(browser):
    return [f"{level}: {text}" for level, text, _ in browser.console if level in ("error", "exception", "assert")]


def assert_quiet(browser):
    found = errors(browser)
    assert not found, "the console has errors: " + "; ".join(found[:5])


def is_green(px):
    r, g, b = px
    return g > r + 40 and g > b + 40


def differs(a, b, box):
    w, h = a.size
    crop = (int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h))
    pa, pb = a.crop(crop).tobytes(), b.crop(crop).tobytes()
    return sum(1 for x, y in zip(pa, pb) if abs(x - y) > 24) > 30


class Session:
    """One browser (one profile: one IndexedDB) and the local server, for a group of cases."""

    def __init__(self, name, ratio=3):
        self.server = serve()
        self.base = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        self.browser = Browser(os.path.join(OUT, f"chromium-{name}.log"), ratio=ratio)

    def load(self, args=""):
        """Loads the page with a command line; returns the seconds to the level's first frame."""
        b = self.browser
        b.console.clear()
        b.navigate(self.base + ("?args=" + args.replace(" ", "+") if args else ""))
        return b

    def close(self):
        self.browser.close()
        self.server.shutdown()


def wait_event(b, what, type_, timeout=60, **fields):
    return b.wait_for(what, lambda: find(b, type_, **fields), timeout)


def first_frame_seconds(b, timeout=60):
    """From the page's start to the level scene's first drawn frame (the game's own line)."""
    line = b.wait_for("the level's first frame",
                      lambda: next((c for c in b.console if "first drawn" in c[1] and "scene level" in c[1]), None),
                      timeout)
    origin = b.evaluate("performance.timeOrigin")
    return (line[2] - origin) / 1000.0


RESULTS = []


def case(fn):
    RESULTS.append(fn)
    return fn


@case
def play_by_touch(s):
    """The start screen drawn, Play tapped, the countdown running, the player steered by a drag
    to the table, and the round to its result."""
    b = s.load("--events - --verbose --seed 3")
    first_frame_seconds(b)
    wait_event(b, "the start screen's hint", "hint", op="show", name="EatThem")
    b.pump(1.0)
    start = b.screenshot(os.path.join(OUT, "web-start.png"))
    assert start.size == (390 * 3, 844 * 3), f"the canvas is not the phone's screen at ratio 3: {start.size}"
    assert is_green(start.getpixel((int(PLAY_GREEN[0] * start.width), int(PLAY_GREEN[1] * start.height)))), "no Play button drawn"
    colours = len(set(start.resize((60, 130)).getdata()))
    assert colours > 200, f"the start screen is nearly blank ({colours} colours)"
    assert not find(b, "match"), "the match started before Play"

    # The browser holds the sound until the page is first touched; the tap on Play starts it.
    # (Headless Chromium lets it run from the start; a phone's browser does not.)
    audio = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
    b.tap(*PLAY)
    wait_event(b, "the match start after the tap on Play", "match", op="start")
    b.wait_for("the sound started by the first touch", lambda: b.evaluate(audio) == "running", 5)
    assert len(find(b, "ui", op="click", object="m_Btn_Play")) == 1, "one tap was not one click"
    first = b.screenshot(os.path.join(OUT, "web-play-0.png"))
    b.pump(1.5)
    later = b.screenshot(os.path.join(OUT, "web-play.png"))
    assert differs(first, later, TIMER_BOX), "the countdown did not move"

    # The table stands far above the player: only a drag up walks the child to it, where it
    # starts charging.
    assert not find(b, "bus", name="ChargeState"), "the player reached the table untouched"
    b.drag((0.5, 0.75), (0.5, 0.62), 0.5, hold=2.0)
    charges = find(b, "bus", name="ChargeState")
    assert charges and charges[0]["args"][1] is True, "the drag did not take the player to the table"

    # The page runs on the browser's clock, so whether the drag's charge ends in a win depends on
    # the machine's pace: either result must bring its own panel.
    result = wait_event(b, "the round's result", "result", timeout=60)[0]
    panel = "WinPanel" if result["outcome"] == "win" else "LosePanel"
    wait_event(b, "the result panel", "panel", op="push", name=panel, timeout=10)
    b.pump(1.0)
    b.screenshot(os.path.join(OUT, "web-result.png"))
    assert_quiet(b)


@case
def coins_survive_a_reload(s):
    """A win's coins are in the browser's storage after a reload; a second tab refuses to play."""
    b = s.load("--autoplay --levels 1 --seed 7 --events -")
    wait_event(b, "the win panel", "panel", op="push", name="WinPanel", timeout=90)
    b.pump(0.3)
    b.screenshot(os.path.join(OUT, "web-win.png"))
    coins = wait_event(b, "the win's coins", "coins", timeout=30)[-1]
    # The commit of the coins asked for a copy to storage before the record was written.
    b.wait_for("the saves stored", lambda: b.evaluate(SYNCED) > 0 and not b.evaluate(SYNC_BUSY), 10)
    assert_quiet(b)

    b = s.load("--events -")
    wait_event(b, "the start screen after the reload", "panel", op="push", name="GamePanel")
    data = b.evaluate("Array.from(FS.readFile('/saves/prefs.db'))")
    path = os.path.join(OUT, "web-prefs.db")
    with open(path, "wb") as f:
        f.write(bytes(data))
    row = sqlite3.connect(path).execute("SELECT ival FROM prefs WHERE key = 'Coin'").fetchone()
    assert row and row[0] == coins["total"], f"coins after the reload: {row}, saved before it: {coins['total']}"
    assert_quiet(b)

    # A second tab of the game plays nothing and says why; the first plays on.
    tab = b.new_tab(s.base + "?args=--events+-", os.path.join(OUT, "chromium-second-tab.log"))
    try:
        exit_ = tab.wait_for("the second tab's refusal", lambda: tab.evaluate(EXIT), 30)
        assert exit_["code"] == 6, f"the second tab: {exit_}"
        assert not find(tab, "scene"), "the second tab loaded a scene"
        shown = tab.evaluate("document.getElementById('message').textContent")
        assert "another tab" in shown, f"the second tab shows: {shown!r}"
        tab.screenshot(os.path.join(OUT, "web-second-tab.png"))
    finally:
        tab.close()


@case
def the_shop(s):
    """The skin shop from the start screen of level 4 (reached by a fast headless run)."""
    b = s.load("--headless --autoplay --levels 3 --side child --seed 11")
    b.wait_for("the run to level 4", lambda: b.evaluate(EXIT), 240)
    b.wait_for("the saves stored", lambda: b.evaluate(SYNCED) > 0 and not b.evaluate(SYNC_BUSY), 10)
    b = s.load("--events -")
    wait_event(b, "the start screen", "panel", op="push", name="GamePanel")
    b.pump(1.5)
    b.screenshot(os.path.join(OUT, "web-start-level4.png"))
    b.tap(*SKIN)
    wait_event(b, "the shop", "panel", op="push", name="SkinPanel", timeout=30)
    b.pump(1.5)
    b.screenshot(os.path.join(OUT, "web-shop.png"))
    assert_quiet(b)


@case
def the_back_gesture(s):
    """The back gesture closes the settings panel over the start screen; on the start screen
    itself it leaves the page, back to where the tab was, with the saves kept."""
    b = s.load("--events -")
    wait_event(b, "the start screen", "panel", op="push", name="GamePanel")
    b.pump(1.0)
    b.tap(*GEAR)
    wait_event(b, "the settings panel", "overlay", op="open", name="SettingPanel")
    b.evaluate("setTimeout(() => history.back(), 0)")
    back = wait_event(b, "the back press", "ui", op="back")[0]
    assert back["panel"] == "SettingPanel" and back["result"] == "closed", f"back over the settings: {back}"
    wait_event(b, "the settings panel closed", "overlay", op="close", name="SettingPanel")
    assert b.evaluate(EXIT) is None, "the run ended"
    assert_quiet(b)
    b.evaluate("setTimeout(() => history.back(), 0)")

    def left():
        try:
            return b.evaluate("location.href") == "about:blank"
        except RuntimeError:  # asked while it navigates
            return False
    b.wait_for("the page left", left, 10)


@case
def same_event_log_as_the_desktop(s):
    """A seeded headless round in the page writes the event log the desktop binary writes."""
    args = "--headless --autoplay --until-result --seed 5"
    data = tempfile.mkdtemp(prefix="snakehide-web-")
    try:
        native = subprocess.run([NATIVE] + args.split() + ["--events", "-", "--data-dir", data], capture_output=True,
                                text=True, timeout=300, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    want = [json.loads(line) for line in native.stdout.splitlines() if line.startswith("{")]
    # A profile of its own: the store starts empty, as the desktop's does here.
    b = s.load(args + " --events - --data-dir /tmp/fresh")
    b.wait_for("the headless round", lambda: b.evaluate(EXIT), 240)
    got = events(b)
    assert want, "the desktop run wrote no events"
    for i, (w, g) in enumerate(zip(want, got)):
        assert w == g, f"record {i} differs:\n  desktop {json.dumps(w)}\n  browser {json.dumps(g)}"
    assert len(want) == len(got), f"{len(want)} records on the desktop, {len(got)} in the browser"
    assert_quiet(b)


def main():
    global BIN, OUT
    BIN = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else BIN
    OUT = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else OUT
    os.makedirs(OUT, exist_ok=True)
    passed = failed = 0
    for fn in RESULTS:
        s = Session(fn.__name__)
        t0 = time.time()
        try:
            fn(s)
            passed += 1
            print(f"browser: {fn.__name__}: ok ({time.time() - t0:.1f} s)")
        except Exception as e:  # noqa: BLE001 - every failure is reported, the next case runs
            failed += 1
            print(f"browser: {fn.__name__}: FAILED ({time.time() - t0:.1f} s): {e}")
            if not isinstance(e, (AssertionError, TimeoutError)):
                traceback.print_exc()
            with open(os.path.join(OUT, f"console-{fn.__name__}.txt"), "w") as f:
                for level, text, _ in s.browser.console:
                    f.write(f"{level}\t{text}\n")
        finally:
            s.close()
    print(f"browser: screenshots in {OUT}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
