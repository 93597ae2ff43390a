"""The largest rectangle each picture of a content root is drawn in, from its scenes.

A picture is drawn scaled to fit inside its object's rectangle, keeping its shape, at the
scene's reference size (1080 x 1920). Its rectangles are those of the scene objects that
name it, and those of the objects the app fills at run time by asset path:

    picture of a word, images/N        "learn" img_word; the picture quizzes' btn_word1-4
    text image of a word, text/N       "learn" img_english; "test_listen" img_english1-4;
                                       "test_read" img_english
    reading prompt, read_text/N        "test_SET" img_read
    diagram view, images/VIEW          "learn_SET" and "test_SET" img_word
    the house banner, ads/KEYWORD      the full-width banner at the bottom of "start"

Pictures are shipped at the reference size: a window of 1080 x 1920 pixels draws them one
to one, the default 540 x 960 window halves them, and only a window taller than 1920 pixels
would draw them larger than they are.
"""

from __future__ import annotations

import json
import math
import re
from pathlib import Path

from catalogue import CATALOGUE

RESOURCE_PATH = CATALOGUE.resource_path
BANNER_ASPECT = 320 / 50   # the banner's width to its height (the engine's banner_height)

# (pattern of a logical path, [(scene, object), ...]); \1 in a scene is the set name.
RUN_TIME_SLOTS = [
    (rf"{RESOURCE_PATH}/([^/]+)/images/\d+",
     [("learn", "img_word")] + [(s, f"btn_word{i}") for s in ("test_listen", "test_read")
                                for i in range(1, 5)]),
    (rf"{RESOURCE_PATH}/([^/]+)/text/\d+",
     [("learn", "img_english"), ("test_read", "img_english")] +
     [("test_listen", f"img_english{i}") for i in range(1, 5)]),
    (rf"{RESOURCE_PATH}/([^/]+)/read_text/\d+", [(r"test_\1", "img_read")]),
    (rf"{RESOURCE_PATH}/([^/]+)/images/[A-Za-z_]+\d*", [(r"learn_\1", "img_word"), (r"test_\1", "img_word")]),
]


def walk(objects: list[dict]):
    for obj in objects:
        yield obj
        yield from walk(obj.get("children", []))


def picture_of(obj: dict) -> str | None:
    image = obj.get("image")
    if isinstance(image, str):
        return image
    if isinstance(image, dict) and isinstance(image.get("picture"), str):
        return image["picture"]
    return None


def load_scenes(root: Path) -> dict[str, dict]:
    scenes = {}
    for path in sorted((root / "scenes").glob("*.json")):
        scene = json.loads(path.read_text(encoding="utf-8"))
        scenes[scene.get("scene", path.stem)] = scene
    return scenes


Size = tuple[float, float]


def drawn_rects(scenes: dict[str, dict]) -> tuple[dict[str, list[Size]], dict[tuple[str, str], Size]]:
    """Rectangles (w, h) by logical picture path named in the scenes, and (w, h) by (scene,
    object) for every named object."""
    by_picture: dict[str, list[tuple[float, float]]] = {}
    by_object: dict[tuple[str, str], tuple[float, float]] = {}
    for name, scene in scenes.items():
        for obj in walk(scene.get("objects", [])):
            rect = obj.get("rect")
            if not (isinstance(rect, list) and len(rect) == 4):
                continue
            size = (float(rect[2]), float(rect[3]))
            if "name" in obj:
                by_object.setdefault((name, obj["name"]), size)
            picture = picture_of(obj)
            if picture:
                by_picture.setdefault(picture, []).append(size)
    return by_picture, by_object


def rects_of(logical: str, scenes: dict[str, dict], by_picture, by_object) -> list[tuple[float, float]]:
    """Every rectangle the picture at this logical path (no extension) may be drawn in."""
    rects = list(by_picture.get(logical, []))
    for pattern, slots in RUN_TIME_SLOTS:
        match = re.fullmatch(pattern, logical)
        if not match:
            continue
        for scene, obj in slots:
            found = by_object.get((match.expand(scene), obj))
            if found:
                rects.append(found)
    if re.fullmatch(r"ads/[^/]+", logical) and "start" in scenes:
        w = float(scenes["start"].get("size", [1080, 1920])[0])
        rects.append((w, w / BANNER_ASPECT))
    return rects


def fitted_size(size: tuple[int, int], rects: list[tuple[float, float]]) -> tuple[int, int]:
    """The size a picture of `size` is shipped at: as large as its largest fit into one of
    the rectangles, never larger than it is."""
    w, h = size
    if not rects:
        return size
    scale = max(min(rw / w, rh / h) for rw, rh in rects)
    if scale >= 1.0:
        return size
    return (max(1, math.ceil(w * scale - 1e-6)), max(1, math.ceil(h * scale - 1e-6)))


class DrawnSizes:
    """The drawn rectangles of every picture of a built root."""

    def __init__(self, root: Path):
        self.scenes = load_scenes(root)
        self.by_picture, self.by_object = drawn_rects(self.scenes)

    def rects(self, rel_png: str) -> list[tuple[float, float]]:
        return rects_of(rel_png.removesuffix(".png"), self.scenes, self.by_picture, self.by_object)
