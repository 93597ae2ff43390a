"""Every PNG picture of the content root shipped at its drawn size and palette-quantised.

Runs after the content tasks. Each picture the tasks wrote (the full-quality render) is kept
in the cache; the root gets it scaled down to the largest size the scenes draw it at
(drawn_sizes.py; Lanczos on premultiplied alpha, never enlarged), then quantised by
pngquant to the fewest colours that keep its result within the quality floor (no dithering: the art is
flat colour and smooth fades, where 45 dB shows no banding). A picture that no palette keeps
within the floor is shipped in full colour. Either way its pixels are then deflated again
by advpng (7-Zip's deflate), which takes about 7 % off pngquant's output, losslessly.

A picture that an object draws much smaller than the others do gets a copy of its own for
that object, fitted to its size there (small_copies.py).

The quality measure is the PSNR of the premultiplied RGBA pixels over the picture's drawn
area (the pixels of the full-quality render at drawn size that are not fully transparent),
so that a transparent margin cannot lift the figure. check_shipped_pictures.py measures the shipped
root against the same floor.
"""

from __future__ import annotations

import hashlib
import io
import json
import math
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
from PIL import Image

import drawn_sizes
import small_copies
from pipeline import write_atomic

PSNR_FLOOR_DB = 45.0
CODE = Path(__file__).resolve()


def full_quality_at(full: Image.Image, size: tuple[int, int]) -> Image.Image:
    """The full-quality render scaled to `size`, RGBA."""
    rgba = full.convert("RGBA")
    if rgba.size == size:
        return rgba
    return rgba.convert("RGBa").resize(size, Image.LANCZOS).convert("RGBA")


def premultiplied(image: Image.Image) -> np.ndarray:
    a = np.asarray(image.convert("RGBA"), dtype=np.float64)
    a[..., :3] *= a[..., 3:] / 255.0
    return a


class Reference:
    """The full-quality render at drawn size, as shipped pictures are measured against it."""

    def __init__(self, image: Image.Image):
        self.size = image.size
        self.pixels = premultiplied(image)
        self.area = self.pixels[..., 3] > 0
        if not self.area.any():
            self.area[...] = True

    def psnr(self, shipped: Image.Image) -> float:
        """PSNR in dB of `shipped` over the reference's drawn area."""
        if shipped.size != self.size:
            return 0.0
        diff = premultiplied(shipped)
        diff -= self.pixels
        diff *= diff
        mse = float(diff.sum(axis=-1)[self.area].sum()) / (4 * int(self.area.sum()))
        return math.inf if mse == 0 else 10.0 * math.log10(255.0 ** 2 / mse)


def psnr(shipped: Image.Image, reference: Image.Image) -> float:
    """PSNR in dB of `shipped` against `reference` over the reference's drawn area."""
    return Reference(reference).psnr(shipped)


def png_bytes(image: Image.Image, compress_level: int = 9) -> bytes:
    out = io.BytesIO()
    image.save(out, format="PNG", compress_level=compress_level)
    return out.getvalue()


# The build fits pictures side by side, one a process: pngquant's own threads would only
# contend with the others for the cores.
ONE_THREAD = {**os.environ, "OMP_NUM_THREADS": "1"}


def quantised(png: bytes, palette: list[str]) -> bytes | None:
    done = subprocess.run(["pngquant", "--speed", "3", "--strip", "--nofs", *palette, "-"],
                          input=png, capture_output=True, check=False, env=ONE_THREAD)
    return done.stdout if done.returncode == 0 and done.stdout else None


def recompressed(png: bytes) -> bytes:
    """The same PNG with its pixels deflated harder (advpng keeps the smaller of the two)."""
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "picture.png"
        path.write_bytes(png)
        subprocess.run(["advpng", "--recompress", "--shrink-normal", "--quiet", str(path)],
                       check=True, capture_output=True)
        return path.read_bytes()


# pngquant's own quality targets (0-100), tried from QUALITY_START: down while the result keeps
# the floor and gets smaller, up until one keeps it. A lower target gives fewer colours.
QUALITIES = (70, 75, 80, 85, 90, 95)
QUALITY_START = 90


def smallest_within_floor(reference: Image.Image) -> tuple[bytes, float, int]:
    """The shipped bytes, their PSNR and their number of colours (0: full colour)."""
    measure = Reference(reference)
    source = png_bytes(reference, compress_level=1)   # only pngquant reads it
    tried: dict[str, tuple[bytes, float, int] | None] = {}

    def attempt(palette: str) -> tuple[bytes, float, int] | None:
        if palette not in tried:
            data = quantised(source, [palette])
            tried[palette] = None
            if data is not None:
                shipped = Image.open(io.BytesIO(data))
                quality = measure.psnr(shipped)
                if quality >= PSNR_FLOOR_DB:
                    tried[palette] = (data, quality, len(shipped.getpalette() or []) // 3)
        return tried[palette]

    at = QUALITIES.index(QUALITY_START)
    best = attempt(f"--quality=0-{QUALITIES[at]}")
    if best:
        for q in reversed(QUALITIES[:at]):
            lower = attempt(f"--quality=0-{q}")
            if not lower or len(lower[0]) >= len(best[0]):
                break
            best = lower
    else:
        # All 256 colours as the last palette, then full colour.
        for palette in [f"--quality=0-{q}" for q in QUALITIES[at + 1:]] + ["256"]:
            best = attempt(palette)
            if best:
                break
    if best is None:
        return recompressed(png_bytes(reference)), math.inf, 0
    data, quality, colours = best
    return recompressed(data), quality, colours


def digest(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def fit_one(job: tuple[str, str, str, list]) -> tuple[str, dict | None, str | None]:
    rel, root, full_path, rects = job
    try:
        full = Image.open(full_path)
        full.load()
        size = drawn_sizes.fitted_size(full.size, [tuple(r) for r in rects])
        reference = full_quality_at(full, size)
        data, quality, colours = smallest_within_floor(reference)
        write_atomic(Path(root) / rel, data)
        return rel, {"shipped": digest(data), "size": list(size), "psnr": quality,
                     "colours": colours}, None
    except Exception as exc:  # reported with the picture, then the build fails
        return rel, None, f"{type(exc).__name__}: {exc}"


def fit_pictures(root: Path, cache: Path, jobs: int) -> int:
    """Fits every PNG of the root; 0 when all went well."""
    full_dir = cache / "full"
    manifest_path = cache / "fitted.json"
    try:
        manifest = json.loads(manifest_path.read_text())
    except (FileNotFoundError, json.JSONDecodeError):
        manifest = {}
    code = digest(CODE.read_bytes() + Path(drawn_sizes.__file__).read_bytes()
                  + Path(small_copies.__file__).read_bytes())

    for rel in sorted(p.relative_to(root).as_posix() for p in root.rglob("*.png")):
        entry, full_path = manifest.get(rel), full_dir / rel
        if small_copies.is_copy(rel):
            continue
        if not (entry and entry.get("shipped") == digest((root / rel).read_bytes()) and full_path.is_file()):
            # A new render from the tasks: it is the full-quality picture.
            full_path.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(root / rel, full_path)
            manifest.pop(rel, None)
    small_copies.ship_small_copies(root, cache, full_dir)

    sizes = drawn_sizes.DrawnSizes(root)
    pictures = sorted(p.relative_to(root).as_posix() for p in root.rglob("*.png"))
    jobs_list, kept, undrawn = [], {}, []
    for rel in pictures:
        entry, full_path = manifest.get(rel), full_dir / rel
        if entry and entry.get("shipped") != digest((root / rel).read_bytes()):
            entry = None
        rects = sizes.rects(rel)
        if not rects:
            undrawn.append(rel)
        key = digest(json.dumps([code, PSNR_FLOOR_DB, digest(full_path.read_bytes()), rects]).encode())
        if entry and entry.get("key") == key:
            kept[rel] = entry
            continue
        jobs_list.append((rel, str(root), str(full_path), rects, key))

    failures = 0
    if jobs_list:
        work = [j[:4] for j in jobs_list]
        keys = {j[0]: j[4] for j in jobs_list}
        if jobs > 1 and len(work) > 1:
            with multiprocessing.get_context("fork").Pool(jobs) as pool:
                results = list(pool.imap_unordered(fit_one, work, chunksize=4))
        else:
            results = [fit_one(j) for j in work]
        for rel, entry, error in results:
            if error:
                failures += 1
                print(f"content: FAILED fitting {rel}: {error}", file=sys.stderr)
                continue
            entry["key"] = keys[rel]
            kept[rel] = entry

    for stale in [p for p in full_dir.rglob("*.png") if p.relative_to(full_dir).as_posix() not in kept]:
        stale.unlink()
    write_atomic(manifest_path, json.dumps(kept, indent=0, sort_keys=True).encode())
    worst = min(kept.items(), key=lambda kv: kv[1]["psnr"], default=None)
    print(f"content: {len(pictures)} pictures at drawn size, {len(jobs_list)} fitted"
          + (f", worst {worst[1]['psnr']:.1f} dB ({worst[0]})" if worst else ""))
    for rel in undrawn:
        print(f"content: note: no scene draws {rel}; shipped at the size it was made")
    return 1 if failures else 0
