"""The slices of the start screen's picture, taken from where the engine moves each object on a
taller screen, and the check that puts them together against the engine's own picture."""

from __future__ import annotations

import unittest

from PIL import Image, ImageDraw

import start_shell


def dump(height: int, *objects) -> dict:
    """A start screen's dump: objects as (name, [x, y, w, h]) or (name, rect, active)."""
    return {
        "scene": "start",
        "size": [1080, height],
        "objects": [
            {"name": o[0], "rect": o[1], "active": o[2] if len(o) > 2 else True} for o in objects
        ],
    }


class Slices(unittest.TestCase):
    def test_rows_fall_into_slices_by_how_far_their_objects_move(self):
        cases = [
            # A header reaching above the top edge, a body that moves half the growth.
            (
                [("band", [0, -90, 1080, 850]), ("title", [60, 190, 960, 150]),
                 ("learn", [120, 850, 840, 196]), ("quit", [330, 1512, 420, 130])],
                [("band", [0, -90, 1080, 850]), ("title", [60, 190, 960, 150]),
                 ("learn", [120, 1186, 840, 196]), ("quit", [330, 1848, 420, 130])],
                [[0, 805, 0.0], [805, 1920, 0.5]],
            ),
            # Header, body and a footer on the bottom edge; hidden and empty objects count not.
            (
                [("top", [0, 0, 1080, 200]), ("body", [100, 800, 880, 300]),
                 ("foot", [0, 1800, 1080, 120]), ("panel", [0, 0, 1080, 1920], False),
                 ("sound", [0, 0, 0, 0])],
                [("top", [0, 0, 1080, 200]), ("body", [100, 1136, 880, 300]),
                 ("foot", [0, 2472, 1080, 120]), ("panel", [0, 0, 1080, 2592], False),
                 ("sound", [0, 0, 0, 0])],
                [[0, 500, 0.0], [500, 1450, 0.5], [1450, 1920, 1.0]],
            ),
        ]
        for base, grown, expected in cases:
            with self.subTest(expected=expected):
                self.assertEqual(start_shell.slices(dump(1920, *base), dump(2592, *grown)), expected)

    def test_a_layout_no_slices_can_show_is_refused(self):
        cases = [
            # Rows shared by an object that stays and one that moves.
            ([("band", [0, 0, 1080, 900]), ("learn", [120, 850, 840, 196])],
             [("band", [0, 0, 1080, 900]), ("learn", [120, 1186, 840, 196])], "move apart"),
            # An object that grows with the screen.
            ([("panel", [0, 0, 1080, 1920])], [("panel", [0, 0, 1080, 2592])], "grows"),
        ]
        for base, grown, fault in cases:
            with self.subTest(fault=fault):
                with self.assertRaisesRegex(start_shell.ShellError, fault):
                    start_shell.slices(dump(1920, *base), dump(2592, *grown))
        rate = dict(dump(1920), scene="rate")
        with self.assertRaisesRegex(start_shell.ShellError, "starts on rate"):
            start_shell.slices(rate, dump(2592))


class Compose(unittest.TestCase):
    GROUND = (253, 246, 236)

    def screen(self, height: int, body_top: int):
        picture = Image.new("RGB", (108, height), self.GROUND)
        draw = ImageDraw.Draw(picture)
        draw.rectangle([0, 0, 107, 60], fill=(32, 114, 220))
        draw.rectangle([10, body_top, 97, body_top + 40], fill=(190, 90, 20))
        return picture

    def test_the_slices_put_together_match_the_grown_screen_only_where_they_are_right(self):
        base, grown = self.screen(192, 100), self.screen(260, 134)
        cut = [[0, 80, 0.0], [80, 192, 0.5]]
        self.assertEqual(start_shell.ground_of(base, cut), self.GROUND)
        composed = start_shell.compose(base, cut, 260, self.GROUND)
        self.assertEqual(start_shell.differing_share(composed, grown), 0)
        wrong = start_shell.compose(base, [[0, 80, 0.0], [80, 192, 1.0]], 260, self.GROUND)
        self.assertGreater(start_shell.differing_share(wrong, grown), start_shell.MOST_DIFFERING)


if __name__ == "__main__":
    unittest.main()
