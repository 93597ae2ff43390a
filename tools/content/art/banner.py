"""The house banners that the advertising stand-in shows, one per request keyword.

The stand-in looks up "ads/<keyword>" for each keyword of a banner request; the build's
keyword is "learning". A banner spans the full width of the reference screen at the
standard 320 x 50 banner shape (1080 x 169). A banner takes no taps, so it shows nothing
that looks like a button.
"""

from __future__ import annotations

from pathlib import Path

import figures
import pictures
import ui_kit as ui
from pipeline import Task
from render import strip_svg_root, svg_to_png

WIDTH = ui.SCREEN_W
HEIGHT = round(ui.SCREEN_W * 50 / 320)

BANNERS = {
    "learning": {"figure": "brain", "headline": "Five new words a day",
                 "line": "Practice with a quick quiz: listen, read, tap",
                 "ground": ui.SYSTEM, "ground_dark": ui.SYSTEM_DARK},
}


def tasks(ctx) -> list[Task]:
    return [Task("banner:make_banner", [f"ads/{keyword}.png"], pictures.FIGURE_SOURCES, b)
            for keyword, b in BANNERS.items()]


def banner_svg(b: dict, figure_svg: str) -> str:
    view_box, figure = strip_svg_root(figure_svg)
    h = HEIGHT
    disc = h - 36
    return f"""<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     viewBox="0 0 {WIDTH} {h}" width="{WIDTH}" height="{h}">
 <rect width="{WIDTH}" height="{h}" fill="{b['ground']}"/>
 <rect width="{WIDTH}" height="6" fill="{b['ground_dark']}"/>
 <circle cx="{28 + disc / 2}" cy="{h / 2 + 3}" r="{disc / 2}" fill="{ui.ON_COLOUR}"/>
 <svg x="{28 + disc * 0.14}" y="{h / 2 + 3 - disc * 0.36}" width="{disc * 0.72}" height="{disc * 0.72}"
      viewBox="{view_box}">{figure}</svg>
 <text x="{28 + disc + 30}" y="{h / 2 - 6}" font-family="Andika" font-weight="bold" font-size="50"
       fill="{ui.ON_COLOUR}">{b['headline']}</text>
 <text x="{28 + disc + 30}" y="{h / 2 + 44}" font-family="Andika" font-size="32"
       fill="{ui.ON_SYSTEM_SOFT}">{b['line']}</text>
</svg>"""


def make_banner(task: Task, root: Path) -> None:
    svg = banner_svg(task.params, figures.figure_svg(task.params["figure"], None, 0.02))
    svg_to_png(svg, root / task.outputs[0], WIDTH, HEIGHT)
