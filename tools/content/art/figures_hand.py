"""The boy's hand and foot, close: the open hand from the palm side and from the back, the
fist from the front, and the foot from the inner side (the leg's figure wears the same foot).

Each view is 128 units square; the wrist and the ankle come in from the bottom or the top
edge, where the picture fades out.
"""

from __future__ import annotations

from figure_kit import (HIGHLIGHT, HIGHLIGHT_EDGE, NAIL, NAIL_EDGE, SKIN, SKIN_DARK, SKIN_EDGE, View, ellipse,
                        highlighted, limb, lines, path, ring, union)

# --- the open hand ---------------------------------------------------------------------
# A right hand held up, the thumb out to the right of the picture (palm side) or the left
# (back). Fingers: (x of the knuckle, x and y of the tip), little finger first.
FINGERS = [(46, 41, 40), (56.5, 54.5, 24), (67.5, 68, 19.5), (78.5, 81.5, 26)]
FINGER_W = 11.6
PALM = path("M41,60 C41,55 46,53 52,53 L79,53 C85,53 89,57 89,64 L89,92 C89,104 80,110 66,110 "
            "C52,110 41,104 41,92 Z")
WRIST = limb([(66, 104), (66, 136)], 34)
THUMB = [(85, 94), (97, 82), (106, 68)]
THUMB_W = 13


def _finger_line(n: int):
    base, tip_x, tip_y = FINGERS[n]
    return [(base, 62), (tip_x, tip_y)]


# Where the wrist meets the palm: the point a hand is placed by at the end of an arm.
WRIST_AT = (66, 106)


def hand_shapes(wrist: bool = True) -> list:
    return (([WRIST] if wrist else []) + [PALM] + [limb(_finger_line(n), FINGER_W) for n in range(4)]
            + [limb(THUMB, THUMB_W)])


def _mirror(x: float) -> float:
    return 132 - x


def hand_figure(part: str | None, edge_w: float) -> str:
    """The palm side: the creases of the palm and of the finger joints drawn in."""
    out = union(hand_shapes(), SKIN, SKIN_EDGE, edge_w)
    creases = [[(48, 70), (60, 67), (74, 70), (86, 66)],          # across the top of the palm
               [(84, 80), (76, 86), (72, 96), (73, 106)],          # round the ball of the thumb
               [(46, 84), (58, 82), (70, 80)]]
    for base, tip_x, tip_y in FINGERS:
        for t in (0.33, 0.62):
            x, y = base + (tip_x - base) * t, 62 + (tip_y - 62) * t
            creases.append([(x - 3.2, y), (x + 3.2, y)])
    if part == "palm":
        out += highlighted([path("M45,62 C45,58 49,57 53,57 L78,57 C83,57 85,60 85,65 L85,90 "
                                 "C85,100 78,105 66,105 C54,105 45,100 45,90 Z")], edge_w)
    out += lines(creases, SKIN_DARK, edge_w * 0.8)
    if part == "finger":
        # The index finger, from its knuckle to its tip.
        out += highlighted([limb(_finger_line(3), FINGER_W - 1.2)], edge_w)
    elif part == "thumb":
        out += highlighted([limb(THUMB, THUMB_W - 1.2)], edge_w)
    elif part == "fingertip":
        _base, tip_x, tip_y = FINGERS[3]
        out += highlighted([ellipse(tip_x, tip_y + 2.4, 4.6, 5.6)], edge_w) + ring(tip_x, tip_y + 2.4, 11, edge_w)
    elif part not in (None, "palm"):
        raise KeyError(part)
    return out


def hand_back_figure(part: str | None, edge_w: float) -> str:
    """The back of the hand, the thumb to the left: a nail at the tip of every finger."""
    out = f'<g transform="translate(132,0) scale(-1,1)">{union(hand_shapes(), SKIN, SKIN_EDGE, edge_w)}'
    # The knuckles' creases on the backs of the fingers.
    out += lines([[(base + (tip_x - base) * 0.45 - 2.6, 62 + (tip_y - 62) * 0.45),
                   (base + (tip_x - base) * 0.45 + 2.6, 62 + (tip_y - 62) * 0.45 - 1)]
                  for base, tip_x, tip_y in FINGERS], SKIN_DARK, edge_w * 0.8)
    nails = [ellipse(tip_x, tip_y + 5.2, 3.6, 4.6) for _base, tip_x, tip_y in FINGERS]
    tx, ty = THUMB[-1]
    nails.append(ellipse(tx - 1.5, ty + 4.5, 4, 4.8))
    index = nails.pop(3)
    for nail in nails:
        out += union([nail], NAIL, NAIL_EDGE, edge_w * 0.6)
    if part == "nail":
        out += highlighted([index], edge_w) + ring(index.cx, index.cy, 10, edge_w)
    elif part is None:
        out += union([index], NAIL, NAIL_EDGE, edge_w * 0.6)
    else:
        raise KeyError(part)
    return out + "</g>"


# --- the fist, from the front ------------------------------------------------------------

FIST_FINGERS = [38, 52, 66, 80]     # the left edge of each curled finger, index finger last
FIST_FINGER_W = 14


def fist_figure(part: str | None, edge_w: float) -> str:
    back = path("M36,46 C36,34 46,30 60,30 L84,30 C92,30 96,36 96,46 L96,84 C96,98 86,104 70,104 "
                "L58,104 C44,104 36,96 36,84 Z")
    fingers = [path(f"M{x:g},{36 if i else 42:g} C{x:g},{32 if i else 38:g} {x + 3:g},30 {x + 7:g},30 "
                    f"C{x + 11:g},30 {x + 14:g},32 {x + 14:g},36 L{x + 14:g},72 L{x:g},72 Z")
               for i, x in enumerate(FIST_FINGERS)]
    thumb = limb([(40, 76), (60, 74), (78, 70)], 14)
    out = union([limb([(66, 100), (66, 136)], 34), back] + fingers, SKIN, SKIN_EDGE, edge_w)
    # Each curled finger's middle joint, and the lines between the fingers.
    out += lines([[(x + 3, 52), (x + 11, 52)] for x in FIST_FINGERS], SKIN_DARK, edge_w * 0.8)
    out += lines([[(x, 40), (x, 70)] for x in FIST_FINGERS[1:]], SKIN_EDGE, edge_w * 0.9)
    out += union([thumb], SKIN, SKIN_EDGE, edge_w)
    out += union([ellipse(78.5, 70, 5, 4)], NAIL, NAIL_EDGE, edge_w * 0.6)
    if part == "knuckle":
        # The middle finger's knuckle, a bump at the top of the fist.
        x = FIST_FINGERS[2] + 7
        out += highlighted([ellipse(x, 34, 6, 4.6)], edge_w) + ring(x, 34, 11.5, edge_w)
    elif part is not None:
        raise KeyError(part)
    return out


# --- the foot, from its inner side ------------------------------------------------------
# The heel to the left, the toes to the right; the ankle comes in from the top.

FOOT = ("M30,78 C30,66 36,52 38,30 L38,-4 L62,-4 L62,30 C62,44 68,56 80,62 C92,68 104,72 114,78 "
        "C121,82 123,90 120,95 C117,99 112,100 106,100 L40,100 C34,100 30,92 30,84 Z")
# The big toe (x, y of its tip) and the smaller toes peeping out below and beyond it.
BIG_TOE = (121, 88)
SMALL_TOES = [(113, 99.5, 4.4, 3.6), (106, 100.5, 3.8, 3.2), (100, 101, 3.4, 2.8),
              (94.5, 101.2, 3, 2.5)]
FOOT_BOX = (22, 0, 108, 108)


def foot_shapes(toes: bool = True) -> list:
    shapes = [path(FOOT)]
    if toes:
        # The smaller toes peep out beyond the big toe, each a little lower and shorter.
        shapes += [ellipse(x, y, rx, ry) for x, y, rx, ry in SMALL_TOES]
    return shapes


def big_toe_nail():
    x, y = BIG_TOE
    return ellipse(x - 6, y - 5.5, 4.6, 3)


def foot_figure(part: str | None, edge_w: float) -> str:
    out = union(foot_shapes(), SKIN, SKIN_EDGE, edge_w)
    # The knob of the ankle bone, the arch's crease and the joint of the big toe.
    out += lines([[(54, 46), (57.5, 50), (54, 54)]], SKIN_DARK, edge_w * 0.8)
    out += lines([[(52, 95), (66, 89), (82, 93)]], SKIN_DARK, edge_w * 0.8)
    out += lines([[(102, 76), (103, 84), (100, 93)]], SKIN_DARK, edge_w * 0.8)
    x, y = BIG_TOE
    if part == "toe":
        # The big toe, from its joint to its tip.
        out += highlighted([path(f"M{x - 19:g},{y - 13:g} C{x - 10:g},{y - 10:g} {x - 1:g},{y - 8:g} {x:g},{y:g} "
                                 f"C{x + 1:g},{y + 7:g} {x - 5:g},{y + 10:g} {x - 12:g},{y + 10:g} "
                                 f"L{x - 19:g},{y + 10:g} C{x - 22:g},{y + 2:g} {x - 22:g},{y - 6:g} "
                                 f"{x - 19:g},{y - 13:g} Z")], edge_w)
        out += ring(x - 10, y, 15, edge_w)
        # Its nail drawn in the highlight's outline, so the highlight stays whole.
        out += union([big_toe_nail()], HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.6)
    else:
        out += union([big_toe_nail()], NAIL, NAIL_EDGE, edge_w * 0.6)
    if part == "heel":
        # The round back of the foot, below the ankle and up from the ground.
        out += highlighted([path("M30.6,74 C36,70 44,72 48,80 C51,87 51,94 48,99 L40,99 "
                                 "C34,99 31,92 31,84 Z")], edge_w)
    elif part not in (None, "toe"):
        raise KeyError(part)
    return out


VIEWS = {
    "hand": View((26, 10, 92, 110), hand_figure, ("finger", "thumb", "palm", "fingertip"), ("bottom",),
                 whole="hand"),
    "hand_back": View((14, 10, 92, 110), hand_back_figure, ("nail",), ("bottom",)),
    "fist": View((24, 14, 84, 104), fist_figure, ("knuckle",), ("bottom",), whole="fist"),
    "foot": View(FOOT_BOX, foot_figure, ("toe", "heel"), ("top",), whole="foot"),
}
