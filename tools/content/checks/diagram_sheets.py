#!/usr/bin/python3
"""Contact sheets of the diagram views, drawn from the built scenes themselves.

    /usr/bin/python3 tools/content/checks/diagram_sheets.py --content build/dev/content \
        --out build/dev/content-sheets [SET ...]

For every view of every diagram set one PNG, <set>_<view>.png: the quiz scene as the app
would draw it with the view's picture, every word label, leader line and answer marker of
that view shown at once, each marker numbered with its word. A sheet is what a person looks
at to see that every label and marker sits on its structure. The script also re-checks the
rules a scene must keep (markers of a view apart, labels apart, names unique, every view's
art filling its picture, a word naming a side marked on that side) and reports what is
broken; with --strict it then exits non-zero.
"""

from __future__ import annotations

import argparse
import json
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import diagram_layout as dl  # noqa: E402
import diagram_scenes as ds  # noqa: E402
import ui_kit  # noqa: E402

SHEET_SCALE = 0.75


def _colour(value: str) -> tuple[int, int, int, int]:
    h = value.lstrip("#")
    alpha = int(h[6:8], 16) if len(h) == 8 else 255
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


class SceneDrawer:
    """Draws scene objects (box, image, text) onto a 1080 x 1920 canvas."""

    def __init__(self, root: Path, background: str):
        self.root = root
        self.canvas = Image.new("RGBA", (dl.SCREEN_W, dl.SCREEN_H), _colour(background))
        self.fonts: dict[tuple[str, int], ImageFont.FreeTypeFont] = {}

    def font(self, asset: str, size: int) -> ImageFont.FreeTypeFont:
        key = (asset, size)
        if key not in self.fonts:
            self.fonts[key] = ImageFont.truetype(str(self.root / (asset + ".ttf")), size)
        return self.fonts[key]

    def draw(self, obj: dict, image_override: str | None = None) -> None:
        rect = obj.get("rect")
        if not rect or rect[2] <= 0 or rect[3] <= 0:
            return
        x, y, w, h = rect
        layer = Image.new("RGBA", self.canvas.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        if "box" in obj:
            b = obj["box"]
            d.rounded_rectangle([x, y, x + w - 1, y + h - 1], radius=b.get("radius", 0),
                                fill=_colour(b["fill"]),
                                outline=_colour(b["border"]) if "border" in b else None,
                                width=b.get("border_width", 0))
        asset = image_override or obj.get("image")
        if asset and (self.root / (asset + ".png")).is_file():
            pic = Image.open(self.root / (asset + ".png")).convert("RGBA")
            k = min(w / pic.width, h / pic.height)
            size = (max(1, round(pic.width * k)), max(1, round(pic.height * k)))
            pic = pic.resize(size, Image.LANCZOS)
            layer.alpha_composite(pic, (x + (w - size[0]) // 2, y + (h - size[1]) // 2))
        if "text" in obj:
            t = obj["text"]
            font = self.font(t["font"], t["size"])
            lines = dl.wrap_text(t["value"], font, w)
            line_h = round(t["size"] * 1.25)
            top = y + (h - line_h * len(lines)) / 2
            for i, line in enumerate(lines):
                lw = font.getlength(line)
                lx = x + (w - lw) / 2 if t.get("align", "center") == "center" else x
                d.text((lx, top + i * line_h + line_h / 2), line, font=font, fill=_colour(t["color"]), anchor="lm")
        self.canvas.alpha_composite(layer)

    def number(self, spot: tuple[float, float], n: int) -> None:
        d = ImageDraw.Draw(self.canvas)
        font = self.font(ui_kit.FONT_BOLD, 30)
        d.text(spot, str(n), font=font, fill=(20, 20, 20, 255), anchor="mm",
               stroke_width=4, stroke_fill=(255, 255, 255, 255))


def flatten(objects: list[dict]) -> list[dict]:
    out = []
    for obj in objects:
        out.append(obj)
        out += flatten(obj.get("children", []))
    return out


def check_scene(scene: dict, count: int, views: list[list[int]], spacing: int = dl.SPOT_SPACING) -> list[str]:
    """Rules every diagram quiz scene keeps; returns what is broken. Any markers of one view
    can share a turn, so they are kept a fingertip apart (`spacing`, the set's); those of
    different views are never shown together."""
    problems = []
    objs = flatten(scene["objects"])
    names = [o["name"] for o in objs]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        problems.append(f"duplicate names {sorted(dupes)}")
    by_name = {o["name"]: o for o in objs}
    for words in views:
        centres = {n: (by_name[f"t{n}"]["rect"][0] + by_name[f"t{n}"]["rect"][2] / 2,
                       by_name[f"t{n}"]["rect"][1] + by_name[f"t{n}"]["rect"][3] / 2) for n in words}
        for i, a in enumerate(words):
            for b in words[i + 1:]:
                dist = math.dist(centres[a], centres[b])
                if dist < spacing:
                    problems.append(f"markers t{a} and t{b} are {dist:.0f} px apart, "
                                    f"closer than {spacing}")
    for words in views:
        labels = [by_name[str(n)]["rect"] for n in words]
        for i in range(len(labels)):
            for j in range(i + 1, len(labels)):
                if dl.rects_overlap(labels[i], labels[j]):
                    problems.append(f"labels {words[i]} and {words[j]} overlap")
    return problems


# A view's art spans at least this share of its picture's width and of its height.
FILL = 0.75


def check_pictures(root: Path, set_name: str, scene: dict) -> list[str]:
    """Every view's art fills its picture: what is drawn reaches across most of it both ways
    (a view drawn into one corner of its picture leaves its markers crowded)."""
    problems = []
    for view in ds.VIEWS[set_name]:
        picture = Image.open(root / (ds.picture_asset(set_name, view) + ".png")).convert("RGBA")
        box = picture.getchannel("A").point(lambda a: 255 if a > 24 else 0).getbbox()
        if box is None:
            problems.append(f"view {view}: its picture is empty")
            continue
        w, h = (box[2] - box[0]) / picture.width, (box[3] - box[1]) / picture.height
        if min(w, h) < FILL:
            problems.append(f"view {view}: its art spans {w:.0%} of its picture's width and {h:.0%} of its "
                            f"height, less than {FILL:.0%}")
    return problems


def check_sides(table: dict, scene: dict, views: list[list[int]]) -> list[str]:
    """A word naming a side has its spot on that side: the diagrams face the viewer, so the
    body's right is on the left of the picture."""
    by_name = {o["name"]: o for o in flatten(scene["objects"])}
    picture = by_name.get("img_word") or by_name.get("diagram")
    if picture is None:
        return ["no picture object"]
    middle = picture["rect"][0] + picture["rect"][2] / 2
    problems = []
    for words in views:
        for n in words:
            word = table["words"][n - 1]["word"]
            side = word.split()[0].lower()
            if side not in ("left", "right"):
                continue
            x, _, w, _ = by_name[f"t{n}"]["rect"]
            if (x + w / 2 < middle) != (side == "right"):
                problems.append(f"word {n} ({word!r}): its spot is on the picture's "
                                f"{'left' if x + w / 2 < middle else 'right'}, the body's "
                                f"{'right' if x + w / 2 < middle else 'left'}")
    return problems


def make_sheets(root: Path, out: Path, set_name: str) -> list[str]:
    table = json.loads((root / "words" / f"{set_name}.json").read_text(encoding="utf-8"))
    scene = json.loads((root / "scenes" / f"test_{set_name}.json").read_text(encoding="utf-8"))
    count = len(table["words"])
    views = ds.VIEWS[set_name]
    split = ds.SPLITS.get(set_name, count)
    view_words = [list(range(1, split + 1))] + ([list(range(split + 1, count + 1))] if len(views) > 1 else [])
    problems = [f"{set_name}: {p}" for p in check_scene(scene, count, view_words, ds.spot_spacing(set_name))
                + check_pictures(root, set_name, scene) + check_sides(table, scene, view_words)]
    by_name = {o["name"]: o for o in flatten(scene["objects"])}
    out.mkdir(parents=True, exist_ok=True)
    for view, words in zip(views, view_words):
        drawer = SceneDrawer(root, scene.get("background", "#FFFFFF"))
        shown = {str(n) for n in words} | {f"leader{n}" for n in words} | {f"t{n}" for n in words}
        hidden_prefixes = ("check", "cross", "leader", "t")
        for obj in flatten(scene["objects"]):
            name = obj["name"]
            is_word_object = name.isdigit() or (name.startswith(hidden_prefixes) and name[-1].isdigit()
                                                and name.rstrip("0123456789") in hidden_prefixes)
            if is_word_object and name not in shown:
                continue
            if name == "img_read":
                continue
            override = ds.picture_asset(set_name, view) if name == "img_word" else None
            drawer.draw(obj, override)
        for n in words:
            x, y, w, h = by_name[f"t{n}"]["rect"]
            drawer.number((x + w / 2, y + h / 2), n)
        sheet = drawer.canvas.convert("RGB")
        sheet = sheet.resize((round(sheet.width * SHEET_SCALE), round(sheet.height * SHEET_SCALE)), Image.LANCZOS)
        sheet.save(out / f"{set_name}_{view}.png")
    return problems


def main() -> int:
    parser = argparse.ArgumentParser(description="Draw the contact sheets of the diagram views.")
    parser.add_argument("--content", type=Path, required=True, help="the built content root")
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--strict", action="store_true", help="exit non-zero when a rule is broken")
    parser.add_argument("sets", nargs="*")
    args = parser.parse_args()
    sets = args.sets or [s for s in ds.VIEWS if (args.content / "scenes" / f"test_{s}.json").is_file()]
    problems = []
    for set_name in sets:
        problems += make_sheets(args.content, args.out, set_name)
    for p in problems:
        print(f"content-sheets: {p}", file=sys.stderr)
    print(f"content-sheets: {len(sets)} sets drawn into {args.out}")
    return 1 if problems and args.strict else 0


if __name__ == "__main__":
    sys.exit(main())
