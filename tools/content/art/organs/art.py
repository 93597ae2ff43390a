"""The diagram view being drawn: regions and decorations in body coordinates, written as SVG.

Body coordinates: the vendored male figure scaled to 1094 units tall (x 0 ... 594, the
midline at x = 297). A view shows a window of the body at a zoom; everything added to it is
mapped into view coordinates when the view is written, so the SVG has no transforms.
"""

import os
import sys

import anatomogram
import svgpath as sp

BODY_SCALE = 5.6

# The flat palette shared by every diagram, (fill, stroke), from the content tools' palette.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from palette import (AIRWAY, ARTERY, BONE, BRAIN, DIGESTIVE, GLAND, KIDNEY, LYMPH,  # noqa: E402,F401
                     MUSCLE, NERVE, REPRO, URINE, VEIN)
from palette import DIAGRAM_SKIN as SKIN  # noqa: E402


# The paper colour of the scenes the diagrams are shown on (ui_kit.BACKGROUND): where a view
# cuts through the body, the body fades into it instead of ending in a straight edge.
from palette import PAPER  # noqa: E402,F401
# How far in from a cut edge the fade reaches, as a share of the view's smaller side.
FADE = 0.07


def shade(colour, f):
    """The colour made lighter (f > 0) or darker (f < 0) by a fraction."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if f >= 0:
        r, g, b = (round(c + (255 - c) * f) for c in (r, g, b))
    else:
        r, g, b = (round(c * (1 + f)) for c in (r, g, b))
    return "#%02X%02X%02X" % (r, g, b)


def tint(pal, f):
    """A palette entry with its fill lightened or darkened a little, same stroke."""
    return (shade(pal[0], f), pal[1])


class View:
    """One diagram view: a window (x, y, w, h) of body coordinates shown at `zoom`."""

    def __init__(self, name, window, zoom=1.0):
        self.name = name
        self.window = window
        self.zoom = zoom
        self.items = []  # (id or None, [path data], palette, stroke width, fill rule, marks)
        self.ids = set()
        scale = BODY_SCALE * zoom
        self.figure = anatomogram.Figure("male", scale, (-window[0] * zoom, -window[1] * zoom))
        self.body_figure = anatomogram.Figure("male", BODY_SCALE, (0, 0))

    def _map(self, d):
        z = self.zoom
        return sp.write(sp.transform(sp.parse(d), z, z, -self.window[0] * z, -self.window[1] * z))

    def add(self, rid, d, pal, width=2.5, rule=None, marks=()):
        """Add a shape drawn in body coordinates; `d` may be a list of pieces (one region).
        `marks` are lines drawn on it as part of it, (open path data, colour, width): the
        coils of a gut, which a tap or a spot on them is a tap or a spot on the region."""
        pieces = d if isinstance(d, list) else [d]
        self.add_view(rid, [self._map(p) for p in pieces], pal, width, rule,
                      [(self._map(m), colour, w) for m, colour, w in marks])

    def add_view(self, rid, d, pal, width=2.5, rule=None, marks=()):
        """Add a shape already in view coordinates (the vendored figure's shapes)."""
        pieces = d if isinstance(d, list) else [d]
        if rid is not None:
            if rid in self.ids:
                raise ValueError("%s: region %s drawn twice" % (self.name, rid))
            self.ids.add(rid)
        self.items.append((rid, pieces, pal, width, rule, list(marks)))

    def clip(self, d):
        """What is added from now on shows only inside `d` (body coordinates), until unclip()."""
        self.items.append(("<clip>", [self._map(d)], None, 0, None, []))

    def unclip(self):
        self.items.append(("</clip>", [], None, 0, None, []))

    def organ(self, rid, tissue, pal, pick=None, width=2.5):
        """Add a tissue of the vendored figure, or some of its subpaths."""
        self.add_view(rid, self.figure.d(tissue, pick), pal, width)

    def body(self, subpath=0):
        """The silhouette of the figure, under everything else."""
        subs = self.figure.subpaths("human_male_outline")
        self.add_view(None, sp.write(subs[subpath]), SKIN, 3)

    def body_below(self, ycut):
        """The silhouette with the head taken off at `ycut` (body units), for a head drawn apart."""
        subs = self.body_figure.subpaths("human_male_outline")
        kept = []
        for c, p in subs[0]:
            if c == "Z":
                continue
            y = p[-1]
            if y >= ycut:
                if not kept:
                    kept.append(("M", [p[-2], p[-1]]))
                elif c != "M" and kept and kept[-1][0] == "cut":
                    kept[-1] = ("L", [p[-2], p[-1]])
                else:
                    kept.append((c, p) if c != "M" else ("L", [p[-2], p[-1]]))
            elif kept and kept[-1][0] != "cut":
                kept.append(("cut", [p[-2], p[-1]]))
        kept = [s for s in kept if s[0] != "cut"] + [("Z", [])]
        self.add(None, sp.write(kept), SKIN, 3)

    def svg(self, source_note):
        w = self.window[2] * self.zoom
        h = self.window[3] * self.zoom
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="%s" height="%s" viewBox="0 0 %s %s">'
               % (sp.fmt(w), sp.fmt(h), sp.fmt(w), sp.fmt(h)),
               "<!-- %s -->" % source_note]
        clips = 0
        for rid, pieces, pal, width, rule, marks in self.items:
            if rid == "<clip>":
                clips += 1
                out.append('<clipPath id="clip_%d"><path d="%s"/></clipPath><g clip-path="url(#clip_%d)">'
                           % (clips, pieces[0], clips))
                continue
            if rid == "</clip>":
                out.append("</g>")
                continue
            style = "fill:%s;stroke:%s;stroke-width:%s;stroke-linejoin:round" % (pal[0], pal[1], sp.fmt(width))
            ida = ' id="%s"' % rid if rid else ""
            if rule:
                # also as an attribute, so that a renderer restyling the region keeps its holes
                style += ";fill-rule:%s" % rule
                ida += ' fill-rule="%s"' % rule
            lines = ['<path style="fill:none;stroke:%s;stroke-width:%s;stroke-linecap:round" d="%s"/>'
                     % (colour, sp.fmt(w), m) for m, colour, w in marks]
            if len(pieces) == 1 and not lines:
                out.append('<path%s style="%s" d="%s"/>' % (ida, style, pieces[0]))
            elif len(pieces) == 1:
                out.append("<g%s>" % ida)
                out.append('<path style="%s" d="%s"/>' % (style, pieces[0]))
                out += lines
                out.append("</g>")
            else:
                # several pieces of one structure: outlines first, then the fills on top,
                # so that where the pieces meet they read as one shape
                out.append("<g%s>" % ida)
                for p in pieces:
                    out.append('<path style="fill:%s;stroke:%s;stroke-width:%s;stroke-linejoin:round" d="%s"/>'
                               % (pal[1], pal[1], sp.fmt(width * 2), p))
                for p in pieces:
                    out.append('<path style="fill:%s;stroke:none" d="%s"/>' % (pal[0], p))
                out += lines
                out.append("</g>")
        out += self._fades(w, h)
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def cut_edges(self, w, h):
        """The edges of the view that the body's skin runs across."""
        box = None
        for rid, pieces, pal, _, _, _ in self.items:
            if rid is not None or pal != SKIN:  # (a clip's items have no palette)
                continue
            for piece in pieces:
                x0, y0, x1, y1 = sp.bbox(sp.parse(piece))
                box = (x0, y0, x1, y1) if box is None else (
                    min(box[0], x0), min(box[1], y0), max(box[2], x1), max(box[3], y1))
        if box is None:
            return []
        # Reaching well past the edge: a rounded outline that only touches it (a head, the
        # front of the belly, whose curve handles may overshoot a little) is not cut.
        past = 0.03 * min(w, h)
        edges = [("left", box[0] < -past), ("top", box[1] < -past), ("right", box[2] > w + past),
                 ("bottom", box[3] > h + past)]
        return [e for e, cut in edges if cut]

    def _fades(self, w, h):
        """Bands of paper colour, opaque at each cut edge and clear a little way in."""
        band = FADE * min(w, h)
        out = []
        # gradient direction from the edge inwards, and the band's rectangle
        geometry = {"left": ((0, 0, 1, 0), (0, 0, band, h)), "right": ((1, 0, 0, 0), (w - band, 0, band, h)),
                    "top": ((0, 0, 0, 1), (0, 0, w, band)), "bottom": ((0, 1, 0, 0), (0, h - band, w, band))}
        for edge in self.cut_edges(w, h):
            (x1, y1, x2, y2), (x, y, bw, bh) = geometry[edge]
            out.append('<linearGradient id="fade_%s" x1="%d" y1="%d" x2="%d" y2="%d">'
                       '<stop offset="0" stop-color="%s" stop-opacity="1"/>'
                       '<stop offset="1" stop-color="%s" stop-opacity="0"/></linearGradient>'
                       % (edge, x1, y1, x2, y2, PAPER, PAPER))
            out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="url(#fade_%s)"/>'
                       % (sp.fmt(x), sp.fmt(y), sp.fmt(bw), sp.fmt(bh), edge))
        return out


def write_views(root, set_name, views, source_note):
    """Write the views' SVG files and give their texts. The word table is the generators'
    input, never their output: it is checked against these texts, not written here."""
    texts = []
    for v in views:
        d = os.path.join(root, "content", "art", "diagrams", set_name)
        os.makedirs(d, exist_ok=True)
        text = v.svg(source_note)
        with open(os.path.join(d, v.name + ".svg"), "w") as f:
            f.write(text)
        texts.append(text)
    return texts
