"""The scenes outside the diagram sets hold what their controller relies on."""

import json
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import catalogue  # noqa: E402
import scenes  # noqa: E402
import ui_kit  # noqa: E402
import wide as wd  # noqa: E402
from catalogue import CATALOGUE  # noqa: E402

CREDITS = [{"title": f"Source {i}", "author": "Someone", "licence": "MIT", "package": "npm thing",
            "version": "1.0.0", "used_for": "the pictures of the everyday body words and more",
            "changes": "single pieces taken out, recoloured to our palette, rendered to PNG"}
           for i in range(3)]

SYSTEM_BUTTONS = [name for name, _, _ in CATALOGUE.menu_tiles()]
SWITCH = list(CATALOGUE.sound_switch)


def required(scene: str) -> list[str]:
    """The objects the catalogue says the scene must hold (none for a scene it does not list)."""
    kind = next((k for k in CATALOGUE.scenes if k.name == scene), None)
    return CATALOGUE.expand(kind.required) if kind else []


# scene -> (objects it must hold besides the catalogue's, objects it must not hold)
CONTRACT = {
    "start": (["ad_manager", "btn_learn", "btn_quiz", "btn_review", "btn_review_caption", "btn_quit", "btn_credits",
               "btn_reset_progress", "btn_reset_confirm", "btn_reset_cancel"] + SWITCH,
              ["btn_back"]),
    "rate": (["btn_rate_yes", "btn_rate_maybe", "btn_rate_no"], ["btn_back"] + SWITCH),
    "learn_menu": (["btn_easy", "btn_medium", "btn_hard", "btn_handfoot", "btn_back"] + SYSTEM_BUTTONS + SWITCH, []),
    "test_menu": (["btn_easy", "btn_medium", "btn_hard", "btn_handfoot", "btn_back"] + SYSTEM_BUTTONS + SWITCH, []),
    "test_type": (["btn_type_listen", "btn_type_read", "btn_back"] + SWITCH, ["btn_listen"]),
    "learn": (["btn_back"] + SWITCH, []),
    "test_listen": (["btn_listen", "btn_back"], SWITCH + ["img_english"]),
    "test_read": (["btn_back"] + SWITCH, ["btn_listen", "img_english1"]),
    "review": (["btn_back", "txt_review_progress", "feedback_card", "txt_feedback", "find_group", "name_group",
                "btn_review_listen", "img_review_word", "img_review_picture"]
               + [f"{o}{i}" for o in ("btn_card", "card_check", "card_cross", "btn_name", "name_check",
                                      "name_cross") for i in range(1, 5)], ["btn_listen"]),
    "review_summary": (["btn_back", "txt_summary_result", "txt_summary_missed", "btn_practice", "btn_review_done"]
                       + [f"{o}{i}" for o in ("btn_missed", "img_missed", "txt_missed") for i in range(1, 11)],
                       []),
}


def walk(objects):
    for obj in objects:
        yield obj
        yield from walk(obj.get("children", []))


CLICK = ("button_sound", None)


def clicks(obj):
    return [(b.get("call") or b.get("show") or b.get("hide"), b.get("arg"))
            for b in obj.get("button", {}).get("click", [])]


def shows_and_hides(obj):
    return [("show", b["show"]) if "show" in b else ("hide", b["hide"])
            for b in obj.get("button", {}).get("click", []) if "show" in b or "hide" in b]


class SceneContractTest(unittest.TestCase):
    def setUp(self):
        self.scenes = {s["scene"]: s for s in scenes.all_scenes(CREDITS)}

    def objects(self, name):
        return {o["name"]: o for o in walk(self.scenes[name]["objects"])}

    def test_every_scene_has_a_title_a_controller_with_the_click_and_unique_names(self):
        self.assertEqual(sorted(self.scenes), sorted(CONTRACT))
        for name, scene in self.scenes.items():
            with self.subTest(scene=name):
                names = [o["name"] for o in walk(scene["objects"])]
                self.assertEqual(len(names), len(set(names)), "duplicate object names")
                controllers = [o for o in walk(scene["objects"]) if "controller" in o]
                self.assertEqual(len(controllers), 1)
                self.assertEqual(controllers[0]["controller"]["click_sound"], "sounds/ui/click")
                self.assertIn("title", names)

    def test_each_scene_holds_what_its_set_up_uses_and_not_what_it_must_not_offer(self):
        for name, (present, absent) in CONTRACT.items():
            with self.subTest(scene=name):
                objects = self.objects(name)
                for wanted in required(name) + present:
                    self.assertIn(wanted, objects)
                    self.assertNotEqual(objects[wanted].get("active"), False, f"{wanted} opens inactive")
                for unwanted in absent:
                    self.assertNotIn(unwanted, objects)

    def test_controls_call_the_operations_of_their_place(self):
        cases = [
            # A control that moves to another scene clicks first: the click plays on after
            # its scene goes.
            ("start", "btn_learn", [CLICK, ("load_learn_menu", None)]),
            ("start", "btn_quiz", [CLICK, ("load_test_type", None)]),
            ("rate", "btn_rate_maybe", [CLICK, ("rate_handler", "maybe")]),
            ("rate", "btn_rate_yes", [CLICK, ("rate_handler", "yes")]),
            ("learn_menu", "btn_hard", [CLICK, ("load_learn_scene", "hard")]),
            ("learn_menu", "btn_handfoot", [CLICK, ("load_learn_advanced", "handfoot")]),
            ("test_menu", "btn_easy", [CLICK, ("load_test_scene", "easy")]),
            ("test_menu", "btn_handfoot", [CLICK, ("load_advanced_test_scene", "handfoot")]),
            ("test_type", "btn_type_read", [CLICK, ("load_test_menu", "read")]),
            # The move is wired at run time, after the click of the data.
            ("learn_menu", "btn_skeletal", [CLICK]),
            ("test_menu", "btn_urinary", [CLICK]),
            # Quitting needs no click; the back buttons go back silently.
            ("start", "btn_quit", [("quit_app", None)]),
            ("test_read", "btn_back", [("back_button_click", None)]),
            ("learn_menu", "btn_back", [("back_button_click", None)]),
            # These speak a word, which a click would cut off.
            ("learn", "btn_next", [("load_next_learn_word", None)]),
            ("learn", "btn_prev", [("load_prev_learn_word", None)]),
            ("learn", "btn_sound_off", [("sound_on_off", None)]),
            ("test_listen", "btn_listen", [("listen_current_word", None)]),
            # Answer buttons: wired by each quiz turn, nothing in the data.
            ("test_listen", "btn_word3", []),
            # Review: answers by place, the words missed by row; resetting asks first.
            ("start", "btn_review", [CLICK, ("load_review", None)]),
            ("review", "btn_card2", [("review_answer", 2)]),
            ("review", "btn_name4", [("review_answer", 4)]),
            ("review", "btn_review_listen", [("review_listen", None)]),
            ("review_summary", "btn_missed3", [("review_hear_missed", 3)]),
            ("review_summary", "btn_practice", [CLICK, ("review_practice_missed", None)]),
            ("review_summary", "btn_review_done", [("load_start_menu", None)]),
            ("start", "btn_reset_progress", [CLICK, ("reset_panel", None)]),
            ("start", "btn_reset_confirm", [CLICK, ("reset_progress", None), ("reset_panel", None),
                                            ("credits_panel", None)]),
            ("start", "btn_reset_cancel", [CLICK, ("reset_panel", None)]),
        ]
        for scene, name, expected in cases:
            with self.subTest(scene=scene, control=name):
                self.assertEqual(clicks(self.objects(scene)[name]), expected)

    def test_every_control_is_named_by_what_it_does_and_quiz_answers_by_place_only(self):
        for name, scene in self.scenes.items():
            for obj in walk(scene["objects"]):
                if "button" in obj:
                    with self.subTest(scene=name, control=obj["name"]):
                        self.assertTrue(obj["button"].get("label"))
        cases = [
            ("start", "btn_learn", "Learn"), ("start", "btn_quiz", "Quiz"),
            ("start", "btn_credits", "Credits"), ("start", "btn_credits_close", "Close"),
            ("start", "btn_sound_on", "Sound on"), ("start", "btn_sound_off", "Sound off"),
            ("learn", "btn_back", "Back"), ("learn", "btn_next", "Next word"),
            ("learn", "btn_prev", "Previous word"), ("learn", "btn_listen", "Hear the word again"),
            # The sets say how many of their words the learner knows, as the menu writes it.
            ("learn_menu", "btn_easy", "Easy, 26 words, {text:known_easy} known"),
            ("test_menu", "btn_skeletal", "Bones, 22 words, {text:known_bones} known"),
            ("learn_menu", "btn_handfoot", "Hands and feet, 15 words, {text:known_handfoot} known"),
            ("rate", "btn_rate_maybe", "Maybe later"), ("test_type", "btn_type_read", "Read"),
            ("test_listen", "btn_word3", "Picture {position} of {count}"),
            ("test_read", "btn_word1", "Picture {position} of {count}"),
            # The written answers and the words missed are named by their words.
            ("review", "btn_name2", "{text}"), ("review_summary", "btn_missed1", "{text}"),
            ("review", "btn_card1", "Picture {position} of {count}"),
            ("start", "btn_review", "Review, {text:btn_review_caption}"),
            ("start", "btn_reset_progress", "Reset progress: forget which words you know"),
        ]
        for scene, control, label in cases:
            with self.subTest(scene=scene, control=control):
                self.assertEqual(self.objects(scene)[control]["button"]["label"], label)

    def test_what_the_live_region_says(self):
        self.assertEqual(self.objects("learn")["txt_current_word_no"]["announce"], "{word}, {number} of {count}")
        self.assertEqual(self.objects("rate")["rate_question"]["announce"], "{text}")
        for quiz in ("test_listen", "test_read"):
            for i in range(1, 5):
                with self.subTest(scene=quiz, mark=i):
                    self.assertEqual(self.objects(quiz)[f"check{i}"]["announce"], "Right: {word}")
                    self.assertEqual(self.objects(quiz)[f"cross{i}"]["announce"], "Not this one")

    def test_one_line_texts_keep_room_to_spare_so_small_windows_do_not_break_their_words(self):
        # Drawn in a small window the glyphs round up: a label that fills its rect wraps
        # inside the word ("Reproductio" / "n").
        from assets import FONTS
        for scene, objects in ((s, self.objects(s)) for s in self.scenes):
            for name, obj in objects.items():
                text = obj.get("text")
                if not text:
                    continue
                font = FONTS[text["font"] + ".ttf"]
                if obj["rect"][3] >= 2 * scenes.line_skip(font, text["size"]):
                    continue  # room for more lines: meant to wrap
                width = scenes._font(font, text["size"]).getlength(text["value"])
                with self.subTest(scene=scene, text=name):
                    self.assertLessEqual(width, 0.9 * obj["rect"][2], text["value"])

    def test_text_on_a_coloured_box_stands_out_from_it(self):
        # At least 3:1, the least that large text needs to be read easily.
        def luminance(colour):
            channels = [int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5)]
            lin = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
            return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2]

        def contrast(a, b):
            hi, lo = sorted((luminance(a), luminance(b)), reverse=True)
            return (hi + 0.05) / (lo + 0.05)

        def inside(point, rect):
            x, y, w, h = rect
            return x <= point[0] <= x + w and y <= point[1] <= y + h

        for name, scene in self.scenes.items():
            drawn = list(walk(scene["objects"]))  # in drawing order
            for i, obj in enumerate(drawn):
                if "text" not in obj:
                    continue
                x, y, w, h = obj["rect"]
                centre = (x + w / 2, y + h / 2)
                # the ground is the last box drawn under the text's middle, if any
                ground = scene.get("background", "#FFFFFF")
                for under in drawn[:i + 1]:
                    if "box" in under and inside(centre, under["rect"]):
                        ground = under["box"]["fill"]
                with self.subTest(scene=name, text=obj["name"]):
                    self.assertGreaterEqual(contrast(obj["text"]["color"][:7], ground[:7]), 3.0)

    def test_the_set_menus_give_every_diagram_set_one_tile_on_the_screen_however_many_there_are(self):
        data = json.loads(catalogue.CATALOGUE_FILE.read_text(encoding="utf-8"))
        extra = [{"name": f"extra{i}", "count": 8, "kind": "diagram", "answer_operation": "advanced_test_result",
                  "label": f"Extra {i}", "menu_icon": "skeleton"} for i in range(1, 4)]
        saved = scenes.CATALOGUE
        try:
            for added in (0, 1, 3):
                grown = json.loads(json.dumps(data))
                grown["sets"] += extra[:added]
                scenes.CATALOGUE = catalogue.parse(grown, "catalogue.json")
                for name in ("learn_menu", "test_menu"):
                    with self.subTest(sets_added=added, scene=name):
                        menu = {o["name"]: o for o in walk(scenes.set_menu(name, CREDITS)["objects"])}
                        tiles = [menu[button] for button, _, _ in scenes.CATALOGUE.menu_tiles()]
                        self.assertEqual(len(tiles), len(CATALOGUE.diagram_sets) + added)
                        for i, tile in enumerate(tiles):
                            x, y, w, h = tile["rect"]
                            self.assertTrue(x >= 0 and x + w <= ui_kit.SCREEN_W and y + h <= scenes.MENU_BOTTOM,
                                            tile["name"])
                            for other in tiles[i + 1:]:
                                ox, oy, ow, oh = other["rect"]
                                self.assertFalse(x < ox + ow and ox < x + w and y < oy + oh and oy < y + h,
                                                 (tile["name"], other["name"]))
                        opens = "load_learn_advanced" if name == "learn_menu" else "load_advanced_test_scene"
                        for i in range(1, added + 1):
                            self.assertEqual(clicks(menu[f"btn_extra{i}"]), [CLICK, (opens, f"extra{i}")])
                            self.assertEqual(menu[f"btn_extra{i}"]["button"]["label"],
                                             f"Extra {i}, 8 words, {{text:known_extra{i}}} known")
        finally:
            scenes.CATALOGUE = saved

    def test_the_cross_sits_in_the_middle_of_its_card_and_the_check_in_its_corner(self):
        # A wrong answer leaves only the cross in its slot: at a corner, next to the
        # neighbouring picture, it would seem to mark that one. The check marks a picture
        # still in full view: a badge inside the card's top right corner, clear of the
        # middle where the part just named is drawn.
        for scene in ("test_listen", "test_read"):
            objects = self.objects(scene)
            for i in range(1, 5):
                bx, by, bw, bh = objects[f"btn_word{i}"]["rect"]
                x, y, w, h = objects[f"cross{i}"]["rect"]
                with self.subTest(scene=scene, mark=f"cross{i}"):
                    self.assertLess(abs(x + w / 2 - (bx + bw / 2)), bw / 6)
                    self.assertLess(abs(y + h / 2 - (by + bh / 2)), bh / 6)
                x, y, w, h = objects[f"check{i}"]["rect"]
                with self.subTest(scene=scene, mark=f"check{i}"):
                    self.assertTrue(bx + bw / 2 < x and x + w <= bx + bw)
                    self.assertTrue(by <= y and y + h < by + bh / 2)
                    self.assertLessEqual(w, bw / 4)

    def test_quiz_marks_sit_beside_the_word_buttons_not_inside_them(self):
        # A wrong answer makes its button transparent; a mark inside it would vanish too.
        for scene in ("test_listen", "test_read"):
            for obj in self.scenes[scene]["objects"]:
                if obj["name"].startswith("btn_word"):
                    self.assertNotIn("children", obj)

    def test_the_credits_fit_their_card_on_pages_however_many_sources_there_are(self):
        for count, pages in ((1, 1), (6, None), (13, None)):
            with self.subTest(sources=count):
                panel = scenes.credits_panel((CREDITS * 5)[:count])
                self.assertFalse(panel["active"])
                objects = {o["name"]: o for o in walk([panel])}
                card = objects["credits_card"]["rect"]
                self.assertLessEqual(card[1] + card[3], ui_kit.SCREEN_H - ui_kit.BANNER_H)
                close_top = objects["btn_credits_close"]["rect"][1]
                page_names = [c["name"] for c in panel["children"] if c["name"].startswith("credits_page")]
                if pages:
                    self.assertEqual(len(page_names), pages)
                # Every source on exactly one page, its texts above the buttons, legible.
                for i in range(1, count + 1):
                    owners = [p for p in page_names if f"credits_{i}_detail" in
                              {o["name"] for o in walk([objects[p]])}]
                    self.assertEqual(len(owners), 1, f"source {i}")
                    for kind, least in (("title", 32), ("source", 32), ("detail", 42)):
                        text = objects[f"credits_{i}_{kind}"]
                        self.assertLessEqual(text["rect"][1] + text["rect"][3], close_top)
                        self.assertGreaterEqual(text["text"]["size"], least)
                # Only the first page opens; each page turns to its neighbours; closing
                # leaves the first page open for next time.
                self.assertEqual([objects[p].get("active", True) for p in page_names],
                                 [True] + [False] * (len(page_names) - 1))
                for n, name in enumerate(page_names, start=1):
                    if n < len(page_names):
                        self.assertEqual(shows_and_hides(objects[f"{name}_next"]),
                                         [("hide", name), ("show", f"credits_page{n + 1}")])
                    if n > 1:
                        self.assertEqual(shows_and_hides(objects[f"{name}_prev"]),
                                         [("hide", name), ("show", f"credits_page{n - 1}")])
                close = shows_and_hides(objects["btn_credits_close"])
                self.assertEqual(close[-1], ("hide", "credits_panel"))
                self.assertIn(("show", "credits_page1"), close)


class SceneTextTest(unittest.TestCase):
    def test_fields_at_the_loaders_defaults_are_left_out_and_all_others_kept(self):
        scene = {"scene": "menu", "size": [1080, 1920], "objects": [
            {"name": "card", "rect": [0, 0, 10, 10], "active": True, "opacity": 1.0,
             "box": {"fill": "#FFFFFF", "radius": 0, "border": "#000000", "border_width": 0},
             "text": {"value": "knee", "align": "center", "valign": "middle", "size": 32},
             "button": {"enabled": True, "label": "Knee"},
             "children": [{"name": "mark", "active": False, "opacity": 0, "box": {"fill": "#000000", "radius": 8},
                           "text": {"value": "x", "align": "left", "valign": "top"},
                           "button": {"enabled": False}}]},
            # Not defaults: a truth value where a number belongs and a number where a truth
            # value belongs, which the loader must see to refuse.
            {"name": "odd", "active": 1, "opacity": True},
        ]}
        text = ui_kit.scene_text(scene)
        self.assertNotIn(": ", text, "not compact")
        shipped = json.loads(text)
        self.assertEqual(shipped["objects"], [
            {"name": "card", "rect": [0, 0, 10, 10], "box": {"fill": "#FFFFFF", "border": "#000000"},
             "text": {"value": "knee", "size": 32}, "button": {"label": "Knee"},
             "children": [{"name": "mark", "active": False, "opacity": 0, "box": {"fill": "#000000", "radius": 8},
                           "text": {"value": "x", "align": "left", "valign": "top"},
                           "button": {"enabled": False}}]},
            {"name": "odd", "active": 1, "opacity": True},
        ])
        self.assertEqual({k: shipped[k] for k in ("scene", "size")}, {"scene": "menu", "size": [1080, 1920]})


if __name__ == "__main__":
    unittest.main()


class WideLayoutTest(unittest.TestCase):
    def test_the_wide_credits_keep_each_source_whole_in_one_column_above_the_buttons(self):
        for count in (1, 6, 13):
            with self.subTest(sources=count):
                start = scenes.start((CREDITS * 5)[:count])
                pages = sum(1 for o in walk(start["objects"]) if o["name"].startswith("credits_page")
                            and o["name"][len("credits_page"):].isdigit())
                start = scenes.start_wide(start, pages)
                objects = {o["name"]: o for o in walk(start["objects"])}
                cx, cy, cw, ch = objects["credits_card"]["wide"][:4]
                buttons_top = objects["btn_credits_close"]["wide"][1]
                for i in range(1, count + 1):
                    parts = [objects[f"credits_{i}_{kind}"]["wide"] for kind in ("title", "source", "detail")]
                    self.assertEqual(len({x for x, *_ in parts}), 1, f"source {i} split over columns")
                    for x, y, w, h, *_ in parts:
                        self.assertGreaterEqual(x, cx)
                        self.assertLessEqual(x + w, cx + cw)
                        self.assertLessEqual(y + h, buttons_top, f"source {i} reaches the buttons")

    def test_a_scene_leaving_an_object_without_a_wide_place_fails_naming_it(self):
        scene = ui_kit.scene("s", [ui_kit.controller(), *ui_kit.title_bar("Learn"),
                                   ui_kit.image("img_word", [110, 250, 860, 860])])
        wd.header(scene)
        with self.assertRaisesRegex(wd.WideLayoutError, "img_word"):
            wd.finish(scene)
        # Placed, with what it holds scaled about its corner.
        wd.put(scene["objects"][-1], 100, 236, 0.5)
        self.assertEqual(wd.finish(scene)["objects"][-1]["wide"], [100, 236, 430, 430, 0.5])
        self.assertEqual(scene["wide"], [wd.WIDE_W, wd.WIDE_H])
