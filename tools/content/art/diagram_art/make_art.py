#!/usr/bin/python3
"""Regenerates the art of the diagram sets drawn here.

    /usr/bin/python3 tools/content/art/diagram_art/make_art.py [SET ...]   (all when none given)

Writes content/art/diagrams/<set>/<view>.svg, and checks that every word of the set's word
table (content/words/<set>.json, written by hand and never by this tool) names a region
drawn on its view; it stops, naming the word and field, when one does not.
"""

from __future__ import annotations

import importlib
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

import stages  # noqa: E402

stages.on_path()

from art_svg import WORDS_DIR, write_art  # noqa: E402
from words import drawn_table_problems  # noqa: E402

SETS = ["muscles", "bones", "handfoot", "circulatory"]


def main() -> int:
    names = sys.argv[1:] or SETS
    problems = []
    for name in names:
        module = importlib.import_module(f"art_{name}")
        views = module.build()
        for view, text in views.items():
            write_art(name, view, text)
        table = json.loads((WORDS_DIR / f"{name}.json").read_text(encoding="utf-8"))
        problems += drawn_table_problems(name, table, list(views.values()))
        print(f"{name}: {len(views)} view(s) for {len(table['words'])} words")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
