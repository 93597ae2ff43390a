"""Where the labels, leader lines and answer spots of a diagram view go.

Everything here works in scene coordinates of the 1080 x 1920 reference screen. A view's
picture is fitted into the diagram area between two margin columns; every word's spot is
found in the art itself: the view is rendered once as an id map (each word's region in a
colour of its own, every other shape as an occluder, no antialiasing), so a word's mask is
the part of its structure that is really visible, and its spot is a point deep inside that
mask. Spots are kept at least a finger apart, and word labels are stacked in the margin
columns, each beside the height of its spot, so that no two overlap.
"""

from __future__ import annotations

import copy
import io
import math
import random
import re
import subprocess
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field
from typing import Callable

import numpy as np
from PIL import Image, ImageFont

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)

SCREEN_W, SCREEN_H = 1080, 1920

# The diagram area, below the title bar and above the controls at the bottom.
AREA_TOP = 224
AREA_BOTTOM = 1584

# Margin columns of the labels; the picture sits between them.
COLUMN_MARGIN = 14
COLUMN_W = 228
COLUMN_GAP = 12
PICTURE_X0 = COLUMN_MARGIN + COLUMN_W + COLUMN_GAP
PICTURE_X1 = SCREEN_W - PICTURE_X0

# Answer spots: round, a fingertip wide, and the spots of one view (any four of which can
# share a turn) never closer than SPOT_SPACING centre to centre, so that each takes taps on
# a disc that wide without reaching onto a neighbour's: 48 CSS px on a phone 412 px wide
# showing the 1080 px wide scene, the size of a touch target a finger hits.
MARKER_D = 90
SPOT_SPACING = 126
# Spots are placed this much further apart than asked, so that markers put on whole pixels
# keep the spacing.
PLACING_MARGIN = 2
PLACING_SPACING = SPOT_SPACING + PLACING_MARGIN

# Labels: Andika bold on a white card.
LABEL_FONT_SIZE = 32
LABEL_LINE_H = 40
LABEL_PAD_X = 10
LABEL_PAD_Y = 9
LABEL_GAP = 8

SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
OCCLUDER = (1, 1, 1)


class LayoutError(Exception):
    """The art or the word table of a view cannot be laid out (names the word and region)."""


def picture_box() -> tuple[int, int, int, int]:
    """The largest rect a picture may take: [x, y, w, h]."""
    return (PICTURE_X0, AREA_TOP, PICTURE_X1 - PICTURE_X0, AREA_BOTTOM - AREA_TOP)


def fit_rect(aspect: float, box: tuple[int, int, int, int] | None = None) -> list[int]:
    """The rect of a picture of the given aspect (w / h) fitted and centred in `box`."""
    bx, by, bw, bh = box or picture_box()
    if bw / bh > aspect:
        h = bh
        w = round(bh * aspect)
    else:
        w = bw
        h = round(bw / aspect)
    return [bx + (bw - w) // 2, by + (bh - h) // 2, w, h]


# --- the art ---------------------------------------------------------------------------

@dataclass
class Art:
    """A parsed view: its viewBox and its element tree."""

    view_box: tuple[float, float, float, float]
    root: ET.Element

    @property
    def aspect(self) -> float:
        return self.view_box[2] / self.view_box[3]

    def ids(self) -> set[str]:
        return {el.get("id") for el in self.root.iter() if el.get("id")}


def parse_art(svg_text: str) -> Art:
    root = ET.fromstring(svg_text)
    vb = root.get("viewBox")
    if not vb:
        raise LayoutError("the art has no viewBox")
    x, y, w, h = (float(v) for v in re.split(r"[\s,]+", vb.strip()))
    return Art((x, y, w, h), root)


def framed_svg(art: Art, width: int, height: int, root: ET.Element | None = None) -> str:
    """The art as a stand-alone SVG of exactly width x height pixels, fitted and centred,
    and cut at its viewBox (so what shows never depends on the room around it)."""
    x, y, w, h = fit_rect(art.aspect, (0, 0, width, height))
    inner = copy.copy(root if root is not None else art.root)
    for key, value in (("x", x), ("y", y), ("width", w), ("height", h)):
        inner.set(key, str(value))
    inner.set("viewBox", " ".join(f"{v:g}" for v in art.view_box))
    inner.set("preserveAspectRatio", "xMidYMid meet")
    inner.set("overflow", "hidden")
    outer = ET.Element(f"{{{SVG_NS}}}svg",
                       {"width": str(width), "height": str(height), "viewBox": f"0 0 {width} {height}"})
    outer.append(inner)
    return ET.tostring(outer, encoding="unicode")


def rsvg_png(svg_text: str) -> bytes:
    result = subprocess.run(["rsvg-convert", "--format=png"], input=svg_text.encode("utf-8"),
                            capture_output=True, check=False)
    if result.returncode != 0 or not result.stdout:
        raise LayoutError("rsvg-convert failed: " + result.stderr.decode(errors="replace").strip())
    return result.stdout


def _style(el: ET.Element) -> dict[str, str]:
    out = {}
    for part in (el.get("style") or "").split(";"):
        if ":" in part:
            k, v = part.split(":", 1)
            out[k.strip()] = v.strip()
    return out


def id_map_svg(art: Art, regions: list[str]) -> tuple[ET.Element, dict[str, tuple[int, int, int]]]:
    """A copy of the art in which region k's shapes are painted in colour k, all others in
    the occluder colour, without antialiasing; returns it with each region's colour."""
    root = copy.deepcopy(art.root)
    colours = {region: ((k + 1) * 7 % 256, 40 + (k + 1) // 36, 200) for k, region in enumerate(regions)}
    by_id = {el.get("id"): el for el in root.iter() if el.get("id")}
    for region in regions:
        if region not in by_id:
            raise LayoutError(f"no element with id {region!r} in the art")

    def paint(el: ET.Element, colour: tuple[int, int, int] | None, fill: str, stroke: str) -> None:
        tag = el.tag.rsplit("}", 1)[-1]
        own = _style(el)
        if el.get("id") in colours:
            colour = colours[el.get("id")]
        fill = own.get("fill", el.get("fill", fill))
        stroke = own.get("stroke", el.get("stroke", stroke))
        if tag in ("title", "desc", "metadata"):
            return
        if tag in SHAPES:
            rgb = "#%02x%02x%02x" % (colour or OCCLUDER)
            el.attrib.pop("style", None)
            for attr in ("fill-opacity", "stroke-opacity", "opacity", "class"):
                el.attrib.pop(attr, None)
            el.set("fill", "none" if fill == "none" else rgb)
            el.set("stroke", "none" if stroke in ("none", "") else rgb)
        for child in el:
            paint(child, colour, fill, stroke)

    for child in root:
        paint(child, None, "black", "none")
    root.set("shape-rendering", "crispEdges")
    return root, colours


# --- masks and depth -------------------------------------------------------------------

def depth_map(mask: np.ndarray, cap: int = 64) -> np.ndarray:
    """Distance (in px) from each pixel of `mask` to its outside, by alternating 4- and
    8-neighbour erosions (an octagonal distance), up to `cap`."""
    depth = np.zeros(mask.shape, np.int32)
    cur = np.pad(mask, 1)
    k = 0
    while k < cap and cur.any():
        k += 1
        depth[cur[1:-1, 1:-1]] = k
        e = cur.copy()
        e[1:, :] &= cur[:-1, :]
        e[:-1, :] &= cur[1:, :]
        e[:, 1:] &= cur[:, :-1]
        e[:, :-1] &= cur[:, 1:]
        if k % 2 == 0:
            e[1:, 1:] &= cur[:-1, :-1]
            e[1:, :-1] &= cur[:-1, 1:]
            e[:-1, 1:] &= cur[1:, :-1]
            e[:-1, :-1] &= cur[1:, 1:]
        e[0, :] = e[-1, :] = False
        e[:, 0] = e[:, -1] = False
        cur = e
    return depth


def region_masks(art: Art, regions: list[str], width: int, height: int) -> dict[str, np.ndarray]:
    """The visible mask of every region when the art is drawn at width x height."""
    root, colours = id_map_svg(art, regions)
    png = rsvg_png(framed_svg(art, width, height, root))
    pixels = np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))
    rgb = pixels[:, :, :3].astype(np.int32)
    key = (rgb[:, :, 0] << 16) | (rgb[:, :, 1] << 8) | rgb[:, :, 2]
    opaque = pixels[:, :, 3] > 0
    return {region: opaque & (key == ((r << 16) | (g << 8) | b))
            for region, (r, g, b) in colours.items()}


def outline_masks(art: Art, regions: list[str], width: int, height: int) -> dict[str, np.ndarray]:
    """Where each region's shapes lie when the art is drawn at width x height, whatever is
    drawn over them: the whole outline of its structure, as the eye takes a fingernail on a
    thumb to lie on the thumb."""
    root, colours = id_map_svg(art, regions)
    out = {}
    for region, colour in colours.items():
        rgb = "#%02x%02x%02x" % colour
        alone = copy.deepcopy(root)
        for el in alone.iter():
            if el.tag.rsplit("}", 1)[-1] in SHAPES:
                for attr in ("fill", "stroke"):
                    if el.get(attr) not in (rgb, "none"):
                        el.set(attr, "none")
        png = rsvg_png(framed_svg(art, width, height, alone))
        out[region] = np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))[:, :, 3] > 0
    return out


def resized(mask: np.ndarray, width: int, height: int) -> np.ndarray:
    """A mask drawn at another size of the same shape (nearest pixel)."""
    if mask.shape == (height, width):
        return mask
    img = Image.fromarray(mask.astype(np.uint8) * 255).resize((width, height), Image.NEAREST)
    return np.asarray(img) > 127


# --- spots -----------------------------------------------------------------------------

# A spot lies at least this deep inside its structure (px), or half as deep as the structure's
# deepest point where it is thinner: never on its rim.
MIN_SPOT_DEPTH = 8


@dataclass
class Candidates:
    """The possible spots of one word: pixel positions with their depth, best first."""

    word: int
    points: np.ndarray   # (k, 2) x, y in picture pixels
    depth: np.ndarray    # (k,)

    @property
    def best_depth(self) -> int:
        return int(self.depth.max()) if len(self.depth) else 0


def components(mask: np.ndarray) -> np.ndarray:
    """Labels the 4-connected parts of a mask 1, 2, … (0 outside)."""
    labels = np.zeros(mask.shape, np.int32)
    h, w = mask.shape
    current = 0
    for y0, x0 in zip(*np.nonzero(mask)):
        if labels[y0, x0]:
            continue
        current += 1
        labels[y0, x0] = current
        todo = [(y0, x0)]
        while todo:
            y, x = todo.pop()
            for ny, nx in ((y - 1, x), (y + 1, x), (y, x - 1), (y, x + 1)):
                if 0 <= ny < h and 0 <= nx < w and mask[ny, nx] and not labels[ny, nx]:
                    labels[ny, nx] = current
                    todo.append((ny, nx))
    return labels


def depth_floor(best_depth: int) -> int:
    """How deep inside its structure a spot must lie, for a structure this deep at most."""
    return max(1, min(MIN_SPOT_DEPTH, math.ceil(best_depth / 2)))


def candidates(word: int, mask: np.ndarray, step: int = 2, deep: float = 0.85,
               avoid: np.ndarray | None = None) -> Candidates:
    """Every `step`-th pixel of the mask in order of preference: those at least depth_floor
    deep before the shallower ones on the rim; among each, those off `avoid` (the structures
    of other words it must not seem to mark) before those on it; among them first the deep ones
    (at least `deep` times the deepest), nearest the centre of their own part of the mask first
    (a region may be drawn twice, left and right), so a spot sits well inside and central; then
    all others, deepest first."""
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return Candidates(word, np.zeros((0, 2), np.int32), np.zeros(0, np.int32))
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    sub = mask[y0:y1, x0:x1]
    depth = depth_map(sub)
    coarse = sub[::step, ::step]
    parts = components(coarse)
    py, px = np.nonzero(coarse)
    part = parts[py, px]
    count = np.bincount(part)
    cx = np.bincount(part, weights=px * step) / np.maximum(count, 1)
    cy = np.bincount(part, weights=py * step) / np.maximum(count, 1)
    dx, dy = px * step, py * step
    d = depth[dy, dx]
    is_deep = d >= max(1, deep * d.max())
    near = np.hypot(dx - cx[part], dy - cy[part])
    on_other = avoid[dy + y0, dx + x0] if avoid is not None else np.zeros(len(dx), bool)
    shallow = d < depth_floor(int(d.max()))
    order = np.lexsort((near, np.where(is_deep, 0, -d), ~is_deep, on_other, shallow))
    points = np.stack([dx[order] + x0, dy[order] + y0], axis=1).astype(np.int32)
    return Candidates(word, points, d[order].astype(np.int32))


def _place(order: list[Candidates], fixed: list[tuple[float, float]], spacing: float):
    """Greedy placement in the given order; returns spots and the number of clashes."""
    placed: dict[int, tuple[float, float]] = {}
    taken = list(fixed)
    clashes = 0
    for cand in order:
        pts = cand.points.astype(np.float64)
        if taken:
            t = np.asarray(taken)
            dist = np.sqrt(((pts[:, None, :] - t[None, :, :]) ** 2).sum(axis=2)).min(axis=1)
        else:
            dist = np.full(len(pts), np.inf)
        free = np.nonzero(dist >= spacing)[0]
        if len(free):
            i = free[0]    # the points come best first
        else:
            clashes += 1
            i = int(np.argmax(dist))
        placed[cand.word] = (float(pts[i, 0]), float(pts[i, 1]))
        taken.append(placed[cand.word])
    return placed, clashes


def _first_free(cand: Candidates, taken: list[tuple[float, float]], spacing: float):
    """The most preferred point of `cand` at least `spacing` from every taken point."""
    if not taken:
        return (float(cand.points[0, 0]), float(cand.points[0, 1]))
    pts = cand.points.astype(np.float64)
    t = np.asarray(taken)
    dist = np.sqrt(((pts[:, None, :] - t[None, :, :]) ** 2).sum(axis=2)).min(axis=1)
    free = np.nonzero(dist >= spacing)[0]
    return (float(pts[free[0], 0]), float(pts[free[0], 1])) if len(free) else None


def _clashing(spots: dict[int, tuple[float, float]], fixed, spacing: float) -> list[int]:
    out = []
    for w, (x, y) in spots.items():
        near = [o for o, (ox, oy) in spots.items() if o != w and math.hypot(x - ox, y - oy) < spacing]
        near += [f for f in fixed if math.hypot(x - f[0], y - f[1]) < spacing]
        if near:
            out.append(w)
    return out


def _repair(cands: list[Candidates], spots: dict[int, tuple[float, float]], fixed, spacing: float,
            rounds: int = 100) -> dict[int, tuple[float, float]]:
    """Moves clashing spots to free places, moving one blocking neighbour aside if needed."""
    by_word = {c.word: c for c in cands}
    spots = dict(spots)
    for _ in range(rounds):
        clashing = _clashing(spots, fixed, spacing)
        if not clashing:
            break
        moved = False
        for w in clashing:
            others = [p for o, p in spots.items() if o != w] + list(fixed)
            place = _first_free(by_word[w], others, spacing)
            if place:
                spots[w] = place
                moved = True
                break
            wx, wy = spots[w]
            for o in sorted(spots, key=lambda o: math.hypot(spots[o][0] - wx, spots[o][1] - wy)):
                if o == w:
                    continue
                rest = [p for k, p in spots.items() if k not in (w, o)] + list(fixed)
                new_w = _first_free(by_word[w], rest, spacing)
                if new_w is None:
                    continue
                new_o = _first_free(by_word[o], rest + [new_w], spacing)
                if new_o is not None:
                    spots[w], spots[o] = new_w, new_o
                    moved = True
                    break
            if moved:
                break
        if not moved:
            break
    return spots


def place_spots(cands: list[Candidates], fixed: list[tuple[float, float]] = (),
                spacing: float = PLACING_SPACING, tries: int = 60, seed: int = 7,
                shuffle_first: bool = False):
    """Chooses one spot per word, at least `spacing` apart and from every `fixed` point.

    Places the most constrained words first (in a shuffled order with `shuffle_first`, for
    another placement), then tries shuffled orders, then repairs what still clashes; returns
    the spots and the number of words whose spot still clashes.
    """
    for cand in cands:
        if len(cand.points) == 0:
            raise LayoutError(f"word {cand.word}: its region is not visible in the picture")
    fixed = list(fixed)
    order = sorted(cands, key=lambda c: (len(c.points), c.word))
    rng = random.Random(seed)
    if shuffle_first:
        rng.shuffle(order)
    best, best_clashes = _place(order, fixed, spacing)
    for _ in range(tries):
        if best_clashes == 0:
            break
        rng.shuffle(order)
        spots, clashes = _place(order, fixed, spacing)
        if clashes < best_clashes:
            best, best_clashes = spots, clashes
    if best_clashes:
        best = _repair(cands, best, fixed, spacing)
    if _clashing(best, fixed, spacing):
        best = _min_conflicts(cands, best, fixed, spacing, rng)
    return best, len(_clashing(best, fixed, spacing))


def _min_conflicts(cands: list[Candidates], spots: dict[int, tuple[float, float]], fixed, spacing: float,
                   rng: random.Random, steps: int = 3000) -> dict[int, tuple[float, float]]:
    """Where moving one or two spots is not enough: moves a clashing spot, again and again, to
    a point of its region where it clashes with the fewest others (the most preferred such
    point, now and then another at random, so the search does not go round in circles).
    Keeps the placement with the fewest clashing spots."""
    by_word = {c.word: c for c in cands}
    spots = dict(spots)
    best, best_count = dict(spots), len(_clashing(spots, fixed, spacing))
    for _ in range(steps):
        clashing = _clashing(spots, fixed, spacing)
        if not clashing:
            return spots
        w = rng.choice(clashing)
        pts = by_word[w].points.astype(np.float64)
        others = np.asarray([p for o, p in spots.items() if o != w] + list(fixed))
        dist = np.sqrt(((pts[:, None, :] - others[None, :, :]) ** 2).sum(axis=2))
        conflicts = (dist < spacing).sum(axis=1)
        least = np.nonzero(conflicts == conflicts.min())[0]
        i = least[0] if rng.random() < 0.7 else rng.choice(list(least))
        spots[w] = (float(pts[i, 0]), float(pts[i, 1]))
        count = len(_clashing(spots, fixed, spacing))
        if count < best_count:
            best, best_count = dict(spots), count
    return best


# --- labels ----------------------------------------------------------------------------

@dataclass
class Label:
    word: int
    text: str
    lines: list[str]
    spot: tuple[float, float]          # scene coordinates
    font_size: int = 0
    rect: list[int] = field(default_factory=list)
    side: str = ""

    @property
    def anchor(self) -> tuple[float, float]:
        """Where the leader line leaves the label: the middle of its inner edge."""
        x, y, w, h = self.rect
        return (x + w, y + h / 2) if self.side == "left" else (x, y + h / 2)


def wrap_text(text: str, font: ImageFont.FreeTypeFont, width: float) -> list[str]:
    """Greedy word wrap of `text` at `width` px."""
    lines: list[str] = []
    for word in text.split():
        if lines and font.getlength(lines[-1] + " " + word) <= width:
            lines[-1] += " " + word
        else:
            lines.append(word)
    return lines or [""]


def label_size(lines: list[str], font: ImageFont.FreeTypeFont) -> tuple[int, int]:
    w = max(font.getlength(line) for line in lines)
    return (math.ceil(w) + 2 * LABEL_PAD_X + 4, len(lines) * LABEL_LINE_H + 2 * LABEL_PAD_Y)


# Where a word wider than a label column breaks, between the parts a reader knows; another
# such word breaks after the most letters that fit.
HYPHENATION = {
    "bulbourethral": ("bulbo", "urethral"),
    "endometrium": ("endo", "metrium"),
    "gastrocnemius": ("gastroc", "nemius"),
    "musculocutaneous": ("musculo", "cutaneous"),
}


def hyphenated(word: str, font: ImageFont.FreeTypeFont, width: float) -> list[str]:
    """The word in pieces that each fit the width, every piece but the last ending in a
    hyphen."""
    if font.getlength(word) <= width:
        return [word]
    head, tail = HYPHENATION.get(word.lower(), ("", ""))
    if not head or font.getlength(head + "-") > width:
        cut = max((n for n in range(2, len(word) - 1) if font.getlength(word[:n] + "-") <= width),
                  default=0)
        if not cut:
            return [word]
        head, tail = word[:cut], word[cut:]
    else:
        head, tail = word[:len(head)], word[len(head):]
    return [head + "-", *hyphenated(tail, font, width)]


def fit_label(text: str, font_file: str) -> tuple[int, list[str], tuple[int, int]]:
    """The font size, lines and card size of a label: the text wrapped at the column
    width, at the label size, which stays readable on a phone; a word wider than the column
    is broken with a hyphen."""
    width = COLUMN_W - 2 * LABEL_PAD_X - 4
    font = _font(font_file, LABEL_FONT_SIZE)
    lines: list[str] = []
    for word in text.split():
        pieces = hyphenated(word, font, width)
        for i, piece in enumerate(pieces):
            joins = i == 0 and lines and font.getlength(lines[-1] + " " + piece) <= width
            if joins:
                lines[-1] += " " + piece
            else:
                lines.append(piece)
    lines = lines or [""]
    if max(font.getlength(line) for line in lines) > width:
        raise LayoutError(f"the label {text!r} does not fit the column")
    return LABEL_FONT_SIZE, lines, label_size(lines, font)


_FONTS: dict[tuple[str, int], ImageFont.FreeTypeFont] = {}


def _font(font_file: str, size: int) -> ImageFont.FreeTypeFont:
    if (font_file, size) not in _FONTS:
        _FONTS[(font_file, size)] = ImageFont.truetype(font_file, size)
    return _FONTS[(font_file, size)]


def stack(items: list[tuple[float, int]], top: float, bottom: float, gap: float) -> list[float]:
    """Tops of boxes of the given (wanted centre, height), in order, without overlap, kept
    within top … bottom and each as near its wanted centre as the others allow."""
    n = len(items)
    if n == 0:
        return []
    need = sum(h for _, h in items) + gap * (n - 1)
    if need > bottom - top:
        raise LayoutError(f"{n} labels need {need:.0f} px, the column has {bottom - top:.0f}")
    tops = [c - h / 2 for c, h in items]
    # Push down from the top, then up from the bottom; the second pass cannot break the first.
    for i in range(n):
        low = top if i == 0 else tops[i - 1] + items[i - 1][1] + gap
        tops[i] = max(tops[i], low)
    for i in range(n - 1, -1, -1):
        high = bottom - items[i][1] if i == n - 1 else tops[i + 1] - gap - items[i][1]
        tops[i] = min(tops[i], high)
    return [round(t) for t in tops]


def place_labels(words: list[tuple[int, str]], spots: dict[int, tuple[float, float]],
                 font_file: str, centre_x: float) -> list[Label]:
    """Puts each word's label in the margin column on its spot's side, stacked by height;
    then moves a label across when that spares its leader line a crossing or a run
    through another spot."""
    labels, sizes = [], {}
    for word, text in words:
        font_size, lines, size = fit_label(text, font_file)
        labels.append(Label(word, text, lines, spots[word], font_size))
        sizes[word] = size
    for label in labels:
        label.side = "left" if label.spot[0] < centre_x else "right"
    capacity = AREA_BOTTOM - AREA_TOP

    def height_of(side):
        group = [label for label in labels if label.side == side]
        return sum(sizes[label.word][1] for label in group) + LABEL_GAP * max(0, len(group) - 1)

    # Too many on one side: move the ones nearest the middle across.
    for side, other in (("left", "right"), ("right", "left")):
        while height_of(side) > capacity:
            group = sorted((label for label in labels if label.side == side),
                           key=lambda label: abs(label.spot[0] - centre_x))
            group[0].side = other
    _arrange_columns(labels, sizes)
    score = _leader_faults(labels, spots)
    for label in sorted(labels, key=lambda label: abs(label.spot[0] - centre_x)):
        if score == 0:
            break
        label.side = "right" if label.side == "left" else "left"
        if height_of(label.side) <= capacity:
            _arrange_columns(labels, sizes)
            new_score = _leader_faults(labels, spots)
            if new_score < score:
                score = new_score
                continue
        label.side = "right" if label.side == "left" else "left"
        _arrange_columns(labels, sizes)
    return sorted(labels, key=lambda label: label.word)


def _arrange_columns(labels: list[Label], sizes: dict[int, tuple[int, int]]) -> None:
    for side in ("left", "right"):
        group = sorted((label for label in labels if label.side == side),
                       key=lambda label: (label.spot[1], label.word))
        _stack_column(group, sizes, side)
        # Spots at about the same height: the order by height may cross their leader
        # lines; swapping the two labels uncrosses them (kept only when it helps).
        for _ in range(len(group) ** 2):
            before = _crossings(group)
            pair = next(((i, j) for i in range(len(group)) for j in range(i + 1, len(group))
                         if segments_cross(group[i].anchor, group[i].spot, group[j].anchor, group[j].spot)), None)
            if pair is None:
                break
            i, j = pair
            group[i], group[j] = group[j], group[i]
            _stack_column(group, sizes, side)
            if _crossings(group) >= before:
                group[i], group[j] = group[j], group[i]
                _stack_column(group, sizes, side)
                break


def _leader_faults(labels: list[Label], spots: dict[int, tuple[float, float]]) -> int:
    """Crossing leader lines, and leader lines that run through another word's spot."""
    faults = _crossings(labels)
    for label in labels:
        for word, spot in spots.items():
            if word != label.word and point_segment_distance(spot, label.anchor, label.spot) < MARKER_D / 2:
                faults += 1
    return faults


def _crossings(group: list[Label]) -> int:
    return sum(segments_cross(a.anchor, a.spot, b.anchor, b.spot)
               for i, a in enumerate(group) for b in group[i + 1:])


def _stack_column(group: list[Label], sizes: dict[int, tuple[int, int]], side: str) -> None:
    """Gives the labels of one column, in this order from the top, their rects."""
    tops = stack([(label.spot[1], sizes[label.word][1]) for label in group], AREA_TOP, AREA_BOTTOM, LABEL_GAP)
    for label, top in zip(group, tops):
        w, h = sizes[label.word]
        x = COLUMN_MARGIN + COLUMN_W - w if side == "left" else SCREEN_W - COLUMN_MARGIN - COLUMN_W
        label.rect = [x, top, w, h]


def rects_overlap(a: list[float], b: list[float]) -> bool:
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def segments_cross(p1, p2, q1, q2) -> bool:
    """Whether two segments properly cross (shared end points do not count)."""
    def orient(a, b, c):
        v = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
        return (v > 1e-9) - (v < -1e-9)
    o1, o2 = orient(p1, p2, q1), orient(p1, p2, q2)
    o3, o4 = orient(q1, q2, p1), orient(q1, q2, p2)
    return o1 * o2 < 0 and o3 * o4 < 0


# --- a whole view ----------------------------------------------------------------------

@dataclass
class ViewLayout:
    """Everything placed for one view: its picture rect and every word's spot and label."""

    name: str
    picture_rect: list[int]
    spots: dict[int, tuple[float, float]]     # scene coordinates
    labels: list[Label]
    depth: dict[int, int]                     # how deep inside its region each spot is (px)
    clashes: int = 0
    best_depth: dict[int, int] = field(default_factory=dict)   # the deepest point of each region


def view_candidates(name: str, art: Art, words: list[tuple[int, str, str]],
                    rect: list[int], outlines: dict[str, np.ndarray] | None = None,
                    related: Callable[[int, int], bool] | None = None) -> list[Candidates]:
    """The possible spots of every word of a view drawn into `rect`, in scene coordinates;
    given the structures' outlines (at any size of the view's shape) and which words are
    related, each word's spot keeps off the outlines of the words it is not related to where
    it can."""
    x0, y0, w, h = rect
    masks = region_masks(art, [region for _, _, region in words], w, h)
    if outlines is not None:
        outlines = {region: resized(mask, w, h) for region, mask in outlines.items()}
    out = []
    for number, word, region in words:
        avoid = None
        if outlines is not None:
            avoid = np.zeros((h, w), bool)
            for other, _, other_region in words:
                if other != number and not (related and related(number, other)):
                    avoid |= outlines[other_region]
        c = candidates(number, masks[region], avoid=avoid)
        if len(c.points) == 0:
            raise LayoutError(f"word {number} ({word!r}): region {region!r} is hidden or empty in view {name}")
        c.points = c.points + np.array([x0, y0], np.int32)
        out.append(c)
    return out


def picture_alpha(art: Art, width: int, height: int) -> np.ndarray:
    """Where the picture of the art drawn at width x height is not transparent."""
    png = rsvg_png(framed_svg(art, width, height))
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))[:, :, 3] > 24


OBSTACLE_PAD = 8
# How far (px) a label beside a wide picture may sit from its spot's height.
MAX_LABEL_SHIFT = 160


def place_labels_around(words: list[tuple[int, str]], spots: dict[int, tuple[float, float]],
                        font_file: str, centre_x: float, obstacles: np.ndarray) -> list[Label] | None:
    """Labels in the margin columns where the picture reaches into them.

    `obstacles` marks (in scene pixels) what a label must keep clear of: the picture and the
    markers. Each label takes the free place nearest its spot's height, against the inner
    or the outer edge of its column, on its spot's side; where a leader line would cross
    another or pass through another label or spot, that label tries the other side. Gives
    None when a label finds no place, or when no choice of sides clears every leader line.
    """
    flipped: set[int] = set()
    for _ in range(len(words) + 1):
        labels, fault = _labels_around(words, spots, font_file, centre_x, obstacles, flipped)
        if fault is None:
            return labels
        if fault in flipped:
            return None
        flipped.add(fault)
    return None


def _labels_around(words, spots, font_file, centre_x, obstacles, flipped):
    """One try of place_labels_around with the labels of `flipped` on the far side: the
    labels, or the word whose leader line is at fault (None when they are fine)."""
    labels, sizes = [], {}
    for word, text in words:
        font_size, lines, size = fit_label(text, font_file)
        label = Label(word, text, lines, spots[word], font_size)
        label.side = "left" if label.spot[0] < centre_x else "right"
        if word in flipped:
            label.side = "right" if label.side == "left" else "left"
        labels.append(label)
        sizes[word] = size
    pad = OBSTACLE_PAD
    placed: list[Label] = []
    for label in sorted(labels, key=lambda label: (label.spot[1], label.word)):
        w, h = sizes[label.word]
        if label.side == "left":
            xs = [COLUMN_MARGIN + COLUMN_W - w, COLUMN_MARGIN]
        else:
            xs = [SCREEN_W - COLUMN_MARGIN - COLUMN_W, SCREEN_W - COLUMN_MARGIN - w]
        want = round(label.spot[1] - h / 2)
        best = None
        for x in xs:
            blocked = obstacles[:, max(0, x - pad):x + w + pad].any(axis=1)
            for d in range(0, AREA_BOTTOM - AREA_TOP):
                if best is not None and d >= best[0]:
                    break
                for top in (want - d, want + d):
                    if top < AREA_TOP or top + h > AREA_BOTTOM:
                        continue
                    if blocked[max(0, top - pad):top + h + pad].any():
                        continue
                    rect = [x, top, w, h]
                    if any(rects_overlap([r[0] - LABEL_GAP, r[1] - LABEL_GAP,
                                          r[2] + 2 * LABEL_GAP, r[3] + 2 * LABEL_GAP], rect)
                           for r in (p.rect for p in placed)):
                        continue
                    best = (d, rect)
                    break
                else:
                    continue
                break
        if best is None or best[0] > MAX_LABEL_SHIFT:
            return None, label.word
        label.rect = best[1]
        placed.append(label)
    for a in labels:
        for b in labels:
            if a.word < b.word and segments_cross(a.anchor, a.spot, b.anchor, b.spot):
                return None, a.word
            if a is not b and (segment_hits_rect(a.anchor, a.spot, b.rect)
                               or point_segment_distance(b.spot, a.anchor, a.spot) < MARKER_D / 2):
                return None, a.word
    return sorted(labels, key=lambda label: label.word), None


def point_segment_distance(c, p, q) -> float:
    dx, dy = q[0] - p[0], q[1] - p[1]
    length2 = dx * dx + dy * dy or 1.0
    t = max(0.0, min(1.0, ((c[0] - p[0]) * dx + (c[1] - p[1]) * dy) / length2))
    return math.hypot(c[0] - p[0] - t * dx, c[1] - p[1] - t * dy)


def segment_hits_rect(p, q, rect) -> bool:
    """Whether the segment p-q passes through the inside of rect."""
    x, y, w, h = rect
    for k in range(1, 40):
        t = k / 40
        px, py = p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t
        if x < px < x + w and y < py < y + h:
            return True
    return False


# Widths of the picture box tried before the one between the margin columns: a picture may
# reach into the columns where no label needs the room.
WIDE_BOXES = [1052, 960, 880, 800, 720, 660]


def _box(width: int) -> tuple[int, int, int, int]:
    return ((SCREEN_W - width) // 2, AREA_TOP, width, AREA_BOTTOM - AREA_TOP)


def layout_views(views: list[tuple[str, Art, list[tuple[int, str, str]]]], font_file: str,
                 related: Callable[[int, int], bool] | None = None,
                 accept: Callable[[ViewLayout], bool] | None = None,
                 spacing: float = SPOT_SPACING) -> list[ViewLayout]:
    """Lays out the views of one set; `views` are (name, art, words), words being
    (number, word, region). The views of a two-view set share one picture rect, the shape
    of the first view's art, so that each view fills its picture.

    The picture is made as large as the labels allow: wide boxes are tried first, where the
    labels must find room beside the picture, then the box between the margin columns. The
    spots of each view are kept apart from each other; those of the other view may lie
    anywhere, as its markers are hidden and a hidden marker lets a tap through to a shown one.
    With `related` (whether two word numbers are whole and part), a spot keeps off the
    structures of the words it is not related to wherever its own structure allows. With
    `accept`, a placement of a view (its spots and labels) that the caller
    refuses is tried afresh, like one whose labels find no room. The spots of a view are
    kept `spacing` apart.
    """
    # The first view's art decides the shape of the picture; another view is fitted into it.
    aspect = views[0][1].aspect
    narrow = picture_box()
    outlines = None
    if related is not None:
        _, _, w, h = fit_rect(aspect, _box(WIDE_BOXES[0]))
        outlines = [outline_masks(art, [region for _, _, region in words], w, h) for _, art, words in views]
    for width in WIDE_BOXES:
        rects = [fit_rect(aspect, _box(width))] * len(views)
        if rects[0][2] <= narrow[2]:
            break
        layouts = _layout(views, rects, font_file, wide=True, outlines=outlines, related=related,
                          accept=accept, spacing=spacing)
        if layouts is not None:
            return layouts
    return _layout(views, [fit_rect(aspect)] * len(views), font_file, wide=False, outlines=outlines,
                   related=related, accept=accept, spacing=spacing)


# The spots of a view may be placed afresh this many times until none clashes and, beside a
# wide picture, the labels find room with leader lines that stay clear of each other.
SPOT_ATTEMPTS = 8


def _layout(views, rects, font_file, wide: bool, outlines=None, related=None,
            accept=None, spacing: float = SPOT_SPACING) -> list[ViewLayout] | None:
    layouts = []
    for k, ((name, art, words), rect) in enumerate(zip(views, rects)):
        cands = view_candidates(name, art, words, rect, outlines[k] if outlines else None, related)
        pairs = [(n, word) for n, word, _ in words]
        centre_x = rect[0] + rect[2] / 2
        obstacles = None
        if wide:
            obstacles = np.zeros((SCREEN_H, SCREEN_W), bool)
            x0, y0, w, h = rect
            obstacles[y0:y0 + h, x0:x0 + w] = picture_alpha(art, w, h)
        fewest = None
        labels = None
        for attempt in range(SPOT_ATTEMPTS):
            spots, clashes = place_spots(cands, spacing=spacing + PLACING_MARGIN, seed=7 + attempt,
                                         shuffle_first=attempt > 0)
            if clashes:
                if fewest is None or clashes < fewest[1]:
                    fewest = (spots, clashes)
                continue
            view_spots = {c.word: (spots[c.word][0] + 0.5, spots[c.word][1] + 0.5) for c in cands}
            if not wide:
                labels = place_labels(pairs, view_spots, font_file, centre_x)
            else:
                blocked = obstacles.copy()
                r = MARKER_D // 2 + 2
                for sx, sy in view_spots.values():
                    blocked[max(0, int(sy) - r):int(sy) + r, max(0, int(sx) - r):int(sx) + r] = True
                labels = place_labels_around(pairs, view_spots, font_file, centre_x, blocked)
            if labels is not None and accept is not None and not accept(
                    ViewLayout(name, list(rect), view_spots, labels, {})):
                labels = None
            if labels is not None:
                break
        if labels is None:
            if wide or fewest is None:
                return None
            # No clash-free placement: the one with the fewest clashes, reported by the caller.
            spots, clashes = fewest
            view_spots = {c.word: (spots[c.word][0] + 0.5, spots[c.word][1] + 0.5) for c in cands}
            labels = place_labels(pairs, view_spots, font_file, centre_x)
        depth_of = {}
        for c in cands:
            sx, sy = spots[c.word]
            hit = np.nonzero((c.points[:, 0] == int(sx)) & (c.points[:, 1] == int(sy)))[0]
            depth_of[c.word] = int(c.depth[hit[0]]) if len(hit) else 0
        best = {c.word: c.best_depth for c in cands}
        layouts.append(ViewLayout(name, list(rect), view_spots, labels, depth_of, clashes, best))
    total = sum(layout.clashes for layout in layouts)
    for layout in layouts:
        layout.clashes = total
    return layouts
