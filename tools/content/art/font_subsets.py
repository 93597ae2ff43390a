"""The app's fonts, cut down to the characters the app can draw.

Every text the app draws comes from the content root (the scenes' texts, the word tables,
the credits) or from the app's own code (its string literals: "Right: ", the non-joiner it
puts between "f" and "i"). Each font of the root is a subset of its Debian font holding those
characters and SAFE_CHARACTERS, with every glyph they reach through the layout tables, the
layout tables themselves and the hinting: a text draws exactly as in the whole font.

A subset is a Modified Version under the fonts' licence (SIL OFL 1.1), which may not carry the
Reserved Font Names: it is named FAMILY, in its file name and in its name table. The copyright,
the licence and the trademark notice stay as they are.

Every build checks each text against each shipped font, and fails naming the text and the
character a font lacks (a character its Debian font does not have).
"""

from __future__ import annotations

import hashlib
import io
import json
import logging
import re
import sys
import unicodedata
from collections.abc import Iterable
from pathlib import Path

from assets import FONTS
from pipeline import write_atomic

FAMILY = "Body Words Sans"
RESERVED_FONT_NAMES = ("Andika", "SIL")

# What a font keeps beyond the texts of today, for a word or a line written tomorrow: Basic
# Latin, Latin-1 and the general punctuation of English text (dashes, typographic quotes and
# apostrophe, bullet, ellipsis, primes), the zero-width joiners and two arrows.
SAFE_CHARACTERS = frozenset(
    [chr(c) for c in range(0x20, 0x7F)]
    + [chr(c) for c in range(0xA0, 0x100)]
    + [chr(c) for c in range(0x2010, 0x2028)]
    + [chr(c) for c in range(0x2030, 0x203B)]
    + list("\u200B\u200C\u200D\u2190\u2192")
)

# The name table records that name the font (family, style, full and PostScript names, unique
# id, their typographic and WWS variants), and its description, which say what it is now.
FAMILY_IDS, FULL_NAME_IDS, POSTSCRIPT_IDS, UNIQUE_ID, STYLE_IDS, DESCRIPTION_ID = (
    (1, 16, 21), (4, 18), (6, 20), 3, (2, 17, 22), 10)

SOURCE_DIR = Path(__file__).resolve().parents[3] / "src"
CACHE_DIR = "fonts"   # in the content cache: the subsets made, by key
# A C++ comment, a character literal or a string literal (its body in group 1).
CPP_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\[^\n\']+|[^\\\n\'])\'|"((?:\\.|[^"\\\n])*)"', re.S)
CPP_ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]+|[0-7]{1,3}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)')
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}


def cpp_literal(body: str) -> str | None:
    """The text of a C++ string literal's body, its escapes read; None when its bytes are not
    UTF-8 (a byte string, not a text)."""
    out = bytearray()
    pos = 0
    for m in CPP_ESCAPE.finditer(body):
        out += body[pos:m.start()].encode()
        code = m.group(1)
        if code[0] == "x":
            out.append(int(code[1:], 16) & 0xFF)
        elif code[0] in "01234567":
            out.append(int(code, 8) & 0xFF)
        elif code[0] in "uU":
            out += chr(int(code[1:], 16)).encode()
        else:
            out += SIMPLE_ESCAPES.get(code, code).encode()
        pos = m.end()
    out += body[pos:].encode()
    try:
        return out.decode("utf-8")
    except UnicodeDecodeError:
        return None


def code_texts(source_dir: Path) -> list[tuple[str, str]]:
    """(where, text) for every string literal of the app's C++ sources."""
    found = []
    for path in sorted(p for p in source_dir.rglob("*") if p.suffix in (".cpp", ".h")):
        code = path.read_text(encoding="utf-8")
        for m in CPP_TOKEN.finditer(code):
            if m.group(1) is None:
                continue
            text = cpp_literal(m.group(1))
            if text:
                line = code.count("\n", 0, m.start()) + 1
                found.append((f"{path.relative_to(source_dir.parent).as_posix()}:{line}", text))
    return found


def scene_texts(name: str, scene) -> list[tuple[str, str]]:
    """(where, text) for every text object of a scene."""
    found = []

    def walk(node, owner: str) -> None:
        if isinstance(node, dict):
            owner = node.get("name", owner) if isinstance(node.get("name"), str) else owner
            text = node.get("text")
            if isinstance(text, dict) and isinstance(text.get("value"), str):
                found.append((f"{name}: object {owner!r}", text["value"]))
            for value in node.values():
                walk(value, owner)
        elif isinstance(node, list):
            for value in node:
                walk(value, owner)

    walk(scene, "")
    return found


def credit_texts(name: str, credits) -> list[tuple[str, str]]:
    return [(f"{name}: credit {n} {key!r}", value)
            for n, entry in enumerate(credits.get("credits", []), start=1)
            for key, value in entry.items() if isinstance(value, str)]


def content_texts(root: Path) -> list[tuple[str, str]]:
    """(where, text) for every text of the content root the app can draw."""
    found = []
    for path in sorted((root / "scenes").rglob("*.json")):
        found += scene_texts(path.relative_to(root).as_posix(), json.loads(path.read_text(encoding="utf-8")))
    for path in sorted((root / "words").glob("*.json")):
        table = json.loads(path.read_text(encoding="utf-8"))
        found += [(f"words/{path.name}: word {n}", entry["word"])
                  for n, entry in enumerate(table.get("words", []), start=1)]
    credits = root / "credits.json"
    if credits.is_file():
        found += credit_texts("credits.json", json.loads(credits.read_text(encoding="utf-8")))
    return found


def drawn(character: str) -> bool:
    """Whether a character of a text is drawn from the font: line breaks and other controls
    are not."""
    return unicodedata.category(character) != "Cc"


def characters_of(texts: Iterable[tuple[str, str]]) -> set[str]:
    return {c for _, text in texts for c in text if drawn(c)}


def rename(font, style: str) -> None:
    """Names the subset FAMILY wherever the font names itself, and says what it is."""
    postscript = f"{FAMILY.replace(' ', '')}-{style}"
    for record in font["name"].names:
        if record.nameID in FAMILY_IDS:
            record.string = FAMILY
        elif record.nameID in FULL_NAME_IDS:
            record.string = f"{FAMILY} {style}"
        elif record.nameID in POSTSCRIPT_IDS:
            record.string = postscript
        elif record.nameID == UNIQUE_ID:
            record.string = f"Body Words: {postscript}"
        elif record.nameID in STYLE_IDS:
            record.string = style
        elif record.nameID == DESCRIPTION_ID:
            record.string = ("Cut down to the characters that the Body Words app draws; the "
                             "copyright and licence records name the original font.")


def style_of(rel: str) -> str:
    return "Bold" if "bold" in Path(rel).stem else "Regular"


def make_subset(source: Path, characters: Iterable[str], style: str) -> bytes:
    """The font at source cut down to the characters, with its layout and hinting, renamed."""
    from fontTools import subset
    from fontTools.ttLib import TTFont

    # Tables the subsetter does not know (the font's own "Silt") are left out, as it says.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    font = TTFont(str(source))
    options = subset.Options()
    options.layout_features = ["*"]     # every feature, and the glyphs it reaches
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True       # a character a font lacks shows as a box, not nothing
    options.recalc_timestamp = False    # the same subset, byte for byte, from the same input
    subsetter = subset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(ord(c) for c in characters))
    subsetter.subset(font)
    rename(font, style)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def lacking(texts: Iterable[tuple[str, str]], fonts: dict[str, set[int]]) -> list[str]:
    """A line for each text and character that a font does not have; `fonts` maps a font's
    name to the code points it maps."""
    faults = []
    for where, text in texts:
        for c in sorted({c for c in text if drawn(c)}):
            for name, cmap in fonts.items():
                if ord(c) not in cmap:
                    faults.append(f"{where}: the text {text!r} needs U+{ord(c):04X} {unicodedata.name(c, '?')},"
                                  f" which {name} lacks")
    return faults


def cmap_of(path: Path) -> set[int]:
    from fontTools.ttLib import TTFont

    return set(TTFont(str(path)).getBestCmap())


def check_fonts(root: Path, source_dir: Path = SOURCE_DIR) -> list[str]:
    """The texts of the root and of the app's code that a font of the root cannot draw."""
    missing = [f"{rel}: missing" for rel in FONTS if not (root / rel).is_file()]
    if missing:
        return missing
    return lacking(content_texts(root) + code_texts(source_dir), {rel: cmap_of(root / rel) for rel in FONTS})


def ship_fonts(root: Path, cache: Path, source_dir: Path = SOURCE_DIR) -> int:
    """Writes each subset into the root (made once for the same font, characters and code) and
    checks every text against it; 0 when every text can be drawn."""
    texts = content_texts(root) + code_texts(source_dir)
    characters = sorted(characters_of(texts) | SAFE_CHARACTERS)
    code = Path(__file__).read_bytes()
    made = cache / CACHE_DIR
    made.mkdir(parents=True, exist_ok=True)
    kept = set()
    for rel, source in FONTS.items():
        key = hashlib.sha256(code + Path(source).read_bytes() + "".join(characters).encode()).hexdigest()[:16]
        subset_path = made / f"{Path(rel).stem}-{key}.ttf"
        if not subset_path.is_file():
            write_atomic(subset_path, make_subset(Path(source), characters, style_of(rel)))
        kept.add(subset_path)
        data = subset_path.read_bytes()
        if not ((root / rel).is_file() and (root / rel).read_bytes() == data):
            write_atomic(root / rel, data)
    for old in set(made.glob("*.ttf")) - kept:
        old.unlink()
    faults = lacking(texts, {rel: cmap_of(root / rel) for rel in FONTS})
    for fault in faults:
        print(f"content: {fault}", file=sys.stderr)
    sizes = ", ".join(f"{rel} {(root / rel).stat().st_size:,} bytes" for rel in FONTS)
    print(f"content: fonts of {len(characters)} characters: {sizes}"
          + (f"; {len(faults)} text(s) the fonts cannot draw" if faults else ""))
    return 1 if faults else 0
