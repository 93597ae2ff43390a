"""Where the objects of a scene lie on a screen wider than tall: the scene's wide layout.

A scene keeps one set of objects; its wide layout gives each object with a rect a second
place ("wide": [x, y, w, h], or [x, y, w, h, scale] where it draws larger or smaller, its
text, corners and tap reach with it) in a WIDE_W x WIDE_H scene, which the app grows to the
screen's shape (src/engine/scene/screen_shape.h). A scene's wide function moves its parts
there with `put` (a part and everything in it, moved and scaled as one), `put_like` (as
another part moved), `header` (the title bar's row, stretched across) and `rest` (all the
objects given no place of their own, moved and scaled as one); `columns` says where a layout
of columns side by side splits, so that it reads column by column; `finish` fails a scene
that leaves an object without a place.
"""

from __future__ import annotations

from collections.abc import Iterator

import ui_kit as ui

WIDE_W = 1920
WIDE_H = 1080
# How far the title bar's row reaches down: the chrome in it keeps to its side.
HEADER_H = ui.TITLE_BAR_H


class WideLayoutError(ValueError):
    pass


def walk(objects: list[dict]) -> Iterator[dict]:
    for obj in objects:
        yield obj
        yield from walk(obj.get("children", []))


def named(scene: dict, name: str) -> dict:
    for obj in walk(scene["objects"]):
        if obj.get("name") == name:
            return obj
    raise WideLayoutError(f"{scene['scene']}: no object {name!r} to place wide")


def _transform(rect: list[float], origin: tuple[float, float], to: tuple[float, float], scale: float) -> list:
    x, y, w, h = rect
    return [round(to[0] + (x - origin[0]) * scale), round(to[1] + (y - origin[1]) * scale),
            round(w * scale), round(h * scale)]


def _set(obj: dict, rect: list[int], scale: float) -> None:
    obj["wide"] = rect + ([round(scale, 4)] if abs(scale - 1) > 1e-6 else [])


def _drop_children_places(obj: dict) -> None:
    # What an object holds goes as it went unless given a place of its own (the app moves
    # and scales it alike): a place written for it before is dropped.
    for part in walk(obj.get("children", [])):
        part.pop("wide", None)


def put(obj: dict, x: float, y: float, scale: float = 1.0) -> dict:
    """Places the object's rect with its top left at (x, y), and everything in it where it
    lies relative to it, all scaled by `scale`."""
    _set(obj, _transform(obj["rect"], tuple(obj["rect"][:2]), (x, y), scale), scale)
    _drop_children_places(obj)
    return obj


def put_like(obj: dict, ref: dict) -> dict:
    """Places the object (and what it holds) as the placed object `ref` moved from its own
    rect: a mark goes with its card."""
    rx, ry, rw, _ = ref["rect"]
    wx, wy, ww = ref["wide"][:3]
    scale = ww / rw if rw else 1.0
    _set(obj, _transform(obj["rect"], (rx, ry), (wx, wy), scale), scale)
    _drop_children_places(obj)
    return obj


def put_rect(obj: dict, rect: list[int]) -> dict:
    """Gives an object without parts its own wide rect (a text set wider or narrower)."""
    if obj.get("children"):
        raise WideLayoutError(f"{obj['name']}: put_rect moves no children; use put")
    _set(obj, [round(v) for v in rect], 1.0)
    return obj


def header(scene: dict, left: int = 0, width: int = WIDE_W) -> None:
    """The objects of the title bar's row not placed yet, moved into the bar spanning
    [left, left + width): the bar (and any box across the screen's width in the row)
    stretched to it, what lies at its left or right kept there, the rest centred."""
    grow = width - ui.SCREEN_W
    for obj in scene["objects"]:
        if "wide" in obj or "rect" not in obj:
            continue
        x, y, w, h = obj["rect"]
        if y >= HEADER_H or y + h > HEADER_H + 40:
            continue
        if x <= 0 and x + w >= ui.SCREEN_W:
            put(obj, left + x, y)
            obj["wide"][2] = w + grow
            continue
        centre = x + w / 2
        dx = 0 if centre < ui.SCREEN_W / 3 else grow if centre > ui.SCREEN_W * 2 / 3 else grow / 2
        put(obj, left + x + dx, y)


def panel(obj: dict) -> dict:
    """A panel over the whole screen: it covers the wide screen too. What it holds is placed
    by the caller."""
    _set(obj, [0, 0, WIDE_W, WIDE_H], 1.0)
    return obj


def rest(scene: dict, origin: tuple[float, float], x: float, y: float, scale: float) -> None:
    """Where the objects given no wide place of their own go: as the tall layout's point
    `origin` moved to (x, y), scaled about it (the app places them so; their rects are not
    written twice)."""
    scene["wide_rest"] = [origin[0], origin[1], x, y, round(scale, 4)]


def columns(scene: dict, *splits: int) -> None:
    """The wide layout reads in columns split at these x positions: a screen reader and the
    keyboard take each column whole, the leftmost first, instead of rows across the screen."""
    scene["wide_columns"] = list(splits)


def finish(scene: dict) -> dict:
    """Marks the scene as laid out wide; fails when an object with a rect has no wide place
    and the scene no rest for it."""
    missing = []

    def check(objects: list[dict], placed: bool) -> None:
        for o in objects:
            own = "wide" in o
            if "rect" in o and not own and not placed and o["rect"][2] > 0 and o["rect"][3] > 0 \
                    and "wide_rest" not in scene:
                missing.append(o["name"])
            check(o.get("children", []), own or placed)

    check(scene["objects"], False)
    if missing:
        raise WideLayoutError(f"{scene['scene']}: no wide place for {', '.join(missing[:8])}"
                              + (f" and {len(missing) - 8} more" if len(missing) > 8 else ""))
    scene["wide"] = [WIDE_W, WIDE_H]
    return scene
