"""The muscles diagram: the front and back figures of the vendored body figure with named
muscle regions, in our flat palette."""

from __future__ import annotations

import json

from art_svg import HAIR, MUSCLE, MUSCLE_LIGHT, REPO, SKIN, alpha_mask, document, group, path, tight_view_box

SOURCE = REPO / "content" / "art" / "third_party" / "body-highlighter" / "male_body.json"
NOTE = ("Body figure and muscle regions from npm react-native-body-highlighter 3.2.0 (MIT, "
        "content/art/third_party/body-highlighter), recoloured; see content/CREDITS.md")

# (region id, view, vendored region, which of its paths: "all" or "largest" per side)
REGIONS = [
    ("pectorals", "front", "chest", "all"),
    ("biceps", "front", "biceps", "all"),
    ("abdominals", "front", "abs", "all"),
    ("obliques", "front", "obliques", "all"),
    ("quadriceps", "front", "quadriceps", "all"),
    ("tibialis_anterior", "front", "tibialis", "all"),
    ("deltoid", "back", "deltoids", "all"),
    ("trapezius", "back", "trapezius", "all"),
    ("triceps", "back", "triceps", "all"),
    ("latissimus_dorsi", "back", "upper-back", "largest"),
    ("erector_spinae", "back", "lower-back", "largest"),
    ("gluteus_maximus", "back", "gluteal", "all"),
    ("hamstrings", "back", "hamstring", "all"),
    ("gastrocnemius", "back", "calves", "largest2"),
]

# Vendored regions drawn as part of another word's muscle: on the back, the strips up the
# neck are the upper part of the trapezius.
PART_OF = {("back", "neck"): "trapezius"}

# Vendored regions that are not muscles: drawn as skin (or hair).
SKIN_REGIONS = {"head", "hands", "feet", "knees", "ankles"}
VIEW_NAMES = {"front": "muscles_front", "back": "muscles_back"}


def _area(d: str, view_box: str) -> int:
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view_box}"><path d="{d}"/></svg>'
    return int(alpha_mask(svg, 362).sum())


def _pick(paths: list[str], how: str, view_box: str) -> tuple[list[str], list[str]]:
    """Splits a side's paths into (the word's, the rest) by the rule `how`."""
    if how == "all":
        return paths, []
    keep = 2 if how == "largest2" else 1
    order = sorted(range(len(paths)), key=lambda i: -_area(paths[i], view_box))
    chosen = set(order[:keep])
    return [p for i, p in enumerate(paths) if i in chosen], [p for i, p in enumerate(paths) if i not in chosen]


def build() -> dict[str, str]:
    data = json.loads(SOURCE.read_text(encoding="utf-8"))
    views = {}
    for side in ("front", "back"):
        vb = data["viewBox"][side]
        items = [path(data["outline"][side], SKIN, 3)]
        region_rules = {r[2]: r for r in REGIONS if r[1] == side}
        words_svg = []
        extra: dict[str, list[str]] = {}
        for region in data[side]:
            owner = PART_OF.get((side, region["slug"]))
            if owner:
                extra[owner] = [p for part in ("common", "left", "right") for p in region["path"].get(part, [])]
        for region in data[side]:
            slug = region["slug"]
            if (side, slug) in PART_OF:
                continue
            all_paths = [p for part in ("common", "left", "right") for p in region["path"].get(part, [])]
            if slug == "hair":
                items.append(group(None, [path(d, HAIR, 2) for d in all_paths]))
                continue
            if slug in SKIN_REGIONS:
                items.append(group(None, [path(d, SKIN, 2) for d in all_paths]))
                continue
            rule = region_rules.get(slug)
            if rule is None:
                items.append(group(None, [path(d, MUSCLE_LIGHT, 2) for d in all_paths]))
                continue
            mine, rest = [], []
            for part in ("common", "left", "right"):
                m, r = _pick(region["path"].get(part, []), rule[3], vb)
                mine += m
                rest += r
            if rest:
                items.append(group(None, [path(d, MUSCLE_LIGHT, 2) for d in rest]))
            mine += extra.get(slug, [])
            words_svg.append(group(rule[0], [path(d, MUSCLE, 2.5) for d in mine]))
        x0 = float(vb.split()[0])
        view_box = tight_view_box(items + words_svg, search=(x0 - 100, -100, 924, 1700))
        views[VIEW_NAMES[side]] = document(view_box, items + words_svg, NOTE)
    return views
