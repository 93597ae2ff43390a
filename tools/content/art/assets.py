"""The fixed assets of the app's look: icons, quiz marks, the click sound, credits (the fonts
are made once the scenes are written, by font_subsets)."""

from __future__ import annotations

import math
from pathlib import Path

import numpy as np

import ui_kit
from catalogue import CATALOGUE
from audio import encode_mp3
from pipeline import Task, write_atomic
from render import strip_svg_root, svg_to_png

# The fonts of the root, each from its Debian font (font_subsets.py cuts it down and renames
# it, as the font licence asks of a modified font).
FONTS = {
    "fonts/bodywords-sans-regular.ttf": "/usr/share/fonts/truetype/andika/Andika-Regular.ttf",
    "fonts/bodywords-sans-bold.ttf": "/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
}

# Icon asset -> vendored material symbol. Rendered white, at twice the largest size shown.
ICONS = {
    "ui/icon_back": "arrow-back-rounded",
    "ui/icon_sound_on": "volume-up-rounded",
    "ui/icon_sound_off": "volume-off-rounded",
    "ui/icon_listen": "record-voice-over-rounded",
    "ui/icon_hear": "ear-sound",
    "ui/icon_next": "chevron-right-rounded",
    "ui/icon_prev": "chevron-left-rounded",
    "ui/icon_quit": "power-settings-new-rounded",
    "ui/icon_credits": "info-rounded",
    "ui/icon_close": "close-rounded",
    "ui/icon_learn": "school-rounded",
    "ui/icon_quiz": "quiz-rounded",
    "ui/icon_read": "menu-book-rounded",
    "ui/icon_star": "star-rounded",
    "ui/icon_labels_show": "label-rounded",
    "ui/icon_labels_hide": "label-off-rounded",
    # the tile icon of each diagram set on the set menus, as the catalogue names it
    **{f"ui/system_{s.name}": s.menu_icon for s in CATALOGUE.sets if s.is_diagram},
}
ICON_PX = 192
MARK_PX = 240

# The quiz marks: the tick and the cross differ in shape, so they read without colour.
CHECK_SVG = f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120">
 <circle cx="60" cy="60" r="55" fill="{ui_kit.GOOD}" stroke="{ui_kit.ON_COLOUR}" stroke-width="7"/>
 <circle cx="60" cy="60" r="58.5" fill="none" stroke="{ui_kit.GOOD_DARK}" stroke-width="2"/>
 <path d="M33 62 L52 81 L88 42" fill="none" stroke="{ui_kit.ON_COLOUR}" stroke-width="14"
       stroke-linecap="round" stroke-linejoin="round"/>
</svg>"""
CROSS_SVG = f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 120">
 <circle cx="60" cy="60" r="55" fill="{ui_kit.BAD}" stroke="{ui_kit.ON_COLOUR}" stroke-width="7"/>
 <circle cx="60" cy="60" r="58.5" fill="none" stroke="{ui_kit.BAD_DARK}" stroke-width="2"/>
 <path d="M40 40 L80 80 M80 40 L40 80" fill="none" stroke="{ui_kit.ON_COLOUR}" stroke-width="14"
       stroke-linecap="round"/>
</svg>"""

THIRD_PARTY = Path("art/third_party")

# The app's own icon (also installed for the desktop and the web app), as the window shows
# it: a 32-bit BMP, which SDL reads without an image library.
APP_ICON_SOURCE = Path("packaging/bodywords.svg")
APP_ICON = "ui/app_icon.bmp"
APP_ICON_PX = 128


def tasks(ctx) -> list[Task]:
    out = []
    icon_dir = ctx.source / THIRD_PARTY / "material-symbols"
    for asset, name in ICONS.items():
        out.append(Task("assets:make_icon", [asset + ".png"], [str(icon_dir / f"{name}.svg")],
                        {"color": ui_kit.ON_COLOUR, "px": ICON_PX}))
    out.append(Task("assets:make_svg", [ui_kit.CHECK + ".png"], [], {"svg": CHECK_SVG, "px": MARK_PX}))
    out.append(Task("assets:make_svg", [ui_kit.CROSS + ".png"], [], {"svg": CROSS_SVG, "px": MARK_PX}))
    out.append(Task("assets:make_click", ["sounds/ui/click.mp3"], [], {"rate": 44100}))
    out.append(Task("assets:make_app_icon", [APP_ICON], [str(ctx.source.parent / APP_ICON_SOURCE)],
                    {"px": APP_ICON_PX}))
    credits = ctx.source / "credits.json"
    out.append(Task("assets:copy_file", ["credits.json"], [str(credits)]))
    return out


def copy_file(task: Task, root: Path) -> None:
    write_atomic(root / task.outputs[0], Path(task.inputs[0]).read_bytes())


def make_icon(task: Task, root: Path) -> None:
    svg = Path(task.inputs[0]).read_text(encoding="utf-8")
    view_box, inner = strip_svg_root(svg)
    inner = inner.replace("currentColor", task.params["color"])
    px = task.params["px"]
    svg_to_png(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view_box}">{inner}</svg>',
               root / task.outputs[0], px, px)


def make_app_icon(task: Task, root: Path) -> None:
    import io
    import subprocess

    from PIL import Image

    px = task.params["px"]
    png = subprocess.run(["rsvg-convert", "--format=png", f"--width={px}", f"--height={px}",
                          task.inputs[0]], capture_output=True, check=True).stdout
    out = io.BytesIO()
    Image.open(io.BytesIO(png)).convert("RGBA").save(out, format="BMP")
    write_atomic(root / task.outputs[0], out.getvalue())


def make_svg(task: Task, root: Path) -> None:
    px = task.params["px"]
    svg_to_png(task.params["svg"], root / task.outputs[0], px, px)


def click_samples(rate: int) -> np.ndarray:
    """A soft wooden "tock": two damped partials with a 2 ms attack, 60 ms long."""
    n = int(rate * 0.060)
    t = np.arange(n) / rate
    tone = 0.75 * np.sin(2 * math.pi * 1150 * t) + 0.25 * np.sin(2 * math.pi * 2630 * t)
    envelope = np.minimum(t / 0.002, 1.0) * np.exp(-t / 0.012)
    samples = tone * envelope
    return samples / np.max(np.abs(samples)) * 10 ** (-6 / 20)


def make_click(task: Task, root: Path) -> None:
    rate = task.params["rate"]
    encode_mp3(root / task.outputs[0], click_samples(rate), rate)
