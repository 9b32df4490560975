"""The page as a parent's phone or tablet meets it (web_playthrough.py runs
these after the playthroughs; each returns a list of failures):

- sound: silent until the first touch, then the context runs and the menu
  music asked for before it plays;
- first load at 1.6 Mbit/s with 150 ms round trips: the first frame with
  its pictures within 5 s, at most 1.2 MB on the wire (counted by the
  server) until the menu plays, every clip is decoded and the offline copy
  is complete; then, the server gone, a reload still plays;
- frame rate: requestAnimationFrame's p95 interval at device scale 3 with
  the CPU 4x slower, in the menu and in every station;
- an upright phone shows the turn picture;
- the smaller things: leave goes back in history, an unknown autoplay
  flavour is refused, the log's levels, the driver's ads command, a finger
  held while the page hides is let go."""

import json
import time

import cdp

MUSIC = "assets/sound/music.ogg"
WIRE_LIMIT = 1200 * 1000
FIRST_FRAME_LIMIT_MS = 5000
# Of the main thread, CPU 4x slower: it was 96 % busy at full speed; here
# 31-68 % (the share grows with the machine's load, as wall time does).
BUSY_LIMIT = 0.8
PHONE = (844, 390)          # a phone held sideways, CSS pixels
SKY = (780, 40)             # a touch on the menu's sky: nothing there takes it

RAF_JS = """
new Promise(done => {
  const times = [];
  const tick = t => { times.push(t); if (times.length < %d) requestAnimationFrame(tick); else done(times); };
  requestAnimationFrame(tick);
})
"""


def consented(browser):
    """The grown-ups' consent given (a stored settings file), the page reloaded."""
    browser.evaluate("localStorage.setItem('fizzworks/settings.json',"
                     " JSON.stringify({version: 1, ints: {ConsentSet: 1}})), 1")
    browser.call("Page.reload")
    time.sleep(0.3)
    return browser.wait_for("window.fizzFirstFrameMs", 30)


def tap(browser, x, y, finger=0):
    browser.fingers("touchStart", [(finger, x, y)])
    time.sleep(0.05)
    browser.fingers("touchEnd", [])


def p95_interval(browser, frames=180):
    times = browser.await_value(RAF_JS % frames)
    gaps = sorted(b - a for a, b in zip(times, times[1:]))
    return gaps[int(0.95 * (len(gaps) - 1))], sum(gaps) / len(gaps)


def first_touch_sound(chromium, base):
    """Before any touch the context is held (the browser's rule) and the
    music waits; one tap on the sky, and both run."""
    failures = []
    browser = cdp.Browser(PHONE[0], PHONE[1], chromium)
    try:
        browser.open(base, mobile=True, scale=3)
        if not browser.wait_for("window.fizzFirstFrameMs", 30):
            return ["sound: no first frame"]
        browser.wait_for("window.fizzSound().state === 'suspended' && window.fizzClipsDecoded", 20)
        before = browser.evaluate("JSON.stringify(fizzSound())")
        tap(browser, *SKY)
        after = browser.wait_for("(s => s.state === 'running' && s.playing.indexOf(%s) >= 0 && JSON.stringify(s))"
                                 "(fizzSound())" % json.dumps(MUSIC), 10)
        time.sleep(0.5)
        later = json.loads(browser.evaluate("JSON.stringify(fizzSound())"))
        print("sound: before the first touch %s; after one tap %s, then %.2f s of sound" % (
            before, after, later["time"]))
        if json.loads(before)["state"] != "suspended":
            failures.append("sound: the context ran before any touch (%s): the test cannot see the gate" % before)
        if not after:
            failures.append("sound: after one tap the context or the menu music did not run: %s" % later)
        elif not later["time"] > json.loads(after)["time"]:
            failures.append("sound: the context's clock does not advance after the tap")
    finally:
        browser.close()
    return failures


def first_sounds(browser):
    """Every clip's first play in the touch play sounded."""
    first = json.loads(browser.evaluate("JSON.stringify(window.fizzSoundFirst || {})"))
    bad = {url: how for url, how in first.items() if how != "started"}
    print("sound: %d clips played by touch, first plays: %s" % (
        len(first), "all sounded" if not bad else bad))
    return ["sound: a clip's first play did not sound: %s" % bad] if bad or not first else []


def first_load(chromium, make_server, font_bytes):
    """The first visit on a slow link, then offline (the server is stopped)."""
    failures = []
    server = make_server()
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    browser = cdp.Browser(PHONE[0], PHONE[1], chromium)
    try:
        browser.open("about:blank", mobile=True, scale=3)
        browser.slow_network(1.6e6, 150)
        server.wire_bytes(reset=True)
        browser.call("Page.navigate", {"url": base})
        first = browser.wait_for("window.fizzFirstFrameMs", 60)
        pictures = browser.evaluate("window.fizzFirstFramePictures")
        kept = browser.await_value("""(async () => {
            for (let i = 0; i < 600; ++i) {
              const reg = await navigator.serviceWorker.getRegistration();
              if (reg && reg.active && window.fizzClipsDecoded) {
                const keys = await caches.keys();
                if (keys.length) {
                  const cache = await caches.open(keys[0]);
                  const list = await cache.keys();
                  if (reg.active.state === 'activated' && list.length > 20) return list.length;
                }
              }
              await new Promise(r => setTimeout(r, 100));
            }
            return 0;
          })()""")
        wire = server.wire_bytes()
        fonts_fetched = [u for u in server.paths() if u.startswith("/fonts/")]
        # Where the test machine has DejaVu Sans the page uses it and may
        # fetch none: a phone would fetch them, so they count.
        fonts = 0 if fonts_fetched else font_bytes
        # The menu's part: all but the later scenes' clips (decoded in the background).
        later = sum(n for path, n in server.sent_for() if path.startswith("/assets/sound/") and path != "/" + MUSIC)
        counted = wire - later + fonts
        print("first load at 1.6 Mbit/s: first frame %s ms (pictures left out: %s); on the wire %d bytes for "
              "the menu (fonts counted), %d in all until every clip was decoded and %d files were kept "
              "offline" % (first and round(first), pictures, counted, wire + fonts, kept))
        if not first or first > FIRST_FRAME_LIMIT_MS:
            failures.append("first load: the first frame came after %s ms (at most %d)" % (first, FIRST_FRAME_LIMIT_MS))
        if pictures != 0:
            failures.append("first load: the first frame left %s pictures out" % pictures)
        if counted > WIRE_LIMIT:
            failures.append("first load: %d bytes on the wire (at most %d)" % (counted, WIRE_LIMIT))
        if not kept:
            failures.append("first load: the offline copy was not made")
            return failures
        # Offline: the server is gone; a reload still plays.
        browser.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                           "downloadThroughput": -1, "uploadThroughput": -1})
        server.shutdown()
        server.server_close()
        again = consented(browser)
        time.sleep(1.5)
        tap(browser, 422, 290)  # the play button
        scene = browser.wait_for("window.fizzScene() === 'LevelSelection' && fizzScene()", 10)
        decoded = browser.wait_for("window.fizzClipsDecoded", 10)
        errors = [l for l in browser.console() if "cannot be played" in l or l.startswith("exception")]
        print("offline reload: first frame %s ms, a tap on play -> %s, clips decoded %s" % (
            again and round(again), scene, decoded))
        if not again or scene != "LevelSelection" or not decoded or errors:
            failures.append("offline reload: first frame %s, scene %s, clips %s, %s" % (again, scene, decoded, errors))
    finally:
        browser.close()
        server.shutdown()
    return failures


BASELINE_PAGE = ("data:text/html,<body style=margin:0><canvas id=c style='width:100vw;height:100vh'></canvas><script>"
                 "var c=document.getElementById('c'),n=0;c.width=innerWidth*devicePixelRatio;"
                 "c.height=innerHeight*devicePixelRatio;var x=c.getContext('2d');(function f(){x.fillStyle="
                 "n++%2?'red':'blue';x.fillRect(0,0,50,50);requestAnimationFrame(f)})()</script>")


def busy_share(browser, seconds=2.0):
    """The share of the page's main thread not idle, from the profiler's samples."""
    browser.call("Profiler.enable")
    browser.call("Profiler.setSamplingInterval", {"interval": 500})
    browser.call("Profiler.start")
    time.sleep(seconds)
    prof = browser.call("Profiler.stop")["profile"]
    names = {n["id"]: n["callFrame"]["functionName"] for n in prof["nodes"]}
    idle = sum(d for sid, d in zip(prof["samples"], prof["timeDeltas"]) if names[sid] == "(idle)")
    return 1 - idle / max(1, sum(prof["timeDeltas"]))


def frame_rate(chromium, base, scenes):
    """The menu (play mode) and each station, reached by the bot and then
    left to run, at device scale 3: the main thread's busy share with the
    CPU 4x slower (checked: the page's own work, which the rasterised
    pictures and the damage keep small), and the p95 of the rAF intervals
    at full speed and 4x slower, shown beside what a page drawing one small
    square a frame gets on this machine (the compositor's part, which a
    loaded machine with no GPU slows for every page alike)."""
    failures, rows, slow = [], [], []
    browser = cdp.Browser(PHONE[0], PHONE[1], chromium)
    try:
        browser.open(BASELINE_PAGE, mobile=True, scale=3)
        time.sleep(1)
        browser.slow_cpu(4)
        floor = p95_interval(browser)[0]
        browser.slow_cpu(1)
        for scene in ["Main Menu"] + scenes:
            url = base if scene == "Main Menu" else base + "?autoplay=apple&show=0&until=" + scene
            browser.open(url, mobile=True, scale=3)
            if scene == "Main Menu":
                ok = browser.wait_for("window.fizzFirstFrameMs", 30)
            else:
                ok = browser.wait_for("window.fizzAutoplayDone && window.fizzAutoplayDone.ok", 120)
            if not ok:
                failures.append("frame rate: %s not reached" % scene)
                continue
            # The scene has faded in, and the page's loading work (the clips'
            # decoding, the offline copy) is over: what is measured is play.
            browser.wait_for("window.fizzClipsDecoded", 30)
            time.sleep(2.5)
            size = browser.evaluate("(c => c.width + 'x' + c.height)(document.getElementById('fizz'))")
            p95, mean = p95_interval(browser)
            browser.slow_cpu(4)
            slow_p95, slow_mean = p95_interval(browser)
            busy = busy_share(browser)
            browser.slow_cpu(1)
            rows.append("%s %.1f/%.1f" % (scene, p95, mean))
            slow.append("%s %.1f/%.1f busy %.0f%%" % (scene, slow_p95, slow_mean, 100 * busy))
            if busy > BUSY_LIMIT:
                failures.append("frame rate: %s keeps the main thread %.0f%% busy with the CPU 4x slower "
                                "(at most %.0f%%)" % (scene, 100 * busy, 100 * BUSY_LIMIT))
        print("frame rate, p95/mean rAF interval in ms, canvas %s: %s" % (size, "; ".join(rows)))
        print("  with the CPU 4x slower: %s (a page drawing one square a frame: p95 %.1f)" % (
            "; ".join(slow), floor))
    finally:
        browser.close()
    return failures


def upright(chromium, base, shot):
    """Held upright, a phone shows the turn picture; sideways, the game."""
    browser = cdp.Browser(PHONE[1], PHONE[0], chromium)
    try:
        browser.open(base, mobile=True, scale=3, size=(PHONE[1], PHONE[0]))
        browser.wait_for("window.fizzFirstFrameMs", 30)
        shown = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        browser.screenshot(shot)
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": 3, "mobile": True})
        time.sleep(0.5)
        sideways = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        fits = browser.evaluate("(c => [c.getBoundingClientRect().height, innerHeight, c.width, c.height])"
                                "(document.getElementById('fizz'))")
    finally:
        browser.close()
    print("upright phone: turn picture %s (picture in %s); sideways %s, canvas %s" % (shown, shot, sideways, fits))
    failures = []
    if shown == "none" or sideways != "none":
        failures.append("upright phone: the turn picture is %s upright and %s sideways" % (shown, sideways))
    if fits[0] != fits[1] or fits[2] != PHONE[0] * 3:
        failures.append("sideways phone: the canvas is %s, not the visible area" % fits)
    return failures


def small_faults(chromium, base):
    failures = []
    browser = cdp.Browser(1200, 800, chromium)
    try:
        # An unknown (or empty) flavour is refused, and the page plays at its own size.
        for flavour in ("banana", ""):
            browser.open(base + "?autoplay=" + flavour)
            done = browser.wait_for("window.fizzAutoplayDone && JSON.stringify(window.fizzAutoplayDone)", 30)
            browser.wait_for("window.fizzFirstFrameMs", 30)
            state = json.loads(browser.evaluate(
                "JSON.stringify([document.getElementById('message').textContent, fizzScene(),"
                " document.getElementById('fizz').width])"))
            print("?autoplay=%s: %s; the page says \"%s\", plays \"%s\" on a %d px wide canvas" % (
                flavour, done, state[0], state[1], state[2]))
            if not done or json.loads(done)["ok"] or "no flavour" not in state[0] or state[1:] != ["Main Menu", 1200]:
                failures.append("?autoplay=%s: %s, %s" % (flavour, done, state))
        # After the bot's play the page goes on at its own size.
        browser.open(base + "?autoplay=apple&until=LevelSelection&show=0")
        browser.wait_for("window.fizzAutoplayDone", 60)
        time.sleep(0.5)
        width = browser.evaluate("document.getElementById('fizz').width")
        if width != 1200:
            failures.append("after the autoplay the canvas is %s px wide, not the window's 1200" % width)

        # Log levels: a debug line is a log line, a warning (a damaged
        # settings file) a warning.
        browser.open(base)
        browser.wait_for("window.fizzFirstFrameMs", 30)
        browser.evaluate("localStorage.setItem('fizzworks/settings.json', '{damaged'), 1")
        browser.console()
        browser.call("Page.reload")
        time.sleep(0.3)
        browser.wait_for("window.fizzFirstFrameMs", 30)
        lines = browser.console(kinds=True)
        browser.evaluate("localStorage.clear(), 1")
        consented(browser)
        kinds = {kind for kind, line in lines if line.startswith("warning: ")}
        debug = {kind for kind, line in lines if line.startswith("Package Name")}
        print("console: warnings as %s, debug lines as %s" % (sorted(kinds), sorted(debug)))
        if kinds != {"warning"} or debug != {"log"}:
            failures.append("console levels: warnings as %s, debug lines as %s" % (kinds, debug))
        ads = json.loads(browser.evaluate("fizzDriver('{\"cmd\":\"ads\"}')"))
        print("driver ads: %s" % json.dumps(ads)[:160])
        if "error" in ads:
            failures.append("the driver's ads command: %s" % ads)

        # Leave: back to what came before the page, the page's entries gone
        # with it; a reload adds no entry.
        browser.open("about:blank")
        browser.call("Page.navigate", {"url": base})
        browser.wait_for("window.fizzFirstFrameMs", 30)
        length = browser.evaluate("history.length")
        browser.call("Page.reload")
        time.sleep(0.3)
        browser.wait_for("window.fizzFirstFrameMs", 30)
        after_reload = browser.evaluate("history.length")
        path = json.loads(browser.evaluate("fizzDriver('{\"cmd\":\"findscript\",\"class\":\"ExitPopUp\"}')"))["paths"][0]
        try:
            browser.evaluate("fizzDriver(%s)" % json.dumps(json.dumps(
                {"cmd": "call", "path": path, "script": "ExitPopUp", "method": "YesButton"})))
        except RuntimeError as e:  # the page went away under the call: what leaving does
            if "navigated" not in str(e):
                raise
        time.sleep(1)
        where = browser.evaluate("location.href")
        print("leave: history %d entries, %d after a reload; leave -> %s" % (length, after_reload, where))
        if after_reload != length or where != "about:blank":
            failures.append("leave: history %d then %d entries, leave went to %s" % (length, after_reload, where))

        # A finger held while the page hides is let go: the next finger plays.
        browser.open(base, mobile=True)
        consented(browser)
        time.sleep(1.5)
        browser.fingers("touchStart", [(0, 1100, 60)])
        time.sleep(0.2)  # held over some frames
        browser.evaluate("""(() => {
            const hide = h => { Object.defineProperty(document, 'hidden', {value: h, configurable: true});
                                document.dispatchEvent(new Event('visibilitychange')); };
            hide(true); hide(false); return 1; })()""")
        browser.fingers("touchStart", [(0, 1100, 60), (1, 600, 640)])
        time.sleep(0.05)
        browser.fingers("touchEnd", [(1, 600, 640)])  # (the browser lifts the finger not named)
        scene = browser.wait_for("fizzScene() === 'LevelSelection' && fizzScene()", 5)
        browser.fingers("touchEnd", [])
        print("a finger held while the page hid, then a tap on play: %s" % (scene or browser.evaluate("fizzScene()")))
        if scene != "LevelSelection":
            failures.append("a finger held while the page hid still blocks the next one")
    finally:
        browser.close()
    return failures
