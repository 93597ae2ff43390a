"""The app's look, as building blocks for scene files.

Every scene of the app is built from these pieces, so that all screens share one palette,
one font, one shape of button and one set of icons. Each function returns plain scene-object
dicts in the content format (docs/content-format.md); `scene` wraps a list of them into a
scene and `write_scene` stores it. Coordinates are those of the 1080 x 1920 portrait
reference screen.

A typical scene:

    objs = [controller(), *title_bar("Bones"), back_button(), *sound_switch()]
    objs += [image("img_word", [90, 260, 900, 900], "images/...")]
    write_scene(out_dir / "learn_bones.json", scene("learn_bones", objs))
"""

from __future__ import annotations

import json
from pathlib import Path

from catalogue import CATALOGUE
from palette import (BAD, BAD_DARK, CARD, CARD_BORDER, DIM, EASY, GOOD, GOOD_DARK, HARD,  # noqa: F401
                     INK, INK_SOFT, MEDIUM, NEUTRAL, ON_COLOUR, ON_PRIMARY_SOFT, ON_SYSTEM_SOFT, PAPER,
                     PRIMARY, PRIMARY_DARK, PRIMARY_LIGHT, QUIZ, QUIZ_DARK, SYSTEM, SYSTEM_DARK)

# --- screen ----------------------------------------------------------------------------

SCREEN_W = 1080
SCREEN_H = 1920

# --- palette ---------------------------------------------------------------------------

# The colours are those of palette.py (imported above), which the picture and diagram tools
# read too.
BACKGROUND = PAPER

# --- fonts -----------------------------------------------------------------------------

# What the app calls each diagram set: the menus' labels and the diagram screens' titles.
# The title of each diagram set, from the catalogue.
SET_LABELS = {s.name: s.label for s in CATALOGUE.sets if s.is_diagram}

FONT_REGULAR = "fonts/bodywords-sans-regular"
FONT_BOLD = "fonts/bodywords-sans-bold"

TITLE_SIZE = 64
BUTTON_TEXT_SIZE = 54
BODY_TEXT_SIZE = 44
SMALL_TEXT_SIZE = 36

# --- shapes ----------------------------------------------------------------------------

RADIUS = 40              # big buttons and cards
SMALL_RADIUS = 28
ROUND_BUTTON = 128       # diameter of round icon buttons (back, sound, next, prev, listen)
ICON_INSET = 26          # padding between a round button's edge and its icon

# The title bar: a coloured band at the top holding the title, the back button on the left
# and the sound switch on the right.
TITLE_BAR_H = 200
TITLE_BAR_ICON_Y = (TITLE_BAR_H - ROUND_BUTTON) // 2 + 8

# Text images (picture sets) and reading prompts (diagram sets) are rendered this tall and
# at most this wide; give their image objects this aspect so they fill the rect exactly.
TEXT_IMAGE_H = 160
TEXT_IMAGE_MAX_W = 1000

# Full-width house banner at the bottom of the start screen.
BANNER_H = 170

CLICK_SOUND = "sounds/ui/click"

# Icons (asset paths). Each is a white glyph on a transparent ground unless noted.
ICON = {
    "back": "ui/icon_back",
    "sound_on": "ui/icon_sound_on",
    "sound_off": "ui/icon_sound_off",
    "listen": "ui/icon_listen",
    "hear": "ui/icon_hear",
    "next": "ui/icon_next",
    "prev": "ui/icon_prev",
    "quit": "ui/icon_quit",
    "credits": "ui/icon_credits",
    "close": "ui/icon_close",
    "learn": "ui/icon_learn",
    "quiz": "ui/icon_quiz",
    "read": "ui/icon_read",
    "star": "ui/icon_star",
    "labels_show": "ui/icon_labels_show",
    "labels_hide": "ui/icon_labels_hide",
}
CHECK = "ui/check"       # green disc with a white tick: reads by its shape alone
CROSS = "ui/cross"       # red disc with a white X


# --- scene and file --------------------------------------------------------------------

def scene(name: str, objects: list[dict], background: str = BACKGROUND) -> dict:
    """Returns a scene dict of the reference size holding `objects` (drawn in order)."""
    return {"scene": name, "size": [SCREEN_W, SCREEN_H], "background": background,
            "objects": objects}


# What the scene loader (src/engine/scene/scene_loader.cpp, scene.h) takes for a field a scene
# leaves out: a field of an object, or of its text, box or button, with one of these values
# is left out of the file.
LOADER_DEFAULTS = {
    None: {"active": True, "opacity": 1},
    "text": {"align": "center", "valign": "middle"},
    "box": {"radius": 0, "border_width": 0},
    "button": {"enabled": True},
}


def _is_default(value, default) -> bool:
    # A number is its default whatever its type; True is not the number 1 (the loader would
    # refuse it where a number belongs, and must see it).
    if isinstance(default, bool) or isinstance(value, bool):
        return value is default
    return value == default


def _without_defaults(obj: dict) -> dict:
    out = {}
    for key, value in obj.items():
        if key in LOADER_DEFAULTS[None] and _is_default(value, LOADER_DEFAULTS[None][key]):
            continue
        if key in LOADER_DEFAULTS and isinstance(value, dict):
            defaults = LOADER_DEFAULTS[key]
            value = {k: v for k, v in value.items() if not (k in defaults and _is_default(v, defaults[k]))}
        elif key == "children" and isinstance(value, list):
            value = [_without_defaults(child) if isinstance(child, dict) else child for child in value]
        out[key] = value
    return out


def scene_text(scene_dict: dict) -> str:
    """A scene as the content root holds it: compact JSON, without the fields the loader
    would take as they are anyway."""
    shipped = {**scene_dict, "objects": [_without_defaults(o) for o in scene_dict.get("objects", [])]}
    return json.dumps(shipped, separators=(",", ":"), ensure_ascii=False) + "\n"


def write_scene(path: Path | str, scene_dict: dict) -> None:
    """Writes a scene dict as JSON, rewriting the file only when its text changed."""
    path = Path(path)
    text = scene_text(scene_dict)
    if path.is_file() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(f".{path.name}.tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(path)


def controller(click_sound: str = CLICK_SOUND) -> dict:
    """The object carrying the scene's controller and audio source (one per scene)."""
    return {"name": "controller", "controller": {"click_sound": click_sound}}


# --- basic objects ---------------------------------------------------------------------

def text(name: str, rect: list[int], value: str, size: int = BODY_TEXT_SIZE,
         color: str = INK, bold: bool = False, align: str = "center",
         valign: str = "middle") -> dict:
    """A text object; the text wraps at the rect's width."""
    return {"name": name, "rect": list(rect),
            "text": {"value": value, "font": FONT_BOLD if bold else FONT_REGULAR,
                     "size": size, "color": color, "align": align, "valign": valign}}


def image(name: str, rect: list[int], asset: str | None = None, **extra) -> dict:
    """An image object; `asset` may be None for an image the controller fills at run time.

    Extra keyword arguments are copied into the object (e.g. box=card_box()).
    """
    obj = {"name": name, "rect": list(rect)}
    if asset:
        obj["image"] = asset
    obj.update(extra)
    return obj


def box(name: str, rect: list[int], fill: str = CARD, radius: int = RADIUS,
        border: str | None = None, border_width: int = 0) -> dict:
    """A filled rounded rectangle (cards, panels, bands)."""
    return {"name": name, "rect": list(rect), "box": box_style(fill, radius, border, border_width)}


def box_style(fill: str = CARD, radius: int = RADIUS, border: str | None = None,
              border_width: int = 0) -> dict:
    """The `box` field of an object: fill, corner radius and an optional border."""
    style = {"fill": fill, "radius": radius}
    if border and border_width:
        style["border"] = border
        style["border_width"] = border_width
    return style


def card_style() -> dict:
    """The white card with a hairline border used behind pictures."""
    return box_style(CARD, RADIUS, CARD_BORDER, 4)


def binding(call: str, arg: str | int | None = None) -> dict:
    """A click binding calling a controller operation, with an optional argument."""
    return {"call": call} if arg is None else {"call": call, "arg": arg}


def button_field(clicks: list[dict] | None, spoken: str) -> dict:
    """The `button` field: its bindings and its accessible name (what a screen reader says,
    and what the keyboard focus names)."""
    if not spoken:
        raise ValueError("every control needs a name")
    return {"click": list(clicks or []), "label": spoken}


def button(name: str, rect: list[int], label: str | None = None, *, icon: str | None = None,
           color: str = PRIMARY, clicks: list[dict] | None = None, label_size: int = BUTTON_TEXT_SIZE,
           label_color: str = ON_COLOUR, caption: str | None = None, radius: int = RADIUS,
           border: str | None = None, spoken: str | None = None) -> dict:
    """A big rounded button with an optional icon on the left, a label and a caption line.

    `clicks` are the bindings of the scene data (None: the button gets its handlers at run
    time). Child names are the button's name with "_icon", "_label" and "_caption". `spoken`
    is its accessible name, the label by default.
    """
    x, y, w, h = rect
    obj = {"name": name, "rect": list(rect),
           "box": box_style(color, radius, border, 6 if border else 0),
           "button": button_field(clicks, spoken or label or "")}
    children = []
    text_x = x + 48
    if icon:
        icon_size = min(h - 56, 120)
        children.append(image(f"{name}_icon", [x + 40, y + (h - icon_size) // 2, icon_size, icon_size], icon))
        text_x = x + 40 + icon_size + 32
    if label is not None:
        align = "left" if icon else "center"
        lx = text_x if icon else x + 24
        lw = x + w - 24 - lx
        if caption:
            children.append(text(f"{name}_label", [lx, y + 14, lw, h // 2 + 6], label, label_size,
                                 label_color, bold=True, align=align, valign="bottom"))
            children.append(text(f"{name}_caption", [lx, y + h // 2 + 14, lw, h // 2 - 28], caption,
                                 SMALL_TEXT_SIZE, label_color, align=align, valign="top"))
        else:
            children.append(text(f"{name}_label", [lx, y, lw, h], label, label_size, label_color,
                                 bold=True, align=align))
    if children:
        obj["children"] = children
    return obj


def tile_label_width(w: int, h: int) -> int:
    """The width a tile button of that size leaves its label, right of the icon disc."""
    return w - h - 22


def tile_button(name: str, rect: list[int], label: str, *, icon: str, icon_color: str = SYSTEM,
                clicks: list[dict] | None = None, caption: str | None = None,
                label_size: int = 42, progress_of: str | None = None) -> dict:
    """A white card button with a coloured icon disc on the left and a dark label.

    Used for lists of choices (the body systems of the menus). `clicks` None: handlers
    come at run time. Its accessible name is the label and the caption ("Bones, 22 words").
    """
    x, y, w, h = rect
    disc = h - 36
    children = [
        {"name": f"{name}_disc", "rect": [x + 18, y + 18, disc, disc], "box": box_style(icon_color, disc // 2),
         "children": [image(f"{name}_icon",
                            [x + 18 + disc // 6, y + 18 + disc // 6, disc * 2 // 3, disc * 2 // 3], icon)]},
    ]
    lx = x + 18 + disc + 24
    lw = tile_label_width(w, h)
    if caption:
        children.append(text(f"{name}_label", [lx, y + 10, lw, h // 2], label, label_size, INK, bold=True,
                             align="left", valign="bottom"))
        children.append(text(f"{name}_caption", [lx, y + h // 2 + 10, lw, h // 2 - 20], caption,
                             SMALL_TEXT_SIZE - 4, INK_SOFT, align="left", valign="top"))
    else:
        children.append(text(f"{name}_label", [lx, y, lw, h], label, label_size, INK, bold=True, align="left"))
    if progress_of:
        # The learner's progress in the set: "12 of 22" at the end of the caption's line, the
        # bar under it.
        children += progress_bar(progress_of, [lx + lw - 200, y + h // 2 + 6, 200, 40],
                                 [lx, y + h - 34, lw, 14], icon_color, align="right")
    spoken = f"{label}, {caption}" if caption else label
    if progress_of:
        spoken += f", {{text:known_{progress_of}}} known"
    return {"name": name, "rect": list(rect), "box": box_style(CARD, SMALL_RADIUS + 8, CARD_BORDER, 4),
            "button": button_field(clicks, spoken),
            "children": children}


def round_button(name: str, rect_or_xy: list[int], icon: str, clicks: list[dict] | None,
                 color: str = PRIMARY, size: int = ROUND_BUTTON, *, spoken: str) -> dict:
    """A round icon button; `rect_or_xy` is [x, y] (top-left) or a full rect. `spoken` is
    its accessible name: an icon says nothing to a screen reader."""
    if len(rect_or_xy) == 2:
        rect = [rect_or_xy[0], rect_or_xy[1], size, size]
    else:
        rect = list(rect_or_xy)
    x, y, w, h = rect
    inset = max(12, round(ICON_INSET * w / ROUND_BUTTON))
    return {"name": name, "rect": rect, "box": box_style(color, min(w, h) // 2),
            "button": button_field(clicks, spoken),
            "children": [image(f"{name}_icon", [x + inset, y + inset, w - 2 * inset, h - 2 * inset], icon)]}


# --- chrome ----------------------------------------------------------------------------

def title_bar(title: str, color: str = PRIMARY, height: int = TITLE_BAR_H) -> list[dict]:
    """The coloured band at the top with the scene title in white ("title_bar", "title")."""
    return [
        {"name": "title_bar", "rect": [0, 0, SCREEN_W, height], "box": box_style(color, 0)},
        text("title", [180, 16, SCREEN_W - 360, height - 16], title, TITLE_SIZE, ON_COLOUR, bold=True),
    ]


def back_button(color: str = PRIMARY_DARK, xy: tuple[int, int] = (36, TITLE_BAR_ICON_Y)) -> dict:
    """The on-screen back button, calling back_button_click, at the title bar's left."""
    return round_button("btn_back", list(xy), ICON["back"], [binding("back_button_click")], color,
                        spoken="Back")


def sound_switch(color: str = PRIMARY_DARK,
                 xy: tuple[int, int] = (SCREEN_W - 36 - ROUND_BUTTON, TITLE_BAR_ICON_Y)) -> list[dict]:
    """The sound switch: "btn_sound_on" and "btn_sound_off", same place, both active.

    Both call sound_on_off; the scene's set-up deactivates the one that does not match the
    switch, so exactly one shows at a time.
    """
    return [
        round_button("btn_sound_on", list(xy), ICON["sound_on"], [binding("sound_on_off")], color,
                     spoken="Sound on"),
        round_button("btn_sound_off", list(xy), ICON["sound_off"], [binding("sound_on_off")], color,
                     spoken="Sound off"),
    ]


def listen_button(rect_or_xy: list[int], color: str = GOOD, size: int = 168) -> dict:
    """"btn_listen": speaks the current word again (listen_current_word)."""
    return round_button("btn_listen", rect_or_xy, ICON["listen"], [binding("listen_current_word")],
                        color, size, spoken="Hear the word again")


def next_button(rect_or_xy: list[int], color: str = PRIMARY, size: int = 150) -> dict:
    """"btn_next": the next word (load_next_learn_word)."""
    return round_button("btn_next", rect_or_xy, ICON["next"], [binding("load_next_learn_word")],
                        color, size, spoken="Next word")


def prev_button(rect_or_xy: list[int], color: str = PRIMARY, size: int = 150) -> dict:
    """"btn_prev": the previous word (load_prev_learn_word)."""
    return round_button("btn_prev", rect_or_xy, ICON["prev"], [binding("load_prev_learn_word")],
                        color, size, spoken="Previous word")


# What the live region says when the learn browser shows a word ("femur, 3 of 22").
WORD_SHOWN = "{word}, {number} of {count}"


def word_counter(rect: list[int], size: int = 52) -> dict:
    """"txt_current_word_no": the "n / count" counter the learn browser writes; each new
    count is announced with the word."""
    obj = text("txt_current_word_no", rect, "1 / 1", size, INK_SOFT, bold=True)
    obj["announce"] = WORD_SHOWN
    return obj


def mark(kind: str, name: str, rect: list[int]) -> dict:
    """A quiz mark image: kind "check" (ui/check) or "cross" (ui/cross), named `name`.

    Marks are hidden by opacity at run time, so they open visible and active.
    """
    if kind not in ("check", "cross"):
        raise ValueError(f"mark kind must be check or cross, not {kind!r}")
    # A mark coming into view is the answer's result, for the live region too.
    return image(name, rect, CHECK if kind == "check" else CROSS,
                 announce="Right: {word}" if kind == "check" else "Not this one")


def mark_rect_for(button_rect: list[int], size: int = 200) -> list[int]:
    """Where a cross sits on a word button: in its middle. A wrong answer leaves its slot
    empty but for the cross; a cross at a corner would seem to belong to the neighbour."""
    x, y, w, h = button_rect
    return [x + (w - size) // 2, y + (h - size) // 2, size, size]


# The picture quizzes' answer cards, square; the check after a right answer is a badge in
# the card's top right corner, inside it, where no picture draws the part it names.
PICTURE_CARD = 480
CHECK_BADGE = 112
CHECK_BADGE_INSET = 10


def check_badge_rect(button_rect: list[int]) -> list[int]:
    """Where the check sits on a right answer's card: a badge in its top right corner, so
    that it covers none of the picture's highlighted part."""
    x, y, w, _h = button_rect
    return [x + w - CHECK_BADGE_INSET - CHECK_BADGE, y + CHECK_BADGE_INSET, CHECK_BADGE, CHECK_BADGE]


def text_image_rect(center_x: int, top: int, height: int = TEXT_IMAGE_H) -> list[int]:
    """A rect with the aspect of the text images, centred on center_x."""
    width = round(TEXT_IMAGE_MAX_W * height / TEXT_IMAGE_H)
    return [center_x - width // 2, top, width, height]


# --- the learner's progress --------------------------------------------------------------

PROGRESS_SEGMENTS = 10
PROGRESS_TRACK = "#E4DACB"


def progress_bar(set_name: str, text_rect: list[int], bar_rect: list[int], fill: str,
                 ink: str = INK_SOFT, track: str = PROGRESS_TRACK, align: str = "left") -> list[dict]:
    """How many of a set's words the learner knows: the text "known_<set>" (the controller
    writes "12 of 26") and a short bar of PROGRESS_SEGMENTS pieces "known_<set>_bar1" ...,
    each shown by opacity."""
    objs = [text(f"known_{set_name}", text_rect, "", SMALL_TEXT_SIZE - 6, ink, bold=True, align=align)]
    x, y, w, h = bar_rect
    objs.append(box(f"known_{set_name}_track", bar_rect, track, h // 2))
    piece = w / PROGRESS_SEGMENTS
    for i in range(PROGRESS_SEGMENTS):
        left, right = round(x + i * piece), round(x + (i + 1) * piece)
        objs.append(box(f"known_{set_name}_bar{i + 1}", [left, y, right - left, h], fill, h // 2))
    return objs


# --- review ----------------------------------------------------------------------------

REVIEW = GOOD
REVIEW_DARK = GOOD_DARK


def known_mark(rect: list[int]) -> dict:
    """"known_mark": a badge the learning screens show on a word the learner knows."""
    x, y, w, h = rect
    icon = h - 16
    return {"name": "known_mark", "rect": list(rect), "box": box_style(GOOD, h // 2),
            "announce": "You know this word",
            "children": [image("known_mark_icon", [x + 8, y + 8, icon, icon], CHECK),
                         text("known_mark_label", [x + icon + 14, y, w - icon - 22, h], "Known",
                              SMALL_TEXT_SIZE - 4, ON_COLOUR, bold=True, align="left")]}


def review_header(title_text: str = "Review") -> list[dict]:
    """The title bar of the review scenes, with the back button, the question counter
    ("txt_review_progress") and the feedback line ("txt_feedback" in "feedback_card", shown by
    opacity) over the bar beside the back button, which stays in view."""
    objs = [*title_bar(title_text, REVIEW), back_button(REVIEW_DARK)]
    counter = text("txt_review_progress", [180, 136, SCREEN_W - 360, 56], "", 36, ON_COLOUR, bold=True)
    objs.append(counter)
    # Over the title while shown: what was tapped and what to find, or that it was right; its
    # mark (a check or a cross) says which at a glance.
    x, y, w, h = 184, 16, SCREEN_W - 184 - 20, 168
    card = {"name": "feedback_card", "rect": [x, y, w, h], "box": box_style(CARD, RADIUS, CARD_BORDER, 4),
            "children": [image("feedback_mark", [x + 16, y + (h - 88) // 2, 88, 88], CROSS)]}
    feedback = text("txt_feedback", [x + 120, y + 8, w - 136, h - 16], "", 44, INK, bold=True, align="left")
    feedback["announce"] = "{text}"
    card["children"].append(feedback)
    objs.append(card)
    return objs


def name_buttons(top: int, height: int = 150, gap: int = 20, margin: int = 40) -> list[dict]:
    """The four written answers of a name-it question, "btn_name1" ... in two rows, each named
    by its word (the controller writes it), with its marks."""
    w = (SCREEN_W - 2 * margin - gap) // 2
    objs, marks = [], []
    for i in range(4):
        x = margin + (i % 2) * (w + gap)
        y = top + (i // 2) * (height + gap)
        btn = {"name": f"btn_name{i + 1}", "rect": [x, y, w, height], "box": box_style(CARD, RADIUS, CARD_BORDER, 4),
               "button": button_field([binding("review_answer", i + 1)], "{text}"),
               "text": {"value": "", "font": FONT_BOLD, "size": 48, "color": INK, "align": "center",
                        "valign": "middle"}}
        objs.append(btn)
        mark_size = min(96, height - 24)
        marks.append(image(f"name_check{i + 1}", [x + w - mark_size - 12, y + (height - mark_size) // 2,
                                                  mark_size, mark_size], CHECK))
        marks.append(image(f"name_cross{i + 1}", [x + w - mark_size - 12, y + (height - mark_size) // 2,
                                                  mark_size, mark_size], CROSS))
    return objs + marks
