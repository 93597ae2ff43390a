#!/usr/bin/python3
"""Regenerates the organ-system diagram art from the vendored body figures and the structures
drawn here.

usage: /usr/bin/python3 tools/content/art/organs/build.py [SET ...]   (all sets when none given)

Writes content/art/diagrams/<set>/<view>.svg, and checks that every word of the set's word
table (content/words/<set>.json, written by hand and never by this tool) names a region
drawn on its view, with the catalogue's count and split. Coordinates are
body coordinates (see art.py): the midline is x = 297, the crown of the head y = 0, the soles
y = 1094; the body's right side is on the left of the picture.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

import stages  # noqa: E402

stages.on_path()

import art  # noqa: E402
import sets_glands  # noqa: E402
import sets_nerves  # noqa: E402
import sets_repro  # noqa: E402
import sets_trunk  # noqa: E402
from words import drawn_table_problems  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", ".."))
NOTE = ("Body figure and some organ shapes from the Expression Atlas anatomograms (EMBL-EBI, "
        "CC BY 4.0), recoloured and redrawn; see content/CREDITS.md")

SETS = {
    "urinary": sets_trunk.urinary,
    "respiratory": sets_trunk.respiratory,
    "digestive": sets_trunk.digestive,
    "endocrine": sets_glands.endocrine,
    "lymphatic": sets_glands.lymphatic,
    "nervous": sets_nerves.nervous,
    "reproductive": sets_repro.reproductive,
}


def main():
    names = sys.argv[1:] or list(SETS)
    problems = []
    for name in names:
        texts = art.write_views(ROOT, name, SETS[name](), NOTE)
        with open(os.path.join(ROOT, "content", "words", name + ".json")) as f:
            table = json.load(f)
        problems += drawn_table_problems(name, table, texts)
        print("%s: %d view(s) for %d words" % (name, len(texts), len(table["words"])))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        raise SystemExit(1)


if __name__ == "__main__":
    main()
