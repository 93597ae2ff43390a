#!/usr/bin/python3
"""The glue between the app's WebAssembly and its page, made from the C++ declarations, so
that a call between the two is declared once:

- each call the app makes to the page, declared in src/frontend_web/page.h as
  `bw_page_<name>(...)`, is handed to the page's `bodywordsPage.<camelName>` (library.js);
- each call the page makes to the app, defined in src/frontend_web/web_app.cpp as
  `EMSCRIPTEN_KEEPALIVE ... bw_<name>(...)`, is offered to the page as
  `module.app.<camelName>` (app_calls.js), with its texts passed in and out as strings.

    tools/web/page_glue.py --page-calls page.h --app-calls web_app.cpp --out DIR
"""

from __future__ import annotations

import argparse
import re
import sys
from dataclasses import dataclass
from pathlib import Path

# The C++ types a call may take or give, as the page sees them.
NUMBER_TYPES = {"float", "double", "int", "std::int32_t", "bool"}
UNSIGNED_TYPES = {"std::uint32_t", "unsigned"}
TEXT_TYPES = {"const char*"}
RESULT_TYPES = NUMBER_TYPES | TEXT_TYPES | {"void"}


class GlueError(Exception):
    """A declaration the glue cannot pass: names the file and the call."""


@dataclass(frozen=True)
class Param:
    type: str
    name: str


@dataclass(frozen=True)
class Call:
    result: str
    name: str
    params: tuple[Param, ...]

    def js_name(self, prefix: str) -> str:
        parts = self.name[len(prefix):].split("_")
        return parts[0] + "".join(p.capitalize() for p in parts[1:])


def without_comments(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", " ", text)


def normal_type(text: str) -> str:
    text = re.sub(r"\s+", " ", text.strip())
    return re.sub(r"\s*\*", "*", text)


def parse_params(text: str, where: str) -> tuple[Param, ...]:
    text = text.strip()
    if text in ("", "void"):
        return ()
    params = []
    for piece in text.split(","):
        match = re.fullmatch(r"\s*(?P<type>[\w:\s]+?\s*\**)\s*(?P<name>\w+)\s*", piece)
        if not match:
            raise GlueError(f"{where}: cannot read the parameter \"{piece.strip()}\"")
        kind = normal_type(match["type"])
        if kind not in NUMBER_TYPES | UNSIGNED_TYPES | TEXT_TYPES:
            raise GlueError(f"{where}: the parameter \"{match['name']}\" is a {kind}; the page "
                            f"passes only numbers and texts")
        params.append(Param(kind, match["name"]))
    return tuple(params)


def read_calls(text: str, pattern: str, file: str) -> list[Call]:
    calls = []
    for match in re.finditer(pattern, without_comments(text), flags=re.S):
        result = normal_type(match["result"])
        where = f"{file}: {match['name']}"
        if result not in RESULT_TYPES:
            raise GlueError(f"{where}: it gives a {result}; the page takes only numbers, texts "
                            f"or nothing")
        calls.append(Call(result, match["name"], parse_params(match["params"], where)))
    names = [c.name for c in calls]
    if len(set(names)) != len(names):
        raise GlueError(f"{file}: a call is declared twice")
    return calls


def page_calls(text: str, file: str = "page.h") -> list[Call]:
    """The calls the app makes to the page: every bw_page_ function declared."""
    calls = read_calls(
        text, r"(?P<result>(?:const\s+)?[\w:]+\s*\**)\s*(?P<name>bw_page_\w+)\s*\((?P<params>[^)]*)\)\s*;",
        file)
    if not calls:
        raise GlueError(f"{file}: no bw_page_ call is declared")
    return calls


def app_calls(text: str, file: str = "web_app.cpp") -> list[Call]:
    """The calls the page makes to the app: every function the app keeps for it."""
    calls = read_calls(
        text,
        r"EMSCRIPTEN_KEEPALIVE\s+(?P<result>(?:const\s+)?[\w:]+\s*\**)\s*(?P<name>bw_\w+)\s*\((?P<params>[^)]*)\)",
        file)
    if not calls:
        raise GlueError(f"{file}: no EMSCRIPTEN_KEEPALIVE call is defined")
    return calls


HEADER = "// Made by tools/web/page_glue.py from {source}; not to be edited.\n"


def library_js(calls: list[Call], source: str = "src/frontend_web/page.h") -> str:
    """Emscripten's JavaScript library: each call handed to the page's object."""
    out = [HEADER.format(source=source), "mergeInto(LibraryManager.library, {\n"]
    for call in calls:
        names = ", ".join(p.name for p in call.params)
        args = []
        for p in call.params:
            if p.type in TEXT_TYPES:
                args.append(f"UTF8ToString({p.name})")
            elif p.type in UNSIGNED_TYPES:
                args.append(f"{p.name} >>> 0")
            else:
                args.append(p.name)
        body = f"globalThis.bodywordsPage.{call.js_name('bw_page_')}({', '.join(args)})"
        if call.result != "void":
            body = "return " + body
        out.append(f"  {call.name}: function ({names}) {{\n    {body};\n  }},\n")
    out.append("});\n")
    return "".join(out)


def app_calls_js(calls: list[Call], source: str = "src/frontend_web/web_app.cpp") -> str:
    """Code run inside the module once it is made: module.app, the app's calls for the page,
    each text copied into the module's memory for the call and freed after it."""
    out = [HEADER.format(source=source), "Module['app'] = {\n"]
    for call in calls:
        names = ", ".join(p.name for p in call.params)
        texts = [p.name for p in call.params if p.type in TEXT_TYPES]
        args = ", ".join(f"{p.name}_" if p.type in TEXT_TYPES else p.name for p in call.params)
        invoke = f"_{call.name}({args})"
        if call.result in TEXT_TYPES:
            invoke = f"UTF8ToString({invoke})"
        lines = [f"  {call.js_name('bw_')}({names}) {{\n"]
        if texts:
            for t in texts:
                lines.append(f"    const {t}_ = allocateUTF8(String({t}));\n")
            lines.append("    try {\n")
            lines.append(f"      {'return ' if call.result != 'void' else ''}{invoke};\n")
            lines.append("    } finally {\n")
            for t in reversed(texts):
                lines.append(f"      _free({t}_);\n")
            lines.append("    }\n")
        else:
            lines.append(f"    {'return ' if call.result != 'void' else ''}{invoke};\n")
        lines.append("  },\n")
        out.extend(lines)
    out.append("};\n")
    return "".join(out)


def write_if_changed(path: Path, text: str) -> None:
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--page-calls", type=Path, required=True)
    parser.add_argument("--app-calls", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    args = parser.parse_args()
    try:
        to_page = page_calls(args.page_calls.read_text(encoding="utf-8"), str(args.page_calls))
        to_app = app_calls(args.app_calls.read_text(encoding="utf-8"), str(args.app_calls))
    except GlueError as error:
        print(f"page glue: {error}", file=sys.stderr)
        return 1
    args.out.mkdir(parents=True, exist_ok=True)
    write_if_changed(args.out / "library.js", library_js(to_page))
    write_if_changed(args.out / "app_calls.js", app_calls_js(to_app))
    return 0


if __name__ == "__main__":
    sys.exit(main())
