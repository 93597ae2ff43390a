"""The scenes outside the diagram sets: start, rate, the menus, learn and the picture quizzes.

Every scene is built from ui_kit pieces and opens in the state its controller expects:
every named object active, both sound buttons present where the switch is offered, the
quiz marks and text images visible (the first turn hides them by opacity).
"""

from __future__ import annotations

import functools
import json
from pathlib import Path

import ui_kit as ui
import wide as wd
from catalogue import CATALOGUE
from pipeline import Task, write_atomic
from ui_kit import binding

W = ui.SCREEN_W
PICTURES = CATALOGUE.resource_path

# The lowest the tiles of the set menus reach.
MENU_BOTTOM = 1830
PICTURE_SET_BUTTONS = [("easy", "Easy", ui.EASY, 1), ("medium", "Medium", ui.MEDIUM, 2),
                       ("hard", "Hard", ui.HARD, 3)]


def tasks(ctx) -> list[Task]:
    scenes = all_scenes(credits_entries(ctx.source / "credits.json"))
    return [Task("scenes:write_scene_task", [f"scenes/{s['scene']}.json"], [], {"scene": s})
            for s in scenes]


def write_scene_task(task: Task, root: Path) -> None:
    write_atomic(root / task.outputs[0], ui.scene_text(task.params["scene"]).encode("utf-8"))


def credits_entries(path: Path) -> list[dict]:
    data = json.loads(path.read_text(encoding="utf-8"))
    return data["credits"]


def all_scenes(credits: list[dict]) -> list[dict]:
    start_scene = start(credits)
    pages = sum(1 for o in wd.walk(start_scene["objects"]) if o["name"].startswith("credits_page")
                and o["name"][len("credits_page"):].isdigit())
    return [start_wide(start_scene, pages), rate_wide(rate()),
            set_menu_wide(set_menu("learn_menu", credits)), set_menu_wide(set_menu("test_menu", credits)),
            test_type_wide(test_type()), learn_wide(learn()),
            picture_quiz_wide(picture_quiz("test_listen"), True),
            picture_quiz_wide(picture_quiz("test_read"), False), review_wide(review()),
            review_summary_wide(review_summary())]


# --- start -------------------------------------------------------------------------------

def start(credits: list[dict]) -> dict:
    objs = [ui.controller(), {"name": "ad_manager", "ad_manager": {}}]
    # Its top corners lie above the screen: only the bottom ones show rounded.
    objs.append(ui.box("hero_band", [0, -90, W, 850], ui.PRIMARY, 90))
    objs.append(ui.round_button("btn_credits", [36, 48], ui.ICON["credits"],
                                [binding("button_sound"), {"show": "credits_panel"}], ui.PRIMARY_DARK,
                                spoken="Credits"))
    objs += ui.sound_switch(ui.PRIMARY_DARK, (W - 36 - ui.ROUND_BUTTON, 48))
    objs.append(ui.text("title", [60, 190, W - 120, 150], "Body Words", 120, ui.ON_COLOUR, bold=True))
    objs.append(ui.text("subtitle", [60, 335, W - 120, 70], "Learn the parts of the body in English",
                        44, ui.ON_COLOUR))
    # A row of picture tiles from the easy set: eye, hand, heart, foot, ear.
    tiles = [4, 13, 24, 22, 5]
    size, gap = 168, 28
    x0 = (W - (len(tiles) * size + (len(tiles) - 1) * gap)) // 2
    for i, n in enumerate(tiles):
        x = x0 + i * (size + gap)
        y = 470 + (0 if i % 2 == 0 else 44)
        objs.append(ui.image(f"hero_picture{i + 1}", [x, y, size, size], f"{PICTURES}/easy/images/{n}",
                             box=ui.box_style(ui.CARD, size // 2, ui.PRIMARY_LIGHT, 6)))
    objs.append(ui.button("btn_learn", [120, 850, 840, 196], "Learn", icon=ui.ICON["learn"],
                          color=ui.PRIMARY, caption="Pictures, words and sounds",
                          clicks=[binding("button_sound"), binding("load_learn_menu")], label_size=64))
    objs.append(ui.button("btn_quiz", [120, 1068, 840, 196], "Quiz", icon=ui.ICON["quiz"],
                          color=ui.QUIZ, caption="Listen or read, then tap",
                          clicks=[binding("button_sound"), binding("load_test_type")], label_size=64))
    # Its caption says how many words are due today; the controller writes it.
    objs.append(ui.button("btn_review", [120, 1286, 840, 196], "Review", icon=ui.ICON["star"],
                          color=ui.GOOD, caption="Ten questions, picked for you",
                          spoken="Review, {text:btn_review_caption}",
                          clicks=[binding("button_sound"), binding("load_review")], label_size=64))
    objs.append(ui.button("btn_quit", [330, 1512, 420, 130], "Quit", icon=ui.ICON["quit"],
                          color=ui.NEUTRAL, clicks=[binding("quit_app")], label_size=50))
    # The bottom ui.BANNER_H pixels stay free for the full-width banner.
    objs.append(credits_panel(credits))
    objs.append(reset_panel())
    return ui.scene("start", objs)


def reset_panel() -> dict:
    """The question before the learner's progress is forgotten, over the credits panel."""
    card = [90, 560, W - 180, 720]
    x, y, w, h = card
    children = [
        {"name": "reset_card", "rect": card, "box": ui.box_style(ui.CARD, ui.RADIUS),
         "button": ui.button_field([], "Reset progress")},  # taps on the card do not close it
        ui.text("reset_title", [x + 40, y + 40, w - 80, 100], "Start again?", 64, ui.INK, bold=True),
        ui.text("reset_message", [x + 60, y + 160, w - 120, 220],
                "The app forgets which words you know and which are due. This cannot be undone.",
                42, ui.INK_SOFT),
        ui.button("btn_reset_confirm", [x + 60, y + h - 320, w - 120, 130], "Reset my progress",
                  color=ui.BAD_DARK, label_size=48,
                  clicks=[binding("button_sound"), binding("reset_progress"), {"hide": "reset_panel"},
                          {"hide": "credits_panel"}]),
        ui.button("btn_reset_cancel", [x + 60, y + h - 170, w - 120, 130], "Keep it", color=ui.PRIMARY,
                  label_size=48, clicks=[binding("button_sound"), {"hide": "reset_panel"}]),
    ]
    return {"name": "reset_panel", "active": False, "rect": [0, 0, W, ui.SCREEN_H],
            "box": ui.box_style(ui.DIM, 0), "button": ui.button_field([{"hide": "reset_panel"}], "Keep progress"),
            "children": children}


@functools.lru_cache(maxsize=None)
def _font(font_file: str, size: int):
    from PIL import ImageFont
    return ImageFont.truetype(font_file, size)


def wrapped_lines(text: str, font_file: str, size: int, width: float) -> int:
    """How many lines the text takes when wrapped word by word at the width."""
    font = _font(font_file, size)
    lines, current = 0, ""
    for word in text.split():
        trial = f"{current} {word}" if current else word
        if current and font.getlength(trial) > width:
            lines, current = lines + 1, word
        else:
            current = trial
    return lines + (1 if current else 0)


# A one-line label keeps this share of its width free: drawn at a small window size its
# glyphs round up, and a label that filled its rect would break inside the word.
LABEL_FILL = 0.88


def fitting_size(texts: list[str], font_file: str, width: float, size: int) -> int:
    """The largest size up to `size` at which every text stays on one line of the width."""
    while size > 12 and any(_font(font_file, size).getlength(t) > LABEL_FILL * width for t in texts):
        size -= 1
    return size


def line_skip(font_file: str, size: int) -> int:
    """The distance between two wrapped lines, as the text renderer spaces them."""
    ascent, descent = _font(font_file, size).getmetrics()
    return ascent + descent


# The credits' text sizes: a phone 412 CSS px wide shows the 1080 px scene at 0.38, and
# running text stays at 16 CSS px there, the rest at 12 or more.
CREDIT_TITLE_SIZE = 46
CREDIT_SOURCE_SIZE = 38
CREDIT_NOTE_SIZE = 42


def credits_panel(credits: list[dict]) -> dict:
    """The credits: a card over a dimmed screen, opened by btn_credits, closed by a tap.

    The card ends above the banner, which is drawn over the scene. Every source gets its
    title, author and licence, and a note of the package, what it is used for and what we
    changed, at sizes a phone shows legibly; the sources take as many pages as they need,
    turned by the Next and Previous buttons of each page.
    """
    from assets import FONTS
    regular, bold = FONTS[ui.FONT_REGULAR + ".ttf"], FONTS[ui.FONT_BOLD + ".ttf"]
    card = [50, 50, W - 100, ui.SCREEN_H - ui.BANNER_H - 90]
    x, y, w, h = card
    children = [
        {"name": "credits_card", "rect": card, "box": ui.box_style(ui.CARD, ui.RADIUS),
         "button": ui.button_field([], "Credits")},  # takes taps on the card so they do not close the panel
        ui.text("credits_title", [x + 40, y + 24, w - 80, 90], "Credits", 64, ui.INK, bold=True),
        ui.text("credits_intro", [x + 50, y + 112, w - 100, 60],
                "Made with these free materials. Thank you!", 34, ui.INK_SOFT),
    ]
    top, text_w, gap = y + 190, w - 100, 28
    button_h = 132
    # The row above the page buttons holds the reset of the learner's progress.
    bottom = y + h - 40 - 2 * (button_h + 24)

    def entry_rows(entry: dict) -> list[tuple[str, str, int, str, bool]]:
        note = f"{entry['package']} {entry['version']}, for {entry['used_for']}. Changed: {entry['changes']}."
        rows = [("title", entry["title"], CREDIT_TITLE_SIZE, bold, True),
                ("source", f"{entry['author']} · {entry['licence']}", CREDIT_SOURCE_SIZE, regular, False),
                ("detail", note, CREDIT_NOTE_SIZE, regular, False)]
        return [(kind, text, size, font, strong,
                 line_skip(font, size) * wrapped_lines(text, font, size, text_w))
                for kind, text, size, font, strong in rows]

    # The sources in order, a page filled before the next begins.
    pages: list[list[tuple[int, list]]] = [[]]
    used = 0
    for i, entry in enumerate(credits, start=1):
        rows = entry_rows(entry)
        height = sum(r[5] for r in rows)
        if pages[-1] and used + height > bottom - top:
            pages.append([])
            used = 0
        pages[-1].append((i, rows))
        used += height + gap
    count = len(pages)
    button_y = y + h - 40 - button_h
    for number, page in enumerate(pages, start=1):
        name = f"credits_page{number}"
        objects = []
        row_top = top
        for i, rows in page:
            for kind, text, size, _font_file, strong, height in rows:
                colour = {"title": ui.INK, "source": ui.PRIMARY_DARK, "detail": ui.INK_SOFT}[kind]
                objects.append(ui.text(f"credits_{i}_{kind}", [x + 50, row_top, text_w, height], text, size,
                                       colour, bold=strong, align="left", valign="top"))
                row_top += height
            row_top += gap
        if count > 1:
            objects.append(ui.text(f"{name}_number", [x + w - 260, y + 40, 220, 60], f"{number} of {count}",
                                   36, ui.INK_SOFT, align="right"))
        if number > 1:
            objects.append(ui.button(f"{name}_prev", [x + 40, button_y, 260, button_h], "Back",
                                     color=ui.PRIMARY, label_size=46,
                                     spoken="Previous page of credits",
                                     clicks=[binding("button_sound"), {"hide": name},
                                             {"show": f"credits_page{number - 1}"}]))
        if number < count:
            objects.append(ui.button(f"{name}_next", [x + w - 300, button_y, 260, button_h], "More",
                                     color=ui.PRIMARY, label_size=46,
                                     spoken="Next page of credits",
                                     clicks=[binding("button_sound"), {"hide": name},
                                             {"show": f"credits_page{number + 1}"}]))
        page_obj = {"name": name, "rect": [x, y, w, h], "children": objects}
        if number > 1:
            page_obj["active"] = False
        children.append(page_obj)
    # Closing on any page opens the first page again next time.
    first_again = [{"hide": f"credits_page{n}"} for n in range(2, count + 1)] + [{"show": "credits_page1"}]
    children.append(ui.button("btn_credits_close", [x + w // 2 - 170, button_y, 340, button_h], "Close",
                              icon=ui.ICON["close"], color=ui.PRIMARY,
                              clicks=[binding("button_sound"), *first_again, {"hide": "credits_panel"}],
                              label_size=46))
    # Resetting asks first (reset_panel, drawn over this one); once done both panels close.
    children.append(ui.button("btn_reset_progress", [x + w // 2 - 280, button_y - button_h - 24, 560, button_h],
                              "Reset progress", color=ui.NEUTRAL, label_size=44,
                              spoken="Reset progress: forget which words you know",
                              clicks=[binding("button_sound"), {"show": "reset_panel"}]))
    return {"name": "credits_panel", "active": False, "rect": [0, 0, W, ui.SCREEN_H],
            "box": ui.box_style(ui.DIM, 0),
            "button": ui.button_field([*first_again, {"hide": "credits_panel"}], "Close credits"),
            "children": children}


def rate() -> dict:
    objs = [ui.controller(), *ui.title_bar("Rate Body Words")]
    star, gap = 150, 24
    x0 = (W - (5 * star + 4 * gap)) // 2
    for i in range(5):
        objs.append({"name": f"star{i + 1}", "rect": [x0 + i * (star + gap), 360, star, star],
                     "box": ui.box_style(ui.QUIZ, star // 2),
                     "children": [ui.image(f"star{i + 1}_icon",
                                           [x0 + i * (star + gap) + 25, 385, star - 50, star - 50],
                                           ui.ICON["star"])]})
    question = ui.text("rate_question", [80, 600, W - 160, 120], "Do you enjoy Body Words?", 64,
                       ui.INK, bold=True)
    question["announce"] = "{text}"
    objs.append(question)
    objs.append(ui.text("rate_message", [100, 730, W - 200, 200],
                        "A rating in the store helps other learners find the app. "
                        "It takes only a moment.", 44, ui.INK_SOFT))
    answers = [("btn_rate_yes", "Yes, rate it", ui.GOOD, "yes", ui.ICON["star"]),
               ("btn_rate_maybe", "Maybe later", ui.PRIMARY, "maybe", None),
               ("btn_rate_no", "No, thanks", ui.NEUTRAL, "no", None)]
    for i, (name, label, color, answer, icon) in enumerate(answers):
        objs.append(ui.button(name, [140, 1050 + i * 210, 800, 170], label, icon=icon, color=color,
                              clicks=[binding("button_sound"), binding("rate_handler", answer)], label_size=58))
    return ui.scene("rate", objs)


# --- menus -------------------------------------------------------------------------------

def set_menu(name: str, credits: list[dict]) -> dict:
    learning = name == "learn_menu"
    color, dark = (ui.PRIMARY, ui.PRIMARY_DARK) if learning else (ui.QUIZ, ui.QUIZ_DARK)
    objs = [ui.controller(), *ui.title_bar("Learn" if learning else "Quiz", color),
            ui.back_button(dark), *ui.sound_switch(dark)]
    objs.append(ui.text("pictures_heading", [56, 225, W - 112, 70],
                        "Everyday words" if learning else "Everyday words: tap the picture",
                        42, ui.INK_SOFT, bold=True, align="left"))
    # Three cards across the width the body-system tiles below take.
    gap = 28
    card_w = (W - 112 - 2 * gap) // 3
    for i, (set_name, label, set_color, stars) in enumerate(PICTURE_SET_BUTTONS):
        x, y = 56 + i * (card_w + gap), 300
        call = binding("load_learn_scene", set_name) if learning else binding("load_test_scene", set_name)
        btn = {"name": f"btn_{set_name}", "rect": [x, y, card_w, 250],
               "box": ui.box_style(set_color, ui.RADIUS),
               "button": ui.button_field([binding("button_sound"), call],
                                         f"{label}, {set_word_count(set_name)} words, "
                                         f"{{text:known_{set_name}}} known"),
               "children": []}
        star, star_gap = 50, 8
        sx = x + (card_w - (stars * star + (stars - 1) * star_gap)) // 2
        for s in range(stars):
            btn["children"].append(ui.image(f"btn_{set_name}_star{s + 1}",
                                            [sx + s * (star + star_gap), y + 18, star, star], ui.ICON["star"]))
        btn["children"].append(ui.text(f"btn_{set_name}_label", [x, y + 72, card_w, 72], label, 54,
                                       ui.ON_COLOUR, bold=True))
        btn["children"].append(ui.text(f"btn_{set_name}_caption", [x, y + 140, card_w, 44],
                                       f"{set_word_count(set_name)} words", 32, ui.ON_COLOUR))
        # What the learner knows of the set, filled in when the menu opens.
        btn["children"] += ui.progress_bar(set_name, [x, y + 184, card_w, 36],
                                           [x + 36, y + 224, card_w - 72, 12], ui.ON_COLOUR,
                                           ink=ui.ON_COLOUR, track="#FFFFFF59", align="center")
        objs.append(btn)

    objs.append(ui.text("systems_heading", [56, 590, W - 112, 70],
                        "Body systems" if learning else "Body systems: tap the spot",
                        42, ui.INK_SOFT, bold=True, align="left"))
    # The diagram sets' tiles, two to a row in catalogue order; one left alone on the last row
    # spans it. Rows shrink to fit when there are more of them than the screen holds.
    tiles = CATALOGUE.menu_tiles()
    rows = (len(tiles) + 1) // 2
    col_gap, row_gap, top = 24, 26, 668
    tile_w = (W - 112 - col_gap) // 2
    tile_h = min(172, (MENU_BOTTOM - top - (rows - 1) * row_gap) // rows)
    widths = [tile_w] * len(tiles)
    if len(tiles) % 2:
        widths[-1] = W - 112
    from assets import FONTS
    # One size for every tile's label, the one the longest label of a narrow tile fits at.
    label_size = fitting_size([s.label for (_, s, _), w in zip(tiles, widths) if w == tile_w],
                              FONTS[ui.FONT_BOLD + ".ttf"], ui.tile_label_width(tile_w, tile_h), 42)
    for i, ((btn_name, entry, wired), width) in enumerate(zip(tiles, widths)):
        x = 56 + (i % 2) * (tile_w + col_gap)
        y = top + (i // 2) * (tile_h + row_gap)
        if wired:
            # Only the click in the data: the controller wires the move when the menu opens,
            # and the data's bindings run before the handlers it attaches.
            clicks = [binding("button_sound")]
        else:
            opens = "load_learn_advanced" if learning else "load_advanced_test_scene"
            clicks = [binding("button_sound"), binding(opens, entry.name)]
        objs.append(ui.tile_button(btn_name, [x, y, width, tile_h], entry.label,
                                   icon=f"ui/system_{entry.name}", icon_color=ui.SYSTEM if wired else ui.SYSTEM_DARK,
                                   caption=f"{entry.count} words", clicks=clicks, label_size=label_size,
                                   progress_of=entry.name))
    return ui.scene(name, objs)


def set_word_count(set_name: str) -> int:
    return CATALOGUE.set(set_name).count


def test_type() -> dict:
    objs = [ui.controller(), *ui.title_bar("Quiz", ui.QUIZ), ui.back_button(ui.QUIZ_DARK),
            *ui.sound_switch(ui.QUIZ_DARK)]
    objs.append(ui.text("prompt", [80, 270, W - 160, 120], "How do you want to practice?", 56,
                        ui.INK, bold=True))
    objs.append(ui.text("hint", [100, 1420, W - 200, 200],
                        "Each quiz goes on as long as you like. Tap the back arrow when you are done.",
                        40, ui.INK_SOFT))
    choices = [("btn_type_listen", "Listen", "Hear a word, then tap where it is", "listen", ui.ICON["hear"], ui.QUIZ),
               ("btn_type_read", "Read", "Read a word, then tap where it is", "read", ui.ICON["read"], ui.PRIMARY)]
    for i, (name, label, caption, kind, icon, color) in enumerate(choices):
        objs.append(ui.button(name, [80, 440 + i * 460, W - 160, 400], label, icon=icon, color=color,
                              caption=caption, label_size=80,
                              clicks=[binding("button_sound"), binding("load_test_menu", kind)]))
    return ui.scene("test_type", objs)


# --- learn and the picture quizzes -----------------------------------------------------

def learn() -> dict:
    objs = [ui.controller(), *ui.title_bar("Learn"), ui.back_button(), *ui.sound_switch()]
    objs.append(ui.image("img_word", [110, 250, 860, 860], None, box=ui.card_style()))
    objs.append(ui.image("img_english", [40, 1150, 1000, ui.TEXT_IMAGE_H]))
    objs.append(ui.listen_button([W // 2 - 84, 1360]))
    nav_y = 1610
    objs.append(ui.prev_button([90, nav_y]))
    objs.append(ui.word_counter([290, nav_y, 500, 150]))
    objs.append(ui.next_button([W - 90 - 150, nav_y]))
    objs.append(ui.known_mark([760, 274, 190, 64]))
    return ui.scene("learn", objs)


def picture_quiz(name: str) -> dict:
    listen = name == "test_listen"
    objs = [ui.controller(), *ui.title_bar("Listen and tap" if listen else "Read and tap", ui.QUIZ),
            ui.back_button(ui.QUIZ_DARK)]
    size, gap = ui.PICTURE_CARD, 40
    if listen:
        # The quiz speaks every question itself, whatever the switch says: no switch here.
        objs.append(ui.listen_button([W // 2 - 84, 240], ui.GOOD))
        top, label_h, row_gap = 470, 104, 64
        hint = "Listen, then tap the picture of the word."
    else:
        objs += ui.sound_switch(ui.QUIZ_DARK)
        objs.append(ui.box("question_card", [40, 250, W - 80, 230], ui.CARD, ui.RADIUS, ui.CARD_BORDER, 4))
        objs.append(ui.image("img_english", [90, 270, 900, 190]))
        top, label_h, row_gap = 560, 0, 60
        hint = "Read the word, then tap its picture."
    row_step = size + (label_h + 10 if listen else 0) + row_gap
    marks = []
    for i in range(4):
        x = 40 + (i % 2) * (size + gap)
        y = top + (i // 2) * row_step
        rect = [x, y, size, size]
        # Picture filled in by each turn; no clicks in the data: each turn installs them.
        # Named by place, never by the answer.
        objs.append({"name": f"btn_word{i + 1}", "rect": rect, "box": ui.card_style(),
                     "button": ui.button_field([], "Picture {position} of {count}")})
        if listen:
            objs.append(ui.image(f"img_english{i + 1}", [x, y + size + 10, size, label_h]))
        marks.append(ui.mark("check", f"check{i + 1}", ui.check_badge_rect(rect)))
        marks.append(ui.mark("cross", f"cross{i + 1}", ui.mark_rect_for(rect)))
    bottom = top + row_step + size + (label_h + 10 if listen else 0)
    objs.append(ui.text("hint", [80, bottom + 40, W - 160, 80], hint, 40, ui.INK_SOFT))
    return ui.scene(name, objs + marks)


# --- review ----------------------------------------------------------------------------

def review() -> dict:
    """A review question on a word of a picture set: find it (hear or read the word, tap one
    of four pictures, "find_group") or name it (one picture, four written words, "name_group").
    The controller shows one group and fills it; the diagram sets have review scenes of
    their own."""
    objs = [ui.controller(), *ui.review_header()]
    find = {"name": "find_group", "rect": [0, 200, W, ui.SCREEN_H - 200], "children": []}
    find["children"].append(ui.round_button("btn_review_listen", [W // 2 - 84, 250], ui.ICON["listen"],
                                            [binding("review_listen")], ui.REVIEW, 168,
                                            spoken="Hear the word again"))
    find["children"].append(ui.image("img_review_word", [90, 254, 900, 160]))
    size, gap, top = 440, 40, 470
    marks = []
    for i in range(4):
        x = (W - 2 * size - gap) // 2 + (i % 2) * (size + gap)
        y = top + (i // 2) * (size + gap)
        rect = [x, y, size, size]
        find["children"].append({"name": f"btn_card{i + 1}", "rect": rect, "box": ui.card_style(),
                                 "button": ui.button_field([binding("review_answer", i + 1)],
                                                           "Picture {position} of {count}")})
        # The check sits at a corner, clear of the picture being taught; the cross in the
        # middle of the picture that was not it.
        marks.append(ui.image(f"card_check{i + 1}", [x + size - 116, y + 16, 100, 100], ui.CHECK))
        marks.append(ui.image(f"card_cross{i + 1}", ui.mark_rect_for(rect, 160), ui.CROSS))
    find["children"] += marks
    find["children"].append(ui.text("find_hint", [80, top + 2 * size + gap + 30, W - 160, 80],
                                    "Tap the picture of the word.", 40, ui.INK_SOFT))
    objs.append(find)
    name = {"name": "name_group", "rect": [0, 200, W, ui.SCREEN_H - 200], "children": []}
    name["children"].append(ui.image("img_review_picture", [215, 250, 650, 650], None, box=ui.card_style()))
    name["children"] += ui.name_buttons(960, 170)
    name["children"].append(ui.text("name_hint", [80, 1360, W - 160, 80],
                                    "Which word is it? Tap it.", 40, ui.INK_SOFT))
    objs.append(name)
    return ui.scene("review", objs)


SUMMARY_ROWS = 10


def review_summary() -> dict:
    """The end of a review: how many were right first time, the words missed (picture and
    word, tap to hear), "Practice these" and "Done"."""
    objs = [ui.controller(), *ui.title_bar("Well done!", ui.REVIEW), ui.back_button(ui.REVIEW_DARK)]
    result = ui.text("txt_summary_result", [60, 230, W - 120, 110], "", 56, ui.INK, bold=True)
    result["announce"] = "{text}"
    objs.append(result)
    objs.append(ui.text("txt_summary_missed", [60, 340, W - 120, 70], "", 40, ui.INK_SOFT, bold=True))
    w, h, gap = 480, 140, 20
    for i in range(SUMMARY_ROWS):
        x = 50 + (i % 2) * (w + gap)
        y = 420 + (i // 2) * (h + gap)
        objs.append({"name": f"btn_missed{i + 1}", "rect": [x, y, w, h],
                     "box": ui.box_style(ui.CARD, ui.SMALL_RADIUS, ui.CARD_BORDER, 4),
                     "button": ui.button_field([binding("review_hear_missed", i + 1)], "{text}"),
                     "children": [ui.image(f"img_missed{i + 1}", [x + 10, y + 10, h - 20, h - 20]),
                                  ui.text(f"txt_missed{i + 1}", [x + h, y, w - h - 16, h], "", 40,
                                          ui.INK, bold=True, align="left")]})
    objs.append(ui.button("btn_practice", [120, 1250, 840, 170], "Practice these", icon=ui.ICON["quiz"],
                          color=ui.QUIZ, label_size=58,
                          clicks=[binding("button_sound"), binding("review_practice_missed")]))
    objs.append(ui.button("btn_review_done", [120, 1460, 840, 170], "Done", color=ui.REVIEW, label_size=58,
                          clicks=[binding("load_start_menu")]))  # it clicks itself
    return ui.scene("review_summary", objs)


# --- the wide layouts ------------------------------------------------------------------
# On a screen wider than tall the same objects lie side by side (wide.py): the start screen's
# hero down the left beside its buttons, the menus' tiles three to a row beside the picture
# sets, learning's picture beside its word and controls, a quiz's four cards in one row.

def start_wide(s: dict, credits_pages: int) -> dict:
    band = wd.named(s, "hero_band")
    wd.put(band, -90, -90)
    band["wide"][2:4] = [990, wd.WIDE_H + 180]
    wd.put(wd.named(s, "btn_credits"), 36, 48)
    for name in ("btn_sound_on", "btn_sound_off"):
        wd.put(wd.named(s, name), 900 - 36 - ui.ROUND_BUTTON, 48)
    wd.put_rect(wd.named(s, "title"), [60, 220, 780, 150])
    wd.put_rect(wd.named(s, "subtitle"), [60, 380, 780, 130])
    size, gap, scale = 168, 28, 0.85
    x0 = (900 - round(5 * size * scale + 4 * gap * scale)) // 2
    for i in range(5):
        wd.put(wd.named(s, f"hero_picture{i + 1}"), x0 + i * (size + gap) * scale,
               580 + (0 if i % 2 == 0 else 44) * scale, scale)
    # The banner takes the foot of the screen: the buttons end above it.
    for i, name in enumerate(("btn_learn", "btn_quiz", "btn_review")):
        wd.put(wd.named(s, name), 1000, 56 + i * 216)
    wd.put(wd.named(s, "btn_quit"), 1000 + 210, 56 + 3 * 216)
    credits_wide(s, credits_pages)
    panel = wd.panel(wd.named(s, "reset_panel"))
    wd.put(wd.named(s, "reset_card"), (wd.WIDE_W - 900) // 2, 180)
    for child in panel["children"][1:]:
        wd.put_like(child, wd.named(s, "reset_card"))
    return wd.finish(s)


def credits_wide(s: dict, pages: int) -> None:
    """The credits card across the wide screen, each page's sources in two columns and the
    buttons in one row under them."""
    wd.panel(wd.named(s, "credits_panel"))
    card = wd.named(s, "credits_card")
    # The banner hides while a panel is open: the card takes the screen's height.
    cx, cy, cw, ch = 60, 24, wd.WIDE_W - 120, wd.WIDE_H - 48
    wd.put(card, cx, cy)
    card["wide"][2:4] = [cw, ch]
    x, y, w, h = card["rect"]
    wd.put_rect(wd.named(s, "credits_title"), [cx + 40, cy + 16, cw - 80, 90])
    wd.put_rect(wd.named(s, "credits_intro"), [cx + 50, cy + 100, cw - 100, 60])
    button_h = 132
    row_y = cy + ch - 32 - button_h
    text_top, column_gap = cy + 170, 60
    column_w = (cw - 100 - column_gap) / 2
    text_scale = min(1.0, column_w / (w - 100))
    for number in range(1, pages + 1):
        page = wd.named(s, f"credits_page{number}")
        wd.put(page, cx, cy)
        page["wide"][2:4] = [cw, ch]
        entries: dict[str, list[dict]] = {}
        for obj in page["children"]:
            parts = obj["name"].split("_")
            if len(parts) == 3 and parts[1].isdigit():
                entries.setdefault(parts[1], []).append(obj)
        # Each source whole in one column: the first column takes them while they fit.
        column, top = 0, text_top
        for objs in entries.values():
            first_y = objs[0]["rect"][1]
            height = (objs[-1]["rect"][1] + objs[-1]["rect"][3] - first_y) * text_scale
            if column == 0 and top + height > row_y - 16:
                column, top = 1, text_top
            left = cx + 50 + column * (column_w + column_gap)
            for obj in objs:
                wd.put(obj, left, top + (obj["rect"][1] - first_y) * text_scale, text_scale)
            top += height + 28 * text_scale
        if top > row_y - 8:
            raise wd.WideLayoutError(f"credits page {number}: its sources do not fit two columns")
        for obj in page["children"]:
            if obj["name"] == f"credits_page{number}_number":
                wd.put(obj, cx + cw - 260, cy + 30)
            elif obj["name"] == f"credits_page{number}_prev":
                wd.put(obj, cx + 40, row_y)
            elif obj["name"] == f"credits_page{number}_next":
                wd.put(obj, cx + cw - 40 - 260, row_y)
    close = wd.named(s, "btn_credits_close")
    reset = wd.named(s, "btn_reset_progress")
    middle = cx + cw // 2
    wd.put(reset, middle - 24 - 560, row_y)
    wd.put(close, middle + 24, row_y)


def rate_wide(s: dict) -> dict:
    wd.header(s)
    star, gap = 150, 24
    x0 = (960 - (5 * star + 4 * gap)) // 2
    for i in range(5):
        wd.put(wd.named(s, f"star{i + 1}"), x0 + i * (star + gap), 280)
    wd.put_rect(wd.named(s, "rate_question"), [20, 480, 920, 120])
    wd.put_rect(wd.named(s, "rate_message"), [60, 610, 840, 200])
    for i, name in enumerate(("btn_rate_yes", "btn_rate_maybe", "btn_rate_no")):
        wd.put(wd.named(s, name), 1020, 300 + i * 210)
    return wd.finish(s)


def set_menu_wide(s: dict) -> dict:
    """The picture sets in a row under their heading, the body systems' tiles four to a row
    under theirs: read in that order, as on a tall screen."""
    wd.header(s)
    left, scale = 80, 0.8
    card_w = wd.named(s, "btn_easy")["rect"][2]
    wd.put_rect(wd.named(s, "pictures_heading"), [left, 208, wd.WIDE_W - 2 * left, 60])
    for i, (set_name, *_rest) in enumerate(PICTURE_SET_BUTTONS):
        card = wd.put(wd.named(s, f"btn_{set_name}"), left + i * (card_w * scale + 24), 272, scale)
        wd.legible(wd.named(s, f"btn_{set_name}_caption"), card)
    wd.put_rect(wd.named(s, "systems_heading"), [left, 486, wd.WIDE_W - 2 * left, 60])
    tiles = CATALOGUE.menu_tiles()
    tile_w, tile_h = wd.named(s, tiles[0][0])["rect"][2:4]
    tile_scale, col_gap, row_gap, columns = 0.9, 20, 18, 4
    step_x = (wd.WIDE_W - 2 * left + col_gap) / columns
    slot = 0
    for btn_name, _entry, _wired in tiles:
        tile = wd.named(s, btn_name)
        row, col = divmod(slot, columns)
        wd.put(tile, left + col * step_x, 552 + row * (tile_h * tile_scale + row_gap), tile_scale)
        # The line of words in the set drawn large enough to read on a phone held sideways,
        # the tile's name above it moved up with it.
        up = wd.legible(wd.named(s, f"{btn_name}_caption"), tile)
        if up:
            label = wd.put_like(wd.named(s, f"{btn_name}_label"), tile)
            label["wide"][1] -= up
        # A tile as wide as two (the last one left alone on a tall screen's row) takes two slots.
        slot += 2 if tile["rect"][2] > tile_w else 1
    rows = (slot + columns - 1) // columns
    bottom = 552 + rows * (tile_h * tile_scale + row_gap) - row_gap
    if bottom > wd.WIDE_H - 10 or step_x - col_gap < tile_w * tile_scale:
        raise wd.WideLayoutError(f"{s['scene']}: the tiles do not fit the wide screen")
    return wd.finish(s)


def test_type_wide(s: dict) -> dict:
    wd.header(s)
    wd.put_rect(wd.named(s, "prompt"), [500, 230, 920, 110])
    scale = 0.955
    for i, name in enumerate(("btn_type_listen", "btn_type_read")):
        wd.put(wd.named(s, name), 60 + i * (920 * scale + 40), 370, scale)
    wd.put_rect(wd.named(s, "hint"), [520, 800, 880, 200])
    return wd.finish(s)


def learn_wide(s: dict) -> dict:
    """The picture on the left; the word, the listen button and the paging beside it."""
    wd.header(s)
    wd.put(wd.named(s, "img_word"), 100, 236, 800 / 860)
    wd.put(wd.named(s, "known_mark"), 100 + 800 - 190 - 20, 260)
    right = 1410
    wd.put(wd.named(s, "img_english"), right - 450, 330, 0.9)
    wd.put(wd.named(s, "btn_listen"), right - 84, 540)
    wd.put(wd.named(s, "btn_prev"), right - 400, 800)
    wd.put(wd.named(s, "txt_current_word_no"), right - 250, 800)
    wd.put(wd.named(s, "btn_next"), right + 250, 800)
    return wd.finish(s)


def picture_quiz_wide(s: dict, listen: bool) -> dict:
    """The four cards in one row under the question."""
    wd.header(s)
    size, gap = 420, 40
    scale = size / ui.PICTURE_CARD
    x0 = (wd.WIDE_W - 4 * size - 3 * gap) // 2
    if listen:
        wd.put(wd.named(s, "btn_listen"), wd.WIDE_W // 2 - 84, 226)
        top = 420
    else:
        card = wd.put(wd.named(s, "question_card"), (wd.WIDE_W - 1000 * 0.85) / 2, 222, 0.85)
        wd.put_like(wd.named(s, "img_english"), card)
        top = 440
    for i in range(4):
        button = wd.put(wd.named(s, f"btn_word{i + 1}"), x0 + i * (size + gap), top, scale)
        names = [f"check{i + 1}", f"cross{i + 1}"] + ([f"img_english{i + 1}"] if listen else [])
        for name in names:
            wd.put_like(wd.named(s, name), button)
    bottom = top + size + (round(114 * scale) if listen else 0)
    wd.put_rect(wd.named(s, "hint"), [(wd.WIDE_W - 920) // 2, bottom + 24, 920, 80])
    return wd.finish(s)


def review_wide(s: dict) -> dict:
    wd.header(s)
    find = wd.named(s, "find_group")
    wd.put(find, 0, 200)
    find["wide"][2:4] = [wd.WIDE_W, wd.WIDE_H - 200]
    wd.put(wd.named(s, "btn_review_listen"), wd.WIDE_W // 2 - 84, 216)
    wd.put(wd.named(s, "img_review_word"), wd.WIDE_W // 2 - 450, 220)
    size, gap = 400, 40
    x0 = (wd.WIDE_W - 4 * size - 3 * gap) // 2
    for i in range(4):
        card = wd.put(wd.named(s, f"btn_card{i + 1}"), x0 + i * (size + gap), 420, size / 440)
        for name in (f"card_check{i + 1}", f"card_cross{i + 1}"):
            wd.put_like(wd.named(s, name), card)
    wd.put_rect(wd.named(s, "find_hint"), [(wd.WIDE_W - 920) // 2, 860, 920, 80])
    name = wd.named(s, "name_group")
    wd.put(name, 0, 200)
    name["wide"][2:4] = [wd.WIDE_W, wd.WIDE_H - 200]
    wd.put(wd.named(s, "img_review_picture"), 100, 240, 640 / 650)
    first = wd.named(s, "btn_name1")
    fx, fy = first["rect"][:2]
    for obj in name["children"]:
        if obj["name"].startswith(("btn_name", "name_check", "name_cross")):
            x, y = obj["rect"][:2]
            wd.put(obj, 840 + (x - fx), 330 + (y - fy))
    wd.put_rect(wd.named(s, "name_hint"), [840, 720, 1000, 80])
    return wd.finish(s)


def review_summary_wide(s: dict) -> dict:
    wd.header(s)
    wd.put_rect(wd.named(s, "txt_summary_result"), [(wd.WIDE_W - 960) // 2, 215, 960, 100])
    wd.put_rect(wd.named(s, "txt_summary_missed"), [(wd.WIDE_W - 960) // 2, 320, 960, 70])
    # A missed word's button keeps a finger's height (48 CSS px) on a phone held sideways.
    scale, columns = 0.92, 4
    w, h = round(480 * scale), round(140 * scale)
    gap = 16
    x0 = (wd.WIDE_W - columns * w - (columns - 1) * gap) // 2
    for i in range(SUMMARY_ROWS):
        row, col = divmod(i, columns)
        wd.put(wd.named(s, f"btn_missed{i + 1}"), x0 + col * (w + gap), 400 + row * (h + gap), scale)
    buttons = 0.8
    wd.put(wd.named(s, "btn_practice"), wd.WIDE_W // 2 - 24 - 840 * buttons, 850, buttons)
    wd.put(wd.named(s, "btn_review_done"), wd.WIDE_W // 2 + 24, 850, buttons)
    return wd.finish(s)
