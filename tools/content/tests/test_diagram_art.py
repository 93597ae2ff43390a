"""The drawn diagram art in content/ is what its generators make, and every diagram set's
hand-written word table names regions drawn on its views."""

import importlib
import json
import re
import sys
import xml.etree.ElementTree as ET
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "art" / "diagram_art"))
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import stages  # noqa: E402

stages.on_path()

import art_svg as svg  # noqa: E402
import make_art  # noqa: E402
from catalogue import CATALOGUE  # noqa: E402
from words import drawn_table_problems  # noqa: E402

SETS = make_art.SETS  # the sets drawn by the generators of diagram_art/


class GeneratedArtTest(unittest.TestCase):
    def test_committed_art_matches_the_generators(self):
        for name in SETS:
            with self.subTest(set=name):
                views = importlib.import_module(f"art_{name}").build()
                for view, text in views.items():
                    committed = (svg.ART_DIR / name / f"{view}.svg").read_text(encoding="utf-8")
                    self.assertEqual(committed, text, f"{name}/{view}.svg differs: run diagram_art/make_art.py")

    def test_every_word_table_names_regions_drawn_on_its_view(self):
        for entry in CATALOGUE.sets:
            if not entry.is_diagram:
                continue
            with self.subTest(set=entry.name):
                views = [v.name for v in entry.views] or ["main"]
                svgs = [(svg.ART_DIR / entry.name / f"{v}.svg").read_text(encoding="utf-8") for v in views]
                table = json.loads((svg.WORDS_DIR / f"{entry.name}.json").read_text(encoding="utf-8"))
                self.assertEqual(drawn_table_problems(entry.name, table, svgs), [])

    def test_a_table_that_strays_from_its_art_is_reported_by_word_and_field(self):
        art = '<svg><g id="kidney"/><g id="ureter"/></svg>'
        words = [{"word": w, "region": r} for w, r in
                 [("kidney", "kidney"), ("ureter", "ureter"), ("bladder", "bladder"), ("urethra", "ureter"),
                  ("renal artery", "kidney")]]
        problems = drawn_table_problems("urinary", {"words": words}, [art])
        self.assertEqual(problems, ["content/words/urinary.json: word 3 field \"region\": 'bladder' is not drawn "
                                    "on view 1"])
        self.assertIn("4 words, the set has 5",
                      drawn_table_problems("urinary", {"words": words[:4]}, [art])[0])
        twice = words[:4] + [{"word": "Kidney", "region": "kidney"}]
        self.assertEqual(drawn_table_problems("urinary", {"words": twice}, [art])[:1],
                         ["content/words/urinary.json: word 5 'Kidney' appears twice"])
        two = [{"word": f"w{n}", "region": "kidney", "view": 1 if n != 3 else 2} for n in range(1, 27)]
        problems = drawn_table_problems("reproductive", {"words": two}, [art, art])
        self.assertIn("word 3 field \"view\": 2, the catalogue puts it on view 1", problems[0])
        self.assertIn("word 17 field \"view\": 1, the catalogue puts it on view 2", problems[1])

    def test_the_drawn_art_keeps_the_flat_style(self):
        # No text, gradients, filters, clip paths or masks: every renderer draws it the same.
        for name in SETS:
            for path in (svg.ART_DIR / name).glob("*.svg"):
                with self.subTest(art=str(path.name)):
                    text = path.read_text(encoding="utf-8")
                    for banned in ("<text", "Gradient", "<filter", "clip-path", "<mask", "<use"):
                        self.assertNotIn(banned, text)

    def test_the_vessels_lie_inside_the_body(self):
        # A vessel drawn past the skin (a neck vein out over the shoulder, a forearm vein in the
        # gap beside the waist) teaches a wrong place: every named structure of the body view
        # lies inside the body's outline, but for the width of an outline's stroke.
        text = (svg.ART_DIR / "circulatory" / "circulatory1.svg").read_text(encoding="utf-8")
        body = self.grown(self.mask_of(text, self.outline), 3)
        for ident in re.findall(r'<g id="([^"]+)"', text):
            with self.subTest(region=ident):
                region = self.mask_of(text, lambda root, ident=ident: [e for e in root.iter() if e.get("id") == ident])
                self.assertGreater(region.sum(), 0)
                self.assertLess((region & ~body).sum() / region.sum(), 0.01, f"{ident} reaches out of the body")

    def test_the_inside_the_body_check_sees_a_vessel_out_of_it(self):
        # The measure above, on a body and a vein running out past its side.
        text = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">'
                '<path d="M20 10H60V90H20Z"/><g id="vein"><path d="M50 40H90V46H50Z"/></g></svg>')
        body = self.grown(self.mask_of(text, self.outline), 3)
        vein = self.mask_of(text, lambda root: [e for e in root.iter() if e.get("id") == "vein"])
        self.assertGreater((vein & ~body).sum() / vein.sum(), 0.3)

    @staticmethod
    def outline(root):
        """The body's outline: the first path of the view."""
        return [next(e for e in root.iter() if e.tag.endswith("path"))]

    @staticmethod
    def mask_of(text, pick):
        """The pixels covered by the elements that `pick` takes from the view, drawn alone."""
        root = ET.fromstring(text)
        _, _, w, h = (float(v) for v in root.get("viewBox").split())
        out = ET.Element(root.tag, {"viewBox": root.get("viewBox"), "width": "400", "height": str(round(400 * h / w))})
        out.extend(pick(root))
        return svg.alpha_mask(ET.tostring(out, encoding="unicode"), 400)

    @staticmethod
    def grown(mask, steps):
        """The mask grown by `steps` pixels in every direction."""
        out = mask.copy()
        for _ in range(steps):
            out[1:, :] |= out[:-1, :].copy()
            out[:-1, :] |= out[1:, :].copy()
            out[:, 1:] |= out[:, :-1].copy()
            out[:, :-1] |= out[:, 1:].copy()
        return out


if __name__ == "__main__":
    unittest.main()
