"""Small SVG path toolkit: parse path data, apply an axis-aligned affine map, write it back.

The vendored body figures carry scale/translate transforms on their groups; the diagram art
is written without any transform, so every region is drawn in the coordinates of its view.
"""

import re

_TOKEN = re.compile(r"[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
_ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "S": 4, "Q": 4, "T": 2, "A": 7, "Z": 0}


def _tokens(d):
    """Tokens of path data; arc flags may be written without separators ("a1 1 0 011 1")."""
    out = []
    pos = 0
    cmd = None
    argi = 0
    d = d.replace(",", " ")
    n = len(d)
    while pos < n:
        c = d[pos]
        if c.isspace():
            pos += 1
            continue
        if c.isalpha() and c not in "eE":
            out.append(c)
            cmd = c.upper()
            argi = 0
            pos += 1
            continue
        if cmd == "A" and argi % 7 in (3, 4) and c in "01":
            out.append(c)
            argi += 1
            pos += 1
            continue
        m = _TOKEN.match(d, pos)
        if not m:
            raise ValueError("bad path data near %r" % d[pos:pos + 20])
        out.append(m.group(0))
        argi += 1
        pos = m.end()
    return out


def parse(d):
    """Absolute segments [(cmd, [numbers])] with cmd in M L C Q A Z (H, V, S, T expanded)."""
    toks = _tokens(d)
    segs = []
    i = 0
    cmd = None
    cx = cy = sx = sy = 0.0
    lastc = None  # last control point for S / T
    lastcmd = None
    while i < len(toks):
        t = toks[i]
        if t[0].isalpha():
            cmd = t
            i += 1
            if cmd in "Zz":
                segs.append(("Z", []))
                cx, cy = sx, sy
                lastcmd = "Z"
                continue
        if cmd is None:
            raise ValueError("path data without a command")
        k = _ARGS[cmd.upper()]
        a = [float(x) for x in toks[i:i + k]]
        if len(a) < k:
            raise ValueError("truncated path data")
        i += k
        rel = cmd.islower()
        U = cmd.upper()
        if U == "M":
            x, y = (a[0] + cx, a[1] + cy) if rel else (a[0], a[1])
            segs.append(("M", [x, y]))
            cx, cy = sx, sy = x, y
            cmd = "l" if rel else "L"
            lastc = None
        elif U in "LHV":
            if U == "L":
                x, y = (a[0] + cx, a[1] + cy) if rel else (a[0], a[1])
            elif U == "H":
                x, y = (a[0] + cx if rel else a[0]), cy
            else:
                x, y = cx, (a[0] + cy if rel else a[0])
            segs.append(("L", [x, y]))
            cx, cy = x, y
            lastc = None
        elif U in "CS":
            if U == "C":
                p = [a[0], a[1], a[2], a[3], a[4], a[5]]
                if rel:
                    p = [p[j] + (cx if j % 2 == 0 else cy) for j in range(6)]
            else:
                q = [a[0], a[1], a[2], a[3]]
                if rel:
                    q = [q[j] + (cx if j % 2 == 0 else cy) for j in range(4)]
                if lastcmd in ("C", "S") and lastc:
                    x1, y1 = 2 * cx - lastc[0], 2 * cy - lastc[1]
                else:
                    x1, y1 = cx, cy
                p = [x1, y1] + q
            segs.append(("C", p))
            lastc = (p[2], p[3])
            cx, cy = p[4], p[5]
        elif U in "QT":
            if U == "Q":
                p = [a[0], a[1], a[2], a[3]]
                if rel:
                    p = [p[j] + (cx if j % 2 == 0 else cy) for j in range(4)]
            else:
                x, y = (a[0] + cx, a[1] + cy) if rel else (a[0], a[1])
                if lastcmd in ("Q", "T") and lastc:
                    x1, y1 = 2 * cx - lastc[0], 2 * cy - lastc[1]
                else:
                    x1, y1 = cx, cy
                p = [x1, y1, x, y]
            segs.append(("Q", p))
            lastc = (p[0], p[1])
            cx, cy = p[2], p[3]
        elif U == "A":
            x, y = (a[5] + cx, a[6] + cy) if rel else (a[5], a[6])
            segs.append(("A", [a[0], a[1], a[2], a[3], a[4], x, y]))
            cx, cy = x, y
            lastc = None
        lastcmd = U
    return segs


def transform(segs, sx, sy, tx, ty):
    """Apply x' = sx*x + tx, y' = sy*y + ty (no rotation or skew)."""
    out = []
    for c, p in segs:
        if c == "A":
            rx, ry, rot, large, sweep, x, y = p
            if sx * sy < 0:
                sweep = 1 - sweep
            out.append(("A", [abs(rx * sx), abs(ry * sy), rot, large, sweep, sx * x + tx, sy * y + ty]))
        else:
            out.append((c, [sx * v + tx if j % 2 == 0 else sy * v + ty for j, v in enumerate(p)]))
    return out


def compose(m1, m2):
    """Compose two axis-aligned maps (sx, sy, tx, ty): first m2, then m1."""
    a1, d1, e1, f1 = m1
    a2, d2, e2, f2 = m2
    return (a1 * a2, d1 * d2, a1 * e2 + e1, d1 * f2 + f1)


def parse_transform(s):
    """An axis-aligned map from a transform attribute; refuses rotation and skew."""
    m = (1.0, 1.0, 0.0, 0.0)
    if not s:
        return m
    for name, args in re.findall(r"(\w+)\s*\(([^)]*)\)", s):
        v = [float(x) for x in re.split(r"[ ,]+", args.strip()) if x]
        if name == "translate":
            t = (1.0, 1.0, v[0], v[1] if len(v) > 1 else 0.0)
        elif name == "scale":
            t = (v[0], v[1] if len(v) > 1 else v[0], 0.0, 0.0)
        elif name == "matrix":
            if abs(v[1]) > 1e-9 or abs(v[2]) > 1e-9:
                raise ValueError("rotation or skew in transform %r" % s)
            t = (v[0], v[3], v[4], v[5])
        else:
            raise ValueError("unsupported transform %r" % s)
        m = compose(m, t)
    return m


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def write(segs):
    parts = []
    for c, p in segs:
        if c == "A":
            rx, ry, rot, large, sweep, x, y = p
            parts.append("A%s %s %s %d %d %s %s" % (fmt(rx), fmt(ry), fmt(rot), int(large), int(sweep), fmt(x), fmt(y)))
        else:
            parts.append(c + " ".join(fmt(v) for v in p))
    return "".join(parts)


def subpaths(segs):
    """Split segments into subpaths, each starting with its M."""
    out = []
    for s in segs:
        if s[0] == "M" or not out:
            out.append([])
        out[-1].append(s)
    return out


def points(segs):
    """End and control points, for rough bounding boxes."""
    pts = []
    for c, p in segs:
        if c == "A":
            pts.append((p[5], p[6]))
        else:
            pts.extend((p[j], p[j + 1]) for j in range(0, len(p), 2))
    return pts


def bbox(segs):
    pts = points(segs)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)
