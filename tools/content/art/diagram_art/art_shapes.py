"""Shape builders for the drawn diagrams: smooth closed outlines and bands of varying width
along a centre line, written as SVG path data with two decimals."""

from __future__ import annotations

import math

Point = tuple[float, float]


def _catmull(points: list[Point], closed: bool, per_segment: int = 8) -> list[Point]:
    """Points along the Catmull-Rom spline through `points`."""
    n = len(points)
    if n < 3:
        return list(points)
    out = []
    last = n if closed else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        for k in range(per_segment):
            t = k / per_segment
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[j]) + (-p0[j] + p2[j]) * t
                                    + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    if not closed:
        out.append(points[-1])
    return out


def _d(points: list[Point]) -> str:
    head, *rest = points
    return f"M{head[0]:.2f} {head[1]:.2f}" + "".join(f"L{x:.2f} {y:.2f}" for x, y in rest) + "Z"


def outline(points: list[Point]) -> str:
    """A smooth closed shape through the given points."""
    return _d(_catmull(points, closed=True))


def polygon(points: list[Point]) -> str:
    """A closed shape with straight sides."""
    return _d(points)


def band(centre: list[Point], widths: float | list[float], caps: bool = True) -> str:
    """A smooth band along `centre` (a spline through the points), `widths` wide (one value,
    or one per point, interpolated), with round ends."""
    line = _catmull(centre, closed=False)
    if isinstance(widths, (int, float)):
        ws = [float(widths)] * len(line)
    else:
        # Interpolate the per-point widths along the sampled line by arc length share.
        ws = []
        total = len(line) - 1
        for i in range(len(line)):
            pos = i / total * (len(widths) - 1)
            a = int(math.floor(pos))
            b = min(a + 1, len(widths) - 1)
            f = pos - a
            ws.append(widths[a] * (1 - f) + widths[b] * f)
    left, right = [], []
    for i, (x, y) in enumerate(line):
        ax, ay = line[max(0, i - 1)]
        bx, by = line[min(len(line) - 1, i + 1)]
        dx, dy = bx - ax, by - ay
        norm = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / norm, dx / norm
        h = ws[i] / 2
        left.append((x + nx * h, y + ny * h))
        right.append((x - nx * h, y - ny * h))
    pts = list(left)
    if caps:
        pts += _cap(line[-1], line[-2], ws[-1] / 2)
    pts += list(reversed(right))
    if caps:
        pts += _cap(line[0], line[1], ws[0] / 2)
    return _d(pts)


def _cap(end: Point, before: Point, r: float) -> list[Point]:
    """A half circle of radius r round `end`, from the left side to the right side."""
    dx, dy = end[0] - before[0], end[1] - before[1]
    a0 = math.atan2(dy, dx) + math.pi / 2
    return [(end[0] + r * math.cos(a0 - math.pi * k / 8), end[1] + r * math.sin(a0 - math.pi * k / 8))
            for k in range(1, 8)]


def mirror(points: list[Point], mid: float) -> list[Point]:
    return [(2 * mid - x, y) for x, y in points]


def ellipse_points(cx: float, cy: float, rx: float, ry: float, rotate: float = 0, n: int = 24) -> list[Point]:
    c, s = math.cos(math.radians(rotate)), math.sin(math.radians(rotate))
    out = []
    for k in range(n):
        a = 2 * math.pi * k / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out
