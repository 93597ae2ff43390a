"""The circulatory diagram: view 1 the body with its main vessels (arteries drawn on the
body's left, veins on its right, as is usual), view 2 the heart cut open from the front."""

from __future__ import annotations

import json

from art_shapes import band, outline
from art_svg import ARTERY, HAIR, REPO, SKIN, VEIN, document, group, path, tight_view_box

SOURCE = REPO / "content" / "art" / "third_party" / "body-highlighter" / "male_body.json"
NOTE1 = ("Body outline from npm react-native-body-highlighter 3.2.0 (MIT, content/art/third_party/"
         "body-highlighter); vessels drawn for this project; see content/CREDITS.md")
NOTE2 = "Heart section drawn for this project"

HEART = ("#D64545", "#8E2222")
WALL = ("#C23B3B", "#7E1C1C")
RIGHT_SIDE = ("#7E9BE6", "#2B4592")    # chambers with blood from the body
LEFT_SIDE = ("#F08C8C", "#8E2222")     # chambers with blood from the lungs
VALVE = ("#F7E3C8", "#8E5A2A")


def vessel(centre, width, colours, ident=None) -> str:
    return path(band(centre, width), colours, 2.2, ident)


def body_view() -> str:
    data = json.loads(SOURCE.read_text(encoding="utf-8"))
    hair = next(r for r in data["front"] if r["slug"] == "hair")
    items = [path(data["outline"]["front"], SKIN, 3),
             group(None, [path(d, HAIR, 2) for d in hair["path"].get("common", [])])]
    # Vessels that carry no word, drawn first so the named ones lie on top.
    items.append(group(None, [
        vessel([(350, 318), (300, 318), (252, 326)], 12, VEIN),                       # subclavian vein
        vessel([(352, 314), (350, 345), (350, 385)], 18, VEIN),                       # superior vena cava
        vessel([(248, 332), (228, 420), (206, 500)], 10, VEIN),                       # brachial vein
        vessel([(356, 634), (336, 652), (318, 674)], 14, VEIN),                       # iliac vein, right
        vessel([(356, 634), (386, 648), (416, 668)], 12, VEIN),                       # iliac vein, left
        vessel([(416, 668), (426, 780), (436, 940)], 9, VEIN),                        # femoral vein, left
        vessel([(372, 324), (350, 318), (336, 326)], 9, ARTERY),                      # brachiocephalic trunk
        vessel([(390, 604), (346, 636), (300, 668)], 10, ARTERY),                     # iliac artery, right
        # The right femoral artery runs lateral to the femoral vein.
        vessel([(300, 668), (274, 760), (260, 860), (262, 945)], 9, ARTERY),          # femoral artery, right
        vessel([(390, 604), (406, 632), (424, 666)], 13, ARTERY),                     # iliac artery, left
        vessel([(446, 945), (452, 985), (446, 1015)], 10, ARTERY),                    # popliteal artery
        vessel([(530, 505), (540, 600), (552, 690)], 8, ARTERY),                      # ulnar artery
    ]))
    # A named vessel is a little wider where its answer spot should go, clear of the spots of
    # the vessels beside it (the spot goes where a structure is deepest).
    named = [
        # The internal jugular vein, the large vein of the neck: inside the neck from under the
        # skull, beside the carotid artery (lateral to it), down behind the collarbone where it
        # meets the subclavian vein.
        group("jugular_vein", [vessel([(331, 224), (330, 262), (336, 298), (345, 319)], [14, 14, 16, 18], VEIN)]),
        group("cephalic_vein",
              [vessel([(258, 318), (232, 362), (210, 430), (192, 500), (165, 590), (139, 680)],
                      [11, 15, 11, 11, 11, 11], VEIN)]),
        # Up the inner side of the forearm, inside its edge, to join the brachial vein above the elbow.
        group("basilic_vein", [vessel([(230, 420), (211, 500), (187, 580), (159, 680)], [11, 15, 11, 11], VEIN)]),
        # It begins low in the belly, where the two iliac veins join, a little below the aorta's fork.
        group("inferior_vena_cava", [vessel([(338, 430), (334, 520), (340, 590), (348, 618), (356, 636)],
                                            [18, 18, 18, 23, 22], VEIN)]),
        # Medial to the femoral artery, and apart from the great saphenous vein, which joins it
        # from the inner side of the thigh just below the groin.
        group("femoral_vein", [vessel([(318, 674), (304, 760), (294, 840), (289, 900), (286, 945)],
                                      [11, 11, 11, 14, 12], VEIN)]),
        group("great_saphenous_vein", [vessel([(314, 700), (332, 740), (334, 800), (322, 880), (312, 960),
                                               (308, 1040), (307, 1140), (306, 1232)], [11, 11, 11, 11, 11, 11, 13, 11],
                                              VEIN)]),
        # The common carotid runs up the side of the neck and ends under the angle of the jaw.
        group("carotid_artery", [vessel([(388, 320), (390, 290), (392, 250), (395, 214)], [12, 12, 13, 16], ARTERY)]),
        group("subclavian_artery", [vessel([(400, 330), (440, 318), (480, 322), (498, 334)], 13, ARTERY)]),
        group("brachial_artery", [vessel([(498, 334), (508, 380), (516, 440), (528, 505)], 12, ARTERY)]),
        group("radial_artery", [vessel([(528, 505), (552, 580), (566, 620), (578, 660), (590, 695)],
                                       [11, 11, 11, 14, 11], ARTERY)]),
        # The aorta leaves the heart, arches over it and runs down behind it, through the
        # diaphragm and down the belly to where it divides; widest below the heart, where its
        # spot goes (the arch is crowded by the heart and the neck's vessels).
        group("aorta", [path(band([(366, 372), (367, 340), (375, 321), (387, 315), (399, 324), (401, 350),
                                   (396, 390), (393, 465), (392, 527), (391, 575), (390, 606)],
                                  [17, 17, 17, 17, 17, 18, 19, 20, 24, 20, 18]), ARTERY, 2.2)]),
        group("heart", [path(outline([(338, 372), (362, 356), (392, 362), (414, 384), (416, 420), (398, 452),
                                      (372, 470), (352, 462), (336, 440), (332, 404)]), HEART, 2.5)]),
        group("femoral_artery", [vessel([(424, 666), (430, 760), (438, 860), (444, 945)], 12, ARTERY)]),
        group("anterior_tibial_artery", [vessel([(446, 1012), (452, 1100), (446, 1180), (440, 1236)], 11, ARTERY)]),
        # Over the top of the foot, from the front of the ankle toward the gap between the big
        # toe and the second toe.
        group("dorsalis_pedis_artery", [vessel([(440, 1236), (438, 1272), (433, 1302), (428, 1330)], 11, ARTERY)]),
    ]
    items += named
    # The face, drawn over the ends of the neck vessels: the outline leaves it open.
    items.append(path(outline([(362, 100), (392, 108), (404, 140), (404, 176), (398, 204), (386, 222),
                               (372, 233), (362, 236), (352, 233), (338, 222), (326, 204), (320, 176),
                               (320, 140), (332, 108)]), SKIN, 2.5))
    items.append(group(None, [path(d, HAIR, 2) for d in hair["path"].get("common", [])]))
    return document(tight_view_box(items), items, NOTE1)


def heart_view() -> str:
    items = [
        # Great vessels above the heart.
        vessel([(205, 190), (205, 120), (205, 40)], 58, VEIN),                        # superior vena cava
        vessel([(300, 230), (292, 120), (330, 60), (400, 60), (430, 120), (430, 200)], 56, ARTERY),  # aortic arch
        vessel([(250, 230), (262, 160), (340, 150), (420, 150)], 46, ("#5D7FD8", "#2B4592")),       # pulmonary trunk
        path(outline([(150, 250), (230, 190), (330, 200), (420, 190), (500, 250), (540, 360), (520, 480),
                      (440, 590), (330, 670), (260, 640), (170, 540), (120, 420), (125, 320)]), WALL, 3),
    ]
    chambers = [
        ("right_atrium", RIGHT_SIDE,
         [(160, 300), (220, 245), (280, 262), (290, 330), (262, 372), (190, 380), (158, 350)]),
        ("left_atrium", LEFT_SIDE,
         [(330, 262), (410, 240), (478, 272), (486, 330), (440, 372), (352, 366), (322, 320)]),
        ("right_ventricle", RIGHT_SIDE,
         [(176, 428), (232, 420), (290, 432), (304, 500), (292, 580), (262, 612), (214, 560), (178, 490)]),
        ("left_ventricle", LEFT_SIDE,
         [(346, 432), (414, 424), (470, 432), (476, 492), (448, 554), (386, 604), (340, 574), (330, 500)]),
    ]
    named = [group(ident, [path(outline(pts), colours, 2.5)]) for ident, colours, pts in chambers]
    named.append(group("tricuspid_valve", [
        path(outline([(180, 382), (212, 384), (220, 408), (204, 440), (186, 432), (176, 404)]), VALVE, 2),
        path(outline([(236, 382), (276, 376), (282, 400), (262, 444), (242, 430), (232, 404)]), VALVE, 2),
    ]))
    named.append(group("mitral_valve", [
        path(outline([(348, 372), (384, 374), (390, 398), (372, 444), (352, 434), (342, 402)]), VALVE, 2),
        path(outline([(410, 374), (458, 368), (466, 394), (444, 444), (420, 432), (406, 402)]), VALVE, 2),
    ]))
    return document(tight_view_box(items + named), items + named, NOTE2)


def build() -> dict[str, str]:
    return {"circulatory1": body_view(), "circulatory2": heart_view()}
