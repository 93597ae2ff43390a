#!/usr/bin/python3
"""Regenerates the art and word tables of the diagram sets drawn here.

    /usr/bin/python3 tools/content/art/diagram_art/make_art.py [SET ...]   (all when none given)

Writes content/art/diagrams/<set>/<view>.svg and content/words/<set>.json.
"""

from __future__ import annotations

import importlib
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from art_svg import write_art, write_words  # noqa: E402

SETS = ["muscles", "bones", "handfoot", "circulatory"]


def main() -> int:
    names = sys.argv[1:] or SETS
    for name in names:
        module = importlib.import_module(f"art_{name}")
        views, words = module.build()
        for view, text in views.items():
            write_art(name, view, text)
        write_words(name, words)
        print(f"{name}: {len(views)} view(s), {len(words)} words")
    return 0


if __name__ == "__main__":
    sys.exit(main())
