"""SVG to PNG through librsvg's rsvg-convert, which draws every SVG feature our art uses."""

from __future__ import annotations

import subprocess
from pathlib import Path

from pipeline import write_atomic


def svg_to_png(svg: str, out: Path, width: int, height: int | None = None) -> None:
    """Renders SVG text to a PNG of the given size (height None: keep the aspect)."""
    cmd = ["rsvg-convert", "--format=png", f"--width={width}"]
    if height is not None:
        cmd += [f"--height={height}", "--keep-aspect-ratio"]
    result = subprocess.run(cmd, input=svg.encode("utf-8"), capture_output=True, check=False)
    if result.returncode != 0 or not result.stdout:
        raise RuntimeError(f"rsvg-convert failed for {out.name}: {result.stderr.decode(errors='replace').strip()}")
    write_atomic(out, result.stdout)


def strip_svg_root(svg: str) -> tuple[str, str]:
    """Splits a stand-alone SVG into its viewBox and its inner markup."""
    start = svg.index("<svg")
    head_end = svg.index(">", start)
    head = svg[start:head_end]
    view_box = head.split('viewBox="', 1)[1].split('"', 1)[0]
    inner = svg[head_end + 1:svg.rindex("</svg>")]
    return view_box, inner
