#!/usr/bin/python3
"""Checks the generated assets of a built content root for what a learner would notice.

    /usr/bin/python3 tools/content/checks/check_assets.py build/dev/content

For every word of every word table in the root: its sound exists, is an MP3 of at most
32 kbit/s, is long enough to hold a word, starts promptly once decoded, is not clipped and is
as loud as the others; its text image or reading prompt exists at the height the scenes show
it, with ink on it and a dot over every i and j it spells (a ligature such as the font's "fi"
drops it); a picture-set word has a square picture that is not blank. The whole root, what
the app and the web app ship, stays within ROOT_BUDGET_BYTES, and its fonts hold every
character of every text (font_subsets.py). Prints one line per fault and
exits 1 if there is any.
"""

from __future__ import annotations

import json
import sys
from pathlib import Path

import numpy as np
from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import stages  # noqa: E402

stages.on_path()

import ink  # noqa: E402
import speech  # noqa: E402
import audio  # noqa: E402
import font_subsets  # noqa: E402
import ui_kit  # noqa: E402
from catalogue import CATALOGUE  # noqa: E402
from words import DIAGRAM_SETS, PICTURE_SETS  # noqa: E402

RESOURCE_PATH = CATALOGUE.resource_path
ROOT_BUDGET_BYTES = 5_500_000
MIN_WORD_S, MAX_WORD_S = 0.3, 4.0
LOUDNESS_TOLERANCE_DB = 1.5   # the limiter may lower a word with a sharp peak a little
CLIP_LEVEL = 0.98   # the words peak at 0.89 (-1 dBFS), up to 0.94 once decoded
# Silence before the word once decoded: the lead-in plus MP3's delay; 60 ms from a WAV file.
MAX_LEAD_IN_S = 0.075
MAX_CLICK_LEAD_IN_S = 0.030   # MP3's delay is 25 ms at the click's 44.1 kHz
SILENCE_DB = -60.0


def lead_in(samples: np.ndarray, rate: int) -> float:
    """Seconds before the first sample above SILENCE_DB."""
    loud = np.nonzero(np.abs(samples) > 10 ** (SILENCE_DB / 20))[0]
    return (loud[0] if len(loud) else len(samples)) / rate


def mp3_faults(path: Path, samples: np.ndarray, rate: int, max_lead_in: float) -> list[str]:
    faults = []
    if path.suffix != ".mp3":
        faults.append("not an MP3 file")
    elif len(samples):
        kbits = path.stat().st_size * 8 / 1000 / (len(samples) / rate)
        # The decoded clip is longer than what was encoded by the codec's delay and padding.
        if kbits > audio.MP3_KBITS * 1.02:
            faults.append(f"{kbits:.0f} kbit/s, the sounds are at {audio.MP3_KBITS}")
    start = lead_in(samples, rate)
    if start > max_lead_in:
        faults.append(f"starts after {start * 1000:.0f} ms of silence, at most {max_lead_in * 1000:.0f}")
    return faults


def check_sound(path: Path) -> list[str]:
    if not path.is_file():
        return ["missing"]
    try:
        samples, rate = audio.read_sound(path)
    except Exception as exc:
        return [f"does not decode: {exc}"]
    faults = mp3_faults(path, samples, rate, MAX_LEAD_IN_S)
    duration = len(samples) / rate
    if not MIN_WORD_S <= duration <= MAX_WORD_S:
        faults.append(f"{duration:.2f} s long")
    if rate < 16000:
        faults.append(f"sample rate {rate}")
    if len(samples) and float(np.max(np.abs(samples))) >= CLIP_LEVEL:
        faults.append("clipped")
    level = 20 * np.log10(max(speech.voiced_rms(samples, rate), 1e-9))
    if level > speech.TARGET_RMS_DB + 0.5 or level < speech.TARGET_RMS_DB - LOUDNESS_TOLERANCE_DB:
        faults.append(f"loudness {level:.1f} dBFS, the words are at {speech.TARGET_RMS_DB:.0f}")
    return faults


def ink_fraction(path: Path) -> float:
    alpha = np.asarray(Image.open(path).convert("RGBA"))[:, :, 3]
    return float(np.mean(alpha > 32))


def dots_over_stems(mask: np.ndarray) -> int:
    """How many blobs of ink are the dot of an i or a j: a small blob right above a taller
    one (its stem), with a narrow gap between them."""
    blobs = ink.boxes(mask)
    count = 0
    for left, top, right, bottom in blobs:
        w, h = right - left + 1, bottom - top + 1
        centre = (left + right) / 2
        for s_left, s_top, s_right, s_bottom in blobs:
            s_w, s_h = s_right - s_left + 1, s_bottom - s_top + 1
            gap = s_top - bottom - 1
            if (s_left <= centre <= s_right and 0 < gap < s_h / 2 and h < s_h / 2 and w < 2 * s_w
                    and 0.5 < w / h < 2):
                count += 1
                break
    return count


def check_text_image(path: Path, text: str = "") -> list[str]:
    if not path.is_file():
        return ["missing"]
    with Image.open(path) as im:
        w, h = im.size
        mask = np.asarray(im.convert("RGBA"))[:, :, 3] > 96
    faults = []
    if h != ui_kit.TEXT_IMAGE_H or w > ui_kit.TEXT_IMAGE_MAX_W:
        faults.append(f"{w} x {h}, expected {ui_kit.TEXT_IMAGE_H} high and at most {ui_kit.TEXT_IMAGE_MAX_W} wide")
    if ink_fraction(path) < 0.02:
        faults.append("no text on it")
    dotted = text.count("i") + text.count("j")
    if dotted:
        found = dots_over_stems(mask)
        if found < dotted:
            faults.append(f"{found} dot(s) over {dotted} i or j: letters joined into a ligature?")
    return faults


def check_picture(path: Path) -> list[str]:
    if not path.is_file():
        return ["missing"]
    with Image.open(path) as im:
        w, h = im.size
    faults = []
    if w != h or w < 256:
        faults.append(f"{w} x {h}, expected a square of 256 px or more")
    if ink_fraction(path) < 0.08:
        faults.append("almost blank")
    return faults


def check_click(path: Path) -> list[str]:
    """The click answers a tap: it must be heard within MAX_CLICK_LEAD_IN_S of it."""
    if not path.is_file():
        return ["missing"]
    try:
        samples, rate = audio.read_sound(path)
    except Exception as exc:
        return [f"does not decode: {exc}"]
    faults = mp3_faults(path, samples, rate, MAX_CLICK_LEAD_IN_S)
    if len(samples) and not faults:
        # Its onset, not the encoder's faint pre-echo: the first sample within 20 dB of its peak.
        peak = float(np.max(np.abs(samples)))
        onset = np.nonzero(np.abs(samples) >= peak * 0.1)[0][0] / rate
        if onset > MAX_CLICK_LEAD_IN_S:
            faults.append(f"is heard {onset * 1000:.0f} ms after the tap, at most "
                          f"{MAX_CLICK_LEAD_IN_S * 1000:.0f}")
    return faults


def root_size(root: Path) -> int:
    return sum(p.stat().st_size for p in root.rglob("*") if p.is_file())


def check_root(root: Path) -> list[str]:
    faults = [f"sounds/ui/click.mp3: {fault}" for fault in check_click(root / "sounds/ui/click.mp3")]
    size = root_size(root)
    if size > ROOT_BUDGET_BYTES:
        faults.append(f"{root}: {size:,} bytes, over the content budget of {ROOT_BUDGET_BYTES:,}")
    faults += font_subsets.check_fonts(root)
    tables = sorted((root / "words").glob("*.json"))
    if not tables:
        return [f"{root}: no word tables in words/"]
    for table_path in tables:
        table = json.loads(table_path.read_text(encoding="utf-8"))
        set_name = table["set"]
        for n, entry in enumerate(table["words"], start=1):
            where = f"{set_name} word {n} {entry['word']!r}"
            checks = [(f"sounds/{set_name}/{n}.mp3", check_sound)]
            if set_name in PICTURE_SETS:
                checks.append((f"{RESOURCE_PATH}/{set_name}/text/{n}.png", check_text_image))
                checks.append((f"{RESOURCE_PATH}/{set_name}/images/{n}.png", check_picture))
            elif set_name in DIAGRAM_SETS:
                checks.append((f"{RESOURCE_PATH}/{set_name}/read_text/{n}.png", check_text_image))
            for rel, check in checks:
                found = check(root / rel, entry["word"]) if check is check_text_image else check(root / rel)
                faults += [f"{where}: {rel}: {fault}" for fault in found]
    return faults


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    faults = check_root(Path(sys.argv[1]))
    for fault in faults:
        print(fault)
    print(f"content assets: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
