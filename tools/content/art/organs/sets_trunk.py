"""The urinary, digestive and respiratory diagrams."""

import math

from art import View, KIDNEY, URINE, ARTERY, VEIN, SKIN, AIRWAY, DIGESTIVE, GLAND, shade, tint
import head
import svgpath as sp
from shapes import blob, tube, poly, bulge_tube, circle, ellipse, flatten, ring, smooth, smooth_closed

MID = 297


def urinary():
    # a window no wider than the organs, taller than wide, so that the picture fills the
    # height of the screen between the label columns and the five spots have room
    v = View("main", (226, 300, 146, 292), zoom=2.0)
    v.body()
    great_vessels(v)
    kidneys = v.figure.subpaths("UBERON_0002113")
    v.add_view("kidney_left", sp.write(kidneys[0]), KIDNEY)
    v.add_view("kidney_right", sp.write(kidneys[1]), KIDNEY)
    # ureters: from each renal pelvis down, beside the great vessels, into the back of the bladder
    right = [(266, 352), (271, 380), (275, 420), (276, 455), (280, 478), (285, 490)]
    left = [(328, 336), (322, 372), (319, 410), (318, 450), (314, 478), (309, 490)]
    v.add("ureter", [tube(right, 7), tube(left, 7)], URINE)
    v.add("bladder", blob([(297, 486), (318, 490), (329, 503), (322, 521), (306, 530), (288, 530),
                           (272, 521), (266, 503), (277, 490)]), URINE)
    # the penis as skin, the urethra running through it
    v.add(None, blob([(288, 540), (306, 540), (308, 560), (305, 578), (297, 583), (289, 578), (286, 560)]),
          tint(SKIN, -0.04))
    v.add("urethra", tube([(297, 526), (297, 545), (297, 565), (297, 578)], 7), tint(URINE, -0.1))
    return [v]


def great_vessels(v, renal=True):
    """Aorta and inferior vena cava down the back of the abdomen, with the iliac branches."""
    if renal:
        # the right renal artery passes behind the vena cava
        v.add(None, tube([(267, 358), (304, 354)], 5), ARTERY)
    v.add(None, [tube([(288, 250), (287, 330), (287, 400), (287, 462)], 11),
                 tube([(287, 458), (275, 490), (262, 530)], 9),
                 tube([(287, 458), (300, 490), (318, 530)], 9)], VEIN)
    v.add(None, [tube([(305, 250), (305, 330), (304, 400), (302, 455)], 10),
                 tube([(302, 452), (288, 488), (272, 530)], 8),
                 tube([(302, 452), (314, 488), (328, 530)], 8)], ARTERY)
    if renal:
        v.add(None, tube([(268, 351), (289, 352)], 6), VEIN)
        v.add(None, tube([(304, 337), (329, 334)], 5), ARTERY)
        v.add(None, tube([(288, 343), (330, 341)], 6), VEIN)


def lung_tree(v, region_bronchus, region_bronchioles):
    """Main bronchi from the foot of the trachea, their first branches into the lobes, and the
    small airways (bronchioles) fanning out from those to the edges of both lungs."""
    # the right main bronchus is the wider, shorter and steeper one
    v.add(region_bronchus, [bulge_tube([(294, 228), (287, 238), (280, 249), (273, 260)], [10, 10, 11, 13]),
                            bulge_tube([(300, 228), (310, 234), (320, 241), (330, 248)], [9, 9, 10, 12])],
          tint(AIRWAY, -0.15))
    # branches into the lobes, as context
    lobar = [[(273, 260), (262, 250), (254, 236)], [(273, 260), (266, 276), (258, 292)],
             [(330, 248), (342, 240), (350, 226)], [(330, 248), (340, 266), (346, 286)]]
    v.add(None, [bulge_tube(t, [8, 7, 6]) for t in lobar], tint(AIRWAY, -0.18))
    twigs = []
    for (x0, y0), ends in (((254, 236), [(240, 226), (244, 212), (256, 214)]),
                           ((258, 292), [(238, 290), (242, 306), (256, 308), (268, 304)]),
                           ((350, 226), [(360, 212), (350, 206), (366, 224)]),
                           ((346, 286), [(360, 278), (366, 294), (352, 306), (338, 306)])):
        for x1, y1 in ends:
            mid = ((x0 + x1) / 2 + (y1 - y0) * 0.15, (y0 + y1) / 2 - (x1 - x0) * 0.15)
            twigs.append([(x0, y0), mid, (x1, y1)])
    v.add(region_bronchioles, [bulge_tube(t, [4.5, 4, 3.5]) for t in twigs], tint(AIRWAY, -0.22))


# The lateral edge of the right lung, from its apex down to its base, for the chest wall beside it.
CHEST_WALL = [(250, 176), (238, 189), (226, 207), (215, 232), (207, 262), (204, 296), (207, 328)]


def chest_walls(v):
    """The chest wall of both sides cut through, as in a section from the front: the ribs in cross
    section one under another, the intercostal muscles filling the spaces between them."""
    line = smooth(CHEST_WALL, 12)
    # a rib every 24 units along the wall; the muscle between each rib and the next
    ribs, muscles, piece, walked = [], [], [line[0]], 0.0
    for (x0, y0), (x, y) in zip(line, line[1:]):
        walked += math.hypot(x - x0, y - y0)
        piece.append((x, y))
        if walked >= 24:
            ribs.append(((x, y), math.degrees(math.atan2(y - y0, x - x0))))
            muscles.append(piece)
            piece, walked = [(x, y)], 0.0
    muscles.append(piece)

    def trimmed(pts, start, end):
        """The piece without the ends a rib covers, as a few points along it."""
        n = len(pts)
        return pts[start:n - end] if n - start - end >= 2 else pts[n // 2 - 1:n // 2 + 1]
    bands, ovals = [], []
    for k, pts in enumerate(muscles):
        pts = trimmed(pts, 0 if k == 0 else 3, 0 if k == len(muscles) - 1 else 3)
        for side in (1, -1):
            mirrored = [(x if side == 1 else 2 * MID - x, y) for x, y in pts]
            bands.append(tube(mirrored, 13))
    for (x, y), angle in ribs:
        ovals += [ellipse(x, y, 7, 5, angle), ellipse(2 * MID - x, y, 7, 5, 180 - angle)]
    v.add("intercostal", bands, ("#E07A6A", "#A8483C"))
    v.add("ribs", ovals, ("#F4EEDD", "#A89C82"))


def respiratory():
    # the body from the neck down, the head cut down the middle and enlarged in a frame of its
    # own over the top of the figure: a closer look, not the figure's own head
    hs = 1.6
    top = head.top(hs) - 12
    # wide enough that the chest walls lie clear of the fades at the view's side edges
    v = View("main", (180, top, 234, 400 - top), zoom=2.0)
    v.body_below(160)
    # the lungs: the vendored outlines, smoothed (the right one has a notch where it was cut)
    lungs = [smooth_closed(flatten(sp.transform(lung, 1 / v.zoom, 1 / v.zoom, v.window[0], v.window[1])), 14)
             for lung in v.figure.subpaths("UBERON_0002048")]
    # the pleura: the membrane round each lung, drawn as a band round both
    v.add("pleura", [ring(pts, 9) for pts in lungs], tint(AIRWAY, 0.35), rule="evenodd")
    v.add("lung_right", poly(lungs[0]), AIRWAY)
    v.add("lung_left", poly(lungs[1]), AIRWAY)
    chest_walls(v)
    # the heart between the lungs, in front of the pleura where it lines their inner sides
    v.add(None, blob([(284, 272), (300, 262), (320, 266), (336, 284), (334, 308), (318, 326), (298, 334),
                      (284, 322), (278, 296)]), ("#D64545", "#8E2222"))
    # the diaphragm: a dome under each lung (the right one a little higher, over the liver), the
    # belly below it
    dome = [(206, 344), (222, 322), (240, 308), (258, 302), (276, 308), (297, 322), (318, 310), (338, 305),
            (356, 310), (374, 324), (388, 344)]
    v.add(None, poly(dome + [(380, 338), (214, 338)]), SKIN, 0)
    v.add("diaphragm", bulge_tube(dome, [8, 10, 11, 12, 11, 10, 11, 12, 11, 10, 8]), ("#E07A6A", "#A8483C"))
    head.framed(v, (200, top + 4, 396, 196),
                {"nose": "nose", "nasal_cavity": "nasal_cavity", "sinus": "sinus", "mouth": "mouth",
                 "pharynx": "pharynx", "epiglottis": "epiglottis", "larynx_large": "larynx"},
                {"brain", "cerebellum", "brainstem", "spinal_cord", "palate", "tongue", "teeth", "esophagus"}, hs)
    lung_tree(v, "bronchus", "bronchioles")
    # the windpipe over the fork of the main bronchi
    v.add("trachea", bulge_tube([(292, 186), (294, 200), (296, 214), (297, 226)], [11, 11, 13, 16]), AIRWAY)
    # alveoli: a cluster at the end of a small airway, enlarged in a bubble
    v.add(None, tube([(360, 212), (376, 190)], 2), ("#B05C72", "#B05C72"), width=1)
    v.add(None, circle(385, 176, 19), ("#FFFFFF", "#B05C72"))
    sacs = [(379, 171), (391, 169), (385, 181), (374, 182), (396, 181), (385, 161)]
    v.add("alveoli", [circle(x, y, 6.5) for x, y in sacs], tint(AIRWAY, -0.08))
    return [v]


def digestive():
    # the head from the nose down, enlarged in its frame
    hs = 1.5
    top = head.P([(0, 62)], hs)[0][1] - 10
    bottom = 596
    v = View("main", (176, top, 242, bottom - top), zoom=1.5)
    v.body_below(160)
    D = DIGESTIVE

    def low(pts, dy):
        return [(x, y + dy) for x, y in pts]
    # The organs at their heights on the figure: the top of the liver under the diaphragm's dome,
    # a little below the armpits; the stomach, the duodenum and the pancreas under it, the
    # intestines filling the belly down to the pelvis.
    upper, belly = 16, 14
    # the small intestine, its coils drawn on it
    coils = [low(c, belly) for c in ([(258, 470), (276, 462), (296, 470), (316, 462), (338, 470)],
                                     [(256, 488), (276, 480), (298, 490), (320, 480), (342, 488)],
                                     [(270, 502), (292, 496), (314, 502)])]
    v.add("small_intestine", blob(low([(252, 458), (276, 452), (300, 456), (324, 452), (346, 458), (352, 480),
                                       (342, 500), (320, 506), (296, 510), (272, 506), (254, 500), (247, 480)], belly)),
          tint(D, 0.2), marks=[(poly(smooth(c), close=False), shade(D[0], -0.3), 2) for c in coils])
    colon = low([(238, 466), (235, 456), (237, 448), (248, 442), (268, 447), (297, 451), (326, 442), (350, 424),
                 (363, 428), (365, 455), (362, 482), (350, 504)], belly) + [(328, 514), (310, 518)]
    v.add("large_intestine", bulge_tube(colon, [17, 17, 16, 15, 14, 16, 14, 14, 14, 15, 15, 16, 15, 14]),
          tint(D, -0.12))
    # the appendix hangs from the cecum, the pouch where the large intestine begins
    v.add("appendix", bulge_tube(low([(246, 500), (250, 516), (256, 530), (262, 542)], belly), [8, 8, 7, 6]),
          tint(D, -0.22))
    v.add("cecum", blob(low([(222, 474), (240, 464), (257, 474), (260, 494), (248, 510), (228, 508), (218, 490)],
                            belly)), tint(D, -0.04))
    # the rectum runs down from the end of the colon to the anal canal, at the bottom of the pelvis
    v.add("rectum", bulge_tube([(310, 514), (304, 532), (300, 552), (299, 572)], [15, 19, 19, 13]), tint(D, -0.28))
    v.add("liver", blob(low([(226, 336), (254, 320), (290, 317), (326, 322), (344, 332), (326, 348), (300, 362),
                             (274, 376), (248, 384), (230, 372)], upper)), ("#B5654A", "#7A3B27"))
    v.add("gallbladder", blob(low([(258, 372), (272, 368), (283, 380), (279, 398), (264, 396)], upper)),
          ("#8DB255", "#56752B"))
    # the esophagus comes down the chest in front of the spine, passes behind the left lobe of
    # the liver and opens into the top of the stomach, drawn over the liver to show it reach it
    esophagus = [(308, 186), (305, 220), (303, 260), (305, 300)] + low([(314, 330), (328, 352)], upper)
    v.add("esophagus", bulge_tube(esophagus, [9, 11, 14, 11, 10, 10]), tint(D, -0.05))
    v.add("stomach", blob(low([(322, 350), (336, 339), (354, 342), (366, 356), (366, 378), (356, 394), (336, 402),
                               (312, 404), (296, 400), (293, 390), (306, 386), (324, 380), (330, 366)], upper)), D)
    v.add("duodenum", bulge_tube(low([(297, 396), (284, 402), (278, 415), (283, 430), (298, 434)], upper),
                                 [10, 11, 12, 11, 10]), tint(D, 0.08))
    # the pancreas, a gland: its head in the curve of the duodenum, its body and tail behind the stomach
    v.add("pancreas", bulge_tube(low([(290, 418), (305, 414), (320, 411), (336, 407), (350, 402)], upper),
                                 [17, 13, 12, 10, 8]), tint(GLAND, 0.3))
    # the head cut down the middle, in a frame of its own: the mouth, the parotid salivary gland
    # in front of the ear, and the pharynx behind the mouth and the nose
    head.framed(v, (head.P([(236, 0)], hs)[0][0], top + 4, head.P([(358, 0)], hs)[0][0], 198),
                {"mouth": "mouth", "parotid": "salivary_gland", "pharynx": "pharynx"},
                show={"brain", "nasal_cavity", "nose", "palate", "teeth", "tongue", "esophagus", "trachea", "larynx",
                      "epiglottis", "ear"},
                colours={"pharynx": tint(D, 0.1), "esophagus": tint(D, -0.05)}, scale=hs)
    return [v]
