"""The endocrine and lymphatic diagrams."""

import svgpath as sp
from art import View, BRAIN, DIGESTIVE, GLAND, KIDNEY, LYMPH, SKIN, REPRO, VEIN, BONE, shade, tint
from shapes import blob, tube, bulge_tube, ellipse, poly, smooth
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
    v = View("main", (120, head.top() - 6, 354, 900 - head.top() + 6), zoom=1.1)
    v.body_below(160)
    L = LYMPH
    # the small intestine, whose lymph the mesenteric nodes gather, behind them
    v.add(None, blob([(244, 436), (268, 426), (298, 430), (328, 426), (350, 438), (354, 468), (342, 496),
                      (314, 508), (284, 508), (256, 500), (240, 474)]), tint(DIGESTIVE, 0.25))
    for coil in ([(254, 452), (272, 444), (292, 452), (312, 444), (334, 452)],
                 [(250, 474), (270, 466), (292, 476), (314, 466), (340, 474)],
                 [(262, 494), (284, 488), (306, 496), (330, 488)]):
        v.add(None, poly(smooth(coil), close=False), ("none", shade(DIGESTIVE[0], -0.25)), 2)
    # context: the veins the thoracic duct empties into, and the left femur
    v.add(None, tube([(316, 188), (340, 192), (372, 200)], 9), VEIN)
    v.add(None, bulge_tube([(338, 552), (343, 650), (350, 770)], [20, 16, 20]), BONE)
    v.add("marrow", bulge_tube([(340, 585), (344, 650), (348, 735)], [8, 9, 8]), ("#E0837A", "#A8483C"))
    vessels = [
        [(140, 420), (160, 362), (184, 304), (204, 262)],
        [(454, 420), (434, 362), (410, 304), (390, 262)],
        [(232, 830), (238, 700), (247, 620), (260, 560)],
        [(262, 830), (264, 700), (270, 620), (275, 565)],
        [(272, 548), (290, 500), (294, 444)],
        [(322, 548), (306, 500), (303, 444)],
    ]
    widths = [[6, 7, 6, 5], [6, 7, 6, 5], [8, 13, 9, 6], [6, 7, 6, 5], [6, 6, 6], [6, 6, 6]]
    v.add("vessels", [bulge_tube(t, wd) for t, wd in zip(vessels, widths)], tint(L, 0.25))
    v.add_view("spleen", sp.write(v.figure.subpaths("UBERON_0002106")[0]), tint(L, -0.15))
    v.add("cisterna_chyli", blob([(292, 418), (299, 412), (306, 418), (307, 434), (300, 446), (292, 436)]),
          tint(L, -0.05))
    v.add("thymus", blob([(287, 200), (297, 196), (308, 200), (312, 218), (306, 236), (297, 240), (288, 236),
                          (282, 218)]), tint(L, 0.15))
    node = tint(L, -0.08)
    v.add("mesenteric_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in
                               [(258, 448, 20), (274, 440, 0), (268, 462, -20), (251, 469, 10), (284, 456, -10)]],
          node)
    v.add("axillary_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in
                             [(198, 256, 60), (208, 270, 60), (195, 276, 60),
                              (396, 256, -60), (386, 270, -60), (399, 276, -60)]], node)
    v.add("inguinal_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in
                             [(250, 538, 35), (263, 547, 35), (276, 556, 35),
                              (344, 538, -35), (331, 547, -35), (318, 556, -35)]], node)
    # popliteal nodes at the back of the knee, where the leg's vessels gather
    v.add("popliteal_nodes", [ellipse(x, y, 7, 5.5, r) for x, y, r in [(238, 780, 80), (252, 790, 100),
                                                                       (240, 800, 90)]], node)
    head.draw(v, {"tonsil": "tonsil", "cervical_nodes": "cervical_nodes"},
              show={"brain", "cerebellum", "brainstem", "spinal_cord", "nose", "nasal_cavity", "palate", "mouth",
                    "tongue", "teeth", "pharynx", "trachea", "larynx", "esophagus"})
    # the left internal jugular vein, coming down the neck to meet the subclavian vein
    v.add(None, tube([(326, 150), (322, 170), (318, 189)], 9), VEIN)
    # the thoracic duct climbs beside the spine, passes the thymus on the body's left and arches
    # over into the left venous angle, where the internal jugular vein meets the subclavian vein
    v.add("thoracic_duct", bulge_tube([(298, 420), (299, 380), (301, 330), (305, 280), (311, 248), (317, 224),
                                       (323, 206), (327, 196), (324, 190)], [6, 7, 8, 9, 8, 7, 6, 6, 5]),
          tint(L, 0.1))
    return [v]
