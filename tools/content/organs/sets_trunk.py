"""The urinary, digestive and respiratory diagrams."""

from art import View, KIDNEY, URINE, ARTERY, VEIN, SKIN, tint
import svgpath as sp
from shapes import blob, tube, ellipse, poly, mirror_pts

MID = 297


def w(word, region, **extra):
    d = {"word": word, "region": region}
    d.update(extra)
    return d


def urinary():
    v = View("main", (190, 270, 215, 330), zoom=2.0)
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
    words = [
        w("right kidney", "kidney_right"),
        w("left kidney", "kidney_left"),
        w("ureter", "ureter"),
        w("bladder", "bladder"),
        w("urethra", "urethra"),
    ]
    return [v], words


def great_vessels(v, renal=True):
    """Aorta and inferior vena cava down the back of the abdomen, with the iliac branches."""
    v.add(None, [tube([(288, 250), (287, 330), (287, 400), (287, 462)], 11),
                 tube([(287, 458), (275, 490), (262, 530)], 9),
                 tube([(287, 458), (300, 490), (318, 530)], 9)], VEIN)
    v.add(None, [tube([(305, 250), (305, 330), (304, 400), (302, 455)], 10),
                 tube([(302, 452), (288, 488), (272, 530)], 8),
                 tube([(302, 452), (314, 488), (328, 530)], 8)], ARTERY)
    if renal:
        v.add(None, tube([(268, 351), (289, 352)], 6), VEIN)
        v.add(None, tube([(267, 358), (304, 354)], 5), ARTERY)
        v.add(None, tube([(304, 337), (329, 334)], 5), ARTERY)
        v.add(None, tube([(288, 343), (330, 341)], 6), VEIN)
