#!/usr/bin/python3
"""The recogniser check: every word clip of a built content root, heard by pocketsphinx.

    /usr/bin/python3 tools/content/checks/recognition_check.py build/ci/content [--write-record]

Each clip, decoded as the app plays it, is heard against the words of its own set and against
all the words of the app. Within its own set every word must be heard right (a quiz asks for
one of the set's words, so a learner must be able to tell each from the others); app-wide at
least 99 % must be. The words heard wrongly are listed either way.

A run takes about 7 s on two cores, so its result is kept in recognition_record.json
beside this file, keyed by a hash of everything that decides it: the bytes of every clip, the
written words, the pronunciation dictionaries, the recogniser's model and library, the MP3
decoder, the thresholds and this code. While the hash matches, the check reports the recorded
result without running the recogniser. When it differs, the recogniser runs: the check fails
when the thresholds are missed, and passes otherwise, asking for the record to be refreshed.

After changing a word, a respelling (speech.py) or a pronunciation (pronunciations.dict), build
the content and refresh the record:

    cmake --build --preset ci && /usr/bin/python3 tools/content/checks/recognition_check.py \\
        build/ci/content --write-record
"""

from __future__ import annotations

import argparse
import hashlib
import json
import multiprocessing
import os
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import recognition  # noqa: E402

RECORD = Path(__file__).resolve().parent / "recognition_record.json"
MIN_APP_WIDE = 0.99   # share of all clips heard right among all the app's words
MIN_IN_SET = 1.0      # share of every set's clips heard right among the set's words


def word_tables(root: Path) -> dict[str, list[str]]:
    tables = {}
    for path in sorted((root / "words").glob("*.json")):
        table = json.loads(path.read_text(encoding="utf-8"))
        tables[table["set"]] = [entry["word"] for entry in table["words"]]
    return tables


def clip_path(root: Path, set_name: str, n: int) -> Path:
    return root / "sounds" / set_name / f"{n}.mp3"


def _file_hash(path: Path) -> str:
    return hashlib.sha256(path.read_bytes()).hexdigest()


def inputs_key(root: Path, tables: dict[str, list[str]]) -> str:
    """A hash of everything the result depends on."""
    import pocketsphinx

    h = hashlib.sha256()

    def add(label: str, value: str) -> None:
        h.update(f"{label}\0{value}\0".encode())

    add("thresholds", f"{MIN_APP_WIDE} {MIN_IN_SET}")
    for code in (Path(recognition.__file__), Path(__file__)):
        add(code.name, _file_hash(code))
    add("own dictionary", _file_hash(recognition.OWN_DICTIONARY))
    add("model dictionary", _file_hash(recognition.MODEL_DICTIONARY))
    for model_file in sorted(recognition.ACOUSTIC_MODEL.iterdir()):
        add(f"model {model_file.name}", _file_hash(model_file))
    for library in sorted(Path(pocketsphinx.__file__).parent.glob("*.so")):
        add(f"library {library.name}", _file_hash(library))
    add("decoder", subprocess.run(["mpg123", "--version"], capture_output=True, text=True).stdout)
    # The recogniser's and the decoder's own libraries, which the binding above only links.
    add("packages", recognition.package_versions())
    for set_name, words in sorted(tables.items()):
        for n, word in enumerate(words, start=1):
            clip = clip_path(root, set_name, n)
            add(f"{set_name} {n} {word}", _file_hash(clip) if clip.is_file() else "missing")
    return h.hexdigest()


_app_wide_recogniser = None


def _hear_set(job: tuple[str, str, list[str], list[str]]) -> list[dict]:
    """Hears one set's clips: a process of the pool keeps the app-wide recogniser."""
    global _app_wide_recogniser
    root, set_name, words, all_words = job
    if _app_wide_recogniser is None:
        _app_wide_recogniser = recognition.Recogniser(all_words)
    in_set = recognition.Recogniser(words)
    heard = []
    for n, word in enumerate(words, start=1):
        clip = clip_path(Path(root), set_name, n)
        if clip.is_file():
            pcm = recognition.pcm_of(clip)
            heard.append({"set": set_name, "n": n, "word": word, "in_set": in_set.hear(pcm),
                          "app_wide": _app_wide_recogniser.hear(pcm)})
        else:
            heard.append({"set": set_name, "n": n, "word": word, "in_set": "", "app_wide": ""})
    return heard


def hear_all(root: Path, tables: dict[str, list[str]], jobs: int) -> list[dict]:
    all_words = [w for words in tables.values() for w in words]
    # Fails early, before any work, when a word has no pronunciation.
    missing = recognition.missing_tokens(all_words, recognition.dictionary())
    if missing:
        raise SystemExit(f"recognition: no pronunciation for {', '.join(missing)}: add "
                         f"{'it' if len(missing) == 1 else 'them'} to {recognition.OWN_DICTIONARY}")
    work = [(str(root), s, words, all_words) for s, words in sorted(tables.items(), key=lambda t: -len(t[1]))]
    with multiprocessing.get_context("fork").Pool(max(1, jobs)) as pool:
        results = pool.map(_hear_set, work, chunksize=1)
    return sorted((r for part in results for r in part), key=lambda r: (r["set"], r["n"]))


def summarise(heard: list[dict]) -> dict:
    sets: dict[str, dict] = {}
    for r in heard:
        s = sets.setdefault(r["set"], {"right": 0, "clips": 0})
        s["clips"] += 1
        s["right"] += recognition.heard_right(r["in_set"], r["word"])
    app_right = sum(recognition.heard_right(r["app_wide"], r["word"]) for r in heard)
    misses = [r for r in heard if not (recognition.heard_right(r["in_set"], r["word"])
                                       and recognition.heard_right(r["app_wide"], r["word"]))]
    return {"app_wide": {"right": app_right, "clips": len(heard)}, "sets": sets, "misses": misses}


def verdict(summary: dict) -> list[str]:
    """What misses the thresholds; empty when the clips pass."""
    faults = []
    app = summary["app_wide"]
    if app["clips"] == 0 or app["right"] < MIN_APP_WIDE * app["clips"]:
        faults.append(f"app-wide {app['right']} of {app['clips']} heard right, "
                      f"at least {MIN_APP_WIDE:.0%} needed")
    for name, s in sorted(summary["sets"].items()):
        if s["right"] < MIN_IN_SET * s["clips"]:
            faults.append(f"{name}: {s['right']} of {s['clips']} heard right within the set, "
                          f"all {s['clips']} needed")
    return faults


def report(summary: dict) -> None:
    app = summary["app_wide"]
    print(f"recognition: app-wide {app['right']}/{app['clips']} "
          f"({100 * app['right'] / max(1, app['clips']):.1f} %)")
    print("recognition: within each set: " + ", ".join(
        f"{name} {s['right']}/{s['clips']}" for name, s in sorted(summary["sets"].items())))
    for m in summary["misses"]:
        print(f"recognition: {m['set']} word {m['n']} {m['word']!r}: heard "
              f"{m['in_set'] or 'nothing'!r} within its set, {m['app_wide'] or 'nothing'!r} app-wide")


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Hear every word clip with the recogniser.")
    parser.add_argument("root", type=Path, help="a built content root")
    parser.add_argument("--write-record", action="store_true",
                        help=f"run the recogniser and keep its result in {RECORD.name}")
    parser.add_argument("--jobs", type=int, default=min(os.cpu_count() or 2, 8))
    parser.add_argument("--record", type=Path, default=RECORD, help=argparse.SUPPRESS)
    args = parser.parse_args(argv)

    tables = word_tables(args.root)
    if not tables:
        print(f"recognition: {args.root}: no word tables in words/", file=sys.stderr)
        return 1
    key = inputs_key(args.root, tables)
    try:
        record = json.loads(args.record.read_text(encoding="utf-8"))
    except (FileNotFoundError, json.JSONDecodeError):
        record = {}

    if record.get("key") == key and not args.write_record:
        print(f"recognition: the clips, words and recogniser are those of the recorded run "
              f"({args.record.name}); not run again")
        summary = record["summary"]
    else:
        started = time.monotonic()
        summary = summarise(hear_all(args.root, tables, args.jobs))
        print(f"recognition: heard {summary['app_wide']['clips']} clips in "
              f"{time.monotonic() - started:.1f} s")
        if args.write_record:
            text = json.dumps({"key": key, "summary": summary}, indent=1, ensure_ascii=False)
            args.record.write_text(text + "\n", encoding="utf-8")
            print(f"recognition: wrote {args.record}")
    report(summary)
    faults = verdict(summary)
    for fault in faults:
        print(f"recognition: FAILED {fault}")
    if not faults and record.get("key") != key and not args.write_record:
        print(f"recognition: passed, but {args.record.name} is not of these clips: refresh it with "
              f"tools/content/checks/recognition_check.py {args.root} --write-record")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
