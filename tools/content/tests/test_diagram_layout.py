"""Placement on diagram views: masks from the art, spots deep inside and apart, labels in the
margins that never overlap."""

import sys
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import diagram_layout as dl  # noqa: E402
import ui_kit  # noqa: E402
from assets import FONTS  # noqa: E402

FONT_FILE = FONTS[ui_kit.FONT_BOLD + ".ttf"]


def svg(body: str, w: int = 200, h: int = 100) -> str:
    return f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {w} {h}">{body}</svg>'


def disc(cx, cy, r):
    yy, xx = np.mgrid[0:200, 0:400]
    return (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r


class MaskTest(unittest.TestCase):
    def masks(self, body, regions, w=200, h=100, size=(200, 100)):
        return dl.region_masks(dl.parse_art(svg(body, w, h)), regions, *size)

    def test_a_shape_drawn_on_top_hides_the_region_under_it(self):
        m = self.masks('<rect id="a" x="0" y="0" width="100" height="100" fill="#F00"/>'
                       '<rect x="50" y="0" width="100" height="100" fill="#0F0"/>', ["a"])
        self.assertEqual(m["a"][:, :50].sum(), 50 * 100)
        self.assertEqual(m["a"][:, 50:].sum(), 0)

    def test_a_group_region_takes_its_children_and_their_inherited_fill(self):
        m = self.masks('<g id="pair" style="fill:#123456"><circle cx="30" cy="50" r="20"/>'
                       '<circle cx="170" cy="50" r="20"/></g>', ["pair"])
        self.assertTrue(m["pair"][50, 30] and m["pair"][50, 170])
        self.assertFalse(m["pair"][50, 100])

    def test_an_outline_only_shape_covers_its_stroke_not_its_inside(self):
        m = self.masks('<circle id="ring" cx="100" cy="50" r="40" fill="none" stroke="#000" stroke-width="10"/>',
                       ["ring"])
        self.assertTrue(m["ring"][50, 140])
        self.assertFalse(m["ring"][50, 100])

    def test_the_art_is_fitted_and_centred_in_the_picture(self):
        # A square art in a 200 x 100 picture is drawn 100 x 100 in the middle.
        m = self.masks('<rect id="all" x="0" y="0" width="10" height="10" fill="#000"/>', ["all"], 10, 10)
        cols = np.nonzero(m["all"].any(axis=0))[0]
        self.assertEqual((cols.min(), cols.max()), (50, 149))

    def test_nothing_outside_the_view_box_is_drawn_even_where_there_is_room(self):
        # A square art in a wide picture leaves room at the sides; a shape reaching out of
        # the view box must still be cut at it, in the masks as in the picture.
        body = '<rect id="wide" x="-50" y="0" width="110" height="10" fill="#000"/>'
        m = self.masks(body, ["wide"], 10, 10)
        cols = np.nonzero(m["wide"].any(axis=0))[0]
        self.assertEqual((cols.min(), cols.max()), (50, 149))
        art = dl.parse_art(svg(body, 10, 10))
        alpha = dl.picture_alpha(art, 200, 100)
        self.assertFalse(alpha[:, :48].any())

    def test_an_outline_holds_what_is_drawn_over_it_and_the_visible_mask_does_not(self):
        # A nail drawn on a thumb: the thumb's outline holds the nail, its visible part not.
        art = dl.parse_art(svg('<rect id="thumb" x="20" y="20" width="120" height="60" fill="#C96"/>'
                               '<circle id="nail" cx="120" cy="50" r="15" fill="#FCC"/>'))
        outline = dl.outline_masks(art, ["thumb", "nail"], 200, 100)
        visible = dl.region_masks(art, ["thumb", "nail"], 200, 100)
        self.assertTrue(outline["thumb"][50, 120] and outline["nail"][50, 120])
        self.assertFalse(visible["thumb"][50, 120])
        self.assertFalse(outline["nail"][50, 60])

    def test_an_unknown_region_is_an_error_naming_it(self):
        with self.assertRaisesRegex(dl.LayoutError, "'nose'"):
            self.masks('<rect x="0" y="0" width="10" height="10"/>', ["nose"])


class DepthAndCandidatesTest(unittest.TestCase):
    def test_depth_grows_from_the_edge_to_the_middle(self):
        mask = np.zeros((21, 41), bool)
        mask[:, :] = True
        depth = dl.depth_map(mask)
        self.assertEqual(depth[0, 20], 1)
        self.assertEqual(depth[10, 20], 11)
        self.assertEqual(depth.max(), 11)

    def test_the_first_candidate_of_a_blob_is_deep_and_central(self):
        c = dl.candidates(1, disc(200, 100, 40))
        x, y = c.points[0]
        self.assertLess(np.hypot(x - 200, y - 100), 6)
        self.assertGreaterEqual(c.depth[0], 34)

    def test_a_region_drawn_twice_is_marked_inside_one_part_not_between_them(self):
        c = dl.candidates(1, disc(80, 100, 30) | disc(320, 100, 30))
        x, y = c.points[0]
        self.assertTrue(np.hypot(x - 80, y - 100) < 6 or np.hypot(x - 320, y - 100) < 6)

    def test_a_spot_prefers_the_deep_part_of_its_structure_off_other_words_structures(self):
        blob = disc(200, 100, 40)
        # Off-limits: the middle and the left half (another word's structure over it).
        avoid = disc(200, 100, 20) | (np.mgrid[0:200, 0:400][1] < 200)
        c = dl.candidates(1, blob, avoid=avoid)
        x, y = c.points[0]
        self.assertFalse(avoid[y, x])
        self.assertGreaterEqual(c.depth[0], dl.depth_floor(c.best_depth))
        # Where every deep point is off-limits, a deep point off-limits comes before the rim.
        core = disc(200, 100, 36)
        c = dl.candidates(1, blob, avoid=core)
        x, y = c.points[0]
        self.assertTrue(core[y, x])
        self.assertGreaterEqual(c.depth[0], dl.depth_floor(c.best_depth))
        self.assertLess(c.depth[-1], dl.depth_floor(c.best_depth))

    def test_the_depth_a_spot_needs_is_its_dot_or_half_a_thin_structure(self):
        for best, floor in ((40, dl.MIN_SPOT_DEPTH), (16, dl.MIN_SPOT_DEPTH), (9, 5), (2, 1), (1, 1)):
            self.assertEqual(dl.depth_floor(best), floor, best)

    def test_an_empty_mask_has_no_candidates(self):
        self.assertEqual(len(dl.candidates(1, np.zeros((10, 10), bool)).points), 0)


class SpotsTest(unittest.TestCase):
    def test_spots_of_overlapping_regions_are_pushed_apart_inside_their_regions(self):
        # Two long bars side by side 40 px apart: their centres clash, their ends do not.
        a = np.zeros((200, 400), bool)
        b = np.zeros((200, 400), bool)
        a[10:190, 100:130] = True
        b[10:190, 140:170] = True
        cands = [dl.candidates(1, a), dl.candidates(2, b)]
        spots, clashes = dl.place_spots(cands, spacing=96)
        self.assertEqual(clashes, 0)
        (x1, y1), (x2, y2) = spots[1], spots[2]
        self.assertTrue(a[int(y1), int(x1)] and b[int(y2), int(x2)])
        self.assertGreaterEqual(np.hypot(x1 - x2, y1 - y2), 96)

    def test_fixed_spots_of_the_other_view_are_kept_clear(self):
        cands = [dl.candidates(1, disc(200, 100, 60))]
        spots, clashes = dl.place_spots(cands, fixed=[(200.0, 100.0)], spacing=50)
        self.assertEqual(clashes, 0)
        self.assertGreaterEqual(np.hypot(spots[1][0] - 200, spots[1][1] - 100), 50)

    def test_a_blocking_neighbour_is_moved_aside(self):
        # Word 1 fits only in the small disc, where word 2 (a big region around it) was put
        # first: the repair moves word 2 away and word 1 in.
        small = disc(100, 100, 8)
        big = disc(140, 100, 70)
        cands = [dl.candidates(1, small), dl.candidates(2, big)]
        spots = dl._repair(cands, {1: (100.0, 100.0), 2: (104.0, 100.0)}, [], 90)
        self.assertEqual(dl._clashing(spots, [], 90), [])
        self.assertTrue(small[int(spots[1][1]), int(spots[1][0])])
        self.assertTrue(big[int(spots[2][1]), int(spots[2][0])])

    def test_a_chain_of_crowded_spots_is_untangled(self):
        # Four bars side by side, 30 px apart: the spots must take turns at the two ends and
        # the middle, which greedy placement and moving one neighbour aside do not find.
        bars = []
        for k in range(4):
            m = np.zeros((600, 600), bool)
            m[20:520, 100 + 30 * k:112 + 30 * k] = True
            bars.append(dl.candidates(k + 1, m))
        spots, clashes = dl.place_spots(bars, spacing=150)
        self.assertEqual(clashes, 0)
        for a in spots:
            for b in spots:
                if a < b:
                    self.assertGreaterEqual(np.hypot(spots[a][0] - spots[b][0], spots[a][1] - spots[b][1]), 150)
            self.assertTrue(bars[a - 1].points.tolist().count([int(spots[a][0]), int(spots[a][1])]))

    def test_regions_too_close_for_any_placement_are_counted_as_clashes(self):
        cands = [dl.candidates(1, disc(100, 100, 5)), dl.candidates(2, disc(120, 100, 5))]
        _, clashes = dl.place_spots(cands, spacing=96)
        self.assertEqual(clashes, 2)


class LabelsTest(unittest.TestCase):
    def test_stack_keeps_boxes_apart_in_bounds_and_near_their_wish(self):
        cases = [
            # (wanted centres and heights, top, bottom)
            ([(100, 40), (300, 40)], 0, 1000),      # free: stay centred on the wish
            ([(100, 40), (105, 40), (110, 40)], 0, 1000),
            ([(5, 40), (8, 40)], 0, 1000),           # pushed down from the top edge
            ([(990, 40), (995, 40)], 0, 1000),       # pushed up from the bottom edge
            ([(500, 40)] * 10, 300, 772),            # exactly full
        ]
        for items, top, bottom in cases:
            with self.subTest(items=items[:3]):
                tops = dl.stack(items, top, bottom, 8)
                for i, (t, (_, h)) in enumerate(zip(tops, items)):
                    self.assertGreaterEqual(t, top)
                    self.assertLessEqual(t + h, bottom)
                    if i:
                        self.assertGreaterEqual(t, tops[i - 1] + items[i - 1][1] + 8)
        self.assertEqual(dl.stack([(100, 40), (300, 40)], 0, 1000, 8), [80, 280])

    def test_stack_refuses_more_than_the_column_holds(self):
        with self.assertRaises(dl.LayoutError):
            dl.stack([(500, 100)] * 5, 0, 400, 8)

    def test_labels_sit_on_the_side_of_their_spot_and_never_overlap(self):
        centre = 540
        spots = {n: (300 + (n % 2) * 480, 300 + n * 37) for n in range(1, 31)}
        words = [(n, "word %d" % n if n % 5 else "latissimus dorsi") for n in spots]
        labels = dl.place_labels(words, spots, FONT_FILE, centre)
        for a in labels:
            self.assertEqual(a.side, "left" if a.spot[0] < centre else "right")
            self.assertGreaterEqual(a.rect[1], dl.AREA_TOP)
            self.assertLessEqual(a.rect[1] + a.rect[3], dl.AREA_BOTTOM)
            inner = a.rect[0] + a.rect[2] if a.side == "left" else a.rect[0]
            self.assertTrue(inner <= dl.PICTURE_X0 if a.side == "left" else inner >= dl.PICTURE_X1)
            for b in labels:
                if a.word < b.word:
                    self.assertFalse(dl.rects_overlap(a.rect, b.rect), (a.word, b.word))

    def test_leader_lines_of_a_column_do_not_cross(self):
        # Two spots at almost the same height, the lower one nearer the column.
        spots = {1: (500.0, 800.0), 2: (300.0, 804.0)}
        labels = dl.place_labels([(1, "arch"), (2, "heel")], spots, FONT_FILE, 800)
        a, b = labels
        self.assertFalse(dl.segments_cross(a.anchor, a.spot, b.anchor, b.spot))

    def test_a_leader_line_that_would_run_through_another_spot_goes_to_the_other_side(self):
        # Spot 1 is right of the middle, but spot 2 lies between it and the right column.
        spots = {1: (600.0, 800.0), 2: (760.0, 802.0)}
        labels = dl.place_labels([(1, "sacrum"), (2, "pelvis")], spots, FONT_FILE, 540)
        self.assertEqual([label.side for label in labels], ["left", "right"])
        self.assertEqual(dl._leader_faults(labels, spots), 0)

    def test_a_full_column_hands_its_labels_nearest_the_middle_to_the_other(self):
        spots = {n: (500.0 - n, 700.0) for n in range(1, 25)}     # all left of the middle
        labels = dl.place_labels([(n, "ulna") for n in spots], spots, FONT_FILE, 540)
        right = [label.word for label in labels if label.side == "right"]
        self.assertTrue(right)
        self.assertEqual(min(right), 1)   # word 1's spot is the nearest the middle

    def test_beside_a_wide_picture_labels_keep_clear_of_it_or_give_up(self):
        obstacles = np.zeros((dl.SCREEN_H, dl.SCREEN_W), bool)
        obstacles[600:900, 0:400] = True          # a hand reaching into the left column
        spots = {1: (300.0, 700.0), 2: (300.0, 1200.0)}
        labels = dl.place_labels_around([(1, "thumb"), (2, "heel")], spots, FONT_FILE, 540, obstacles)
        self.assertIsNotNone(labels)
        for label in labels:
            x, y, w, h = label.rect
            self.assertFalse(obstacles[y:y + h, x:x + w].any())
        self.assertLessEqual(abs(labels[1].rect[1] + labels[1].rect[3] / 2 - 1200), 1)
        obstacles[:, 0:400] = True                 # no room at all in the column: the other side
        moved = dl.place_labels_around([(1, "thumb")], spots, FONT_FILE, 540, obstacles)
        self.assertEqual(moved[0].side, "right")
        obstacles[:, 680:] = True                  # nor there
        self.assertIsNone(dl.place_labels_around([(1, "thumb")], spots, FONT_FILE, 540, obstacles))

    def test_a_leader_line_through_another_spot_sends_its_label_to_the_other_side(self):
        # Word 1's spot is left of the middle, but word 2's spot lies on the way to the left
        # column at the same height.
        obstacles = np.zeros((dl.SCREEN_H, dl.SCREEN_W), bool)
        spots = {1: (500.0, 800.0), 2: (300.0, 800.0)}
        labels = dl.place_labels_around([(1, "thumb"), (2, "heel")], spots, FONT_FILE, 540, obstacles)
        self.assertEqual([label.side for label in labels], ["right", "left"])

    def test_a_word_wider_than_the_column_breaks_with_a_hyphen_at_the_label_size(self):
        cases = [("musculocutaneous nerve", ["musculo-", "cutaneous", "nerve"]),
                 ("bulbourethral gland", ["bulbo-", "urethral", "gland"]),
                 ("endometrium", ["endo-", "metrium"]),
                 ("heel", ["heel"])]
        for text, expected in cases:
            with self.subTest(text):
                size, lines, (w, _) = dl.fit_label(text, FONT_FILE)
                self.assertEqual(size, dl.LABEL_FONT_SIZE)
                self.assertEqual(lines, expected)
                self.assertLessEqual(w, dl.COLUMN_W)
        # A word the table does not know breaks after the most letters that fit.
        size, lines, (w, _) = dl.fit_label("pneumonoultramicroscopic", FONT_FILE)
        self.assertGreater(len(lines), 1)
        self.assertTrue(all(line.endswith("-") for line in lines[:-1]))
        self.assertEqual("".join(line.rstrip("-") for line in lines), "pneumonoultramicroscopic")
        self.assertLessEqual(w, dl.COLUMN_W)


if __name__ == "__main__":
    unittest.main()
