"""Mono sound files as NumPy samples in -1 … 1: 16-bit PCM WAV, and MP3 through LAME and mpg123.

The app ships MP3 mono at 24 or 32 kbit/s: the one compressed format that both SDL2_mixer
(which decodes it with libmpg123) and every current phone browser decode.
"""

from __future__ import annotations

import io
import subprocess
import tempfile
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


MP3_KBITS = 32   # the most any sound of the app is encoded at
# What LAME and a decoder add before the first sample at any rate, in samples: the encoder's
# 576 and the decoder's 529. At 32 kbit/s and below the frames are too small for LAME's header
# that would let a decoder skip them, so every decoder plays them as silence at the start of
# the clip.
MP3_DELAY_SAMPLES = 1105


def encode_mp3(path: Path, samples: np.ndarray, rate: int, kbits: int = MP3_KBITS) -> None:
    """Writes mono samples as a constant bit rate MP3 file, atomically."""
    with tempfile.TemporaryDirectory() as tmp:
        wav, mp3 = Path(tmp) / "in.wav", Path(tmp) / "out.mp3"
        write_wav(wav, samples, rate)
        # At this bit rate LAME would halve a 44.1 kHz sound's rate, and MP3's delay (in
        # samples) would double in time: the clip keeps its own rate.
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-q", "2", "-b", str(kbits),
                        "-m", "m", "--resample", f"{rate / 1000:g}", str(wav), str(mp3)],
                       check=True, capture_output=True)
        write_atomic(path, mp3.read_bytes())


def decode_mp3(path: Path) -> tuple[np.ndarray, int]:
    """The samples and sample rate of an MP3 file, decoded by mpg123 (libmpg123 is what
    SDL2_mixer plays MP3 with)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "out.wav"
        subprocess.run(["mpg123", "--quiet", "--mono", "-w", str(wav), str(path)],
                       check=True, capture_output=True)
        return read_wav(wav.read_bytes())


def read_sound(path: Path) -> tuple[np.ndarray, int]:
    """A WAV or MP3 file's samples and rate, by its extension."""
    if path.suffix == ".mp3":
        return decode_mp3(path)
    return read_wav(path.read_bytes())
