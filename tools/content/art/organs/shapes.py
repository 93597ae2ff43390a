"""Shape helpers for hand-drawn structures: smooth blobs, tubes of given width, ellipses.

All output is plain path data in view coordinates. Tubes are filled outlines (not stroked
lines) so that every structure is a filled region with its own border, like the rest.
"""

import math

import svgpath as sp


def _catmull(pts, closed, steps=10):
    """Points along a Catmull-Rom spline through `pts`."""
    n = len(pts)
    if n < 2:
        return list(pts)
    out = []
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if closed else pts[max(i - 1, 0)]
        p1 = pts[i]
        p2 = pts[(i + 1) % n] if closed else pts[i + 1]
        p3 = pts[(i + 2) % n] if closed else pts[min(i + 2, n - 1)]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t +
                                    (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                                    (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in (0, 1)))
    if not closed:
        out.append(pts[-1])
    return out


def blob(pts):
    """A closed smooth shape through the points (cubic Beziers)."""
    n = len(pts)
    d = "M%s %s" % (sp.fmt(pts[0][0]), sp.fmt(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[(i - 1) % n], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += "C%s %s %s %s %s %s" % tuple(sp.fmt(v) for v in (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1]))
    return d + "Z"


def poly(pts, close=True):
    d = "M" + "L".join("%s %s" % (sp.fmt(x), sp.fmt(y)) for x, y in pts)
    return d + ("Z" if close else "")


def ellipse(cx, cy, rx, ry, rot=0.0):
    """An ellipse as path data, optionally rotated by `rot` degrees about its centre."""
    pts = []
    a = math.radians(rot)
    for i in range(48):
        t = 2 * math.pi * i / 48
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a)))
    return poly(pts)


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def tube(pts, width, steps=8):
    """Outline of a tube of `width` (a number, or (start, end) tapering) along a smooth line."""
    line = _catmull(pts, False, steps)
    # drop repeated points
    clean = [line[0]]
    for p in line[1:]:
        if math.hypot(p[0] - clean[-1][0], p[1] - clean[-1][1]) > 1e-6:
            clean.append(p)
    n = len(clean)
    w0, w1 = (width, width) if isinstance(width, (int, float)) else width
    return _outline(clean, [w0 + (w1 - w0) * i / (n - 1) for i in range(n)])


def _outline(line, wl):
    """The closed outline round the points of `line`, `wl[i]` wide at point i, with round ends."""
    n = len(line)
    left, right = [], []
    for i, p in enumerate(line):
        a = line[max(i - 1, 0)]
        b = line[min(i + 1, n - 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / ln, dx / ln
        w = wl[i] / 2
        left.append((p[0] + nx * w, p[1] + ny * w))
        right.append((p[0] - nx * w, p[1] - ny * w))
    out = left + _cap(line[-1], line[-2], wl[-1] / 2) + list(reversed(right)) + _cap(line[0], line[1], wl[0] / 2)
    return poly(out)


def _cap(p, prev, r):
    """Half circle round the end point p, from the left side to the right side."""
    ang = math.atan2(p[1] - prev[1], p[0] - prev[0])
    pts = []
    for k in range(1, 8):
        t = ang + math.pi / 2 - math.pi * k / 8
        pts.append((p[0] + r * math.cos(t), p[1] + r * math.sin(t)))
    return pts


def mirror_pts(pts, cx):
    return [(2 * cx - x, y) for x, y in pts]


def flatten(segs, steps=12):
    """Polygon points along parsed path segments (arcs are taken as straight lines)."""
    pts = []
    cur = (0.0, 0.0)
    for c, p in segs:
        if c == "M":
            cur = (p[0], p[1])
            pts.append(cur)
        elif c in ("L", "A"):
            cur = (p[-2], p[-1])
            pts.append(cur)
        elif c == "C":
            x0, y0 = cur
            for s in range(1, steps + 1):
                t = s / steps
                u = 1 - t
                pts.append((u ** 3 * x0 + 3 * u * u * t * p[0] + 3 * u * t * t * p[2] + t ** 3 * p[4],
                            u ** 3 * y0 + 3 * u * u * t * p[1] + 3 * u * t * t * p[3] + t ** 3 * p[5]))
            cur = (p[4], p[5])
        elif c == "Q":
            x0, y0 = cur
            for s in range(1, steps + 1):
                t = s / steps
                u = 1 - t
                pts.append((u * u * x0 + 2 * u * t * p[0] + t * t * p[2], u * u * y0 + 2 * u * t * p[1] + t * t * p[3]))
            cur = (p[2], p[3])
    return pts


def offset_outline(pts, dist):
    """The closed polygon grown outwards by `dist` (for rounded, mostly convex shapes)."""
    n = len(pts)
    area = sum(pts[i][0] * pts[(i + 1) % n][1] - pts[(i + 1) % n][0] * pts[i][1] for i in range(n))
    sign = 1 if area > 0 else -1
    out = []
    for i in range(n):
        a, b = pts[(i - 3) % n], pts[(i + 3) % n]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1.0
        nx, ny = dy / ln * sign, -dx / ln * sign
        out.append((pts[i][0] + nx * dist, pts[i][1] + ny * dist))
    return out


def smooth_closed(pts, k=6):
    """The closed polygon with each point averaged over its 2k + 1 neighbours (drops notches)."""
    n = len(pts)
    return [(sum(pts[(i + j) % n][0] for j in range(-k, k + 1)) / (2 * k + 1),
             sum(pts[(i + j) % n][1] for j in range(-k, k + 1)) / (2 * k + 1)) for i in range(n)]


def ring(pts, dist):
    """A band of width `dist` round the closed polygon (use with fill-rule evenodd), for a shape
    drawn on top of it: the band follows a smoothed outline and reaches a little under the
    shape's edge, so small notches of the shape leave no gap."""
    base = smooth_closed(pts)
    return poly(offset_outline(base, dist)) + poly(offset_outline(base, -2.5))


def bulge_tube(pts, widths, steps=8):
    """A tube whose width follows `widths`, one per point of `pts`, for a widest spot."""
    line = _catmull(pts, False, steps)
    wl = []
    for i in range(len(pts) - 1):
        for k in range(steps):
            wl.append(widths[i] + (widths[i + 1] - widths[i]) * k / steps)
    wl.append(widths[-1])
    return _outline(line, wl)


def smooth(pts, steps=8):
    """Points along a smooth open line through `pts`."""
    return _catmull(pts, False, steps)
