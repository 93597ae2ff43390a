"""Text images (picture sets) and reading prompts (diagram sets), drawn from the word tables.

Every image is TEXT_IMAGE_H pixels tall at most TEXT_IMAGE_MAX_W wide, on a transparent
ground, in Andika: the height they are shown at on the 1080 x 1920 reference screen, so
they are drawn 1:1 there and only ever scaled down. Long words get a smaller size, and
words that would still be too small on one line are set on two. Ligatures are off: the
font joins "fi" into one glyph that drops the dot of the i, and a learner reading "finger"
must see every letter as it is written by hand.
"""

from __future__ import annotations

import io
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

import ui_kit
from assets import FONTS
from catalogue import CATALOGUE
from pipeline import Task, write_atomic
from words import DIAGRAM_SETS, PICTURE_SETS

FONT_FILE = FONTS[ui_kit.FONT_BOLD + ".ttf"]
FULL_SIZE = 104     # px: the size of a short word
MIN_ONE_LINE = 70   # below this a long name is set on two lines
SIDE_PAD = 20
RESOURCE_PATH = CATALOGUE.resource_path
# OpenType features switched off wherever a text is measured or drawn (see above).
FEATURES = ["-liga", "-clig"]


def tasks(ctx) -> list[Task]:
    out = []
    for set_name, table in sorted(ctx.words.items()):
        if set_name in PICTURE_SETS:
            folder = "text"
        elif set_name in DIAGRAM_SETS:
            folder = "read_text"
        else:
            continue
        for n, entry in enumerate(table["words"], start=1):
            out.append(Task("text_images:make_text_image",
                            [f"{RESOURCE_PATH}/{set_name}/{folder}/{n}.png"], [FONT_FILE],
                            {"text": entry["word"], "color": ui_kit.INK,
                             "height": ui_kit.TEXT_IMAGE_H, "max_width": ui_kit.TEXT_IMAGE_MAX_W}))
    return out


SAMPLE = "Hdlbgjpqy'"   # the tallest ascenders and deepest descenders of a name
LINE_PITCH = 1.04        # baseline distance of two lines, in ink heights
FILL = 0.86              # share of the image height the ink may take


def _ink_metrics(font) -> tuple[float, float]:
    """Ink height above and below the baseline, measured on real glyphs (not the font's
    line metrics, which hold a generous gap)."""
    _, top, _, bottom = font.getbbox(SAMPLE, anchor="ls", features=FEATURES)
    return -top, bottom


def _fit(lines: list[str], height: int, max_width: int, size: int):
    """The largest font (<= size) at which every line fits the width and all fit the height."""
    while True:
        font = ImageFont.truetype(FONT_FILE, size)
        above, below = _ink_metrics(font)
        block = (above + below) * (1 + LINE_PITCH * (len(lines) - 1))
        widths = [font.getlength(line, features=FEATURES) for line in lines]
        if size <= 20 or (max(widths) <= max_width - 2 * SIDE_PAD and block <= height * FILL):
            return font, widths
        size -= 2


def layout(text: str, height: int, max_width: int):
    """Chooses one line or two (split at the most central space) and the font size."""
    font, widths = _fit([text], height, max_width, FULL_SIZE)
    if font.size >= MIN_ONE_LINE or " " not in text:
        return [text], font, widths
    words = text.split(" ")
    best = min(range(1, len(words)), key=lambda i: abs(len(" ".join(words[:i])) - len(" ".join(words[i:]))))
    lines = [" ".join(words[:best]), " ".join(words[best:])]
    font2, widths2 = _fit(lines, height, max_width, FULL_SIZE)
    return (lines, font2, widths2) if font2.size > font.size else ([text], font, widths)


def render_text_image(text: str, color: str, height: int, max_width: int) -> Image.Image:
    lines, font, widths = layout(text, height, max_width)
    width = min(max_width, int(max(widths)) + 2 * SIDE_PAD)
    scale = 2  # drawn at twice the size and reduced: smoother edges than the direct raster
    big = Image.new("RGBA", (width * scale, height * scale), (0, 0, 0, 0))
    big_font = ImageFont.truetype(FONT_FILE, font.size * scale)
    above, below = _ink_metrics(font)
    ink = above + below
    pitch = ink * LINE_PITCH
    block = ink + pitch * (len(lines) - 1)
    baseline = (height - block) / 2 + above
    draw = ImageDraw.Draw(big)
    for i, line in enumerate(lines):
        x = (width - widths[i]) / 2
        draw.text((x * scale, (baseline + i * pitch) * scale), line, font=big_font, fill=color, anchor="ls",
                  features=FEATURES)
    return big.resize((width, height), Image.LANCZOS)


def make_text_image(task: Task, root: Path) -> None:
    p = task.params
    picture = render_text_image(p["text"], p["color"], p["height"], p["max_width"])
    buf = io.BytesIO()
    picture.save(buf, "PNG", optimize=True)
    write_atomic(root / task.outputs[0], buf.getvalue())
