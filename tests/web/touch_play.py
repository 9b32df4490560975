"""The whole game by touch in the page (?touchplay=apple): the bot plays
once in the page, recorded; the page then starts a new process as a replay
would and waits, its own clock stopped. Here every press, move and release
of that recording becomes a DevTools touch (Input.dispatchTouchEvent) at its
page point, so it reaches the game through the browser's touch handling and
the page's pointer handlers; the back key is a real Escape, a typed digit a
real digit key; every other entry (an operation, a run of frames) is handed
to the page, which steps the frames only then.

What the touches made is checked three ways: the page records its own
session, which must be the bot's recording entry for entry, each touch
point within TOUCH_SLACK_PX of the bot's; the page's handlers must have
passed on exactly the touches sent, before the next frame; and the scenes
and state hashes are compared with the desktop's by the caller.

Along the way a child's habits: the bot's quick taps are double taps in real
time (the page must take both, and neither zoom nor scroll); during the
drags a second finger comes and goes, and must change nothing."""

import json
import struct

PRESSES = {"down": "touchStart", "move": "touchMove", "up": "touchEnd"}
FINGER, STRAY = 0, 1          # touch ids: the bot's finger, a second finger
DOUBLE_TAP_MS = 300           # two taps this close (and near) are a double tap to a browser
DOUBLE_TAP_PX = 40
TOUCH_SLACK_PX = 1e-3


def f32(v):
    """The float nearest to v (the browser keeps touch points, the game screen points, as floats)."""
    return struct.unpack("f", struct.pack("f", v))[0]


class Canvas:
    """Screen pixels (origin bottom left) to page points, as the page maps them."""

    def __init__(self, browser):
        self.left, self.top, self.width, self.height, self.sw, self.sh = json.loads(browser.evaluate(
            "(() => { const r = document.getElementById('fizz').getBoundingClientRect(), d = devicePixelRatio || 1;"
            " return JSON.stringify([r.left, r.top, r.width, r.height,"
            " Math.max(1, Math.round(innerWidth * d)), Math.max(1, Math.round(innerHeight * d))]); })()"))

    def page(self, screen):
        return (f32(self.left + screen[0] * self.width / self.sw),
                f32(self.top + (self.sh - screen[1]) * self.height / self.sh))



def same_entry(got, want):
    """A recording entry as the bot wrote it, but for a touch point kept as
    the browser keeps it (a float in page coordinates: 1/16384 px off at most
    on this screen)."""
    if "screen" not in want or "screen" not in got:
        return got == want
    return dict(got, screen=None) == dict(want, screen=None) and all(
        abs(a - b) <= TOUCH_SLACK_PX for a, b in zip(got["screen"], want["screen"]))


def stray_drag(entries):
    """The index of the press that starts the first drag of at least 8 moves
    (a second finger comes down in it and in every drag after it)."""
    for i, e in enumerate(entries):
        if e.get("input") != "down":
            continue
        moves = 0
        for f in entries[i + 1:]:
            if f.get("input") == "up":
                break
            moves += f.get("input") == "move"
        if moves >= 8:
            return i
    return None


def touch_run(browser, url, timeout=600):
    """Plays the page at `url` by touch. Returns (failures, scenes, hashes, recording text)."""
    failures = []
    browser.open(url, mobile=True)
    done = browser.wait_for("window.fizzAutoplayDone && JSON.stringify(window.fizzAutoplayDone)", timeout)
    if not done or not json.loads(done)["ok"]:
        return ["touch play: the bot's play in the page did not finish (%s)" % done], [], [], ""
    # A child's first touch comes after the page has loaded its sounds
    # (decoded in the background after the first frame), not at once.
    browser.wait_for("window.fizzClipsDecoded", 60)
    bot_text = browser.evaluate("Module.ccall('fizz_web_recording', 'string', ['number'], [0])")
    entries = [json.loads(line) for line in bot_text.splitlines() if line.strip()]
    canvas = Canvas(browser)
    stray_at = stray_drag(entries)

    expected = []        # the bot's recording as the page should record its touches
    sent = 0             # presses, moves, releases and keys sent
    at = None            # where the finger is (page point), None while lifted
    stray = None         # the second finger's page point while it is down
    strays = 0           # drags it came down in
    moves_in_drag = 0
    last_tap = None      # (time, page point) of the last release of a tap
    taps, double_taps = 0, 0
    taken = [0]          # what the page's handlers had passed on at the last entry

    def now_ms():
        return browser.evaluate("performance.now()")

    def entry(e):
        reply, scale, sx, sy = json.loads(browser.evaluate(
            "JSON.stringify([JSON.parse(Module.ccall('fizz_web_touch_entry', 'string', ['string'], [%s])),"
            " visualViewport.scale, scrollX, scrollY])" % json.dumps(json.dumps(e))))
        if not reply["ok"]:
            raise AssertionError("the page refused %s: %s" % (json.dumps(e), reply.get("error")))
        if reply["touches"] != sent:
            raise AssertionError("before frame %d: %d touches sent, the page's handlers passed on %d" % (
                e.get("frame", 0), sent, reply["touches"]))
        taken[0] = reply["touches"]
        if scale != 1 or sx != 0 or sy != 0:
            raise AssertionError("the page zoomed or scrolled (scale %s, scrolled to %s, %s) in \"%s\"" % (
                scale, sx, sy, reply["scene"]))

    def fingers(kind, point):
        points = ([(FINGER, point[0], point[1])] if point else []) + ([(STRAY, stray[0], stray[1])] if stray else [])
        browser.fingers(kind, points)

    def play(entries):
        nonlocal sent, at, stray, strays, moves_in_drag, last_tap, taps, double_taps
        for i, e in enumerate(entries):
            kind = e.get("input")
            if kind in PRESSES:
                p = canvas.page(e["screen"])
                if kind == "up" and p != at:
                    # a finger lifts where it is: it moves there first
                    fingers("touchMove", p)
                    sent += 1
                    expected.append({"frame": e["frame"], "input": "move", "screen": e["screen"]})
                if kind == "down":
                    fingers("touchStart", p)
                    at, moves_in_drag = p, 0
                elif kind == "move":
                    fingers("touchMove", p)
                    at = p
                    moves_in_drag += 1
                    if stray_at is not None and i > stray_at and moves_in_drag == 3 and stray is None:
                        stray = canvas.page([100.0, 100.0])  # a second finger, bottom left
                        strays += 1
                        fingers("touchStart", at)
                else:
                    fingers("touchEnd", None)
                    at = None
                    if moves_in_drag == 0:
                        t = now_ms()
                        taps += 1
                        if last_tap and t - last_tap[0] < DOUBLE_TAP_MS and \
                                abs(p[0] - last_tap[1][0]) + abs(p[1] - last_tap[1][1]) < DOUBLE_TAP_PX:
                            double_taps += 1
                        last_tap = (t, p)
                    if stray is not None:  # the second finger lifts after the first
                        stray = None
                        fingers("touchEnd", None)
                sent += 1
                expected.append(e)
            elif kind in ("back", "digit"):
                if kind == "back":
                    browser.key("Escape", "Escape", 27)
                else:
                    browser.key(str(e["digit"]), "Digit%d" % e["digit"], 48 + e["digit"])
                sent += 1
                expected.append(e)
            else:
                entry(e)
                expected.append(e)

    played = False
    try:
        play(entries)
        played = True
    except AssertionError as err:
        failures.append("touch play: %s" % err)
    notes = json.loads(browser.evaluate("JSON.stringify(window.fizzNotes || [])"))
    if played:
        # Keys the bot's play had none of: the back key and a digit key, then a frame.
        end = entries[-1]
        frame = end["frame"] + end.get("frames", 0)
        try:
            play([{"frame": frame, "input": "back"}, {"frame": frame, "input": "digit", "digit": 7},
                  {"frame": frame, "frames": 1, "dt": end.get("dt", 1 / 60)}])
        except AssertionError as err:
            failures.append("touch play: the keys after the game: %s" % err)
            played = False

    # The page takes a touch only from its handlers, and says what is wrong with a bad entry.
    for bad, why in (({"frame": 1, "input": "down", "screen": [750, 750]}, "page's own handlers"),
                     ("{\"frame\":", "not valid JSON"), ({"frame": 1, "frames": 1, "dt": 0.1}, "entry for frame 1")):
        line = bad if isinstance(bad, str) else json.dumps(bad)
        reply = json.loads(browser.evaluate(
            "Module.ccall('fizz_web_touch_entry', 'string', ['string'], [%s])" % json.dumps(line)))
        if reply["ok"] or why not in reply.get("error", ""):
            failures.append("touch play: the page took %s: %s" % (line, reply))

    touch_text = browser.evaluate("Module.ccall('fizz_web_recording', 'string', ['number'], [1])")
    got = [json.loads(line) for line in touch_text.splitlines() if line.strip()]
    if played:
        first = next((k for k, (a, b) in enumerate(zip(got, expected)) if not same_entry(a, b)), None)
        if first is None and len(got) != len(expected):
            first = min(len(got), len(expected))
        if first is not None:
            failures.append("touch play: entry %d of the page's recording is %s, the bot's touch there %s" % (
                first, got[first] if first < len(got) else "missing",
                expected[first] if first < len(expected) else "nothing"))
    if stray_at is None:
        failures.append("touch play: no drag for the second finger")
    scenes = [n[1] for n in notes if n[0] == 5]
    hashes = [n[1][len("touch "):] for n in notes if n[0] == 1 and n[1].startswith("touch ")]
    print("touch play: %d touches sent, %d passed on by the page; %d taps, %d of them a double tap in real time; "
          "a second finger in %d drags" % (sent, taken[0], taps, double_taps, strays))
    landed = [(a["screen"], b["screen"]) for a, b in zip(got, expected) if "screen" in a and "screen" in b]
    print("touch play: %d of %d touch points reach the game exactly at the bot's point, the others within %.1g px" % (
        sum(1 for a, b in landed if a == b), len(landed),
        max([max(abs(a[0] - b[0]), abs(a[1] - b[1])) for a, b in landed] or [0])))
    return failures, scenes, hashes, touch_text
