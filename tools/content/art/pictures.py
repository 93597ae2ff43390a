"""The pictures of the picture sets, one per word, from the `picture` field of its entry.

    "figure:VIEW/PART"   our own body figure VIEW with PART highlighted (figures.py)
    "figure:VIEW"        the figure VIEW drawn plain: a view that shows its word whole

Every picture is a square PNG on a transparent ground, the drawing inset by the same margin,
so pictures sit alike in the word buttons and the learning card.
"""

from __future__ import annotations

from pathlib import Path

import figure_kit
import figures
import figures_features
import figures_hand
import figures_organs
import palette
from catalogue import CATALOGUE
from pipeline import Task
from render import svg_to_png
from words import PICTURE_SETS

RESOURCE_PATH = CATALOGUE.resource_path
PX = figures.OUT_PX
MARGIN = 0.08
# The modules the figures are drawn by: a picture is redrawn when one of them changes.
FIGURE_MODULES = (figures, figure_kit, figures_features, figures_hand, figures_organs, palette)
FIGURE_SOURCES = sorted(str(Path(m.__file__)) for m in FIGURE_MODULES)


def tasks(ctx) -> list[Task]:
    out = []
    for set_name in PICTURE_SETS:
        table = ctx.words.get(set_name)
        if table is None:
            continue
        for n, entry in enumerate(table["words"], start=1):
            source = entry.get("picture")
            if not source:
                raise SystemExit(f"content: words/{set_name}.json: word {n} {entry['word']!r} has no \"picture\"")
            output = [f"{RESOURCE_PATH}/{set_name}/images/{n}.png"]
            kind, _, what = source.partition(":")
            if kind == "figure":
                view, _, part = what.partition("/")
                if view not in figures.VIEWS or (part and part not in figures.VIEWS[view].parts):
                    raise SystemExit(f"content: words/{set_name}.json: word {n}: no figure {what!r}")
                if not part and figures.VIEWS[view].whole != entry["word"]:
                    raise SystemExit(f"content: words/{set_name}.json: word {n}: the figure {view!r} shows "
                                     f"{figures.VIEWS[view].whole or 'no word'!r} whole, not {entry['word']!r}")
                out.append(Task("pictures:make_figure", output, FIGURE_SOURCES, {"view": view, "part": part}))
            else:
                raise SystemExit(f"content: words/{set_name}.json: word {n}: unknown picture {source!r}")
    return out


def make_figure(task: Task, root: Path) -> None:
    svg = figures.figure_svg(task.params["view"], task.params["part"] or None, MARGIN)
    svg_to_png(svg, root / task.outputs[0], PX, PX)
