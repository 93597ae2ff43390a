"""The hand and foot diagram: a right hand seen from the back, fingers up, above a right foot
seen from the inner side, toes to the right."""

from __future__ import annotations

import math

from art_shapes import band, ellipse_points, outline, polygon
from art_svg import NAIL, SKIN, document, group, path, tight_view_box

NOTE = "Hand and foot drawn for this project"

SKIN_PART = ("#F1CFB6", "#B98E72")     # named parts of the skin, a shade deeper than the skin
KNUCKLE = ("#E9BFA3", "#B98E72")
TENDON = ("#EDD2BF", "#B98E72")
CREASE = "#C9A58C"


# Fingers: (name, base x, base y, length, width, lean in degrees from vertical)
FINGERS = [
    ("index_finger", 186, 350, 206, 46, -7),
    ("middle_finger", 240, 336, 228, 48, -1),
    ("ring_finger", 294, 346, 210, 46, 5),
    ("little_finger", 344, 372, 168, 40, 12),
]


def _along(x, y, length, lean):
    a = math.radians(lean)
    return (x + math.sin(a) * length, y - math.cos(a) * length)


def _crease(p, q) -> str:
    return (f'<path d="M{p[0]:.1f} {p[1]:.1f}L{q[0]:.1f} {q[1]:.1f}" '
            f'style="fill:none;stroke:{CREASE};stroke-width:2.5;stroke-linecap:round"/>')


def hand() -> list[str]:
    items = []
    # Forearm and the back of the hand.
    items.append(path(polygon([(166, 630), (334, 630), (342, 742), (158, 742)]), SKIN, 3))
    back = [(152, 612), (142, 520), (146, 440), (160, 380), (180, 352), (240, 338), (300, 348), (356, 374),
            (372, 424), (366, 500), (350, 580), (338, 612), (250, 622)]
    fingers, nails, joints = [], [], []
    for name, x, y, length, width, lean in FINGERS:
        tip = _along(x, y + 20, length + 20, lean)
        middle = _along(x, y + 20, (length + 20) / 2, lean)
        fingers.append(group(name, [path(band([(x, y + 20), middle, tip], width), SKIN_PART, 2.5)]))
        nx, ny = _along(x, y + 20, length + 20 - width * 0.55, lean)
        nails.append(path(outline(ellipse_points(nx, ny, width * 0.32, width * 0.42, lean)), NAIL, 2))
        for k in (0.42, 0.72):
            cx, cy = _along(x, y + 20, (length + 20) * k, lean)
            dx, dy = math.cos(math.radians(lean)) * width * 0.22, math.sin(math.radians(lean)) * width * 0.22
            joints.append(_crease((cx - dx, cy - dy), (cx + dx, cy + dy)))
        joints.append(None)
    thumb_base, thumb_lean, thumb_len = (184, 536), -42, 184
    thumb_tip = _along(*thumb_base, thumb_len, thumb_lean)
    thumb_middle = _along(*thumb_base, thumb_len * 0.55, thumb_lean - 4)
    thumb = group("thumb", [path(band([thumb_base, thumb_middle, thumb_tip], [70, 58, 50]), SKIN_PART, 2.5)])
    nx, ny = _along(*thumb_base, thumb_len - 26, thumb_lean)
    nails.append(path(outline(ellipse_points(nx, ny, 16, 21, thumb_lean)), NAIL, 2))
    items += fingers
    items.append(thumb)
    items.append(path(outline(back), SKIN, 3))
    items.append(group("knuckle", [
        path(outline(ellipse_points(x + math.sin(math.radians(lean)) * -6, y + 8, width * 0.36, width * 0.24, lean)),
             KNUCKLE, 2)
        for _, x, y, _, width, lean in FINGERS]))
    items += [j for j in joints if j]
    items.append(group("fingernail", nails))
    wrist = [(154, 598), (250, 614), (340, 598), (336, 632), (334, 668), (250, 676), (168, 668), (164, 632)]
    items.append(group("wrist", [path(outline(wrist), SKIN_PART, 2.5)]))
    items.append(_crease((190, 650), (310, 650)))
    return items


def foot() -> list[str]:
    items = []
    shape = [(118, 780), (236, 780), (244, 880), (270, 950), (340, 990), (420, 1028), (484, 1040), (526, 1062),
             (528, 1092), (500, 1108), (420, 1114), (362, 1098), (300, 1072), (240, 1080), (180, 1116), (104, 1114),
             (88, 1070), (96, 1000), (112, 900)]
    items.append(path(outline(shape), SKIN, 3))
    achilles = [(124, 790), (118, 880), (112, 960), (110, 1008)]
    items.append(group("achilles_tendon", [path(band(achilles, [34, 28, 26, 30]), TENDON, 2.5)]))
    heel = [(96, 1010), (150, 1024), (182, 1060), (180, 1110), (160, 1124), (104, 1114), (88, 1070)]
    items.append(group("heel", [path(outline(heel), SKIN_PART, 2.5)]))
    # the arch: the sole curves up between the heel and the ball of the foot
    arch = [(214, 1090), (246, 1056), (300, 1044), (354, 1066), (388, 1098), (360, 1094), (300, 1070), (240, 1078)]
    items.append(group("arch", [path(outline(arch), SKIN_PART, 2.5)]))
    ball = [(368, 1062), (420, 1054), (440, 1076), (432, 1110), (392, 1106), (366, 1090)]
    items.append(group("ball_of_foot", [path(outline(ball), SKIN_PART, 2.5)]))
    big_toe = [(446, 1034), (500, 1040), (528, 1062), (530, 1090), (504, 1108), (452, 1108), (440, 1072)]
    toenail = [(492, 1042), (518, 1052), (526, 1066), (508, 1066), (490, 1056)]
    items.append(group("big_toe", [path(outline(big_toe), SKIN_PART, 2.5), path(outline(toenail), NAIL, 2)]))
    instep = [(262, 946), (300, 966), (360, 996), (400, 1020), (392, 1042), (350, 1030), (300, 1010), (256, 988)]
    items.append(group("instep", [path(outline(instep), SKIN_PART, 2.5)]))
    items.append(group("ankle", [path(outline(ellipse_points(196, 962, 34, 28)), KNUCKLE, 2.5)]))
    return items


def build() -> dict[str, str]:
    items = hand() + foot()
    svg = document(tight_view_box(items), items, NOTE)
    return {"main": svg}
