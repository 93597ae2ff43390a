#!/usr/bin/env python3
"""The app in a real X window used by the keyboard alone (xdotool key): Tab to Learn, open
the easy set, page with Enter on Next word, go back with Escape, open the reading quiz of the
easy set and answer its first turn rightly, then leave it.

  window_keyboard_e2e.py APP CONTENT_DIR

The headless driver, on the same seed and the same keys, plans the way: how many Tabs reach
each control and which picture is the right answer. The window then gets the same keys, and
its screen shows what they did: the focus ring around the focused control, the next picture
after paging, the check mark on the right answer. Needs Xvfb, xdotool and ImageMagick's
import; without them it exits 77 (skipped).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SEED = "7"
SCALE = 0.5  # the window opens at 540 x 960 points for the 1080 x 1920 scene
RING_DARK = (20, 27, 43)
CHECK_GREEN = (0x1C, 0x85, 0x52)  # palette.py: GOOD
PRIMARY = (0x20, 0x72, 0xDC)  # palette.py: PRIMARY
XDOTOOL_KEYS = {"tab": "Tab", "shift+tab": "shift+Tab", "enter": "Return", "space": "space",
                "escape": "Escape", "left": "Left", "right": "Right", "up": "Up", "down": "Down"}


def fail(message):
    print(f"window_keyboard_e2e: {message}", file=sys.stderr)
    sys.exit(1)


class Planner:
    """The headless driver, asked after every key where the focus is."""

    def __init__(self, app, content, data):
        self.process = subprocess.Popen(
            [app, "--headless", "--seed", SEED, "--content", content, "--data-dir", data],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.keys = []
        self.checks = []  # (after how many keys, what the window must show)

    def dump(self):
        self.process.stdin.write("dump\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            fail(f"the headless driver ended: {self.process.stderr.read()}")
        return json.loads(line)

    def key(self, name):
        self.keys.append(name)
        self.process.stdin.write(f"key {name}\n")
        self.process.stdin.flush()

    def wait(self, seconds):
        self.keys.append(("wait", seconds))
        self.process.stdin.write(f"wait {seconds}\n")
        self.process.stdin.flush()

    def tab_to(self, name):
        dump = self.dump()
        for _ in range(len(dump["controls"]) + 1):
            if dump["focus"] and dump["focus"]["name"] == name:
                return dump
            self.key("tab")
            dump = self.dump()
        fail(f"Tab does not reach {name} in {dump['scene']}: {dump['controls']}")

    def expect(self, what, rect=None, scene=None):
        self.checks.append((len(self.keys), what, rect, scene))

    def finish(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)


def rect_of(dump, name):
    for obj in dump["objects"]:
        if obj["name"] == name:
            return obj["rect"]
    fail(f"no object {name} in {dump['scene']}")


def plan(app, content, data):
    p = Planner(app, content, data)
    dump = p.tab_to("btn_learn")
    p.expect("ring", rect_of(dump, "btn_learn"))
    p.key("enter")
    dump = p.tab_to("btn_easy")
    p.expect("ring", rect_of(dump, "btn_easy"), "learn_menu")
    p.key("enter")
    dump = p.tab_to("btn_next")
    p.expect("ring", rect_of(dump, "btn_next"), "learn")
    p.expect("picture", rect_of(dump, "img_word"), "learn")
    p.key("enter")
    p.expect("picture changed", rect_of(dump, "img_word"))
    p.key("escape")
    p.key("escape")
    dump = p.tab_to("btn_quiz")
    if dump["scene"] != "start":
        fail(f"Escape twice did not reach the start screen: {dump['scene']}")
    p.key("enter")
    p.tab_to("btn_type_read")
    p.key("enter")
    p.tab_to("btn_easy")
    p.key("enter")
    dump = p.dump()
    if dump["scene"] != "test_read":
        fail(f"the keys did not open the reading quiz: {dump['scene']}")
    target = dump["globals"]["current_word_no"]
    pictures = "images/words/english/bodyparts/easy/images/"
    right = [i for i in range(1, 5)
             if next(o for o in dump["objects"] if o["name"] == f"btn_word{i}")["picture"]
             == pictures + str(target)]
    if not right:
        fail("no picture shows the word asked for")
    button, mark = f"btn_word{right[0]}", f"check{right[0]}"
    p.tab_to(button)
    p.expect("ring", rect_of(dump, button), "test_read")
    p.expect("no check", rect_of(dump, mark))
    p.key("enter")
    dump = p.dump()
    if next(o for o in dump["objects"] if o["name"] == mark)["opacity"] != 1:
        fail("the planned answer was not right in the headless run")
    p.expect("check", rect_of(dump, mark))
    p.wait(1.5)
    p.expect("no check", rect_of(dump, mark))
    p.key("escape")
    p.finish()
    return p


def grab(window, rect, env):
    """The window's pixels in a scene rectangle, from a real screen grab."""
    x, y, w, h = (round(v * SCALE) for v in rect)
    shot = subprocess.run(["import", "-window", window, "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8",
                           "rgb:-"], env=env, capture_output=True, timeout=20)
    if shot.returncode != 0:
        fail(f"cannot grab the window: {shot.stderr.decode(errors='replace')}")
    data = shot.stdout
    return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]


def near(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def share(pixels, colour):
    return sum(1 for p in pixels if near(p, colour)) / max(1, len(pixels))


def ring_shown(window, rect, env):
    # The dark band lies 6 to 14 scene units outside the control: sample it at the middle of
    # the control's left side, where a round control's ring runs straight up too.
    x, y, w, h = rect
    return share(grab(window, [x - 12, y + h / 2 - 6, 4, 12], env), RING_DARK) > 0.8


def wait_for(what, condition, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    fail(f"timed out waiting for {what}")


def run_in_window(app, content, data, steps, check):
    """Opens the app in a window of its own X server on the same seed, gives it the planned
    keys one at a time, and at each planned check calls check(what, rect, scene, window, env)
    to look at the screen. The data folder is removed at the end."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1280x24",
                               "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy")
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={suppressions}"]))
    env.pop("SDL_VIDEODRIVER", None)
    process = None
    try:
        if not number:
            fail("Xvfb did not start")
        process = subprocess.Popen([app, "--seed", SEED, "--content", content, "--data-dir",
                                    os.path.join(data, "window")], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^Body Words$"], env=env,
                               capture_output=True, text=True, timeout=20)
        window = found.stdout.split()[0] if found.stdout.split() else fail("no window titled Body Words")
        # The start screen's blue band, drawn: from now on the window takes keys.
        wait_for("the start screen", lambda: share(grab(window, [300, 20, 480, 60], env), PRIMARY) > 0.9)
        checks = list(steps.checks)
        for done in range(len(steps.keys) + 1):
            while checks and checks[0][0] == done:
                _, what, rect, scene = checks.pop(0)
                check(what, rect, scene, window, env)
            if done == len(steps.keys):
                break
            key = steps.keys[done]
            if isinstance(key, tuple):
                time.sleep(key[1])
                continue
            subprocess.run(["xdotool", "key", "--window", window, XDOTOOL_KEYS[key]], env=env,
                           timeout=20)
            time.sleep(0.15)  # one key at a time, each drawn before the next
        if process.poll() is not None:
            fail(f"the app ended early: {process.stdout.read()}")
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(data, ignore_errors=True)


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    app, content = sys.argv[1], sys.argv[2]
    if not all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "import")):
        print("window_keyboard_e2e: Xvfb, xdotool or import missing: skipped")
        return 77

    data = tempfile.mkdtemp(prefix="window-keyboard-e2e-")
    steps = plan(app, content, os.path.join(data, "planned"))
    before = None

    def check(what, rect, scene, window, env):
        nonlocal before
        where = f" ({scene})" if scene else ""
        if what == "ring":
            wait_for(f"the focus ring around {rect}{where}", lambda: ring_shown(window, rect, env))
        elif what == "picture":
            before = grab(window, rect, env)
        elif what == "picture changed":
            wait_for("the next word's picture", lambda: grab(window, rect, env) != before)
        elif what == "check":
            wait_for("the check mark on the right answer",
                     lambda: share(grab(window, rect, env), CHECK_GREEN) > 0.4)
        elif what == "no check":
            wait_for("the answer without a check mark",
                     lambda: share(grab(window, rect, env), CHECK_GREEN) < 0.1)

    run_in_window(app, content, data, steps, check)
    print(f"window_keyboard_e2e: {len(steps.keys)} keys, {len(steps.checks)} checks on the "
          "screen: a set opened, paged, a quiz turn answered rightly and left")
    return 0


if __name__ == "__main__":
    sys.exit(main())
