"""The boy's ear, nose, tongue and a tooth, each drawn close on its own, 128 units square."""

from __future__ import annotations

from figure_kit import (INK, LIP_PLAIN, LIP_PLAIN_EDGE, MOUTH, MOUTH_EDGE, SKIN, SKIN_DARK, SKIN_EDGE, TONGUE,
                        TONGUE_EDGE, WHITES, WHITES_EDGE, View, ellipse, highlighted, lines, path, ring, union)


def ear_figure(part: str | None, edge_w: float) -> str:
    """The boy's right ear seen from the side: the rim curling round, the hollow inside it
    and the soft lobe hanging below."""
    outer = path("M52,14 C80,6 104,24 102,52 C100,72 88,80 82,92 C78,102 76,112 64,118 "
                 "C52,124 40,116 40,104 C40,96 46,92 46,84 C46,72 30,66 30,46 C30,30 38,18 52,14 Z")
    out = union([outer], SKIN, SKIN_EDGE, edge_w)
    # The hollow of the ear and the fold round it.
    out += union([path("M54,40 C62,32 78,36 80,50 C82,62 74,68 70,76 C66,82 58,84 56,78 C54,72 60,68 58,60 "
                       "C56,54 48,50 54,40 Z")], SKIN_DARK, SKIN_EDGE, edge_w * 0.5)
    out += lines([[(44, 36), (56, 24), (74, 22), (90, 34), (92, 52), (86, 66)]], SKIN_EDGE, edge_w * 1.1)
    if part == "earlobe":
        out += highlighted([path("M47,100 C48,94 54,92 60,94 C68,96 72,102 70,108 C67,116 58,118 52,115 "
                                 "C47,112 46,106 47,100 Z")], edge_w)
        out += ring(58, 105, 17, edge_w)
    elif part is not None:
        raise KeyError(part)
    return out


def nose_figure(part: str | None, edge_w: float) -> str:
    """The nose from the front: the bridge, the round tip and a wing each side, the two
    nostrils opening below."""
    bridge = path("M57,-8 L71,-8 C71,30 76,50 84,70 L44,70 C52,50 57,30 57,6 Z")
    wings = [ellipse(42, 90, 15, 14), ellipse(86, 90, 15, 14)]
    tip = ellipse(64, 84, 20, 20)
    out = union([bridge] + wings + [tip], SKIN, SKIN_EDGE, edge_w)
    out += lines([[(34, 78), (30, 88), (36, 98)], [(94, 78), (98, 88), (92, 98)]], SKIN_DARK, edge_w * 0.9)
    holes = {"right": (50, 99), "left": (78, 99)}    # the boy's right nostril is on the picture's left
    for side, (x, y) in holes.items():
        if part == "nostril" and side == "right":
            out += highlighted([ellipse(x, y, 9.5, 6.5)], edge_w)
        out += f'<ellipse cx="{x:g}" cy="{y:g}" rx="5.6" ry="3.4" fill="{INK}"/>'
    if part == "nostril":
        out += ring(50, 99, 16, edge_w)
    elif part is not None:
        raise KeyError(part)
    return out


def tongue_figure(part: str | None, edge_w: float) -> str:
    """The tongue put out of a wide-open mouth, over the lower lip."""
    out = union([path("M14,46 C30,24 98,24 114,46 C104,72 86,82 64,82 C42,82 24,72 14,46 Z")],
                LIP_PLAIN, LIP_PLAIN_EDGE, edge_w)
    out += union([path("M24,46 C38,32 90,32 104,46 C94,64 82,72 64,72 C46,72 34,64 24,46 Z")],
                 MOUTH, MOUTH_EDGE, edge_w * 0.8)
    out += (f'<path d="M36,40 C50,35 78,35 92,40 L90,45 C76,41 52,41 38,45 Z" fill="{WHITES}" '
            f'stroke="{WHITES_EDGE}" stroke-width="{edge_w * 0.4:g}"/>')
    tongue = path("M36,56 C46,50 82,50 92,56 C96,74 94,98 84,110 C76,120 52,120 44,110 C34,98 32,74 36,56 Z")
    if part == "tongue":
        out += highlighted([tongue], edge_w)
        out += lines([[(64, 62), (64, 100)]], TONGUE_EDGE, edge_w * 1.1)
    elif part is None:
        out += union([tongue], TONGUE, TONGUE_EDGE, edge_w)
        out += lines([[(64, 62), (64, 100)]], TONGUE_EDGE, edge_w * 1.1)
    else:
        raise KeyError(part)
    return out


def tooth_figure(part: str | None, edge_w: float) -> str:
    """A back tooth, shown whole: the crown with its cusps and the two roots below it."""
    tooth = path("M30,34 C30,16 44,10 54,14 C60,16 68,16 74,14 C84,10 98,16 98,34 C98,50 92,60 90,74 "
                 "C88,90 86,110 78,116 C72,120 70,110 68,98 C67,90 61,90 60,98 C58,110 56,120 50,116 "
                 "C42,110 40,90 38,74 C36,60 30,50 30,34 Z")
    out = union([tooth], WHITES, WHITES_EDGE, edge_w)
    out += lines([[(52, 22), (64, 28), (76, 22)]], WHITES_EDGE, edge_w * 0.9)
    # The shade down the far side of the crown and root.
    out += (f'<path d="M84,22 C94,26 94,40 90,54 C88,64 84,70 82,80 C80,70 84,60 86,50 C88,40 88,30 84,22 Z" '
            f'fill="{WHITES_EDGE}" opacity="0.45"/>')
    if part is not None:
        raise KeyError(part)
    return out


VIEWS = {
    "ear": View((22, 4, 88, 124), ear_figure, ("earlobe",), whole="ear"),
    "nose": View((20, 4, 88, 118), nose_figure, ("nostril",), ("top",), whole="nose"),
    "tongue": View((8, 20, 112, 104), tongue_figure, ("tongue",)),
    "tooth": View((22, 6, 84, 118), tooth_figure, (), whole="tooth"),
}
