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
so that a transparent margin cannot lift the figure. A PSNR floor alone lets a smooth shading
(an organ's, the fade where a figure's view cuts the body) break into flat bands: 40
colours can keep 45 dB while each band steps ten levels from the next. So a second measure
looks only inside the render's smooth gradients: the picture and the render are laid on the
white of a card, averaged over 5 x 5 px (so that dithering, which a viewer does not see, counts
for nothing) and compared; a band edge shows as about half its step. BAND_LIMIT keeps every
step to about three levels of 255. check_shipped_pictures.py measures the shipped root against
the same floor and limit.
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
BAND_LIMIT = 1.6          # levels of 255, averaged over 5 x 5 px, inside smooth gradients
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


# Smooth gradients: where the render's luminance changes by under SMOOTH_STEP levels a pixel
# all over a 15 x 15 window (no edge of a shape near), and does change (not a flat fill), away
# from the transparent ground.
SMOOTH_STEP = 1.5
_LUMA = np.array([0.299, 0.587, 0.114])


def _box(a: np.ndarray, k: int) -> np.ndarray:
    """The mean over a k x k window (k odd) at every pixel, edges repeated."""
    c = np.pad(a, k // 2, mode="edge").cumsum(0).cumsum(1)
    c = np.pad(c, ((1, 0), (1, 0)))
    return (c[k:, k:] - c[:-k, k:] - c[k:, :-k] + c[:-k, :-k]) / (k * k)


def _window_max(a: np.ndarray, k: int) -> np.ndarray:
    p = np.pad(a, k // 2, mode="edge")
    return np.lib.stride_tricks.sliding_window_view(p, (k, k)).max(axis=(-1, -2))


def _on_card(image: Image.Image) -> tuple[np.ndarray, np.ndarray]:
    a = np.asarray(image.convert("RGBA"), dtype=np.float64)
    alpha = a[..., 3:] / 255.0
    return (a[..., :3] * alpha + 255.0 * (1.0 - alpha)) @ _LUMA, a[..., 3]


def smooth_area(reference: Image.Image) -> np.ndarray:
    """The pixels inside the smooth gradients of a render (see SMOOTH_STEP)."""
    luma, alpha = _on_card(reference)
    gy, gx = np.gradient(luma)
    step = np.hypot(gx, gy)
    ground = _window_max((alpha == 0).astype(np.uint8), 7).astype(bool)
    return (_window_max(step, 15) < SMOOTH_STEP) & (_box(step, 15) > 0.02) & ~ground


def banding(shipped: Image.Image, reference: Image.Image, area: np.ndarray | None = None) -> float:
    """How far `shipped` strays from `reference` inside the reference's smooth gradients, in
    levels of 255 averaged over 5 x 5 px: about half the step of its worst band."""
    if shipped.size != reference.size:
        return math.inf
    area = smooth_area(reference) if area is None else area
    if not area.any():
        return 0.0
    ours, theirs = _on_card(shipped)[0], _on_card(reference)[0]
    return float(np.abs(_box(ours, 5) - _box(theirs, 5))[area].max())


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


def quantised(png: bytes, palette: list[str], dither: bool = False) -> bytes | None:
    done = subprocess.run(["pngquant", "--speed", "3", "--strip", *([] if dither else ["--nofs"]), *palette, "-"],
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
    """The shipped bytes, their PSNR and their number of colours (0: full colour): the smallest
    palette that keeps the PSNR floor and the band limit."""
    measure = Reference(reference)
    area = smooth_area(reference)
    source = png_bytes(reference, compress_level=1)   # only pngquant reads it
    tried: dict[str, tuple[bytes, float, int] | None] = {}

    def attempt(palette: str, dither: bool = False) -> tuple[bytes, float, int] | None:
        key = palette + (" dithered" if dither else "")
        if key not in tried:
            data = quantised(source, [palette], dither)
            tried[key] = None
            if data is not None:
                shipped = Image.open(io.BytesIO(data))
                quality = measure.psnr(shipped)
                if quality >= PSNR_FLOOR_DB and banding(shipped, reference, area) <= BAND_LIMIT:
                    tried[key] = (data, quality, len(shipped.getpalette() or []) // 3)
        return tried[key]

    at = QUALITIES.index(QUALITY_START)
    best = attempt(f"--quality=0-{QUALITIES[at]}")
    if best:
        for q in reversed(QUALITIES[:at]):
            lower = attempt(f"--quality=0-{q}")
            if not lower or len(lower[0]) >= len(best[0]):
                break
            best = lower
    else:
        # All 256 colours as the last palettes, flat then dithered, then full colour.
        for palette, dither in [(f"--quality=0-{q}", False) for q in QUALITIES[at + 1:]] + [("256", False),
                                                                                            ("256", True)]:
            best = attempt(palette, dither)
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
        key = digest(json.dumps([code, PSNR_FLOOR_DB, BAND_LIMIT, digest(full_path.read_bytes()), rects]).encode())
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
