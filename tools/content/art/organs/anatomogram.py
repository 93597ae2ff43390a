"""Shapes of the vendored body figures, flattened into the coordinates of our diagram views.

Each figure is a front view whose tissues are groups or basic shapes named by ontology ids.
`Figure.shape(id)` gives one path (all sub-shapes joined) in view coordinates: the figure
scaled by `scale` and moved by `offset`, with every transform applied, so the art we write
carries no transforms at all.
"""

import os
import xml.etree.ElementTree as ET

import svgpath as sp

SVG = "{http://www.w3.org/2000/svg}"
XLINK = "{http://www.w3.org/1999/xlink}"
HERE = os.path.dirname(os.path.abspath(__file__))
VENDOR = os.path.join(HERE, "..", "..", "..", "..", "content", "art", "third_party", "anatomogram")


def _ellipse_path(cx, cy, rx, ry):
    return [("M", [cx - rx, cy]), ("A", [rx, ry, 0, 1, 0, cx + rx, cy]),
            ("A", [rx, ry, 0, 1, 0, cx - rx, cy]), ("Z", [])]


def _rect_path(x, y, w, h):
    return [("M", [x, y]), ("L", [x + w, y]), ("L", [x + w, y + h]), ("L", [x, y + h]), ("Z", [])]


def _shape_segs(el):
    def f(k, d=0.0):
        return float(el.get(k, d))

    tag = el.tag.replace(SVG, "")
    if tag == "path":
        return sp.parse(el.get("d"))
    if tag == "ellipse":
        return _ellipse_path(f("cx"), f("cy"), f("rx"), f("ry"))
    if tag == "circle":
        return _ellipse_path(f("cx"), f("cy"), f("r"), f("r"))
    if tag == "rect":
        return _rect_path(f("x"), f("y"), f("width"), f("height"))
    return []


class Figure:
    def __init__(self, name, scale, offset):
        self.path = os.path.join(VENDOR, "homo_sapiens.%s.svg" % name)
        self.root = ET.parse(self.path).getroot()
        self.view = (scale, scale, offset[0], offset[1])
        self.by_id = {}
        self.parent_map = {}
        for p in self.root.iter():
            for c in p:
                self.parent_map[c] = p
            if p.get("id"):
                self.by_id[p.get("id")] = p

    def _ctm(self, el):
        chain = []
        e = el
        while e is not None:
            chain.append(e)
            e = self.parent_map.get(e)
        m = (1.0, 1.0, 0.0, 0.0)
        for e in reversed(chain):
            m = sp.compose(m, sp.parse_transform(e.get("transform")))
        return sp.compose(self.view, m)

    def parts(self, eid):
        """Each basic shape of the tissue `eid`, as a flattened segment list."""
        el = self.by_id[eid]
        out = []
        shapes = [el] if _shape_segs(el) else [e for e in el.iter() if _shape_segs(e)]
        for s in shapes:
            m = self._ctm(s)
            out.append(sp.transform(_shape_segs(s), *m))
        return out

    def subpaths(self, eid, part=None):
        """Every subpath of the tissue (or of one of its parts), flattened."""
        parts = self.parts(eid) if part is None else [self.parts(eid)[part]]
        out = []
        for p in parts:
            out.extend(sp.subpaths(p))
        return out

    def d(self, eid, pick=None):
        """Path data of the tissue; `pick` selects some of its subpaths by index."""
        subs = self.subpaths(eid)
        if pick is not None:
            subs = [subs[i] for i in pick]
        return "".join(sp.write(s) for s in subs)
