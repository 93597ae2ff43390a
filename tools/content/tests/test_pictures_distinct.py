"""The picture check finds each kind of picture that reads as another word, or as none."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import figures  # noqa: E402
import check_pictures_distinct as picture_check  # noqa: E402
from figures import ellipse, union  # noqa: E402


def fixture_figure(part, edge_w):
    """A plain disc, and over it the faults a picture can have, one per part."""
    def h(*shapes):
        return union(list(shapes), figures.HIGHLIGHT, figures.HIGHLIGHT_EDGE, edge_w * 0.8)
    out = union([ellipse(64, 64, 40, 50)], figures.SKIN, figures.SKIN_EDGE, edge_w)
    drawn = {
        "part": h(ellipse(64, 50, 16, 12)),
        "part_again": h(ellipse(65, 51, 16, 12)),                       # nearly the same place
        "pair": h(ellipse(44, 80, 9, 7), ellipse(84, 80, 9, 7)),        # both of a pair
        "ringed": h(ellipse(64, 90, 4, 4)) + figures.ring(64, 90, 10, edge_w),
        "tiny": h(ellipse(64, 90, 2.5, 2.5)),                          # too small, no ring
        "corner": h(ellipse(104, 20, 10, 10)),                          # where the check badge goes
        # Highlighted, then mostly painted over (as hair once covered a head).
        "hidden": h(ellipse(64, 40, 20, 20)) + union([ellipse(64, 30, 24, 18)], figures.HAIR,
                                                     figures.HAIR_EDGE, edge_w),
    }
    return out + drawn.get(part, "")


def offside_figure(part, edge_w):
    """A drawing against the left edge of its picture, its part highlighted."""
    out = union([ellipse(0, 64, 24, 40)], figures.SKIN, figures.SKIN_EDGE, edge_w)
    if part:
        out += union([ellipse(0, 64, 14, 14)], figures.HIGHLIGHT, figures.HIGHLIGHT_EDGE, edge_w * 0.8)
    return out


class PictureCheckTest(unittest.TestCase):
    def setUp(self):
        figures.VIEWS["fixture"] = figures.View((0, 0, 128, 128), fixture_figure,
                                                ("part", "part_again", "pair", "ringed", "tiny", "hidden", "corner"),
                                                whole="face")
        figures.VIEWS["offside"] = figures.View((-4, 0, 128, 128), offside_figure, ("part",))
        self.addCleanup(figures.VIEWS.pop, "fixture")
        self.addCleanup(figures.VIEWS.pop, "offside")

    def faults(self, word, source):
        return picture_check.picture_faults(picture_check.examine(word, source))

    def test_each_kind_of_fault(self):
        cases = [
            # word, picture, what the fault says (None: a good picture)
            ("cheek", "figure:fixture/part", None),
            ("navel", "figure:fixture/ringed", None),      # a small part, ringed: seen, and one part
            ("knee", "figure:fixture/pair", "highlights 2 parts"),
            ("knees", "figure:fixture/pair", None),        # a plural word may show the pair
            ("navel", "figure:fixture/tiny", "the highlight covers"),
            ("head", "figure:fixture/hidden", "hidden under the drawing"),
            ("face", "figure:fixture", None),              # a figure that shows its word whole
            ("cheek", "figure:fixture", "highlights nothing"),
            ("elbow", "figure:offside/part", "runs into the left edge"),
        ]
        for word, source, expected in cases:
            with self.subTest(word=word, source=source):
                faults = self.faults(word, source)
                if expected is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertTrue(any(expected in f for f in faults), faults)

    def test_the_check_badge_in_the_cards_corner_must_leave_the_highlight_clear(self):
        for source, expected in (("figure:fixture/part", False), ("figure:fixture/corner", True)):
            with self.subTest(source):
                faults = picture_check.badge_faults(picture_check.examine("cheek", source))
                self.assertEqual(any("the check badge covers" in f for f in faults), expected, faults)

    def test_the_drawing_off_the_middle_is_found(self):
        faults = self.faults("elbow", "figure:offside/part")
        self.assertTrue(any("off the middle" in f for f in faults), faults)

    def test_two_words_of_a_set_that_highlight_the_same_place(self):
        entries = [{"word": "chest", "picture": "figure:fixture/part"},
                   {"word": "back", "picture": "figure:fixture/part_again"},
                   {"word": "belly button", "picture": "figure:fixture/ringed"}]
        faults = picture_check.set_faults("fixture", entries)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("'chest' and 'back' highlight nearly the same place", faults[0])
        # The same place on figures that do not look alike is no fault.
        self.assertNotEqual(picture_check.looks("figure:fixture/part"), picture_check.looks("figure:offside/part"))
        self.assertEqual(picture_check.looks("figure:torso/chest"), picture_check.looks("figure:back/back"))

    def test_the_same_picture_twice(self):
        entries = [{"word": "cheek", "picture": "figure:fixture/part"},
                   {"word": "chin", "picture": "figure:fixture/part"}]
        self.assertIn("the same picture", " ".join(picture_check.set_faults("fixture", entries)))

    def test_a_whole_and_its_part_on_one_figure_must_be_related(self):
        # The figure shown whole and a part on it; a part and a smaller part within it; a
        # part and another apart from it. Each pair with the numbers that relate it (from 1).
        whole, part, within, apart = ("face", "figure:fixture"), ("cheek", "figure:fixture/hidden"), \
            ("dimple", "figure:fixture/part"), ("navel", "figure:fixture/ringed")
        cases = [(whole, part, True), (part, within, True), (part, apart, False), (whole, apart, True)]
        for a, b, must_relate in cases:
            for contains in ([], [2]):
                with self.subTest(a=a[1], b=b[1], contains=contains):
                    entries = [{"word": a[0], "picture": a[1], "contains": contains},
                               {"word": b[0], "picture": b[1]}]
                    faults = [f for f in picture_check.set_faults("fixture", entries) if "neither contains" in f]
                    self.assertEqual(bool(faults), must_relate and not contains, faults)

    def test_relations_follow_contains_through_the_words_between(self):
        entries = [{"word": "hand", "contains": [2]}, {"word": "finger", "contains": [3]}, {"word": "nail"},
                   {"word": "elbow"}]
        pairs = picture_check.related(entries)
        self.assertIn((0, 2), pairs)
        self.assertIn((2, 0), pairs)
        self.assertNotIn((0, 3), pairs)


if __name__ == "__main__":
    unittest.main()
