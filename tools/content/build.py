#!/usr/bin/python3
"""Assembles the app's content root from content/ and the assets generated from it.

    /usr/bin/python3 tools/content/build.py --out build/dev/content [--jobs N] [--verbose]

Every file of the root is the output of one task (see pipeline.py); a task runs only when
its inputs, parameters or code changed, so a rebuild with nothing changed takes about a
second. Files in the root that no task makes are removed. Two stages follow the tasks: the
pictures are fitted to the size the scenes draw them at (fit_pictures.py), and the fonts are
cut down to the characters of every text (font_subsets.py), which fails the build when a
text needs a character a font lacks.

Task sources are modules of this folder with a function `tasks(ctx) -> list[Task]`: the
modules listed in TASK_MODULES, and every module whose name starts with "diagram" (the
diagram art and scenes), found automatically.
"""

from __future__ import annotations

import argparse
import importlib
import json
import os
import sys
from dataclasses import dataclass, field
from pathlib import Path

TOOLS_DIR = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS_DIR))
import stages  # noqa: E402

stages.on_path()

import fit_pictures  # noqa: E402
import font_subsets  # noqa: E402
import pipeline  # noqa: E402
import small_copies  # noqa: E402

REPO = TOOLS_DIR.parent.parent
TASK_MODULES = ["assets", "words", "speech", "text_images", "pictures", "scenes", "banner"]


@dataclass
class Context:
    """What every task source may read: where things are and the word tables."""

    source: Path                      # content/ in the repository
    root: Path                        # the content root being built
    words: dict[str, dict] = field(default_factory=dict)   # set name -> word table
    word_files: dict[str, Path] = field(default_factory=dict)


def load_words(source: Path) -> tuple[dict[str, dict], dict[str, Path]]:
    tables, files = {}, {}
    for path in sorted((source / "words").glob("*.json")):
        try:
            table = json.loads(path.read_text(encoding="utf-8"))
        except json.JSONDecodeError as exc:
            raise SystemExit(f"content: {path}: not valid JSON: {exc}")
        name = table.get("set")
        if name != path.stem:
            raise SystemExit(f"content: {path}: \"set\" is {name!r}, expected {path.stem!r}")
        words = table.get("words")
        if not isinstance(words, list) or not all(isinstance(w, dict) and isinstance(w.get("word"), str)
                                                  and w["word"].strip() for w in words):
            raise SystemExit(f"content: {path}: \"words\" must be a list of objects with a \"word\"")
        tables[name], files[name] = table, path
    return tables, files


def task_modules() -> list[str]:
    found = sorted(p.stem for folder in stages.folders() for p in folder.glob("diagram*.py"))
    listed = [m for m in TASK_MODULES if stages.module_file(m).is_file()]
    return listed + [m for m in found if m not in listed]


def main() -> int:
    parser = argparse.ArgumentParser(description="Build the content root.")
    parser.add_argument("--source", type=Path, default=REPO / "content")
    parser.add_argument("--out", type=Path, required=True, help="the content root to build")
    parser.add_argument("--cache", type=Path, help="cache folder (default: OUT/../content-cache)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    source, root = args.source.resolve(), args.out.resolve()
    cache = (args.cache or root.parent / "content-cache").resolve()
    words, word_files = load_words(source)
    ctx = Context(source=source, root=root, words=words, word_files=word_files)

    tasks: list[pipeline.Task] = []
    for name in task_modules():
        module = importlib.import_module(name)
        if hasattr(module, "tasks"):
            tasks.extend(module.tasks(ctx))
    status = pipeline.run_tasks(tasks, root, cache, max(1, args.jobs), args.verbose,
                                keep=[*small_copies.made_copies(cache), *font_subsets.FONTS])
    if status == 0:
        status = fit_pictures.fit_pictures(root, cache, max(1, args.jobs))
    if status == 0:
        # The fonts hold the characters of every text written above: they come last.
        status = font_subsets.ship_fonts(root, cache)
        # The index lists the small copies of pictures too, which the fitting makes.
        pipeline.write_index(root, [p.relative_to(root).as_posix() for p in root.rglob("*")
                                    if p.is_file() and p.name != pipeline.INDEX])
    return status


if __name__ == "__main__":
    sys.exit(main())
