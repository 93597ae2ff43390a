"""Word sounds: every word of every set spoken by flite's cmu_us_slt voice.

Each clip is made in three steps: flite speaks the word's `say` text (or the word itself);
sox trims the silence the voice leaves at both ends; then the clip is brought to one
loudness (the RMS of its voiced part), limited below full scale, and padded with a little
silence so that no word starts or ends abruptly on any audio device.
"""

from __future__ import annotations

import subprocess
import tempfile
from pathlib import Path

import numpy as np

from audio import read_wav, write_wav
from pipeline import Task

VOICE = "slt"
TARGET_RMS_DB = -16.0   # loudness of the voiced part of every word
PEAK_LIMIT_DB = -1.0    # no sample above this
TRIM_THRESHOLD = "-60d"  # just above the voice's noise floor: keeps soft onsets ("f", "th")
PAD_START_S = 0.06
PAD_END_S = 0.12


# Respellings of the words this voice says wrongly, checked against its phones (t2p). They
# apply to every word table, word by word, wherever an entry has no `say` of its own.
PRONUNCIATIONS = {
    "abdominals": "ab dommanals",
    "brachial": "braykial",
    "brachioradialis": "brakeeo raydeealis",
    "bronchi": "bronk eye",
    "bronchioles": "bronk ee oles",
    "bronchus": "bronk us",
    "calcaneus": "kalkaynius",
    "carotid": "kuhrottid",
    "cerebrum": "suhreebrum",
    "coccyx": "coksiks",
    "cranial": "kraynial",
    "cuboid": "kyooboid",
    "dorsi": "dor sigh",
    "duodenum": "duo deenum",
    "epididymis": "eppydiddymiss",
    "gastrocnemius": "gastrock neemius",
    "hyoid": "high oid",
    "intercostal": "inter kostal",
    "labia": "laybia",
    "latissimus": "la tissimus",
    "maximus": "maksimus",
    "metatarsals": "meta tarsals",
    "musculocutaneous": "muskyoolo kyootaynius",
    "obturator": "obtyoo raytor",
    "parathyroid": "para thyroid",
    "penis": "peenis",
    "sacral": "say kral",
    "sacrum": "say krum",
    "saphenous": "suhfeenus",
    "scaphoid": "skaff oid",
    "sciatic": "sigh attic",
    "soleus": "solius",
    "spinae": "spynee",
    "sternocleidomastoid": "sternoklydomastoid",
    "subclavian": "subklayvian",
    "thymus": "thighmus",
    "triquetrum": "try kwee trum",
    "ureter": "you reeter",
    "ureters": "you reeters",
    "urethra": "you reethra",
}


def spoken_text(entry: dict) -> str:
    """What the voice reads for a word-table entry: its `say`, else the word respelt."""
    if entry.get("say"):
        return entry["say"].strip()
    return " ".join(PRONUNCIATIONS.get(token.lower(), token) for token in entry["word"].split())


def tasks(ctx) -> list[Task]:
    out = []
    for set_name, table in sorted(ctx.words.items()):
        for n, entry in enumerate(table["words"], start=1):
            out.append(Task("speech:make_word", [f"sounds/{set_name}/{n}.wav"], [],
                            {"text": spoken_text(entry), "voice": VOICE}))
    return out


def voiced_rms(samples: np.ndarray, rate: int) -> float:
    """RMS over the 20 ms frames within 30 dB of the loudest frame (the voiced part)."""
    frame = max(1, int(rate * 0.02))
    usable = len(samples) // frame * frame
    if usable == 0:
        return float(np.sqrt(np.mean(samples ** 2))) if len(samples) else 0.0
    frames = samples[:usable].reshape(-1, frame)
    energy = np.mean(frames ** 2, axis=1)
    loud = energy[energy >= energy.max() * 10 ** (-30 / 10)]
    return float(np.sqrt(np.mean(loud)))


def even_loudness(samples: np.ndarray, rate: int) -> np.ndarray:
    rms = voiced_rms(samples, rate)
    if rms <= 0:
        raise RuntimeError("the voice produced silence")
    gain = 10 ** (TARGET_RMS_DB / 20) / rms
    peak = float(np.max(np.abs(samples))) * gain
    limit = 10 ** (PEAK_LIMIT_DB / 20)
    if peak > limit:
        gain *= limit / peak
    return samples * gain


def make_word(task: Task, root: Path) -> None:
    text = task.params["text"]
    with tempfile.TemporaryDirectory() as tmp:
        raw, trimmed = Path(tmp) / "raw.wav", Path(tmp) / "trimmed.wav"
        subprocess.run(["flite", "-voice", task.params["voice"], "-t", text, "-o", str(raw)],
                       check=True, capture_output=True)
        subprocess.run(["sox", str(raw), str(trimmed),
                        "silence", "1", "0.01", TRIM_THRESHOLD, "reverse",
                        "silence", "1", "0.01", TRIM_THRESHOLD, "reverse"],
                       check=True, capture_output=True)
        samples, rate = read_wav(trimmed.read_bytes())
    if len(samples) < rate * 0.15:
        raise RuntimeError(f"speech for {text!r} is only {len(samples) / rate:.2f} s long")
    samples = even_loudness(samples, rate)
    samples = np.concatenate([np.zeros(int(rate * PAD_START_S)), samples, np.zeros(int(rate * PAD_END_S))])
    write_wav(root / task.outputs[0], samples, rate)
