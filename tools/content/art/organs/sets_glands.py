"""The endocrine and lymphatic diagrams."""

import svgpath as sp
from art import View, BRAIN, DIGESTIVE, GLAND, KIDNEY, LYMPH, SKIN, REPRO, VEIN, BONE, shade, tint
from shapes import blob, tube, bulge_tube, circle, ellipse, poly, smooth
import head


def male_groin(v, testis_region=None, pal=None):
    """Penis and scrotum as skin, the testes shown inside the scrotum."""
    v.add(None, blob([(283, 566), (297, 560), (312, 566), (318, 585), (310, 602), (297, 606), (284, 602),
                      (276, 585)]), tint(SKIN, -0.05))
    v.add(None, blob([(290, 540), (304, 540), (306, 565), (303, 580), (297, 584), (291, 580), (288, 565)]),
          tint(SKIN, -0.02))
    v.add(testis_region, [ellipse(285, 588, 7, 10, -10), ellipse(309, 588, 7, 10, 10)], pal or REPRO)


# How far below the vendored figure's organs the glands of the belly are drawn: the kidneys
# lie from the last rib to the third lumbar vertebra, a hand below the heart.
BELLY_DROP = 46


def endocrine():
    # Only glands of internal secretion: the salivary glands pour into the mouth, and the heart
    # and the kidneys, whose hormones are a side of organs taught for what they chiefly do,
    # are drawn as the places of the glands beside them. The sex glands are taught in the
    # reproductive set, for both sexes.
    hs = 1.6
    top = head.top(hs) - 12
    v = View("main", (184, top, 226, 450 + BELLY_DROP - top), zoom=1.5)
    v.body_below(160)
    kidneys = [sp.transform(k, 1, 1, 0, BELLY_DROP * v.zoom) for k in v.figure.subpaths("UBERON_0002113")]
    v.add_view(None, [sp.write(kidneys[0]), sp.write(kidneys[1])], tint(KIDNEY, 0.15))

    def low(pts):
        return [(x, y + BELLY_DROP) for x, y in pts]
    # adrenal glands: caps on the upper poles of the kidneys
    v.add("adrenal", [blob(low([(249, 332), (258, 318), (268, 316), (274, 326), (266, 333)])),
                      blob(low([(322, 313), (330, 301), (341, 300), (349, 310), (338, 316)]))], GLAND)
    # the pancreas lies across the front of both kidneys at their middle: its head in the curve
    # of the duodenum by the right kidney, its tail reaching the left kidney
    v.add(None, bulge_tube(low([(262, 336), (270, 352), (268, 372), (280, 382), (296, 380)]), [11, 12, 12, 11, 10]),
          tint(DIGESTIVE, 0.1))
    v.add("pancreas", [bulge_tube(low([(270, 366), (286, 358), (304, 352), (324, 345), (344, 337), (356, 330)]),
                                  [22, 17, 15, 13, 11, 9])], tint(GLAND, 0.3))
    # the heart behind the breastbone, between the nipples and the diaphragm, for its place
    v.add(None, blob([(282, 252), (304, 244), (324, 256), (330, 278), (318, 300), (300, 312), (282, 304),
                      (272, 282), (274, 262)]), ("#D64545", "#8E2222"))
    # the thymus over the top of the heart, behind the upper breastbone
    v.add("thymus", blob([(285, 214), (297, 208), (309, 214), (313, 232), (307, 250), (297, 254), (287, 250),
                          (281, 232)]), tint(GLAND, 0.15))
    head.framed(v, (198, top + 4, 398, 198),
                {"pituitary": "pituitary", "pineal": "pineal", "thyroid_large": "thyroid"},
                {"brain", "cerebellum", "brainstem", "spinal_cord", "nose", "palate", "mouth", "tongue", "teeth",
                 "trachea", "larynx", "stalk", "hypothalamus"}, hs,
                {"hypothalamus": tint(BRAIN, -0.15), "stalk": tint(BRAIN, -0.15)})
    return [v]


def lymphatic():
    # the body from the front, its head at the body's own scale; the throat, too small to see at
    # that scale, is shown enlarged in a framed circle beside the head
    v = View("main", (100, -6, 374, 912), zoom=1.1)
    v.body()
    L = LYMPH
    # the small intestine, whose lymph the mesenteric nodes gather, behind them
    v.add(None, blob([(244, 436), (268, 426), (298, 430), (328, 426), (350, 438), (354, 468), (342, 496),
                      (314, 508), (284, 508), (256, 500), (240, 474)]), tint(DIGESTIVE, 0.25))
    for coil in ([(254, 452), (272, 444), (292, 452), (312, 444), (334, 452)],
                 [(250, 474), (270, 466), (292, 476), (314, 466), (340, 474)],
                 [(262, 494), (284, 488), (306, 496), (330, 488)]):
        v.add(None, poly(smooth(coil), close=False), ("none", shade(DIGESTIVE[0], -0.25)), 2)
    # context: the left internal jugular vein down the neck and the subclavian vein under the
    # collarbone, which meet at the left venous angle, where the thoracic duct ends
    v.add(None, tube([(318, 116), (319, 140), (321, 166)], 8), VEIN)
    v.add(None, tube([(321, 166), (348, 170), (380, 184)], 8), VEIN)
    femur_marrow(v)
    vessels = [
        # along the inner side of each arm to the armpit
        [(116, 470), (140, 414), (170, 362), (198, 318)],
        [(478, 470), (454, 414), (424, 362), (396, 318)],
        # up the left leg to the groin, the ones from the foot and the calf
        [(368, 912), (364, 830), (356, 700), (347, 620), (334, 560)],
        [(336, 912), (332, 830), (330, 700), (324, 620), (319, 565)],
        # from the groin up into the belly to the cisterna chyli
        [(272, 548), (290, 500), (294, 444)],
        [(322, 548), (306, 500), (303, 444)],
    ]
    widths = [[6, 7, 6, 5], [6, 7, 6, 5], [6, 8, 13, 9, 6], [6, 6, 7, 6, 5], [6, 6, 6], [6, 6, 6]]
    v.add("vessels", [bulge_tube(t, wd) for t, wd in zip(vessels, widths)], tint(L, 0.25))
    v.add_view("spleen", sp.write(v.figure.subpaths("UBERON_0002106")[0]), tint(L, -0.15))
    v.add("thymus", blob([(283, 196), (295, 192), (308, 196), (312, 218), (306, 240), (295, 244), (284, 240),
                          (277, 218)]), tint(L, 0.15))
    node = tint(L, -0.08)
    # mesenteric nodes in the fan of the mesentery, over the coils of the small intestine
    v.add("mesenteric_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in
                               [(242, 488, 20), (256, 480, 0), (250, 499, -20), (266, 494, 10), (236, 502, 10)]],
          node)
    # in the armpits, where the arm's vessels gather
    v.add("axillary_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in
                             [(198, 306, 60), (208, 320, 60), (195, 326, 60),
                              (396, 306, -60), (386, 320, -60), (399, 326, -60)]], node)
    # in the groin, along the crease of the thigh, clear of the hip joint
    v.add("inguinal_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in
                             [(252, 536, 35), (264, 546, 35), (276, 556, 35),
                              (342, 536, -35), (330, 546, -35), (318, 556, -35)]], node)
    # popliteal nodes at the back of the knee, where the leg's vessels gather
    v.add("popliteal_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in [(356, 780, -80), (342, 790, -100),
                                                                       (354, 800, -90)]], node)
    # cervical nodes: chains down both sides of the neck, beside the internal jugular veins (the
    # right chain a little fuller, so that its spot keeps off the left vein drawn for the duct)
    v.add("cervical_nodes", [ellipse(x, y, rx, ry, r) for x, y, rx, ry, r in
                             [(268, 114, 6.5, 5.5, 80), (266, 127, 6.5, 5.5, 90), (267, 140, 6.5, 5.5, 95),
                              (270, 152, 6.5, 5.5, 100), (328, 114, 5, 4, 100), (330, 126, 5, 4, 90),
                              (329, 138, 5, 4, 85), (326, 149, 5, 4, 80)]], node)
    # the thoracic duct climbs from the cisterna chyli beside the spine, passes the thymus on the
    # body's left and arches over into the left venous angle
    v.add("thoracic_duct", bulge_tube([(298, 420), (299, 380), (301, 330), (305, 280), (312, 240), (319, 212),
                                       (324, 190), (326, 176), (323, 168)], [6, 7, 10, 8, 7, 7, 6, 6, 5]),
          tint(L, 0.1))
    # the cisterna chyli, the sac where the duct begins, drawn over the duct's foot
    v.add("cisterna_chyli", blob([(288, 404), (299, 394), (310, 404), (310, 423), (301, 439), (290, 425)]),
          tint(L, -0.05))
    throat_inset(v)
    return [v]


def femur_marrow(v):
    """The right thigh bone cut open down its length: red marrow fills the spongy bone of its head,
    neck and upper end, where an adult's blood and immune cells are made; the shaft's hollow holds
    yellow, fatty marrow."""
    v.add(None, [blob([(262, 530), (250, 526), (240, 532), (238, 544), (246, 552), (258, 550)]),
                 bulge_tube([(246, 544), (232, 556), (222, 566)], [16, 18, 20]),
                 bulge_tube([(226, 560), (232, 620), (238, 700), (242, 770)], [24, 19, 18, 22]),
                 blob([(258, 770), (242, 764), (224, 770), (222, 790), (240, 800), (258, 796)])], BONE)
    v.add(None, bulge_tube([(230, 592), (235, 650), (239, 720), (241, 752)], [9, 9, 9, 9]), ("#F2D98A", "#C9A64A"))
    v.add("marrow", [blob([(258, 534), (250, 531), (243, 536), (242, 545), (248, 549), (256, 547)]),
                     bulge_tube([(246, 544), (234, 556), (228, 572), (229, 588)], [9, 12, 13, 10])],
          ("#E0837A", "#A8483C"))


def throat_inset(v):
    """The open mouth seen from the front, enlarged in a framed circle: the tonsils on either side of
    the throat, behind the tongue, with the uvula between them; a line leads to the mouth."""
    cx, cy, r = 172, 80, 58
    v.add(None, tube([(cx + r - 2, cy + 6), (258, 86), (288, 89)], 2), ("#A88A1F", "#A88A1F"), width=1)
    v.add(None, blob([(288, 88), (297, 86), (306, 88), (297, 91)]), ("#C98A7A", "#A8483C"), 1.5)   # the mouth
    v.add(None, circle(cx, cy, r), ("#FFFFFF", "#C9A58C"), 3)
    v.add(None, ellipse(cx, cy + 4, 46, 36), ("#D98C8C", "#A8483C"))            # lips
    v.add(None, ellipse(cx, cy + 4, 39, 29), ("#7A2A33", "#5A1A22"))            # the mouth open
    v.add(None, blob([(cx - 34, cy - 14), (cx, cy - 22), (cx + 34, cy - 14), (cx + 30, cy - 8), (cx, cy - 15),
                      (cx - 30, cy - 8)]), ("#FFFDF6", "#B8AD93"), 1.5)          # upper teeth
    v.add(None, blob([(cx - 32, cy + 22), (cx - 18, cy + 8), (cx, cy + 4), (cx + 18, cy + 8), (cx + 32, cy + 22),
                      (cx, cy + 31)]), ("#E8848F", "#A8483C"))                   # tongue
    v.add(None, blob([(cx - 4, cy - 12), (cx + 4, cy - 12), (cx + 4, cy - 2), (cx, cy + 2), (cx - 4, cy - 2)]),
          ("#E07A7A", "#A8483C"), 1.5)                                            # uvula
    v.add("tonsil", [ellipse(cx - 22, cy - 2, 8, 12, 10), ellipse(cx + 22, cy - 2, 8, 12, -10)], LYMPH)
