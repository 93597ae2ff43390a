"""Our own body figures for the picture sets, one character drawn in one style throughout.

`figure_svg(view, part)` gives the SVG of one picture (part None: the figure plain, as a
view that shows its word whole is shown); VIEWS lists the figures and the parts each can
highlight. The drawing kit is figure_kit.py; the close views of the hand and foot, the
face's features and the organs are drawn in their own modules.
"""

from __future__ import annotations

import math

import figures_features
import figures_hand
import figures_organs
from figure_kit import (BLUSH, CLOTH, CLOTH_EDGE, EDGE_PX, GUM, GUM_EDGE, HAIR, HAIR_EDGE, HIGHLIGHT,
                        HIGHLIGHT_EDGE, INK, IRIS, LIP, LIP_PLAIN, LIP_PLAIN_EDGE, MOUTH, MOUTH_EDGE, OUT_PX,
                        NAIL, NAIL_EDGE, SKIN, SKIN_DARK, SKIN_EDGE, WHITE, WHITES, WHITES_EDGE, Shape, View,
                        ellipse, limb, lines, path, placed, ring, union)

# --- the standing figure (front and back) ----------------------------------------------
# Body coordinates: a figure 124 units tall centred on x = 64.

# The arm on the boy's right (the picture's left): hanging, raised (to show the armpit) or
# held a little out from the side (to show the hip), each its limb and hand.
RIGHT_ARM = {
    "down": ([(47.5, 37), (43, 55), (41, 71)], (40.5, 75)),
    "up": ([(46, 35.5), (41, 20), (38.5, 6)], (38, 2.5)),
    "out": ([(47.5, 37), (40, 53), (33, 67)], (31.6, 70.6)),
}


TORSO = ("M47,33 C52,30 76,30 81,33 C85,35 85,40 83,46 C81,52 77,56 77,60 "
         "C77,64 80,67 80,71 L79,76 L49,76 L48,71 C48,67 51,64 51,60 C51,56 47,52 45,46 "
         "C43,40 43,35 47,33 Z")
SHORTS = "M48.5,66 L79.5,66 L81,84 L66,84 L64,78 L62,84 L47,84 Z"


def _body_shapes(arm: str = "down", head: bool = True) -> list[Shape]:
    shapes = [
        limb([(64, 22), (64, 32)], 10),                         # neck
        path(TORSO),
        limb([(56, 76), (56, 97), (56.5, 117)], 11.5),          # legs
        limb([(72, 76), (72, 97), (71.5, 117)], 11.5),
        ellipse(53.5, 120.5, 6.5, 3.4), ellipse(74.5, 120.5, 6.5, 3.4),   # feet
    ]
    arm_line, (hx, hy) = RIGHT_ARM[arm]
    shapes += [limb(arm_line, 8.5), ellipse(hx, hy, 4.2, 5)]
    shapes += [limb([(80.5, 37), (85, 55), (87, 71)], 8.5), ellipse(87.5, 75, 4.2, 5)]
    if head:
        shapes.append(ellipse(64, 13, 10.5, 12))                 # head
    return shapes


# The front figure's head is the face figure drawn small: the same boy, close or far.
HEAD_SCALE = 0.24
HEAD_AT = (64, 11.5)      # where the middle of the face figure's head lands
FACE_MIDDLE = (64, 65)


def front_head(part: str | None, edge_w: float) -> str:
    (x, y), (fx, fy) = HEAD_AT, FACE_MIDDLE
    face = face_figure("head" if part == "head" else None, edge_w / HEAD_SCALE)
    return f'<g transform="translate({x:g},{y:g}) scale({HEAD_SCALE:g}) translate({-fx:g},{-fy:g})">{face}</g>'


def _front_details(edge_w: float) -> str:
    creases = lines([[(64, 60), (64, 61.5)]], SKIN_DARK, edge_w * 0.8)   # belly button
    shorts = (f'<path d="{SHORTS}" fill="{CLOTH}" '
              f'stroke="{CLOTH_EDGE}" stroke-width="{edge_w:g}" stroke-linejoin="round"/>')
    return creases + shorts


# Below the armpits, between each hanging arm and the waist: filled where a view ends
# there, so the start of the gap does not show as a pale wedge in the fade.
ARMPIT_FILL = [limb([(47, 44), (49.5, 62)], 5), limb([(81, 44), (78.5, 62)], 5)]


def front_figure(part: str | None, edge_w: float, arm: str = "down", closed: bool = False) -> str:
    shapes = _body_shapes(arm, head=False) + (ARMPIT_FILL if closed else [])
    out = union(shapes, SKIN, SKIN_EDGE, edge_w) + _front_details(edge_w)
    if part != "head":
        out += front_highlight(part, edge_w)
    # The head over the neck, its chin drawn over the neck's top.
    return out + front_head(part, edge_w)


def front_highlight(part: str | None, edge_w: float) -> str:
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    if part is None:
        return ""
    if part == "neck":
        # From under the chin down to the shoulders.
        return h([path("M59,23.6 C61.5,26.4 66.5,26.4 69,23.6 L69,32.5 L59,32.5 Z")])
    if part == "shoulder":
        return h([path("M76,31.6 C80,32 84,34 84.3,38.5 C84.5,41 83,42.5 80.5,42 C78,41.5 77,38 74.5,36 Z")]) + \
            ring(80, 37, 8.5, edge_w)
    if part == "chest":
        return h([path("M50,35.5 C55,33.5 73,33.5 78,35.5 C80,39 79,45 76,48 "
                       "C72,50 56,50 52,48 C49,45 48,39 50,35.5 Z")])
    if part == "stomach":
        return h([path("M54,50.5 C60,49 68,49 74,50.5 C76,55 76,61 74,65 "
                       "C68,67 60,67 54,65 C52,61 52,55 54,50.5 Z")]) + \
            lines([[(64, 59.4), (64, 61)]], HIGHLIGHT_EDGE, edge_w * 0.8)
    if part == "belly_button":
        return h([ellipse(64, 60.3, 1.4, 1.8)]) + ring(64, 60.3, 5.5, edge_w)
    if part == "waist":
        return h([path("M50.6,56.5 L77.4,56.5 C77,58.5 77,60.5 77.3,63 L50.7,63 C51,60.5 51,58.5 50.6,56.5 Z")])
    if part == "hip":
        # The arm held out leaves the side of the body free: the hip is the round of the
        # pelvis at the side, from below the waist to the top of the leg. Its outer edge is
        # the body's own outline (the highlight is cut to the body and the shorts).
        clip = f'<clipPath id="body"><path d="{TORSO}"/><path d="{SHORTS}"/></clipPath>'
        return clip + f'<g clip-path="url(#body)">{h([ellipse(48.6, 71, 10.5, 13)])}</g>'
    if part == "collarbone":
        # From the top of the breastbone out to the shoulder, bowed a little.
        bone = [[(62.6, 35.3), (59.5, 35.9), (56, 35.9), (52.5, 35.3), (49.5, 34.3)]]
        return lines(bone, HIGHLIGHT_EDGE, edge_w * 3.4) + lines(bone, HIGHLIGHT, edge_w * 2.2) + \
            ring(56, 35.4, 9, edge_w)
    if part == "armpit":
        return h([ellipse(46.6, 39.6, 2.3, 3.6)]) + ring(46.6, 39.6, 6.5, edge_w)
    if part == "knee":
        return h([ellipse(56, 97, 6.4, 5.4)])
    if part == "leg":
        # One leg, from the shorts down to the ankle: the foot stays plain.
        return h([limb([(56, 84), (56, 97), (56.4, 116)], 11)])
    raise KeyError(part)


def _back_shapes() -> list[Shape]:
    # Seen from behind, the ears stand out at the sides of the head.
    return _body_shapes() + [ellipse(53.2, 14.5, 2.4, 3.6), ellipse(74.8, 14.5, 2.4, 3.6)]


# The lines that tell a back from a front: the spine's groove and the edges of the
# shoulder blades.
BACK_LINES = [[(64, 34), (64, 62)], [(56, 38.5), (58.5, 44), (61, 47.5)], [(72, 38.5), (69.5, 44), (67, 47.5)]]


def back_figure(part: str | None, edge_w: float) -> str:
    out = union(_back_shapes(), SKIN, SKIN_EDGE, edge_w)
    # Seen from behind: the hair covers the back of the head.
    out += union([path("M53.6,14 C52,3 59,0.5 64,0.8 C69,0.5 76,3 74.4,14 C74,20 70,24 64,24.2 "
                       "C58,24 54,20 53.6,14 Z")], HAIR, HAIR_EDGE, edge_w * 0.6)
    shorts = (f'<path d="M48.5,66 L79.5,66 L81,84 L66,84 L64,80 L62,84 L47,84 Z" fill="{CLOTH}" '
              f'stroke="{CLOTH_EDGE}" stroke-width="{edge_w:g}" stroke-linejoin="round"/>')
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    out += shorts
    if part != "back":
        out += lines(BACK_LINES, SKIN_DARK, edge_w * 0.8)
    if part == "bottom":
        # Over the seat of the shorts, where the legs begin: drawn higher up, on bare skin,
        # it reads as the small of the back.
        out += h([ellipse(57.6, 75.5, 7.2, 8.4), ellipse(70.4, 75.5, 7.2, 8.4)])
        out += lines([[(64, 69.5), (64, 82.5)]], HIGHLIGHT_EDGE, edge_w * 0.8)
        return out
    if part == "back":
        # The whole back, from the shoulders down to the shorts, with its lines over it.
        out += h([path("M48.5,34.5 C55,32 73,32 79.5,34.5 C81.5,42 78,54 77.5,62 L77.8,66 L50.2,66 "
                       "L50.5,62 C50,54 46.5,42 48.5,34.5 Z")])
        return out + lines(BACK_LINES, HIGHLIGHT_EDGE, edge_w * 0.9)
    if part == "shoulder_blade":
        out += h([path("M68,37 L78.5,37.5 C78.5,42 76.5,47 73,50.5 C70,47 68.5,42 68,37 Z")]) + \
            ring(73.3, 43, 9, edge_w)
    elif part == "spine":
        out += lines([[(64, 28), (64, 66)]], HIGHLIGHT_EDGE, edge_w * 2.6)
        for i in range(10):
            y = 29.5 + i * 3.8
            out += (f'<ellipse cx="64" cy="{y:g}" rx="2.3" ry="1.5" fill="{HIGHLIGHT}" stroke="{HIGHLIGHT_EDGE}" '
                    f'stroke-width="{edge_w * 0.5:g}"/>')
    elif part is not None:
        raise KeyError(part)
    return out


# --- the face ----------------------------------------------------------------------------
# Face coordinates: a head 128 units wide.

FACE = "M64,8 C92,8 106,30 106,58 C106,90 88,122 64,122 C40,122 22,90 22,58 C22,30 36,8 64,8 Z"


def face_figure(part: str | None, edge_w: float) -> str:
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    head = [ellipse(21, 64, 8, 12), ellipse(107, 64, 8, 12), path(FACE)]
    # The whole head (drawn small on the standing figure): ears, face and hair in the
    # highlight, the hair in its darker shade so it still reads as hair.
    whole = part == "head"
    out = union(head, *((HIGHLIGHT, HIGHLIGHT_EDGE) if whole else (SKIN, SKIN_EDGE)), edge_w)
    if part == "face":
        # The face from the hairline to the chin, between the ears: the features drawn over it.
        out += h([path("M22,58 C24,44 30,33 40,27 C56,33 78,33 90,29 C98,34 104,44 106,58 "
                       "C106,90 88,122 64,122 C40,122 22,90 22,58 Z")])
    hair = path("M20,58 C16,26 38,4 64,4 C90,4 112,26 108,58 C104,44 98,34 90,29 "
                "C78,33 56,33 40,27 C30,33 24,44 20,58 Z")
    hair_colours = {"hair": (HIGHLIGHT, HIGHLIGHT_EDGE), "head": (HIGHLIGHT_EDGE, HIGHLIGHT_EDGE)}
    out += union([hair], *hair_colours.get(part, (HAIR, HAIR_EDGE)), edge_w * 0.6)
    if part == "forehead":
        out += h([path("M40,30.5 C56,36 78,36 89,30.5 C96,36 99,42 99,47 C88,44 40,44 29,47 C30,41 34,35 40,30.5 Z")])
    # The person's right cheek (on the left of the picture); the other keeps its blush. A
    # highlighted face has none: it would hide under them.
    if part not in ("face", "head"):
        out += f'<ellipse cx="88" cy="77" rx="8" ry="5" fill="{BLUSH}" opacity="0.7"/>'
    if part == "cheek":
        out += h([ellipse(40, 76, 10, 8)])
    elif part not in ("face", "head"):
        out += f'<ellipse cx="40" cy="77" rx="8" ry="5" fill="{BLUSH}" opacity="0.7"/>'
    if part == "jaw":
        out += lines([[(24.5, 72), (31, 94), (45, 112), (64, 120.5), (83, 112), (97, 94), (103.5, 72)]],
                     HIGHLIGHT_EDGE, edge_w * 3.2)
        out += lines([[(24.5, 72), (31, 94), (45, 112), (64, 120.5), (83, 112), (97, 94), (103.5, 72)]],
                     HIGHLIGHT, edge_w * 2)
    if part == "chin":
        out += h([path("M46,108 C55,105 73,105 82,108 C79,116 71,122 64,122 C57,122 49,116 46,108 Z")])
    # Eyebrows (the person's right one highlighted), eyes, nose.
    brows = [[(36, 51), (44, 47.5), (53, 49)], [(75, 49), (84, 47.5), (92, 51)]]
    if part == "eyebrow":
        out += lines(brows[:1], HIGHLIGHT_EDGE, edge_w * 3.8) + lines(brows[:1], HIGHLIGHT, edge_w * 2.6)
        out += ring(44.5, 48.6, 12, edge_w)
        out += lines(brows[1:], HAIR, edge_w * 1.8)
    else:
        out += lines(brows, HAIR, edge_w * 1.8)
    out += (f'<ellipse cx="44" cy="62" rx="4.2" ry="5.6" fill="{INK}"/>'
            f'<ellipse cx="84" cy="62" rx="4.2" ry="5.6" fill="{INK}"/>'
            f'<circle cx="45.5" cy="60" r="1.4" fill="{WHITE}"/><circle cx="85.5" cy="60" r="1.4" fill="{WHITE}"/>')
    out += lines([[(64, 64), (60, 79), (65, 80)]], SKIN_EDGE, edge_w * 1.1)
    if part == "lips":
        # Closed, full lips in a smile: the upper and the lower lip as one highlighted part.
        out += h([path("M47,90 C52,85.5 58,84 64,86.5 C70,84 76,85.5 81,90 C76,98 70,101 64,101 "
                       "C58,101 52,98 47,90 Z")])
        out += lines([[(48.5, 90.2), (56, 92), (64, 92.6), (72, 92), (79.5, 90.2)]], HIGHLIGHT_EDGE, edge_w * 0.9)
    elif part == "mouth":
        # Open wide, the lips and the opening between them as one part, the upper teeth
        # showing in it.
        out += h([path("M44,86 C52,82 76,82 84,86 C82,100 74,110 64,110 C54,110 46,100 44,86 Z")])
        out += (f'<path d="M53,88.6 C59,87 69,87 75,88.6 L74.4,91 C69,92 59,92 53.6,91 Z" fill="{WHITE}" '
                f'stroke="{WHITES_EDGE}" stroke-width="{edge_w * 0.3:g}"/>')
    elif part == "chin":
        # The mouth closed in a smile: open, the chin below it would read as a tongue.
        out += lines([[(51, 89), (57.5, 93), (64, 94.3), (70.5, 93), (77, 89)]], MOUTH_EDGE, edge_w * 1.3)
    else:
        mouth = path("M50,86 C57,89 71,89 78,86 C76,94 70,98 64,98 C58,98 52,94 50,86 Z")
        out += union([mouth], MOUTH, MOUTH_EDGE, edge_w * 0.5)
        out += f'<path d="M54,88.5 C60,90.5 68,90.5 74,88.5 L73,90 C68,91.5 60,91.5 55,90 Z" fill="{WHITE}"/>'
        out += (f'<path d="M58,94.5 C61,92.8 67,92.8 70,94.5 C68.5,96.5 66,97.2 64,97.2 C62,97.2 59.5,96.5 58,94.5 Z" '
                f'fill="{LIP}"/>')
    if part not in (None, "head", "face", "hair", "mouth", "forehead", "cheek", "jaw", "chin", "eyebrow", "lips"):
        raise KeyError(part)
    return out


# --- one eye, close --------------------------------------------------------------------

def eye_figure(part: str | None, edge_w: float) -> str:
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    out = union([ellipse(64, 66, 62, 52)], SKIN, SKIN_EDGE, edge_w)
    out += lines([[(22, 32), (46, 22), (74, 21), (104, 30)]], HAIR, edge_w * 4)      # eyebrow
    white = path("M16,68 C30,50 98,50 112,68 C98,88 30,88 16,68 Z")
    out += union([white], WHITES, WHITES_EDGE, edge_w * 0.6)
    out += (f'<circle cx="64" cy="68" r="16" fill="{IRIS}"/><circle cx="64" cy="68" r="8" fill="{INK}"/>'
            f'<circle cx="69" cy="63" r="3.5" fill="{WHITE}"/>')
    if part == "eyelid":
        # A half-closed eye, so the lid is large and plain to see.
        out += h([path("M14,68 C26,30 102,30 114,68 C100,63 28,63 14,68 Z")])
        lower = [(22, 66.5), (34, 65), (46, 64.2), (58, 63.8), (70, 63.8), (82, 64.2), (94, 65), (106, 66.5)]
        out += lines([[(x, y), (x + (x - 64) * 0.1, y + 7)] for x, y in lower], INK, edge_w * 1.1)
        return out
    out += lines([[(20, 58), (40, 42), (88, 42), (108, 58)]], SKIN_EDGE, edge_w * 1.2)
    lash_base = [(22, 62), (32, 56), (44, 53), (56, 51.5), (68, 51.5), (80, 52.5), (92, 55), (104, 60)]
    # Each lash curls up and out from the lid's edge.
    lashes = [[(x, y), (x + (x - 64) * 0.06, y - 6), (x + (x - 64) * 0.16 + (3 if x > 64 else -3), y - 11)]
              for x, y in lash_base]
    out += lines([[(16, 68), (30, 54), (64, 50), (98, 54), (112, 68)]], INK, edge_w * 0.9)
    if part == "eyelash":
        # One lash, drawn longer and bolder than the rest and ringed.
        others = lashes[:4] + lashes[5:]
        out += lines(others, INK, edge_w * 1.1)
        bx, by = lashes[4][0]
        lash = [[(bx, by), (bx + 1, by - 7), (bx + 4.5, by - 14), (bx + 8, by - 17)]]
        out += lines(lash, HIGHLIGHT_EDGE, edge_w * 3.4) + lines(lash, HIGHLIGHT, edge_w * 2.2)
        out += ring(bx + 2, by - 7.5, 11, edge_w)
    else:
        out += lines(lashes, INK, edge_w * 1.1)
    if part not in (None, "eyelid", "eyelash"):
        raise KeyError(part)
    return out


# --- teeth and gums --------------------------------------------------------------------

def teeth_figure(part: str | None, edge_w: float) -> str:
    """The lower half of the boy's face in a wide grin: below his nose, the thin lips drawn
    back show a broad band of gum above the upper teeth, dipping down between them, and
    below the lower teeth. Skin, lips and mouth are drawn in plain warm colours, so the
    gums are the one pink thing in the picture."""
    out = union([path("M2,-8 L126,-8 L126,60 C126,100 100,126 64,126 C28,126 2,100 2,60 Z")],
                SKIN, SKIN_EDGE, edge_w)
    # The bottom of the nose, its two nostrils, and a blush on each cheek.
    out += union([ellipse(50, 14, 8, 6.5), ellipse(78, 14, 8, 6.5), ellipse(64, 10, 12, 11)], SKIN, SKIN_EDGE,
                 edge_w)
    out += lines([[(64, -8), (64, -2)]], SKIN, edge_w * 8)      # the bridge, faded out above
    out += (f'<ellipse cx="56" cy="18.5" rx="3.4" ry="2" fill="{INK}"/>'
            f'<ellipse cx="72" cy="18.5" rx="3.4" ry="2" fill="{INK}"/>')
    out += "".join(f'<ellipse cx="{x:g}" cy="52" rx="11" ry="7" fill="{BLUSH}" opacity="0.7"/>' for x in (16, 112))
    out += union([path("M12,62 C30,28 98,28 116,62 C100,106 28,106 12,62 Z")], LIP_PLAIN, LIP_PLAIN_EDGE, edge_w)
    opening = "M17,62 C34,33 94,33 111,62 C96,100 32,100 17,62 Z"
    out += union([path(opening)], MOUTH, MOUTH_EDGE, edge_w * 0.8)
    upper = [24 + i * 10 for i in range(8)]
    lower = [29 + i * 10 for i in range(7)]
    inside = ""
    for row, top, height in ((upper, 44, 21), (lower, 66, 19)):
        inside += "".join(f'<rect x="{x:g}" y="{top:g}" width="9.4" height="{height:g}" rx="2.6" fill="{WHITES}" '
                          f'stroke="{WHITES_EDGE}" stroke-width="{edge_w * 0.4:g}"/>' for x in row)
    # The gums over the roots of the teeth, out to the lips, their edge arched over each
    # tooth and pointed down between two.
    top_gum = "M10,70 L10,20 L118,20 L118,70 L105,56 " + \
        " ".join(f"Q{x + 4.7:g},47 {x - 0.3:g},59" for x in reversed(upper)) + " L10,70 Z"
    bottom_gum = "M10,60 L24.5,78 " + " ".join(f"Q{x + 4.7:g},90 {x + 9.7:g},78" for x in lower) + \
        " L104,78 L118,60 L118,110 L10,110 Z"
    colours = (HIGHLIGHT, HIGHLIGHT_EDGE) if part == "gums" else (GUM, GUM_EDGE)
    inside += union([path(top_gum), path(bottom_gum)], *colours, edge_w * 0.6)
    out += f'<clipPath id="mouth"><path d="{opening}"/></clipPath><g clip-path="url(#mouth)">{inside}</g>'
    # The mouth's own outline again over the gums' cut edge.
    out += f'<path d="{opening}" fill="none" stroke="{MOUTH_EDGE}" stroke-width="{edge_w * 0.8:g}"/>'
    if part not in (None, "gums"):
        raise KeyError(part)
    return out


# --- head and neck in profile ----------------------------------------------------------

def profile_figure(part: str | None, edge_w: float) -> str:
    head = path("M40,14 C62,2 92,10 96,36 C97,42 101,46 104,52 C105,55 101,56 99,57 C100,61 99,64 97,66 "
                "C99,70 97,73 94,74 C93,80 90,84 82,84 L80,84 C77,92 76,98 78,108 L80,124 L34,124 "
                "C38,108 38,96 34,88 C24,76 18,58 22,40 C25,28 31,19 40,14 Z")
    out = union([head], SKIN, SKIN_EDGE, edge_w)
    out += union([path("M22,42 C22,22 38,6 62,6 C80,6 92,14 95,28 C82,24 70,26 62,30 C58,40 52,46 44,50 "
                       "C40,60 38,70 34,80 C24,70 21,56 22,40 Z")], HAIR, HAIR_EDGE, edge_w * 0.6)
    out += f'<ellipse cx="50" cy="58" rx="7" ry="10" fill="{SKIN}" stroke="{SKIN_EDGE}" stroke-width="{edge_w:g}"/>'
    out += f'<ellipse cx="84" cy="46" rx="2" ry="3" fill="{INK}"/>'
    out += lines([[(81, 40.5), (85.5, 39.2), (90, 40.5)]], HAIR, edge_w * 1.4)          # eyebrow
    out += lines([[(88, 76), (93, 75)]], MOUTH, edge_w * 0.9)
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    if part == "adams_apple":
        out += h([ellipse(80.5, 98, 3.6, 5)]) + ring(80, 98, 10, edge_w)
    elif part == "throat":
        out += h([path("M80,86 C77,94 76,100 78,110 L80,122 L66,122 C64,110 64,96 68,86 Z")])
    elif part == "temple":
        # The flat of the skull's side, between the hairline, the ear and the eye.
        out += h([ellipse(70.5, 44, 3.8, 5)]) + ring(70.5, 44, 9, edge_w)
    elif part is not None:
        raise KeyError(part)
    return out


# --- the arm, bent ---------------------------------------------------------------------

# The upper arm comes down from the shoulder, above the picture (its cut edge fades out);
# elbow, forearm and hand lie in the middle of the picture.
ARM_UPPER = [(20, -14), (42, 90)]
ARM_FORE = [(42, 90), (84, 56)]
ARM_HAND_SCALE = 0.52    # the close view's hand against the forearm


def arm_figure(part: str | None, edge_w: float) -> str:
    (x0, y0), (x1, y1) = ARM_FORE
    length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    direction = ((x1 - x0) / length, (y1 - y0) / length)
    # The boy's open hand, as its close view draws it, turned to carry on from the forearm.
    angle = math.degrees(math.atan2(direction[1], direction[0])) + 90
    hand = placed(figures_hand.hand_shapes(wrist=False), x1, y1, ARM_HAND_SCALE, angle, figures_hand.WRIST_AT)
    out = union([limb(ARM_UPPER, 24), limb(ARM_FORE, 19)] + hand, SKIN, SKIN_EDGE, edge_w)
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    on_fore = lambda t: (x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)  # noqa: E731
    if part == "arm":
        # The whole arm, from the shoulder down to the wrist: the hand stays plain.
        out += h([limb(ARM_UPPER, 24), limb([ARM_FORE[0], on_fore(0.97)], 19)])
    elif part == "elbow":
        out += h([ellipse(44, 88, 11, 10)]) + ring(44, 88, 17, edge_w)
    elif part == "forearm":
        out += h([limb([on_fore(0.22), on_fore(0.84)], 19)])
    elif part == "wrist":
        wx, wy = on_fore(0.97)
        out += h([limb([on_fore(0.93), on_fore(1.0)], 19.5)]) + ring(wx, wy, 16, edge_w)
    elif part is not None:
        raise KeyError(part)
    return out


# --- the leg, from the side ------------------------------------------------------------

LEG_FOOT = (40, 72, 0.5)


def leg_figure(part: str | None, edge_w: float) -> str:
    thigh = path("M44,4 L84,4 C84,22 80,40 78,56 L52,58 C48,40 44,22 44,4 Z")
    lower = path("M52,56 L78,56 C77,62 77,66 76,72 C75,84 73,96 72,108 L58,108 "
                 "C58,98 54,90 51,80 C49,70 50,62 52,56 Z")
    # The boy's own foot, as its close view draws it, at half its size.
    foot = placed(figures_hand.foot_shapes(), *LEG_FOOT)
    out = union([thigh, lower] + foot, SKIN, SKIN_EDGE, edge_w)
    out += union(placed([figures_hand.big_toe_nail()], *LEG_FOOT), NAIL, NAIL_EDGE, edge_w * 0.6)
    out += (f'<path d="M42,2 L86,2 L85,26 L43,26 Z" fill="{CLOTH}" stroke="{CLOTH_EDGE}" stroke-width="{edge_w:g}" '
            f'stroke-linejoin="round"/>')
    h = lambda shapes: union(shapes, HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)  # noqa: E731
    if part == "thigh":
        out += h([path("M45,27 L84.5,27 C83,38 80,48 78.5,55 L52.5,56 C49.5,46 46.5,36 45,27 Z")])
    elif part == "kneecap":
        out += h([ellipse(76.5, 58, 5, 7)]) + ring(76, 58, 12, edge_w)
    elif part == "shin":
        out += h([path("M70,64 L77,64 C76,76 74,90 72.5,104 L66,104 C67,90 69,76 70,64 Z")])
    elif part == "calf":
        out += h([path("M52.5,62 L64,62 C64,72 62,82 60,94 C57,88 53,82 51.5,76 C50.5,70 51,66 52.5,62 Z")])
    elif part == "ankle":
        # The knob of bone above the foot, its ring clear of the heel below.
        out += h([ellipse(66.5, 98, 6.5, 4.4)]) + ring(66.5, 98, 9.5, edge_w)
    elif part is not None:
        raise KeyError(part)
    return out


# --- the foot from below (for the sole) -----------------------------------------------

def sole_figure(part: str | None, edge_w: float) -> str:
    sole = path("M50,40 C58,30 78,30 84,44 C88,56 86,70 84,84 C82,100 82,112 72,120 "
                "C62,126 50,120 48,108 C46,94 48,84 46,70 C44,58 44,48 50,40 Z")
    toes = [ellipse(56, 24, 7.5, 9), ellipse(69, 20, 5.2, 6.2), ellipse(79, 22, 4.6, 5.6),
            ellipse(87, 27, 4.2, 5), ellipse(93, 34, 3.6, 4.4)]
    out = union([sole] + toes, SKIN, SKIN_EDGE, edge_w)
    if part == "sole":
        out += union([path("M52,44 C60,35 76,35 80,46 C84,58 82,72 80,86 C78,100 78,110 70,116 "
                           "C62,120 54,116 52,106 C50,94 52,84 50,70 C48,58 48,50 52,44 Z")],
                     HIGHLIGHT, HIGHLIGHT_EDGE, edge_w * 0.8)
    elif part is not None:
        raise KeyError(part)
    return out


VIEWS = {
    **figures_hand.VIEWS,
    **figures_features.VIEWS,
    **figures_organs.VIEWS,
    "bust": View((36, -1, 56, 52), lambda p, e: front_figure(p, e, closed=True),
                 ("head", "neck", "shoulder", "collarbone"),
                 ("bottom",)),
    "torso": View((30, 0, 68, 86), lambda p, e: front_figure(p, e),
                  ("shoulder", "chest", "stomach", "waist", "collarbone", "belly_button"),
                  ("bottom",)),
    "legs": View((30, 62, 68, 64), lambda p, e: front_figure(p, e), ("knee", "leg"), ("top",)),
    "torso_arm_up": View((22, 0, 72, 80), lambda p, e: front_figure(p, e, arm="up"), ("armpit",),
                         ("bottom",)),
    # Down to the knees, so the hip shows between the waist and the leg.
    "hip": View((24, 0, 80, 106), lambda p, e: front_figure(p, e, arm="out"), ("hip",), ("bottom",)),
    "back": View((22, 0, 84, 88), lambda p, e: back_figure(p, e),
                 ("back", "shoulder_blade", "spine"), ("bottom",)),
    # Down to the knees, so the legs show where the bottom sits.
    "seat": View((24, 36, 80, 78), lambda p, e: back_figure(p, e), ("bottom",), ("top", "bottom")),
    "face": View((0, 0, 128, 128), face_figure,
                 ("face", "hair", "mouth", "forehead", "eyebrow", "cheek", "lips", "chin", "jaw")),
    "eye": View((0, 0, 128, 128), eye_figure, ("eyelash", "eyelid"), whole="eye"),
    "teeth": View((0, 0, 128, 128), teeth_figure, ("gums",), ("top",)),
    "profile": View((0, 0, 128, 128), profile_figure, ("adams_apple", "throat", "temple")),
    "arm": View((8, 0, 112, 118), arm_figure, ("arm", "elbow", "forearm", "wrist"), ("top",)),
    "leg": View((9, 0, 128, 128), leg_figure, ("thigh", "kneecap", "shin", "calf", "ankle")),
    "sole": View((0, 0, 128, 128), sole_figure, ("sole",)),
}


def figure_svg(view_name: str, part: str | None, margin: float = 0.06) -> str:
    """The SVG of a figure with `part` highlighted (None: the plain figure)."""
    view = VIEWS[view_name]
    x, y, w, h = view.view_box
    side = max(w, h) * (1 + 2 * margin)
    cx, cy = x + w / 2, y + h / 2
    left, top = cx - side / 2, cy - side / 2
    edge_w = EDGE_PX * side / OUT_PX
    body = view.draw(part, edge_w)
    defs = ""
    if view.fade:
        # Where the view cuts through the body, the body fades out over the margin and a
        # little more, so no straight cut meets the edge of the card it is shown on.
        # One gradient down the picture: clear at each cut edge, solid between.
        stops = [(0.0, "#000" if "top" in view.fade else "#fff"), (0.16, "#fff"), (0.84, "#fff"),
                 (1.0, "#000" if "bottom" in view.fade else "#fff")]
        grad = ('<linearGradient id="fade" x1="0" y1="0" x2="0" y2="1">'
                + "".join(f'<stop offset="{o:g}" stop-color="{c}"/>' for o, c in stops) + "</linearGradient>")
        rect = f'<rect x="{left:g}" y="{top:g}" width="{side:g}" height="{side:g}" fill="url(#fade)"/>'
        defs = (f'<defs>{grad}<mask id="cut" maskUnits="userSpaceOnUse" x="{left:g}" y="{top:g}" '
                f'width="{side:g}" height="{side:g}">{rect}</mask></defs>')
        body = f'<g mask="url(#cut)">{body}</g>'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{left:g} {top:g} {side:g} {side:g}" '
            f'width="{OUT_PX}" height="{OUT_PX}">{defs}{body}</svg>')
