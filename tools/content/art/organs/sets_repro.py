"""The reproductive diagrams: the male and the female pelvis cut down the middle, seen from
the left side (the front of the body on the left of the picture)."""

from art import View, SKIN, BONE, URINE, DIGESTIVE, REPRO, tint
from shapes import blob, tube, bulge_tube, ellipse, poly, smooth

R = REPRO
WALL = tint(REPRO, -0.12)


def tube_pts(pts, width):
    """The outline polygon of a tube, as points, for cutting a hole of its shape."""
    d = tube(pts, width)
    out = []
    for part in d[1:-1].split("L"):
        x, y = part.split()
        out.append((float(x), float(y)))
    return out


def hole(*outlines):
    """Path data for a shape with holes (fill-rule evenodd): the first outline is the shape."""
    return "".join(o if isinstance(o, str) else poly(o) for o in outlines)


def pelvis(v, female):
    """Skin of the lower trunk seen from the side, the pubic bone, the sacrum and the rectum."""
    if female:
        skin = [(150, 0), (140, 120), (138, 230), (146, 300), (158, 336), (168, 366), (176, 396), (190, 430),
                (216, 460), (262, 472), (330, 470), (372, 466), (430, 450), (490, 405), (525, 330), (530, 230),
                (520, 110), (510, 0)]
    else:
        skin = [(150, 0), (140, 120), (138, 230), (146, 300), (160, 338), (200, 372), (262, 420), (292, 470),
                (330, 478), (372, 474), (430, 462), (490, 420), (525, 340), (530, 230), (520, 110), (510, 0)]
    # the trunk goes on above the frame
    skin = [(152, -400)] + skin + [(512, -400)]
    v.add(None, poly(smooth(skin, 6)), SKIN, 3)
    v.add(None, ellipse(178, 300, 19, 40, -18), BONE)


# Each view's window holds its structures and little else, so that they fill the picture: the
# markers of the view not shown are hidden and let taps through, so the two views' spots may
# fall anywhere on each other.
ZOOM = 1.3


def male():
    v = View("reproductive_male", (122, 156, 308, 432), zoom=ZOOM)
    pelvis(v, female=False)
    v.add("rectum", bulge_tube([(404, 20), (414, 120), (414, 220), (402, 320), (384, 400), (370, 440)],
                               [36, 38, 40, 38, 32, 26]), tint(DIGESTIVE, -0.1))
    v.add("anus", bulge_tube([(371, 436), (365, 460), (362, 476)], [22, 20, 16]), tint(DIGESTIVE, -0.3))
    v.add("pubic_bone", ellipse(178, 300, 19, 40, -18), BONE)
    v.add("bladder", blob([(196, 230), (214, 198), (252, 186), (292, 194), (318, 220), (316, 258), (294, 284),
                           (262, 292), (226, 284), (202, 262)]), URINE)
    v.add("seminal_vesicle", blob([(330, 226), (350, 222), (366, 240), (364, 268), (348, 290), (332, 292),
                                   (326, 270), (336, 250)]), tint(R, 0.15))
    # the urethra: from the bladder through the prostate, bending forward into the penis
    urethra = [(256, 288), (254, 322), (250, 356), (244, 384), (226, 398), (204, 414), (188, 446), (176, 486),
               (166, 530), (158, 563)]
    # the ejaculatory duct begins where the vas deferens meets the duct of the seminal vesicle,
    # behind the base of the prostate, and runs through the prostate into the urethra
    duct = [(326, 296), (302, 308), (276, 322), (257, 330)]
    prostate = blob([(226, 300), (252, 290), (284, 292), (312, 300), (326, 316), (310, 344), (274, 362), (240, 362),
                     (222, 342), (218, 318)])
    v.add("prostate", hole(prostate, tube_pts(urethra[:4], 12), tube_pts(duct, 9)), tint(R, -0.05),
          rule="evenodd")
    # the bulbourethral gland sits beside the urethra just below the prostate; its duct opens
    # into the urethra at the root of the penis
    v.add("bulbourethral_gland", [ellipse(266, 382, 11, 9, 20), tube([(258, 388), (236, 400)], 4)], tint(R, -0.2))
    # scrotum: the wall of the sac round the testis and the epididymis, thickest below
    sac = [(196, 430), (232, 408), (270, 418), (294, 450), (300, 500), (288, 548), (256, 578), (214, 580),
           (180, 560), (166, 520), (172, 470)]
    inner = [(206, 442), (234, 424), (264, 432), (282, 458), (286, 498), (276, 534), (252, 552), (218, 554),
             (190, 536), (182, 506), (188, 470)]
    v.add("scrotum", hole(blob(sac), smooth(inner + inner[:1], 6)), tint(SKIN, -0.12), rule="evenodd")
    v.add(None, blob(inner), tint(SKIN, 0.3))
    v.add("testis", ellipse(230, 502, 30, 40, -15), R)
    v.add("epididymis", bulge_tube([(236, 456), (262, 464), (274, 494), (266, 528), (248, 542)],
                                   [14, 16, 12, 11, 10]), tint(R, -0.2))
    # the vas deferens climbs from the epididymis behind the root of the penis, passes in front of the
    # pubic bone, over the bladder and down behind it to the seminal vesicle
    v.add("vas_deferens", bulge_tube([(248, 542), (276, 524), (282, 480), (262, 440), (232, 410), (200, 380),
                                      (168, 330), (160, 270), (180, 200), (230, 166), (300, 168), (332, 196),
                                      (330, 250), (330, 286)], [7, 8, 8, 8, 8, 8, 8, 9, 11, 12, 9, 8, 7, 7]),
          tint(R, -0.3))
    v.add("ejaculatory_duct", bulge_tube(duct, [8, 9, 9, 7]), tint(R, -0.25))
    # the shaft hangs in front of the scrotum; the urethra runs along its back
    shaft = [(214, 376), (192, 400), (176, 436), (164, 474), (158, 508)]
    v.add("penis", hole(bulge_tube(shaft, [40, 44, 50, 52, 44]), tube_pts(urethra[4:], 12)), tint(SKIN, -0.08),
          rule="evenodd")
    v.add("glans", blob([(158 + (x - 158) * 1.2, 536 + (y - 536) * 1.2) for x, y in
                         [(154, 506), (176, 512), (182, 536), (170, 560), (150, 566), (134, 552), (134, 522)]]),
          tint(R, 0.1))
    # the foreskin: a short sleeve of skin at the end of the shaft, over the base of the glans
    v.add("foreskin", bulge_tube([(166, 486), (160, 504), (154, 520)], [54, 56, 50]), tint(SKIN, -0.2))
    # the urethra runs on through the shaft and the glans to its opening at the tip, drawn over
    # them as in a cut down the middle
    v.add("urethra", bulge_tube(urethra, [12, 12, 13, 15, 14, 13, 12, 9, 8, 7]), tint(URINE, -0.05))
    return v


def female():
    # the front of the belly a little inside the left edge, its outline whole
    v = View("reproductive_female", (130, 84, 280, 410), zoom=ZOOM)
    pelvis(v, female=True)
    v.add(None, bulge_tube([(420, -300), (428, 0), (432, 120), (432, 220), (420, 320), (396, 400), (376, 456)],
                           [36, 36, 38, 40, 38, 32, 24]), tint(DIGESTIVE, -0.1))
    v.add(None, blob([(196, 262), (220, 240), (262, 238), (288, 256), (290, 290), (268, 312), (230, 316),
                      (204, 300)]), URINE)
    v.add(None, bulge_tube([(238, 312), (228, 350), (214, 404)], [9, 9, 8]), tint(URINE, -0.05))
    # the uterus leans forward over the bladder; its lining is cut out of the wall
    # its muscular wall drawn thick about the cavity, as it is, so that the wall shows round it
    body = [(x + (x - 272) * 0.15, y + (y - 206) * 0.15)
            for x, y in [(214, 170), (236, 142), (270, 140), (304, 160), (326, 196), (330, 232), (316, 262),
                         (292, 270), (262, 250), (232, 222), (214, 196)]]
    lining = [(242, 176), (262, 170), (290, 186), (306, 214), (304, 240), (290, 246), (270, 226), (250, 204)]
    v.add("uterus", hole(blob(body), smooth(lining + lining[:1], 6)), tint(R, -0.05), rule="evenodd")
    v.add("endometrium", blob(lining), tint(R, 0.35))
    v.add("cervix", blob([(292, 262), (318, 252), (340, 268), (344, 296), (330, 316), (306, 316), (292, 296)]),
          tint(R, -0.18))
    v.add("vagina", bulge_tube([(326, 312), (306, 342), (282, 374), (258, 406), (238, 436)], [20, 22, 24, 22, 18]),
          tint(R, 0.18))
    v.add("tube", bulge_tube([(232, 156), (246, 124), (280, 104), (322, 108), (350, 130), (360, 152)],
                             [8, 10, 12, 11, 9, 8]), tint(R, -0.1))
    v.add("fimbriae", [bulge_tube([(358, 150), (x, y)], [10, 6]) for x, y in
                       [(380, 136), (388, 150), (386, 165), (376, 176)]], tint(R, -0.25))
    # the ovary hangs beside the uterus, under the fimbriae of its tube
    v.add("ovary", ellipse(362, 206, 22, 15, 20), tint(R, 0.25))
    # the vulva: the outer lip along the skin, the inner lip inside it, the clitoris at the front
    # the outer lip a full fold of skin along the outside, the inner lip apart from it, between
    # it and the opening of the vagina
    v.add("labia_majora", bulge_tube([(162, 352), (170, 384), (184, 418), (204, 446), (232, 466), (258, 474)],
                                     [12, 20, 26, 28, 22, 12]), tint(SKIN, -0.15))
    v.add("labia_minora", bulge_tube([(194, 370), (200, 390), (210, 410), (222, 424)], [9, 13, 12, 8]),
          tint(R, 0.05))
    v.add("clitoris", ellipse(176, 360, 11, 9, 30), tint(R, -0.2))
    return v


def reproductive():
    return [male(), female()]
