"""Word ids: the tools read them as the app does, and the record of shipped ids keeps an id
from ever naming another word."""

import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import id_record  # noqa: E402
from words import table_problems, word_ids  # noqa: E402

CASES = Path(__file__).resolve().parent / "word_id_cases.json"
RECORD_FILE = "content/word_ids.json"
GLANDS_FILE = "content/words/endocrine.json"

# The glands as they first shipped, and after four words left the set.
FIRST_GLANDS = ["salivary glands", "pituitary gland", "pineal gland", "thyroid gland", "thymus", "heart",
                "adrenal glands", "kidneys", "pancreas", "testes"]
GLANDS = [("pituitary gland", 2), ("pineal gland", 3), ("thyroid gland", 4), ("thymus", 5),
          ("adrenal glands", 7), ("pancreas", 9)]


def glands(entries):
    return {"endocrine": (GLANDS_FILE, {"set": "endocrine", "words": [
        {"word": word} if word_id is None else {"word": word, "id": word_id} for word, word_id in entries]})}


FIRST_RECORD = {"endocrine": dict(enumerate(FIRST_GLANDS, start=1))}


class WordIdsTest(unittest.TestCase):
    def test_the_cases_the_app_is_held_to(self):
        cases = json.loads(CASES.read_text(encoding="utf-8"))["cases"]
        self.assertTrue(cases)
        for case in cases:
            with self.subTest(case["what"]):
                table = {"words": [{"word": f"word {n}"} if i is None else {"word": f"word {n}", "id": i}
                                   for n, i in enumerate(case["ids"], start=1)]}
                self.assertEqual(word_ids(table), (case["read"], case["faults"]))

    def test_a_tables_problems_include_its_ids(self):
        words = [{"word": "ureter", "id": 3}, {"word": "bladder", "id": 3}, {"word": "urethra"},
                 {"word": "left kidney"}, {"word": "right kidney"}]
        self.assertEqual(table_problems("urinary", {"words": words}),
                         ['word 2: field "id": 3 is already the id of word 1',
                          'word 3: field "id": 3 is already the id of word 1'])


class IdRecordTest(unittest.TestCase):
    def test_the_glands_keep_their_first_ids(self):
        self.assertEqual(id_record.check(glands(GLANDS), FIRST_RECORD, RECORD_FILE), [])

    def test_a_word_given_an_id_another_word_had_fails_naming_the_file_the_word_and_the_id(self):
        cases = [
            # The glands renumbered by their new order: the pineal gland would get the
            # pituitary's records, and so on.
            ("numbered anew", [(word, None) for word, _ in GLANDS], 1, "pituitary gland", 1, "salivary glands"),
            # A new word put in the place of one taken out.
            ("an id taken back", GLANDS + [("ovaries", 10)], 7, "ovaries", 10, "testes"),
        ]
        for what, entries, n, word, word_id, shipped in cases:
            with self.subTest(what):
                problems = id_record.check(glands(entries), FIRST_RECORD, RECORD_FILE)
                self.assertTrue(problems)
                self.assertEqual(problems[0].split(": ")[0], GLANDS_FILE)
                self.assertIn(f'word {n} "{word}": id {word_id} was shipped as "{shipped}"', problems[0])
                self.assertIn("id of its own", problems[0])
                # Recording the new ids does not let the reused one through.
                grown = id_record.with_new_ids(glands(entries), FIRST_RECORD)
                self.assertEqual(grown["endocrine"][word_id], shipped)
                self.assertIn(problems[0], id_record.check(glands(entries), grown, RECORD_FILE))

    def test_a_new_word_with_a_new_id_passes_once_recorded(self):
        tables = glands(GLANDS + [("ovaries", 11)])
        self.assertEqual(id_record.check(tables, FIRST_RECORD, RECORD_FILE),
                         [f'{GLANDS_FILE}: word 7 "ovaries": id 11 is not in {RECORD_FILE}: add it with '
                          "tools/content/words/id_record.py --write-record"])
        grown = id_record.with_new_ids(tables, FIRST_RECORD)
        self.assertEqual(grown["endocrine"], {**FIRST_RECORD["endocrine"], 11: "ovaries"})
        self.assertEqual(id_record.check(tables, grown, RECORD_FILE), [])

    def test_a_spelling_fix_passes_when_the_record_is_mended_by_hand(self):
        tables = glands([("pituitary", 2)] + GLANDS[1:])
        self.assertEqual(len(id_record.check(tables, FIRST_RECORD, RECORD_FILE)), 1)
        mended = {"endocrine": {**FIRST_RECORD["endocrine"], 2: "pituitary"}}
        self.assertEqual(id_record.check(tables, mended, RECORD_FILE), [])

    def test_the_command_writes_new_ids_and_refuses_a_reused_one(self):
        tool = Path(id_record.__file__)
        with tempfile.TemporaryDirectory() as tmp:
            source = Path(tmp)
            (source / "words").mkdir()
            record = source / "word_ids.json"
            record.write_text(id_record.record_text(FIRST_RECORD), encoding="utf-8")
            table = source / "words/endocrine.json"

            def run(entries, *flags):
                table.write_text(json.dumps(glands(entries)["endocrine"][1]), encoding="utf-8")
                return subprocess.run([sys.executable, str(tool), "--source", str(source), *flags],
                                      capture_output=True, text=True)

            self.assertEqual(run(GLANDS + [("ovaries", 11)]).returncode, 1)
            self.assertEqual(run(GLANDS + [("ovaries", 11)], "--write-record").returncode, 0)
            self.assertEqual(run(GLANDS + [("ovaries", 11)]).returncode, 0)
            self.assertEqual(id_record.read_record(record)["endocrine"][11], "ovaries")
            before = record.read_text(encoding="utf-8")
            refused = run(GLANDS + [("uterus", 10)], "--write-record")
            self.assertEqual(refused.returncode, 1)
            self.assertIn('id 10 was shipped as "testes"', refused.stderr)
            self.assertEqual(record.read_text(encoding="utf-8"), before)


if __name__ == "__main__":
    unittest.main()
