"""Copies chosen icons out of an installed @iconify-json package into the repository.

Developer tool, run by hand when the set of vendored icons changes (not part of the build):

    /usr/bin/python3 tools/content/art/vendor_iconify.py \
        --package /tmp/scratch/node_modules/@iconify-json/material-symbols \
        --out content/art/third_party/material-symbols home-rounded close-rounded

Each icon becomes a stand-alone SVG file named after the icon, with a comment naming the
package, its version and its licence. The package's licence text is copied beside them.
"""

from __future__ import annotations

import argparse
import json
import shutil
from pathlib import Path

LICENCE_TEXTS = {"Apache-2.0": Path("/usr/share/common-licenses/Apache-2.0")}


def icon_svg(data: dict, name: str, package: str, version: str, licence: str) -> str:
    icons, aliases = data["icons"], data.get("aliases", {})
    icon = icons.get(name)
    if icon is None:
        if name not in aliases:
            raise SystemExit(f"{package} has no icon {name!r}")
        icon = icons[aliases[name]["parent"]]
    width = icon.get("width", data.get("width", 16))
    height = icon.get("height", data.get("height", 16))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'viewBox="{icon.get("left", 0)} {icon.get("top", 0)} {width} {height}" '
            f'width="{width}" height="{height}">\n'
            f'<!-- "{name}" from npm {package} {version} ({licence}); unchanged -->\n'
            f'{icon["body"]}\n</svg>\n')


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("names", nargs="+")
    args = parser.parse_args()

    meta = json.loads((args.package / "package.json").read_text())
    data = json.loads((args.package / "icons.json").read_text())
    licence = meta.get("license", "unknown")
    args.out.mkdir(parents=True, exist_ok=True)
    for name in args.names:
        (args.out / f"{name}.svg").write_text(
            icon_svg(data, name, meta["name"], meta["version"], licence), encoding="utf-8")
    if licence in LICENCE_TEXTS:
        shutil.copyfile(LICENCE_TEXTS[licence], args.out / "LICENSE")
    (args.out / "SOURCE.json").write_text(json.dumps(
        {"package": meta["name"], "version": meta["version"], "license": licence,
         "icons": sorted({p.stem for p in args.out.glob("*.svg")})}, indent=1) + "\n")


if __name__ == "__main__":
    main()
