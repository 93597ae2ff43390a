"""What the voice is given to read, the text image layout and the asset check."""

import sys
import tempfile
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))

import audio  # noqa: E402
import check_assets  # noqa: E402
import speech  # noqa: E402
import text_images  # noqa: E402
import ui_kit  # noqa: E402
from words import table_problems  # noqa: E402


class SpokenTextTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            ({"word": "wrist"}, "wrist"),
            ({"word": "Adam's apple", "say": "Adams apple"}, "Adams apple"),
            # Respellings apply word by word, whatever the letter case.
            ({"word": "right bronchus"}, "right bronk us"),
            ({"word": "Thymus"}, "thighmus"),
            # The table's own override wins over the shared respelling.
            ({"word": "thymus", "say": "thy mus"}, "thy mus"),
        ]
        for entry, expected in cases:
            with self.subTest(entry=entry):
                self.assertEqual(speech.spoken_text(entry), expected)


class TableProblemsTest(unittest.TestCase):
    def test_count_and_duplicates(self):
        words = [{"word": w} for w in ["ureter", "bladder", "Bladder", "urethra", "left kidney"]]
        problems = table_problems("urinary", {"words": words})
        self.assertEqual(len(problems), 1)
        self.assertIn("'Bladder' appears twice", problems[0])
        self.assertIn("6 words", " ".join(table_problems("urinary", {"words": words + [{"word": "x"}]})))
        self.assertEqual(table_problems("nonsense", {"words": []}), ["'nonsense' is not a set of the catalogue"])


class TextImageTest(unittest.TestCase):
    def test_every_image_has_the_shown_height_and_fits_the_width(self):
        for text in ["hip", "shoulder blade", "superior mesenteric artery", "sternocleidomastoid"]:
            with self.subTest(text=text):
                image = text_images.render_text_image(text, ui_kit.INK, ui_kit.TEXT_IMAGE_H, ui_kit.TEXT_IMAGE_MAX_W)
                self.assertEqual(image.height, ui_kit.TEXT_IMAGE_H)
                self.assertLessEqual(image.width, ui_kit.TEXT_IMAGE_MAX_W)
                alpha = np.asarray(image)[:, :, 3]
                rows = np.nonzero(alpha.max(axis=1) > 0)[0]
                self.assertGreater(rows[0], 0, "the text touches the top edge")
                self.assertLess(rows[-1], image.height - 1, "the text touches the bottom edge")

    def test_a_long_name_goes_on_two_lines_rather_than_tiny(self):
        lines, font, _ = text_images.layout("inferior mesenteric lymph nodes", ui_kit.TEXT_IMAGE_H,
                                            ui_kit.TEXT_IMAGE_MAX_W)
        self.assertEqual(len(lines), 2)
        self.assertGreaterEqual(font.size, 50)
        lines, _, _ = text_images.layout("knee", ui_kit.TEXT_IMAGE_H, ui_kit.TEXT_IMAGE_MAX_W)
        self.assertEqual(lines, ["knee"])


class SoundCheckTest(unittest.TestCase):
    def write(self, samples, rate=16000):
        path = Path(self.dir.name) / "clip.wav"
        audio.write_wav(path, np.asarray(samples, dtype=float), rate)
        return path

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def tone(self, seconds, level_db):
        t = np.arange(int(16000 * seconds)) / 16000
        # A sine's RMS is its peak / sqrt(2).
        return np.sin(2 * np.pi * 220 * t) * 10 ** (level_db / 20) * np.sqrt(2)

    def test_faults(self):
        target = speech.TARGET_RMS_DB
        cases = [
            ("a word at the target loudness", self.tone(0.6, target), []),
            ("too short to hold a word", self.tone(0.1, target), ["s long"]),
            ("much quieter than the others", self.tone(0.6, target - 8), ["loudness"]),
            ("clipped", np.clip(self.tone(0.6, target) * 8, -1, 1), ["clipped", "loudness"]),
        ]
        for label, samples, expected in cases:
            with self.subTest(label):
                faults = check_assets.check_sound(self.write(samples))
                self.assertEqual(len(faults), len(expected), faults)
                for fault, part in zip(faults, expected):
                    self.assertIn(part, fault)
        self.assertEqual(check_assets.check_sound(Path(self.dir.name) / "none.wav"), ["missing"])

    def test_even_loudness_brings_clips_to_one_level_without_clipping(self):
        for level in (-40, -16, -3):
            with self.subTest(level=level):
                out = speech.even_loudness(self.tone(0.5, level), 16000)
                self.assertLess(np.max(np.abs(out)), 10 ** (speech.PEAK_LIMIT_DB / 20) + 1e-9)
                self.assertAlmostEqual(20 * np.log10(speech.voiced_rms(out, 16000)), speech.TARGET_RMS_DB, delta=0.1)


if __name__ == "__main__":
    unittest.main()
