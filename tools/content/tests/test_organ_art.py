"""The organ-system diagrams as committed: where a view cuts through the body, the body fades
into the paper of the scene instead of ending in a straight edge of skin."""

import importlib.util
import io
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "content" / "art" / "organs"))

import art  # noqa: E402

sys.path.insert(0, str(ROOT / "tools" / "content"))
from catalogue import CATALOGUE  # noqa: E402

# The organ-system generator (art/organs/build.py, loaded under a name of its own: the content
# build is "build" too) and the views of each set it draws, from the catalogue.
_spec = importlib.util.spec_from_file_location("organs_build", ROOT / "tools/content/art/organs/build.py")
organs_build = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(organs_build)
ORGAN_VIEWS = {name: [v.name for v in CATALOGUE.set(name).views] or ["main"] for name in organs_build.SETS}


def edge_lines(svg_path: Path, width: int = 300):
    """The second outermost row or column of pixels on each side, as RGBA tuples (the
    outermost may lie partly outside a view of fractional size)."""
    from PIL import Image
    png = subprocess.run(["rsvg-convert", "--format=png", f"--width={width}", str(svg_path)],
                         capture_output=True, check=True).stdout
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    w, h = image.size
    px = image.load()
    return {"left": [px[1, y] for y in range(h)], "right": [px[w - 2, y] for y in range(h)],
            "top": [px[x, 1] for x in range(w)], "bottom": [px[x, h - 2] for x in range(w)]}


def stands_out(pixel) -> bool:
    """An opaque pixel clearly unlike the paper: part of a drawing cut by the edge."""
    paper = tuple(int(art.PAPER[i:i + 2], 16) for i in (1, 3, 5))
    r, g, b, a = pixel
    return a > 128 and max(abs(r - paper[0]), abs(g - paper[1]), abs(b - paper[2])) > 24


class OrganArtEdgesTest(unittest.TestCase):
    def test_no_view_ends_in_a_straight_edge_of_skin(self):
        for set_name, views in ORGAN_VIEWS.items():
            for view in views:
                path = ROOT / "content" / "art" / "diagrams" / set_name / f"{view}.svg"
                for edge, pixels in edge_lines(path).items():
                    with self.subTest(set=set_name, view=view, edge=edge):
                        cut = sum(stands_out(p) for p in pixels)
                        # a tube or two may run off the edge; a cut body spans much of it
                        self.assertLess(cut / len(pixels), 0.08)


class OrganArtRegionsTest(unittest.TestCase):
    def test_lines_drawn_on_a_region_are_of_it_and_a_frame_cuts_what_it_holds(self):
        sys.path.insert(0, str(ROOT / "tools" / "content"))
        import stages
        stages.on_path()
        import diagram_layout as dl
        from shapes import blob, poly
        v = art.View("test", (0, 0, 200, 100))
        gut = [(10, 10), (90, 10), (90, 90), (10, 90)]
        # a gut crossed by a thick coil line, and one drawn over it as context
        v.add("gut", poly(gut), art.DIGESTIVE, marks=[(poly([(10, 50), (90, 50)], close=False), "#803000", 12)])
        v.add(None, poly([(10, 20), (90, 20), (90, 28), (10, 28)]), art.SKIN)
        # a blob of which only the part inside the frame shows
        v.clip(poly([(100, 0), (150, 0), (150, 100), (100, 100)]))
        v.add("inside", blob([(110, 40), (190, 40), (190, 60), (110, 60)]), art.GLAND)
        v.unclip()
        masks = dl.region_masks(dl.parse_art(v.svg("test")), ["gut", "inside"], 200, 100)
        self.assertTrue(masks["gut"][50, 20:80].all(), "the coil line is part of the gut")
        self.assertFalse(masks["gut"][24, 20:80].any(), "what is drawn over it hides it")
        self.assertTrue(masks["inside"][50, 115:145].all())
        self.assertFalse(masks["inside"][50, 155:190].any(), "cut at the frame")


if __name__ == "__main__":
    unittest.main()
