#!/usr/bin/python3
"""clang-tidy over every source of ours, skipping the sources a recorded run already passed.

    /usr/bin/python3 tools/tidy.py build/asan [--write-record] [--jobs N]

clang-tidy takes about 640 processor-seconds over the whole tree, most of it re-reading the
same unchanged sources. What it finds in a source depends only on that source, everything it
includes, the compile command, the checks (.clang-tidy) and clang-tidy itself; so each source
is keyed by a hash of all of these (every included file by its bytes, taken from the build's
own dependency lists), and tidy_record.json beside this file keeps the keys of the sources that
passed. A source whose key is recorded passed with exactly these inputs and is not read again;
every other source is checked, and one finding fails the run. After a run that passed,
--write-record writes the keys of every source into the record, to be committed with the
change: the record only saves time, so a stale one costs a longer run and never a finding.

The build folder must be built (its compile_commands.json and ninja's dependency lists).
"""

from __future__ import annotations

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
RECORD = Path(__file__).resolve().parent / "tidy_record.json"
TIDY = "clang-tidy-14"
OURS = ("src/", "tests/", "bench/", "fuzz/")


def ninja_deps(build: Path) -> dict[str, list[str]]:
    """Every object's dependencies as ninja recorded them while building: output -> paths."""
    text = subprocess.run(["ninja", "-C", str(build), "-t", "deps"], check=True,
                          capture_output=True, text=True).stdout
    deps: dict[str, list[str]] = {}
    current: list[str] | None = None
    for line in text.splitlines():
        if not line.strip():
            current = None
        elif not line.startswith(" "):
            current = deps.setdefault(line.split(":", 1)[0], [])
        elif current is not None:
            current.append(line.strip())
    return deps


class Keys:
    """Hashes each file once, and a source with everything that decides what tidy says of it."""

    def __init__(self, build: Path) -> None:
        self.build = build
        self.files: dict[str, str] = {}
        version = subprocess.run([TIDY, "--version"], check=True, capture_output=True,
                                 text=True).stdout
        self.base = hashlib.sha256((version + (REPO / ".clang-tidy").read_text()).encode())

    def file(self, path: Path) -> str:
        name = str(path)
        if name not in self.files:
            try:
                self.files[name] = hashlib.sha256(path.read_bytes()).hexdigest()
            except OSError:
                self.files[name] = "missing"
        return self.files[name]

    def portable(self, text: str) -> str:
        """The text with this checkout's and build's folders named the same in every clone."""
        return text.replace(str(self.build.resolve()), "<build>").replace(str(REPO), "<repo>")

    def source(self, entry: dict, deps: list[str]) -> str:
        h = self.base.copy()
        command = entry.get("command") or " ".join(entry.get("arguments", []))
        h.update(self.portable(command).encode())
        directory = Path(entry["directory"])
        for dep in sorted(set(deps) | {entry["file"]}):
            path = (directory / dep).resolve()
            h.update(f"\0{self.portable(str(path))}\0{self.file(path)}".encode())
        return h.hexdigest()


def output_of(entry: dict) -> str:
    """The object a compile command writes (its -o), as ninja names it."""
    if entry.get("output"):
        return entry["output"]
    words = entry.get("arguments") or shlex.split(entry.get("command", ""))
    for i, word in enumerate(words[:-1]):
        if word == "-o":
            return words[i + 1]
    return ""


def sources(build: Path) -> list[dict]:
    """The compile commands of our own sources, one per file."""
    entries = json.loads((build / "compile_commands.json").read_text())
    seen, ours = set(), []
    for entry in entries:
        path = Path(entry["directory"], entry["file"]).resolve()
        rel = path.relative_to(REPO).as_posix() if path.is_relative_to(REPO) else ""
        if rel.startswith(OURS) and rel not in seen:
            seen.add(rel)
            ours.append({**entry, "rel": rel})
    return sorted(ours, key=lambda e: e["rel"])


def tidy(build: Path, entry: dict) -> tuple[str, int, str]:
    result = subprocess.run([TIDY, "-p", str(build), "--quiet", entry["file"]],
                            capture_output=True, text=True, cwd=entry["directory"])
    # clang-tidy counts the warnings it suppressed in other people's headers on stderr.
    noise = re.compile(r"^\d+ warnings? (and \d+ errors? )?generated\.$")
    said = "\n".join(line for line in (result.stdout + result.stderr).splitlines()
                     if line.strip() and not noise.match(line))
    return entry["rel"], result.returncode, said


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", type=Path)
    parser.add_argument("--write-record", action="store_true")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()

    build = args.build.resolve()
    deps = ninja_deps(build)
    keys = Keys(build)
    entries = sources(build)
    if not entries:
        print(f"tidy: {build}/compile_commands.json lists none of our sources", file=sys.stderr)
        return 1
    key_of = {}
    for entry in entries:
        output = output_of(entry)
        if output not in deps:
            print(f"tidy: the build has not compiled {entry['rel']} yet (build it first)",
                  file=sys.stderr)
            return 1
        key_of[entry["rel"]] = keys.source(entry, deps[output])

    try:
        record = json.loads(RECORD.read_text())
    except (OSError, json.JSONDecodeError):
        record = {}
    todo = [e for e in entries if record.get(e["rel"]) != key_of[e["rel"]]]
    print(f"tidy: {len(entries)} sources, {len(entries) - len(todo)} passed with these "
          f"inputs before, {len(todo)} to check")

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for rel, code, said in pool.map(lambda e: tidy(build, e), todo):
            if code != 0 or said:
                failed.append(rel)
                print(f"== {rel}\n{said}")
    if failed:
        print(f"tidy: findings in {len(failed)} of {len(todo)} sources checked", file=sys.stderr)
        return 1
    if args.write_record:
        RECORD.write_text(json.dumps(key_of, indent=0, sort_keys=True) + "\n")
        print(f"tidy: {RECORD.relative_to(REPO)} written: commit it with the change")
    elif todo:
        print("tidy: passed; `tools/tidy.py build/asan --write-record` records it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
