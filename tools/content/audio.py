"""16-bit PCM WAV files as NumPy samples in -1 … 1 (mono)."""

from __future__ import annotations

import io
import wave
from pathlib import Path

import numpy as np

from pipeline import write_atomic


def read_wav(data: bytes) -> tuple[np.ndarray, int]:
    """The samples and sample rate of a 16-bit mono WAV file's bytes."""
    with wave.open(io.BytesIO(data), "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise RuntimeError("expected 16-bit mono sound")
        rate = w.getframerate()
        pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return pcm.astype(np.float64) / 32768.0, rate


def write_wav(path: Path, samples: np.ndarray, rate: int) -> None:
    """Writes mono samples in -1 … 1 as a 16-bit PCM WAV file, atomically."""
    pcm = np.clip(np.round(samples * 32767), -32768, 32767).astype("<i2")
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())
    write_atomic(path, buf.getvalue())
