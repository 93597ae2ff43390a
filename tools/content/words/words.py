"""Copies the word tables into the content root after checking what every tool relies on."""

from __future__ import annotations

import json
from pathlib import Path

from pipeline import Task, write_atomic

PICTURE_SETS = ("easy", "medium", "hard")
DIAGRAM_SETS = ("muscles", "bones", "circulatory", "respiratory", "digestive", "nervous",
                "endocrine", "lymphatic", "urinary", "reproductive", "handfoot")
WORD_COUNTS = {"easy": 26, "medium": 22, "hard": 16, "muscles": 14, "bones": 22,
               "circulatory": 21, "respiratory": 17, "digestive": 14, "nervous": 23,
               "endocrine": 10, "lymphatic": 12, "urinary": 5, "reproductive": 26,
               "handfoot": 15}


def tasks(ctx) -> list[Task]:
    out = []
    for set_name, path in sorted(ctx.word_files.items()):
        # A table still being written must not stop the rest of the build; the content
        # check of the app fails on it, so it is reported here and not hidden.
        for problem in table_problems(set_name, ctx.words[set_name]):
            print(f"content: warning: {path}: {problem}")
        out.append(Task("words:copy_table", [f"words/{set_name}.json"], [str(path)]))
    return out


def table_problems(set_name: str, table: dict) -> list[str]:
    """What is wrong with a word table: its count and duplicate words."""
    problems = []
    words = [entry["word"] for entry in table["words"]]
    expected = WORD_COUNTS.get(set_name)
    if expected is None:
        problems.append(f"{set_name!r} is not a set of the catalogue")
    elif len(words) != expected:
        problems.append(f"{len(words)} words, the set has {expected}")
    seen = set()
    for n, word in enumerate(words, start=1):
        key = word.strip().lower()
        if key in seen:
            problems.append(f"word {n} {word!r} appears twice")
        seen.add(key)
    return problems


# The fields of a word the app reads (src/engine/content/word_table.cpp); the others (its picture's
# source) are for the content build only and stay out of the root.
APP_FIELDS = ("word", "say", "view")


def copy_table(task: Task, root: Path) -> None:
    table = json.loads(Path(task.inputs[0]).read_text(encoding="utf-8"))
    table["words"] = [{k: v for k, v in entry.items() if k in APP_FIELDS} if isinstance(entry, dict) else entry
                      for entry in table["words"]]
    text = json.dumps(table, separators=(",", ":"), ensure_ascii=False) + "\n"
    write_atomic(root / task.outputs[0], text.encode("utf-8"))
