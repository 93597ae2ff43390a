#!/usr/bin/env python3
"""The app in a real X window, driven by real X input: clicks reach the button under the
pointer (also letterboxed in a resized window), Escape is the back key, the back key on the
start screen ends the app, and so do SIGTERM and SIGINT.

  window_e2e.py APP CONTENT_DIR

Needs Xvfb, xdotool and ImageMagick's import; without them it exits 77 (skipped).
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CREAM = (247, 243, 234)  # the fixture's start screen
WHITE = (255, 255, 255)  # its learn_menu


def fail(message):
    print(f"window_e2e: {message}", file=sys.stderr)
    sys.exit(1)


def run(*command, env):
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=20)


def pixel(window, x, y, env):
    """The colour at a point of the window, from a real screen grab."""
    shot = subprocess.run(["import", "-window", window, "-crop", f"1x1+{x}+{y}", "-depth", "8",
                           "rgb:-"], env=env, capture_output=True, timeout=20)
    if shot.returncode != 0:
        fail(f"cannot grab the window: {shot.stderr.decode(errors='replace')}")
    return tuple(shot.stdout[:3])


def wait_for(what, condition, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.05)
    fail(f"timed out waiting for {what}")


def main():
    if len(sys.argv) != 3:
        fail(__doc__)
    app, content = sys.argv[1], sys.argv[2]
    if not all(shutil.which(tool) for tool in ("Xvfb", "xdotool", "import")):
        print("window_e2e: Xvfb, xdotool or import missing: skipped")
        return 77

    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1280x24",
                               "-nolisten", "tcp"], pass_fds=[write_end],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    data = tempfile.mkdtemp(prefix="window-e2e-")
    env = dict(os.environ, DISPLAY=":" + number, SDL_AUDIODRIVER="dummy")
    # In sanitizer builds: what libraries below SDL keep to the end is not the app's leak.
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={suppressions}"]))
    env.pop("SDL_VIDEODRIVER", None)
    process = None
    try:
        if not number:
            fail("Xvfb did not start")
        process = subprocess.Popen([app, "--content", content, "--data-dir", data], env=env,
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        found = run("xdotool", "search", "--sync", "--name", "^Body Words$", env=env)
        window = found.stdout.split()[0] if found.stdout.split() else fail("no window titled Body Words")
        geometry = run("xdotool", "getwindowgeometry", window, env=env).stdout
        if "540x960" not in geometry:
            fail(f"the window is not 540 x 960 points: {geometry}")

        def colour_is(colour, x, y):
            return lambda: pixel(window, x, y, env) == colour

        wait_for("the start screen", colour_is(CREAM, 300, 900))

        # The Learn button (scene 140, 900, 800 x 200) at half size: a click at its middle.
        run("xdotool", "mousemove", "--window", window, "270", "500", "click", "1", env=env)
        wait_for("learn_menu after the click", colour_is(WHITE, 300, 900))

        run("xdotool", "key", "--window", window, "Escape", env=env)
        wait_for("the start screen after Escape", colour_is(CREAM, 300, 900))

        # A landscape window: the scene letterboxed at 700 / 1920 of its size, 303 points from
        # the left; the Learn button's middle lands at (500, 365), the bars keep the colour.
        run("xdotool", "windowsize", window, "1000", "700", env=env)
        wait_for("the resized window", lambda: "1000x700" in run(
            "xdotool", "getwindowgeometry", window, env=env).stdout)
        time.sleep(0.2)  # the app redraws on the resize event
        run("xdotool", "mousemove", "--window", window, "100", "365", "click", "1", env=env)
        time.sleep(0.3)
        if pixel(window, 500, 656, env) != CREAM:
            fail("a click on the bar beside the scene was taken as a tap")
        run("xdotool", "mousemove", "--window", window, "500", "365", "click", "1", env=env)
        wait_for("learn_menu after the click in the letterboxed window", colour_is(WHITE, 500, 656))
        if pixel(window, 100, 365, env) != WHITE:
            fail("the bars are not in the scene's background colour")

        run("xdotool", "key", "--window", window, "Escape", env=env)
        wait_for("the start screen", colour_is(CREAM, 500, 656))
        run("xdotool", "key", "--window", window, "Escape", env=env)
        try:
            code = process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            fail("the back key on the start screen did not end the app")
        if code != 0:
            fail(f"the app ended with {code}: {process.stdout.read()}")

        # SIGTERM and SIGINT close the window as its close button does, at once.
        for signal_number in (signal.SIGTERM, signal.SIGINT):
            process = subprocess.Popen([app, "--content", content, "--data-dir", data], env=env,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                       text=True)
            found = run("xdotool", "search", "--sync", "--name", "^Body Words$", env=env)
            window = found.stdout.split()[0] if found.stdout.split() else fail("no window")
            wait_for("the start screen", colour_is(CREAM, 300, 900))
            sent = time.monotonic()
            process.send_signal(signal_number)
            try:
                code = process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                fail(f"signal {signal_number.name} did not end the app")
            if code != 0 or time.monotonic() - sent > 1.5:
                fail(f"after {signal_number.name} the app ended with {code} in "
                     f"{time.monotonic() - sent:.1f} s: {process.stdout.read()}")
        print("window_e2e: clicks, letterboxing, back key, quitting and signals work in a real "
              "X window")
        return 0
    finally:
        if process is not None and process.poll() is None:
            process.kill()
            process.wait()
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
