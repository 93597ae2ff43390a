"""Text images show every letter as written: no ligature, and the check that finds one."""

import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import check_assets  # noqa: E402
import text_images  # noqa: E402
import ui_kit  # noqa: E402


def render(text: str) -> Image.Image:
    return text_images.render_text_image(text, ui_kit.INK, ui_kit.TEXT_IMAGE_H, ui_kit.TEXT_IMAGE_MAX_W)


def render_with_ligatures(text: str) -> Image.Image:
    """The text as the font shapes it by default, "fi" joined into one glyph."""
    font = ImageFont.truetype(text_images.FONT_FILE, 104)
    image = Image.new("RGBA", (int(font.getlength(text)) + 40, ui_kit.TEXT_IMAGE_H), (0, 0, 0, 0))
    ImageDraw.Draw(image).text((20, 120), text, font=font, fill=ui_kit.INK, anchor="ls")
    return image


class DottedLettersTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def faults(self, image: Image.Image, text: str) -> list[str]:
        path = Path(self.dir.name) / "text.png"
        image.save(path)
        return [f for f in check_assets.check_text_image(path, text) if "dot" in f]

    def test_every_i_and_j_keeps_its_dot(self):
        # Words with "fi" (the font's ligature), several dotted letters, two lines, none.
        for text in ["finger", "fist", "fingertip", "fimbriae", "jejunum", "little finger",
                     "inferior mesenteric lymph nodes", "knee"]:
            with self.subTest(text=text):
                self.assertEqual(self.faults(render(text), text), [])

    def test_a_ligature_that_drops_a_dot_is_found(self):
        for text, dots in [("finger", 0), ("fingertip", 1)]:
            with self.subTest(text=text):
                faults = self.faults(render_with_ligatures(text), text)
                self.assertEqual(len(faults), 1)
                self.assertIn(f"{dots} dot(s) over {text.count('i')} i or j", faults[0])

    def test_dots_are_counted_not_letters(self):
        # The same word checked against a text with one more i: the image lacks a dot.
        self.assertEqual(len(self.faults(render("shin"), "shiin")), 1)


if __name__ == "__main__":
    unittest.main()
