"""The nervous system diagram: the whole body from the front with the main nerves, and the
brain cut down the middle, enlarged in a circle beside the head."""

import math

from art import View, NERVE, BRAIN, tint
from shapes import blob, tube, bulge_tube, circle, poly, smooth
import head

MID = 297
# the axis of the arm on the left of the picture (the body's right arm), shoulder to hand
ARM = [(200, 238), (172, 330), (140, 405), (106, 458), (60, 515), (36, 552)]


def arm_line(offset, t0, t1, mirror=False, n=8):
    """Points along the arm axis between fractions t0 and t1 of its length, moved `offset`
    units sideways (positive: the outer, thumb side); a pair of offsets moves the line from
    the first to the second along its length."""
    start, end = offset if isinstance(offset, tuple) else (offset, offset)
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
        offset = start + (end - start) * k / (n - 1)
        (x0, y0), (x1, y1) = ARM[i], ARM[i + 1]
        dx, dy = (x1 - x0) / seg[i], (y1 - y0) / seg[i]
        nx, ny = -dy, dx  # outer (thumb) side of the arm on the left of the picture
        x, y = x0 + (x1 - x0) * f + nx * offset, y0 + (y1 - y0) * f + ny * offset
        out.append((2 * MID - x, y) if mirror else (x, y))
    return out


def nerve(v, rid, pts, width=9, pal=NERVE):
    """A nerve of even width, so that its answer spot may sit anywhere along it."""
    v.add(rid, tube(pts, width), pal)


def inset_map(cx, cy, s, ox=310, oy=56):
    """Maps the side view of the head (head.py coordinates) into a circle at (cx, cy)."""
    return lambda pts: [(cx + (x - ox) * s, cy + (y - oy) * s) for x, y in pts]


def nervous():
    # the whole figure, hands and feet, where the arm nerves and the sole's nerves end
    v = View("main", (56, -4, 482, 1102), zoom=1.0)
    v.body()
    # the brain seen through the face; the circle beside the head shows it cut down the middle
    v.organ("brain", "UBERON_0000955", BRAIN)
    # the brainstem, seen through the face, joins the brain to the spinal cord
    v.add(None, bulge_tube([(MID, 62), (MID, 88), (MID, 118)], [20, 17, 16]), tint(NERVE, 0.1))
    # facial nerve: it leaves the skull just in front of the ear and fans out over the face, to
    # the temple, under the eye, the cheek, the jaw and the top of the neck
    root = (343, 103)
    fan = [[root, (340, 80), (334, 60)], [root, (330, 84), (316, 76)], [root, (326, 96), (310, 96)],
           [root, (328, 110), (312, 116)], [root, (338, 116), (332, 130)]]
    v.add("facial_nerve", [bulge_tube([root, (345, 103), (348, 104)], [14, 14, 12])] +
          [bulge_tube(f, [13, 10, 6]) for f in fan], NERVE)
    # the cord down the back, from the brainstem to the first lumbar vertebra, much thicker than
    # any nerve, and its tail of roots
    v.add("spinal_cord", bulge_tube([(MID, 112), (MID, 170), (MID, 240), (MID, 330), (MID, 425)],
                                    [16, 16, 15, 14, 11]), NERVE)
    # the cauda equina: the roots of the lowest nerves, a bundle hanging in the spinal canal from
    # the cord's end (the first lumbar vertebra) down into the sacrum
    v.add("cauda_equina", bulge_tube([(MID, 416), (MID, 440), (MID, 490), (MID, 524)], [11, 14, 20, 15]),
          tint(NERVE, 0.1))
    # arm nerves: radial and ulnar on the right arm, median and axillary on the left
    # from the armpit the radial nerve turns to the thumb side, the ulnar to the little finger's
    nerve(v, "radial_nerve", arm_line((4, 16), 0.06, 0.72))
    nerve(v, "ulnar_nerve", arm_line((-6, -16), 0.06, 0.86))
    nerve(v, "median_nerve", arm_line(-2, 0.02, 0.86, mirror=True))
    # the axillary nerve winds from the armpit round the back of the upper arm bone to the shoulder muscle
    nerve(v, "axillary_nerve", [(390, 252), (404, 262), (418, 258), (428, 244), (430, 228)])
    # brachial plexus on both sides, from the neck to the armpit, over the start of the arm nerves
    plexus = []
    for mirror in (False, True):
        for y0 in (168, 182, 196):
            pts = [(289, y0), (262, (y0 + 215) / 2), (232, 232), (206, 250)]
            plexus.append([(2 * MID - x, y) if mirror else (x, y) for x, y in pts])
    v.add("brachial_plexus", [bulge_tube(p, [5, 7, 9, 12]) for p in plexus], NERVE)
    # in the trunk
    # the vagus leaves the side of the brainstem, runs down the neck beside the windpipe and
    # through the chest to the stomach, clear of the cord
    nerve(v, "vagus_nerve", [(290, 100), (283, 128), (272, 160), (265, 200), (263, 240), (266, 280),
                             (262, 318), (264, 350), (272, 384), (286, 410)])
    nerve(v, None, [(318, 168), (327, 210), (339, 250), (348, 290), (352, 326)])  # phrenic nerve
    # the intercostal nerves leave the cord and run along the ribs
    intercostals = [[(MID - 6, y - 2), (276, y), (250, y + 4), (224, y + 16), (206, y + 32)] for y in (262, 292, 322)]
    intercostals += [[(2 * MID - x, y) for x, y in pts] for pts in intercostals]
    v.add("intercostal_nerves", [tube(pts, 8) for pts in intercostals], NERVE)
    # the sacral plexus gathers the lowest roots into the sciatic nerve
    # in the pelvis, in front of the sacrum, beside the cauda equina's lowest roots
    v.add(None, [bulge_tube([(280, y), (274, y + 9), (266, 556)], [5, 7, 8]) for y in (528, 538, 548)], NERVE)
    # legs: sciatic, tibial, plantar and peroneal on the right leg; femoral, obturator, saphenous and
    # sural on the left
    nerve(v, "sciatic_nerve", [(266, 554), (252, 580), (245, 630), (242, 690), (240, 768)])
    nerve(v, "tibial_nerve", [(240, 768), (240, 840), (239, 900), (239, 960), (241, 1030)])
    # under the sole: the tibial nerve ends in the plantar nerves
    v.add("plantar_nerves", [tube([(241, 1028), (238, 1056), (228, 1074), (216, 1084)], 8),
                             tube([(239, 1050), (246, 1070), (252, 1084)], 7)], NERVE)
    # the common peroneal nerve winds round the neck of the fibula below the knee and divides there:
    # its deep branch runs down the front of the leg to the foot, its superficial one down the side
    v.add(None, [tube([(219, 846), (224, 900), (230, 960), (236, 1030)], 6),
                 tube([(216, 848), (212, 900), (216, 960), (224, 1020)], 6)], NERVE)
    nerve(v, "peroneal_nerve", [(240, 772), (230, 792), (222, 814), (218, 836), (218, 850)])
    nerve(v, "femoral_nerve", [(334, 452), (338, 510), (344, 560), (360, 615), (373, 665), (378, 710)])
    nerve(v, "obturator_nerve", [(318, 500), (314, 560), (317, 610), (320, 660), (323, 705)])
    # the sural nerve comes down the back of the calf and passes behind the outer ankle bone
    # to the outer edge of the foot
    nerve(v, "sural_nerve", [(383, 800), (384, 860), (381, 930), (375, 990), (373, 1022), (379, 1042), (388, 1054)])
    nerve(v, "saphenous_nerve", [(346, 580), (338, 660), (333, 740), (334, 810), (336, 890), (337, 960),
                                 (339, 1035)])
    # the lumbar plexus: the roots of the first lumbar nerves (and a twig of the last thoracic one)
    # beside the vertebrae, gathering into the nerves of the thigh (drawn over
    # where they begin)
    v.add("lumbar_plexus", [bulge_tube([(305, y), (322, y + 16), (344, 454)], [6, 9, 12]) for y in (384, 400, 416)],
          NERVE)
    # the brain cut down the middle, enlarged in a circle beside the head, with the eye and the
    # optic nerve in front and the brainstem below
    k = 1.7
    m = inset_map(150, 96, k, ox=305, oy=60)
    v.add(None, tube([(232, 70), (254, 58)], 2), ("#A88A1F", "#A88A1F"), width=1)
    v.add(None, circle(150, 96, 90), ("#FFFFFF", "#C9A58C"), 3)

    def part(key):
        kind, pts, wd, _ = head.STRUCTURES[key]
        return blob(m(pts)) if kind == "blob" else bulge_tube(m(pts), [x * k for x in wd])
    v.add(None, bulge_tube(m([(306, 80), (308, 94), (312, 106), (313, 110)]), [13 * k, 17 * k, 12 * k, 11 * k]),
          tint(NERVE, 0.1))
    v.add("cerebrum", part("brain"), BRAIN)
    # folds of the cortex, as lines on the cerebrum
    folds = [[(282, 40), (292, 34), (298, 42)], [(300, 22), (310, 30), (322, 26)], [(326, 40), (334, 50), (340, 46)],
             [(290, 58), (304, 54), (316, 60)], [(320, 66), (332, 64), (340, 70)], [(280, 64), (286, 72)]]
    for f in folds:
        v.add(None, poly(m(smooth(f)), close=False), ("none", "#C98A96"), 2)
    v.add("cerebellum", part("cerebellum"), tint(BRAIN, -0.1))
    v.add(None, circle(*m([(263, 76)])[0], 8 * k), ("#FFFFFF", "#8A8A8A"))
    v.add("optic_nerve", tube(m([(270, 78), (281, 81), (292, 84)]), 6.5 * k), NERVE)
    return [v]
