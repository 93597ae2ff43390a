#!/usr/bin/python3
"""Regenerates the organ-system diagram art and word tables from the vendored body figures
and the structures drawn here.

usage: /usr/bin/python3 tools/content/art/organs/build.py [SET ...]   (all sets when none given)

Writes content/art/diagrams/<set>/<view>.svg and content/words/<set>.json. Coordinates are
body coordinates (see art.py): the midline is x = 297, the crown of the head y = 0, the soles
y = 1094; the body's right side is on the left of the picture.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art  # noqa: E402
import sets_glands  # noqa: E402
import sets_nerves  # noqa: E402
import sets_repro  # noqa: E402
import sets_trunk  # noqa: E402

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


# word counts of the sets, and for a two-view set the number of words on its first view
COUNTS = {"urinary": (5, None), "respiratory": (17, None), "digestive": (14, None), "endocrine": (10, None),
          "lymphatic": (12, None), "nervous": (23, None), "reproductive": (26, 16)}


def check_counts(name, views, words):
    total, split = COUNTS[name]
    if len(words) != total:
        raise SystemExit("%s: %d words, the set has %d" % (name, len(words), total))
    if split is None:
        if len(views) != 1 or any("view" in w for w in words):
            raise SystemExit("%s: a single-view set has one view and no view fields" % name)
        return
    expected = [1] * split + [2] * (total - split)
    if [w.get("view") for w in words] != expected:
        raise SystemExit("%s: words 1 ... %d must be on view 1, the rest on view 2" % (name, split))
    for number, view in ((1, views[0]), (2, views[1])):
        for w in words:
            if w["view"] == number and w["region"] not in view.ids:
                raise SystemExit("%s: region %s is not on view %d" % (name, w["region"], number))


def main():
    names = sys.argv[1:] or list(SETS)
    for name in names:
        views, words = SETS[name]()
        check_counts(name, views, words)
        art.write_set(ROOT, name, views, words, NOTE)
        print("%s: %d view(s), %d words" % (name, len(views), len(words)))


if __name__ == "__main__":
    main()
