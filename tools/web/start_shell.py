"""The picture of the start screen that a first visit shows before the app's first frame.

The engine draws the start screen (the headless driver's `shot`, the window's own renderer) at
the scene's own shape and at taller ones. A taller screen grows the scene: the header keeps to
the top, the footer to the bottom, the body stays centred; so the rows of the one picture fall
into slices, each moving by a fixed share of the height the scene grew by. The page places
those slices for its screen (index.html) and so shows the start screen at the right size on any
shape from one small picture. The slices are taken from the engine's own layout (where each
object moved between two shapes) and checked against the engine's pictures at several shapes:
a layout the slices cannot give fails the build, never a wrong picture on a phone.
"""

from __future__ import annotations

import base64
import io
import json
import subprocess
import tempfile
from pathlib import Path

# The picture's width in pixels (the scene's is 1080): about one per CSS pixel of a phone, for
# the moment before the first frame; and its WebP quality.
PICTURE_WIDTH = 432
PICTURE_QUALITY = 30
# Screen shapes (height over width) the slices are checked at: wide, the scene's own, the
# common phones' and beyond the tallest the scene grows to.
CHECKED_SHAPES = (1.5, 16 / 9, 2.0, 2.056, 2.1667, 2.2208, 2.3333, 2.7)
# A screen so tall that the scene grows as far as it goes.
TALLEST_PROBE = 10.0
# How far the composed picture may differ from the engine's: the share of pixels more than a
# few levels off (edges a half pixel apart).
MOST_DIFFERING = 0.002


class ShellError(Exception):
    pass


def render(renderer: Path, content: Path, shapes) -> list:
    """The start screen's dump and picture at each shape, as the engine draws its first frame."""
    with tempfile.TemporaryDirectory(prefix="bodywords-shell-") as work:
        script = []
        for i, shape in enumerate(shapes):
            script += [f"screen 1000 {1000 * shape:.4f}", "dump", f"shot {work}/{i}.png"]
        done = subprocess.run(
            [str(renderer), "--headless", "--content", str(content)],
            input="\n".join(script) + "\n",
            capture_output=True,
            text=True,
            env={"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"},
            timeout=120,
        )
        if done.returncode != 0:
            raise ShellError(f"{renderer} could not draw the start screen: {done.stderr.strip()}")
        from PIL import Image

        dumps = [json.loads(line) for line in done.stdout.splitlines()]
        pictures = [Image.open(f"{work}/{i}.png").convert("RGB") for i in range(len(shapes))]
        for picture in pictures:
            picture.load()
    return list(zip(dumps, pictures))


def slices(base: dict, grown: dict) -> list:
    """[top, bottom, share] of the scene's rows: the rows from top to bottom move down by share
    of the height the scene grew by, from the dumps of the start screen at its own shape and
    grown."""
    if base["scene"] != "start" or grown["scene"] != "start":
        raise ShellError(f"the app starts on {base['scene']}, not on the start screen")
    height = base["size"][1]
    extra = grown["size"][1] - height
    if extra <= 0:
        raise ShellError("the start screen does not grow on a tall screen")
    spans = {}  # share -> [top, bottom]
    for before, after in zip(base["objects"], grown["objects"]):
        x, y, w, h = before["rect"]
        if not before["active"] or w <= 0 or h <= 0 or y + h <= 0 or y >= height:
            continue
        if after["rect"][3] != h:
            raise ShellError(f"{before['name']} grows with the screen: no slice can show it")
        share = round((after["rect"][1] - y) / extra, 3)
        top, bottom = max(0, y), min(height, y + h)
        span = spans.setdefault(share, [top, bottom])
        span[0], span[1] = min(span[0], top), max(span[1], bottom)
    ordered = sorted(spans.items(), key=lambda item: item[1][0])
    for (share_a, (_, bottom)), (share_b, (top, _)) in zip(ordered, ordered[1:]):
        if top < bottom or share_b < share_a:
            raise ShellError(f"rows {top}..{bottom} hold objects that move apart on a tall screen")
    out = []
    for i, (share, (top, bottom)) in enumerate(ordered):
        start = 0 if i == 0 else out[-1][1]
        end = height if i == len(ordered) - 1 else (bottom + ordered[i + 1][1][0]) // 2
        out.append([start, end, share])
    return out


def compose(picture, slices_: list, height: int, ground):
    """The start screen at a grown height, put together from the slices of its picture."""
    from PIL import Image

    out = Image.new("RGB", (picture.width, height), ground)
    extra = height - picture.height
    for top, bottom, share in slices_:
        out.paste(picture.crop((0, top, picture.width, bottom)), (0, top + round(share * extra)))
    return out


def differing_share(a, b) -> float:
    from PIL import ImageChops

    difference = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > 24 else 0)
    return difference.histogram()[255] / (a.width * a.height)


def ground_of(picture, slices_: list):
    """The scene's ground: the colour of the row between the first two slices, which nothing
    covers."""
    row = slices_[1][0] if len(slices_) > 1 else picture.height - 1
    colours = picture.crop((0, row, picture.width, row + 1)).getcolors()
    if colours is None or len(colours) != 1:
        raise ShellError(f"row {row} of the start screen, between its bands, is not bare ground")
    return colours[0][1]


def make(renderer: Path, content: Path) -> dict:
    """What index.html needs to show the start screen at once: the picture (a data URL), the
    scene's size, its tallest grown height, the slices and the ground."""
    if not renderer.exists():
        raise ShellError(
            f"{renderer} is missing: the start screen is drawn by the desktop build's "
            "headless driver (cmake --build --preset ci --target bodywords)"
        )
    shapes = [None, TALLEST_PROBE, *CHECKED_SHAPES]
    drawn = render(renderer, content, [1920 / 1080 if s is None else s for s in shapes])
    (base, picture), (tallest, _) = drawn[0], drawn[1]
    cut = slices(base, tallest)
    ground = ground_of(picture, cut)
    for shape, (dump, expected) in zip(CHECKED_SHAPES, drawn[2:]):
        composed = compose(picture, cut, dump["size"][1], ground)
        share = differing_share(composed, expected)
        if share > MOST_DIFFERING:
            raise ShellError(
                f"at a screen of shape {shape:.3f} the slices of the start screen differ from the "
                f"engine's picture in {share:.1%} of its pixels"
            )
    from PIL import Image

    width = PICTURE_WIDTH
    small = picture.resize((width, round(picture.height * width / picture.width)), resample=Image.LANCZOS)
    data = io.BytesIO()
    small.save(data, "WEBP", quality=PICTURE_QUALITY, method=6)
    return {
        "picture": "data:image/webp;base64," + base64.b64encode(data.getvalue()).decode(),
        "size": base["size"],
        "tallest": tallest["size"][1],
        "slices": cut,
        "ground": "#%02X%02X%02X" % ground,
    }
