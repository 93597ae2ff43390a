"""The heart, the brain, the lungs, a bone and the skull, each shown whole, 128 units square.

Drawn as the body figures are (flat fills, one outline, a few inner lines), in colours of
their own, none of them the highlight's.
"""

from __future__ import annotations

from figure_kit import (AIRWAY, AIRWAY_EDGE, BONE, BONE_EDGE, BRAIN, BRAIN_EDGE, HEART, HEART_EDGE, INK, LUNG,
                        LUNG_EDGE, VEIN, VEIN_EDGE, WHITES, WHITES_EDGE, View, ellipse, limb, lines, path, union)


def heart_figure(part: str | None, edge_w: float) -> str:
    """The heart as it sits in the chest: its body leaning to the left, the aorta's arch
    and the great veins on top."""
    if part is not None:
        raise KeyError(part)
    out = union([limb([(50, 52), (48, 30), (52, 14)], 13), limb([(40, 60), (30, 44), (26, 34)], 9)],
                VEIN, VEIN_EDGE, edge_w)
    out += union([limb([(66, 52), (64, 22), (78, 12), (92, 20), (94, 36)], 14),
                  limb([(70, 16), (70, 4)], 7), limb([(80, 13), (84, 2)], 7)], HEART, HEART_EDGE, edge_w)
    body = path("M36,64 C36,46 52,40 64,46 C76,38 98,42 100,62 C102,84 86,104 66,122 "
                "C58,116 40,98 36,82 Z")
    out += union([body], HEART, HEART_EDGE, edge_w)
    # The groove between the two sides of the heart, with its vessel.
    out += lines([[(76, 50), (74, 70), (68, 90), (62, 108)]], HEART_EDGE, edge_w * 1.3)
    out += lines([[(48, 54), (54, 56)]], "#FFFFFF", edge_w * 1.2)
    return out


def brain_figure(part: str | None, edge_w: float) -> str:
    """The brain from the side, the front to the left: its folds, the little brain at the
    back and the stem below."""
    if part is not None:
        raise KeyError(part)
    out = union([limb([(76, 86), (80, 112)], 13)], BRAIN, BRAIN_EDGE, edge_w)
    out += union([ellipse(90, 88, 18, 12)], BRAIN, BRAIN_EDGE, edge_w)
    out += lines([[(78, 86), (90, 90), (102, 86)], [(80, 92), (92, 95), (102, 92)]], BRAIN_EDGE, edge_w * 0.8)
    main = path("M14,62 C10,38 30,18 56,18 C72,14 96,18 108,34 C118,46 118,62 112,72 "
                "C106,84 92,82 82,80 C70,84 56,88 40,86 C24,84 16,76 14,62 Z")
    out += union([main], BRAIN, BRAIN_EDGE, edge_w)
    folds = [[(30, 34), (38, 42), (34, 52), (42, 60)], [(52, 24), (56, 36), (50, 46), (58, 54), (54, 66)],
             [(72, 22), (70, 34), (78, 42), (72, 54), (80, 64)], [(92, 28), (90, 40), (98, 50), (94, 62)],
             [(22, 66), (34, 70), (48, 68), (62, 74), (76, 72)], [(104, 44), (108, 58)]]
    out += lines(folds, BRAIN_EDGE, edge_w * 1.1)
    return out


def lungs_figure(part: str | None, edge_w: float) -> str:
    """The two lungs from the front, the windpipe coming down between them and branching
    into each."""
    if part is not None:
        raise KeyError(part)
    right = path("M56,34 C44,30 30,40 24,60 C18,80 16,100 22,112 C30,118 46,114 56,106 C60,90 60,50 56,34 Z")
    left = path("M72,34 C84,30 98,40 104,60 C110,80 112,100 106,112 C98,118 82,114 74,110 "
                "C70,104 66,96 70,90 C70,70 68,50 72,34 Z")
    out = union([right, left], LUNG, LUNG_EDGE, edge_w)
    airway = [limb([(64, 4), (64, 44)], 10), limb([(64, 44), (52, 56), (44, 72)], 7),
              limb([(64, 44), (76, 56), (84, 72)], 7)]
    out += union(airway, AIRWAY, AIRWAY_EDGE, edge_w * 0.8)
    out += lines([[(62, 10 + 7 * i), (66, 10 + 7 * i)] for i in range(5)], AIRWAY_EDGE, edge_w * 0.8)
    twigs = [[(48, 64), (36, 68)], [(45, 72), (40, 88)], [(44, 72), (52, 90)], [(80, 64), (92, 68)],
             [(84, 72), (88, 88)], [(84, 72), (78, 92)]]
    out += lines(twigs, AIRWAY_EDGE, edge_w * 1.6) + lines(twigs, AIRWAY, edge_w * 0.8)
    return out


def bone_figure(part: str | None, edge_w: float) -> str:
    """A long bone lying aslant, a round knob at each end."""
    if part is not None:
        raise KeyError(part)
    ends = [ellipse(26, 36, 13, 13), ellipse(38, 22, 13, 13), ellipse(90, 106, 13, 13), ellipse(104, 92, 13, 13)]
    out = union([limb([(34, 32), (96, 98)], 17)] + ends, BONE, BONE_EDGE, edge_w)
    out += lines([[(40, 48), (86, 96)]], BONE_EDGE, edge_w * 0.8)
    return out


def skull_figure(part: str | None, edge_w: float) -> str:
    """The skull from the front: the round dome, two eye sockets, the hole of the nose and
    the teeth of both jaws."""
    if part is not None:
        raise KeyError(part)
    dome = path("M64,6 C96,6 114,28 114,56 C114,72 106,82 100,88 L98,100 L30,100 L28,88 "
                "C22,82 14,72 14,56 C14,28 32,6 64,6 Z")
    jaw = path("M34,96 L94,96 L92,112 C90,120 82,124 64,124 C46,124 38,120 36,112 Z")
    out = union([dome, jaw], BONE, BONE_EDGE, edge_w)
    out += "".join(f'<ellipse cx="{x:g}" cy="62" rx="14" ry="13" fill="{INK}"/>' for x in (44, 84))
    out += (f'<path d="M64,76 L71,90 L57,90 Z" fill="{INK}" stroke="{INK}" stroke-width="{edge_w:g}" '
            f'stroke-linejoin="round"/>')
    # The teeth, in two rows where the jaws meet.
    teeth = "".join(f'<rect x="{x:g}" y="97" width="8" height="16" rx="2" fill="{WHITES}" stroke="{WHITES_EDGE}" '
                    f'stroke-width="{edge_w * 0.5:g}"/>' for x in range(40, 88, 8))
    out += teeth + lines([[(40, 105), (88, 105)]], BONE_EDGE, edge_w * 0.8)
    out += lines([[(30, 40), (36, 32)], [(92, 32), (98, 40)]], BONE_EDGE, edge_w * 0.8)
    return out


VIEWS = {
    "heart": View((20, 0, 88, 126), heart_figure, (), whole="heart"),
    "brain": View((8, 12, 114, 104), brain_figure, (), whole="brain"),
    "lungs": View((12, 0, 104, 122), lungs_figure, (), whole="lungs"),
    "bone": View((10, 6, 110, 116), bone_figure, (), whole="bone"),
    "skull": View((10, 2, 108, 126), skull_figure, (), whole="skull"),
}
