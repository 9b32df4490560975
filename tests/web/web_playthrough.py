#!/usr/bin/env python3
"""The browser build in headless Chromium: the bot plays the whole game in
the page (?autoplay=apple) and the desktop build plays it with the same
seed, frame time and screen; the scenes reached, the state hashes and each
scene's picture must agree. Then a real touch on the menu's play button, and
the driver function of the page.

Exit 77 (skipped) with one line when the browser build or Chromium is
missing."""

import argparse
import base64
import gzip
import json
import os
import re
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import phone_page  # noqa: E402
import touch_play  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve  # noqa: E402

SKIP = 77
REACHED = re.compile(r"^\s*[\d.]+ s  (.+): reached$")


def skip(why):
    print("web test skipped: " + why)
    sys.exit(SKIP)


class TestHandler(serve.PageHandler):
    """The shipped server (web/serve.py), counting what it sends (status
    lines, headers and bodies: what travels); /compare/NAME is the desktop's
    picture NAME."""
    compare_dir = ""

    def file_for(self, url_path):
        if url_path.startswith("/compare/"):
            path = os.path.join(self.compare_dir, os.path.basename(url_path.split("?")[0]))
            return path if os.path.isfile(path) else None
        return super().file_for(url_path)

    def end_headers(self):
        self.entry = [self.path, sum(len(h) for h in getattr(self, "_headers_buffer", [])) + 2]
        with self.server.lock:
            self.server.sent += self.entry[1]
            self.server.asked.append(self.entry)
        super().end_headers()

    def send_body(self, data):
        with self.server.lock:
            self.server.sent += len(data)
            self.entry[1] += len(data)
        super().send_body(data)


def serve_page(root, compare_dir=""):
    server = serve.start(root, 0, type("Handler", (TestHandler,), {"compare_dir": compare_dir}))
    server.lock, server.sent, server.asked = threading.Lock(), 0, []

    def wire_bytes(reset=False):
        with server.lock:
            sent = server.sent
            if reset:
                server.sent, server.asked = 0, []
        return sent
    server.wire_bytes = wire_bytes
    server.paths = lambda: [p for p, _ in server.asked]
    server.sent_for = lambda: [tuple(a) for a in server.asked]
    return server


def desktop_run(exe, work, hash_every):
    shots = os.path.join(work, "desktop")
    os.makedirs(shots, exist_ok=True)
    run = subprocess.run([exe, "--autoplay", "--choose", "apple", "--offscreen", "--quiet",
                          "--screenshot-dir", shots, "--hash-every", str(hash_every)],
                         capture_output=True, text=True, timeout=600,
                         env=dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy"))
    lines = run.stdout.splitlines()
    if run.returncode != 0:
        print("\n".join(lines[-20:]) + run.stderr[-2000:])
        raise SystemExit("FAILED: the desktop autoplay did not play through")
    return lines, shots


# Compares two pictures in the page: the share of pixels with a channel
# more than 48 apart (text and anti-aliasing differ a little between the
# desktop's rasteriser and the browser's).
COMPARE_JS = """
(async () => {
  const load = src => new Promise((ok, bad) => { const i = new Image(); i.onload = () => ok(i);
                                                 i.onerror = () => bad(src); i.src = src; });
  const out = [];
  for (const shot of window.fizzShots) {
    const name = String(shot.index).padStart(2, '0') + '-' + shot.scene.replace(/[^A-Za-z0-9]/g, '_') + '.png';
    let desk;
    try { desk = await load('/compare/' + name); } catch (e) { out.push({name, missing: true}); continue; }
    const web = await load(shot.png);
    const w = desk.width, h = desk.height;
    const pix = img => { const c = document.createElement('canvas'); c.width = w; c.height = h;
                         const x = c.getContext('2d'); x.drawImage(img, 0, 0, w, h);
                         return x.getImageData(0, 0, w, h).data; };
    const a = pix(desk), b = pix(web);
    let off = 0;
    for (let i = 0; i < a.length; i += 4)
      if (Math.abs(a[i] - b[i]) > 48 || Math.abs(a[i+1] - b[i+1]) > 48 || Math.abs(a[i+2] - b[i+2]) > 48) ++off;
    out.push({name, size: [web.width, web.height], desktopSize: [w, h], off: off / (w * h)});
  }
  return JSON.stringify(out);
})()
"""


def scene_after(browser, want, timeout=10):
    """The scene shown once it is `want` (or whatever it is after `timeout`)."""
    got = browser.wait_for("window.fizzScene() === %s && window.fizzScene()" % json.dumps(want), timeout)
    return got or browser.evaluate("window.fizzScene()")


def child_fingers(browser, url):
    """A phone's page in play mode: a pinch and a double tap on the sky
    neither zoom nor scroll it; Escape and the browser's back are the back
    key (the level selection goes back to the menu)."""
    failures = []
    browser.open(url, mobile=True)
    if not browser.wait_for("window.fizzFirstFrameMs", 30):
        return ["phone page: no first frame"]
    time.sleep(1)
    fingers = [(0, 1350, 100), (1, 1420, 100)]  # the sky, top right
    browser.fingers("touchStart", fingers[:1])
    browser.fingers("touchStart", fingers)
    for k in range(1, 6):
        browser.fingers("touchMove", [(0, 1350 - 30 * k, 100 + 20 * k), (1, 1420 + 15 * k, 100 - 15 * k)])
    browser.fingers("touchEnd", [])
    for _ in range(2):
        browser.fingers("touchStart", [(0, 1400, 60)])
        browser.fingers("touchEnd", [])
    time.sleep(0.5)
    view = json.loads(browser.evaluate("JSON.stringify([visualViewport.scale, scrollX, scrollY, fizzScene()])"))
    print("phone page: after a pinch and a double tap: zoom %s, scrolled to %s, %s; in \"%s\"" % tuple(view))
    if view != [1, 0, 0, "Main Menu"]:
        failures.append("phone page: a pinch and a double tap on the sky left %s" % view)

    def play():
        browser.fingers("touchStart", [(0, 750, 750)])
        browser.fingers("touchEnd", [])
        return scene_after(browser, "LevelSelection")

    steps = [("touch on play", play, "LevelSelection"),
             ("Escape", lambda: (browser.key("Escape", "Escape", 27), scene_after(browser, "Main Menu"))[1], "Main Menu"),
             ("touch on play", play, "LevelSelection"),
             ("the browser's back", lambda: (browser.evaluate("history.back(), 1"), scene_after(browser, "Main Menu"))[1],
              "Main Menu")]
    seen = []
    for name, act, want in steps:
        time.sleep(1)  # the scene has faded in
        got = act()
        seen.append("%s -> %s" % (name, got))
        if got != want:
            failures.append("phone page: %s led to \"%s\", not \"%s\"" % (name, got, want))
            break
    print("phone page: " + "; ".join(seen))
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--web-out", required=True)
    ap.add_argument("--desktop", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--hash-every", type=int, default=600)
    ap.add_argument("--picture-tolerance", type=float, default=0.04)
    args = ap.parse_args()

    chromium = cdp.find_chromium()
    if not chromium:
        skip("Chromium is not installed (tools/test web installs it)")
    if not os.path.isfile(os.path.join(args.web_out, "fizzworks.wasm")):
        skip("no browser build in %s (tools/test web builds it: cmake --workflow --preset web)" % args.web_out)
    if not os.access(args.desktop, os.X_OK):
        skip("no desktop build at %s to compare with" % args.desktop)

    os.makedirs(args.work, exist_ok=True)
    desk_lines, desk_shots = desktop_run(args.desktop, args.work, args.hash_every)
    server = serve_page(args.web_out, desk_shots)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    failures = []

    browser = cdp.Browser(1500, 1000, chromium)
    try:
        browser.open(base + "?autoplay=apple&hashEvery=%d" % args.hash_every)
        done = browser.wait_for("window.fizzAutoplayDone && JSON.stringify(window.fizzAutoplayDone)", 600)
        notes = json.loads(browser.evaluate("JSON.stringify(window.fizzNotes || [])"))
        errors = [l for l in browser.console() if l.startswith("exception")]
        if not done:
            failures.append("the page's autoplay did not finish; last lines: %s" % [n[1] for n in notes[-5:]])
        elif not json.loads(done)["ok"]:
            failures.append("the page's autoplay failed: " + json.loads(done)["line"])
        failures += ["page script error: " + e for e in errors]

        web_lines = [n[1] for n in notes if n[0] in (0, 2, 3)]
        web_scenes = [m.group(1) for l in web_lines for m in [REACHED.match(l)] if m]
        desk_scenes = [m.group(1) for l in desk_lines for m in [REACHED.match(l)] if m]
        print("scenes in the page:  %s" % " > ".join(web_scenes))
        if web_scenes != desk_scenes:
            failures.append("scene sequence differs from the desktop's: %s" % " > ".join(desk_scenes))
        web_hashes = [n[1] for n in notes if n[0] == 1]
        desk_hashes = [l for l in desk_lines if l.startswith("hash frame")]
        print("state hashes: %d in the page, %d on the desktop" % (len(web_hashes), len(desk_hashes)))
        if web_hashes != desk_hashes or not web_hashes:
            first = next((i for i, (a, b) in enumerate(zip(web_hashes, desk_hashes)) if a != b),
                         min(len(web_hashes), len(desk_hashes)))
            failures.append("state hashes differ from the desktop's from #%d: page %s, desktop %s" % (
                first, web_hashes[first:first + 1], desk_hashes[first:first + 1]))

        compared = json.loads(browser.call("Runtime.evaluate", {
            "expression": COMPARE_JS, "awaitPromise": True, "returnByValue": True})["result"]["value"])
        shots_dir = os.path.join(args.work, "web")
        os.makedirs(shots_dir, exist_ok=True)
        for shot in json.loads(browser.evaluate("JSON.stringify(window.fizzShots || [])")):
            name = "%02d-%s.png" % (shot["index"], re.sub(r"[^A-Za-z0-9]", "_", shot["scene"]))
            with open(os.path.join(shots_dir, name), "wb") as f:
                f.write(base64.b64decode(shot["png"].split(",", 1)[1]))
        for c in compared:
            if c.get("missing"):
                failures.append("no desktop picture %s" % c["name"])
            else:
                print("picture %-40s %.2f%% of pixels differ" % (c["name"], 100 * c["off"]))
                if c["off"] > args.picture_tolerance or c["size"] != c["desktopSize"]:
                    failures.append("picture %s differs from the desktop's (%.2f%%)" % (c["name"], 100 * c["off"]))
        if len(compared) != len(desk_scenes):
            failures.append("%d pictures from the page for %d scenes" % (len(compared), len(desk_scenes)))
    finally:
        browser.close()

    # The whole game again, by real touches (touch_play.py): the scenes and
    # every state hash must again be the desktop's.
    browser = cdp.Browser(1500, 1000, chromium)
    try:
        touch_failures, touch_scenes, touch_hashes, touch_text = touch_play.touch_run(
            browser, base + "?touchplay=apple&hashEvery=%d" % args.hash_every)
        touch_failures += phone_page.first_sounds(browser)
    finally:
        browser.close()
    failures += touch_failures
    with open(os.path.join(args.work, "touch-play.json"), "w") as f:
        f.write(touch_text)
    print("scenes by touch:     %s" % " > ".join(touch_scenes))
    if touch_scenes != desk_scenes:
        failures.append("touch play: scene sequence differs from the desktop's: %s" % " > ".join(desk_scenes))
    if len(touch_scenes) < 2 or touch_scenes[-1] != "Main Menu":
        failures.append("touch play: the game did not come back to the main menu at its end")
    print("state hashes by touch: %d in the page, %d on the desktop" % (len(touch_hashes), len(desk_hashes)))
    for line in touch_hashes:
        print("  touch " + line)
    if touch_hashes != desk_hashes or not touch_hashes:
        first = next((i for i, (a, b) in enumerate(zip(touch_hashes, desk_hashes)) if a != b),
                     min(len(touch_hashes), len(desk_hashes)))
        failures.append("touch play: state hashes differ from the desktop's from #%d: page %s, desktop %s" % (
            first, touch_hashes[first:first + 1], desk_hashes[first:first + 1]))

    # A real touch: the menu's play button, in the page's own play mode.
    browser = cdp.Browser(1500, 1000, chromium)
    try:
        browser.open(base)
        first = browser.wait_for("window.fizzFirstFrameMs", 30)
        if not first:
            failures.append("the page drew no first frame")
        else:
            print("first frame drawn %.0f ms after the page began loading" % first)
            time.sleep(1.5)
            before = browser.evaluate("window.fizzScene()")
            x, y = 750, 750  # the play button, bottom middle
            browser.touch("touchStart", x, y)
            time.sleep(0.1)
            browser.touch("touchEnd", x, y)
            left = browser.wait_for("window.fizzScene() !== 'Main Menu' && window.fizzScene()", 10)
            print("touch on play: %s -> %s" % (before, left))
            time.sleep(1)  # the touch's sounds are fetched and decoded
            browser.evaluate("1")
            unloaded = [l for l in browser.console() if "not loaded" in l or l.startswith("exception")]
            failures += ["after the touch: " + l for l in unloaded]
            if before != "Main Menu" or not left:
                failures.append("a touch on the play button did not leave the main menu (%s)" % before)
        reply = json.loads(browser.evaluate("fizzDriver('{\"cmd\":\"restart\"}')"))
        scene = json.loads(browser.evaluate("fizzDriver('{\"cmd\":\"scene\"}')"))
        broken = json.loads(browser.evaluate("fizzDriver('not json')"))
        print("driver: restart %s, scene %s, bad line %s" % (reply, scene, broken))
        if scene.get("scene") != "Main Menu" or "error" not in broken:
            failures.append("the page's driver answered %s / %s" % (scene, broken))

        # Settings in the page's storage: kept over a reload; a damaged stored
        # file is kept aside and the game starts with none.
        browser.evaluate("""fizzDriver('{"cmd":"setpref","key":"WebTest","value":7}')""")
        time.sleep(0.5)
        browser.call("Page.reload")
        time.sleep(0.3)
        browser.wait_for("window.fizzFirstFrameMs", 30)
        prefs = json.loads(browser.evaluate("""fizzDriver('{"cmd":"prefs"}')"""))
        browser.evaluate("localStorage.setItem('fizzworks/settings.json', '{damaged')")
        browser.call("Page.reload")
        time.sleep(0.3)
        browser.wait_for("window.fizzFirstFrameMs", 30)
        after = json.loads(browser.evaluate("""fizzDriver('{"cmd":"prefs"}')"""))
        time.sleep(0.5)
        aside = browser.evaluate("localStorage.getItem('fizzworks/settings.json.damaged')")
        print("settings: after a reload %s; from a damaged file %s, kept aside: %r" % (prefs, after, aside))
        if prefs.get("prefs", {}).get("WebTest") != 7 or "WebTest" in after.get("prefs", {"WebTest": 0}) \
                or aside != "{damaged":
            failures.append("settings in the page's storage: %s, %s, %r" % (prefs, after, aside))
        failures += child_fingers(browser, base)
    finally:
        browser.close()

    # Phones and tablets: sound from the first touch, a slow first load and
    # then offline (on a server of its own, stopped for the offline part),
    # the frame rate on a dense screen, upright, and the smaller things.
    failures += phone_page.first_touch_sound(chromium, base)
    fonts = sum(len(gzip.compress(open(os.path.join(args.web_out, "fonts", n), "rb").read(), 9))
                for n in os.listdir(os.path.join(args.web_out, "fonts")) if n.endswith(".ttf"))
    failures += phone_page.first_load(chromium, lambda: serve_page(args.web_out), fonts)
    stations = [s for s in dict.fromkeys(desk_scenes) if s not in ("Main Menu", "LevelSelection", "LoadingScene")]
    failures += phone_page.frame_rate(chromium, base, stations)
    failures += phone_page.upright(chromium, base, os.path.join(args.work, "upright-phone.png"))
    failures += phone_page.small_faults(chromium, base)
    server.shutdown()

    for f in failures:
        print("FAILED: " + f)
    if not failures:
        print("web playthrough: the page plays the game as the desktop does")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
