"""The fonts of the content root: cut down to the app's characters, drawing every text as the
whole font does, renamed, and a build that fails on a character they lack."""

import json
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont, features

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import font_subsets  # noqa: E402

REGULAR, BOLD = "fonts/bodywords-sans-regular.ttf", "fonts/bodywords-sans-bold.ttf"
# Texts that exercise the layout: ligature pairs split by the app's non-joiner, kerning pairs,
# the typographic apostrophe, digits, punctuation of the safe set.
TEXTS = ["office \u2013 fi\u200Cfteen", "Adam\u2019s apple", "AV To Wa Ty", "Question 3 of 10",
         "\u201CWell done!\u201D \u2026"]


def scene(*values):
    return {"name": "start", "objects": [
        {"name": f"txt_{n}", "rect": [0, 0, 10, 10], "text": {"value": v, "font": "fonts/x", "size": 40}}
        for n, v in enumerate(values, start=1)]}


class CodeTextsTest(unittest.TestCase):
    def test_a_literal_reads_as_the_text_the_app_draws(self):
        cases = [
            ("Right: ", "Right: "),
            (r"Not \"this\" one\n", 'Not "this" one\n'),
            (r"back\\slash", "back\\slash"),
            (r"\xE2\x80\x8C", "\u200C"),          # UTF-8 bytes written as escapes
            (r"\u2019s", "\u2019s"),
            (r"\101\x42", "AB"),
            (r"\xEF", None),                     # a byte string, not a text
        ]
        for body, text in cases:
            with self.subTest(body=body):
                self.assertEqual(font_subsets.cpp_literal(body), text)

    def test_string_literals_are_found_by_line_and_comments_are_not(self):
        with tempfile.TemporaryDirectory() as folder:
            src = Path(folder) / "src"
            (src / "look").mkdir(parents=True)
            (src / "look" / "a.cpp").write_text(
                '// "a comment"\n'
                "const char quote = '\"'; const char tick = '\\'';\n"
                'auto s = "Right: " + word;  /* "in a\n block" */\n'
                'const int n = 1\'000; const char* j = "\\xE2\\x80\\x8C";\n'
                'const char* e = "";\n', encoding="utf-8")
            (src / "notes.txt").write_text('"not code"', encoding="utf-8")
            self.assertEqual(font_subsets.code_texts(src),
                             [("src/look/a.cpp:3", "Right: "), ("src/look/a.cpp:5", "\u200C")])

    def test_the_app_code_writes_the_non_joiner_that_splits_ligatures(self):
        texts = [t for _, t in font_subsets.code_texts(font_subsets.SOURCE_DIR)]
        self.assertIn("\u200C", "".join(texts))
        self.assertTrue(any(t.startswith("Right: ") for t in texts), texts[:20])


class SubsetTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        characters = font_subsets.characters_of(("", t) for t in TEXTS) | font_subsets.SAFE_CHARACTERS
        cls.source = Path(font_subsets.FONTS[BOLD])
        cls.path = Path(cls.dir.name) / "bold.ttf"
        cls.path.write_bytes(font_subsets.make_subset(cls.source, characters, "Bold"))
        cls.whole, cls.subset = TTFont(str(cls.source)), TTFont(str(cls.path))

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_it_holds_the_texts_and_safe_characters_and_no_more(self):
        cmap = self.subset.getBestCmap()
        wanted = {ord(c) for c in font_subsets.characters_of(("", t) for t in TEXTS)}
        self.assertEqual(wanted - set(cmap), set())
        safe = {ord(c) for c in font_subsets.SAFE_CHARACTERS} & set(self.whole.getBestCmap())
        self.assertEqual(safe - set(cmap), set())
        self.assertIn(ord("\u0416"), self.whole.getBestCmap())   # Cyrillic: in Andika, not asked
        self.assertNotIn(ord("\u0416"), cmap)
        self.assertLess(self.path.stat().st_size, self.source.stat().st_size / 4)

    def test_glyphs_layout_and_hinting_are_those_of_the_whole_font(self):
        whole_cmap, sub_cmap = self.whole.getBestCmap(), self.subset.getBestCmap()
        for code in sorted(sub_cmap):
            a = self.whole["glyf"][whole_cmap[code]]
            b = self.subset["glyf"][sub_cmap[code]]
            self.assertEqual(a.getCoordinates(self.whole["glyf"])[0], b.getCoordinates(self.subset["glyf"])[0],
                             f"U+{code:04X}")
            self.assertEqual(self.whole["hmtx"][whole_cmap[code]], self.subset["hmtx"][sub_cmap[code]])
        # The features a shaper applies by default stay (those that reach only glyphs left out,
        # such as character variants of other scripts, go with them).
        for table, wanted in (("GSUB", {"ccmp", "liga", "smcp"}), ("GPOS", {"mark", "mkmk"})):
            tags = {r.FeatureTag for r in self.subset[table].table.FeatureList.FeatureRecord}
            self.assertEqual(wanted - tags, set(), table)
        for table in ("fpgm", "prep", "cvt ", "gasp"):
            self.assertEqual(self.subset[table].compile(self.subset), self.whole[table].compile(self.whole), table)

    @unittest.skipUnless(features.check("raqm"), "Pillow without its text layout library")
    def test_every_text_draws_pixel_for_pixel_as_in_the_whole_font(self):
        for text in TEXTS:
            for size in (36, 64):
                with self.subTest(text=text, size=size):
                    self.assertEqual(self.draw(self.source, text, size), self.draw(self.path, text, size))

    @staticmethod
    def draw(font_file: Path, text: str, size: int) -> bytes:
        font = ImageFont.truetype(str(font_file), size, layout_engine=ImageFont.Layout.RAQM)
        image = Image.new("L", (size * len(text), size * 2))
        ImageDraw.Draw(image).text((10, size // 2), text, font=font, fill=255)
        return image.tobytes()

    def test_it_is_renamed_and_keeps_its_notices(self):
        names = {(r.nameID, r.platformID, r.langID): r.toUnicode() for r in self.subset["name"].names}
        whole = {(r.nameID, r.platformID, r.langID): r.toUnicode() for r in self.whole["name"].names}
        for (name_id, *_), text in names.items():
            if name_id not in (0, 7, 8, 9, 11, 12, 13, 14):   # notices, designers and addresses
                for reserved in font_subsets.RESERVED_FONT_NAMES:
                    self.assertNotIn(reserved, text, f"name {name_id}")
        self.assertIn("Body Words Sans", [t for (i, *_), t in names.items() if i == 1])
        for key in [k for k in whole if k[0] in (0, 7, 13, 14)]:
            self.assertEqual(names[key], whole[key], f"name {key[0]}")


class ShipFontsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        base = Path(self.dir.name)
        self.root, self.cache, self.src = base / "root", base / "cache", base / "src"
        (self.root / "scenes").mkdir(parents=True)
        (self.root / "words").mkdir()
        self.src.mkdir()
        (self.src / "a.cpp").write_text('auto s = "Right: " + word;\n', encoding="utf-8")
        (self.root / "words" / "easy.json").write_text(json.dumps(
            {"set": "easy", "words": [{"word": "Adam\u2019s apple"}, {"word": "na\u00EFve"}]}))
        (self.root / "credits.json").write_text(json.dumps({"credits": [{"title": "Andika", "version": "6"}]}))

    def write_scene(self, *values):
        (self.root / "scenes" / "start.json").write_text(json.dumps(scene(*values)), encoding="utf-8")

    def ship(self):
        return font_subsets.ship_fonts(self.root, self.cache, self.src)

    def test_fonts_hold_every_text_of_the_root_and_a_rebuild_reuses_them(self):
        self.write_scene("Caf\u00E9 \u2192 \u0416", "line one\nline two")
        self.assertEqual(self.ship(), 0)
        cmap = set(TTFont(str(self.root / BOLD)).getBestCmap())
        self.assertLessEqual({ord(c) for c in "Caf\u00E9\u2192\u0416Adam\u2019s"}, cmap)
        made = sorted(p.name for p in (self.cache / "fonts").iterdir())
        stamp = (self.root / REGULAR).stat().st_mtime_ns
        self.assertEqual(self.ship(), 0)
        self.assertEqual((self.root / REGULAR).stat().st_mtime_ns, stamp)
        self.assertEqual(font_subsets.check_fonts(self.root, self.src), [])
        # A new text makes new subsets, and the old ones leave the cache.
        self.write_scene("Caf\u00E9 \u0436")
        self.assertEqual(self.ship(), 0)
        self.assertNotEqual(sorted(p.name for p in (self.cache / "fonts").iterdir()), made)
        self.assertEqual(len(list((self.cache / "fonts").iterdir())), 2)

    def test_a_character_the_font_lacks_fails_the_build_naming_the_text(self):
        self.write_scene("skull", "\u9AA8 bone")   # a Chinese character: not in the font
        self.assertEqual(self.ship(), 1)
        faults = font_subsets.check_fonts(self.root, self.src)
        self.assertEqual(len(faults), 2, faults)   # one per font
        self.assertIn("scenes/start.json: object 'txt_2': the text '\u9AA8 bone' needs U+9AA8", faults[0])
        self.assertTrue(any(BOLD in f for f in faults) and any(REGULAR in f for f in faults), faults)

    def test_the_code_and_the_credits_are_texts_too(self):
        self.write_scene("skull")
        (self.src / "b.cpp").write_text('const char* s = "\\u2603";\n', encoding="utf-8")
        (self.root / "credits.json").write_text(json.dumps({"credits": [{"title": "\u2602"}]}))
        self.assertEqual(self.ship(), 1)
        faults = font_subsets.check_fonts(self.root, self.src)
        self.assertTrue(any(f.startswith("src/b.cpp:1: the text '\u2603' needs U+2603") for f in faults), faults)
        self.assertTrue(any(f.startswith("credits.json: credit 1 'title'") for f in faults), faults)

    def test_a_missing_font_is_a_fault(self):
        self.write_scene("skull")
        self.assertEqual(self.ship(), 0)
        (self.root / BOLD).unlink()
        self.assertEqual(font_subsets.check_fonts(self.root, self.src), [f"{BOLD}: missing"])


if __name__ == "__main__":
    unittest.main()
