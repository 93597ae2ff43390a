#!/usr/bin/env python3
"""Assembles the browser app as one folder of static files that any static host can serve.

The folder holds the page and its script, the WebAssembly build, the content root (its fonts,
already cut down to what the app draws, as WOFF2), the web app manifest with its icons, and the service worker with
the list of every file it keeps for offline use, each with a hash of its bytes, so that a new
build replaces exactly the files that changed.
"""

import argparse
import hashlib
import io
import json
import shutil
import subprocess
import sys
from pathlib import Path

import start_shell

# The page's own files, from web/.
PAGE_FILES = ["index.html", "access.js", "page.js"]
# The content files the app reads as files (the others it names by address): they travel in
# the content index. files.json is the root's own index, through which the engine finds
# every asset.
READ_AS_FILES = ("scenes/", "words/", "files.json")
# The scenes a launch can show before the first tap.
FIRST_SCENES = ("scenes/start.json", "scenes/rate.json")
# The engine's build, from the build folder.
APP_FILES = ["bodywords-web.js", "bodywords-web.wasm"]
THEME = "#2F7DE1"  # the app's learning blue, behind the icon
BACKGROUND = "#FDF6EC"  # the scenes' paper


def sha256(data: bytes) -> str:
    return hashlib.sha256(data).hexdigest()


def make_web_font(source: Path, out: Path) -> None:
    """The content's font as WOFF2: the same font (the content build made it a renamed subset
    of the characters the app draws), compressed for the web."""
    from fontTools.ttLib import TTFont

    font = TTFont(str(source))
    font.flavor = "woff2"
    font.save(str(out))


def render_icon(svg: Path, size: int, out: Path, full_bleed: bool) -> None:
    """The app's icon as a PNG; full_bleed paints the whole square in the theme colour first,
    so that a launcher's mask of any shape cuts only colour (the figure lies inside the
    central 80 % circle)."""
    from PIL import Image

    png = subprocess.run(
        ["rsvg-convert", "-w", str(size), "-h", str(size), str(svg)],
        check=True,
        capture_output=True,
    ).stdout
    icon = Image.open(io.BytesIO(png)).convert("RGBA")
    if full_bleed:
        square = Image.new("RGBA", (size, size), THEME)
        square.alpha_composite(icon)
        icon = square
    icon.save(out, optimize=True)


def manifest() -> dict:
    return {
        "name": "Body Words",
        "short_name": "Body Words",
        "description": "Learn the English names of the parts of the body",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": [
            {"src": "icons/icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": "icons/icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {
                "src": "icons/icon-maskable-512.png",
                "sizes": "512x512",
                "type": "image/png",
                "purpose": "maskable",
            },
        ],
    }


def copy_if_changed(source: Path, target: Path) -> None:
    if target.exists() and target.stat().st_size == source.stat().st_size:
        if target.read_bytes() == source.read_bytes():
            return
    target.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(source, target)


def shell_of(renderer: Path, content: Path, look: str, cache: Path) -> dict:
    """The start screen's picture for index.html, drawn anew when the look or the renderer
    changed."""
    key = sha256(look.encode() + (renderer.read_bytes() if renderer.exists() else b""))[:16]
    cached = cache / "shell" / f"start-{key}.json"
    if cached.exists():
        return json.loads(cached.read_text(encoding="utf-8"))
    try:
        shell = start_shell.make(renderer, content)
    except start_shell.ShellError as error:
        raise SystemExit(f"make_site: the start screen's picture: {error}") from None
    cached.parent.mkdir(parents=True, exist_ok=True)
    for stale in cached.parent.glob("start-*.json"):
        stale.unlink()
    cached.write_text(json.dumps(shell), encoding="utf-8")
    return shell


def assemble(args) -> None:
    out: Path = args.out
    content: Path = args.content
    out.mkdir(parents=True, exist_ok=True)
    site_content = out / "content"

    for name in PAGE_FILES:
        if name != "index.html":
            copy_if_changed(args.page / name, out / name)
    for name in APP_FILES:
        copy_if_changed(args.app / name, out / name)

    # The content root, as the app sees it: its index (files.json), the scenes and the word
    # tables (the words a screen reader is told) travel inside the page's index, since the app
    # reads them as files; every other file is served beside the page.
    files = sorted(
        p.relative_to(content).as_posix() for p in content.rglob("*") if p.is_file()
    )
    fonts = [f for f in files if f.startswith("fonts/") and f.endswith((".ttf", ".otf"))]
    kept = set()
    for f in files:
        if f in fonts or f.startswith(READ_AS_FILES):
            continue
        copy_if_changed(content / f, site_content / f)
        kept.add(f)

    web_fonts = []
    font_cache = args.cache / "fonts"
    font_cache.mkdir(parents=True, exist_ok=True)
    for f in fonts:
        source = content / f
        key = sha256(source.read_bytes())[:16]
        cached = font_cache / f"{Path(f).stem}-{key}.woff2"
        if not cached.exists():
            make_web_font(source, cached)
        web = f"fonts/{Path(f).stem}.woff2"
        copy_if_changed(cached, site_content / web)
        web_fonts.append(web)
        kept.add(web)
    licence = site_content / "fonts" / "LICENSE.txt"
    shutil.copyfile(args.font_licence, licence)
    kept.add("fonts/LICENSE.txt")

    # What the page preloads: the first frame waits for the WebAssembly, the content index and
    # the fonts.
    preloads = [["bodywords-web.wasm", "fetch", "application/wasm"], ["content/index.json", "fetch", ""]]
    preloads += [[f"content/{f}", "font", "font/woff2"] for f in web_fonts]

    scenes = {
        f: (content / f).read_text(encoding="utf-8") for f in files if f.startswith(READ_AS_FILES)
    }
    # The engine finds every other asset through files.json, which travels among them. What a
    # launch shows before any tap (the start screen, or the rating screen that it may open at
    # once) comes in the index that the first frame waits for; the other scenes, most of the
    # bytes, come in a second file fetched beside it, which only the first tap waits for.
    first = {f: text for f, text in scenes.items() if not f.startswith("scenes/") or f in FIRST_SCENES}
    rest = {f: text for f, text in scenes.items() if f not in first}
    index = {"fonts": web_fonts, "scenes": first}
    index_text = json.dumps(index, separators=(",", ":"), ensure_ascii=False)
    (site_content / "index.json").write_text(index_text, encoding="utf-8")
    (site_content / "scenes.json").write_text(
        json.dumps({"scenes": rest}, separators=(",", ":"), ensure_ascii=False), encoding="utf-8"
    )

    # The page keeps a picture of its start screen for the next launch to show at once; the
    # start screen's look (its scene, fonts and pictures) names which picture is still right.
    look = sha256(index_text.encode() + b"".join(
        (content / f).read_bytes() for f in files if f.startswith(("ui/", "small/", "ads/"))
    ))[:16]
    # The picture a first visit shows at once, drawn by the engine for this look.
    shell = shell_of(args.renderer, content, look, args.cache)
    page = (args.page / "index.html").read_text(encoding="utf-8")
    page = page.replace("/*PRELOADS*/[]", json.dumps(preloads)).replace("/*LOOK*/''", json.dumps(look))
    page = page.replace("/*SHELL*/null", json.dumps(shell, separators=(",", ":")))
    (out / "index.html").write_text(page, encoding="utf-8")

    # Files of an earlier build that this one no longer has.
    for stale in sorted(site_content.rglob("*"), reverse=True):
        relative = stale.relative_to(site_content).as_posix()
        if stale.is_file() and relative not in kept and relative not in ("index.json", "scenes.json"):
            stale.unlink()
        elif stale.is_dir() and not any(stale.iterdir()):
            stale.rmdir()

    icons = out / "icons"
    icons.mkdir(exist_ok=True)
    render_icon(args.icon, 192, icons / "icon-192.png", full_bleed=False)
    render_icon(args.icon, 512, icons / "icon-512.png", full_bleed=False)
    render_icon(args.icon, 512, icons / "icon-maskable-512.png", full_bleed=True)
    (out / "manifest.webmanifest").write_text(json.dumps(manifest(), indent=2) + "\n")

    # The service worker keeps every file but itself; its version changes with any of them.
    entries = {}
    for p in sorted(out.rglob("*")):
        relative = p.relative_to(out).as_posix()
        if p.is_file() and relative != "sw.js":
            entries[relative] = sha256(p.read_bytes())[:16]
    version = sha256(json.dumps(entries, sort_keys=True).encode())[:16]
    total = sum((out / relative).stat().st_size for relative in entries)
    worker = (args.page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("/*BUILD*/''", json.dumps(version)).replace(
        "/*FILES*/{}", json.dumps(entries, separators=(",", ":"))
    ).replace("/*BYTES*/0", str(total))
    (out / "sw.js").write_text(worker, encoding="utf-8")
    print(f"web app: {out} ({len(entries)} files, build {version})")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--content", type=Path, required=True, help="the built content root")
    parser.add_argument("--app", type=Path, required=True, help="where bodywords-web.* are")
    parser.add_argument("--page", type=Path, required=True, help="the page's sources (web/)")
    parser.add_argument("--icon", type=Path, required=True, help="the app's icon (SVG)")
    parser.add_argument("--font-licence", type=Path, required=True, help="the fonts' licence file, copied as it is")
    parser.add_argument("--cache", type=Path, required=True, help="a folder for made fonts and pictures")
    parser.add_argument(
        "--renderer", type=Path, required=True,
        help="the desktop build's bodywords, whose headless driver draws the start screen",
    )
    parser.add_argument("--out", type=Path, required=True, help="the folder to fill")
    assemble(parser.parse_args())
    return 0


if __name__ == "__main__":
    sys.exit(main())
