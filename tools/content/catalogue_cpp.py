#!/usr/bin/python3
"""Writes the C++ catalogue from content/catalogue.json into the build tree.

    /usr/bin/python3 tools/content/catalogue_cpp.py --catalogue content/catalogue.json --out DIR

DIR receives state/catalogue_names.h (the sizes, and the scene names and test types the
code compares, as constants), state/count_fields.inc (the count fields of GlobalValues),
state/catalogue_data.cpp (the counts, sets, splits, scene contract) and
controller/scene_bindings.h and .cpp (the objects the controller binds when its scene
opens, and the body-system buttons of the set menus). A file is rewritten only when its
text changes, so an unchanged catalogue recompiles nothing. A catalogue that lacks a fact
stops the build with the file and the field at fault.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from catalogue import Catalogue, CatalogueError, load  # noqa: E402

HEADER = "// Generated from {file} by tools/content/catalogue_cpp.py; edit the catalogue, not this file.\n"


def q(text: str) -> str:
    """A C++ string literal."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def names_header(cat: Catalogue) -> str:
    two_view = sum(1 for s in cat.sets if s.views)
    lines = ["#pragma once", "// The sizes of the catalogue and the names the code compares, as constants: a",
             "// misspelt name does not compile.", "", "#include <cstddef>", "", "namespace bw {", "",
             f"inline constexpr std::size_t catalogue_set_count = {len(cat.sets)};",
             f"inline constexpr std::size_t catalogue_two_view_set_count = {two_view};",
             "// The root of the picture assets.",
             f"inline constexpr char catalogue_resource_path[] = {q(cat.resource_path)};", "",
             "// The scenes; a scene of a diagram set is its prefix and the set name.", "namespace scene {"]
    for kind in cat.scenes:
        if kind.per_set:
            lines.append(f"inline constexpr char {kind.id}_prefix[] = {q(kind.prefix)};")
        else:
            lines.append(f"inline constexpr char {kind.id}[] = {q(kind.name)};")
    lines += ["}  // namespace scene", "", "// The test types a user chooses between.", "namespace test_type {"]
    lines += [f"inline constexpr char {t}[] = {q(t)};" for t in cat.test_types]
    lines += ["}  // namespace test_type", "", "}  // namespace bw", ""]
    return "\n".join(lines)


def count_fields(cat: Catalogue) -> str:
    return "".join(f"static std::int32_t {s.count_field};\n" for s in cat.sets)


def string_array(name: str, values: list[str]) -> list[str]:
    if not values:
        return [f"constexpr std::array<std::string_view, 0> {name}{{}};"]
    return [f"constexpr std::array<std::string_view, {len(values)}> {name} = {{"] + \
        [f"    {q(v)}," for v in values] + ["};"]


def data_source(cat: Catalogue) -> str:
    lines = ['#include "state/catalogue.h"', '#include "state/global_values.h"', "", "namespace bw {", ""]
    lines += [f"std::int32_t GlobalValues::{s.count_field} = {s.count};" for s in cat.sets]
    lines.append("")
    lines.append("const std::array<SetInfo, catalogue_set_count> catalogue_sets = {{")
    for s in cat.sets:
        kind = "SetKind::picture" if not s.is_diagram else (
            "SetKind::two_view_diagram" if s.views else "SetKind::diagram")
        lines.append(f"    {{{q(s.name)}, {kind}, &GlobalValues::{s.count_field}, {q(s.answer_operation)}}},")
    lines += ["}};", ""]
    lines.append("const std::array<ViewSplit, catalogue_two_view_set_count> view_splits = {{")
    for s in cat.sets:
        if s.views:
            lines.append(f"    {{{q(s.name)}, {s.count}, {s.split}, {q(s.views[0].suffix)}, {q(s.views[1].suffix)},")
            logs = "true" if cat.answer_operations[s.answer_operation] else "false"
            lines.append(f"     {q(s.answer_operation)}, {logs}}},")
    lines += ["}};", "", "namespace {", ""]
    for i, kind in enumerate(cat.scenes):
        for key in ("required", "optional", "two_view", "components"):
            values = getattr(kind, key)
            if key != "components":
                values = cat.expand(values)  # "{word}" stays, to be spelled out per set
            lines += string_array(f"scene{i}_{key}", list(values))
    roles = sorted(cat.object_roles.items())
    lines.append("")
    lines.append(f"constexpr std::array<ObjectRole, {len(roles)}> roles = {{{{")
    lines += [f"    {{{q(k)}, {q(v)}}}," for k, v in roles]
    lines += ["}};", ""]
    lines.append(f"constexpr std::array<SceneContract, {len(cat.scenes)}> contracts = {{{{")
    for i, kind in enumerate(cat.scenes):
        lines.append(f"    {{{q(kind.name)}, {'true' if kind.per_set else 'false'}, scene{i}_required, "
                     f"scene{i}_optional, scene{i}_two_view, scene{i}_components}},")
    lines += ["}};", "", "}  // namespace", "",
              "std::span<const SceneContract> scene_contracts() { return contracts; }", "",
              "std::span<const ObjectRole> object_roles() { return roles; }", "",
              "std::vector<std::string> scene_names() {", "  return {"]
    lines += [f"      {q(n)}," for n in cat.scene_names()]
    lines += ["  };", "}", "", "}  // namespace bw", ""]
    return "\n".join(lines)


def bound_names(cat: Catalogue) -> list[str]:
    return cat.expand(cat.bound_objects)


def bindings_header(cat: Catalogue) -> str:
    names = bound_names(cat)
    missing = [b for b, _ in cat.menu_buttons if b not in names]
    if missing:
        raise CatalogueError(f"{cat.file}: field \"bound_objects\": the menu button {missing[0]!r} is not bound")
    lines = ["#pragma once", "// The objects the controller finds once, when its scene opens, and the body-system",
             "// buttons of the set menus with the set each opens.", "", "#include <array>",
             "#include <string_view>", "", '#include "platform/handles.h"', "", "namespace bw {", "",
             "namespace platform {", "class Ui;", "}", "", "struct SceneBindings {"]
    lines += [f"  platform::ObjectRef {n};" for n in names]
    lines += ["", "  // Finds every object above by its own name; one not found stays empty.",
              "  void bind_objects_by_name(const platform::Ui &ui);", "};", "",
              "struct MenuButton {", "  platform::ObjectRef SceneBindings::*button;", "  std::string_view set;",
              "  std::string_view object;  // the button's object name", "};", "",
              f"inline constexpr std::array<MenuButton, {len(cat.menu_buttons)}> menu_buttons = {{{{"]
    lines += [f"    {{&SceneBindings::{b}, {q(s)}, {q(b)}}}," for b, s in cat.menu_buttons]
    lines += ["}};", "", "}  // namespace bw", ""]
    return "\n".join(lines)


def bindings_source(cat: Catalogue) -> str:
    lines = ['#include "controller/scene_bindings.h"', "", '#include "platform/ui.h"', "", "namespace bw {", "",
             "void SceneBindings::bind_objects_by_name(const platform::Ui &ui) {"]
    lines += [f"  {n} = ui.find_object({q(n)});" for n in bound_names(cat)]
    lines += ["}", "", "}  // namespace bw", ""]
    return "\n".join(lines)


def outputs(cat: Catalogue) -> dict[str, str]:
    head = HEADER.format(file="content/catalogue.json")
    return {
        "state/catalogue_names.h": head + names_header(cat),
        "state/count_fields.inc": head + count_fields(cat),
        "state/catalogue_data.cpp": head + data_source(cat),
        "controller/scene_bindings.h": head + bindings_header(cat),
        "controller/scene_bindings.cpp": head + bindings_source(cat),
    }


def write_if_changed(path: Path, text: str) -> None:
    if path.is_file() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(f".{path.name}.tmp")
    tmp.write_text(text, encoding="utf-8")
    tmp.replace(path)


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(description="Generate the C++ catalogue.")
    parser.add_argument("--catalogue", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args(argv)
    try:
        cat = load(args.catalogue)
        files = outputs(cat)
    except CatalogueError as exc:
        print(f"catalogue: {exc}", file=sys.stderr)
        return 1
    for name, text in files.items():
        write_if_changed(args.out / name, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
