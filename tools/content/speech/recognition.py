"""Hearing the word clips with an offline recogniser (pocketsphinx, US English model).

The recogniser is given a grammar of written words (every phrase one alternative) and a
pronunciation for each of their tokens: the model's own dictionary, plus
pronunciations.dict beside this file for the anatomy words it lacks and for second
pronunciations that teachers also use. A clip is heard right when the recogniser picks its
own word among all the others of the grammar.

Noise and silence removal are off: with them on, pocketsphinx adapts to the clip decoded
before, and the same clip can be heard differently depending on the order of the run.
"""

from __future__ import annotations

import functools
import os
import re
import subprocess
import tempfile
import wave
from pathlib import Path

TOOLS_DIR = Path(__file__).resolve().parent
MODEL_DIR = Path("/usr/share/pocketsphinx/model/en-us")
ACOUSTIC_MODEL = MODEL_DIR / "en-us"
MODEL_DICTIONARY = MODEL_DIR / "cmudict-en-us.dict"
OWN_DICTIONARY = TOOLS_DIR / "pronunciations.dict"
RATE = 16000   # the acoustic model's sample rate
# The recogniser's and the decoder's Debian packages: what it hears depends on their versions.
PACKAGES = ["libpocketsphinx3", "libsphinxbase3", "python3-pocketsphinx", "pocketsphinx-en-us",
            "libmpg123-0"]


def package_versions() -> str:
    """The installed versions of PACKAGES, one "name version" line each."""
    return subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\n", *PACKAGES],
                          capture_output=True, text=True).stdout


def tokens(phrase: str) -> list[str]:
    """The dictionary words of a written word: lower case, split at spaces and hyphens, a
    typographic apostrophe read as the dictionary's plain one."""
    return [t for t in re.split(r"[\s\-]+", phrase.strip().lower().replace("\u2019", "'")) if t]


def read_dictionary(path: Path, entries: dict[str, list[str]] | None = None) -> dict[str, list[str]]:
    """token -> its pronunciations (ARPAbet, one string each); `word(2)` lines add one more."""
    entries = {} if entries is None else entries
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, start=1):
            parts = line.split()
            if not parts or line.startswith(";"):
                continue
            if len(parts) < 2:
                raise ValueError(f"{path}:{number}: a word without phones")
            word = re.sub(r"\(\d+\)$", "", parts[0])
            phones = " ".join(parts[1:])
            variants = entries.setdefault(word, [])
            if phones not in variants:
                variants.append(phones)
    return entries


@functools.lru_cache(maxsize=1)
def dictionary() -> dict[str, list[str]]:
    """The model's dictionary with ours added (read once; do not change it)."""
    return read_dictionary(OWN_DICTIONARY, read_dictionary(MODEL_DICTIONARY))


def missing_tokens(phrases: list[str], entries: dict[str, list[str]]) -> list[str]:
    return sorted({t for p in phrases for t in tokens(p) if t not in entries})


def grammar(phrases: list[str]) -> str:
    """A JSGF grammar whose one rule is any of the phrases."""
    alternatives = sorted({" ".join(tokens(p)) for p in phrases})
    return "#JSGF V1.0;\ngrammar words;\npublic <word> = " + " | ".join(alternatives) + " ;\n"


class Recogniser:
    """Hears 16 kHz mono clips against one grammar of phrases."""

    def __init__(self, phrases: list[str], entries: dict[str, list[str]] | None = None) -> None:
        from pocketsphinx import pocketsphinx as ps  # only the check needs it installed

        entries = dictionary() if entries is None else entries
        missing = missing_tokens(phrases, entries)
        if missing:
            raise ValueError(f"no pronunciation for {', '.join(missing)}: add it to {OWN_DICTIONARY}")
        # Only the grammar's own tokens: loading the whole model dictionary takes a second.
        lines = []
        for token in sorted({t for p in phrases for t in tokens(p)}):
            for i, phones in enumerate(entries[token]):
                lines.append(f"{token if i == 0 else f'{token}({i + 1})'} {phones}")
        with tempfile.TemporaryDirectory(prefix="recognition-") as tmp:
            dict_path = Path(tmp) / "words.dict"   # read once, by the decoder's constructor
            dict_path.write_text("\n".join(lines) + "\n", encoding="utf-8")
            config = ps.Decoder.default_config()
            config.set_string("-hmm", str(ACOUSTIC_MODEL))
            config.set_string("-dict", str(dict_path))
            config.set_boolean("-remove_noise", False)
            config.set_boolean("-remove_silence", False)
            config.set_string("-logfn", os.devnull)
            self._decoder = ps.Decoder(config)
        self._decoder.set_jsgf_string("words", grammar(phrases))
        self._decoder.set_search("words")

    def hear(self, pcm: bytes) -> str:
        """What the recogniser hears in 16-bit 16 kHz mono samples: a phrase of the grammar, or ""."""
        d = self._decoder
        d.start_utt()
        d.process_raw(pcm, False, True)
        d.end_utt()
        hyp = d.hyp()
        return hyp.hypstr if hyp is not None else ""


def heard_right(heard: str, phrase: str) -> bool:
    return heard == " ".join(tokens(phrase))


def pcm_of(path: Path) -> bytes:
    """A sound file (WAV or MP3) as 16-bit 16 kHz mono samples, decoded as a player would."""
    if path.suffix == ".mp3":
        # mpg123 is the decoder SDL2_mixer plays MP3 through.
        return subprocess.run(["mpg123", "-q", "-s", "-m", "-r", str(RATE), "-e", "s16", str(path)],
                              check=True, capture_output=True).stdout
    with wave.open(str(path), "rb") as w:
        if (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (RATE, 1, 2):
            return w.readframes(w.getnframes())
    return subprocess.run(["sox", str(path), "-t", "raw", "-r", str(RATE), "-c", "1", "-b", "16",
                           "-e", "signed-integer", "-"], check=True, capture_output=True).stdout
