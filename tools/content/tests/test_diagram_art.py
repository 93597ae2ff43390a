"""The drawn diagram art and word tables in content/ are what their generators make."""

import importlib
import json
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "art" / "diagram_art"))

import art_svg as svg  # noqa: E402

SETS = ["muscles", "bones", "handfoot", "circulatory"]


class GeneratedArtTest(unittest.TestCase):
    def test_committed_art_and_tables_match_the_generators(self):
        for name in SETS:
            with self.subTest(set=name):
                views, words = importlib.import_module(f"art_{name}").build()
                for view, text in views.items():
                    committed = (svg.ART_DIR / name / f"{view}.svg").read_text(encoding="utf-8")
                    self.assertEqual(committed, text, f"{name}/{view}.svg differs: run diagram_art/make_art.py")
                table = json.loads((svg.WORDS_DIR / f"{name}.json").read_text(encoding="utf-8"))
                self.assertEqual(table, {"set": name, "words": words})

    def test_the_drawn_art_keeps_the_flat_style(self):
        # No text, gradients, filters, clip paths or masks: every renderer draws it the same.
        for name in SETS:
            for path in (svg.ART_DIR / name).glob("*.svg"):
                with self.subTest(art=str(path.name)):
                    text = path.read_text(encoding="utf-8")
                    for banned in ("<text", "Gradient", "<filter", "clip-path", "<mask", "<use"):
                        self.assertNotIn(banned, text)


if __name__ == "__main__":
    unittest.main()
