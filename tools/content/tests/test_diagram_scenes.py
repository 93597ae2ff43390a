"""The diagram scenes as the app loads them, built from the real art and word tables."""

import concurrent.futures
import json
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

CONTENT = Path(__file__).resolve().parents[3] / "content"
# Every diagram set with its word count.
COUNTS = {"muscles": 14, "bones": 22, "circulatory": 21, "respiratory": 17, "digestive": 14, "nervous": 23,
          "endocrine": 10, "lymphatic": 12, "urinary": 5, "reproductive": 26, "handfoot": 15}
# The sets present in this checkout (art and word table).
SETS = {s: n for s, n in COUNTS.items()
        if (CONTENT / "words" / f"{s}.json").is_file()
        and all(ds.art_path(CONTENT, s, v).is_file() for v in ds.VIEWS[s])}


def load(set_name):
    table = json.loads((CONTENT / "words" / f"{set_name}.json").read_text(encoding="utf-8"))
    arts = [ds.art_path(CONTENT, set_name, v).read_text(encoding="utf-8") for v in ds.VIEWS[set_name]]
    return table, arts


def flatten(objects):
    for obj in objects:
        yield obj
        yield from flatten(obj.get("children", []))


def _lay_out(set_name):
    table, arts = load(set_name)
    return set_name, (table, ds.layout_set(set_name, table, arts))


_LAYOUTS = {}


def layouts_of(set_name):
    # Laying out a set takes seconds: the first call lays every set out at once, each in a
    # worker process of its own.
    if not _LAYOUTS:
        workers = max(1, min(len(SETS), os.cpu_count() or 1, 6))
        with concurrent.futures.ProcessPoolExecutor(workers) as pool:
            _LAYOUTS.update(pool.map(_lay_out, sorted(SETS, key=lambda s: -SETS[s])))
    if set_name not in _LAYOUTS:
        _LAYOUTS.update([_lay_out(set_name)])
    return _LAYOUTS[set_name]


_LIT = {}


def lit_of(set_name):
    """The set's lit structures and the checks of its quiz scene (diagram_scenes.light_up)."""
    if set_name not in _LIT:
        table, layouts = layouts_of(set_name)
        _LIT[set_name] = ds.light_up(set_name, table, load(set_name)[1], layouts)
    return _LIT[set_name]


def scenes_of(set_name):
    _, layouts = layouts_of(set_name)
    leaders = {label.word: ds.leader_png(label)[0] for layout in layouts for label in layout.labels}
    lit, _ = lit_of(set_name)
    return ds.learn_scene(set_name, layouts, leaders, lit), ds.test_scene(set_name, layouts, leaders, lit)


class DiagramSetsTest(unittest.TestCase):
    def test_tables_have_their_counts_and_regions_that_exist_in_the_art(self):
        self.assertIn("bones", SETS)
        for set_name, count in SETS.items():
            with self.subTest(set=set_name):
                table, arts = load(set_name)
                self.assertEqual(len(table["words"]), count)
                words = [w["word"].lower() for w in table["words"]]
                self.assertEqual(len(set(words)), count, "a word appears twice")
                ids = set().union(*(dl.parse_art(a).ids() for a in arts))
                for entry in table["words"]:
                    self.assertIn(entry["region"], ids, entry["word"])

    def test_spots_of_a_view_are_apart_inside_their_regions_and_labels_apart(self):
        for set_name in SETS:
            with self.subTest(set=set_name):
                table, layouts = layouts_of(set_name)
                self.assertEqual(layouts[0].clashes, 0)
                for layout in layouts:
                    spots = list(layout.spots.values())
                    for i, a in enumerate(spots):
                        for b in spots[i + 1:]:
                            self.assertGreaterEqual(((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5,
                                                    dl.SPOT_SPACING)
                _, arts = load(set_name)
                for layout, art in zip(layouts, arts):
                    x0, y0, w, h = layout.picture_rect
                    regions = {n: table["words"][n - 1]["region"] for n in layout.spots}
                    masks = dl.region_masks(dl.parse_art(art), list(regions.values()), w, h)
                    r = int(ds.SPOT_DOT_R)
                    yy, xx = np.mgrid[-r:r + 1, -r:r + 1]
                    dot = xx ** 2 + yy ** 2 <= r * r
                    for n, (sx, sy) in layout.spots.items():
                        cx, cy = int(sx - x0), int(sy - y0)
                        self.assertTrue(masks[regions[n]][cy, cx], f"word {n} off its region")
                        # the dot of the leader line sits on the structure, not on its edge
                        under = masks[regions[n]][cy - r:cy + r + 1, cx - r:cx + r + 1][dot].mean()
                        self.assertGreaterEqual(under, 0.3, f"word {n}: its region is under {under:.0%} of its dot")
                    for a in layout.labels:
                        for b in layout.labels:
                            if a.word < b.word:
                                self.assertFalse(dl.rects_overlap(a.rect, b.rect), (a.word, b.word))


class SceneObjectsTest(unittest.TestCase):
    def test_every_word_has_its_objects_and_every_marker_calls_its_rows_handler(self):
        cases = [("bones", 22, "advanced_test_result"), ("handfoot", 15, "advanced_test_result"),
                 ("muscles", 14, "advanced_muscles_test_result"),
                 ("circulatory", 21, "advanced_circulatory_test_result")]
        for set_name, count, handler in cases:
            with self.subTest(set=set_name):
                learn, test = scenes_of(set_name)
                for scene in (learn, test):
                    objs = list(flatten(scene["objects"]))
                    names = [o["name"] for o in objs]
                    self.assertEqual(len(names), len(set(names)), "names must be unique")
                    self.assertFalse([o["name"] for o in objs if o.get("active") is False])
                    for n in range(1, count + 1):
                        self.assertIn(str(n), names)
                    self.assertNotIn(str(count + 1), names)
                by_name = {o["name"]: o for o in flatten(test["objects"])}
                for n in range(1, count + 1):
                    self.assertEqual(by_name[f"t{n}"]["button"]["click"], [{"call": handler, "arg": n}])
                    # Named by place among the spots shown, never by the word.
                    self.assertEqual(by_name[f"t{n}"]["button"]["label"], "Spot {position} of {count}")
                    self.assertEqual(by_name[f"check{n}"]["announce"], "Right: {word}")
                    self.assertIn(f"check{n}", by_name)
                    self.assertIn(f"cross{n}", by_name)
                for name in ("img_read", "btn_listen", "btn_back", "sound_group", "controller"):
                    self.assertIn(name, by_name)
                group = {c["name"] for c in by_name["sound_group"]["children"]}
                self.assertEqual(group, {"btn_sound_on", "btn_sound_off"})
                learn_names = {o["name"] for o in flatten(learn["objects"])}
                for name in ("btn_next", "btn_prev", "btn_listen", "txt_current_word_no", "btn_back",
                             "btn_sound_on", "btn_sound_off"):
                    self.assertIn(name, learn_names)

    def test_two_view_scenes_open_on_the_first_view_and_single_view_scenes_show_their_diagram(self):
        for set_name in ("muscles", "circulatory", "bones"):
            with self.subTest(set=set_name):
                for scene in scenes_of(set_name):
                    by_name = {o["name"]: o for o in flatten(scene["objects"])}
                    if len(ds.VIEWS[set_name]) == 2:
                        self.assertEqual(by_name["img_word"]["image"],
                                         f"images/words/english/bodyparts/{set_name}/images/{ds.VIEWS[set_name][0]}")
                    else:
                        self.assertNotIn("img_word", by_name)
                        self.assertEqual(by_name["diagram"]["image"], f"images/diagrams/{set_name}")

    def test_a_tap_on_a_words_spot_in_learning_selects_that_word_and_its_light_covers_the_spot(self):
        import diagram_masks as dm
        for set_name in SETS:
            with self.subTest(set=set_name):
                learn, test = scenes_of(set_name)
                _, layouts = layouts_of(set_name)
                lit, checks = lit_of(set_name)
                checks(test)  # every mask under its spot, every tap area on its structure
                groups = {o["name"]: o for o in learn["objects"] if o["name"].startswith("explore")}
                self.assertEqual(len(groups), len(layouts))
                for v, layout in enumerate(layouts, start=1):
                    areas = groups[f"explore{v}"]["children"]
                    for n, (sx, sy) in layout.spots.items():
                        under = [a for a in areas if dm.grid_covers(a["area"], a["rect"], sx, sy)]
                        smallest = min(under, key=lambda a: sum(sum(row[1::2]) for row in a["area"]["rows"]))
                        self.assertEqual(smallest["name"], f"area{n}")
                        self.assertEqual(smallest["area"]["click"], [{"call": "load_tapped_learn_word", "arg": n}])
                        x, y, w, h = lit.rects[n]
                        self.assertTrue(x <= sx < x + w and y <= sy < y + h, f"word {n}")

    def test_the_split_of_a_two_view_table_is_checked(self):
        table = {"words": [{"word": f"w{n}", "region": f"r{n}", "view": 1 if n <= 6 else 2} for n in range(1, 15)]}
        self.assertEqual([len(v) for v in ds.view_words("muscles", table)], [6, 8])
        bad = [
            (7, {"view": 1}),        # word 7 belongs to the back view
            (6, {"view": 2}),
            (3, {"view": None}),
            (2, {"region": ""}),
        ]
        for n, change in bad:
            with self.subTest(word=n, change=change):
                broken = json.loads(json.dumps(table))
                broken["words"][n - 1].update(change)
                with self.assertRaisesRegex(dl.LayoutError, f"word {n} "):
                    ds.view_words("muscles", broken)


if __name__ == "__main__":
    unittest.main()
