"""The catalogue of the app, content/catalogue.json: its sets, scenes and scene objects.

The one reader of the file for every tool: the C++ generator (catalogue_cpp.py) and the
content build read it through `load`, which refuses a catalogue that lacks a fact or
contradicts itself, naming the file and the field. `CATALOGUE` is the repository's own,
loaded when first used.
"""

from __future__ import annotations

import json
import re
from dataclasses import dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
CATALOGUE_FILE = REPO / "content" / "catalogue.json"

CARDS = 4  # answer positions of a picture quiz turn
NAME = re.compile(r"[a-z][a-z0-9]*\Z")
OBJECT = re.compile(r"[a-z0-9_{}@]+\Z")
KINDS = ("picture", "diagram")
PLACEHOLDERS = ("{card}", "{word}")


class CatalogueError(ValueError):
    """A fault of the catalogue file, with the file and the field in its message."""


@dataclass(frozen=True)
class View:
    suffix: str       # appended to resource_path + "/" + set, e.g. "/images/muscles_front"
    first: int        # its first word number
    last: int         # its last word number
    label: str        # what the screens call it ("Front")

    @property
    def name(self) -> str:
        """The view's picture name, the last piece of its suffix ("muscles_front")."""
        return self.suffix.rsplit("/", 1)[-1]


@dataclass(frozen=True)
class WordSet:
    name: str
    count: int
    kind: str                          # "picture" or "diagram"
    answer_operation: str = ""         # diagram sets: what its target markers call
    views: tuple[View, ...] = ()       # two-view diagram sets only
    label: str = ""                    # diagram sets: its title, on its menu tile and scenes
    menu_icon: str = ""                # diagram sets: the material symbol of its menu tile

    @property
    def is_diagram(self) -> bool:
        return self.kind == "diagram"

    @property
    def split(self) -> int | None:
        """The last word of the first view of a two-view set, or None."""
        return self.views[0].last if self.views else None

    @property
    def count_field(self) -> str:
        return f"{self.name}_count"


@dataclass(frozen=True)
class SceneKind:
    name: str                          # "start", or a pattern: "learn_{set}"
    id: str                            # the name of its constant in the code
    required: tuple[str, ...] = ()
    optional: tuple[str, ...] = ()
    two_view: tuple[str, ...] = ()
    components: tuple[str, ...] = ()

    @property
    def per_set(self) -> bool:
        return "{set}" in self.name

    @property
    def prefix(self) -> str:
        """The name before "{set}": "learn_" for "learn_{set}"."""
        return self.name.split("{set}", 1)[0]


@dataclass
class Catalogue:
    file: str
    resource_path: str
    test_types: tuple[str, ...]
    answer_operations: dict[str, bool]           # name -> logs "sb " + word on a tap
    sets: tuple[WordSet, ...]
    menu_buttons: tuple[tuple[str, str], ...]    # (object, set)
    scenes: tuple[SceneKind, ...]
    sound_switch: tuple[str, ...]
    bound_objects: tuple[str, ...] = field(default_factory=tuple)
    object_roles: dict[str, str] = field(default_factory=dict)   # object -> what a fault calls it

    def set(self, name: str) -> WordSet:
        for s in self.sets:
            if s.name == name:
                return s
        raise KeyError(name)

    @property
    def picture_sets(self) -> tuple[str, ...]:
        return tuple(s.name for s in self.sets if not s.is_diagram)

    @property
    def diagram_sets(self) -> tuple[str, ...]:
        return tuple(s.name for s in self.sets if s.is_diagram)

    @property
    def word_counts(self) -> dict[str, int]:
        return {s.name: s.count for s in self.sets}

    def menu_tiles(self) -> list[tuple[str, WordSet, bool]]:
        """The tiles of the set menus, one per diagram set in catalogue order: (its button,
        the set, whether the controller wires the button, as it does a "menu_buttons" one)."""
        wired = {set_name: button for button, set_name in self.menu_buttons}
        return [(wired.get(s.name, f"btn_{s.name}"), s, s.name in wired) for s in self.sets if s.is_diagram]

    def scene_names(self) -> list[str]:
        """Every scene the app can move to: the fixed ones, then each diagram set's own."""
        names = [k.name for k in self.scenes if not k.per_set]
        for s in self.sets:
            if s.is_diagram:
                names += [k.prefix + s.name for k in self.scenes if k.per_set]
        return names

    def expand(self, objects: tuple[str, ...], count: int | None = None) -> list[str]:
        """Object names with "@menu_buttons", "{card}" and, given a word count, "{word}"
        spelled out."""
        out = []
        for name in objects:
            if name == "@menu_buttons":
                out += [button for button, _ in self.menu_buttons]
            elif "{card}" in name:
                out += [name.replace("{card}", str(i)) for i in range(1, CARDS + 1)]
            elif "{word}" in name and count is not None:
                out += [name.replace("{word}", str(n)) for n in range(1, count + 1)]
            else:
                out.append(name)
        return out


def _fail(file: str, where: str, why: str) -> CatalogueError:
    return CatalogueError(f"{file}: field \"{where}\": {why}")


def _get(obj: dict, key: str, kind: type, file: str, where: str, required: bool = True):
    if key not in obj:
        if required:
            raise _fail(file, f"{where}.{key}" if where else key, "missing")
        return None
    value = obj[key]
    if kind is int and (isinstance(value, bool) or not isinstance(value, int)):
        raise _fail(file, f"{where}.{key}" if where else key, f"expected a whole number, got {value!r}")
    if not isinstance(value, kind):
        raise _fail(file, f"{where}.{key}" if where else key,
                    f"expected {'a list' if kind is list else 'a ' + kind.__name__}, got {value!r}")
    return value


def _views(raw: list, count: int, file: str, where: str) -> tuple[View, ...]:
    if len(raw) != 2:
        raise _fail(file, where, f"a set shown over several pictures has two views, not {len(raw)}")
    first = raw[0] if isinstance(raw[0], dict) else {}
    second = raw[1] if isinstance(raw[1], dict) else {}
    suffixes = [_get(v, "suffix", str, file, f"{where}[{i}]") for i, v in enumerate((first, second))]
    for i, suffix in enumerate(suffixes):
        if not suffix.startswith("/") or "{" in suffix:
            raise _fail(file, f"{where}[{i}].suffix", f"expected a path piece starting with \"/\", got {suffix!r}")
    if suffixes[0] == suffixes[1]:
        raise _fail(file, f"{where}[1].suffix", "the two views share one picture")
    split = _get(first, "last_word", int, file, f"{where}[0]")
    if not 1 <= split < count:
        raise _fail(file, f"{where}[0].last_word", f"{split} leaves no word on one view of {count}")
    if "last_word" in second and second["last_word"] != count:
        raise _fail(file, f"{where}[1].last_word", f"the second view ends at the set's last word, {count}")
    labels = [_get(v, "label", str, file, f"{where}[{i}]") for i, v in enumerate((first, second))]
    for i, label in enumerate(labels):
        if not label.strip():
            raise _fail(file, f"{where}[{i}].label", "expected the name the screens show, got an empty text")
    if labels[0] == labels[1]:
        raise _fail(file, f"{where}[1].label", "the two views share one name")
    return View(suffixes[0], 1, split, labels[0]), View(suffixes[1], split + 1, count, labels[1])


def _word_set(raw, index: int, operations: dict[str, bool], file: str) -> WordSet:
    where = f"sets[{index}]"
    if not isinstance(raw, dict):
        raise _fail(file, where, f"expected an object, got {raw!r}")
    name = _get(raw, "name", str, file, where)
    if not NAME.match(name):
        raise _fail(file, f"{where}.name", f"expected lower-case letters and digits, got {name!r}")
    where = f"sets[{index}] ({name})"
    count = _get(raw, "count", int, file, where)
    if count < 1:
        raise _fail(file, f"{where}.count", f"a set has at least one word, got {count}")
    kind = _get(raw, "kind", str, file, where)
    if kind not in KINDS:
        raise _fail(file, f"{where}.kind", f"expected one of {', '.join(KINDS)}, got {kind!r}")
    if kind == "picture":
        for key in ("answer_operation", "views", "label", "menu_icon"):
            if key in raw:
                raise _fail(file, f"{where}.{key}", "a picture set has none")
        return WordSet(name, count, kind)
    operation = _get(raw, "answer_operation", str, file, where)
    if operation not in operations:
        raise _fail(file, f"{where}.answer_operation", f"{operation!r} is not one of \"answer_operations\"")
    raw_views = _get(raw, "views", list, file, where, required=False)
    views = _views(raw_views, count, file, f"{where}.views") if raw_views is not None else ()
    label = _get(raw, "label", str, file, where)
    if not label.strip():
        raise _fail(file, f"{where}.label", "a diagram set has a title")
    icon = _get(raw, "menu_icon", str, file, where)
    if not re.match(r"[a-z0-9-]+\Z", icon):
        raise _fail(file, f"{where}.menu_icon", f"expected the name of a material symbol, got {icon!r}")
    return WordSet(name, count, kind, operation, views, label, icon)


def _strings(raw: dict, key: str, file: str, where: str, pattern=OBJECT) -> tuple[str, ...]:
    values = _get(raw, key, list, file, where, required=False) or []
    for i, value in enumerate(values):
        if not isinstance(value, str) or not pattern.match(value):
            raise _fail(file, f"{where}.{key}[{i}]" if where else f"{key}[{i}]", f"not a name: {value!r}")
    return tuple(values)


def _scene(raw, index: int, file: str) -> SceneKind:
    where = f"scenes[{index}]"
    if not isinstance(raw, dict):
        raise _fail(file, where, f"expected an object, got {raw!r}")
    name = _get(raw, "name", str, file, where)
    ident = _get(raw, "id", str, file, where)
    if not re.match(r"[a-z][a-z0-9_]*(\{set\})?\Z", name) or not re.match(r"[a-z][a-z0-9_]*\Z", ident):
        raise _fail(file, where, f"a scene name and id are lower case with underscores: {name!r}, {ident!r}")
    kind = SceneKind(name, ident, _strings(raw, "required", file, where), _strings(raw, "optional", file, where),
                     _strings(raw, "two_view", file, where), _strings(raw, "components", file, where))
    for key in ("required", "optional", "two_view"):
        for obj in getattr(kind, key):
            if "{word}" in obj and not kind.per_set:
                raise _fail(file, f"{where}.{key}", f"{obj!r}: only a scene of a set has word objects")
    return kind


def parse(data, file: str) -> Catalogue:
    """The catalogue of a parsed JSON document; `file` names it in every fault."""
    if not isinstance(data, dict):
        raise _fail(file, "", "expected an object")
    resource_path = _get(data, "resource_path", str, file, "")
    test_types = _strings(data, "test_types", file, "", NAME)
    if not test_types:
        raise _fail(file, "test_types", "missing")
    operations = {}
    for i, op in enumerate(_get(data, "answer_operations", list, file, "")):
        where = f"answer_operations[{i}]"
        if not isinstance(op, dict):
            raise _fail(file, where, f"expected an object, got {op!r}")
        operations[_get(op, "name", str, file, where)] = _get(op, "logs_answer_taps", bool, file, where)
    raw_sets = _get(data, "sets", list, file, "")
    if not raw_sets:
        raise _fail(file, "sets", "no sets")
    sets = tuple(_word_set(raw, i, operations, file) for i, raw in enumerate(raw_sets))
    names = [s.name for s in sets]
    for i, name in enumerate(names):
        if name in names[:i]:
            raise _fail(file, f"sets[{i}].name", f"{name!r} is listed twice")
    buttons = []
    for i, b in enumerate(_get(data, "menu_buttons", list, file, "")):
        where = f"menu_buttons[{i}]"
        if not isinstance(b, dict):
            raise _fail(file, where, f"expected an object, got {b!r}")
        obj, set_name = _get(b, "object", str, file, where), _get(b, "set", str, file, where)
        if set_name not in names or not sets[names.index(set_name)].is_diagram:
            raise _fail(file, f"{where}.set", f"{set_name!r} is not a diagram set of \"sets\"")
        if set_name in [s for _, s in buttons]:
            raise _fail(file, f"{where}.set", f"{set_name!r} has a button already")
        buttons.append((obj, set_name))
    scenes = tuple(_scene(raw, i, file) for i, raw in enumerate(_get(data, "scenes", list, file, "")))
    ids = [k.id for k in scenes]
    for i, ident in enumerate(ids):
        if ident in ids[:i]:
            raise _fail(file, f"scenes[{i}].id", f"{ident!r} is listed twice")
    roles = _get(data, "object_roles", dict, file, "", required=False) or {}
    for obj, role in roles.items():
        if not isinstance(role, str) or not OBJECT.match(obj):
            raise _fail(file, f"object_roles.{obj}", f"expected a text, got {role!r}")
    catalogue = Catalogue(file, resource_path, test_types, operations, sets, tuple(buttons), scenes,
                          _strings(data, "sound_switch", file, ""), _strings(data, "bound_objects", file, ""),
                          roles)
    scene_names = catalogue.scene_names()
    for i, name in enumerate(scene_names):
        if name in scene_names[:i]:
            raise _fail(file, "scenes", f"two scenes are named {name!r}")
    for i, obj in enumerate(catalogue.bound_objects):
        if "{word}" in obj:
            raise _fail(file, f"bound_objects[{i}]", f"{obj!r}: word objects are found at each use")
    return catalogue


def load(path: Path | str = CATALOGUE_FILE) -> Catalogue:
    path = Path(path)
    try:
        text = path.read_text(encoding="utf-8")
    except OSError as exc:
        raise CatalogueError(f"{path}: cannot be read: {exc.strerror}")
    try:
        data = json.loads(text)
    except json.JSONDecodeError as exc:
        raise CatalogueError(f"{path}: not valid JSON: {exc}")
    return parse(data, str(path))


_loaded: Catalogue | None = None


def __getattr__(name: str):
    """`CATALOGUE`, the repository's own catalogue, read when first asked for."""
    global _loaded
    if name != "CATALOGUE":
        raise AttributeError(name)
    if _loaded is None:
        _loaded = load()
    return _loaded
