"""The pictures of the picture sets, one per word, from the `picture` field of its entry.

    "noto:NAME"          the vendored emoji NAME as it is
    "noto:NAME/PART"     the emoji with one of its parts highlighted (OVERLAYS)
    "figure:VIEW/PART"   our own body figure VIEW with PART highlighted (figures.py)

Every picture is a square PNG on a transparent ground, the drawing inset by the same margin,
so pictures sit alike in the word buttons and the learning card.
"""

from __future__ import annotations

from pathlib import Path

import figures
from catalogue import CATALOGUE
from pipeline import Task
from render import strip_svg_root, svg_to_png
from words import PICTURE_SETS

RESOURCE_PATH = CATALOGUE.resource_path
NOTO_DIR = Path("art/third_party/noto-emoji")
PX = figures.OUT_PX
MARGIN = 0.08

# Highlights drawn over an emoji, in its own 128-unit coordinates: ("ellipse", cx, cy, rx, ry),
# ("path", d), ("hole", cx, cy, rx, ry) for an opening drawn dark inside a highlight, and
# ("ring", cx, cy, r) around a part too small to catch the eye.
OVERLAYS = {
    # One nostril, the person's right: its opening drawn dark inside the highlight.
    ("nose", "nostril"): [("ellipse", 50, 103, 6.5, 4), ("hole", 50.5, 103.4, 3.6, 2.1), ("ring", 50, 103, 13)],
    # The raised index finger, from its tip down to the curled fingers.
    ("index-pointing-up", "finger"): [
        ("path", "M77.6,68 L77.4,12 C77.4,6.5 80.6,3.6 84.8,3.6 C89,3.6 92,6.5 92,12 L92.8,71 "
                 "C88,73.5 82,72 77.6,68 Z")],
    # The thumb raised, down to where it meets the fist.
    ("thumbs-up", "thumb"): [
        ("path", "M54.5,50 C58.5,44 61.6,32 62.3,20 C63,11 67,6.4 73.5,6.4 C80.5,6.4 86.5,11 86,19 "
                 "C85.5,27 82,35 81.4,47 C74,51.5 63,52.5 54.5,50 Z")],
    ("ear", "earlobe"): [("ellipse", 40, 106, 9.5, 10), ("ring", 40, 106, 16)],
    # The hand held up shows its palm; the hand lying palm up shows only its side.
    ("raised-hand", "palm"): [("ellipse", 54, 79, 19, 20)],
    ("raised-fist", "knuckle"): [("ellipse", 67, 14.5, 8.5, 6.5), ("ring", 67, 15, 14)],
    ("index-pointing-up", "fingertip"): [("ellipse", 84, 13, 7, 9), ("ring", 84, 13, 14)],
    ("foot", "toe"): [("ellipse", 10, 102, 7, 5.5), ("ring", 10, 102, 12)],
    ("foot", "heel"): [("ellipse", 108, 97, 9.5, 13)],
}


def tasks(ctx) -> list[Task]:
    out = []
    for set_name in PICTURE_SETS:
        table = ctx.words.get(set_name)
        if table is None:
            continue
        for n, entry in enumerate(table["words"], start=1):
            source = entry.get("picture")
            if not source:
                raise SystemExit(f"content: words/{set_name}.json: word {n} {entry['word']!r} has no \"picture\"")
            output = [f"{RESOURCE_PATH}/{set_name}/images/{n}.png"]
            kind, _, what = source.partition(":")
            if kind == "noto":
                name = what.split("/")[0]
                out.append(Task("pictures:make_noto", output, [str(ctx.source / NOTO_DIR / f"{name}.svg")],
                                {"source": what}))
            elif kind == "figure":
                view, _, part = what.partition("/")
                if view not in figures.VIEWS or part not in figures.VIEWS[view].parts:
                    raise SystemExit(f"content: words/{set_name}.json: word {n}: no figure {what!r}")
                out.append(Task("pictures:make_figure", output, [str(Path(figures.__file__))],
                                {"view": view, "part": part}))
            else:
                raise SystemExit(f"content: words/{set_name}.json: word {n}: unknown picture {source!r}")
    return out


def overlay_svg(items, edge_w: float) -> str:
    out = ""
    for item in items:
        if item[0] == "ellipse":
            out += figures.union([figures.ellipse(*item[1:])], figures.HIGHLIGHT, figures.HIGHLIGHT_EDGE, edge_w * 0.8)
        elif item[0] == "hole":
            cx, cy, rx, ry = item[1:]
            out += f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{figures.INK}"/>'
        elif item[0] == "path":
            out += figures.union([figures.path(item[1])], figures.HIGHLIGHT, figures.HIGHLIGHT_EDGE, edge_w * 0.8)
        else:
            out += figures.ring(*item[1:], edge_w)
    return out


# Some emoji are "components" drawn inside a dashed frame; the frame is its first path.
FRAME_START = '<path d="M128 0h-4'


def without_frame(inner: str) -> str:
    start = inner.find(FRAME_START)
    if start < 0:
        return inner
    return inner[:start] + inner[inner.index("/>", start) + 2:]


def noto_svg(svg: str, overlay_key: tuple[str, str] | None) -> str:
    view_box, inner = strip_svg_root(svg)
    inner = without_frame(inner)
    x, y, w, h = (float(v) for v in view_box.split())
    side = max(w, h) * (1 + 2 * MARGIN)
    cx, cy = x + w / 2, y + h / 2
    if overlay_key:
        inner += overlay_svg(OVERLAYS[overlay_key], figures.EDGE_PX * side / PX)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'viewBox="{cx - side / 2:g} {cy - side / 2:g} {side:g} {side:g}">{inner}</svg>')


def make_noto(task: Task, root: Path) -> None:
    name, _, part = task.params["source"].partition("/")
    key = (name, part) if part else None
    if key and key not in OVERLAYS:
        raise KeyError(f"no highlight {part!r} for the emoji {name!r}")
    svg = noto_svg(Path(task.inputs[0]).read_text(encoding="utf-8"), key)
    svg_to_png(svg, root / task.outputs[0], PX, PX)


def make_figure(task: Task, root: Path) -> None:
    svg = figures.figure_svg(task.params["view"], task.params["part"], MARGIN)
    svg_to_png(svg, root / task.outputs[0], PX, PX)
