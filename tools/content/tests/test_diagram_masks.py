"""The lit masks, hit grids and checks of diagram_masks on small drawn fixtures."""

import io
import sys
import unittest
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import diagram_masks as dm  # noqa: E402


def disc(shape, cx, cy, r):
    yy, xx = np.mgrid[0:shape[0], 0:shape[1]]
    return (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r


class WholeMasksTest(unittest.TestCase):
    def test_a_word_takes_in_what_it_contains_transitively_and_nothing_of_another_view(self):
        shape = (40, 40)
        hand = disc(shape, 20, 20, 15)
        finger = disc(shape, 10, 10, 4) & ~hand
        nail = disc(shape, 8, 8, 1)
        visible = {1: hand & ~finger & ~nail, 2: finger & ~nail, 3: nail}
        whole = dm.whole_masks(visible, {1: [2, 9], 2: [3]})  # 9: a word of the other view
        self.assertTrue((whole[1] == (visible[1] | visible[2] | visible[3])).all())
        self.assertTrue((whole[2] == (visible[2] | visible[3])).all())
        self.assertTrue((whole[3] == visible[3]).all())
        # A cycle in a table does not loop.
        looped = dm.whole_masks(visible, {1: [2], 2: [1]})
        self.assertTrue((looped[1] == looped[2]).all())

    def test_a_contained_word_drawn_in_several_places_joins_only_where_it_touches(self):
        shape = (40, 80)
        thumb = np.zeros(shape, bool)
        thumb[10:30, 5:15] = True
        nails = disc(shape, 10, 12, 2) | disc(shape, 40, 12, 2) | disc(shape, 60, 12, 2)
        whole = dm.whole_masks({1: thumb & ~nails, 2: nails}, {1: [2]})
        self.assertTrue(whole[1][12, 10], "its own nail")
        self.assertFalse(whole[1][12, 40] or whole[1][12, 60], "the other fingers' nails")
        # Drawn apart (an inset), a contained word joins whole.
        inset = disc(shape, 60, 30, 5) | disc(shape, 45, 30, 3)
        whole = dm.whole_masks({1: thumb, 2: inset}, {1: [2]})
        self.assertTrue(whole[1][30, 60] and whole[1][30, 45])


class MaskPictureTest(unittest.TestCase):
    def test_the_picture_is_the_masks_box_white_with_an_opaque_rim_and_a_translucent_inside(self):
        mask = np.zeros((60, 80), bool)
        mask[10:50, 20:70] = True
        img = Image.open(io.BytesIO(dm.mask_png(mask))).convert("RGBA")
        self.assertEqual(img.size, (50, 40))
        px = np.asarray(img)
        self.assertTrue((px[:, :, :3][px[:, :, 3] > 0] == 255).all(), "one colour: white")
        self.assertEqual(px[0, 0, 3], 255)
        self.assertEqual(px[20, 25, 3], dm.INSIDE_ALPHA)
        self.assertEqual(px[dm.RIM_PX, 25, 3], dm.INSIDE_ALPHA)
        self.assertEqual(px[dm.RIM_PX - 1, 25, 3], 255)


class HitGridTest(unittest.TestCase):
    def test_a_grid_covers_its_structure_and_not_the_room_around_it(self):
        shape = (200, 200)
        ring = disc(shape, 100, 100, 80) & ~disc(shape, 100, 100, 40)
        rect, area = dm.hit_grids({1: ring})[1]
        cases = [((100, 40), True), ((40, 100), True), ((100, 100), False),  # the hole
                 ((100, 165), True), ((5, 5), False), ((165, 35), False)]
        for (px, py), covered in cases:
            with self.subTest(point=(px, py)):
                self.assertEqual(dm.grid_covers(area, rect, px, py), covered)
        self.assertEqual(rect[0] % dm.HIT_CELL, 0, "cells are laid from the picture's corner")

    def test_a_thin_structure_keeps_its_line_and_a_neighbour_keeps_the_cells_it_fills(self):
        shape = (100, 100)
        vessel = np.zeros(shape, bool)
        vessel[50:52, 10:90] = True    # 2 px: a quarter of a cell
        organ = np.zeros(shape, bool)
        organ[52:100, 10:90] = True    # fills the cells below the vessel's row and 3/4 of its row
        grids = dm.hit_grids({1: vessel, 2: organ})
        rect, area = grids[1]
        self.assertTrue(dm.grid_covers(area, rect, 50, 50.5))
        self.assertFalse(dm.grid_covers(area, rect, 50, 60))
        rect, area = grids[2]
        self.assertTrue(dm.grid_covers(area, rect, 50, 60))
        # Both cover the cells they share; the vessel, the smaller, takes them in the app.
        self.assertTrue(dm.grid_covers(area, rect, 50, 50.5))

    def test_a_part_keeps_its_edge_from_the_structure_holding_it_and_always_its_spot(self):
        shape = (64, 64)
        part = np.zeros(shape, bool)
        part[8:40, 10:40] = True   # its left column of cells is a quarter filled
        hand = np.zeros(shape, bool)
        hand[:, :] = True          # holds the part whole
        vessel = np.zeros(shape, bool)
        vessel[48:50, 0:64] = True  # a thin neighbour, no holder
        grids = dm.hit_grids({1: hand, 2: part, 3: vessel}, spots={3: (20.5, 60.5)})
        rect, area = grids[2]
        self.assertTrue(dm.grid_covers(area, rect, 11, 20), "the part's edge cell, under the hand")
        self.assertFalse(dm.grid_covers(area, rect, 5, 20))
        rect, area = grids[3]
        self.assertTrue(dm.grid_covers(area, rect, 20.5, 49), "the vessel's own line")
        self.assertTrue(dm.grid_covers(area, rect, 20.5, 60.5), "the cell of its spot")
        self.assertFalse(dm.grid_covers(area, rect, 40.5, 60.5))
        rect, area = grids[1]
        self.assertFalse(dm.grid_covers(area, rect, 20.5, 60.5), "the spot's cell is the vessel's alone")
        self.assertTrue(dm.grid_covers(area, rect, 40.5, 60.5))


class ChecksTest(unittest.TestCase):
    def setUp(self):
        self.mask = np.zeros((300, 300), bool)
        self.mask[50:250, 50:250] = True

    def check(self, spot, hit, reach=0):
        dm.check_view("set: view main", {4: self.mask}, {4: spot}, {4: (hit, reach)}, 45, (100, 0))

    def test_a_spot_on_its_structure_with_its_tap_area_fitting_the_ring_passes(self):
        self.check((250.5, 150.5), [205, 105, 90, 90])   # corners beyond the ring, on the structure
        self.check((250.5, 150.5), [190, 90, 120, 120])  # larger, but still on the structure
        self.check((170.5, 150.5), [125, 105, 90, 90], reach=60)  # a disc past the structure's edge

    def test_a_spot_off_its_structure_or_a_tap_area_that_does_not_fit_its_ring_fails(self):
        cases = [((120.5, 150.5), [75, 105, 90, 90], 0, "not on its structure"),
                 ((170.5, 150.5), [110, 90, 120, 120], 0, "off its structure beyond the ring"),
                 # the ring's corners of a square tap area lie off the structure's edge
                 ((160.5, 150.5), [115, 105, 90, 90], 0, "off its structure beyond the ring"),
                 ((250.5, 150.5), [205, 105, 90, 90], 40, "leaves part of its ring")]
        for spot, hit, reach, message in cases:
            with self.subTest(spot=spot, reach=reach):
                with self.assertRaisesRegex(dm.MaskError, "word 4: .*" + message):
                    self.check(spot, hit, reach)
        with self.assertRaisesRegex(dm.MaskError, "shows nowhere"):
            dm.check_view("set: view main", {4: np.zeros((10, 10), bool)}, {4: (1, 1)}, {}, 45, (0, 0))

    def test_a_ring_keeps_its_contrast_on_light_and_dark_art_unless_it_is_mid_grey(self):
        art = np.zeros((100, 200, 3))
        art[:, :100] = dm.rgb_of("#F4EEDD")  # bone
        art[:, 100:] = dm.rgb_of("#8E2222")  # a dark artery
        spots = {1: (50, 50), 2: (150, 50)}
        low = dm.check_rings("set", art, spots, (0, 0), "#5A2A05", 38.7, 7.2, 2.25)
        self.assertGreaterEqual(low, dm.MIN_CONTRAST)
        art[:, 100:] = dm.rgb_of("#A0A0A0")
        with self.assertRaisesRegex(dm.MaskError, "word 2: the answer ring"):
            dm.check_rings("set", art, spots, (0, 0), "#808080", 38.7, 7.2, 2.25)

    def test_the_highlight_takes_the_candidate_that_stands_out_most(self):
        bone = np.full((10, 10, 3), dm.rgb_of("#F4EEDD"))
        colour, weakest = dm.highlight_colour([(np.ones((10, 10), bool), bone)])
        self.assertEqual(colour, "#3B1FD6")  # the dark one, on light art
        self.assertGreaterEqual(weakest, 3)


if __name__ == "__main__":
    unittest.main()
