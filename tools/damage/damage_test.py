#!/usr/bin/env python3
"""Damaged content: each kind of content file, damaged in a copy of assets/, must never crash the
game. For each file and each damage the game plays a route headless over the copy; it must
either go on (exit 0, or 3 when the damage stopped the route) having logged a line that names
the file, or stop at once with exit 2 and one line saying why. A signal, a sanitizer report or a
silent failure fails the test, and the line says which file, which damage and what to look at.

    tools/damage/damage_test.py [--bin build/zestrels] [--assets assets] [--only REGEX]
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SANITIZER = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer")
ROUTE = "story:Apple"  # logo, intro, menu and a story: most kinds of file are read on the way


def truncated(data):
    return data[: len(data) // 2]


def emptied(_):
    return b""


def garbage(data):
    # Every 7th byte flipped: the shape survives, the contents do not.
    return bytes(b ^ 0x5A if i % 7 == 3 else b for i, b in enumerate(data))


def huge(data):
    return data + b" " * (17 * 1024 * 1024)  # past the 16 MiB the loaders accept


def json_wrong_types(data):
    text = data.decode("utf-8", "replace")
    text = re.sub(r'(?<=[:\[,]) *-?\d+(\.\d+)?', ' "seven"', text)  # numbers become strings
    text = re.sub(r'(?<=: )"[^"]*"', '{"x": [1, 2]}', text)  # strings become objects
    return text.encode()


def json_deep(_):
    return b"[" * 200000 + b"]" * 200000


def atlas_lying(data):
    text = data.decode("utf-8", "replace")
    text = re.sub(r"bounds: [^\n]*", "bounds: 0, 0, 99999999, 99999999", text)
    text = re.sub(r"size: [^\n]*", "size: 65536, 1", text)
    return text.encode()


def png_chunk(tag, body):
    return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF)


def png_huge_header(data):
    # A well-formed header (CRC right) claiming an image of 100000 x 100000.
    ihdr = struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
    return data[:8] + png_chunk(b"IHDR", ihdr) + data[33:]


def png_bad_crc(data):
    d = bytearray(data)
    if len(d) > 32:
        d[29] ^= 0xFF  # inside IHDR's CRC
    return bytes(d)


def wav_lying_sizes(data):
    d = bytearray(data)
    for tag in (b"RIFF", b"data", b"fmt "):
        i = d.find(tag)
        if i >= 0 and i + 8 <= len(d):
            d[i + 4:i + 8] = struct.pack("<I", 0xFFFFFFF0)
    return bytes(d)


def wav_zero_channels(data):
    d = bytearray(data)
    i = d.find(b"fmt ")
    if i >= 0 and i + 12 <= len(d):
        d[i + 10:i + 12] = struct.pack("<H", 0)
    return bytes(d)


def ogg_lying_pages(data):
    d = bytearray(data)
    at = 0
    while True:
        i = d.find(b"OggS", at)
        if i < 0 or i + 27 > len(d):
            break
        d[i + 26] = 255  # more segments than the page holds
        at = i + 4
    return bytes(d)


DAMAGES = {
    "json": [truncated, emptied, garbage, huge, json_wrong_types, json_deep],
    "atlas": [truncated, emptied, garbage, atlas_lying],
    "png": [truncated, emptied, garbage, png_huge_header, png_bad_crc],
    "wav": [truncated, emptied, garbage, wav_lying_sizes, wav_zero_channels],
    "ogg": [truncated, emptied, garbage, ogg_lying_pages],
}
# One file of each kind that the route reads, by role.
FILES = [
    "scenes/Zestrels_Intro.json",
    "scenes/Zestrels_Menu.json",
    "scenes/Zestrels_Storyboard.json",
    "Resources/UI_Controll.json",
    "Resources/Config/General_Game_Config.json",
    "Resources/STB/STBApple.json",
    "skeletons/title.json",
    "skeletons/title.atlas",
    "skeletons/title.png",
    "skeletons/stb_apple.json",
    "skeletons/stb_apple.atlas",
    "skeletons/stb_apple.png",
    "audio/Bonus-Item.wav",
    "audio/Peace-Innocence-Of-A-Child-cut.ogg",
    "audio/STB-Apple-1.ogg",
]


def damaged_copy(assets, rel, data, work):
    """assets/ as symbolic links, with `rel` a real file holding `data`."""
    dest = os.path.join(work, "assets")
    shutil.rmtree(dest, ignore_errors=True)
    subprocess.run(["cp", "-rs", os.path.abspath(assets), dest], check=True)
    target = os.path.join(dest, rel)
    os.unlink(target)
    with open(target, "wb") as f:
        f.write(data)
    return dest


def play(binary, assets, work):
    cmd = [binary, "--headless", "--assets", assets, "--autoplay", ROUTE, "--seconds", "45", "--trace",
           os.path.join(work, "trace.jsonl"), "--data-dir", os.path.join(work, "data"),
           # Pictures make the game draw, so images are decoded as they would be in a window.
           "--screenshot", os.path.join(work, "shots"), "--screenshot-every", "3"]
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=300)
        return p.returncode, p.stderr
    except subprocess.TimeoutExpired:
        return None, "timed out"


def judge(rel, code, err):
    """None when the game behaved, else what went wrong."""
    if code is None:
        return "hung (no exit in 300 s)"
    if code < 0:
        return "killed by signal %d" % -code
    found = [l for l in err.splitlines() if any(s in l for s in SANITIZER)]
    if found:
        return "sanitizer: " + found[0][:200]
    lines = [l for l in err.splitlines() if l.strip()]
    name = os.path.basename(rel)
    stem = os.path.splitext(name)[0]
    if code == 2:
        if len(lines) != 1:
            return "exit 2 with %d lines instead of one" % len(lines)
        return None
    if code not in (0, 3):
        return "exit %d" % code
    if not any((name in l or stem in l) and ("[error]" in l or "[warning]" in l) for l in lines):
        return "went on without a log line naming %s" % name
    return None


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "zestrels"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--only", default=None, help="a regular expression the file must match")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args(argv)
    if not os.access(args.bin, os.X_OK):
        print("damage_test: no game binary at %s" % args.bin, file=sys.stderr)
        return 2
    cases = []
    for rel in FILES:
        if args.only and not re.search(args.only, rel):
            continue
        if not os.path.isfile(os.path.join(args.assets, rel)):
            print("skip     %s (not in this content)" % rel)
            continue
        kind = os.path.splitext(rel)[1].lstrip(".")
        cases += [(rel, damage) for damage in DAMAGES[kind]]

    def one(case):
        rel, damage = case
        with open(os.path.join(args.assets, rel), "rb") as f:
            good = f.read()
        with tempfile.TemporaryDirectory(prefix="damage-") as work:
            code, err = play(args.bin, damaged_copy(args.assets, rel, damage(good), work), work)
        return rel, damage.__name__, code, err, judge(rel, code, err)

    bad = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for rel, name, code, err, wrong in pool.map(one, cases):
            if wrong:
                bad += 1
                tail = "\n           ".join(err.strip().splitlines()[-4:])
                print("FAIL     %-44s %-18s %s\n           %s" % (rel, name, wrong, tail))
            else:
                print("ok       %-44s %-18s exit %s" % (rel, name, code))
    print("%d damaged files played: %d wrong" % (len(cases), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
