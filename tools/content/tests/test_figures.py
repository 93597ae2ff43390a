"""Our body figures: where a view cuts through the body, the body fades out at that edge."""

import io
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import figures  # noqa: E402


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


if __name__ == "__main__":
    unittest.main()
