"""Small copies of the pictures that a scene draws much smaller than they are shipped.

A picture is shipped at the largest size a scene draws it at (drawn_sizes.py). Where an object
names a picture that it draws at under SMALL_SHARE of that size across (the start screen's
pictures of the easy set: 168 px of their 860), the app would decode the large picture only to
shrink it: that object is pointed at a copy of its own instead, SMALL_ROOT followed by the
picture's path, made from the same full-quality render and fitted to the size its objects
draw it at, like any picture. Only pictures that a scene names can be copied: those the app
fills in at run time by asset path keep their path.

The scenes as the content tasks made them are kept in the cache; the root gets them with
those objects pointed at their copies.
"""

from __future__ import annotations

import hashlib
import json
import shutil
from pathlib import Path

from PIL import Image

import drawn_sizes
from pipeline import write_atomic

SMALL_SHARE = 1 / 3
SMALL_ROOT = "small/"
MANIFEST = "small_copies.json"   # in the cache: the scenes as shipped, the copies made


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def is_copy(rel: str) -> bool:
    return rel.startswith(SMALL_ROOT)


def made_copies(cache: Path) -> list[str]:
    """The files the last build made as small copies (PNGs of the root)."""
    try:
        return list(json.loads((cache / MANIFEST).read_text())["copies"])
    except (FileNotFoundError, json.JSONDecodeError, KeyError):
        return []


def full_sizes(full_dir: Path):
    """The size of a picture's full-quality render in full_dir, by its logical path (None for
    a small copy, or a picture without one)."""
    def full_size(picture: str):
        full = full_dir / f"{picture}.png"
        if is_copy(picture) or not full.is_file():
            return None
        with Image.open(full) as image:
            return image.size
    return full_size


def drawn_much_smaller(scenes: dict[str, dict], full_size) -> list[tuple[str, dict, str, tuple, tuple]]:
    """(scene, object, picture, its size there, its shipped size) for every object that names a
    picture it draws at under SMALL_SHARE of the picture's shipped size across.
    `full_size(picture)` is the size of the picture's full-quality render, or None."""
    by_picture, by_object = drawn_sizes.drawn_rects(scenes)
    found = []
    for name, scene in sorted(scenes.items()):
        for obj in drawn_sizes.walk(scene.get("objects", [])):
            picture, rect = drawn_sizes.picture_of(obj), obj.get("rect")
            if not picture or not (isinstance(rect, list) and len(rect) == 4):
                continue
            size = full_size(picture)
            if size is None:
                continue
            shipped = drawn_sizes.fitted_size(size, drawn_sizes.rects_of(picture, scenes, by_picture, by_object))
            here = drawn_sizes.fitted_size(size, [(float(rect[2]), float(rect[3]))])
            if here[0] < shipped[0] * SMALL_SHARE and here[1] < shipped[1] * SMALL_SHARE:
                found.append((name, obj, picture, here, shipped))
    return found


def _point_at(obj: dict, picture: str) -> None:
    if isinstance(obj.get("image"), dict):
        obj["image"]["picture"] = picture
    else:
        obj["image"] = picture


def ship_small_copies(root: Path, cache: Path, full_dir: Path) -> list[str]:
    """Writes the root's scenes with objects pointed at their small copies, and the copies'
    full-quality renders into full_dir (the copies themselves are fitted with the other
    pictures). Returns the copies as PNG paths of the root."""
    made_dir = cache / "made_scenes"
    manifest_path = cache / MANIFEST
    try:
        manifest = json.loads(manifest_path.read_text())
    except (FileNotFoundError, json.JSONDecodeError):
        manifest = {}
    shipped_digests = manifest.get("scenes", {})

    scenes, texts = {}, {}
    for path in sorted((root / "scenes").glob("*.json")):
        rel = path.relative_to(root).as_posix()
        data = path.read_bytes()
        made = made_dir / rel
        if not (shipped_digests.get(rel) == digest(data) and made.is_file()):
            # A scene from the tasks: it is the scene as made.
            write_atomic(made, data)
        texts[rel] = made.read_text(encoding="utf-8")
        scenes[rel] = json.loads(texts[rel])
    by_name = {scene.get("scene", Path(rel).stem): scene for rel, scene in scenes.items()}

    copies, rewritten = set(), set()
    for name, obj, picture, _, _ in drawn_much_smaller(by_name, full_sizes(full_dir)):
        copy = SMALL_ROOT + picture
        _point_at(obj, copy)
        copies.add(f"{copy}.png")
        rewritten.add(name)

    new_digests = {}
    for rel, scene in scenes.items():
        text = texts[rel]
        if scene.get("scene", Path(rel).stem) in rewritten:
            text = json.dumps(scene, separators=(",", ":"), ensure_ascii=False) + "\n"
        data = text.encode("utf-8")
        if not (root / rel).is_file() or (root / rel).read_bytes() != data:
            write_atomic(root / rel, data)
        new_digests[rel] = digest(data)

    for copy in copies:
        source, target = full_dir / copy.removeprefix(SMALL_ROOT), full_dir / copy
        if not target.is_file() or target.read_bytes() != source.read_bytes():
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source, target)
        if not (root / copy).is_file():
            # A stand-in until it is fitted: the fitting takes the render from full_dir.
            write_atomic(root / copy, source.read_bytes())
    for stale in set(manifest.get("copies", [])) - copies:
        (root / stale).unlink(missing_ok=True)
        (full_dir / stale).unlink(missing_ok=True)
    for rel in set(shipped_digests) - set(scenes):
        (made_dir / rel).unlink(missing_ok=True)
    write_atomic(manifest_path, json.dumps({"scenes": new_digests, "copies": sorted(copies)},
                                           indent=0, sort_keys=True).encode())
    return sorted(copies)
