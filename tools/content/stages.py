"""The content tools, grouped by the stage of the content they work on, a folder each.

    words/   the word tables, checked and copied into the content root
    art/     pictures, body figures, diagram art, text images, the fixed assets, banners
    speech/  the word sounds and the recogniser that hears them
    scenes/  the scene files: the screens and the diagram scenes with their layout
    checks/  checks of a built content root and review sheets

Every module keeps a name of its own across the folders, so a tool imports another by its
name alone once the folders are on the module path: a script calls on_path() first.
"""

from __future__ import annotations

import sys
from pathlib import Path

TOOLS_DIR = Path(__file__).resolve().parent
STAGES = ("words", "art", "speech", "scenes", "checks")


def folders() -> list[Path]:
    return [TOOLS_DIR / stage for stage in STAGES]


def on_path() -> None:
    """Puts every stage folder, and this one, on the module path."""
    for folder in [TOOLS_DIR, *folders()][::-1]:
        if str(folder) not in sys.path:
            sys.path.insert(0, str(folder))


def module_file(name: str, tools: Path = TOOLS_DIR) -> Path:
    """The source file of the module `name` of the tools in `tools`: in that folder itself
    (dotted names below it) or in one of its stage folders."""
    relative = name.replace(".", "/") + ".py"
    for folder in (tools, *(tools / stage for stage in STAGES)):
        if (folder / relative).is_file():
            return folder / relative
    return tools / relative
