"""The twenty-two diagram scenes, "learn_<set>" and "test_<set>", with their pictures.

For every diagram set whose word table and art are present, one task renders the set's
view pictures at the size they are shown, lays out each view (diagram_layout), draws one
leader line and one lit mask per word (diagram_masks) and writes both scenes. The
single-view sets' picture is part of their scenes (images/diagrams/<set>); the two-view
sets' views are pictures the app loads by name
(images/words/english/bodyparts/<set>/images/<view>), shown in "img_word", and their
scenes open on the first view.
"""

from __future__ import annotations

import io
import json
import math
from pathlib import Path

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import diagram_layout as dl
import diagram_masks as dm
import ui_kit
import palette
import wide as wd
from palette import QUIZ_RING
from assets import FONTS
from catalogue import CATALOGUE
from pipeline import Task, write_atomic

RESOURCE_PATH = CATALOGUE.resource_path
TOOLS_DIR = Path(__file__).resolve().parent
FONT_FILE = FONTS[ui_kit.FONT_BOLD + ".ttf"]

# The views of every diagram set of the catalogue, in order ("main" for a set of one view,
# whose art is content/art/diagrams/<set>/main.svg); a two-view set's words 1 … split are
# on the first view.
VIEWS = {s.name: [v.name for v in s.views] or ["main"] for s in CATALOGUE.sets if s.is_diagram}
SPLITS = {s.name: s.split for s in CATALOGUE.sets if s.views}
# What the screens call each view of a two-view set.
VIEW_NAMES = {s.name: [v.label for v in s.views] for s in CATALOGUE.sets if s.views}
# What each set's target markers call with their word number.
ANSWER_HANDLERS = {s.name: s.answer_operation for s in CATALOGUE.sets if s.is_diagram}
TITLES = ui_kit.SET_LABELS

MARKER = "images/diagrams/marker"
# The spot rules fail the build of a set when broken: the spots of a view at least
# dl.SPOT_SPACING apart, so that each takes taps over a finger's width, and every spot at
# least dl.depth_floor deep inside its structure, never on its rim. The views of the sets named
# here are still being redrawn to the spacing: their spots may be as close as EARLIER_SPACING,
# which their views cannot yet give more.
EARLIER_SPACING = 112
CLOSER_SPOTS = {"bones", "circulatory", "respiratory", "nervous", "reproductive"}
# Clashing answer spots fail the set when strict; otherwise they are a warning of the build
# (the contact sheets show them), so that art still being drawn does not stop the build.
STRICT = True
LABEL_INK = ui_kit.INK
LABEL_BORDER = "#23324A"
LEADER_SUPERSAMPLE = 4
LEADER_WIDTH = 3.0
LEADER_HALO = 3.0
SPOT_DOT_R = 8.0
MARK_SIZE = 96
# An answer spot takes taps on a disc about its centre wider than its ring: up to half the
# way to the nearest spot of its view (so two never share a tap), never onto another
# control, and at most this far out.
TAP_REACH_MAX = 80

# Where the controls sit below the diagram.
LEARN_PREV_XY = [80, 1744]
LEARN_NEXT_XY = [850, 1744]
LISTEN_SIZE = 168
LISTEN_XY = [(ui_kit.SCREEN_W - LISTEN_SIZE) // 2, 1641]
LEARN_LISTEN_XY = [(ui_kit.SCREEN_W - LISTEN_SIZE) // 2, 1735]
# Learning scenes: the word counter under the title, and the current word written large
# between the diagram and the buttons (a child of its label, so it shows with it).
TITLE_RECT = [180, 14, 720, 132]
COUNTER_RECT = [180, 132, 720, 56]
CAPTION_RECT = [40, 1592, 1000, 124]
CAPTION_SIZE = 84
# Two-view sets: the title bar's title moves up to make room for the view's name under it.
VIEW_TITLE_RECT = [180, 6, 720, 96]
VIEW_NAME_RECT = [180, 96, 720, 44]
VIEW_NAME_SIZE = 36
QUIZ_VIEW_TITLE_RECT = [180, 16, 720, 110]
QUIZ_VIEW_NAME_RECT = [180, 118, 720, 60]
QUIZ_VIEW_NAME_SIZE = 40
# Said when learning comes onto a view ("Back view").
VIEW_SHOWN = "{text} view"
# The switch that shows every label of the view at once: 126 px is 48 CSS px on a phone
# 412 px wide.
LABELS_SWITCH_SIZE = 126
LABELS_SWITCH_XY = [280, 1756]
READ_PROMPT_TOP = 1626
# Learning: the badge of a word the learner knows, in the title bar beside the counter.
KNOWN_MARK_RECT = [730, 138, 170, 54]
# Review: the written answers of a name-it question, in two rows below the diagram.
REVIEW_NAMES_TOP = 1596


def picture_asset(set_name: str, view: str) -> str:
    """The asset path of a view's picture (without extension)."""
    if len(VIEWS[set_name]) == 1:
        return f"images/diagrams/{set_name}"
    return f"{RESOURCE_PATH}/{set_name}/images/{view}"


def leader_asset(set_name: str, word: int) -> str:
    return f"images/diagrams/{set_name}/leader_{word}"


def lit_asset(set_name: str, word: int) -> str:
    """The mask of word n's structure, which the screens draw tinted to light it up."""
    return f"images/diagrams/{set_name}/lit_{word}"


def art_path(source: Path, set_name: str, view: str) -> Path:
    return source / "art" / "diagrams" / set_name / f"{view}.svg"


def tasks(ctx) -> list[Task]:
    helpers = [str(Path(module.__file__)) for module in (dl, dm, ui_kit, palette, wd)] + [FONT_FILE]
    out = [Task("diagram_scenes:make_marker", [MARKER + ".png"], [], {"d": dl.MARKER_D * 2})]
    for set_name, views in VIEWS.items():
        if set_name not in ctx.words:
            continue
        arts = [art_path(ctx.source, set_name, view) for view in views]
        missing = [str(p) for p in arts if not p.is_file()]
        if missing:
            print(f"content: warning: {set_name}: no art yet ({', '.join(missing)}); its scenes are not built")
            continue
        count = len(ctx.words[set_name]["words"])
        outputs = [picture_asset(set_name, view) + ".png" for view in views]
        outputs += [leader_asset(set_name, n) + ".png" for n in range(1, count + 1)]
        outputs += [lit_asset(set_name, n) + ".png" for n in range(1, count + 1)]
        outputs += [f"scenes/learn_{set_name}.json", f"scenes/test_{set_name}.json",
                    f"scenes/review_{set_name}.json"]
        out.append(Task("diagram_scenes:make_set", outputs,
                        [str(ctx.word_files[set_name])] + [str(p) for p in arts] + helpers,
                        {"set": set_name}))
    return out


# --- the layout of a set ---------------------------------------------------------------

def view_words(set_name: str, table: dict) -> list[list[tuple[int, str, str]]]:
    """The words of each view as (number, word, region), checked against the split."""
    views = VIEWS[set_name]
    per_view: list[list[tuple[int, str, str]]] = [[] for _ in views]
    for n, entry in enumerate(table["words"], start=1):
        region = entry.get("region")
        if not isinstance(region, str) or not region:
            raise dl.LayoutError(f"{set_name}: word {n} ({entry.get('word')!r}) has no \"region\"")
        if len(views) == 1:
            per_view[0].append((n, entry["word"], region))
            continue
        view = entry.get("view")
        wanted = 1 if n <= SPLITS[set_name] else 2
        if view != wanted:
            raise dl.LayoutError(f"{set_name}: word {n} ({entry['word']!r}) has \"view\" {view!r}, "
                                 f"the split puts it on view {wanted}")
        per_view[view - 1].append((n, entry["word"], region))
    return per_view


def relations(table: dict):
    """Whether two word numbers of the table are related: one contains the other ("contains"),
    directly or through words between them. The app's word-table loader checks the field; this
    reads it for the layout."""
    inside = {n: set(entry.get("contains", [])) for n, entry in enumerate(table["words"], start=1)}
    changed = True
    while changed:
        changed = False
        for parts in inside.values():
            more = set().union(*(inside.get(p, set()) for p in parts)) - parts
            if more:
                parts |= more
                changed = True
    return lambda a, b: b in inside.get(a, set()) or a in inside.get(b, set())


# A spot lies on another word's structure, for a learner, where that structure's outline holds
# it and the structure shows over at least this share of the spot's ring; where it is hidden
# all round (the spine behind the sternum), the spot does not seem to mark it.
SHOWS_AROUND = 0.25


def check_spots_on_other_structures(set_name: str, layouts: list[dl.ViewLayout], arts: list[dl.Art],
                                    per_view, related) -> None:
    """Fails a spot that lies on the structure of a word it is not related to: a turn could
    show both, and a tap on that spot would be right for both."""
    r = dl.MARKER_D // 2
    yy, xx = np.mgrid[-r:r + 1, -r:r + 1]
    ring = xx ** 2 + yy ** 2 <= r * r
    faults = []
    for layout, art, words in zip(layouts, arts, per_view):
        x0, y0, w, h = layout.picture_rect
        regions = [region for _, _, region in words]
        outlines = dl.outline_masks(art, regions, w, h)
        visible = dl.region_masks(art, regions, w, h)
        for n, word, _ in words:
            px, py = int(layout.spots[n][0]) - x0, int(layout.spots[n][1]) - y0
            for m, other, region in words:
                if m == n or related(n, m) or not outlines[region][py, px]:
                    continue
                padded = np.pad(visible[region], r)[py:py + 2 * r + 1, px:px + 2 * r + 1]
                share = float(padded[ring].mean())
                if share >= SHOWS_AROUND:
                    faults.append(f"word {n} ({word!r}): its spot lies on the structure of word {m} "
                                  f"({other!r}), which shows over {share:.0%} of its ring; relate them "
                                  f"(\"contains\") or give the spot room off it")
    if faults:
        raise dl.LayoutError(f"{set_name}: " + "; ".join(faults))


def spot_spacing(set_name: str) -> int:
    """How far apart the spots of one view of the set are kept, centre to centre (px)."""
    return EARLIER_SPACING if set_name in CLOSER_SPOTS else dl.SPOT_SPACING


def check_spot_depths(set_name: str, table: dict, layouts: list[dl.ViewLayout]) -> None:
    """Fails a spot that lies on the rim of its structure: a marker there seems to mark the
    structure beside it as much as its own."""
    faults = []
    for layout in layouts:
        for n, depth in sorted(layout.depth.items()):
            floor = dl.depth_floor(layout.best_depth[n])
            if depth < floor:
                faults.append(f"word {n} ({table['words'][n - 1]['word']!r}): its spot is {depth} px inside its "
                              f"structure, under {floor}: the view needs more room there")
    if faults:
        raise dl.LayoutError(f"{set_name}: " + "; ".join(faults))


def _has_room_for_checks(layout: dl.ViewLayout) -> bool:
    """Whether every word of a placed view finds a place for its check (see check_rects)."""
    try:
        check_rects([layout])
    except dl.LayoutError:
        return False
    return True


def layout_set(set_name: str, table: dict, art_texts: list[str]) -> list[dl.ViewLayout]:
    """Lays out every view of a set (see diagram_layout.layout_views) and checks that no spot
    seems to mark a word it is not related to."""
    arts = [dl.parse_art(text) for text in art_texts]
    per_view = view_words(set_name, table)
    related = relations(table)
    spacing = spot_spacing(set_name)
    layouts = dl.layout_views(list(zip(VIEWS[set_name], arts, per_view)), FONT_FILE, related,
                              _has_room_for_checks, spacing)
    if layouts[0].clashes:
        message = (f"{set_name}: {layouts[0].clashes} answer spots are closer than {spacing} px "
                   f"to another; their structures need more room in the art")
        if STRICT:
            raise dl.LayoutError(message)
        print(f"content: warning: {message}")
    check_spots_on_other_structures(set_name, layouts, arts, per_view, related)
    check_spot_depths(set_name, table, layouts)
    return layouts


# --- pictures --------------------------------------------------------------------------

def render_view(art_text: str, rect: list[int]) -> bytes:
    art = dl.parse_art(art_text)
    return dl.rsvg_png(dl.framed_svg(art, rect[2], rect[3]))


def leader_png(label: dl.Label) -> tuple[list[int], bytes]:
    """The leader line of a label, from its card to its spot, ending in a dot on the spot."""
    (ax, ay), (sx, sy) = label.anchor, label.spot
    pad = SPOT_DOT_R + LEADER_HALO + 2
    x0, y0 = int(min(ax, sx) - pad), int(min(ay, sy) - pad)
    x1, y1 = int(max(ax, sx) + pad) + 1, int(max(ay, sy) + pad) + 1
    k = LEADER_SUPERSAMPLE
    img = Image.new("RGBA", ((x1 - x0) * k, (y1 - y0) * k), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    a = ((ax - x0) * k, (ay - y0) * k)
    s = ((sx - x0) * k, (sy - y0) * k)
    white, ink = (255, 255, 255, 235), _rgba(LABEL_INK)
    draw.line([a, s], fill=white, width=round((LEADER_WIDTH + 2 * LEADER_HALO) * k))
    r = (SPOT_DOT_R + LEADER_HALO) * k
    draw.ellipse([s[0] - r, s[1] - r, s[0] + r, s[1] + r], fill=white)
    draw.line([a, s], fill=ink, width=round(LEADER_WIDTH * k))
    r = SPOT_DOT_R * k
    draw.ellipse([s[0] - r, s[1] - r, s[0] + r, s[1] + r], fill=ink)
    img = img.resize((x1 - x0, y1 - y0), Image.LANCZOS)
    buf = io.BytesIO()
    img.save(buf, "PNG", optimize=True)
    return [x0, y0, x1 - x0, y1 - y0], buf.getvalue()


def _rgba(hex_colour: str) -> tuple[int, int, int, int]:
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), 255)


# The answer marker: a dark ring between two white ones and nothing inside, so that the
# structure under it stays in sight. Its geometry in the viewBox of 100, for the contrast check.
RING_R, RING_W, HALO_W = 43, 8, 13
MARKER_SVG = f"""<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
 <circle cx="50" cy="50" r="{RING_R}" fill="none" stroke="#FFFFFF" stroke-width="{HALO_W}"/>
 <circle cx="50" cy="50" r="{RING_R}" fill="none" stroke="{{ring}}" stroke-width="{RING_W}"/>
</svg>"""


def ring_geometry() -> tuple[float, float, float]:
    """The ring's radius, width and the halo beside it on each side, in scene px."""
    k = dl.MARKER_D / 100
    return RING_R * k, RING_W * k, (HALO_W - RING_W) / 2 * k


def make_marker(task: Task, root: Path) -> None:
    d = task.params["d"]
    svg = MARKER_SVG.replace("{ring}", QUIZ_RING)
    svg = svg.replace('viewBox="0 0 100 100"', f'viewBox="0 0 100 100" width="{d}" height="{d}"')
    write_atomic(root / task.outputs[0], dl.rsvg_png(svg))


# --- scene objects ---------------------------------------------------------------------

def label_card(name: str, label: dl.Label) -> dict:
    return {
        "name": name, "rect": list(label.rect),
        "box": ui_kit.box_style("#FFFFFF", 16, LABEL_BORDER, 3),
        "text": {"value": label.text, "font": ui_kit.FONT_BOLD, "size": label.font_size,
                 "color": LABEL_INK, "align": "center", "valign": "middle"},
    }


def label_object(set_name: str, label: dl.Label, leader_rect: list[int], lit: "Lit") -> dict:
    """Word label n: its card with the word, and as children its structure lit up and its
    leader line (drawn over the light), so that all three show and hide together."""
    n = label.word
    obj = label_card(str(n), label)
    obj["children"] = [{"name": f"lit{n}", "rect": lit.rects[n], "image": lit_asset(set_name, n),
                        "tint": lit.colour},
                       {"name": f"leader{n}", "rect": leader_rect, "image": leader_asset(set_name, n)}]
    return obj


class Lit:
    """The lit structures of a set: the highlight colour, and per word its whole structure
    (a mask over its view's picture), its mask's rect (scene px) and picture, and its tap
    area's rect and hit grid."""

    def __init__(self, colour: str, masks: dict[int, np.ndarray], rects: dict[int, list[int]],
                 areas: dict[int, tuple[list[int], dict]], pngs: dict[int, bytes]):
        self.colour, self.masks, self.rects, self.areas, self.pngs = colour, masks, rects, areas, pngs


def view_name_objects(set_name: str, rect: list[int], size: int, announce: str | None) -> list[dict]:
    """"view_name1" and "view_name2": the name of each view of a two-view set. Like every
    object the controller shows and hides by activation, both open active (the controller
    finds only active objects) and its set-up keeps the one of the view on screen."""
    out = []
    for v, name in enumerate(VIEW_NAMES[set_name], start=1):
        obj = ui_kit.text(f"view_name{v}", rect, name, size, ui_kit.ON_COLOUR, bold=True)
        if announce:
            obj["announce"] = announce
        out.append(obj)
    return out


def explore_objects(set_name: str, layouts: list[dl.ViewLayout], lit: Lit) -> list[dict]:
    """"explore1" (and "explore2"): per view, the tap area of every word's structure, which
    pages to that word; the controller keeps only the group of the view on screen active."""
    out = []
    for v, layout in enumerate(layouts, start=1):
        areas = [{"name": f"area{label.word}", "rect": lit.areas[label.word][0],
                  "area": {**lit.areas[label.word][1],
                           "click": [ui_kit.binding("load_tapped_learn_word", label.word)]}}
                 for label in sorted(layout.labels, key=lambda lab: lab.word)]
        out.append({"name": f"explore{v}", "children": areas})
    return out


def overview_objects(set_name: str, layouts: list[dl.ViewLayout], leaders: dict[int, list[int]]) -> list[dict]:
    """"all_labels1" (and "all_labels2"): every label of a view with its leader line at once;
    the set-up hides them, and the labels switch shows the group of the view on screen."""
    out = []
    for v, layout in enumerate(layouts, start=1):
        cards = []
        for label in sorted(layout.labels, key=lambda lab: lab.word):
            card = label_card(f"all{label.word}", label)
            card["children"] = [{"name": f"all_leader{label.word}", "rect": leaders[label.word],
                                 "image": leader_asset(set_name, label.word)}]
            cards.append(card)
        out.append({"name": f"all_labels{v}", "children": cards})
    return out


def labels_switch() -> list[dict]:
    """"btn_labels_show" and "btn_labels_hide", same place: both call all_labels_on_off, and
    the controller keeps the one that does what a tap would do next active."""
    common = dict(color=ui_kit.PRIMARY_DARK, size=LABELS_SWITCH_SIZE)
    show = ui_kit.round_button("btn_labels_show", LABELS_SWITCH_XY, ui_kit.ICON["labels_show"],
                               [ui_kit.binding("all_labels_on_off")], spoken="Show all labels", **common)
    hide = ui_kit.round_button("btn_labels_hide", LABELS_SWITCH_XY, ui_kit.ICON["labels_hide"],
                               [ui_kit.binding("all_labels_on_off")], spoken="Hide all labels", **common)
    return [show, hide]


def centred(spot: tuple[float, float], size: int) -> list[int]:
    return [round(spot[0] - size / 2), round(spot[1] - size / 2), size, size]


def picture_object(set_name: str, layouts: list[dl.ViewLayout]) -> dict:
    first = layouts[0]
    name = "img_word" if len(layouts) > 1 else "diagram"
    return {"name": name, "rect": list(first.picture_rect),
            "image": picture_asset(set_name, first.name)}


def stage_object() -> dict:
    """The diagram's area, labels and leader lines with it: a pinch zooms what lies inside."""
    return {"name": "stage", "rect": [0, dl.AREA_TOP, ui_kit.SCREEN_W, dl.AREA_BOTTOM - dl.AREA_TOP],
            "zoom": True}


def caption_size(text: str) -> int:
    """The largest size up to CAPTION_SIZE at which the word fits the caption on one line."""
    size = CAPTION_SIZE
    while size > 40 and ImageFont.truetype(FONT_FILE, size).getlength(text) > CAPTION_RECT[2] - 40:
        size -= 4
    return size


# --- the check after a right answer ------------------------------------------------------
# Beside the spot, never on it: a right answer shows the word's label and its leader line
# ending in a dot on the spot, and the structure around the spot is the answer too. The
# check is a badge of CHECK_SIZE placed on a ring round the spot, clear of the spot's own
# marker, of every marker of the view (the other cards stay shown and tappable), of the
# word's label and leader line and of the screen's diagram area edges; of the places left, the
# one covering the least of the word's own structure wins, then the one nearest the top right.
CHECK_SIZE = 72
CHECK_GAP = 6
CHECK_DIRECTIONS = 24


def _segment_distance(p, a, b) -> float:
    (px, py), (ax, ay), (bx, by) = p, a, b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    cx, cy = ax + t * dx, ay + t * dy
    return ((px - cx) ** 2 + (py - cy) ** 2) ** 0.5


def check_clear_of(rect: list[int], spot, label: dl.Label, spots: dict[int, tuple[float, float]],
                   word: int) -> list[str]:
    """What a check badge at rect covers of what must stay in sight (empty: nothing)."""
    x, y, w, h = rect
    centre, half = (x + w / 2, y + h / 2), w / 2
    faults = []
    if x < 0 or x + w > ui_kit.SCREEN_W or y < dl.AREA_TOP or y + h > dl.AREA_BOTTOM:
        faults.append("off the diagram area")
    for n, other in spots.items():
        # the badge's circle against a marker's, as the scene puts the marker on whole pixels
        mx, my, size, _ = centred(other, dl.MARKER_D)
        if math.hypot(centre[0] - mx - size / 2, centre[1] - my - size / 2) < half + dl.MARKER_D / 2:
            faults.append("its own spot" if n == word else f"the marker of word {n}")
    if dl.rects_overlap(rect, label.rect):
        faults.append("its label")
    if _segment_distance(centre, label.anchor, label.spot) < half + LEADER_WIDTH / 2 + LEADER_HALO:
        faults.append("its leader line")
    return faults


def check_rects(layouts: list[dl.ViewLayout], masks: dict[int, np.ndarray] | None = None) -> dict[int, list[int]]:
    """Where the check of every word sits (see above). masks: each word's structure in its
    view's picture rect, to keep the badge off it where it can."""
    out = {}
    for layout in layouts:
        x0, y0 = layout.picture_rect[:2]
        for label in layout.labels:
            n, (sx, sy) = label.word, layout.spots[label.word]
            best = None
            for step in range(3):
                distance = dl.MARKER_D / 2 + CHECK_SIZE / 2 + CHECK_GAP + step * 16
                for k in range(CHECK_DIRECTIONS):
                    # from the top right (45 degrees up), round the spot
                    angle = math.radians(45 - k * 360 / CHECK_DIRECTIONS)
                    cx, cy = sx + distance * math.cos(angle), sy - distance * math.sin(angle)
                    rect = centred((cx, cy), CHECK_SIZE)
                    if check_clear_of(rect, (sx, sy), label, layout.spots, n):
                        continue
                    covered = 0.0
                    if masks is not None and n in masks:
                        mask = masks[n]
                        left, top = max(0, rect[0] - x0), max(0, rect[1] - y0)
                        covered = float(mask[top:max(top, rect[1] + CHECK_SIZE - y0),
                                             left:max(left, rect[0] + CHECK_SIZE - x0)].sum())
                    key = (round(covered / 200), step, min(k, CHECK_DIRECTIONS - k))
                    if best is None or key < best[0]:
                        best = (key, rect)
            if best is None:
                raise dl.LayoutError(f"word {n} ({label.text}): no place beside its spot for the check "
                                     f"that covers none of its spot, label and leader line or another marker")
            out[n] = best[1]
    return out


def learn_scene(set_name: str, layouts: list[dl.ViewLayout], leaders: dict[int, list[int]], lit: Lit) -> dict:
    title = ui_kit.title_bar(TITLES[set_name])
    title[1]["rect"] = list(TITLE_RECT)
    count = sum(len(layout.labels) for layout in layouts)
    counter = ui_kit.text("txt_current_word_no", COUNTER_RECT, f"1 / {count}", 40, ui_kit.ON_COLOUR, bold=True)
    counter["announce"] = ui_kit.WORD_SHOWN
    views = []
    if set_name in VIEW_NAMES:
        title[1]["rect"] = list(VIEW_TITLE_RECT)
        views = view_name_objects(set_name, VIEW_NAME_RECT, VIEW_NAME_SIZE, VIEW_SHOWN)
    objs = [ui_kit.controller(), *title, counter, *views, ui_kit.back_button(), *ui_kit.sound_switch(),
            stage_object(), picture_object(set_name, layouts), *explore_objects(set_name, layouts, lit)]
    for layout in layouts:
        for label in layout.labels:
            obj = label_object(set_name, label, leaders[label.word], lit)
            obj["children"].append(ui_kit.text(f"caption{label.word}", CAPTION_RECT, label.text,
                                               caption_size(label.text), ui_kit.INK, bold=True))
            objs.append(obj)
    objs += overview_objects(set_name, layouts, leaders)
    objs += [ui_kit.prev_button(LEARN_PREV_XY), *labels_switch(),
             ui_kit.listen_button(LEARN_LISTEN_XY, size=LISTEN_SIZE), ui_kit.next_button(LEARN_NEXT_XY)]
    objs.append(ui_kit.known_mark(KNOWN_MARK_RECT))
    return ui_kit.scene(f"learn_{set_name}", objs)


def test_scene(set_name: str, layouts: list[dl.ViewLayout], leaders: dict[int, list[int]], lit: Lit,
               checks: dict[int, list[int]]) -> dict:
    handler = ANSWER_HANDLERS[set_name]
    sound = ui_kit.sound_switch(ui_kit.QUIZ_DARK)
    x, y = sound[0]["rect"][:2]
    title = ui_kit.title_bar(TITLES[set_name], ui_kit.QUIZ)
    views = []
    if set_name in VIEW_NAMES:
        title[1]["rect"] = list(QUIZ_VIEW_TITLE_RECT)
        views = view_name_objects(set_name, QUIZ_VIEW_NAME_RECT, QUIZ_VIEW_NAME_SIZE, None)
    objs = [ui_kit.controller(), *title, *views,
            ui_kit.back_button(ui_kit.QUIZ_DARK),
            {"name": "sound_group", "rect": [x, y, ui_kit.ROUND_BUTTON, ui_kit.ROUND_BUTTON],
             "children": sound},
            picture_object(set_name, layouts)]
    labels = [label for layout in layouts for label in layout.labels]
    spots = {n: s for layout in layouts for n, s in layout.spots.items()}
    objs += [label_object(set_name, label, leaders[label.word], lit) for label in labels]
    controls = [obj["rect"] for obj in _flatten(objs) if "button" in obj]
    controls += [ui_kit.listen_button(LISTEN_XY, ui_kit.QUIZ, LISTEN_SIZE)["rect"]]
    reach = tap_reach(layouts, controls, spot_spacing(set_name))
    for n in sorted(spots):
        # Named by place among the spots shown, never by the word.
        button = ui_kit.button_field([ui_kit.binding(handler, n)], "Spot {position} of {count}")
        button["reach"] = reach[n]
        objs.append({"name": f"t{n}", "rect": centred(spots[n], dl.MARKER_D), "image": MARKER,
                     "button": button})
    for n in sorted(spots):
        objs.append(ui_kit.mark("check", f"check{n}", checks[n]))
        objs.append(ui_kit.mark("cross", f"cross{n}", centred(spots[n], MARK_SIZE)))
    objs.append(ui_kit.image("img_read", ui_kit.text_image_rect(ui_kit.SCREEN_W // 2, READ_PROMPT_TOP),
                             f"{RESOURCE_PATH}/{set_name}/read_text/1"))
    objs.append(ui_kit.listen_button(LISTEN_XY, ui_kit.QUIZ, LISTEN_SIZE))
    return ui_kit.scene(f"test_{set_name}", objs)


def _flatten(objects: list[dict]):
    for obj in objects:
        yield obj
        yield from _flatten(obj.get("children", []))


def tap_reach(layouts: list[dl.ViewLayout], controls: list[list[int]],
              spacing: int = dl.SPOT_SPACING) -> dict[int, int]:
    """The radius of every answer spot's tap area: half the distance to the nearest spot of
    its view, so that the discs of one view never overlap; no further than the nearest other
    control; at most TAP_REACH_MAX. Fails a spot whose disc would be narrower than the
    spacing of the set's spots (`spacing` across)."""
    out = {}
    for layout in layouts:
        # The centres of the markers as the scene places them, on whole pixels.
        centres = {n: (r[0] + r[2] / 2, r[1] + r[3] / 2)
                   for n, r in ((n, centred(s, dl.MARKER_D)) for n, s in layout.spots.items())}
        for n, (x, y) in centres.items():
            reach = float(TAP_REACH_MAX)
            for m, (ox, oy) in centres.items():
                if m != n:
                    reach = min(reach, math.hypot(x - ox, y - oy) / 2)
            for cx, cy, cw, ch in controls:
                reach = min(reach, math.hypot(max(cx - x, 0, x - cx - cw), max(cy - y, 0, y - cy - ch)))
            out[n] = math.floor(reach)
            if 2 * out[n] < spacing:
                raise dl.LayoutError(f"view {layout.name}: word {n}: its tap area is {2 * out[n]} px across, "
                                     f"under {spacing}")
    return out


def review_scene(set_name: str, layouts: list[dl.ViewLayout], leaders: dict[int, list[int]], lit: Lit) -> dict:
    """A review question on a word of the set: find its spot (hear or read the word) or name
    the spot shown (four written words). Labels show a word once it is answered."""
    objs = [ui_kit.controller(), *ui_kit.review_header(TITLES[set_name]), picture_object(set_name, layouts)]
    labels = [label for layout in layouts for label in layout.labels]
    spots = {n: s for layout in layouts for n, s in layout.spots.items()}
    objs += [label_object(set_name, label, leaders[label.word], lit) for label in labels]
    find = {"name": "find_group", "rect": [0, REVIEW_NAMES_TOP, ui_kit.SCREEN_W, ui_kit.SCREEN_H - REVIEW_NAMES_TOP],
            "children": [ui_kit.image("img_review_word",
                                      ui_kit.text_image_rect(ui_kit.SCREEN_W // 2, READ_PROMPT_TOP)),
                         ui_kit.round_button("btn_review_listen", LISTEN_XY, ui_kit.ICON["listen"],
                                             [ui_kit.binding("review_listen")], ui_kit.REVIEW, LISTEN_SIZE,
                                             spoken="Hear the word again")]}
    name = {"name": "name_group", "rect": [0, REVIEW_NAMES_TOP, ui_kit.SCREEN_W, ui_kit.SCREEN_H - REVIEW_NAMES_TOP],
            "children": ui_kit.name_buttons(REVIEW_NAMES_TOP, 150, 12)}
    # The spots take taps only beside the find-it controls: a name-it question hides those
    # and shows its written answers instead, with the spots disabled.
    controls = [obj["rect"] for obj in _flatten(objs + [find]) if "button" in obj]
    reach = tap_reach(layouts, controls, spot_spacing(set_name))
    for n in sorted(spots):
        button = ui_kit.button_field([ui_kit.binding("review_spot", n)], "Spot {position} of {count}")
        button["reach"] = reach[n]
        objs.append({"name": f"t{n}", "rect": centred(spots[n], dl.MARKER_D), "image": MARKER,
                     "button": button})
    # No announcement of their own: the feedback line says what was tapped.
    for n in sorted(spots):
        objs.append(ui_kit.image(f"cross{n}", centred(spots[n], MARK_SIZE), ui_kit.CROSS))
    objs += [find, name]
    return ui_kit.scene(f"review_{set_name}", objs)


def make_set(task: Task, root: Path) -> None:
    set_name = task.params["set"]
    table_path, *rest = task.inputs
    art_paths = rest[:len(VIEWS[set_name])]
    table = json.loads(Path(table_path).read_text(encoding="utf-8"))
    art_texts = [Path(p).read_text(encoding="utf-8") for p in art_paths]
    layouts = layout_set(set_name, table, art_texts)
    for view, art_text, layout in zip(VIEWS[set_name], art_texts, layouts):
        write_atomic(root / (picture_asset(set_name, view) + ".png"), render_view(art_text, layout.picture_rect))
    leaders = {}
    for layout in layouts:
        for label in layout.labels:
            rect, png = leader_png(label)
            leaders[label.word] = rect
            write_atomic(root / (leader_asset(set_name, label.word) + ".png"), png)
    lit, check_spots = light_up(set_name, table, art_texts, layouts)
    for n, png in lit.pngs.items():
        write_atomic(root / (lit_asset(set_name, n) + ".png"), png)
    test = test_scene(set_name, layouts, leaders, lit, check_rects(layouts, lit.masks))
    check_spots(test)
    scenes = (learn_wide(learn_scene(set_name, layouts, leaders, lit)), test_wide(test),
              review_wide(review_scene(set_name, layouts, leaders, lit)))
    for scene in scenes:
        write_atomic(root / "scenes" / f"{scene['scene']}.json", ui_kit.scene_text(scene).encode("utf-8"))


def light_up(set_name: str, table: dict, art_texts: list[str], layouts: list[dl.ViewLayout]):
    """Every word's whole structure in its view: its lit mask, rect and hit grid, with the
    set's highlight colour; and the checks of the quiz scene's spots against them."""
    contains = {n: list(entry.get("contains", [])) for n, entry in enumerate(table["words"], start=1)}
    per_view = view_words(set_name, table)
    views = []
    for art_text, layout, words in zip(art_texts, layouts, per_view):
        art = dl.parse_art(art_text)
        x0, y0, w, h = layout.picture_rect
        visible_by_region = dl.region_masks(art, [region for _, _, region in words], w, h)
        visible = {n: visible_by_region[region] for n, _, region in words}
        rgba = np.asarray(Image.open(io.BytesIO(render_view(art_text, layout.picture_rect))).convert("RGBA"))
        views.append((layout, dm.whole_masks(visible, contains), dm.art_on_paper(rgba)))
    # One colour for both views of a set, the best over all their structures.
    colour, _ = dm.highlight_colour([(mask, art) for _, masks, art in views for mask in masks.values()])
    whole, rects, areas, pngs = {}, {}, {}, {}
    for layout, masks, _ in views:
        x0, y0 = layout.picture_rect[:2]
        whole.update(masks)
        for n, mask in masks.items():
            box = dm.box_of(mask)
            if box is None:
                raise dm.MaskError(f"{set_name}: view {layout.name}: word {n}: its structure shows nowhere")
            rects[n] = [x0 + box[0], y0 + box[1], box[2], box[3]]
            pngs[n] = dm.mask_png(mask)
        spots = {n: (sx - x0, sy - y0) for n, (sx, sy) in layout.spots.items() if n in masks}
        for n, (rect, area) in dm.hit_grids(masks, spots=spots).items():
            areas[n] = ([x0 + rect[0], y0 + rect[1], rect[2], rect[3]], area)
    lit = Lit(colour, whole, rects, areas, pngs)

    def checks(test: dict) -> None:
        by_name = {o["name"]: o for o in test["objects"]}
        radius, width, halo = ring_geometry()
        for layout, masks, art in views:
            where = f"{set_name}: view {layout.name}"
            taps = {n: (by_name[f"t{n}"]["rect"], by_name[f"t{n}"]["button"].get("reach", 0)) for n in masks}
            origin = tuple(layout.picture_rect[:2])
            dm.check_view(where, masks, layout.spots, taps, radius + width / 2 + halo, origin)
            dm.check_rings(where, art, layout.spots, origin, QUIZ_RING, radius, width, halo)
    return lit, checks


# --- the wide layouts ------------------------------------------------------------------
# On a screen wider than tall the diagram with its labels and spots takes the screen's height
# at the left, and the title bar, the word and the controls lie beside it at the right.

DIAGRAM_SCALE = (wd.WIDE_H - 20) / (dl.AREA_BOTTOM - dl.AREA_TOP)
DIAGRAM_AT = (5, 10)
COLUMN_LEFT = 850
COLUMN_W = wd.WIDE_W - COLUMN_LEFT
COLUMN_MIDDLE = COLUMN_LEFT + COLUMN_W // 2


def _diagram_and_column(scene: dict) -> None:
    """The header over the right column; every object given no place of its own lies in the
    diagram's block at the left, as the diagram's area moved and scaled; the two read as
    columns."""
    wd.header(scene, COLUMN_LEFT, COLUMN_W)
    wd.rest(scene, (0, dl.AREA_TOP), *DIAGRAM_AT, DIAGRAM_SCALE)
    # The diagram's spots are read first, then the word and the controls beside it.
    wd.columns(scene, COLUMN_LEFT)


def _column(obj: dict, y: float) -> dict:
    """An object of the controls, moved into the right column at height y."""
    x = obj["rect"][0]
    return wd.put(obj, COLUMN_LEFT + x - (ui_kit.SCREEN_W - COLUMN_W) // 2, y)


def learn_wide(scene: dict) -> dict:
    _diagram_and_column(scene)
    for obj in wd.walk(scene["objects"]):
        if obj["name"].startswith("caption") and obj["name"][len("caption"):].isdigit():
            wd.put_rect(obj, [COLUMN_MIDDLE - CAPTION_RECT[2] // 2, 300, CAPTION_RECT[2], CAPTION_RECT[3]])
    wd.put(wd.named(scene, "btn_listen"), COLUMN_MIDDLE - LISTEN_SIZE // 2, 520)
    wd.put(wd.named(scene, "btn_prev"), COLUMN_LEFT + 80, 780)
    wd.put(wd.named(scene, "btn_next"), wd.WIDE_W - 80 - 150, 780)
    for name in ("btn_labels_show", "btn_labels_hide"):
        wd.put(wd.named(scene, name), COLUMN_MIDDLE - LABELS_SWITCH_SIZE // 2, 792)
    return wd.finish(scene)


def test_wide(scene: dict) -> dict:
    _diagram_and_column(scene)
    _column(wd.named(scene, "img_read"), 330)
    wd.put(wd.named(scene, "btn_listen"), COLUMN_MIDDLE - LISTEN_SIZE // 2, 560)
    return wd.finish(scene)


def review_wide(scene: dict) -> dict:
    """The answers of both kinds of question in the right column: each group moved there
    whole, the listen button under the word."""
    _diagram_and_column(scene)
    for name in ("find_group", "name_group"):
        _column(wd.named(scene, name), 330 - (READ_PROMPT_TOP - REVIEW_NAMES_TOP))
    wd.put(wd.named(scene, "btn_review_listen"), COLUMN_MIDDLE - LISTEN_SIZE // 2, 560)
    return wd.finish(scene)
