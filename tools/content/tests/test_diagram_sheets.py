"""The rules the contact sheets re-check on the built diagram scenes."""

import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import diagram_layout as dl  # noqa: E402
import diagram_scenes as ds  # noqa: E402
import diagram_sheets as sheets  # noqa: E402


def marker(n, x, y):
    return {"name": f"t{n}", "rect": [x - 45, y - 45, 90, 90]}


def scene(*objects):
    return {"objects": [{"name": "diagram", "rect": [254, 224, 572, 1360]}, *objects]}


class SheetChecksTest(unittest.TestCase):
    def test_markers_of_one_view_closer_than_a_fingertip_are_reported_those_of_two_views_not(self):
        # the spacing every set keeps, and the closer one of a set whose art is being redrawn
        for spacing in (dl.SPOT_SPACING, ds.EARLIER_SPACING):
            with self.subTest(spacing=spacing):
                objs = [marker(1, 400, 400), marker(2, 400 + spacing - 1, 400), marker(3, 400, 400)]
                objs += [{"name": str(n), "rect": [0, 100 * n, 10, 10]} for n in (1, 2, 3)]
                problems = sheets.check_scene(scene(*objs), 3, [[1, 2], [3]], spacing)
                self.assertEqual(problems, [f"markers t1 and t2 are {spacing - 1} px apart, closer than {spacing}"])
                objs[1] = marker(2, 400 + spacing, 400)
                self.assertEqual(sheets.check_scene(scene(*objs), 3, [[1, 2], [3]], spacing), [])

    def test_a_word_naming_a_side_is_marked_on_that_side_of_the_body(self):
        table = {"words": [{"word": "right kidney"}, {"word": "left kidney"}, {"word": "bladder"}]}
        middle = 254 + 572 // 2
        good = scene(marker(1, middle - 100, 800), marker(2, middle + 100, 800), marker(3, middle + 100, 900))
        self.assertEqual(sheets.check_sides(table, good, [[1, 2, 3]]), [])
        swapped = scene(marker(1, middle + 100, 800), marker(2, middle - 100, 800), marker(3, middle, 900))
        problems = sheets.check_sides(table, swapped, [[1, 2, 3]])
        self.assertEqual(len(problems), 2)
        self.assertIn("'right kidney'", problems[0])

    def test_a_view_drawn_into_part_of_its_picture_is_reported(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            path = root / (ds.picture_asset("urinary", "main") + ".png")
            path.parent.mkdir(parents=True)
            for filled, expected in ((1.0, 0), (0.8, 0), (0.56, 1)):
                picture = Image.new("RGBA", (200, 400), (0, 0, 0, 0))
                picture.paste((200, 100, 100, 255), (0, 0, 200, round(400 * filled)))
                picture.save(path)
                with self.subTest(filled=filled):
                    self.assertEqual(len(sheets.check_pictures(root, "urinary", scene())), expected)


if __name__ == "__main__":
    unittest.main()
