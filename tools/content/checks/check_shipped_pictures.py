#!/usr/bin/python3
"""Checks that the pictures of a built content root are shipped at their drawn size and look
the same as the full-quality render.

    /usr/bin/python3 tools/content/checks/check_shipped_pictures.py build/dev/content build/dev/content-cache

For every PNG of the root: the root's index (files.json) lists it, a scene draws it, it is no
larger than the largest size the scenes draw it at (drawn_sizes.py), and its PSNR against the
full-quality render (kept in the cache by the build) scaled to the same size is at least the
floor, and inside the render's smooth gradients it shows no band over the limit
(fit_pictures.py). No object draws a picture much smaller than it is shipped (small_copies.py).
Prints
the worst picture, one line per fault, and exits 1 if there is any.
"""

from __future__ import annotations

import math
import sys
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import drawn_sizes  # noqa: E402
import pipeline  # noqa: E402
import small_copies  # noqa: E402
from fit_pictures import BAND_LIMIT, PSNR_FLOOR_DB, banding, full_quality_at, psnr  # noqa: E402


def check_root(root: Path, cache: Path) -> tuple[list[str], tuple[float, str] | None]:
    """The faults, and the worst PSNR with its picture."""
    sizes = drawn_sizes.DrawnSizes(root)
    faults: list[str] = []
    worst: tuple[float, str] | None = None
    pictures = sorted(p.relative_to(root).as_posix() for p in root.rglob("*.png"))
    if not pictures:
        return [f"{root}: no pictures"], None
    index = set(pipeline.read_index(root)) if (root / pipeline.INDEX).is_file() else None
    for rel in pictures:
        if index is not None and rel not in index:
            # The app finds a picture only through the index.
            faults.append(f"{rel}: {pipeline.INDEX} does not list it")
        full_path = cache / "full" / rel
        if not full_path.is_file():
            faults.append(f"{rel}: no full-quality render in {cache / 'full'} (not built by build.py?)")
            continue
        shipped = Image.open(root / rel)
        shipped.load()
        full = Image.open(full_path)
        full.load()
        if not sizes.rects(rel):
            faults.append(f"{rel}: no scene draws it, so nothing of the app shows it: ship it no more")
        drawn = drawn_sizes.fitted_size(full.size, sizes.rects(rel))
        if shipped.width > drawn[0] or shipped.height > drawn[1]:
            faults.append(f"{rel}: {shipped.width}x{shipped.height}, larger than drawn ({drawn[0]}x{drawn[1]})")
        reference = full_quality_at(full, shipped.size)
        quality = psnr(shipped, reference)
        if worst is None or quality < worst[0]:
            worst = (quality, rel)
        if quality < PSNR_FLOOR_DB:
            faults.append(f"{rel}: PSNR {quality:.1f} dB against the full-quality render, "
                          f"below the floor of {PSNR_FLOOR_DB:g} dB")
        bands = banding(shipped, reference)
        if bands > BAND_LIMIT:
            faults.append(f"{rel}: bands in its smooth shading, {bands:.1f} levels off the full-quality render "
                          f"(5 x 5 px mean), over the limit of {BAND_LIMIT:g}")
    for name, obj, picture, here, shipped in small_copies.drawn_much_smaller(
            sizes.scenes, small_copies.full_sizes(cache / "full")):
        faults.append(f"scenes/{name}.json: object {obj.get('name')!r} draws {picture} at {here[0]}x{here[1]}, "
                      f"much smaller than it is shipped ({shipped[0]}x{shipped[1]}): it needs a small copy")
    return faults, worst


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    root, cache = Path(argv[1]), Path(argv[2])
    faults, worst = check_root(root, cache)
    for fault in faults:
        print(f"picture: {fault}")
    if worst:
        shown = "lossless" if math.isinf(worst[0]) else f"{worst[0]:.1f} dB"
        print(f"pictures: worst {shown} ({worst[1]}), floor {PSNR_FLOOR_DB:g} dB; {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
