#!/usr/bin/python3
"""Checks that every picture of the picture sets reads as its own word and no other.

    /usr/bin/python3 tools/content/checks/check_pictures_distinct.py [content/words] [--sheets DIR]

A quiz turn shows four pictures drawn at random from one set, so any two pictures of a set
can share a screen. For every picture this finds its highlight (the pixels in which the
picture differs from the same figure drawn plain) and checks that:

- it highlights something: a big enough part, or it is a figure that shows its word
  whole (the view's `whole`);
- its highlight is seen: drawing laid over it later (hair over a head) hides little of it;
- a singular word highlights one part, not a pair (rings drawn round a part do not count);
- the drawing sits in the middle of its square, clear of every edge it does not fade out at;
- no other picture of its set that looks alike (the same figure; the standing
  figure from the front and from behind; the hand from either side) highlights nearly the
  same place;
- a picture that looks like another of its set and shows its whole (the figure shown
  whole, or a highlight the other's lies within) is related to it in the word table
  ("contains"), so that the two never share a turn;
- the check badge a right answer puts in the card's corner covers none of its highlight,
  and little of a picture shown whole.

Prints one line per fault and exits 1 if there is any. With --sheets, also draws a contact
sheet of each set (DIR/pictures_<set>.png: every picture on its card with its word), for a
person to look at.
"""

from __future__ import annotations

import io
import json
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import figures  # noqa: E402
import ink  # noqa: E402
import palette  # noqa: E402
import pictures  # noqa: E402
import ui_kit  # noqa: E402
from words import PICTURE_SETS  # noqa: E402

REPO = Path(__file__).resolve().parents[3]
PX = 160                  # the size the pictures are checked at
DIFF_LEVEL = 40           # a pixel differs from the plain drawing by more than this (0 ... 255)
MIN_HIGHLIGHT = 0.015     # share of the picture a highlight (with its ring) takes at least
MIN_SEEN = 0.85           # share of a drawn highlight left in sight
MIN_PART = 0.002          # smaller areas of a highlight are slivers, not parts
MAX_OVERLAP = 0.5         # largest overlap (intersection over union) of two highlights of a set

# The views of the standing figure, front or back, look alike at a glance, and so do the
# hand's palm and back; every other figure view looks like itself only.
BODY_VIEWS = {"bust", "torso", "legs", "torso_arm_up", "hip", "back", "seat"}
HAND_VIEWS = {"hand", "hand_back"}
MAX_WITHIN = 0.8          # share of a highlight inside another's at which it is the other's part
MIN_MARGIN = 0.02         # clear ground between the drawing and an edge it is not faded at
MAX_OFF_CENTRE = 0.06     # how far the drawing's middle may lie from the picture's, across
MAX_BADGE_COVER = 0.06    # share of a picture shown whole that the check badge may cover

HIGHLIGHT_COLOURS = {c.upper() for c in palette.HIGHLIGHT}


@dataclass
class Picture:
    """A picture as checked: the source, its highlight and where its drawing lies."""

    word: str
    source: str
    highlight: np.ndarray | None   # None: a figure shown whole
    drawn: np.ndarray | None       # where the highlight is drawn, whatever lies over it later
    seen: np.ndarray | None        # where it is drawn and left in sight
    marked: np.ndarray | None      # the highlighted parts as drawn, without their rings
    alpha: np.ndarray              # the picture's coverage, 0 ... 1
    fade: tuple[str, ...]


def render(svg: str, px: int = PX) -> np.ndarray:
    """The SVG drawn px square as RGBA floats 0 ... 1."""
    svg = re.sub(r'(<svg[^>]*?) width="\d+" height="\d+"', r"\1", svg, count=1)
    png = subprocess.run(["rsvg-convert", "--format=png", f"--width={px}", f"--height={px}"],
                         input=svg.encode(), capture_output=True, check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"), dtype=np.float32) / 255


def _on_white(rgba: np.ndarray) -> np.ndarray:
    return rgba[:, :, :3] * rgba[:, :, 3:] + (1 - rgba[:, :, 3:])


def difference(a: np.ndarray, b: np.ndarray) -> np.ndarray:
    """Where two drawings differ as seen on a white card."""
    return np.abs(_on_white(a) - _on_white(b)).max(axis=2) * 255 > DIFF_LEVEL


def highlight_only(svg: str, rings: bool = True) -> str:
    """The figure's SVG with everything but the highlight colours made invisible, and
    without the rings round small parts unless `rings`."""
    def keep(match: re.Match) -> str:
        attr, colour = match.group(1), match.group(2)
        return match.group(0) if colour.upper() in HIGHLIGHT_COLOURS else f'{attr}="none"'
    body_start = svg.index("</defs>") if "</defs>" in svg else 0
    body = re.sub(r'(fill|stroke)="(#[0-9A-Fa-f]{6})"', keep, svg[body_start:])
    if not rings:
        body = re.sub(r'<circle [^>]*fill="none"[^>]*/>', "", body)
    return svg[:body_start] + body


def sources(source: str) -> tuple[str, str | None, str | None, tuple[str, ...]]:
    """(picture, plain, highlight alone, faded edges) for a word's `picture` field, the first
    three as SVG; plain and highlight are None for a figure shown whole."""
    kind, _, what = source.partition(":")
    if kind == "figure":
        view, _, part = what.partition("/")
        if view not in figures.VIEWS or (part and part not in figures.VIEWS[view].parts):
            raise ValueError(f"no figure {what!r}")
        if not part:
            return figures.figure_svg(view, None, pictures.MARGIN), None, None, figures.VIEWS[view].fade
        picture = figures.figure_svg(view, part, pictures.MARGIN)
        return (picture, figures.figure_svg(view, None, pictures.MARGIN), picture,
                figures.VIEWS[view].fade)
    raise ValueError(f"unknown picture {source!r}")


def examine(word: str, source: str) -> Picture:
    picture, plain, alone, fade = sources(source)
    full = render(picture)
    if plain is None:
        return Picture(word, source, None, None, None, None, full[:, :, 3], fade)
    highlight = difference(full, render(plain))
    alone_rgba = render(highlight_only(alone))
    drawn = alone_rgba[:, :, 3] > 0.9
    seen = drawn & ~difference(full, alone_rgba)
    marked = render(highlight_only(alone, rings=False))[:, :, 3] > 0.5
    return Picture(word, source, highlight, drawn, seen, marked, full[:, :, 3], fade)


def parts(marked: np.ndarray) -> int:
    """How many parts a highlight marks: its areas without the rings, leaving out slivers."""
    labels, count = ink.label(marked)
    sizes = np.bincount(labels.ravel(), minlength=count + 1)[1:]
    return int((sizes >= MIN_PART * marked.size).sum())


def is_singular(word: str) -> bool:
    """What the word table can tell: the plural words of the picture sets end in "s"."""
    return not word.endswith("s")


def picture_faults(p: Picture) -> list[str]:
    faults = []
    what = p.source.partition(":")[2]
    if p.highlight is None:
        name = what.split("/")[0]
        if figures.VIEWS[name].whole != p.word:
            faults.append(f"the figure {name!r} highlights nothing and is not one that shows "
                          f"{p.word!r} whole")
    else:
        share = p.highlight.mean()
        if share < MIN_HIGHLIGHT:
            faults.append(f"the highlight covers {share:.1%} of the picture, below {MIN_HIGHLIGHT:.1%}")
        drawn = int(p.drawn.sum())
        seen = int(p.seen.sum()) / drawn if drawn else 0.0
        if seen < MIN_SEEN:
            faults.append(f"{1 - seen:.0%} of the highlight is hidden under the drawing over it")
        n = parts(p.marked)
        if is_singular(p.word) and n != 1:
            faults.append(f"the singular word highlights {n} parts")
    ys, xs = np.nonzero(p.alpha > 0.1)
    size = p.alpha.shape[0]
    left, right, top, bottom = xs.min() / size, 1 - (xs.max() + 1) / size, ys.min() / size, 1 - (ys.max() + 1) / size
    for edge, margin in (("left", left), ("right", right), ("top", top), ("bottom", bottom)):
        if edge not in p.fade and margin < MIN_MARGIN:
            faults.append(f"the drawing runs into the {edge} edge")
    if abs(left - right) / 2 > MAX_OFF_CENTRE:
        faults.append(f"the drawing sits {abs(left - right) / 2:.0%} of the width off the middle")
    return faults


def badge_mask(size: int = PX) -> np.ndarray:
    """Where the check badge lies on a picture of that size filling its card."""
    card = ui_kit.PICTURE_CARD
    x, y, w, _h = ui_kit.check_badge_rect([0, 0, card, card])
    cx, cy, r = (x + w / 2) / card * size, (y + w / 2) / card * size, w / 2 / card * size
    ys, xs = np.mgrid[0:size, 0:size] + 0.5
    return (xs - cx) ** 2 + (ys - cy) ** 2 <= r * r


def badge_faults(p: Picture) -> list[str]:
    badge = badge_mask(p.alpha.shape[0])
    if p.highlight is not None:
        covered = int((p.highlight & badge).sum())
        return [f"the check badge covers {covered} px of the highlight"] if covered else []
    drawing = p.alpha > 0.1
    share = float((drawing & badge).sum() / max(1, drawing.sum()))
    if share > MAX_BADGE_COVER:
        return [f"the check badge covers {share:.0%} of the picture shown whole"]
    return []


def looks(source: str) -> str:
    """What a picture looks like at a glance, before its highlight: its figure."""
    kind, _, what = source.partition(":")
    base = what.split("/")[0]
    if kind == "figure" and base in BODY_VIEWS:
        return "body"
    if kind == "figure" and base in HAND_VIEWS:
        return "hand"
    return f"{kind}:{base}"


def overlap(a: np.ndarray, b: np.ndarray) -> float:
    a, b = ink.filled(a), ink.filled(b)
    return float((a & b).sum() / max(1, (a | b).sum()))


def within(part: np.ndarray, whole: np.ndarray) -> float:
    """The share of one highlight that lies inside another."""
    part, whole = ink.filled(part), ink.filled(whole)
    return float((part & whole).sum() / max(1, part.sum()))


def related(entries: list[dict]) -> set[tuple[int, int]]:
    """The pairs of word indices (from 0) of which one contains the other, directly or
    through other words, as the word table's "contains" numbers (from 1) say."""
    inside = {i: {n - 1 for n in e.get("contains", [])} for i, e in enumerate(entries)}
    pairs = set()
    for start in inside:
        stack, seen = list(inside[start]), set()
        while stack:
            n = stack.pop()
            if n in seen or n not in inside:
                continue
            seen.add(n)
            stack += inside[n]
            pairs |= {(start, n), (n, start)}
    return pairs


def whole_and_part(a: Picture, b: Picture) -> bool:
    """Whether one of two pictures that look alike shows the other's part within its whole."""
    if a.highlight is None or b.highlight is None:
        return (a.highlight is None) != (b.highlight is None)
    if a.source.split("/")[0] != b.source.split("/")[0]:
        return False      # two views of a figure frame it apart: their places do not compare
    return max(within(a.highlight, b.highlight), within(b.highlight, a.highlight)) > MAX_WITHIN


def set_faults(set_name: str, entries: list[dict]) -> list[str]:
    with ThreadPoolExecutor(max_workers=4) as pool:
        checked = list(pool.map(lambda e: examine(e["word"], e.get("picture", "")), entries))
    relations = related(entries)
    faults = []
    for n, p in enumerate(checked, start=1):
        faults += [f"{set_name} word {n} {p.word!r} ({p.source}): {f}"
                   for f in picture_faults(p) + badge_faults(p)]
    for i, a in enumerate(checked):
        for j in range(i + 1, len(checked)):
            b = checked[j]
            alike = looks(a.source) == looks(b.source)
            if a.source == b.source:
                faults.append(f"{set_name}: {a.word!r} and {b.word!r} have the same picture {a.source}")
            elif a.highlight is not None and b.highlight is not None and alike and \
                    (share := overlap(a.highlight, b.highlight)) > MAX_OVERLAP:
                faults.append(f"{set_name}: {a.word!r} and {b.word!r} highlight nearly the same place "
                              f"({share:.0%} overlap)")
            elif alike and (i, j) not in relations and whole_and_part(a, b):
                faults.append(f"{set_name}: {a.word!r} and {b.word!r} show a whole and its part on one "
                              f"figure but neither contains the other")
    return faults


def contact_sheet(entries: list[dict], out: Path, card: int = 240, columns: int = 6) -> None:
    """Every picture of a set on a white card, as the quiz shows it, its number and word below."""
    from PIL import ImageDraw, ImageFont

    import text_images
    font = ImageFont.truetype(text_images.FONT_FILE, card // 9)
    rows = (len(entries) + columns - 1) // columns
    pitch_x, pitch_y = card + 16, card + card // 5 + 16
    sheet = Image.new("RGB", (columns * pitch_x + 16, rows * pitch_y + 16), palette.PAPER)
    draw = ImageDraw.Draw(sheet)
    for i, entry in enumerate(entries):
        x, y = 16 + (i % columns) * pitch_x, 16 + (i // columns) * pitch_y
        draw.rounded_rectangle([x, y, x + card, y + card], card // 10, fill=palette.CARD,
                               outline=palette.CARD_BORDER, width=2)
        picture = Image.fromarray((render(sources(entry["picture"])[0], card) * 255).astype(np.uint8))
        sheet.paste(picture, (x, y), picture)
        draw.text((x + card / 2, y + card + 4), f"{i + 1} {entry['word']}", font=font, fill=palette.INK,
                  anchor="ma", features=text_images.FEATURES)
    out.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(out)


def main() -> int:
    args = sys.argv[1:]
    sheets = None
    if "--sheets" in args:
        at = args.index("--sheets")
        sheets = Path(args[at + 1])
        del args[at:at + 2]
    words_dir = Path(args[0]) if args else REPO / "content" / "words"
    faults = []
    seen: dict[str, str] = {}
    for set_name in PICTURE_SETS:
        entries = json.loads((words_dir / f"{set_name}.json").read_text(encoding="utf-8"))["words"]
        for entry in entries:
            key = entry["word"].strip().lower()
            if key in seen:
                faults.append(f"{set_name}: {entry['word']!r} is in the set {seen[key]!r} too")
            seen.setdefault(key, set_name)
        try:
            faults += set_faults(set_name, entries)
            if sheets:
                contact_sheet(entries, sheets / f"pictures_{set_name}.png")
        except ValueError as exc:
            faults.append(f"{set_name}: {exc}")
    for fault in faults:
        print(fault)
    print(f"pictures: {len(seen)} words, {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
