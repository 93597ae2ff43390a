"""What the voice is given to read, the text image layout and the asset check."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import assets  # noqa: E402
import audio  # noqa: E402
import check_assets  # noqa: E402
import pipeline  # noqa: E402
import speech  # noqa: E402
import text_images  # noqa: E402
import ui_kit  # noqa: E402
import words  # noqa: E402
from words import table_problems  # noqa: E402


class SpokenTextTest(unittest.TestCase):
    def test_cases(self):
        cases = [
            ({"word": "wrist"}, "wrist"),
            ({"word": "Adam's apple", "say": "Adams apple"}, "Adams apple"),
            # Respellings apply word by word, whatever the letter case.
            ({"word": "right bronchus"}, "right bronk us"),
            ({"word": "Thymus"}, "thighmus"),
            # The table's own text wins over the shared respelling of the whole word...
            ({"word": "thymus", "say": "thy mus"}, "thy mus"),
            # ...and is itself respelt token by token, as any other text the voice reads.
            ({"word": "labia minora", "say": "labia minora"}, "laybia mih nora"),
            ({"word": "vas deferens", "say": " vas  deferens "}, "vas deferens"),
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


class CopyTableTest(unittest.TestCase):
    def test_the_root_gets_the_fields_the_app_reads_compactly(self):
        with tempfile.TemporaryDirectory() as tmp:
            source = Path(tmp) / "muscles.json"
            source.write_text(json.dumps({"set": "muscles", "words": [
                {"word": "biceps", "picture": "figure:arm/biceps", "view": 1, "id": 4},
                {"word": "Adam's apple", "say": "Adams apple"}]}, indent=2), encoding="utf-8")
            words.copy_table(pipeline.Task("words:copy_table", ["words/muscles.json"], [str(source)]), Path(tmp))
            text = (Path(tmp) / "words/muscles.json").read_text(encoding="utf-8")
        self.assertNotIn(" ", text.replace("Adam's apple", "").replace("Adams apple", ""))
        self.assertEqual(json.loads(text), {"set": "muscles", "words": [
            {"word": "biceps", "view": 1, "id": 4}, {"word": "Adam's apple", "say": "Adams apple"}]})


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
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def write(self, samples, name=None, rate=16000):
        self.count = getattr(self, "count", 0) + 1
        path = Path(self.dir.name) / (name or f"clip{self.count}.mp3")
        samples = np.asarray(samples, dtype=float)
        if path.suffix == ".mp3":
            audio.encode_mp3(path, samples, rate)
        else:
            audio.write_wav(path, samples, rate)
        return path

    def tone(self, seconds, level_db, rate=16000):
        t = np.arange(int(rate * seconds)) / rate
        # A sine's RMS is its peak / sqrt(2).
        return np.sin(2 * np.pi * 220 * t) * 10 ** (level_db / 20) * np.sqrt(2)

    def test_faults(self):
        target = speech.TARGET_RMS_DB
        cases = [
            ("a word at the target loudness", self.write(self.tone(0.6, target)), []),
            ("too short to hold a word", self.write(self.tone(0.1, target)), ["s long"]),
            ("much quieter than the others", self.write(self.tone(0.6, target - 8)), ["loudness"]),
            ("clipped", self.write(np.clip(self.tone(0.6, target) * 8, -1, 1)), ["clipped", "loudness"]),
            # MP3's own delay is silence enough: a clip with its WAV lead-in kept starts late.
            ("starts late", self.write(np.concatenate([np.zeros(960), self.tone(0.6, target)])),
             ["starts after 12"]),
            ("a WAV file", self.write(self.tone(0.6, target), "clip.wav"), ["not an MP3"]),
        ]
        for label, path, expected in cases:
            with self.subTest(label):
                faults = check_assets.check_sound(path)
                self.assertEqual(len(faults), len(expected), faults)
                for fault, part in zip(faults, expected):
                    self.assertIn(part, fault)
        self.assertEqual(check_assets.check_sound(Path(self.dir.name) / "none.mp3"), ["missing"])
        broken = Path(self.dir.name) / "broken.mp3"
        broken.write_bytes(b"not a sound")
        self.assertEqual(len(check_assets.check_sound(broken)), 1)

    def test_a_clip_at_a_higher_bit_rate_is_found(self):
        wav = self.write(self.tone(0.6, speech.TARGET_RMS_DB), "clip.wav")
        mp3 = Path(self.dir.name) / "big.mp3"
        subprocess.run(["lame", "--quiet", "-b", "64", "-m", "m", str(wav), str(mp3)], check=True)
        faults = check_assets.check_sound(mp3)
        self.assertEqual(len(faults), 1, faults)
        self.assertIn("kbit/s", faults[0])

    def test_the_click_starts_at_once(self):
        click = self.write(assets.click_samples(44100), "click.mp3", rate=44100)
        self.assertEqual(check_assets.check_click(click), [])
        late = self.write(np.concatenate([np.zeros(4410), assets.click_samples(44100)]), "late.mp3", 44100)
        self.assertEqual(len(check_assets.check_click(late)), 1)

    def test_even_loudness_brings_clips_to_one_level_without_clipping(self):
        rng = np.random.default_rng(7)
        # A voice's peaks stand well above its RMS: a tone with a few sharp spikes on it.
        spiky = self.tone(0.5, -30)
        spiky[rng.integers(0, len(spiky), 12)] *= 25
        for label, samples in [("quiet", self.tone(0.5, -40)), ("at the target", self.tone(0.5, -16)),
                               ("loud", self.tone(0.5, -3)), ("spiky", spiky)]:
            with self.subTest(label):
                out = speech.even_loudness(samples, 16000)
                self.assertLessEqual(np.max(np.abs(out)), 10 ** (speech.PEAK_LIMIT_DB / 20) + 1e-9)
                self.assertAlmostEqual(20 * np.log10(speech.voiced_rms(out, 16000)), speech.TARGET_RMS_DB,
                                       delta=0.5)

    def test_speech_span_cuts_the_breath_before_and_after_the_word(self):
        rate = 16000
        rng = np.random.default_rng(3)
        noise = lambda s: rng.normal(0, 10 ** (-62 / 20), int(rate * s))  # noqa: E731
        # A soft onset 8 dB above the noise, as an "f" of the voice, then the vowel.
        onset = rng.normal(0, 10 ** (-54 / 20), int(rate * 0.05))
        clip = np.concatenate([noise(0.25), onset, self.tone(0.3, -16), noise(0.2)])
        start, end = speech.speech_span(clip, rate)
        self.assertAlmostEqual(start / rate, 0.25 - speech.KEEP_BEFORE_S, delta=0.011)
        self.assertAlmostEqual(end / rate, 0.6 + speech.KEEP_AFTER_S, delta=0.011)


class WordClipTest(unittest.TestCase):
    """A word's clip is shipped at the lowest bit rate at which the recogniser hears it."""

    WORDS = ["wrist", "knee", "elbow", "shoulder"]

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = Path(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def make(self, word):
        task = pipeline.Task("speech:make_word", [f"sounds/joints/{word}.mp3"], [],
                             {"text": word, "voice": speech.VOICE, "word": word,
                              "set_words": self.WORDS, "app_words": self.WORDS + ["toe", "hip"]})
        speech.make_word(task, self.root)
        clip = self.root / task.outputs[0]
        samples, rate = audio.decode_mp3(clip)
        return clip, clip.stat().st_size * 8 / 1000 / (len(samples) / rate)

    def test_heard_right_at_the_lower_rate_it_is_shipped_there(self):
        clip, kbits = self.make("wrist")
        self.assertAlmostEqual(kbits, speech.BIT_RATES[0], delta=2)
        self.assertTrue(speech.heard_right(clip, "wrist", self.WORDS, self.WORDS))
        self.assertFalse(speech.heard_right(clip, "knee", self.WORDS, self.WORDS))
        self.assertEqual(check_assets.check_sound(clip), [])

    def test_misheard_at_the_lower_rate_it_is_shipped_at_the_higher(self):
        heard = []

        def mishears_the_lower(clip, word, set_words, app_words):
            samples, rate = audio.decode_mp3(clip)
            heard.append(round(clip.stat().st_size * 8 / 1000 / (len(samples) / rate)))
            return heard[-1] > speech.BIT_RATES[0] + 2

        with mock.patch.object(speech, "heard_right", mishears_the_lower):
            clip, kbits = self.make("elbow")
        self.assertAlmostEqual(kbits, speech.BIT_RATES[-1], delta=2)
        self.assertEqual(len(heard), 1, "the highest rate is shipped without asking")
        self.assertEqual(check_assets.check_sound(clip), [])


if __name__ == "__main__":
    unittest.main()
