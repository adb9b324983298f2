#!/usr/bin/env python3
"""Builds the placeholder sound clips of assets/audio/ from assets/audio/clips.tsv and the area
tables in assets/audio/clips.d/.

Each row: name, kind, recipe, duration (seconds).
  voice   recipe is the text, spoken with espeak-ng, loosely trimmed with sox so that about
          0.25 s of near-silence (a faint hiss, below the game's trimming threshold of 0.05)
          remains at both ends: the game's own clip trimming then has real work to do.
  speech  as voice, for narration that runs long (the stories' captions): Ogg Vorbis, a tenth of
          the size.
  effect  recipe is either sox synth arguments ("synth {d} sine 440 fade 0 {d} 0.1", {d} is the
          duration) or a note recipe (below), rendered in this script.
  music   a note recipe; the pattern repeats to the nearest whole number of bars to the
          duration, so the file loops without a seam. Written as Ogg Vorbis to stay small.

Note recipe: "notes bpm=120 wave=triangle decay=0.3 | g=0.5 C5:1 E5:1 r:1 G5:2 | C3:4 ..."
  wave: sine, triangle, square, saw; decay: seconds of exponential fade per note (0: held);
  rms: the loudness to master to, in dB of full scale (music is set well under the voices,
  which peak at -3 dB and speak at about -16 dB RMS, so a child can make them out);
  each "|" section is a voice mixed with the others; g= is its gain; NOTE:BEATS, "r" a rest.

Output: mono 22.05 kHz 16-bit WAV (voices, effects), Ogg Vorbis (music, speech). The files are
committed, so the game is audible on machines without espeak-ng or sox.

Usage: make_clips.py [--only NAME ...] [--table PATH] [--out DIR] [--check]
  --check lists rows whose file is missing and exits 1 when any is.
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.tables import table_files  # noqa: E402

RATE = 22050
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for lineno, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cols = line.split("\t")
            if cols[0] == "name":
                continue  # header
            if len(cols) != 4:
                sys.exit(f"{path}:{lineno}: expected 4 tab-separated columns, got {len(cols)}")
            name, kind, recipe, duration = cols
            if kind not in ("voice", "speech", "effect", "music"):
                sys.exit(f"{path}:{lineno}: unknown kind '{kind}'")
            if "/" in name or name.startswith("."):
                sys.exit(f"{path}:{lineno}: '{name}' is not a plain file name")
            try:
                dur = float(duration)
            except ValueError:
                sys.exit(f"{path}:{lineno}: duration '{duration}' is not a number")
            rows.append((name, kind, recipe, dur))
    return rows


def out_file(out_dir, name, kind):
    # Music and narration (speech: spoken like a voice, kept compressed) are Ogg Vorbis.
    return os.path.join(out_dir, name + (".ogg" if kind in ("music", "speech") else ".wav"))


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples))


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getnchannels() == 1, path
        raw = w.readframes(w.getnframes())
    return [v / 32768.0 for (v,) in struct.iter_unpack("<h", raw)]


def note_freq(tok):
    name = tok[0].upper()
    rest = tok[1:]
    semis = NOTE_INDEX[name]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def osc(wave_kind, phase):
    x = phase % 1.0
    if wave_kind == "sine":
        return math.sin(2 * math.pi * x)
    if wave_kind == "triangle":
        return 4 * x - 1 if x < 0.5 else 3 - 4 * x
    if wave_kind == "square":
        return 0.6 if x < 0.5 else -0.6
    if wave_kind == "saw":
        return 0.7 * (2 * x - 1)
    raise SystemExit(f"unknown wave '{wave_kind}'")


def render_notes(recipe, duration, loop):
    sections = [s.strip() for s in recipe.split("|")]
    head = sections[0].split()
    if not head or head[0] != "notes":
        raise SystemExit(f"note recipe must start with 'notes': {recipe}")
    opts = dict(kv.split("=", 1) for kv in head[1:])
    beat = 60.0 / float(opts.get("bpm", 120))
    wave_kind = opts.get("wave", "sine")
    decay = float(opts.get("decay", 0))
    voices = []
    for sec in sections[1:]:
        gain, notes = 0.5, []
        for tok in sec.split():
            if tok.startswith("g="):
                gain = float(tok[2:])
                continue
            pitch, beats = tok.split(":")
            notes.append((None if pitch == "r" else note_freq(pitch), float(beats) * beat))
        voices.append((gain, notes))
    pattern = max(sum(d for _, d in notes) for _, notes in voices)
    if loop:
        repeats = max(1, round(duration / pattern))
        total = pattern * repeats
    else:
        repeats, total = 1, max(duration, pattern)
    n = int(round(total * RATE))
    out = [0.0] * n
    release = 0.02
    for gain, notes in voices:
        t0 = 0.0
        for _ in range(repeats):
            for freq, dur in notes:
                if freq is not None:
                    start = int(t0 * RATE)
                    # one-shot notes ring on past their beat when a decay is set
                    length = dur if (loop or decay == 0) else max(dur, decay * 3)
                    end = min(n, int((t0 + length) * RATE))
                    phase = 0.0
                    step = freq / RATE
                    for i in range(start, end):
                        t = (i - start) / RATE
                        env = min(1.0, t / 0.008)                     # attack
                        env *= min(1.0, (length - t) / release)       # release: no clicks
                        if decay > 0:
                            env *= math.exp(-t / decay)
                        out[i] += gain * env * osc(wave_kind, phase)
                        phase += step
                t0 += dur
    peak = max(1e-9, max(abs(s) for s in out))
    if "rms" in opts:
        rms = math.sqrt(sum(s * s for s in out) / max(1, len(out)))
        gain = min(10 ** (float(opts["rms"]) / 20) / max(rms, 1e-9), 0.9 / peak)
        return [s * gain for s in out]
    if peak > 0.9:
        out = [s * 0.9 / peak for s in out]
    return out


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit(f"{' '.join(cmd)} failed: {r.stderr.strip()}")


def make_voice(name, text, tmp):
    raw = os.path.join(tmp, "raw.wav")
    trimmed = os.path.join(tmp, "trim.wav")
    # A child-like voice: higher pitch, a little slower.
    run(["espeak-ng", "-v", "en-us+f4", "-s", "140", "-p", "70", "-w", raw, text])
    run(["sox", raw, "-r", str(RATE), "-c", "1", "-b", "16", trimmed,
         "silence", "1", "0.02", "0.5%", "reverse", "silence", "1", "0.02", "0.5%", "reverse",
         "pad", "0.25", "0.25", "norm", "-3"])
    samples = read_wav(trimmed)
    rnd = random.Random(name)  # the same hiss every run
    return [s + rnd.uniform(-0.004, 0.004) for s in samples]


def make_effect(recipe, duration, tmp):
    if recipe.startswith("notes"):
        return render_notes(recipe, duration, loop=False)
    path = os.path.join(tmp, "fx.wav")
    args = recipe.replace("{d}", "%g" % duration).split()
    run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", path] + args + ["trim", "0", "%g" % duration])
    return read_wav(path)


def read_tables(path):
    """The main table and every clips.d/*.tsv beside it (one per area of the game). Clip names are
    global: a name in two rows is an error naming both places."""
    rows, where = [], {}
    for p in table_files(path, "clips.d", ".tsv"):
        for row in read_table(p):
            if row[0] in where:
                sys.exit(f"clip '{row[0]}' is defined twice: in {where[row[0]]} and in {p}")
            where[row[0]] = p
            rows.append(row)
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--table", default=os.path.join(ROOT, "assets", "audio", "clips.tsv"))
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "audio"))
    ap.add_argument("--only", nargs="*", default=None)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()

    rows = read_tables(args.table)
    if args.check:
        missing = [r[0] for r in rows if not os.path.exists(out_file(args.out, r[0], r[1]))]
        for m in missing:
            print("missing:", m)
        return 1 if missing else 0

    need = ["sox"] + (["espeak-ng"] if any(r[1] in ("voice", "speech") for r in rows) else [])
    for tool in need:
        if not shutil.which(tool):
            sys.exit(f"{tool} is not installed; the committed clips still work")
    only = set(args.only) if args.only else None
    total = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, kind, recipe, duration in rows:
            if only is not None and name not in only:
                continue
            if kind in ("voice", "speech"):
                samples = make_voice(name, recipe, tmp)
            elif kind == "effect":
                samples = make_effect(recipe, duration, tmp)
            else:
                samples = render_notes(recipe, duration, loop=True)
            dest = out_file(args.out, name, kind)
            if kind in ("music", "speech"):
                wav = os.path.join(tmp, "music.wav")
                write_wav(wav, samples)
                run(["sox", wav, "-C", "2", dest])
            else:
                write_wav(dest, samples)
            seconds = len(samples) / RATE
            size = os.path.getsize(dest)
            total += size
            note = "  (longer than its %g s budget)" % duration if kind in ("voice", "speech") and seconds > duration else ""
            print(f"{name:40s} {kind:6s} {seconds:6.2f} s {size // 1024:5d} KB{note}")
    print(f"total {total // 1024} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
