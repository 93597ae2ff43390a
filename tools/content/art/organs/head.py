"""The head and neck seen from the side, cut down the middle, facing left: drawn larger than
body scale on top of a front-view trunk, as atlas figures of the airways and the gut do, or
in a frame of its own over the top of the figure (`framed`).

`draw(view, regions, ...)` draws every structure; those named in `regions` become regions
with the given ids, the rest are drawn as plain context in their own system's colour.
"""

from art import SKIN, BRAIN, NERVE, AIRWAY, DIGESTIVE, GLAND, BONE, LYMPH, tint
from shapes import blob, tube, bulge_tube, ellipse

ANCHOR = (298.0, 190.0)  # bottom of the neck, where the head meets the trunk
SCALE = 1.3


def P(pts, scale=SCALE):
    ax, ay = ANCHOR
    return [(ax + (x - ax) * scale, ay + (y - ay) * scale) for x, y in pts]


def top(scale=SCALE):
    """The y of the crown in body units, for framing a view."""
    return P([(300, 2)], scale)[0][1]


OUTLINE = [(300, 2), (335, 12), (350, 40), (354, 75), (348, 102), (332, 122), (322, 140), (319, 165),
           (320, 192), (276, 192), (279, 165), (281, 150), (270, 141), (256, 137), (252, 129), (254, 121),
           (257, 117), (252, 112), (254, 105), (241, 97), (244, 88), (252, 72), (254, 58), (258, 35), (272, 14)]

STRUCTURES = {
    # key: (kind, points, width or None, palette)
    "brain": ("blob", [(270, 52), (274, 32), (289, 15), (311, 9), (332, 14), (344, 28), (348, 50), (344, 70),
                       (334, 80), (318, 82), (306, 80), (296, 86), (284, 88), (275, 80), (270, 66)], None, BRAIN),
    "cerebellum": ("blob", [(322, 84), (338, 79), (347, 88), (342, 101), (328, 104), (318, 96)], None,
                   tint(BRAIN, -0.08)),
    "brainstem": ("bulge", [(306, 80), (308, 94), (312, 108)], [13, 17, 11], NERVE),
    "spinal_cord": ("bulge", [(313, 106), (315, 140), (316, 190)], [8, 9, 8], NERVE),
    "hypothalamus": ("blob", [(286, 60), (300, 57), (307, 67), (302, 79), (289, 79), (283, 70)], None, GLAND),
    # the pituitary hangs on a short stalk right under the hypothalamus
    "stalk": ("tube", [(295, 77), (294, 83)], 3, GLAND),
    "pituitary": ("blob", [(287, 83), (295, 81), (300, 86), (297, 93), (289, 95), (284, 89)], None,
                  tint(GLAND, 0.15)),
    "pineal": ("blob", [(320, 62), (328, 60), (333, 67), (328, 74), (320, 71)], None, tint(GLAND, -0.1)),
    "sinus": ("blob", [(259, 44), (266, 39), (271, 49), (268, 60), (260, 58)], None, tint(AIRWAY, 0.2)),
    "nose": ("blob", [(253, 74), (257, 86), (259, 101), (251, 106), (241, 97), (246, 86)], None, tint(AIRWAY, -0.06)),
    "nasal_cavity": ("blob", [(259, 76), (280, 72), (297, 80), (301, 92), (290, 100), (262, 101), (257, 90)], None,
                     AIRWAY),
    "palate": ("tube", [(259, 105), (280, 105), (296, 107)], 4, BONE),
    "mouth": ("blob", [(259, 111), (278, 110), (292, 113), (286, 121), (270, 124), (258, 121)], None,
              tint(DIGESTIVE, 0.35)),
    "tongue": ("blob", [(266, 126), (282, 117), (296, 119), (301, 133), (292, 141), (275, 136)], None,
               ("#E8848F", "#A8483C")),
    "teeth": ("blob", [(254, 110), (259, 109), (260, 125), (255, 126)], None, BONE),
    "salivary_gland": ("blob", [(266, 142), (280, 139), (287, 145), (280, 152), (268, 150)], None,
                       tint(DIGESTIVE, -0.1)),
    "ear": ("blob", [(330, 72), (340, 76), (344, 90), (339, 106), (330, 104), (326, 88)], None,
            tint(SKIN, -0.06)),
    # the parotid, the largest salivary gland, in front of the ear and down over the angle of the jaw
    "parotid": ("blob", [(314, 92), (324, 90), (329, 100), (327, 116), (320, 131), (310, 128), (307, 110)], None,
                tint(DIGESTIVE, -0.1)),
    # the parotid and the submandibular gland as one region, for the glands' diagram
    "salivary_glands": ("blobs", [[(318, 96), (330, 98), (337, 112), (333, 128), (321, 130), (315, 114)],
                                  [(266, 142), (280, 139), (287, 145), (280, 152), (268, 150)]], None,
                        tint(DIGESTIVE, -0.1)),
    "tonsil": ("blob", [(297, 113), (304, 112), (306, 124), (299, 127), (295, 120)], None, LYMPH),
    "adenoid": ("blob", [(301, 78), (309, 76), (314, 84), (309, 91), (302, 87)], None, tint(LYMPH, 0.12)),
    "cervical_nodes": ("ellipses", [(323, 128, 5, 4, 70), (327, 141, 5, 4, 80), (328, 154, 5, 4, 90),
                                    (326, 167, 5, 4, 100), (316, 132, 4, 3.5, 40)], None, tint(LYMPH, -0.08)),
    "pharynx": ("bulge", [(301, 84), (306, 100), (307, 120), (306, 140), (307, 158), (308, 176)],
                [11, 12, 14, 13, 12, 11], tint(AIRWAY, -0.04)),
    "epiglottis": ("blob", [(296, 139), (301, 133), (304, 139), (299, 149), (293, 148)], None, tint(AIRWAY, 0.12)),
    "larynx": ("blob", [(283, 152), (297, 149), (302, 158), (300, 176), (287, 177), (281, 164)], None,
               tint(AIRWAY, -0.1)),
    # the larynx a little larger than life for the breathing diagram, its front (the Adam's apple)
    # standing forward and its foot reaching down to the windpipe
    "larynx_large": ("blob", [(280, 150), (297, 147), (303, 158), (301, 178), (285, 181), (276, 166)], None,
                     tint(AIRWAY, -0.1)),
    "thyroid": ("blob", [(279, 172), (287, 170), (289, 182), (282, 186), (277, 180)], None, GLAND),
    # the thyroid and the parathyroids behind it, drawn a little larger than life for the glands' diagram
    "thyroid_large": ("blob", [(273, 168), (287, 165), (292, 178), (288, 192), (276, 191), (270, 180)], None, GLAND),
    "parathyroid": ("blobs", [[(290, 165), (297, 165), (298, 172), (291, 173)],
                              [(291, 186), (298, 186), (299, 193), (292, 194)]], None, tint(GLAND, -0.2)),
    "esophagus": ("tube", [(308, 174), (308, 192)], 9, DIGESTIVE),
    "trachea": ("tube", [(292, 176), (293, 194)], 10, AIRWAY),
}

ORDER = ["brain", "cerebellum", "brainstem", "spinal_cord", "hypothalamus", "stalk", "pituitary", "pineal", "sinus",
         "nasal_cavity", "nose", "palate", "teeth", "mouth", "tongue", "salivary_gland", "pharynx", "ear", "parotid",
         "salivary_glands", "tonsil", "adenoid", "cervical_nodes",
         "esophagus", "trachea", "larynx", "larynx_large", "epiglottis", "thyroid", "thyroid_large", "parathyroid"]


def path_of(key, scale=SCALE):
    kind, pts, width, _ = STRUCTURES[key]
    if kind == "blob":
        return blob(P(pts, scale))
    if kind == "ellipses":
        out = []
        for cx, cy, rx, ry, rot in pts:
            (x, y), = P([(cx, cy)], scale)
            out.append(ellipse(x, y, rx * scale, ry * scale, rot))
        return out
    if kind == "blobs":
        return [blob(P(p, scale)) for p in pts]
    if kind == "tube":
        return tube(P(pts, scale), width * scale)
    return bulge_tube(P(pts, scale), [x * scale for x in width])


def draw(view, regions, show=None, colours=None, scale=SCALE):
    """Draw the head `scale` times body size: `regions` maps structure keys to region ids;
    `show` limits the context structures drawn (default all); `colours` overrides palettes."""
    view.add(None, blob(P(OUTLINE, scale)), SKIN, 3)
    for key in ORDER:
        if key not in regions and show is not None and key not in show:
            continue
        pal = (colours or {}).get(key, STRUCTURES[key][3])
        view.add(regions.get(key), path_of(key, scale), pal)


FRAME = ("#FFFFFF", "#B9A08A")


def framed(view, box, regions, show=None, scale=SCALE, colours=None):
    """The head drawn as `draw` does, in a frame of its own (x0, y0, x1, y1 in body units)
    over the top of the figure, so that it reads as a closer look and not as the figure's own
    head on a trunk seen from the front; what lies outside the frame is cut off."""
    x0, y0, x1, y1 = box
    r = 14
    corners = [(x0 + r, y0), (x1 - r, y0), (x1, y0), (x1, y0 + r), (x1, y1 - r), (x1, y1), (x1 - r, y1),
               (x0 + r, y1), (x0, y1), (x0, y1 - r), (x0, y0 + r), (x0, y0)]
    d = "M%s %s" % corners[0]
    for i in range(1, len(corners), 3):
        d += "L%s %sQ%s %s %s %s" % (*corners[i], *corners[i + 1], *corners[(i + 2) % len(corners)])
    view.add(None, d + "Z", FRAME, 3)
    view.clip(d + "Z")
    draw(view, regions, show, colours, scale)
    view.unclip()
    # the frame's border again, over what the cut leaves at its edge
    view.add(None, d + "Z", ("none", FRAME[1]), 3)
