"""Copies the word tables into the content root after checking what every tool relies on."""

from __future__ import annotations

import json
import re
from pathlib import Path

from catalogue import CATALOGUE
from pipeline import Task, write_atomic

# The sets of the catalogue (content/catalogue.json), for the tools that go through them.
PICTURE_SETS = CATALOGUE.picture_sets
DIAGRAM_SETS = CATALOGUE.diagram_sets
WORD_COUNTS = CATALOGUE.word_counts


def tasks(ctx) -> list[Task]:
    out = []
    for set_name, path in sorted(ctx.word_files.items()):
        # A table still being written must not stop the rest of the build; the content
        # check of the app fails on it, so it is reported here and not hidden.
        for problem in table_problems(set_name, ctx.words[set_name]):
            print(f"content: warning: {path}: {problem}")
        out.append(Task("words:copy_table", [f"words/{set_name}.json"], [str(path)]))
    # An id that came to name another word is a fault the content tests fail on.
    import id_record
    tables = {name: (f"content/words/{name}.json", table) for name, table in ctx.words.items()}
    record = id_record.read_record(ctx.source / id_record.RECORD_NAME)
    for problem in id_record.check(tables, record, f"content/{id_record.RECORD_NAME}"):
        print(f"content: warning: {problem}")
    return out


# The largest word id: the app reads ids as 32-bit integers.
MAX_ID = 2**31 - 1


def word_ids(table: dict) -> tuple[list[int], list[str]]:
    """The id of each word of a table, in order, and what is wrong with them, as the app reads
    them (src/engine/content/word_table.cpp; both readers are held to the same cases,
    tools/content/tests/word_id_cases.json): a word's "id" is an integer from 1 to MAX_ID, its
    word number when it has none or a bad one, and no two words have the same id."""
    ids, problems = [], []
    for n, entry in enumerate(table["words"], start=1):
        if not isinstance(entry, dict) or "id" not in entry:
            ids.append(n)
            continue
        value = entry["id"]
        if isinstance(value, int) and not isinstance(value, bool) and 1 <= value <= MAX_ID:
            ids.append(value)
        else:
            problems.append(f'word {n}: field "id": expected an integer from 1 to {MAX_ID}, '
                            f'found {json.dumps(value)}')
            ids.append(n)
    first = {}
    for n, word_id in enumerate(ids, start=1):
        if word_id in first:
            problems.append(f'word {n}: field "id": {word_id} is already the id of word {first[word_id]}')
        else:
            first[word_id] = n
    return ids, problems


def table_problems(set_name: str, table: dict) -> list[str]:
    """What is wrong with a word table: its count, duplicate words and its ids."""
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
    return problems + word_ids(table)[1]


# The fields of a word the app reads (src/engine/content/word_table.cpp); the others (its picture's
# source) are for the content build only and stay out of the root.
APP_FIELDS = ("word", "id", "say", "view", "contains")


def copy_table(task: Task, root: Path) -> None:
    table = json.loads(Path(task.inputs[0]).read_text(encoding="utf-8"))
    table["words"] = [{k: v for k, v in entry.items() if k in APP_FIELDS} if isinstance(entry, dict) else entry
                      for entry in table["words"]]
    text = json.dumps(table, separators=(",", ":"), ensure_ascii=False) + "\n"
    write_atomic(root / task.outputs[0], text.encode("utf-8"))


def drawn_table_problems(set_name: str, table: dict, view_svgs: list[str]) -> list[str]:
    """What keeps a diagram set's committed word table from its drawn art: besides the
    faults of any table (its count, a word twice), each word must be on the view the
    catalogue's split gives it and its region an element drawn on that view. The art
    generators check this and never write the table: it is written by hand, and the art
    follows it."""
    file = f"content/words/{set_name}.json"
    problems = [f"{file}: {problem}" for problem in table_problems(set_name, table)]
    entry = CATALOGUE.set(set_name)
    if len(view_svgs) != max(1, len(entry.views)):
        problems.append(f"{file}: the art has {len(view_svgs)} view(s), the catalogue {max(1, len(entry.views))}")
        return problems
    drawn = [set(re.findall(r'\bid="([^"]+)"', svg)) for svg in view_svgs]
    for n, word in enumerate(table["words"], start=1):
        wanted = 1 if entry.split is None or n <= entry.split else 2
        view = word.get("view", 1)
        if entry.views and view != wanted:
            problems.append(f"{file}: word {n} field \"view\": {view!r}, the catalogue puts it on view {wanted}")
        region = word.get("region")
        if region not in drawn[wanted - 1]:
            problems.append(f"{file}: word {n} field \"region\": {region!r} is not drawn on view {wanted}")
    return problems
