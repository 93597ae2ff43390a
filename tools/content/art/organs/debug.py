#!/usr/bin/python3
"""Debug pictures of diagram views: every region outlined in its own colour, its word number
at the point deepest inside it, and a check that this point is on the region as seen.

usage: debug.py SET [OUT_DIR]   (run from anywhere; reads content/ of this checkout)

For each word the region is rendered alone (as a marker finder would) and its deepest
point found; the same is done for the part of the region left visible under the shapes
drawn after it. Problems are printed: a region too thin for a marker, or a deepest point
that lies under another structure.
"""

import copy
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from catalogue import CATALOGUE  # noqa: E402

SVG_NS = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG_NS)
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
WIDTH = 900
VIEW_ORDER = {s.name: [v.name for v in s.views] for s in CATALOGUE.sets if s.views}
COLOURS = ["#E6194B", "#3CB44B", "#4363D8", "#F58231", "#911EB4", "#42D4F4", "#F032E6", "#808000",
           "#469990", "#9A6324", "#800000", "#000075", "#BFEF45", "#FF00AA", "#00AA55", "#5500FF"]


def render(svg_text, width, tmp):
    src = os.path.join(tmp, "v.svg")
    png = os.path.join(tmp, "v.png")
    with open(src, "w") as f:
        f.write(svg_text)
    subprocess.run(["rsvg-convert", "-w", str(width), "-o", png, src], check=True)
    return Image.open(png).convert("RGBA")


def depth_map(mask):
    """Chessboard distance to the outside, by repeated erosion (small pictures only)."""
    depth = np.zeros(mask.shape, np.int32)
    cur = mask.copy()
    k = 0
    while cur.any():
        k += 1
        depth[cur] = k
        e = cur.copy()
        e[1:, :] &= cur[:-1, :]
        e[:-1, :] &= cur[1:, :]
        e[:, 1:] &= cur[:, :-1]
        e[:, :-1] &= cur[:, 1:]
        e[0, :] = e[-1, :] = False
        e[:, 0] = e[:, -1] = False
        cur = e
    return depth


def deepest(mask):
    d = depth_map(mask)
    if d.max() == 0:
        return None, 0
    ys, xs = np.nonzero(d == d.max())
    i = len(xs) // 2
    return (int(xs[i]), int(ys[i])), int(d.max())


def region_only(root, rid, colour):
    """The SVG with only the region `rid`, painted flat in `colour`."""
    r = copy.deepcopy(root)
    for el in list(r):
        if el.get("id") != rid:
            r.remove(el)
    for el in r.iter():
        if el.get("style"):
            el.set("style", "fill:%s;stroke:%s;stroke-width:2.5" % (colour, colour))
    return ET.tostring(r, encoding="unicode")


def id_map(root, ids):
    """The SVG with every region flat in its own colour and everything else white."""
    r = copy.deepcopy(root)
    for el in list(r):
        rid = el.get("id")
        c = "#%06X" % (ids.index(rid) + 1) if rid in ids else "#FFFFFF"
        for e in el.iter():
            if e.get("style"):
                e.set("style", "fill:%s;stroke:%s;stroke-width:2.5" % (c, c))
    return ET.tostring(r, encoding="unicode")


def check_view(set_name, view, words, out_dir):
    path = os.path.join(ROOT, "content", "art", "diagrams", set_name, view + ".svg")
    tree = ET.parse(path)
    root = tree.getroot()
    vb = [float(v) for v in root.get("viewBox").split()]
    unit = WIDTH / vb[2]  # pixels per view unit
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        full = render(ET.tostring(root, encoding="unicode"), WIDTH, tmp)
        ids = [w["region"] for _, w in words]
        idm = np.array(render(id_map(root, ids), WIDTH, tmp))
        idm_val = (idm[:, :, 0].astype(np.int32) << 16) | (idm[:, :, 1].astype(np.int32) << 8) | idm[:, :, 2]
        idm_val[idm[:, :, 3] < 250] = 0
        bg = Image.new("RGBA", full.size, "white")
        bg.alpha_composite(full)
        pic = bg.convert("RGB")
        draw = ImageDraw.Draw(pic)
        try:
            font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 18)
        except OSError:
            font = ImageFont.load_default()
        spots = []
        for k, (n, w) in enumerate(words):
            col = COLOURS[k % len(COLOURS)]
            alone = np.array(render(region_only(root, w["region"], "#000000"), WIDTH, tmp))[:, :, 3] > 128
            visible = idm_val == ids.index(w["region"]) + 1
            p, dep = deepest(alone)
            pv, depv = deepest(visible)
            edge = alone & ~(np.roll(alone, 1, 0) & np.roll(alone, -1, 0)
                             & np.roll(alone, 1, 1) & np.roll(alone, -1, 1))
            ys, xs = np.nonzero(edge)
            for x, y in zip(xs, ys):
                draw.point((int(x), int(y)), fill=col)
            if p is None:
                problems.append("%d %s: region %s draws nothing" % (n, w["word"], w["region"]))
                continue
            depth_units = dep / unit
            if depth_units < 5:
                problems.append("%d %s: thin (%.1f units deep)" % (n, w["word"], depth_units))
            if not visible[p[1], p[0]]:
                problems.append("%d %s: deepest point lies under another shape (visible part %.1f units deep)"
                                % (n, w["word"], depv / unit))
            spots.append((n, w["word"], p))
            r = 9
            draw.ellipse((p[0] - r, p[1] - r, p[0] + r, p[1] + r), outline=col, width=3)
            if pv and pv != p:
                draw.line((pv[0] - 4, pv[1], pv[0] + 4, pv[1]), fill=col, width=2)
            draw.text((p[0] + 11, p[1] - 10), str(n), fill=col, font=font, stroke_width=2, stroke_fill="white")
        for i in range(len(spots)):
            for j in range(i + 1, len(spots)):
                a, b = spots[i][2], spots[j][2]
                dist = ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5 / unit
                if dist < 20:
                    problems.append("%d %s and %d %s: spots %.1f units apart"
                                    % (spots[i][0], spots[i][1], spots[j][0], spots[j][1], dist))
        os.makedirs(out_dir, exist_ok=True)
        pic.save(os.path.join(out_dir, "%s_%s_debug.png" % (set_name, view)))
        bg.convert("RGB").save(os.path.join(out_dir, "%s_%s.png" % (set_name, view)))
    return problems


def main():
    set_name = sys.argv[1]
    out_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "organs-debug")
    table = json.load(open(os.path.join(ROOT, "content", "words", set_name + ".json")))
    by_view = {}
    for n, w in enumerate(table["words"], 1):
        by_view.setdefault(w.get("view", 0), []).append((n, w))
    views = sorted(os.listdir(os.path.join(ROOT, "content", "art", "diagrams", set_name)))
    views = [v[:-4] for v in views if v.endswith(".svg")]
    total = []
    for i, view in enumerate(views):
        key = next(iter(by_view)) if len(views) == 1 else VIEW_ORDER[set_name].index(view) + 1
        probs = check_view(set_name, view, by_view.get(key, []), out_dir)
        for p in probs:
            print("%s/%s: %s" % (set_name, view, p))
        total += probs
    print("%s: %d problem(s); pictures in %s" % (set_name, len(total), out_dir))


if __name__ == "__main__":
    main()
