"""Every PNG picture of the content root shipped at its drawn size and palette-quantised.

Runs after the content tasks. Each picture the tasks wrote (the full-quality render) is kept
in the cache; the root gets it scaled down to the largest size the scenes draw it at
(drawn_sizes.py; Lanczos on premultiplied alpha, never enlarged), then quantised by
pngquant to the fewest colours that keep its result within the quality floor (no dithering: the art is
flat colour and smooth fades, where 45 dB shows no banding). A picture that no palette keeps
within the floor is shipped in full colour.

The quality measure is the PSNR of the premultiplied RGBA pixels over the picture's drawn
area (the pixels of the full-quality render at drawn size that are not fully transparent),
so that a transparent margin cannot lift the figure. check_pictures.py measures the shipped
root against the same floor.
"""

from __future__ import annotations

import hashlib
import io
import json
import math
import multiprocessing
import shutil
import subprocess
import sys
from pathlib import Path

import numpy as np
from PIL import Image

import drawn_sizes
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
    alpha = a[..., 3:] / 255.0
    return np.concatenate([a[..., :3] * alpha, a[..., 3:]], axis=-1)


def psnr(shipped: Image.Image, reference: Image.Image) -> float:
    """PSNR in dB of `shipped` against `reference` over the reference's drawn area."""
    if shipped.size != reference.size:
        return 0.0
    ref = premultiplied(reference)
    got = premultiplied(shipped)
    area = ref[..., 3] > 0
    if not area.any():
        area = np.ones(area.shape, dtype=bool)
    mse = float(((got - ref) ** 2)[area].mean())
    return math.inf if mse == 0 else 10.0 * math.log10(255.0 ** 2 / mse)


def png_bytes(image: Image.Image) -> bytes:
    out = io.BytesIO()
    image.save(out, format="PNG", compress_level=9)
    return out.getvalue()


def quantised(png: bytes, palette: list[str]) -> bytes | None:
    done = subprocess.run(["pngquant", "--speed", "3", "--strip", "--nofs", *palette, "-"],
                          input=png, capture_output=True, check=False)
    return done.stdout if done.returncode == 0 and done.stdout else None


def smallest_within_floor(reference: Image.Image) -> tuple[bytes, float, int]:
    """The shipped bytes, their PSNR and their number of colours (0: full colour)."""
    full = png_bytes(reference)
    # pngquant picks the fewest colours that keep its own measure of quality; the floor is
    # then checked here, with all 256 colours as the fallback, then full colour.
    for palette in (["--quality=0-90"], ["--quality=0-95"], ["256"]):
        data = quantised(full, palette)
        if data is None:
            continue
        shipped = Image.open(io.BytesIO(data))
        quality = psnr(shipped, reference)
        if quality >= PSNR_FLOOR_DB and len(data) < len(full):
            return data, quality, len(shipped.getpalette() or []) // 3
    return full, math.inf, 0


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
    code = digest(CODE.read_bytes() + Path(drawn_sizes.__file__).read_bytes())
    sizes = drawn_sizes.DrawnSizes(root)

    pictures = sorted(p.relative_to(root).as_posix() for p in root.rglob("*.png"))
    jobs_list, kept, undrawn = [], {}, []
    for rel in pictures:
        shipped = (root / rel).read_bytes()
        full_path = full_dir / rel
        entry = manifest.get(rel)
        if not (entry and entry.get("shipped") == digest(shipped) and full_path.is_file()):
            # A new render from the tasks: it is the full-quality picture.
            full_path.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(root / rel, full_path)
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
