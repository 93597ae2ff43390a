"""The diagram scenes as the build made them: the scenes of the built content root, checked
against the art and word tables they were made from, for every diagram set of the catalogue.

The build lays the sets out once; this test reads its output instead of laying them out
again. The root is BODYWORDS_CONTENT_ROOT (ctest sets it), else build/content/root of this
checkout; with neither the tests of the built scenes are skipped.
"""

import json
import math
import os
import sys
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import diagram_layout as dl  # noqa: E402
import diagram_scenes as ds  # noqa: E402
from catalogue import CATALOGUE  # noqa: E402

REPO = Path(__file__).resolve().parents[3]
CONTENT = REPO / "content"
ROOT = Path(os.environ.get("BODYWORDS_CONTENT_ROOT") or REPO / "build" / "content" / "root")
DIAGRAM_SETS = [s for s in CATALOGUE.sets if s.is_diagram]


def load(set_name):
    table = json.loads((CONTENT / "words" / f"{set_name}.json").read_text(encoding="utf-8"))
    arts = [ds.art_path(CONTENT, set_name, v).read_text(encoding="utf-8") for v in ds.VIEWS[set_name]]
    return table, arts


def flatten(objects):
    for obj in objects:
        yield obj
        yield from flatten(obj.get("children", []))


def built_scene(name):
    return json.loads((ROOT / "scenes" / f"{name}.json").read_text(encoding="utf-8"))


def view_numbers(entry):
    """The word numbers of each view of a set."""
    if entry.split is None:
        return [list(range(1, entry.count + 1))]
    return [list(range(1, entry.split + 1)), list(range(entry.split + 1, entry.count + 1))]


def centre(rect):
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


class DiagramSetsTest(unittest.TestCase):
    def test_tables_have_their_counts_and_regions_that_exist_in_the_art(self):
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                table, arts = load(entry.name)
                self.assertEqual(len(table["words"]), entry.count)
                words = [w["word"].lower() for w in table["words"]]
                self.assertEqual(len(set(words)), entry.count, "a word appears twice")
                ids = set().union(*(dl.parse_art(a).ids() for a in arts))
                for word in table["words"]:
                    self.assertIn(word["region"], ids, word["word"])

    def test_the_split_of_a_two_view_table_is_checked(self):
        entry = next(s for s in DIAGRAM_SETS if s.views)
        split, count = entry.split, entry.count
        table = {"words": [{"word": f"w{n}", "region": f"r{n}", "view": 1 if n <= split else 2}
                           for n in range(1, count + 1)]}
        self.assertEqual([len(v) for v in ds.view_words(entry.name, table)], [split, count - split])
        bad = [
            (split + 1, {"view": 1}),   # the first word of the second view
            (split, {"view": 2}),       # the last word of the first
            (3, {"view": None}),
            (2, {"region": ""}),
        ]
        for n, change in bad:
            with self.subTest(word=n, change=change):
                broken = json.loads(json.dumps(table))
                broken["words"][n - 1].update(change)
                with self.assertRaisesRegex(dl.LayoutError, f"word {n} "):
                    ds.view_words(entry.name, broken)

    def test_a_spots_tap_area_reaches_half_way_to_its_neighbour_and_stops_at_other_controls(self):
        def view(spots):
            return dl.ViewLayout("v", [0, 0, 1080, 1920], spots, [], {})
        # Marker rects are whole pixels: spots on x.5 keep their centres where they are.
        a, b, lone, near_control = (200.5, 400.5), (330.5, 400.5), (700.5, 1000.5), (500.5, 1500.5)
        reach = ds.tap_reach([view({1: a, 2: b, 3: lone, 4: near_control})], [[440, 1564, 120, 120]])
        self.assertEqual(reach, {1: 65, 2: 65, 3: ds.TAP_REACH_MAX, 4: 63})
        # The other view's spots may lie anywhere: each view is measured on its own.
        self.assertEqual(ds.tap_reach([view({1: a}), view({2: (230.5, 400.5)})], [])[1], ds.TAP_REACH_MAX)
        # A disc narrower than the set's spacing fails the set; a control that close too.
        close = view({1: a, 2: (316.5, 400.5)})
        with self.assertRaisesRegex(dl.LayoutError, "word 1: its tap area is 116 px across, under 126"):
            ds.tap_reach([close], [])
        with self.assertRaisesRegex(dl.LayoutError, "word 4: its tap area is 118 px across"):
            ds.tap_reach([view({4: near_control})], [[440, 1560, 120, 120]])
        # A set still drawn to the earlier spacing takes the closer spots.
        self.assertEqual(ds.tap_reach([close], [], ds.EARLIER_SPACING)[1], 58)

    def test_a_spot_on_the_rim_of_its_structure_fails_the_set(self):
        # word 1 lies 3 px inside a structure 20 px deep, word 2 as deep as its thin one allows
        layout = dl.ViewLayout("main", [0, 0, 400, 200], {}, [], {1: 3, 2: 2}, best_depth={1: 20, 2: 4})
        table = {"words": [{"word": "uterus"}, {"word": "ureter"}]}
        with self.assertRaisesRegex(dl.LayoutError, r"^pelvis: word 1 \('uterus'\): its spot is 3 px inside its "
                                                    r"structure, under 8") as raised:
            ds.check_spot_depths("pelvis", table, [layout])
        self.assertNotIn("word 2", str(raised.exception))
        deep = dl.ViewLayout("main", [0, 0, 400, 200], {}, [], {1: 8, 2: 2}, best_depth={1: 20, 2: 4})
        ds.check_spot_depths("pelvis", table, [deep])

    def test_relations_follow_contains_through_the_words_between(self):
        table = {"words": [{"word": "hand", "contains": [2]}, {"word": "thumb", "contains": [3]},
                           {"word": "fingernail"}, {"word": "wrist"}]}
        related = ds.relations(table)
        for a, b, expected in ((1, 2, True), (2, 1, True), (1, 3, True), (3, 1, True), (2, 3, True),
                               (1, 4, False), (3, 4, False)):
            self.assertEqual(related(a, b), expected, (a, b))

    def test_a_spot_on_the_structure_of_an_unrelated_word_fails_the_set(self):
        # A nail drawn on a thumb, and a bone that shows only below the thumb, 400 x 200 px:
        # the thumb's spot lies over the bone where the thumb hides it.
        art = dl.parse_art('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 200">'
                           '<rect id="bone" x="0" y="100" width="400" height="100" fill="#EED"/>'
                           '<rect id="thumb" x="0" y="0" width="400" height="150" fill="#C96"/>'
                           '<circle id="nail" cx="300" cy="70" r="30" fill="#FCC"/></svg>')
        words = [(1, "thumb", "thumb"), (2, "fingernail", "nail"), (3, "bone", "bone")]
        layout = dl.ViewLayout("main", [0, 0, 400, 200], {1: (100.5, 110.5), 2: (300.5, 70.5), 3: (200.5, 175.5)},
                               [], {})
        cases = [
            ("unrelated: the nail's spot marks the thumb too", {},
             r"^hand: word 2 \('fingernail'\): its spot lies on the structure of word 1 \('thumb'\)"),
            ("related", {"contains": [2]}, None),
        ]
        for what, thumb, fault in cases:
            with self.subTest(what):
                table = {"words": [{"word": "thumb", **thumb}, {"word": "fingernail"}, {"word": "bone"}]}
                check = lambda: ds.check_spots_on_other_structures(  # noqa: E731
                    "hand", [layout], [art], [words], ds.relations(table))
                if fault:
                    with self.assertRaisesRegex(dl.LayoutError, fault) as raised:
                        check()
                    self.assertNotIn("word 3", str(raised.exception))
                else:
                    check()   # the bone lies under the thumb's spot, but shows nowhere near it


class BuiltScenesTest(unittest.TestCase):
    """The learning and quiz scene of every diagram set in the built root."""

    @classmethod
    def setUpClass(cls):
        if "BODYWORDS_CONTENT_ROOT" not in os.environ and not (ROOT / "scenes").is_dir():
            raise unittest.SkipTest(f"no built content root at {ROOT}: build first, or set BODYWORDS_CONTENT_ROOT")
        cls.scenes = {}
        for entry in DIAGRAM_SETS:
            built = json.loads((ROOT / "words" / f"{entry.name}.json").read_text(encoding="utf-8"))
            source, _ = load(entry.name)
            if [w["word"] for w in built["words"]] != [w["word"] for w in source["words"]]:
                raise AssertionError(f"{ROOT}: words/{entry.name}.json is not the build of content/words: "
                                     "build the content again")
            cls.scenes[entry.name] = (built_scene(f"learn_{entry.name}"), built_scene(f"test_{entry.name}"))

    def test_markers_of_a_view_are_apart_inside_their_regions_and_labels_apart(self):
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                table, arts = load(entry.name)
                _, test = self.scenes[entry.name]
                by_name = {o["name"]: o for o in flatten(test["objects"])}
                # The views share one picture rect; a two-view set swaps the picture in it.
                picture = by_name.get("img_word") or by_name["diagram"]
                x0, y0, w, h = picture["rect"]
                for numbers, art in zip(view_numbers(entry), arts):
                    spots = {n: centre(by_name[f"t{n}"]["rect"]) for n in numbers}
                    for i, a in enumerate(numbers):
                        for b in numbers[i + 1:]:
                            distance = float(np.hypot(spots[a][0] - spots[b][0], spots[a][1] - spots[b][1]))
                            self.assertGreaterEqual(distance, ds.spot_spacing(entry.name), (a, b))
                    regions = {n: table["words"][n - 1]["region"] for n in numbers}
                    masks = dl.region_masks(dl.parse_art(art), list(regions.values()), w, h)
                    r = int(ds.SPOT_DOT_R)
                    yy, xx = np.mgrid[-r:r + 1, -r:r + 1]
                    dot = xx ** 2 + yy ** 2 <= r * r
                    for n, (sx, sy) in spots.items():
                        # A marker's centre falls on a corner of four pixels (its spot lies half
                        # a pixel away): it is on its region when one of those four is.
                        cx, cy = round(sx - x0), round(sy - y0)
                        self.assertTrue(masks[regions[n]][cy - 1:cy + 1, cx - 1:cx + 1].any(),
                                        f"word {n} off its region")
                        # the dot of the leader line sits on the structure, not on its edge
                        under = masks[regions[n]][cy - r:cy + r + 1, cx - r:cx + r + 1][dot].mean()
                        self.assertGreaterEqual(under, 0.3, f"word {n}: its region is under {under:.0%} of its dot")
                    labels = [(n, by_name[str(n)]["rect"]) for n in numbers]
                    for i, (a, rect_a) in enumerate(labels):
                        for b, rect_b in labels[i + 1:]:
                            self.assertFalse(dl.rects_overlap(rect_a, rect_b), (a, b))

    def test_tap_areas_of_a_view_are_a_finger_wide_apart_and_clear_of_other_controls(self):
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                _, test = self.scenes[entry.name]
                objs = list(flatten(test["objects"]))
                by_name = {o["name"]: o for o in objs}
                markers = {f"t{n}" for n in range(1, entry.count + 1)}
                controls = [o["rect"] for o in objs if "button" in o and o["name"] not in markers]
                for numbers in view_numbers(entry):
                    discs = {n: (*centre(by_name[f"t{n}"]["rect"]), by_name[f"t{n}"]["button"]["reach"])
                             for n in numbers}
                    for n, (x, y, r) in discs.items():
                        self.assertGreaterEqual(2 * r, ds.spot_spacing(entry.name), f"word {n}")
                        for m, (ox, oy, o_r) in discs.items():
                            if m > n:
                                self.assertGreaterEqual(np.hypot(x - ox, y - oy), r + o_r, (n, m))
                        for cx, cy, cw, ch in controls:
                            gap = np.hypot(max(cx - x, 0, x - cx - cw), max(cy - y, 0, y - cy - ch))
                            self.assertGreaterEqual(gap, r, f"word {n} reaches onto a control")

    def test_every_word_has_its_objects_and_every_marker_calls_its_sets_handler(self):
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                learn, test = self.scenes[entry.name]
                for scene in (learn, test):
                    objs = list(flatten(scene["objects"]))
                    names = [o["name"] for o in objs]
                    self.assertEqual(len(names), len(set(names)), "names must be unique")
                    self.assertFalse([o["name"] for o in objs if o.get("active") is False])
                    for n in range(1, entry.count + 1):
                        self.assertIn(str(n), names)
                    self.assertNotIn(str(entry.count + 1), names)
                by_name = {o["name"]: o for o in flatten(test["objects"])}
                for n in range(1, entry.count + 1):
                    self.assertEqual(by_name[f"t{n}"]["button"]["click"],
                                     [{"call": entry.answer_operation, "arg": n}])
                    # Named by place among the spots shown, never by the word.
                    self.assertEqual(by_name[f"t{n}"]["button"]["label"], "Spot {position} of {count}")
                    self.assertEqual(by_name[f"check{n}"]["announce"], "Right: {word}")
                    self.assertIn(f"cross{n}", by_name)
                for name in ("img_read", "btn_listen", "btn_back", "sound_group", "controller"):
                    self.assertIn(name, by_name)
                group = {c["name"] for c in by_name["sound_group"]["children"]}
                self.assertEqual(group, set(CATALOGUE.sound_switch))
                learn_names = {o["name"] for o in flatten(learn["objects"])}
                for name in ("btn_next", "btn_prev", "btn_listen", "txt_current_word_no", "btn_back",
                             *CATALOGUE.sound_switch):
                    self.assertIn(name, learn_names)

    def test_a_tap_on_a_words_spot_in_learning_selects_that_word_and_its_light_covers_the_spot(self):
        import diagram_masks as dm
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                learn, test = self.scenes[entry.name]
                quiz = {o["name"]: o for o in flatten(test["objects"])}
                shown = {o["name"]: o for o in flatten(learn["objects"])}
                groups = [o for o in learn["objects"] if o["name"].startswith("explore")]
                self.assertEqual(len(groups), len(view_numbers(entry)))
                for group, numbers in zip(groups, view_numbers(entry)):
                    areas = group["children"]
                    self.assertEqual(sorted(a["name"] for a in areas), sorted(f"area{n}" for n in numbers))
                    for n in numbers:
                        sx, sy = centre(quiz[f"t{n}"]["rect"])
                        under = [a for a in areas if dm.grid_covers(a["area"], a["rect"], sx, sy)]
                        self.assertTrue(under, f"word {n}: no tap area under its spot")
                        smallest = min(under, key=lambda a: sum(sum(row[1::2]) for row in a["area"]["rows"]))
                        self.assertEqual(smallest["name"], f"area{n}")
                        self.assertEqual(smallest["area"]["click"], [{"call": "load_tapped_learn_word", "arg": n}])
                        # The marker's centre falls on a corner of four pixels: one of them lit.
                        x, y, w, h = shown[f"lit{n}"]["rect"]
                        self.assertTrue(x <= sx <= x + w and y <= sy <= y + h, f"word {n}")

    def test_two_view_scenes_open_on_the_first_view_and_single_view_scenes_show_their_diagram(self):
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                for scene in self.scenes[entry.name]:
                    by_name = {o["name"]: o for o in flatten(scene["objects"])}
                    if entry.views:
                        self.assertEqual(by_name["img_word"]["image"],
                                         CATALOGUE.resource_path + "/" + entry.name + entry.views[0].suffix)
                        self.assertNotIn("diagram", by_name)
                    else:
                        self.assertNotIn("img_word", by_name)
                        self.assertEqual(by_name["diagram"]["image"], f"images/diagrams/{entry.name}")


class CheckPlaceTest(unittest.TestCase):
    """The check after a right answer covers none of the answer: not the spot, its label or
    leader line, nor another marker, and it stays on the diagram area."""

    def test_every_built_check_sits_beside_its_spot_clear_of_the_label_and_every_marker(self):
        if "BODYWORDS_CONTENT_ROOT" not in os.environ and not (ROOT / "scenes").is_dir():
            self.skipTest(f"no built content root at {ROOT}")
        for entry in DIAGRAM_SETS:
            with self.subTest(set=entry.name):
                by_name = {o["name"]: o for o in flatten(built_scene(f"test_{entry.name}")["objects"])}
                for numbers in view_numbers(entry):
                    spots = {n: centre(by_name[f"t{n}"]["rect"]) for n in numbers}
                    for n in numbers:
                        x, y, w, h = by_name[f"check{n}"]["rect"]
                        cx, cy = x + w / 2, y + h / 2
                        where = f"word {n}"
                        self.assertTrue(0 <= x and x + w <= 1080
                                        and dl.AREA_TOP <= y and y + h <= dl.AREA_BOTTOM, where)
                        for other, (sx, sy) in spots.items():
                            self.assertGreaterEqual(math.hypot(cx - sx, cy - sy), w / 2 + dl.MARKER_D / 2,
                                                    f"{where}: over the marker of word {other}")
                        label = by_name[str(n)]["rect"]
                        self.assertFalse(dl.rects_overlap([x, y, w, h], label), f"{where}: over its label")
                        # the leader line, from the label's inner edge to the spot, sampled
                        sx, sy = spots[n]
                        lx, ly = centre(label)
                        ax, ay = (label[0] + label[2], ly) if lx < sx else (label[0], ly)
                        for t in np.linspace(0, 1, 50):
                            px, py = ax + t * (sx - ax), ay + t * (sy - ay)
                            self.assertGreater(math.hypot(cx - px, cy - py), w / 2, f"{where}: over its leader")

    def fixture(self, spot, label_rect, other_spots=()):
        label = dl.Label(word=1, text="word", lines=["word"], spot=spot, rect=label_rect, side="left")
        spots = {1: spot, **{n + 2: s for n, s in enumerate(other_spots)}}
        return dl.ViewLayout(name="v", picture_rect=[0, 0, 1080, 1584], spots=spots, labels=[label], depth={})

    def test_the_check_moves_off_the_edge_a_neighbour_and_the_structure(self):
        side = ds.CHECK_SIZE
        right_half = np.zeros((1584, 1080), bool)
        right_half[:, 500:] = True
        # (case, spot, other spots, the word's structure, where the check's centre must be)
        cases = [
            ("top right by default", (500, 700), (), None, lambda dx, dy: dx > 0 and dy < 0),
            ("off the screen's right edge", (1060, 700), (), None, lambda dx, dy: dx < 0),
            ("off the top of the diagram area", (500, dl.AREA_TOP + 20), (), None, lambda dx, dy: dy > 0),
            ("clear of a neighbour at the top right", (500, 700), [(580, 620)], None,
             lambda dx, dy: not (dx > 0 and dy < 0)),
            ("off its own structure", (500, 700), (), right_half, lambda dx, dy: dx < 0),
        ]
        for name, spot, others, mask, wanted in cases:
            with self.subTest(name):
                layout = self.fixture(spot, [14, 1400, 228, 60], others)
                x, y, w, h = ds.check_rects([layout], None if mask is None else {1: mask})[1]
                self.assertEqual((w, h), (side, side))
                dx, dy = x + w / 2 - spot[0], y + h / 2 - spot[1]
                self.assertTrue(wanted(dx, dy), (dx, dy))
                self.assertGreaterEqual(math.hypot(dx, dy), side / 2 + dl.MARKER_D / 2)

    def test_a_spot_hemmed_in_on_every_side_is_a_fault_of_the_layout(self):
        ring = [(500 + 112 * math.cos(a), 700 + 112 * math.sin(a))
                for a in np.linspace(0, 2 * math.pi, 12, endpoint=False)]
        with self.assertRaisesRegex(dl.LayoutError, "word 1 .*no place beside its spot"):
            ds.check_rects([self.fixture((500, 700), [14, 1400, 228, 60], ring)])


if __name__ == "__main__":
    unittest.main()
