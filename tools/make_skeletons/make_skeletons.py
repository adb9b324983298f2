#!/usr/bin/env python3
"""Writes placeholder skeletons (JSON + text atlas + PNG page) from a compact table.

    tools/make_skeletons/make_skeletons.py [--table assets/skeletons/skeletons.json] [--out assets/skeletons]

The table lists skeletons; each has parts (one bone, slot and coloured shape each), skins that
recolour parts, and animations built from simple motions (bounce, sway, slide, lid-open, pulse)
with events at given times. Output uses the 4.x JSON shape and the bounds/offsets atlas form.
Only the standard library is used (PNG written with zlib).
"""
import argparse
import json
import math
import os
import struct
import sys
import zlib

# 3x5 pixel font for labels (upper case, digits, a few signs).
FONT = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "J": "001001001101010", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010", "P": "110101110100100",
    "Q": "010101101110011", "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "U": "101101101101111", "V": "101101101101010", "W": "101101111111101", "X": "101101010101101",
    "Y": "101101010010010", "Z": "111001010100111", "0": "111101101101111", "1": "010110010010111",
    "2": "110001010100111", "3": "110001010001110", "4": "101101111001001", "5": "111100110001110",
    "6": "011100111101111", "7": "111001010010010", "8": "111101111101111", "9": "111101111001110",
    "_": "000000000000111", "-": "000000111000000", " ": "000000000000000", "/": "001001010100100",
}

CELL_PAD = 2


def parse_hex(c):
    c = c.lstrip("#")
    if len(c) == 6:
        c += "ff"
    return tuple(int(c[i:i + 2], 16) for i in range(0, 8, 2))


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def put(self, x, y, rgba):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(rgba)

    def shape(self, kind, x0, y0, w, h, rgba):
        dark = tuple(max(0, int(c * 0.6)) for c in rgba[:3]) + (255,)
        for y in range(h):
            for x in range(w):
                u, v = (x + 0.5) / w * 2 - 1, (y + 0.5) / h * 2 - 1
                if kind in ("circle", "ellipse"):
                    d = u * u + v * v
                    inside, edge = d <= 1, d > 0.8
                elif kind == "triangle":
                    inside = abs(u) <= (v + 1) / 2
                    edge = abs(u) > (v + 1) / 2 - 0.12 or v > 0.85
                elif kind == "wave":
                    crest = 0.3 * math.sin(u * math.pi * 2)
                    inside, edge = v >= crest, v < crest + 0.15
                else:  # rect, rounded
                    r = 0.35 if kind == "rounded" else 0
                    cx, cy = max(abs(u) - (1 - r), 0), max(abs(v) - (1 - r), 0)
                    inside = (cx * cx + cy * cy <= r * r) if r else True
                    edge = abs(u) > 0.9 or abs(v) > 0.9
                if inside:
                    self.put(x0 + x, y0 + y, dark if edge else rgba)

    def label(self, text, x0, y0, w, h):
        text = "".join(ch for ch in text.upper() if ch in FONT)[:24]
        if not text:
            return
        scale = max(1, min(w // (len(text) * 4 + 1), h // 7))
        tw = len(text) * 4 * scale
        sx, sy = x0 + (w - tw) // 2, y0 + (h - 5 * scale) // 2
        for i, ch in enumerate(text):
            g = FONT[ch]
            for r in range(5):
                for c in range(3):
                    if g[r * 3 + c] == "1":
                        for dy in range(scale):
                            for dx in range(scale):
                                self.put(sx + (i * 4 + c) * scale + dx, sy + r * scale + dy, (255, 255, 255, 255))

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 4:(y + 1) * self.w * 4]) for y in range(self.h))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def keys_for(motion, duration, amount):
    """Timeline type and keys of one motion; looping motions end where they start."""
    d = duration
    if motion == "bounce":
        return "translate", [{"y": 0}, {"time": d / 2, "y": amount}, {"time": d, "y": 0}]
    if motion == "sway":
        return "rotate", [{"value": 0}, {"time": d / 4, "value": amount}, {"time": 3 * d / 4, "value": -amount},
                          {"time": d, "value": 0}]
    if motion == "slide":
        return "translate", [{"x": -amount, "curve": [d / 3, -amount, 2 * d / 3, 0, d / 3, 0, 2 * d / 3, 0]},
                             {"time": d, "x": 0}]
    if motion == "lid-open":
        return "rotate", [{"value": 0}, {"time": d, "value": amount}]
    if motion == "pulse":
        s = 1 + amount / 100.0
        return "scale", [{"x": 1, "y": 1}, {"time": d / 2, "x": s, "y": s}, {"time": d, "x": 1, "y": 1}]
    raise ValueError("unknown motion " + motion)


DEFAULT_AMOUNT = {"bounce": 20, "sway": 8, "slide": 300, "lid-open": 100, "pulse": 8}


def build(sk):
    name = sk["name"]
    parts = sk["parts"]
    skins = sk.get("skins", [])
    # Regions: each part, then each skin's recoloured parts.
    regions = []  # (region name, part, colour, label)
    for p in parts:
        regions.append((p["name"], p, p.get("color", "#888888"), p.get("label", "")))
    for s in skins:
        for part_name, col in s.get("recolor", {}).items():
            part = next(p for p in parts if p["name"] == part_name)
            regions.append((part_name + "_" + s["name"], part, col, s.get("label", s["name"])))
    # Shelf packing at half resolution (attachments are drawn at full size from a half-size image).
    scale = sk.get("textureScale", 0.5)
    page_w = 1024
    x = y = shelf = 0
    placed = []
    for rname, part, col, lab in regions:
        w = max(2, int(part["size"][0] * scale)) + CELL_PAD
        h = max(2, int(part["size"][1] * scale)) + CELL_PAD
        if x + w > page_w:
            x, y, shelf = 0, y + shelf, 0
        placed.append((rname, part, col, lab, x, y, w - CELL_PAD, h - CELL_PAD))
        x += w
        shelf = max(shelf, h)
    page_h = 1
    while page_h < y + shelf:
        page_h *= 2
    canvas = Canvas(page_w, page_h)
    atlas = [name + ".png", "size: %d, %d" % (page_w, page_h), "filter: Linear, Linear"]
    for rname, part, col, lab, rx, ry, rw, rh in placed:
        canvas.shape(part.get("shape", "rect"), rx, ry, rw, rh, parse_hex(col))
        if lab:
            canvas.label(lab, rx, ry, rw, rh)
        atlas += [rname, "bounds: %d, %d, %d, %d" % (rx, ry, rw, rh)]

    bones = [{"name": "root"}]
    slots = []
    default_atts = {}
    for p in parts:
        bone = p.get("bone", p["name"].replace("/", "_"))
        if not any(b["name"] == bone for b in bones):
            b = {"name": bone, "parent": p.get("parent", "root")}
            for k in ("x", "y", "rotation"):
                if k in p:
                    b[k] = p[k]
            bones.append(b)
        slots.append({"name": p["name"], "bone": bone, "attachment": p["name"]})
        default_atts[p["name"]] = {p["name"]: {"width": p["size"][0], "height": p["size"][1]}}
    skin_list = [{"name": "default", "attachments": default_atts}]
    for s in skins:
        atts = {}
        for part_name in s.get("recolor", {}):
            part = next(p for p in parts if p["name"] == part_name)
            atts[part_name] = {part_name: {"name": part_name + "_" + s["name"], "path": part_name + "_" + s["name"],
                                           "width": part["size"][0], "height": part["size"][1]}}
        skin_list.append({"name": s["name"], "attachments": atts})

    events = {}
    animations = {}
    for a in sk["animations"]:
        d = float(a["duration"])
        tl = {}
        for m in a.get("motions", []):
            bone = m.get("bone", parts[0].get("bone", parts[0]["name"]))
            kind, keys = keys_for(m["motion"], d, m.get("amount", DEFAULT_AMOUNT[m["motion"]]))
            tl.setdefault(bone, {})[kind] = keys
        anim = {}
        if tl:
            anim["bones"] = tl
        evs = []
        for e in a.get("events", []):
            events.setdefault(e["name"], {k: v for k, v in e.items() if k in ("string", "int", "float", "volume")})
            key = {"time": e["time"], "name": e["name"]}
            evs.append(key)
        if evs:
            anim["events"] = sorted(evs, key=lambda k: k["time"])
        # A hold key on the root so the duration is exactly the table's, whatever the motions.
        anim.setdefault("bones", {}).setdefault("root", {})["translate"] = [{"x": 0}, {"time": d, "x": 0}]
        animations[a["name"]] = anim

    w = max(p["size"][0] for p in parts)
    h = max(p["size"][1] for p in parts)
    doc = {"skeleton": {"spine": "4.2.0", "x": -w / 2, "y": -h / 2, "width": w, "height": h, "images": "", "audio": ""},
           "bones": bones, "slots": slots, "skins": skin_list, "events": events, "animations": animations}
    return doc, "\n".join(atlas) + "\n", canvas.png()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--table", default=os.path.join(root, "assets", "skeletons", "skeletons.json"))
    ap.add_argument("--out", default=None, help="output folder (default: the table's folder)")
    args = ap.parse_args()
    out = args.out or os.path.dirname(os.path.abspath(args.table))
    with open(args.table, encoding="utf-8") as f:
        table = json.load(f)
    os.makedirs(out, exist_ok=True)
    for sk in table["skeletons"]:
        try:
            doc, atlas, png = build(sk)
        except (KeyError, ValueError, StopIteration) as e:
            print("%s: skeleton %r: %s" % (args.table, sk.get("name"), e), file=sys.stderr)
            return 1
        base = os.path.join(out, sk["name"])
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        with open(base + ".atlas", "w", encoding="utf-8") as f:
            f.write(atlas)
        with open(base + ".png", "wb") as f:
            f.write(png)
        print("wrote", base + ".{json,atlas,png}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
