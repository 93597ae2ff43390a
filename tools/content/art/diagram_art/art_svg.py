"""Small helpers for writing diagram art: styled shapes, groups and the finished file."""

from __future__ import annotations

import io
import subprocess
import sys
from pathlib import Path

import numpy as np
from PIL import Image

REPO = Path(__file__).resolve().parents[4]
ART_DIR = REPO / "content" / "art" / "diagrams"
WORDS_DIR = REPO / "content" / "words"

# The flat palette shared by every diagram, (fill, stroke), from the content tools' palette.
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
from palette import ARTERY, BONE, MUSCLE, MUSCLE_LIGHT, NAIL, VEIN  # noqa: E402,F401
from palette import DIAGRAM_HAIR as HAIR, DIAGRAM_SKIN as SKIN  # noqa: E402,F401


def style(colours: tuple[str, str], width: float = 2.5, extra: str = "") -> str:
    fill, stroke = colours
    return f"fill:{fill};stroke:{stroke};stroke-width:{width:g};stroke-linejoin:round{extra}"


def path(d: str, colours: tuple[str, str], width: float = 2.5, ident: str | None = None) -> str:
    id_attr = f' id="{ident}"' if ident else ""
    return f'<path{id_attr} style="{style(colours, width)}" d="{d}"/>'


def ellipse(cx: float, cy: float, rx: float, ry: float, colours, width: float = 2.5,
            ident: str | None = None, rotate: float = 0) -> str:
    id_attr = f' id="{ident}"' if ident else ""
    tr = f' transform="rotate({rotate:g} {cx:g} {cy:g})"' if rotate else ""
    return (f'<ellipse{id_attr} cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}"{tr} '
            f'style="{style(colours, width)}"/>')


def group(ident: str | None, items: list[str]) -> str:
    id_attr = f' id="{ident}"' if ident else ""
    return f"<g{id_attr}>" + "".join(items) + "</g>"


def document(view_box: tuple[float, float, float, float], items: list[str], note: str) -> str:
    x, y, w, h = view_box
    body = "\n".join(items)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{w:g}" height="{h:g}" '
            f'viewBox="{x:g} {y:g} {w:g} {h:g}">\n<!-- {note} -->\n{body}\n</svg>\n')


def write_art(set_name: str, view: str, text: str) -> Path:
    out = ART_DIR / set_name / f"{view}.svg"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_text(text, encoding="utf-8")
    return out


def alpha_mask(svg_text: str, width: int) -> np.ndarray:
    png = subprocess.run(["rsvg-convert", "--format=png", f"--width={width}"], input=svg_text.encode(),
                         capture_output=True, check=True).stdout
    return np.asarray(Image.open(io.BytesIO(png)).convert("RGBA"))[:, :, 3] > 0


Box = tuple[float, float, float, float]


def tight_view_box(items: list[str], pad: float = 8, scale: float = 1.0,
                   search: Box = (-200, -200, 1600, 1800)) -> Box:
    """The smallest box (plus `pad`) holding everything the items draw, so that no part of
    the art is cut off when the picture fills its rect."""
    x, y, w, h = search
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{x:g} {y:g} {w:g} {h:g}" '
           f'width="{w * scale:g}" height="{h * scale:g}">' + "".join(items) + "</svg>")
    mask = alpha_mask(svg, int(w * scale))
    ys, xs = np.nonzero(mask)
    x0, x1 = x + xs.min() / scale - pad, x + (xs.max() + 1) / scale + pad
    y0, y1 = y + ys.min() / scale - pad, y + (ys.max() + 1) / scale + pad
    return (round(x0, 1), round(y0, 1), round(x1 - x0, 1), round(y1 - y0, 1))
