"""Word sounds: every word of every set spoken by flite's cmu_us_awb voice, shipped as MP3.

Each clip is made in four steps: flite speaks the word's `say` text (or the word itself),
respelt where the voice's own rules say it wrongly; the pauses and breath the voice leaves at
both ends are cut off; the clip is brought to one loudness (the RMS of its voiced part), limited below
full scale and given a little silence at each end, so that no word starts or ends abruptly on
any audio device; then LAME encodes it. The encoder and decoder delay of MP3 is itself silence
at the start, so the clip's own lead-in is shortened by it: the word starts as promptly as it
did from a WAV file.

A clip is shipped at the lowest bit rate of BIT_RATES at which the recogniser
(recognition.py) still hears its word, among the words of its set and among all the app's
words, as the app plays it; a clip heard wrongly at every rate is shipped at the highest.
Speech at 24 kbit/s loses what lies above 5.8 kHz, which most words do without, a few not.

The voice was chosen by the recogniser (voice_survey.py, tools/content/voice_survey.md): of
the English voices of Debian's main archive, flite's and festival's, awb is the one whose
words are all heard right within their sets, the most of them app-wide, and the smallest.
"""

from __future__ import annotations

import subprocess
import tempfile
from pathlib import Path

import numpy as np

import recognition
from audio import MP3_DELAY_SAMPLES, MP3_KBITS, decode_mp3, encode_mp3, read_wav
from pipeline import Task

VOICE = "awb"
TARGET_RMS_DB = -16.0   # loudness of the voiced part of every word
PEAK_LIMIT_DB = -1.0    # no sample above this
# Speech is where the level stays this far above the voice's own noise floor for 30 ms: the
# awb voice breathes at about -60 dBFS for a quarter of a second before every word, and its
# softest onsets ("f", "h", "th") start about 8 dB above that.
SPEECH_ABOVE_NOISE_DB = 7.0
KEEP_BEFORE_S = 0.01
KEEP_AFTER_S = 0.03
PAD_START_S = 0.06     # silence before the word, as heard: MP3's delay counts towards it
PAD_END_S = 0.06       # and after it, before the encoder's own padding of the last frame
BIT_RATES = (24, MP3_KBITS)   # kbit/s, tried in this order


# Respellings of the words this voice says wrongly. Each was chosen by what the voice makes of
# it (its phones, `flite -ps`) against the word's pronunciation in the recogniser's
# dictionary, and by the recogniser hearing the clip as that word (recognition_check.py).
# They apply token by token to every word table, to a table's own `say` text as well.
PRONUNCIATIONS = {
    "brachial": "braykial",
    "brachioradialis": "brakeeo raydeealis",
    "bronchi": "bronk eye",
    "bronchioles": "bronk ee oles",
    "bronchus": "bronk us",
    "calcaneus": "kalkaynius",
    "carotid": "kuhrottid",
    "cauda": "cowda",
    "cephalic": "suh fallic",
    "cerebellum": "serra bellum",
    "cerebrum": "suhreebrum",
    "chyli": "kylie",
    "cisterna": "sis turna",
    "coccyx": "coksiks",
    "cranial": "kraynial",
    "cuboid": "kyooboid",
    "dorsi": "dor sigh",
    "duodenum": "duo deenum",
    "epididymis": "ep ih did ih miss",
    "equina": "ee kwine uh",
    "fallopian": "fuh lopian",
    "fimbriae": "fimbree ee",
    "gastrocnemius": "gastrock neemius",
    "hyoid": "high oid",
    "intercostal": "inter kostal",
    "labia": "laybia",
    "latissimus": "la tissimus",
    "maximus": "maksimus",
    "metatarsals": "metta tarsals",
    "minora": "mih nora",
    "musculocutaneous": "muskyoolo kyootaynius",
    "obturator": "obtyoo raytor",
    "parathyroid": "para thyroid",
    "penis": "peenis",
    "peroneal": "pair uh nee ul",
    "sacral": "say kral",
    "sacrum": "say krum",
    "saphenous": "suhfeenus",
    "scaphoid": "skaff oid",
    "sciatic": "sigh attic",
    "soleus": "solius",
    "spinae": "spynee",
    "sternocleidomastoid": "sternoklydomastoid",
    "subclavian": "subklayvian",
    "testes": "testeez",
    "thymus": "thighmus",
    "trapezius": "truh peezius",
    "triquetrum": "try kwee trum",
    "ureter": "you reeter",
    "ureters": "you reeters",
    "urethra": "you reethra",
}


def spoken_text(entry: dict) -> str:
    """What the voice reads for a word-table entry: its `say` (else its word), respelt."""
    text = (entry.get("say") or entry["word"]).strip()
    return " ".join(PRONUNCIATIONS.get(token.lower(), token) for token in text.split())


# The vowels of flite's phone set: one a syllable.
VOWEL_PHONES = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh", "er", "ey", "ih", "iy",
                "ow", "oy", "uh", "uw"}


def voice_phones(text: str, voice: str = VOICE) -> list[str]:
    """The phones the voice says for a text (flite's phone set, without pauses)."""
    out = subprocess.run(["flite", "-voice", voice, "-ps", "-t", text, "-o", "none"],
                         check=True, capture_output=True, text=True).stdout
    return [p for p in out.split() if p != "pau"]


def syllables(phones: list[str]) -> int:
    return sum(p.lower() in VOWEL_PHONES for p in phones)


def tasks(ctx) -> list[Task]:
    out = []
    app_words = [entry["word"] for _, table in sorted(ctx.words.items()) for entry in table["words"]]
    hearing = {"packages": recognition.package_versions(), "app_words": app_words}
    for set_name, table in sorted(ctx.words.items()):
        set_words = [entry["word"] for entry in table["words"]]
        for n, entry in enumerate(table["words"], start=1):
            out.append(Task("speech:make_word", [f"sounds/{set_name}/{n}.mp3"],
                            [str(recognition.OWN_DICTIONARY), str(recognition.MODEL_DICTIONARY)],
                            {"text": spoken_text(entry), "voice": VOICE, "word": entry["word"],
                             "set_words": set_words, **hearing}))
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


def limit_peaks(samples: np.ndarray, rate: int, limit: float) -> np.ndarray:
    """Lowers the gain around every sample above `limit`, smoothly over a few milliseconds.

    The gain each sample needs is held at its lowest over a 5 ms window either side and then
    smoothed with a window as wide, so it is never above what any sample nearby needs and it
    changes too slowly to be heard as a click.
    """
    half = max(1, int(rate * 0.005))
    need = np.minimum(1.0, limit / np.maximum(np.abs(samples), 1e-12))
    padded = np.pad(need, half, constant_values=1.0)
    held = np.lib.stride_tricks.sliding_window_view(padded, 2 * half + 1).min(axis=1)
    kernel = np.hanning(2 * half + 3)[1:-1]
    smooth = np.convolve(np.pad(held, half, constant_values=1.0), kernel / kernel.sum(), mode="valid")
    return np.clip(samples * smooth, -limit, limit)


def even_loudness(samples: np.ndarray, rate: int) -> np.ndarray:
    """The clip at TARGET_RMS_DB over its voiced part, with no sample above PEAK_LIMIT_DB.

    The voice's peaks stand up to 19 dB over its voiced RMS; the limiter takes the few that
    would pass the limit down, and each further pass makes up the loudness they took with
    them (six passes bring every word within 0.5 dB of the target).
    """
    limit = 10 ** (PEAK_LIMIT_DB / 20)
    target = 10 ** (TARGET_RMS_DB / 20)
    out = samples
    for _ in range(6):
        rms = voiced_rms(out, rate)
        if rms <= 0:
            raise RuntimeError("the voice produced silence")
        out = limit_peaks(out * (target / rms), rate, limit)
    return out


def speech_span(samples: np.ndarray, rate: int) -> tuple[int, int]:
    """The first and one past the last sample of the speech in a clip of the voice."""
    frame = max(1, int(rate * 0.01))
    count = len(samples) // frame
    if count < 3:
        return 0, len(samples)
    frames = samples[:count * frame].reshape(count, frame)
    level = 10 * np.log10(np.mean(frames ** 2, axis=1) + 1e-12)
    loud = level > np.percentile(level, 10) + SPEECH_ABOVE_NOISE_DB
    runs = loud[:-2] & loud[1:-1] & loud[2:]   # three loud frames in a row
    starts = np.nonzero(runs)[0]
    if len(starts) == 0:
        return 0, 0
    first, last = starts[0], starts[-1] + 3
    return (max(0, first * frame - int(rate * KEEP_BEFORE_S)),
            min(len(samples), last * frame + int(rate * KEEP_AFTER_S)))


# Festival's English voices in Debian's main archive, by the name the survey gives them, with
# the command that selects each (voice_survey.py compares them with flite's).
FESTIVAL_VOICES = {
    "festival-slt-hts": "(voice_cmu_us_slt_arctic_hts)",   # festvox-us-slt-hts, 32 kHz
    "festival-kal": "(voice_kal_diphone)",                  # festvox-kallpc16k
    "festival-ked": "(voice_ked_diphone)",                  # festvox-kdlpc16k
}


def speak(text: str, voice: str, wav: Path) -> None:
    """Writes the voice's reading of text to a WAV file: a festival voice of FESTIVAL_VOICES,
    else one of flite's."""
    if voice in FESTIVAL_VOICES:
        source = wav.with_suffix(".txt")
        source.write_text(text + "\n", encoding="utf-8")
        subprocess.run(["text2wave", "-eval", FESTIVAL_VOICES[voice], str(source), "-o", str(wav)],
                       check=True, capture_output=True)
    else:
        subprocess.run(["flite", "-voice", voice, "-t", text, "-o", str(wav)], check=True, capture_output=True)


def make_word(task: Task, root: Path) -> None:
    text = task.params["text"]
    with tempfile.TemporaryDirectory() as tmp:
        raw = Path(tmp) / "raw.wav"
        speak(text, task.params["voice"], raw)
        samples, rate = read_wav(raw.read_bytes())
    start, end = speech_span(samples, rate)
    samples = samples[start:end]
    if len(samples) < rate * 0.15:
        raise RuntimeError(f"speech for {text!r} is only {len(samples) / rate:.2f} s long")
    samples = even_loudness(samples, rate)
    lead_in = max(0, int(rate * PAD_START_S) - MP3_DELAY_SAMPLES)
    samples = np.concatenate([np.zeros(lead_in), samples, np.zeros(int(rate * PAD_END_S))])
    out = root / task.outputs[0]
    p = task.params
    for kbits in BIT_RATES:
        encode_evenly(out, samples, rate, kbits)
        if kbits == BIT_RATES[-1] or heard_right(out, p["word"], p["set_words"], p["app_words"]):
            break


def encode_evenly(out: Path, samples: np.ndarray, rate: int, kbits: int) -> None:
    """Encodes the clip at the bit rate, at TARGET_RMS_DB once decoded."""
    # The encoder drops what lies above its band, some of a word's loudness with it: the
    # loudness is measured again on the decoded clip, the file the app plays, and made up.
    for _ in range(3):
        encode_mp3(out, samples, rate, kbits)
        decoded, decoded_rate = decode_mp3(out)
        shortfall_db = TARGET_RMS_DB - 20 * np.log10(voiced_rms(decoded, decoded_rate))
        if abs(shortfall_db) < 0.25:
            break
        samples = limit_peaks(samples * 10 ** (shortfall_db / 20), rate, 10 ** (PEAK_LIMIT_DB / 20))


# The recognisers of a worker process, by their words: loading the model takes a moment.
_recognisers: dict[tuple[str, ...], recognition.Recogniser] = {}


def heard_right(clip: Path, word: str, set_words: list[str], app_words: list[str]) -> bool:
    """Whether the recogniser hears the clip as its word among its set's words and among all."""
    pcm = recognition.pcm_of(clip)
    for words in (set_words, app_words):
        key = tuple(words)
        if key not in _recognisers:
            _recognisers[key] = recognition.Recogniser(words)
        if not recognition.heard_right(_recognisers[key].hear(pcm), word):
            return False
    return True
