"""The endocrine and lymphatic diagrams."""

import svgpath as sp
from art import View, GLAND, KIDNEY, LYMPH, SKIN, REPRO, tint
from shapes import blob, tube, bulge_tube, ellipse, circle
import head
from sets_trunk import w


def male_groin(v, testis_region=None, pal=None):
    """Penis and scrotum as skin, the testes shown inside the scrotum."""
    v.add(None, blob([(283, 566), (297, 560), (312, 566), (318, 585), (310, 602), (297, 606), (284, 602),
                      (276, 585)]), tint(SKIN, -0.05))
    v.add(None, blob([(290, 540), (304, 540), (306, 565), (303, 580), (297, 584), (291, 580), (288, 565)]),
          tint(SKIN, -0.02))
    v.add(testis_region, [ellipse(285, 588, 7, 10, -10), ellipse(309, 588, 7, 10, 10)], pal or REPRO)


def endocrine():
    v = View("main", (170, head.top() - 6, 254, 612 - head.top() + 6), zoom=1.5)
    v.body_below(160)
    kidneys = v.figure.subpaths("UBERON_0002113")
    v.add_view("kidney", [sp.write(kidneys[0]), sp.write(kidneys[1])], tint(KIDNEY, 0.15))
    # adrenal glands: caps on the upper poles of the kidneys
    v.add("adrenal", [blob([(249, 332), (258, 318), (268, 316), (274, 326), (266, 333)]),
                      blob([(322, 313), (330, 301), (341, 300), (349, 310), (338, 316)])], GLAND)
    v.add("pancreas", bulge_tube([(286, 408), (304, 402), (324, 396), (346, 388)], [15, 14, 12, 9]),
          tint(GLAND, 0.3))
    v.add("thymus", blob([(287, 200), (297, 196), (308, 200), (312, 218), (306, 236), (297, 240), (288, 236),
                          (282, 218)]), tint(GLAND, 0.15))
    male_groin(v, "testis", tint(GLAND, -0.1))
    head.draw(v, {"hypothalamus": "hypothalamus", "pituitary": "pituitary", "pineal": "pineal",
                  "thyroid_large": "thyroid", "parathyroid": "parathyroid"},
              show={"brain", "cerebellum", "brainstem", "spinal_cord", "nose", "palate", "mouth", "tongue", "teeth",
                    "trachea", "larynx", "stalk"})
    words = [
        w("hypothalamus", "hypothalamus"),
        w("pituitary gland", "pituitary"),
        w("pineal gland", "pineal"),
        w("thyroid gland", "thyroid"),
        w("parathyroid glands", "parathyroid"),
        w("thymus", "thymus"),
        w("adrenal glands", "adrenal"),
        w("kidneys", "kidney"),
        w("pancreas", "pancreas"),
        w("testes", "testis"),
    ]
    return [v], words
