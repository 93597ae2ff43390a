#!/usr/bin/python3
"""Which voice the recogniser hears best: the measurement behind speech.VOICE, written up with
festival's voices in tools/content/voice_survey.md. Its packages: tools/install-deps content voices.

    /usr/bin/python3 tools/content/speech/voice_survey.py [--voices awb festival-slt-hts ...] [--plain]
                                                        [--keep DIR] [--jobs N]

Makes every word of the word tables with each voice, as the content build makes them (the
same respellings, trimming, loudness and MP3 encoding), in a temporary folder, and hears
them as the recogniser check does. Prints each voice's scores and the words it misses.
Measured with the word tables and pipeline of this commit (within the sets, app-wide, of 243):
awb 243 and 242; slt 238 and 229; kal16 239 and 229; rms 237 and 229 ("mouth" heard as
"nose" in every set it is in). With the earlier trimming (sox at -60 dBFS) rms scored 241
and 239 and awb 243 and 241: awb either way.
"""

from __future__ import annotations

import argparse
import multiprocessing
import os
import shutil
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import build  # noqa: E402
import recognition_check  # noqa: E402
import speech  # noqa: E402
from pipeline import Task  # noqa: E402


def _make(job: tuple[str, str, int, dict, str, bool, list[str], list[str]]) -> None:
    voice, set_name, n, entry, root, respelt, set_words, app_words = job
    text = speech.spoken_text(entry) if respelt else (entry.get("say") or entry["word"]).strip()
    speech.make_word(Task("speech:make_word", [f"sounds/{set_name}/{n}.mp3"], [],
                          {"text": text, "voice": voice, "word": entry["word"], "set_words": set_words,
                           "app_words": app_words}), Path(root))


def main() -> int:
    parser = argparse.ArgumentParser(description="Score the voices with the recogniser.")
    parser.add_argument("--voices", nargs="+", default=["awb", "rms", "slt", "kal16", *speech.FESTIVAL_VOICES],
                        help="flite's voices by name, festival's as in speech.FESTIVAL_VOICES")
    parser.add_argument("--plain", action="store_true",
                        help="the words as written, without the respellings of speech.PRONUNCIATIONS: "
                             "what a voice misses then is what it needs respelt")
    parser.add_argument("--keep", type=Path, help="keep every voice's clips in this folder")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 8))
    args = parser.parse_args()
    tables, files = build.load_words(build.REPO / "content")
    with tempfile.TemporaryDirectory(prefix="voice-survey-") as tmp:
        for voice in args.voices:
            root = (args.keep or Path(tmp)) / (voice + ("-plain" if args.plain else ""))
            (root / "words").mkdir(parents=True, exist_ok=True)
            for path in files.values():
                shutil.copy(path, root / "words" / path.name)
            app_words = [e["word"] for _, t in sorted(tables.items()) for e in t["words"]]
            jobs = [(voice, s, n, entry, str(root), not args.plain, [e["word"] for e in table["words"]], app_words)
                    for s, table in sorted(tables.items())
                    for n, entry in enumerate(table["words"], start=1)]
            with multiprocessing.get_context("fork").Pool(args.jobs) as pool:
                pool.map(_make, jobs, chunksize=4)
            words = recognition_check.word_tables(root)
            summary = recognition_check.summarise(recognition_check.hear_all(root, words, args.jobs))
            in_sets = sum(s["right"] for s in summary["sets"].values())
            app = summary["app_wide"]
            size = sum(p.stat().st_size for p in root.rglob("*.mp3"))
            print(f"{voice}{' (no respellings)' if args.plain else ''}: {in_sets}/{app['clips']} within the sets, "
                  f"{app['right']}/{app['clips']} app-wide, {size / 1000:.0f} KB of clips", flush=True)
            for m in summary["misses"]:
                print(f"  {m['set']} word {m['n']} {m['word']!r}: heard {m['in_set'] or 'nothing'!r} "
                      f"within its set, {m['app_wide'] or 'nothing'!r} app-wide")
    return 0


if __name__ == "__main__":
    sys.exit(main())
