"""The structures of a diagram view as the app lights them up and hit-tests them.

For every word of a view the content build makes its whole structure's mask at the size the
view is drawn: the part of its region that is really visible (diagram_layout's id map), with
the structures of the words it contains ("contains" in the word table) added, so that "hand"
lights up with its fingers and a tap on a fingernail on the thumb still finds the thumb's
structure under it. Each mask ships twice, from the same pixels:

- a small white PNG cut to the structure's box, its rim opaque and its inside translucent,
  which both frontends draw tinted in the view's highlight colour;
- a coarse grid of the same mask in the learning scene (an object's "area"), which the
  engine hit-tests: the smallest structure under a tap takes it.

The checks here fail the build where a mask is empty or misses its word's answer spot,
where a spot's tap area leaves part of its drawn ring untappable or (taken on its
rectangle) strays off its structure beyond the ring, or where a ring would not stand out
from the art under it.
"""

from __future__ import annotations

import io

import numpy as np
from PIL import Image

import diagram_layout as dl
from palette import PAPER, WHITE

# The rim of a lit structure (px at the drawn size), drawn opaque; the inside lets the art
# show through.
RIM_PX = 4
INSIDE_ALPHA = 110
# The hit grid's cell (scene px): a third of a fingertip, and a small scene file.
HIT_CELL = 8
# A cell counts as the structure's when this share of its pixels is.
HIT_SHARE = 0.4
# The lowest contrast the answer ring (or its white halo) keeps against every art pixel it
# crosses, and the lowest the highlight keeps against the art it lies on (WCAG's 3:1 for
# graphics).
MIN_CONTRAST = 3.0
# The colours a view's highlight may take; the build keeps the one that stands out most
# from the art under the view's structures.
HIGHLIGHT_CANDIDATES = ["#FFD21F", "#00C8F0", "#3B1FD6", "#E0109A", "#0FAF4B"]


class MaskError(Exception):
    """A mask or a spot of a view fails a check (names the set, the view and the word)."""


# --- colours ---------------------------------------------------------------------------

def rgb_of(hex_colour: str) -> np.ndarray:
    h = hex_colour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) for i in (0, 2, 4)], np.float64)


def luminance(rgb: np.ndarray) -> np.ndarray:
    """WCAG relative luminance of sRGB colours (last axis r, g, b in 0 … 255)."""
    c = np.asarray(rgb, np.float64) / 255.0
    lin = np.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return lin @ np.array([0.2126, 0.7152, 0.0722])


def contrast(a: np.ndarray, b: np.ndarray) -> np.ndarray:
    la, lb = luminance(a), luminance(b)
    return (np.maximum(la, lb) + 0.05) / (np.minimum(la, lb) + 0.05)


def art_on_paper(rgba: np.ndarray) -> np.ndarray:
    """The view's picture as it shows on the scene's paper (h x w x 3)."""
    alpha = rgba[:, :, 3:4].astype(np.float64) / 255.0
    return rgba[:, :, :3] * alpha + rgb_of(PAPER) * (1 - alpha)


# --- masks -----------------------------------------------------------------------------

def whole_masks(visible: dict[int, np.ndarray], contains: dict[int, list[int]]) -> dict[int, np.ndarray]:
    """Each word's visible region joined with those of the words it contains, transitively;
    words of another view (not in `visible`) are left out. Of a contained word drawn in
    several places (the fingernails, one word for all five), only the places that touch the
    word holding it join it (the thumb takes its own nail); one drawn apart from it, the
    cerebrum of an inset beside the brain, joins whole."""
    out = {}
    for word in visible:
        mask = visible[word].copy()
        seen, todo = {word}, list(contains.get(word, []))
        while todo:
            inner = todo.pop()
            if inner in seen:
                continue
            seen.add(inner)
            if inner in visible:
                mask |= touching_parts(visible[inner], mask)
            todo += contains.get(inner, [])
        out[word] = mask
    return out


def touching_parts(parts: np.ndarray, outer: np.ndarray, reach: int = 2) -> np.ndarray:
    """The connected places of `parts` within `reach` px of `outer`; all of them when none
    is, or when there is only one."""
    box = box_of(parts)
    if box is None:
        return parts
    x, y, w, h = box
    x0, y0 = max(0, x - reach), max(0, y - reach)
    x1, y1 = min(parts.shape[1], x + w + reach), min(parts.shape[0], y + h + reach)
    labels = dl.components(parts[y0:y1, x0:x1])
    if labels.max() <= 1:
        return parts
    near = outer[y0:y1, x0:x1].copy()
    for _ in range(reach):
        grown = near.copy()
        grown[1:] |= near[:-1]
        grown[:-1] |= near[1:]
        grown[:, 1:] |= near[:, :-1]
        grown[:, :-1] |= near[:, 1:]
        near = grown
    keep = set(np.unique(labels[near & (labels > 0)]))
    if not keep:
        return parts
    out = np.zeros(parts.shape, bool)
    out[y0:y1, x0:x1] = np.isin(labels, list(keep))
    return out


def box_of(mask: np.ndarray) -> tuple[int, int, int, int] | None:
    """[x, y, w, h] of the set pixels, or None for an empty mask."""
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max() - xs.min() + 1), int(ys.max() - ys.min() + 1)


def mask_png(mask: np.ndarray) -> bytes:
    """The mask cut to its box as a two-bit palette PNG: white, the rim opaque, the inside
    translucent, the rest clear."""
    x, y, w, h = box_of(mask)
    cut = mask[y:y + h, x:x + w]
    depth = dl.depth_map(cut, cap=RIM_PX + 1)
    index = np.zeros(cut.shape, np.uint8)
    index[cut] = 1
    index[cut & (depth <= RIM_PX)] = 2
    img = Image.fromarray(index, "P")
    img.putpalette([255, 255, 255] * 3)
    img.info["transparency"] = bytes([0, INSIDE_ALPHA, 255])
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True, bits=2, transparency=bytes([0, INSIDE_ALPHA, 255]))
    return buf.getvalue()


def hit_grids(masks: dict[int, np.ndarray], cell: int = HIT_CELL,
              spots: dict[int, tuple[float, float]] | None = None) -> dict[int, tuple[list[int], dict]]:
    """The hit grid of every word of a view, on cells laid over the picture from its corner:
    a word covers a cell where its structure fills HIT_SHARE of it, or at least half as much
    of it as the neighbour that fills most (a structure holding the word's whole one, "hand"
    about "thumb", is no neighbour), so that a vessel thinner than a cell still covers its
    line (and, being the smaller, takes the cells it shares at run time); and the cell of its
    spot (picture px), where its label's leader ends, is its alone, whatever the shares there.
    Returns per word the rect of its cells (picture px) and its area: "grid" [columns, rows]
    over that rect, and per row the runs of cells [start, length, start, length, …]."""
    h, w = next(iter(masks.values())).shape
    cols, rows = -(-w // cell), -(-h // cell)

    def share(mask: np.ndarray) -> np.ndarray:
        padded = np.zeros((rows * cell, cols * cell), bool)
        padded[:h, :w] = mask
        return padded.reshape(rows, cell, cols, cell).mean(axis=(1, 3))

    shares = {word: share(mask) for word, mask in masks.items()}
    holders = {word: {other for other, outer in masks.items()
                      if other != word and not (mask & ~outer).any()}
               for word, mask in masks.items()}
    covered = {}
    for word, part in shares.items():
        neighbours = [shares[other] for other in shares if other != word and other not in holders[word]]
        most = np.max(np.stack(neighbours + [part]), axis=0)
        covered[word] = (part >= HIT_SHARE) | ((part > 0) & (part >= most / 2))
    for word, (sx, sy) in (spots or {}).items():
        row, col = int(sy) // cell, int(sx) // cell
        if word in covered and 0 <= row < rows and 0 <= col < cols:
            for other, cells in covered.items():
                cells[row, col] = other == word
    out = {}
    for word, cells in covered.items():
        ys, xs = np.nonzero(cells)
        if len(xs) == 0:
            continue
        c0, c1, r0, r1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        out_rows = []
        for row in cells[r0:r1, c0:c1]:
            runs = []
            c = 0
            while c < len(row):
                if row[c]:
                    start = c
                    while c < len(row) and row[c]:
                        c += 1
                    runs += [int(start), int(c - start)]
                else:
                    c += 1
            out_rows.append(runs)
        rect = [int(c0) * cell, int(r0) * cell, int(c1 - c0) * cell, int(r1 - r0) * cell]
        out[word] = (rect, {"grid": [int(c1 - c0), int(r1 - r0)], "rows": out_rows})
    return out


def grid_covers(area: dict, rect: list[int], x: float, y: float) -> bool:
    """Whether the hit grid of an object at `rect` takes the scene point (x, y): the same
    rule as the engine's."""
    rx, ry, rw, rh = rect
    if not (rx <= x < rx + rw and ry <= y < ry + rh):
        return False
    cols, rows = area["grid"]
    col, row = int((x - rx) / rw * cols), int((y - ry) / rh * rows)
    runs = area["rows"][row]
    return any(runs[i] <= col < runs[i] + runs[i + 1] for i in range(0, len(runs), 2))


# --- choices and checks ----------------------------------------------------------------

def highlight_colour(structures: list[tuple[np.ndarray, np.ndarray]]) -> tuple[str, float]:
    """The candidate that stands out most from the art under the structures, given as
    (mask, art on paper) pairs: the one whose weakest structure (the tenth percentile of its
    pixels' contrast) is strongest; returns it with that contrast."""
    best = None
    for colour in HIGHLIGHT_CANDIDATES:
        rgb = rgb_of(colour)
        weakest = min(float(np.percentile(contrast(art[mask], rgb), 10)) for mask, art in structures)
        if best is None or weakest > best[1]:
            best = (colour, weakest)
    return best


def check_view(where: str, masks: dict[int, np.ndarray], spots: dict[int, tuple[float, float]],
               taps: dict[int, tuple[list[int], float]], ring_radius: float,
               origin: tuple[int, int]) -> None:
    """Fails unless every word's mask is non-empty and lies under its spot, and every spot's
    tap area fits its drawn ring (of outer radius ring_radius about the spot): a spot with a
    reach takes taps on a disc that must hold the whole ring, so that a tap anywhere on what
    is drawn counts (beyond the ring the disc is a finger's allowance, which the spacing of
    the spots bounds); a spot taking taps on its rectangle must not reach off its own
    structure where the rectangle goes beyond the ring. `taps` holds per word the marker's
    rectangle and its reach (0 for none). Spots and rects are in scene coordinates; `origin`
    is the picture's top-left."""
    ox, oy = origin
    for word, mask in masks.items():
        if not mask.any():
            raise MaskError(f"{where}: word {word}: its structure shows nowhere in the view")
        sx, sy = spots[word]
        px, py = int(sx) - ox, int(sy) - oy
        inside = 0 <= py < mask.shape[0] and 0 <= px < mask.shape[1] and mask[py, px]
        if not inside:
            raise MaskError(f"{where}: word {word}: its spot ({sx:.0f}, {sy:.0f}) is not on its structure")
        rect, reach = taps[word]
        if reach > 0:
            if reach < ring_radius:
                raise MaskError(f"{where}: word {word}: its tap reach {reach:g} px leaves part of its "
                                f"ring (radius {ring_radius:.1f} px) untappable")
            continue
        hx, hy, hw, hh = rect
        ys, xs = np.mgrid[hy:hy + hh, hx:hx + hw]
        beyond = np.hypot(xs + 0.5 - sx, ys + 0.5 - sy) > ring_radius
        if not beyond.any():
            continue
        bx, by = xs[beyond] - ox, ys[beyond] - oy
        ok = (bx >= 0) & (by >= 0) & (bx < mask.shape[1]) & (by < mask.shape[0])
        on = np.zeros(bx.shape, bool)
        on[ok] = mask[by[ok], bx[ok]]
        if not on.all():
            raise MaskError(f"{where}: word {word}: its tap area {rect} reaches "
                            f"{int((~on).sum())} px off its structure beyond the ring")


def check_rings(where: str, art: np.ndarray, spots: dict[int, tuple[float, float]],
                origin: tuple[int, int], ring: str, radius: float, width: float,
                halo: float) -> float:
    """Fails unless the answer ring, or the white halo beside it, keeps MIN_CONTRAST
    against every art pixel the ring crosses; returns the weakest pixel's contrast."""
    ox, oy = origin
    h, w = art.shape[:2]
    reach = radius + width / 2 + halo
    ring_rgb, halo_rgb = rgb_of(ring), rgb_of(WHITE)
    weakest = float("inf")
    for word, (sx, sy) in spots.items():
        x0, x1 = max(0, int(sx - ox - reach)), min(w, int(sx - ox + reach) + 1)
        y0, y1 = max(0, int(sy - oy - reach)), min(h, int(sy - oy + reach) + 1)
        if x0 >= x1 or y0 >= y1:
            continue
        ys, xs = np.mgrid[y0:y1, x0:x1]
        d = np.hypot(xs + 0.5 - (sx - ox), ys + 0.5 - (sy - oy))
        under = art[y0:y1, x0:x1][np.abs(d - radius) <= width / 2 + halo]
        if len(under) == 0:
            continue
        best = np.maximum(contrast(under, ring_rgb), contrast(under, halo_rgb))
        low = float(best.min())
        weakest = min(weakest, low)
        if low < MIN_CONTRAST:
            raise MaskError(f"{where}: word {word}: the answer ring shows at a contrast of "
                            f"{low:.2f} against the art under it, below {MIN_CONTRAST}")
    return weakest
