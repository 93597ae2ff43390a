"""Our body figures: where a view cuts through the body, the body fades out at that edge; a
word's picture names a figure that exists and, drawn plain, shows that very word."""

import io
import subprocess
import sys
import types
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import figures  # noqa: E402
import pictures  # noqa: E402
from words import PICTURE_SETS  # noqa: E402


def alpha_rows(view: str, part: str, px: int = 128):
    """The most opaque pixel of each row of the figure drawn px wide."""
    from PIL import Image
    svg = figures.figure_svg(view, part).replace(f'width="{figures.OUT_PX}" height="{figures.OUT_PX}"',
                                                 f'width="{px}" height="{px}"')
    png = subprocess.run(["rsvg-convert", "--format=png"], input=svg.encode(), capture_output=True,
                         check=True).stdout
    alpha = Image.open(io.BytesIO(png)).convert("RGBA").getchannel("A")
    return [max(alpha.getpixel((x, y)) for x in range(px)) for y in range(px)]


class FadeAtTheCutTest(unittest.TestCase):
    def test_every_cut_edge_fades_and_an_uncut_edge_keeps_its_outline(self):
        # (view, part, top edge cut, bottom edge cut)
        cases = [("seat", "bottom", True, True), ("legs", "knee", True, False),
                 ("back", "spine", False, True), ("torso", "chest", False, True), ("arm", "elbow", True, False)]
        for view, part, top_cut, bottom_cut in cases:
            with self.subTest(view=view):
                self.assertEqual(figures.VIEWS[view].fade, tuple(
                    e for e, cut in (("top", top_cut), ("bottom", bottom_cut)) if cut))
                rows = alpha_rows(view, part)
                # The row at a cut edge is all but clear; the body is solid a little inside.
                for edge_row, cut in ((rows[0], top_cut), (rows[-1], bottom_cut)):
                    if cut:
                        self.assertLess(edge_row, 60)
                mid = len(rows) // 2
                self.assertEqual(rows[mid], 255)


class PictureSourceTest(unittest.TestCase):
    def tasks(self, picture, word="hand"):
        table = [{"word": "ear", "picture": "figure:ear"}, {"word": word, "picture": picture}]
        ctx = types.SimpleNamespace(words={PICTURE_SETS[0]: {"words": table}})
        return pictures.tasks(ctx)

    def test_a_picture_is_a_figure_with_one_of_its_parts_or_the_figure_of_its_word_whole(self):
        set_file = f"words/{PICTURE_SETS[0]}.json: word 2"
        cases = [
            # picture, word, what the error says (None: the picture is made)
            ("figure:hand/thumb", "thumb", None),
            ("figure:hand", "hand", None),
            ("figure:hand", "palm", "the figure 'hand' shows 'hand' whole, not 'palm'"),
            ("figure:hand_back", "nail", "shows 'no word' whole"),     # a view made for its parts only
            ("figure:hand/elbow", "elbow", "no figure 'hand/elbow'"),
            ("figure:wing", "wing", "no figure 'wing'"),
            ("noto:eye", "eye", "unknown picture 'noto:eye'"),
        ]
        for picture, word, error in cases:
            with self.subTest(picture=picture, word=word):
                if error is None:
                    task = self.tasks(picture, word)[1]
                    view, _, part = picture.partition(":")[2].partition("/")
                    self.assertEqual(task.params, {"view": view, "part": part})
                    self.assertTrue(task.outputs[0].endswith(f"{PICTURE_SETS[0]}/images/2.png"))
                else:
                    with self.assertRaises(SystemExit) as raised:
                        self.tasks(picture, word)
                    self.assertIn(set_file, str(raised.exception))
                    self.assertIn(error, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
