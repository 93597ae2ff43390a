"""The skeleton, seen from the front, every named bone a shape of its own (the
regions that content/words/bones.json names). Body coordinates: midline x = 260, crown y = 20,
toes y ~ 1320; the body's right side is on the left of the picture, arms hang with the palms
forward."""

from __future__ import annotations

import math

from art_shapes import band, ellipse_points, mirror, outline, polygon
from art_svg import BONE, document, group, path, tight_view_box

M = 260.0
HOLE = ("#B8AD93", "#A89C82")
NOTE = "Skeleton drawn for this project"


def both(points_fn) -> list[str]:
    """Path data of a shape on the body's right (picture left) and its mirror image."""
    pts = points_fn()
    return [outline(pts), outline(mirror(pts, M))]


def both_band(centre, widths) -> list[str]:
    return [band(centre, widths), band(mirror(centre, M), widths)]


def bone(d_list: list[str], width: float = 2.5) -> list[str]:
    return [path(d, BONE, width) for d in d_list]


def hole(d: str) -> str:
    return path(d, HOLE, 1.5)


def skull() -> list[str]:
    head = [(M, 20), (M + 45, 28), (M + 72, 58), (M + 80, 100), (M + 73, 135), (M + 62, 150),
            (M + 52, 170), (M + 36, 178), (M, 182), (M - 36, 178), (M - 52, 170), (M - 62, 150),
            (M - 73, 135), (M - 80, 100), (M - 72, 58), (M - 45, 28)]
    items = [path(outline(head), BONE, 2.5)]
    for dx in (-23, 23):
        items.append(hole(outline(ellipse_points(M + dx, 112, 17, 14))))
    items.append(hole(polygon([(M, 124), (M - 10, 148), (M + 10, 148)])))
    items.append(path(outline([(M - 24, 166), (M + 24, 166), (M + 24, 178), (M - 24, 178)]),
                      ("#FBF8EF", "#A89C82"), 1.5))
    return items


def mandible() -> list[str]:
    centre = [(M - 46, 146), (M - 44, 178), (M - 26, 198), (M, 205), (M + 26, 198), (M + 44, 178), (M + 46, 146)]
    return [path(band(centre, 20), BONE, 2.5),
            path(outline([(M - 24, 180), (M + 24, 180), (M + 24, 190), (M - 24, 190)]), ("#FBF8EF", "#A89C82"), 1.5)]


def vertebrae() -> list[str]:
    items = []
    for k in range(5):                                     # neck
        y = 209 + k * 12
        items.append(outline([(M - 17, y), (M + 17, y), (M + 18, y + 5),
                              (M + 17, y + 10), (M - 17, y + 10), (M - 18, y + 5)]))
    for k in range(12):                                    # chest, mostly behind the sternum
        y = 270 + k * 19.5
        items.append(outline([(M - 20, y), (M + 20, y), (M + 21, y + 8),
                              (M + 20, y + 16), (M - 20, y + 16), (M - 21, y + 8)]))
    for k in range(5):                                     # lower back
        y = 505 + k * 22
        items.append(outline([(M - 26, y), (M + 26, y), (M + 30, y + 9),
                              (M + 26, y + 19), (M - 26, y + 19), (M - 30, y + 9)]))
    return bone(items)


def ribs() -> list[str]:
    items = []
    for k in range(10):
        ys = 284 + k * 19
        w = 66 + 46 * math.sin(math.pi / 2 * min(1.0, (k + 1) / 7)) - max(0, k - 7) * 5
        start = (M - 16, ys) if k < 7 else (M - 34 - (k - 6) * 12, ys + 18 + (k - 7) * 6)
        centre = [start, (M - 0.55 * w, ys + 6 + k * 1.2), (M - 0.88 * w, ys + 20 + k * 1.6),
                  (M - w, ys + 42 + k * 1.5), (M - w + 7, ys + 66)]
        items += both_band(centre, 10)
    return bone(items, 2)


def sternum() -> list[str]:
    return bone([outline([(M - 18, 268), (M + 18, 268), (M + 22, 288), (M + 12, 306), (M + 14, 400), (M + 8, 432),
                          (M, 452), (M - 8, 432), (M - 14, 400), (M - 12, 306), (M - 22, 288)])])


def clavicle() -> list[str]:
    return bone(both_band([(M - 16, 270), (M - 50, 262), (M - 86, 257), (M - 116, 265)], 16))


def scapula() -> list[str]:
    return bone(both(lambda: [(M - 66, 276), (M - 130, 270), (M - 126, 300),
                              (M - 112, 360), (M - 100, 424), (M - 80, 352)]))


def humerus() -> list[str]:
    items = []
    for flip in (False, True):
        f = (lambda pts: mirror(pts, M)) if flip else (lambda pts: pts)
        items.append(outline(f(ellipse_points(M - 126, 294, 19, 19))))
        items.append(band(f([(M - 129, 296), (M - 134, 370), (M - 139, 455), (M - 143, 536)]), [28, 17, 16, 30]))
    return bone(items)


def ulna() -> list[str]:
    return bone(both_band([(M - 134, 542), (M - 139, 640), (M - 145, 742)], [20, 12, 11]))


def radius() -> list[str]:
    return bone(both_band([(M - 155, 550), (M - 162, 640), (M - 168, 742)], [13, 12, 19]))


def carpals() -> list[str]:
    items = []
    for y, xs in ((757, (-140, -152, -164, -176)), (776, (-139, -151, -163, -175))):
        for x in xs:
            items += both(lambda x=x, y=y: ellipse_points(M + x, y, 6.5, 9))
    return bone(items, 1.8)


FINGERS = [(-140, 0.0), (-152, 0.5), (-164, 1.0), (-176, 0.6)]   # little, ring, middle, index: x, extra length


def metacarpals() -> list[str]:
    items = []
    for x, extra in FINGERS:
        items += both_band([(M + x, 790), (M + x - 1, 822), (M + x - 2, 852 + extra * 6)], [10, 8, 11])
    items += both_band([(M - 186, 782), (M - 194, 806), (M - 200, 828)], [10, 8, 10])       # thumb
    return bone(items, 1.8)


def finger_phalanges() -> list[str]:
    items = []
    for x, extra in FINGERS:
        y = 860 + extra * 6
        for length, width in ((30 + extra * 8, 9.5), (20 + extra * 6, 8.5), (14 + extra * 3, 7.5)):
            items += both_band([(M + x - 2, y), (M + x - 2.5, y + length)], width)
            y += length + 5
    for (x0, y0), (x1, y1) in (((-202, 835), (-207, 860)), ((-208, 865), (-211, 884))):
        items += both_band([(M + x0, y0), (M + x1, y1)], 9)
    return items


def hip_bones() -> list[str]:
    hip = [(M - 40, 606), (M - 80, 604), (M - 116, 616), (M - 124, 648), (M - 106, 690), (M - 94, 714),
           (M - 86, 762), (M - 66, 800), (M - 42, 798), (M - 8, 790), (M - 6, 770), (M - 30, 754), (M - 58, 738),
           (M - 56, 700), (M - 46, 656)]
    items = bone(both(lambda: hip))
    for dx in (-46, 46):
        items.append(hole(outline(ellipse_points(M + dx, 774, 13, 11))))
    return items


def sacrum() -> list[str]:
    # Five fused vertebrae between the hip bones, a wedge from under the last lumbar vertebra
    # down to the tailbone, with its rows of openings for the nerve roots.
    items = bone([outline([(M - 40, 614), (M + 40, 614), (M + 33, 664), (M + 19, 708),
                           (M, 724), (M - 19, 708), (M - 33, 664)])])
    for k in range(3):
        for dx in (-13, 13):
            items.append(hole(outline(ellipse_points(M + dx * (1 - k * 0.15), 640 + k * 24, 4, 3.5))))
    return items


def coccyx() -> list[str]:
    return bone([band([(M, 722), (M, 740), (M + 1, 760)], [17, 12, 8])])


def femur() -> list[str]:
    items = []
    for flip in (False, True):
        f = (lambda pts: mirror(pts, M)) if flip else (lambda pts: pts)
        items.append(outline(f(ellipse_points(M - 72, 714, 20, 20))))
        items.append(band(f([(M - 74, 716), (M - 98, 734)]), 24))
        items.append(outline(f(ellipse_points(M - 102, 736, 15, 20))))
        items.append(band(f([(M - 99, 744), (M - 90, 850), (M - 77, 955), (M - 68, 992)]), [24, 19, 20, 32]))
        items.append(outline(f(ellipse_points(M - 67, 1000, 26, 15))))
    return bone(items)


def patella() -> list[str]:
    return bone(both(lambda: ellipse_points(M - 67, 1000, 16, 21)))


def tibia() -> list[str]:
    return bone(both_band([(M - 64, 1022), (M - 61, 1120), (M - 59, 1226)], [42, 19, 26]))


def fibula() -> list[str]:
    return bone(both_band([(M - 93, 1030), (M - 91, 1130), (M - 88, 1230)], [13, 9, 14]))


def _foot_axes():
    ax, ay = -0.62, 0.78
    return (ax, ay), (-ay, ax)


def _metatarsal_lines():
    (ax, ay), (px, py) = _foot_axes()
    ankle = (M - 66, 1242)
    lines = []
    for i in range(5):
        off = (i - 1.6) * 10.5
        base = (ankle[0] + ax * 34 + px * off, ankle[1] + ay * 34 + py * off)
        length = 44 - abs(i - 1) * 3
        tip = (base[0] + ax * length, base[1] + ay * length)
        lines.append((base, tip, i))
    return lines


def tarsals() -> list[str]:
    (ax, ay), (px, py) = _foot_axes()
    ankle = (M - 66, 1240)
    items = []
    for t, o, rx, ry in ((0, 0, 17, 12), (20, -12, 10, 9), (18, 12, 11, 9),
                         (30, -4, 8, 8), (31, 8, 8, 8), (28, 20, 8, 8)):
        cx, cy = ankle[0] + ax * t + px * o, ankle[1] + ay * t + py * o
        items += both(lambda cx=cx, cy=cy, rx=rx, ry=ry:
                      ellipse_points(cx, cy, rx, ry, math.degrees(math.atan2(ay, ax))))
    return bone(items, 1.8)


def metatarsals() -> list[str]:
    items = []
    for base, tip, i in _metatarsal_lines():
        w = 11 if i == 0 else 8.5
        items += both_band([base, tip], [w + 1, w])
    return bone(items, 1.8)


def toe_phalanges() -> list[str]:
    (ax, ay), _ = _foot_axes()
    items = []
    for base, tip, i in _metatarsal_lines():
        x, y = tip[0] + ax * 4, tip[1] + ay * 4
        segments = (16, 11) if i == 0 else (10, 7, 5)
        for length in segments:
            end = (x + ax * length, y + ay * length)
            items += both_band([(x, y), end], 10 if i == 0 else 7.5)
            x, y = end[0] + ax * 3, end[1] + ay * 3
    return items


def build() -> dict[str, str]:
    layers = [
        group("scapula", scapula()),
        group("vertebral_column", vertebrae()),
        group("ribs", ribs()),
        group("sternum", sternum()),
        group("clavicle", clavicle()),
        group("sacrum", sacrum()),
        group("coccyx", coccyx()),
        group("femur", femur()),
        group("hip_bones", hip_bones()),
        group("fibula", fibula()),
        group("tibia", tibia()),
        group("patella", patella()),
        group("tarsals", tarsals()),
        group("metatarsals", metatarsals()),
        group("humerus", humerus()),
        group("ulna", ulna()),
        group("radius", radius()),
        group("carpals", carpals()),
        group("metacarpals", metacarpals()),
        group("phalanges", bone(finger_phalanges() + toe_phalanges(), 1.8)),
        group("skull", skull()),
        group("mandible", mandible()),
    ]
    return {"main": document(tight_view_box(layers), layers, NOTE)}
