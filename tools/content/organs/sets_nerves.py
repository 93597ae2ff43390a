"""The nervous system diagram: the whole body from the front with the main nerves, and the
brain cut down the middle, enlarged in a circle beside the head."""

import math

import svgpath as sp
from art import View, NERVE, BRAIN, SKIN, tint
from shapes import blob, tube, bulge_tube, circle, poly, smooth
import head
from sets_trunk import w

MID = 297
# the axis of the arm on the left of the picture (the body's right arm), shoulder to hand
ARM = [(200, 238), (172, 330), (140, 405), (106, 458), (60, 515), (36, 552)]


def arm_line(offset, t0, t1, mirror=False, n=8):
    """Points along the arm axis between fractions t0 and t1 of its length, moved `offset`
    units sideways (positive: the outer, thumb side)."""
    seg = [math.hypot(ARM[i + 1][0] - ARM[i][0], ARM[i + 1][1] - ARM[i][1]) for i in range(len(ARM) - 1)]
    total = sum(seg)
    out = []
    for k in range(n):
        t = (t0 + (t1 - t0) * k / (n - 1)) * total
        i = 0
        while i < len(seg) - 1 and t > seg[i]:
            t -= seg[i]
            i += 1
        f = min(t / seg[i], 1.0)
        (x0, y0), (x1, y1) = ARM[i], ARM[i + 1]
        dx, dy = (x1 - x0) / seg[i], (y1 - y0) / seg[i]
        nx, ny = dy, -dx  # outer side of the left-hand arm
        x, y = x0 + (x1 - x0) * f + nx * offset, y0 + (y1 - y0) * f + ny * offset
        out.append((2 * MID - x, y) if mirror else (x, y))
    return out


def widths(n, peak_at, thin=6, peak=11):
    """Tube widths for n points, widest at index `peak_at`."""
    return [thin + (peak - thin) * max(0.0, 1 - abs(i - peak_at) / 2.5) for i in range(n)]


def nerve(v, rid, pts, peak_at, thin=6, peak=11, pal=NERVE):
    v.add(rid, bulge_tube(pts, widths(len(pts), peak_at, thin, peak)), pal)


def inset_map(cx, cy, s, ox=310, oy=56):
    return lambda pts: [(cx + (x - ox) * s, cy + (y - oy) * s) for x, y in pts]


def nervous():
    v = View("main", (-4, -4, 602, 1102), zoom=1.0)
    v.body()
    # the brain seen through the face, as context for the enlarged cut
    v.organ(None, "UBERON_0000955", BRAIN)
    # facial nerve: from in front of the ear across the cheek
    fan = [[(258, 104), (266, 102), (276, 86)], [(258, 104), (270, 104), (282, 100)],
           [(258, 104), (270, 110), (281, 118)], [(258, 104), (268, 116), (276, 132)]]
    v.add("facial_nerve", [bulge_tube(f, [10, 7, 4]) for f in fan], NERVE)
    # the cord down the back, from the brain to the first lumbar vertebra, and its tail of roots
    nerve(v, "spinal_cord", [(MID, 118), (MID, 170), (MID, 240), (MID, 330), (MID, 425)], 2, 9, 13)
    roots = [[(MID + dx * 0.3, 420), (MID + dx * 0.7, 470), (MID + dx, 525)] for dx in (-10, 0, 10)]
    v.add("cauda_equina", [bulge_tube(r, [5, 6, 5]) for r in roots], tint(NERVE, 0.1))
    # brachial plexus on both sides, from the neck to the armpit
    plexus = []
    for mirror in (False, True):
        for y0 in (168, 182, 196):
            pts = [(289, y0), (262, (y0 + 215) / 2), (232, 232), (206, 250)]
            plexus.append([(2 * MID - x, y) if mirror else (x, y) for x, y in pts])
    v.add("brachial_plexus", [bulge_tube(p, [5, 7, 8, 6]) for p in plexus], NERVE)
    # arm nerves: radial and ulnar on the right arm, median and musculocutaneous on the left
    nerve(v, "radial_nerve", arm_line(9, 0.02, 0.72), 3)
    nerve(v, "ulnar_nerve", arm_line(-11, 0.02, 0.86), 5)
    nerve(v, "median_nerve", arm_line(-2, 0.02, 0.86, mirror=True), 5)
    # the axillary nerve winds from the armpit round the back of the upper arm bone to the shoulder muscle
    nerve(v, "axillary_nerve", [(390, 252), (404, 262), (418, 258), (428, 244), (430, 228)], 2, 6, 12)
    # in the trunk
    nerve(v, "vagus_nerve", [(284, 136), (283, 180), (281, 230), (282, 280), (286, 325), (294, 360)], 3)
    nerve(v, "phrenic_nerve", [(318, 168), (327, 210), (339, 250), (348, 290), (352, 326)], 3)
    v.add("intercostal_nerves", [bulge_tube([(276, y), (250, y + 4), (226, y + 14), (214, y + 28)], [5, 6, 9, 6])
                                 for y in (262, 292, 322)], NERVE)
    chain = tube([(313, 195), (314, 300), (314, 400)], 4)
    ganglia = [circle(313.5, y, 7.5 if y == 365 else 6) for y in range(215, 400, 30)]
    v.add("sympathetic_trunk", [chain] + ganglia, tint(NERVE, -0.1))
    v.add("lumbar_plexus", [bulge_tube([(304, y), (318, y + 12), (334, 452)], [5, 8, 7]) for y in (402, 418, 434)],
          NERVE)
    v.add("sacral_plexus", [bulge_tube([(292, y), (280, y + 12), (266, 538)], [5, 8, 7]) for y in (500, 512, 524)],
          NERVE)
    # legs: sciatic, tibial and peroneal on the right leg; femoral, obturator and saphenous on the left
    nerve(v, "sciatic_nerve", [(266, 540), (252, 580), (245, 630), (242, 690), (240, 768)], 2, 7, 13)
    nerve(v, "tibial_nerve", [(240, 768), (240, 840), (239, 900), (239, 960), (241, 1030)], 2)
    nerve(v, "peroneal_nerve", [(240, 772), (226, 800), (217, 832), (216, 880), (223, 950), (232, 1030)], 2)
    nerve(v, "femoral_nerve", [(334, 452), (338, 510), (344, 560), (360, 615), (373, 665), (378, 710)], 3)
    nerve(v, "obturator_nerve", [(318, 500), (314, 560), (317, 610), (320, 660), (323, 705)], 2)
    nerve(v, "saphenous_nerve", [(346, 580), (338, 660), (333, 740), (334, 810), (336, 890), (337, 960),
                                 (339, 1035)], 4)
    # the brain cut down the middle, enlarged in a circle beside the head
    m = inset_map(106, 106, 1.8, oy=62)
    v.add(None, tube([(196, 84), (252, 62)], 2), ("#A88A1F", "#A88A1F"), width=1)
    v.add(None, circle(106, 106, 100), ("#FFFFFF", "#C9A58C"), 3)
    def part(key):
        kind, pts, wd, _ = head.STRUCTURES[key]
        return blob(m(pts)) if kind == "blob" else bulge_tube(m(pts), [x * 1.8 for x in wd])
    v.add(None, bulge_tube(m([(313, 104), (314, 110), (314.5, 114)]), [16, 16, 15]), NERVE)
    v.add("cerebrum", part("brain"), BRAIN)
    # folds of the cortex, as lines on the cerebrum
    folds = [[(282, 40), (292, 34), (298, 42)], [(300, 22), (310, 30), (322, 26)], [(326, 40), (334, 50), (340, 46)],
             [(290, 58), (304, 54), (316, 60)], [(320, 66), (332, 64), (340, 70)], [(280, 64), (286, 72)]]
    for f in folds:
        v.add(None, poly(m(smooth(f)), close=False), ("none", "#C98A96"), 2)
    v.add("cerebellum", part("cerebellum"), tint(BRAIN, -0.1))
    v.add("brainstem", part("brainstem"), tint(NERVE, 0.1))
    words = [
        w("cerebrum", "cerebrum"),
        w("cerebellum", "cerebellum"),
        w("brainstem", "brainstem"),
        w("spinal cord", "spinal_cord"),
        w("facial nerve", "facial_nerve"),
        w("vagus nerve", "vagus_nerve", say="vay gus nerve"),
        w("phrenic nerve", "phrenic_nerve"),
        w("brachial plexus", "brachial_plexus"),
        w("radial nerve", "radial_nerve"),
        w("ulnar nerve", "ulnar_nerve"),
        w("median nerve", "median_nerve"),
        w("axillary nerve", "axillary_nerve"),
        w("intercostal nerves", "intercostal_nerves"),
        w("sympathetic trunk", "sympathetic_trunk"),
        w("lumbar plexus", "lumbar_plexus"),
        w("sacral plexus", "sacral_plexus"),
        w("cauda equina", "cauda_equina"),
        w("femoral nerve", "femoral_nerve"),
        w("obturator nerve", "obturator_nerve"),
        w("sciatic nerve", "sciatic_nerve", say="sigh attic nerve"),
        w("tibial nerve", "tibial_nerve"),
        w("peroneal nerve", "peroneal_nerve"),
        w("saphenous nerve", "saphenous_nerve", say="sa feenus nerve"),
    ]
    return [v], words
