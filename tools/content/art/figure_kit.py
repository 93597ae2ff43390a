"""The drawing kit of our body figures: their colours, their shapes and how a view is declared.

Each figure is a set of simple shapes (rounded limbs, filled outlines, ellipses) in one
skin colour; a word's picture is a figure with the word's part drawn over it in one strong
highlight colour, and, for parts too small to catch the eye, a ring around it. Shapes of
one colour are drawn as one outlined union (all outlines first, then all fills), so joints
never show seams.
"""

from __future__ import annotations

from dataclasses import dataclass, field

import palette

SKIN, SKIN_EDGE = palette.FIGURE_SKIN
SKIN_DARK = palette.FIGURE_CREASE
HAIR, HAIR_EDGE = palette.FIGURE_HAIR
CLOTH, CLOTH_EDGE = palette.FIGURE_CLOTH
WHITE = palette.WHITE
INK = palette.FIGURE_EYE
IRIS = palette.FIGURE_IRIS
LIP, LIP_EDGE = palette.FIGURE_LIP
LIP_PLAIN, LIP_PLAIN_EDGE = palette.FIGURE_LIP_PLAIN
MOUTH, MOUTH_EDGE = palette.FIGURE_MOUTH
WHITES, WHITES_EDGE = palette.FIGURE_WHITES
BLUSH = palette.FIGURE_BLUSH
GUM, GUM_EDGE = palette.FIGURE_GUM
NAIL, NAIL_EDGE = palette.FIGURE_NAIL
TONGUE, TONGUE_EDGE = palette.FIGURE_TONGUE
BONE, BONE_EDGE = palette.FIGURE_BONE
HEART, HEART_EDGE = palette.FIGURE_HEART
VEIN, VEIN_EDGE = palette.FIGURE_VEIN
BRAIN, BRAIN_EDGE = palette.FIGURE_BRAIN
LUNG, LUNG_EDGE = palette.FIGURE_LUNG
AIRWAY, AIRWAY_EDGE = palette.FIGURE_AIRWAY
HIGHLIGHT, HIGHLIGHT_EDGE = palette.HIGHLIGHT

# Pictures are shown up to 860 px wide on the reference screen; drawn larger, they stay
# sharp on screens finer than the reference.
OUT_PX = 1024
EDGE_PX = OUT_PX * 7 / 512   # outline width on the picture, whatever the view's zoom


@dataclass
class Shape:
    kind: str                     # "path", "limb", "ellipse"
    d: str = ""                   # path data
    points: list = field(default_factory=list)   # limb centre line
    width: float = 0.0            # limb thickness
    cx: float = 0.0
    cy: float = 0.0
    rx: float = 0.0
    ry: float = 0.0
    place: tuple | None = None    # (dx, dy, scale, angle, ox, oy): drawn moved, turned and scaled


def placed(shapes: list[Shape], dx: float, dy: float, scale: float, angle: float = 0.0,
           origin: tuple[float, float] = (0.0, 0.0)) -> list[Shape]:
    """Shapes drawn `scale` times their size, turned by `angle` degrees about `origin` and
    with `origin` moved to (dx, dy), outlines kept as wide as the figure's own: one part
    (the foot, the hand) is drawn alike in several views."""
    return [Shape(**{**s.__dict__, "place": (dx, dy, scale, angle, *origin)}) for s in shapes]


def path(d: str) -> Shape:
    return Shape("path", d=d)


def limb(points, width: float) -> Shape:
    return Shape("limb", points=list(points), width=width)


def ellipse(cx, cy, rx, ry=None) -> Shape:
    return Shape("ellipse", cx=cx, cy=cy, rx=rx, ry=rx if ry is None else ry)


def _pts(points) -> str:
    return " ".join(f"{x:g},{y:g}" for x, y in points)


def _draw(shape: Shape, fill: str, stroke: str | None, stroke_w: float) -> str:
    if shape.place:
        dx, dy, k, angle, ox, oy = shape.place
        inner = _draw(Shape(**{**shape.__dict__, "place": None}), fill, stroke, stroke_w / k)
        return (f'<g transform="translate({dx:g},{dy:g}) rotate({angle:g}) scale({k:g}) '
                f'translate({-ox:g},{-oy:g})">{inner}</g>')
    if shape.kind == "limb":
        w = shape.width + (stroke_w if stroke else 0)
        return (f'<polyline points="{_pts(shape.points)}" fill="none" stroke="{stroke or fill}" '
                f'stroke-width="{w:g}" stroke-linecap="round" stroke-linejoin="round"/>')
    s = (f' stroke="{stroke}" stroke-width="{stroke_w:g}" stroke-linejoin="round"' if stroke else "")
    if shape.kind == "ellipse":
        return f'<ellipse cx="{shape.cx:g}" cy="{shape.cy:g}" rx="{shape.rx:g}" ry="{shape.ry:g}" fill="{fill}"{s}/>'
    return f'<path d="{shape.d}" fill="{fill}"{s}/>'


def union(shapes: list[Shape], fill: str, edge: str, edge_w: float) -> str:
    """Draws shapes as one outlined area: every outline, then every fill on top."""
    outlines = "".join(_draw(s, edge, edge, 2 * edge_w) for s in shapes)
    fills = "".join(_draw(s, fill, None, 0) for s in shapes)
    return outlines + fills


def lines(points_list, color: str, width: float) -> str:
    """Open strokes (creases, lashes, the spine's line) with round ends."""
    return "".join(f'<polyline points="{_pts(p)}" fill="none" stroke="{color}" stroke-width="{width:g}" '
                   f'stroke-linecap="round" stroke-linejoin="round"/>' for p in points_list)


def ring(cx, cy, r, edge_w) -> str:
    """A ring around a small highlighted part, with a white halo so it reads on any ground."""
    circle = f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="none"'
    return (f'{circle} stroke="{WHITE}" stroke-width="{edge_w * 3.2:g}"/>'
            f'{circle} stroke="{HIGHLIGHT}" stroke-width="{edge_w * 1.8:g}"/>')


@dataclass
class View:
    """A figure: its viewBox and a function drawing it with an optional highlighted part."""
    view_box: tuple[float, float, float, float]
    draw: object                # draw(part, edge_w) -> svg markup
    parts: tuple[str, ...]
    fade: tuple[str, ...] = ()  # edges where the view cuts the body: faded out, not cut
    whole: str = ""             # the word the figure shows whole, drawn plain


def highlighted(shapes: list[Shape], edge_w: float) -> str:
    """Shapes drawn as one part in the highlight colour."""
    return union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)
