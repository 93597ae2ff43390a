"""The incremental, parallel task runner behind the content build.

A task makes one or more files of the content root from its inputs. Each task has a key:
a hash of what it does (its kind and parameters), the files it reads and the source of the
module that does the work. The build keeps the key of every output in a manifest; a task
whose outputs exist with the key it would give now is skipped, all others run in a process
pool. Outputs are written atomically (a temporary file renamed over the old one), so an
interrupted build never leaves a half-written asset behind a valid key.
"""

from __future__ import annotations

import ast
import hashlib
import importlib
import json
import multiprocessing
import os
import sys
import time
from collections.abc import Iterable
from dataclasses import dataclass, field
from pathlib import Path

import stages

TOOLS_DIR = Path(__file__).resolve().parent
REPO = TOOLS_DIR.parent.parent

# Raised to regenerate everything when the cache layout itself changes.
CACHE_FORMAT = 1

# The index of the content root, written beside what it lists: every file of the root, as
# the names of each folder's files ("" is the root itself). The app finds its assets through
# it (it never probes the disk for a name's extensions) and reads it at every launch, so it
# holds nothing else and no name twice.
INDEX = "files.json"
INDEX_FORMAT = 2


@dataclass
class Task:
    """One unit of work: `kind` is "module:function", called as function(task, root).

    `outputs` are paths relative to the content root; `inputs` are absolute paths of the
    files the work reads; `params` are JSON-serialisable values the work depends on.
    """

    kind: str
    outputs: list[str]
    inputs: list[str] = field(default_factory=list)
    params: dict = field(default_factory=dict)

    def label(self) -> str:
        return f"{self.kind} -> {', '.join(self.outputs[:2])}{' ...' if len(self.outputs) > 2 else ''}"


class Hasher:
    """Hashes files once per build, by path."""

    def __init__(self) -> None:
        self._memo: dict[str, str] = {}
        self._imports_memo: dict[str, set[str]] = {}

    def file(self, path: str) -> str:
        digest = self._memo.get(path)
        if digest is None:
            try:
                digest = hashlib.sha256(Path(path).read_bytes()).hexdigest()
            except FileNotFoundError:
                digest = "missing"
            self._memo[path] = digest
        return digest

    def module(self, kind: str) -> str:
        """The hash of the task's module and of every module of this folder it imports,
        directly or not: a change in any of them changes what the task makes."""
        module_name = kind.split(":", 1)[0]
        names = sorted(self._local_imports(module_name, set()))
        return hashlib.sha256("".join(self.file(self._path(n)) for n in names).encode()).hexdigest()

    @staticmethod
    def _path(module_name: str) -> str:
        return str(stages.module_file(module_name, TOOLS_DIR))

    def _local_imports(self, module_name: str, seen: set[str]) -> set[str]:
        if module_name in seen or not Path(self._path(module_name)).is_file():
            return seen
        seen.add(module_name)
        imports = self._imports_memo.get(module_name)
        if imports is None:
            tree = ast.parse(Path(self._path(module_name)).read_text(encoding="utf-8"))
            imports = set()
            for node in ast.walk(tree):
                if isinstance(node, ast.Import):
                    imports.update(alias.name for alias in node.names)
                elif isinstance(node, ast.ImportFrom) and node.module and node.level == 0:
                    imports.add(node.module)
            self._imports_memo[module_name] = imports
        for name in imports:
            self._local_imports(name, seen)
        return seen

    def task_key(self, task: Task) -> str:
        h = hashlib.sha256()
        h.update(f"{CACHE_FORMAT}\0{task.kind}\0".encode())
        h.update(json.dumps(task.params, sort_keys=True, ensure_ascii=False).encode())
        h.update(b"\0" + self.module(task.kind).encode())
        for path in task.inputs:
            h.update(f"\0{_portable(path)}\0{self.file(path)}".encode())
        return h.hexdigest()


def _portable(path: str) -> str:
    """An input's name in a task's key: relative to the checkout when it lies inside it, so that
    a cache made in one clone (a fresh root's, another folder's) serves a clone elsewhere."""
    try:
        return Path(path).resolve().relative_to(REPO).as_posix()
    except ValueError:
        return str(path)


def write_atomic(path: Path, data: bytes) -> None:
    """Writes data to path through a temporary file in the same folder."""
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(f".{path.name}.{os.getpid()}.tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


def _run(job: tuple[Task, str, str]) -> tuple[Task, str, str | None]:
    task, root, key = job
    try:
        module_name, func_name = task.kind.split(":", 1)
        func = getattr(importlib.import_module(module_name), func_name)
        func(task, Path(root))
        missing = [o for o in task.outputs if not (Path(root) / o).is_file()]
        if missing:
            return task, key, f"did not write {', '.join(missing)}"
        return task, key, None
    except Exception as exc:  # reported with the task that failed, then the build fails
        return task, key, f"{type(exc).__name__}: {exc}"


def run_tasks(tasks: list[Task], root: Path, cache_dir: Path, jobs: int, verbose: bool,
              keep: Iterable[str] = ()) -> int:
    """Runs the tasks whose outputs are out of date; removes files no task makes, but those
    in `keep` (made by a later stage of the build, which looks after them).

    Returns the process exit status: 0 when every task succeeded.
    """
    started = time.monotonic()
    root.mkdir(parents=True, exist_ok=True)
    cache_dir.mkdir(parents=True, exist_ok=True)
    manifest_path = cache_dir / "manifest.json"
    try:
        manifest = json.loads(manifest_path.read_text())
    except (FileNotFoundError, json.JSONDecodeError):
        manifest = {}

    owners: dict[str, str] = {}
    for task in tasks:
        for out in task.outputs:
            if out == INDEX:
                print(f"content: {task.kind} writes {INDEX}, which is the root's index", file=sys.stderr)
                return 1
            if out in owners:
                print(f"content: two tasks write {out}: {owners[out]} and {task.kind}", file=sys.stderr)
                return 1
            owners[out] = task.kind

    hasher = Hasher()
    keys = {id(task): hasher.task_key(task) for task in tasks}
    stale = [
        task for task in tasks
        if any(manifest.get(o) != keys[id(task)] or not (root / o).is_file() for o in task.outputs)
    ]

    failures = 0
    if stale:
        # Forget the keys of what is about to be rewritten, so a crash mid-build reruns it.
        for task in stale:
            for out in task.outputs:
                manifest.pop(out, None)
        jobs_list = [(task, str(root), keys[id(task)]) for task in stale]
        if jobs > 1 and len(stale) > 1:
            with multiprocessing.get_context("fork").Pool(jobs) as pool:
                results = pool.imap_unordered(_run, jobs_list, chunksize=1)
                failures = _collect(results, manifest, verbose)
        else:
            failures = _collect(map(_run, jobs_list), manifest, verbose)

    removed = _remove_unowned(root, set(owners) | set(keep) | {INDEX}, verbose)
    for out in list(manifest):
        if out not in owners:
            del manifest[out]
    write_atomic(manifest_path, json.dumps(manifest, indent=0, sort_keys=True).encode())
    write_index(root, [o for o in owners if (root / o).is_file()])

    elapsed = time.monotonic() - started
    print(f"content: {len(tasks)} tasks, {len(stale)} rebuilt, {removed} stale files removed, "
          f"{failures} failed, {elapsed:.1f} s")
    return 1 if failures else 0


def write_index(root: Path, files: list[str]) -> None:
    """Writes the root's index of these files (paths relative to the root, "/"-separated)."""
    folders: dict[str, list[str]] = {}
    for rel in sorted(set(files)):
        folder, _, name = rel.rpartition("/")
        folders.setdefault(folder, []).append(name)
    index = {"format": INDEX_FORMAT, "folders": folders}
    write_atomic(root / INDEX, json.dumps(index, separators=(",", ":"), sort_keys=True).encode())


def read_index(root: Path) -> list[str]:
    """The files the root's index lists."""
    index = json.loads((root / INDEX).read_text(encoding="utf-8"))
    return [f"{folder}/{name}" if folder else name
            for folder, names in index["folders"].items() for name in names]


def _collect(results, manifest: dict, verbose: bool) -> int:
    failures = 0
    for task, key, error in results:
        if error:
            failures += 1
            print(f"content: FAILED {task.label()}: {error}", file=sys.stderr)
            continue
        if verbose:
            print(f"content: made {task.label()}")
        for out in task.outputs:
            manifest[out] = key
    return failures


def _remove_unowned(root: Path, owned: set[str], verbose: bool) -> int:
    removed = 0
    for dirpath, dirnames, filenames in os.walk(root, topdown=False):
        for name in filenames:
            rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
            if rel not in owned:
                if verbose:
                    print(f"content: removed {rel}, which no task makes")
                os.remove(os.path.join(dirpath, name))
                removed += 1
        if dirpath != str(root) and not os.listdir(dirpath):
            os.rmdir(dirpath)
    return removed
