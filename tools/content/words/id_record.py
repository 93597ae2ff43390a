#!/usr/bin/python3
"""The record of the word ids every set has shipped, and the check that holds the word tables
to it.

    /usr/bin/python3 tools/content/words/id_record.py [--source content] [--write-record]

A learner's records are kept under each word's id (its "id" in the table, or its word
number), so an id must name the same word for as long as the app exists: an id that came to
name another word would hand that word the learner's progress with the first. The record
(content/word_ids.json: set -> {id: the word as written}) keeps every id a set has shipped,
also those of words since taken out. The check fails on a word whose id the record gives to a
different word, and on an id the record lacks. --write-record adds the ids the record lacks,
after the check of the others passes; it never changes a recorded id (a spelling fix of the
same word is made in the record by hand).
"""

from __future__ import annotations

import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

from words import word_ids  # noqa: E402

REPO = stages.TOOLS_DIR.parent.parent
RECORD_NAME = "word_ids.json"
ABOUT = ("The id of every word each set has shipped (tools/content/words/id_record.py): an id "
         "never names another word. Add a new word's id with --write-record.")


def read_tables(source: Path) -> dict[str, tuple[str, dict]]:
    """The word tables of a content folder: set -> (its file as messages name it, table)."""
    tables = {}
    for path in sorted((source / "words").glob("*.json")):
        table = json.loads(path.read_text(encoding="utf-8"))
        tables[path.stem] = (f"content/words/{path.name}", table)
    return tables


def read_record(path: Path) -> dict[str, dict[int, str]]:
    if not path.is_file():
        return {}
    sets = json.loads(path.read_text(encoding="utf-8"))["sets"]
    return {name: {int(word_id): word for word_id, word in ids.items()} for name, ids in sets.items()}


def record_text(record: dict[str, dict[int, str]]) -> str:
    sets = {name: {str(word_id): record[name][word_id] for word_id in sorted(record[name])}
            for name in sorted(record)}
    return json.dumps({"about": ABOUT, "sets": sets}, indent=2, ensure_ascii=False) + "\n"


def shipped_words(table: dict) -> list[tuple[int, int, str]]:
    """(word number, id, word) of each word of a table."""
    ids, _ = word_ids(table)
    return [(n, word_id, entry.get("word", "") if isinstance(entry, dict) else "")
            for n, (word_id, entry) in enumerate(zip(ids, table["words"]), start=1)]


def reused_ids(tables: dict[str, tuple[str, dict]], record: dict[str, dict[int, str]],
               record_file: str) -> list[str]:
    """A problem for each word whose id the record gives to another word."""
    problems = []
    for name, (file, table) in sorted(tables.items()):
        shipped = record.get(name, {})
        for n, word_id, word in shipped_words(table):
            if word_id in shipped and shipped[word_id] != word:
                problems.append(
                    f'{file}: word {n} "{word}": id {word_id} was shipped as "{shipped[word_id]}" '
                    f"and must never name another word: give \"{word}\" an id of its own, one "
                    f'no word of the set has had ("id" in its entry), and add it to the record '
                    f"with --write-record. A spelling fix of the same word is made in "
                    f"{record_file} by hand.")
    return problems


def new_ids(tables: dict[str, tuple[str, dict]],
            record: dict[str, dict[int, str]]) -> list[tuple[str, str, int, int, str]]:
    """(set, file, word number, id, word) of each word whose id the record lacks."""
    found = []
    for name, (file, table) in sorted(tables.items()):
        shipped = record.get(name, {})
        found += [(name, file, n, word_id, word) for n, word_id, word in shipped_words(table)
                  if word_id not in shipped]
    return found


def check(tables: dict[str, tuple[str, dict]], record: dict[str, dict[int, str]],
          record_file: str) -> list[str]:
    """Every problem of the tables against the record: a reused id, an id not recorded."""
    return reused_ids(tables, record, record_file) + [
        f'{file}: word {n} "{word}": id {word_id} is not in {record_file}: add it with '
        f"tools/content/words/id_record.py --write-record"
        for _, file, n, word_id, word in new_ids(tables, record)]


def with_new_ids(tables: dict[str, tuple[str, dict]],
                 record: dict[str, dict[int, str]]) -> dict[str, dict[int, str]]:
    """The record with the ids it lacks added; the recorded ones stay as they are."""
    grown = {name: dict(ids) for name, ids in record.items()}
    for name, _, _, word_id, word in new_ids(tables, record):
        grown.setdefault(name, {})[word_id] = word
    return grown


def main() -> int:
    parser = argparse.ArgumentParser(description="Check the word ids against the record of shipped ids.")
    parser.add_argument("--source", type=Path, default=REPO / "content", help="the content folder")
    parser.add_argument("--write-record", action="store_true",
                        help="add the ids the record lacks (after the other ids pass)")
    args = parser.parse_args()
    record_path = args.source / RECORD_NAME
    record_file = f"content/{RECORD_NAME}"
    tables, record = read_tables(args.source), read_record(record_path)
    if args.write_record:
        problems = reused_ids(tables, record, record_file)
        if not problems:
            added = new_ids(tables, record)
            record_path.write_text(record_text(with_new_ids(tables, record)), encoding="utf-8")
            for name, _, _, word_id, word in added:
                print(f'word ids: recorded {name} {word_id} "{word}"')
    else:
        problems = check(tables, record, record_file)
    for problem in problems:
        print(f"word ids: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
