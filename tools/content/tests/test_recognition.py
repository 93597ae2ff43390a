"""The recogniser, its dictionary and grammar, and the check that keeps its result on record."""

import concurrent.futures
import contextlib
import io
import json
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import recognition  # noqa: E402
import recognition_check  # noqa: E402
import speech  # noqa: E402
from pipeline import Task  # noqa: E402


CONTENT = Path(__file__).resolve().parents[3] / "content"


def speech_tables() -> dict[str, Path]:
    return {path.stem: path for path in sorted((CONTENT / "words").glob("*.json"))}


class DictionaryAndGrammarTest(unittest.TestCase):
    def test_tokens_and_grammar(self):
        self.assertEqual(recognition.tokens(" Adam's  apple "), ["adam's", "apple"])
        self.assertEqual(recognition.tokens("Adam\u2019s apple"), ["adam's", "apple"])
        self.assertEqual(recognition.tokens("Achilles tendon"), ["achilles", "tendon"])
        grammar = recognition.grammar(["knee", "Big toe", "knee"])
        self.assertIn("public <word> = big toe | knee ;", grammar)

    def test_every_word_of_the_app_has_a_pronunciation(self):
        words = [w for table in recognition_check.word_tables(CONTENT).values() for w in table]
        self.assertGreater(len(words), 200)
        self.assertEqual(recognition.missing_tokens(words, recognition.dictionary()), [])

    def test_every_word_is_spoken_with_the_syllables_of_its_pronunciation(self):
        # The voice's rules drop a syllable from some anatomy words ("fimbriae" as two,
        # "peroneal" as three): its phones for what it reads must have as many syllables as
        # one of the word's pronunciations in the dictionary.
        entries = recognition.dictionary()
        words = [(set_name, entry) for set_name, path in sorted(speech_tables().items())
                 for entry in json.loads(path.read_text(encoding="utf-8"))["words"]]
        with concurrent.futures.ThreadPoolExecutor(4) as pool:
            phones = list(pool.map(lambda w: speech.voice_phones(speech.spoken_text(w[1])), words))
        faults = []
        for (set_name, entry), said_phones in zip(words, phones):
            said = speech.syllables(said_phones)
            counts = {0}
            for token in recognition.tokens(entry["word"]):
                counts = {c + speech.syllables(v.split()) for c in counts for v in entries.get(token, [])}
            if said not in counts:
                faults.append(f"{set_name}: {entry['word']!r} read as {speech.spoken_text(entry)!r} has "
                              f"{said} syllables, its pronunciations {sorted(counts)}")
        self.assertEqual(faults, [])

    def test_own_entries_add_pronunciations_and_bad_lines_are_named(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = Path(tmp) / "words.dict"
            path.write_text("; comment\nvas V AE S\nvas(2) V AE Z\nvas V AE S\n", encoding="utf-8")
            self.assertEqual(recognition.read_dictionary(path), {"vas": ["V AE S", "V AE Z"]})
            path.write_text("vas V AE S\nglans\n", encoding="utf-8")
            with self.assertRaisesRegex(ValueError, r"words.dict:2"):
                recognition.read_dictionary(path)
        with self.assertRaisesRegex(ValueError, "no pronunciation for zzyzx"):
            recognition.Recogniser(["knee", "zzyzx"])


def make_clip(root: Path, rel: str, text: str) -> None:
    """The voice saying the text, at the bit rate at which the recogniser hears it as itself."""
    params = {"text": text, "voice": speech.VOICE, "word": text, "set_words": [text], "app_words": [text]}
    speech.make_word(Task("speech:make_word", [rel], [], params), root)


class CheckTest(unittest.TestCase):
    """A small content root of two sets, made by the real voice."""

    SETS = {"small": ["knee", "shoulder"], "other": ["heart", "nose"]}

    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.root = Path(cls.dir.name) / "content"
        for name, words in cls.SETS.items():
            (cls.root / "words").mkdir(parents=True, exist_ok=True)
            table = {"set": name, "words": [{"word": w} for w in words]}
            (cls.root / "words" / f"{name}.json").write_text(json.dumps(table), encoding="utf-8")
            for n, word in enumerate(words, start=1):
                make_clip(cls.root, f"sounds/{name}/{n}.mp3", word)
        cls.record = Path(cls.dir.name) / "record.json"

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def run_check(self, *extra):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = recognition_check.main([str(self.root), "--record", str(self.record), "--jobs", "2", *extra])
        return status, out.getvalue()

    def test_runs_only_when_its_inputs_change(self):
        self.record.unlink(missing_ok=True)
        status, out = self.run_check()
        self.assertEqual(status, 0, out)
        self.assertIn("heard 4 clips", out)
        self.assertIn("refresh it", out)

        status, out = self.run_check("--write-record")
        self.assertEqual(status, 0, out)
        status, out = self.run_check()
        self.assertEqual(status, 0, out)
        self.assertIn("not run again", out)
        self.assertNotIn("heard 4 clips", out)
        self.assertIn("app-wide 4/4", out)

        # Another clip for a word: heard again, and this one is wrong.
        clip = self.root / "sounds/small/1.mp3"
        kept = clip.read_bytes()
        try:
            make_clip(self.root, "sounds/small/1.mp3", "shoulder")
            status, out = self.run_check()
            self.assertEqual(status, 1, out)
            self.assertIn("heard 4 clips", out)
            self.assertIn("small word 1 'knee': heard 'shoulder' within its set", out)
            self.assertIn("FAILED small: 1 of 2 heard right within the set", out)
        finally:
            clip.write_bytes(kept)

    def test_the_key_covers_the_clips_and_the_words(self):
        tables = recognition_check.word_tables(self.root)
        key = recognition_check.inputs_key(self.root, tables)
        self.assertEqual(recognition_check.inputs_key(self.root, tables), key)
        renamed = {**tables, "small": ["knee", "elbow"]}
        self.assertNotEqual(recognition_check.inputs_key(self.root, renamed), key)
        clip = self.root / "sounds/other/2.mp3"
        kept = clip.read_bytes()
        try:
            clip.write_bytes(kept[:-1] + bytes([kept[-1] ^ 1]))
            self.assertNotEqual(recognition_check.inputs_key(self.root, tables), key)
        finally:
            clip.write_bytes(kept)

    def test_a_recorded_failure_still_fails(self):
        tables = recognition_check.word_tables(self.root)
        summary = {"app_wide": {"right": 3, "clips": 4}, "misses": [],
                   "sets": {"small": {"right": 2, "clips": 2}, "other": {"right": 2, "clips": 2}}}
        self.record.write_text(json.dumps({"key": recognition_check.inputs_key(self.root, tables),
                                           "summary": summary}), encoding="utf-8")
        status, out = self.run_check()
        self.assertEqual(status, 1, out)
        self.assertIn("not run again", out)
        self.assertIn("FAILED app-wide 3 of 4", out)
        self.record.unlink()


class VerdictTest(unittest.TestCase):
    def test_thresholds(self):
        def summary(app_right, set_right):
            return {"app_wide": {"right": app_right, "clips": 243},
                    "sets": {"easy": {"right": set_right, "clips": 26}}, "misses": []}
        cases = [
            (241, 26, 0),   # 99.2 % app-wide passes
            (240, 26, 1),   # 98.8 % does not
            (243, 25, 1),   # one word of a set misheard within the set
            (240, 25, 2),
        ]
        for app_right, set_right, faults in cases:
            with self.subTest(app=app_right, set=set_right):
                self.assertEqual(len(recognition_check.verdict(summary(app_right, set_right))), faults)
        self.assertEqual(len(recognition_check.verdict({"app_wide": {"right": 0, "clips": 0}, "sets": {}})), 1)


if __name__ == "__main__":
    unittest.main()
