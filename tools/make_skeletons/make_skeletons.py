#!/usr/bin/env python3
"""Writes skeletons (JSON + text atlas + PNG page) from a compact table and SVG art.

    tools/make_skeletons/make_skeletons.py [--table assets/skeletons/skeletons.json] [--out DIR] [--check]
                                           [--only NAME,NAME...]

The table is skeletons.json and every tables/*.json beside it (one file per area of the game).

The table lists skeletons; each has parts (one bone and slot each), skins that recolour parts, and
animations built from simple motions (bounce, sway, slide, lid-open, pulse) with events at given
times. A skeleton with "art" draws each part from the SVG group whose id is the part's "group"
(file assets/art/<art>.svg, rendered by rsvg-convert with the game's palette and line style below);
a skeleton without it is an older placeholder drawn from a shape and a label. Output uses the 4.x
JSON shape and the bounds/offsets atlas form. Nothing is written unless every skeleton builds.
--check regenerates into a temporary folder and fails when the committed files differ.
Only the standard library and rsvg-convert (Debian librsvg2-bin) are used.
"""
import argparse
import concurrent.futures
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from common.tables import table_files  # noqa: E402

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
MAX_PAGE = 2048

# The game's one palette: role -> (fill, shade, outline). SVG art names a role by class:
# class="orange" is the filled, outlined shape; "orange-fill" the fill alone (to merge shapes
# under one outline); "orange-shade" the side away from the light;
# "orange-line" an outline-only stroke; "hi" the soft highlight; "eye", "catch", "cheek", "mouth"
# the face.
PALETTE = {
    "apple": ("#E8413B", "#B92D2C", "#7A1E1E"),
    "banana": ("#FFD93B", "#E0B22A", "#8A6514"),
    "cherry": ("#C8102E", "#94102A", "#5C0A1A"),
    "grape": ("#7B4FB3", "#5A3688", "#35204F"),
    "mango": ("#FFB52E", "#E8892A", "#8A4E12"),
    "orange": ("#FF8C1A", "#D96B0F", "#7F3D08"),
    "pineapple": ("#F5C242", "#D49A24", "#7A5512"),
    "pineleaf": ("#4CAF50", "#2E7D32", "#1B4D1E"),
    "strawberry": ("#F2384A", "#C4213A", "#7A1424"),
    "seed": ("#FFF3C4", "#F0DFA0", "#8A6514"),
    "rind": ("#3FA34D", "#2A7A36", "#184A20"),
    "flesh": ("#F5515F", "#D23A4A", "#7A1424"),
    "leaf": ("#5CBF4A", "#3E8F33", "#22561D"),
    "sky": ("#BDE6FF", "#9FD3F2", "#4F7F9C"),
    "cream": ("#FFF6E3", "#F0E0C0", "#8A7350"),
    "wood": ("#C98B52", "#9C6436", "#5E3A1E"),
    "skin": ("#FFD6B8", "#E8B08C", "#9A6446"),
    "steel": ("#DCE3EA", "#AFBAC6", "#55616E"),
    "blue": ("#3FA2F0", "#2C7FC8", "#17476F"),
    "rubber": ("#4B5058", "#363A40", "#1E2125"),
}
# One line style, in skeleton units (pages are drawn at textureScale, so lines scale with them).
LINE = {"outline": 12, "detail": 6}
FACE = {"eye": "#3B2314", "catch": "#FFFFFF", "cheek": "#FF7F8A", "mouth": "#7A1E1E", "hi": "#FFFFFF"}


def art_style():
    """The stylesheet every rendered part gets: the palette and line table as CSS classes."""
    join = "stroke-linejoin:round;stroke-linecap:round"
    rules = []
    for role, (fill, shade, line) in sorted(PALETTE.items()):
        rules.append(".%s{fill:%s;stroke:%s;stroke-width:%g;%s}" % (role, fill, line, LINE["outline"], join))
        rules.append(".%s-shade{fill:%s;stroke:none}" % (role, shade))
        rules.append(".%s-fill{fill:%s;stroke:none}" % (role, fill))
        rules.append(".%s-line{fill:none;stroke:%s;stroke-width:%g;%s}" % (role, line, LINE["outline"], join))
        rules.append(".%s-detail{fill:none;stroke:%s;stroke-width:%g;%s}" % (role, line, LINE["detail"], join))
    rules.append(".hi{fill:%s;fill-opacity:0.55;stroke:none}" % FACE["hi"])
    rules.append(".eye{fill:%s;stroke:none}" % FACE["eye"])
    rules.append(".catch{fill:%s;stroke:none}" % FACE["catch"])
    rules.append(".cheek{fill:%s;fill-opacity:0.6;stroke:none}" % FACE["cheek"])
    rules.append(".mouth{fill:none;stroke:%s;stroke-width:%g;%s}" % (FACE["mouth"], LINE["detail"], join))
    return "".join(rules)


class BuildError(Exception):
    pass


SVG_NS = "http://www.w3.org/2000/svg"


def load_art(path):
    """Groups of one SVG file by id; a malformed file names itself and where it breaks."""
    try:
        tree = ET.parse(path)
    except FileNotFoundError:
        raise BuildError("%s: no such art file" % path)
    except ET.ParseError as e:
        raise BuildError("%s: malformed SVG: %s" % (path, e))
    root = tree.getroot()
    if root.tag not in ("{%s}svg" % SVG_NS, "svg"):
        raise BuildError("%s: malformed SVG: the root element is <%s>, not <svg>" % (path, root.tag))
    return {el.get("id"): el for el in root.iter() if el.tag in ("{%s}g" % SVG_NS, "g") and el.get("id")}


def decode_png(data, what):
    """RGBA rows of an 8-bit RGBA or RGB, non-interlaced PNG (what rsvg-convert writes)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise BuildError("%s: rsvg-convert did not return a PNG" % what)
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise BuildError("%s: unexpected PNG form (depth %d, colour type %d)" % (what, depth, ctype))
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    # A part with no transparent pixel comes back as RGB; it gets an opaque alpha below.
    bpp = 4 if ctype == 6 else 3
    stride, rows, prev = w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 4 else
                    b"".join(bytes(line[x * 3:x * 3 + 3]) + b"\xff" for x in range(w)))
        prev = line
    return w, h, rows


def render_part(svg_path, group, part, w, h, rsvg):
    """One part's group alone, its box (size, centred on 0,0) drawn into w x h pixels."""
    what = "%s: part %r" % (svg_path, part["name"])
    if rsvg is None:
        raise BuildError("%s: rsvg-convert not installed (Debian librsvg2-bin)" % what)
    pw, ph = part["size"]
    doc = ET.Element("{%s}svg" % SVG_NS, {"width": str(w), "height": str(h),
                             "viewBox": "%g %g %g %g" % (-pw / 2, -ph / 2, pw, ph)})
    ET.SubElement(doc, "{%s}style" % SVG_NS).text = art_style()
    doc.append(group)
    ET.register_namespace("", SVG_NS)
    try:
        r = subprocess.run([rsvg, "--format=png"], input=ET.tostring(doc), capture_output=True, timeout=60)
    except OSError as e:
        raise BuildError("%s: cannot run rsvg-convert: %s" % (what, e))
    if r.returncode != 0:
        raise BuildError("%s: rsvg-convert failed: %s" % (what, r.stderr.decode(errors="replace").strip()))
    rw, rh, rows = decode_png(r.stdout, what)
    if (rw, rh) != (w, h):
        raise BuildError("%s: rendered %dx%d, wanted %dx%d" % (what, rw, rh, w, h))
    return rows


def maxrects(pw, ph, cells, turn, rule):
    """Max-rects packing of padded cells (w, h) into a pw x ph page; [(x, y, turned)] in input
    order, or None when they do not all fit. Rule "best": each step places, of every cell still
    to place (and each way it may lie when `turn`), the one leaving the least on the shorter
    side of a free rectangle (best short side fit). Rule "lowest", for the pages that one
    misses: tallest first, each as high and then as far left as it goes."""
    free = [(0, 0, pw, ph)]
    pos = [None] * len(cells)
    if rule == "best":
        # Larger cells first on ties, then input order: the same input always packs the same.
        todo = sorted(range(len(cells)), key=lambda i: (-cells[i][0] * cells[i][1], -max(cells[i]), i))
    else:
        todo = sorted(range(len(cells)), key=lambda i: (-cells[i][1], -cells[i][0], i))
    while todo:
        best = None
        for i in todo if rule == "best" else todo[:1]:
            w, h = cells[i]
            for turned, cw, ch in ((False, w, h), (True, h, w)) if turn and w != h else ((False, w, h),):
                for fx, fy, fw, fh in free:
                    if cw <= fw and ch <= fh:
                        if rule == "lowest":
                            key = (fy, fx, turned)
                        else:
                            key = tuple(sorted((fw - cw, fh - ch))) + (turned, fy, fx)
                        if best is None or key < best[0]:
                            best = (key, i, fx, fy, cw, ch, turned)
        if best is None:
            return None
        _, i, x, y, w, h, turned = best
        pos[i] = (x, y, turned)
        todo.remove(i)
        split = []
        for f in free:
            fx, fy, fw, fh = f
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                split.append(f)
                continue
            if x > fx:
                split.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                split.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                split.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                split.append((fx, y + h, fw, fy + fh - y - h))
        # Keep only maximal free rectangles (the first of two equal ones).
        free = [a for n, a in enumerate(split)
                if not any(m != n and b[0] <= a[0] and b[1] <= a[1] and a[0] + a[2] <= b[0] + b[2] and
                           a[1] + a[3] <= b[1] + b[3] and (a != b or m < n) for m, b in enumerate(split))]
    return pos


def pack(sizes):
    """Smallest power-of-two page (by area, then squarest) a max-rects packing fits in, so no half
    of the page is left empty. Parts are turned a quarter (the atlas's "rotate: 90") only when
    no packing of that page fits them upright; of the wide and the tall page of one shape the
    wider wins. So a one-part picture shown as a sprite is never turned.
    Returns (page_w, page_h, [(x, y, turned)] in input order)."""
    cells = [(w + CELL_PAD, h + CELL_PAD) for w, h in sizes]
    need = sum(w * h for w, h in cells)
    dims = [1 << k for k in range(4, 12)]
    pages = sorted(((a, b) for a in dims for b in dims), key=lambda d: (d[0] * d[1], abs(d[0] - d[1]), -d[0]))
    for n, (pw, ph) in enumerate(pages):
        if pw * ph < need or (n and pages[n - 1] == (ph, pw)):
            continue  # too small, or the tall page of a shape whose wide one was tried with it
        for turn in (False, True):
            for rule in ("best", "lowest"):
                for w, h in sorted({(pw, ph), (ph, pw)}, reverse=True):
                    pos = maxrects(w, h, cells, turn, rule)
                    if pos is not None:
                        return w, h, pos
    raise BuildError("the parts do not fit one %dx%d page" % (MAX_PAGE, MAX_PAGE))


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


def shift_keys(keys, t0):
    """Keys of a motion moved to start at t0 (the curve's handles move with them)."""
    if not t0:
        return keys
    out = []
    for k in keys:
        k = dict(k)
        k["time"] = round(k.get("time", 0) + t0, 6)
        if "curve" in k:
            c = list(k["curve"])
            for i in range(0, len(c), 2):
                c[i] = round(c[i] + t0, 6)
            k["curve"] = c
        if k["time"] == 0:
            del k["time"]
        out.append(k)
    return out


def merge_keys(timelines, kind, keys):
    """Adds keys to one timeline; keys at a time already keyed replace the older ones."""
    have = {k.get("time", 0): k for k in timelines.get(kind, [])}
    for k in keys:
        have[k.get("time", 0)] = k
    timelines[kind] = [have[t] for t in sorted(have)]


def key_time(key, what):
    if not isinstance(key, list) or not key or not isinstance(key[0], (int, float)) or key[0] < 0:
        raise ValueError("%s: each key is [time, ...] with a time of 0 or more, not %r" % (what, key))
    stepped = key[-1] == "stepped"
    return float(key[0]), (key[1:-1] if stepped else key[1:]), stepped


def bone_keys(kind, keys):
    """Keys of a keyed bone timeline: rotate [t, deg], translate [t, x, y], scale [t, sx, sy]."""
    want = 1 if kind == "rotate" else 2
    out = []
    for key in keys:
        t, vals, stepped = key_time(key, kind)
        if len(vals) != want or not all(isinstance(v, (int, float)) for v in vals):
            raise ValueError("%s key %r: wants [time, %s]" % (kind, key, "degrees" if want == 1 else "x, y"))
        k = {"value": vals[0]} if kind == "rotate" else {"x": vals[0], "y": vals[1]}
        if t:
            k["time"] = t
        if stepped:
            k["curve"] = "stepped"
        out.append(k)
    if [k.get("time", 0) for k in out] != sorted(k.get("time", 0) for k in out):
        raise ValueError("%s keys are not in time order" % kind)
    return out


def slot_keys(m, parts, stl):
    """Attachment [t, name|None] and colour [t, "#RRGGBBAA"] keys of one slot."""
    part = next((p for p in parts if p["name"] == m["slot"]), None)
    if part is None:
        raise ValueError("keys name no part %r" % m["slot"])
    names = {part["name"]} | set(part.get("alts", {}))
    if "attachment" in m:
        keys = []
        for key in m["attachment"]:
            t, vals, _ = key_time(key, "attachment")
            if len(vals) != 1 or (vals[0] is not None and vals[0] not in names):
                raise ValueError("slot %r: attachment key %r names none of %s (or null)" % (m["slot"], key, sorted(names)))
            keys.append({"time": t, "name": vals[0]} if t else {"name": vals[0]})
        stl.setdefault(m["slot"], {})["attachment"] = keys
    if "color" in m:
        keys = []
        for key in m["color"]:
            t, vals, stepped = key_time(key, "color")
            if len(vals) != 1 or not isinstance(vals[0], str):
                raise ValueError("slot %r: colour key %r wants [time, \"#RRGGBBAA\"]" % (m["slot"], key))
            c = vals[0].lstrip("#")
            parse_hex(c)
            k = {"color": (c + "ff" if len(c) == 6 else c).lower()}
            if t:
                k["time"] = t
            if stepped:
                k["curve"] = "stepped"
            keys.append(k)
        stl.setdefault(m["slot"], {})["rgba"] = keys


def legacy_page(sk):
    """Atlas lines and page of an older placeholder: coloured shapes with labels, 1024 wide."""
    name, parts, skins = sk["name"], sk["parts"], sk.get("skins", [])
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

    used = sum(r[6] * r[7] for r in placed)
    return atlas, canvas, used / float(page_w * page_h)


def build_page(sk, art_dir, rsvg):
    """Atlas lines and page of a skeleton drawn from SVG art; every part names its group."""
    name, parts, scale = sk["name"], sk["parts"], sk.get("textureScale", 0.5)
    svg_path = os.path.join(art_dir, sk["art"] + ".svg")
    files = {svg_path: load_art(svg_path)}

    def locate(gid):
        """"fruits#apple_body" is a group of another art file; a bare id one of the skeleton's own."""
        path = svg_path
        if "#" in gid:
            other, gid = gid.split("#", 1)
            if not other or "/" in other or "\\" in other or other.startswith("."):
                raise BuildError("%s: %r names no art file" % (svg_path, other))
            path = os.path.join(art_dir, other + ".svg")
            if path not in files:
                files[path] = load_art(path)
        return path, files[path].get(gid), gid

    regions = []  # (region name, part, group id)
    for p in parts:
        if not p.get("group"):
            raise BuildError("%s: part %r names no SVG group" % (svg_path, p["name"]))
        regions.append((p["name"], p, p["group"]))
        for alt, gid in p.get("alts", {}).items():
            regions.append((p["name"] + "_" + alt, p, gid))
    for s in sk.get("skins", []):
        for part_name, gid in s.get("groups", {}).items():
            part = next((p for p in parts if p["name"] == part_name), None)
            if part is None:
                raise BuildError("%s: skin %r names no part %r" % (svg_path, s["name"], part_name))
            regions.append((part_name + "_" + s["name"], part, gid))
    located = []
    for rname, part, gid in regions:
        path, group, bare = locate(gid)
        if group is None:
            raise BuildError("%s: part %r: no group with id %r" % (path, rname, bare))
        located.append((path, group))
    sizes = [(max(2, int(p["size"][0] * scale)), max(2, int(p["size"][1] * scale))) for _, p, _ in regions]
    page_w, page_h, pos = pack(sizes)
    canvas = Canvas(page_w, page_h)
    atlas = [name + ".png", "size: %d, %d" % (page_w, page_h), "filter: Linear, Linear"]
    used = 0
    for (rname, part, gid), (path, group), (w, h), (rx, ry, turned) in zip(regions, located, sizes, pos):
        rows = render_part(path, group, dict(part, name=rname), w, h, rsvg)
        if turned:
            # Stored a quarter turn counter-clockwise: the picture's top row becomes the left column.
            rows = [b"".join(rows[t][s * 4:s * 4 + 4] for t in range(h)) for s in range(w - 1, -1, -1)]
        span = h if turned else w
        for y, row in enumerate(rows):
            i = ((ry + y) * page_w + rx) * 4
            canvas.px[i:i + span * 4] = row
        atlas += [rname, "bounds: %d, %d, %d, %d" % (rx, ry, w, h)] + (["rotate: 90"] if turned else [])
        used += w * h
    return atlas, canvas, used / float(page_w * page_h)


def build(sk, art_dir=None, rsvg=None):
    name = sk["name"]
    parts = sk["parts"]
    skins = sk.get("skins", [])
    if "art" in sk:
        atlas, canvas, fill = build_page(sk, art_dir, rsvg)
    else:
        atlas, canvas, fill = legacy_page(sk)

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
        slot = {"name": p["name"], "bone": bone}
        if not p.get("hidden"):
            slot["attachment"] = p["name"]
        slots.append(slot)
        default_atts[p["name"]] = {p["name"]: {"width": p["size"][0], "height": p["size"][1]}}
        for alt in p.get("alts", {}):
            if alt == p["name"]:
                raise ValueError("part %r: an alt may not have the part's own name" % p["name"])
            default_atts[p["name"]][alt] = {"name": p["name"] + "_" + alt, "path": p["name"] + "_" + alt,
                                            "width": p["size"][0], "height": p["size"][1]}
    skin_list = [{"name": "default", "attachments": default_atts}]
    for s in skins:
        atts = {}
        for part_name in s.get("groups" if "art" in sk else "recolor", {}):
            part = next(p for p in parts if p["name"] == part_name)
            atts[part_name] = {part_name: {"name": part_name + "_" + s["name"], "path": part_name + "_" + s["name"],
                                           "width": part["size"][0], "height": part["size"][1]}}
        skin_list.append({"name": s["name"], "attachments": atts})

    events = {}
    animations = {}
    for a in sk["animations"]:
        d = float(a["duration"])
        tl, stl = {}, {}
        for m in a.get("motions", []):
            if "slot" in m:
                slot_keys(m, parts, stl)
                continue
            bone = m.get("bone", parts[0].get("bone", parts[0]["name"]))
            if "motion" not in m:
                for kind in ("rotate", "translate", "scale"):
                    if kind in m:
                        merge_keys(tl.setdefault(bone, {}), kind, bone_keys(kind, m[kind]))
                continue
            amount = m.get("amount", DEFAULT_AMOUNT.get(m["motion"], 0))
            start, end = float(m.get("from", 0)), float(m.get("to", d))
            reps = int(m.get("repeat", 1))
            if not (0 <= start < end <= d + 1e-9) or reps < 1:
                raise ValueError("animation %r: motion %r needs 0 <= from < to <= duration and repeat >= 1"
                                 % (a["name"], m["motion"]))
            span = (end - start) / reps
            for r in range(reps):
                kind, keys = keys_for(m["motion"], span, amount)
                merge_keys(tl.setdefault(bone, {}), kind, shift_keys(keys, start + r * span))
        anim = {}
        if tl:
            anim["bones"] = tl
        if stl:
            anim["slots"] = stl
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
    return doc, "\n".join(atlas) + "\n", canvas.png(), fill


def load_tables(table_path):
    """The main table and every tables/*.json beside it, as one list of rows, each row's file kept
    in "_file". A name defined twice names both files; a row "like" another takes that row's
    drawing (art, parts, skins, textureScale) unless it gives its own."""
    rows, where = [], {}
    for path in table_files(table_path, "tables", ".json"):
        try:
            with open(path, encoding="utf-8") as f:
                doc = json.load(f)
        except (OSError, ValueError) as e:
            raise BuildError("%s: %s" % (path, e))
        if not isinstance(doc, dict) or not isinstance(doc.get("skeletons"), list):
            raise BuildError('%s: wants {"skeletons": [...]}' % path)
        for sk in doc["skeletons"]:
            if not isinstance(sk, dict) or not isinstance(sk.get("name"), str) or not sk["name"]:
                raise BuildError("%s: a skeleton row has no name" % path)
            if sk["name"] in where:
                raise BuildError("skeleton %r is defined twice: in %s and in %s" % (sk["name"], where[sk["name"]], path))
            where[sk["name"]] = path
            rows.append(dict(sk, _file=path))
    by_name = {sk["name"]: sk for sk in rows}
    out = []
    for sk in rows:
        if "like" in sk:
            base = by_name.get(sk["like"])
            if base is None:
                raise BuildError("%s: skeleton %r is like %r, which no table defines" % (sk["_file"], sk["name"], sk["like"]))
            if "like" in base:
                raise BuildError("%s: skeleton %r is like %r, which is itself like another" % (sk["_file"], sk["name"], sk["like"]))
            sk = dict({k: base[k] for k in ("art", "parts", "skins", "textureScale") if k in base}, **sk)
        out.append(sk)
    return out


def build_one(sk, table_path, art_dir, rsvg):
    """One skeleton's parts, or the error that names it (picklable, for the worker processes)."""
    table_path = sk.get("_file", table_path)
    try:
        return build(sk, art_dir, rsvg), None
    except BuildError as e:
        return None, "skeleton %r: %s" % (sk.get("name"), e)
    except (KeyError, ValueError, StopIteration, TypeError) as e:
        return None, "%s: skeleton %r: %s" % (table_path, sk.get("name"), e)


def generate(table, table_path, art_dir, rsvg):
    """Every skeleton's files as {file name: bytes}; raises BuildError on the first bad one (in
    table order). Skeletons are drawn in parallel, one process each at a time."""
    rows = table["skeletons"]
    args = [(sk, table_path, art_dir, rsvg) for sk in rows]
    if len(rows) > 1 and (os.cpu_count() or 1) > 1:
        with concurrent.futures.ProcessPoolExecutor(max_workers=os.cpu_count()) as pool:
            results = list(pool.map(build_one, *zip(*args)))
    else:
        results = [build_one(*a) for a in args]
    files, report = {}, []
    for sk, (built, error) in zip(rows, results):
        if error:
            raise BuildError(error)
        doc, atlas, png, fill = built
        files[sk["name"] + ".json"] = (json.dumps(doc, indent=1) + "\n").encode("utf-8")
        files[sk["name"] + ".atlas"] = atlas.encode("utf-8")
        files[sk["name"] + ".png"] = png
        report.append((sk["name"], fill))
    return files, report


def write_all(files, out):
    """Each file through a temporary beside it, so a good file is never left half written."""
    os.makedirs(out, exist_ok=True)
    for fname, data in sorted(files.items()):
        path = os.path.join(out, fname)
        fd, tmp = tempfile.mkstemp(dir=out, prefix="." + fname + ".")
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(data)
            os.replace(tmp, path)
        except BaseException:
            os.unlink(tmp)
            raise


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--table", default=os.path.join(root, "assets", "skeletons", "skeletons.json"))
    ap.add_argument("--art", default=None, help="SVG art folder (default: art/ beside the table's folder)")
    ap.add_argument("--out", default=None, help="output folder (default: the table's folder)")
    ap.add_argument("--check", action="store_true",
                    help="regenerate into a temporary folder; fail when the output folder differs")
    ap.add_argument("--only", default=None, metavar="NAME[,NAME...]",
                    help="build and write only these skeletons (others' files are left alone)")
    args = ap.parse_args(argv)
    table_dir = os.path.dirname(os.path.abspath(args.table))
    out = args.out or table_dir
    art_dir = args.art or os.path.join(os.path.dirname(table_dir), "art")
    try:
        table = {"skeletons": load_tables(args.table)}
    except BuildError as e:
        print("make_skeletons: %s" % e, file=sys.stderr)
        return 1
    if args.only is not None:
        only = [n for n in args.only.split(",") if n]
        unknown = sorted(set(only) - {sk["name"] for sk in table["skeletons"]})
        if unknown:
            print("make_skeletons: --only names no skeleton of the tables: %s" % ", ".join(unknown), file=sys.stderr)
            return 1
        table = dict(table, skeletons=[sk for sk in table["skeletons"] if sk["name"] in only])
    rsvg = shutil.which(os.environ.get("RSVG_CONVERT", "rsvg-convert"))
    skipped = []
    if args.check and rsvg is None:
        # The committed pages stand; only the placeholders can be regenerated without a renderer.
        skipped = [sk["name"] for sk in table["skeletons"] if "art" in sk]
        table = dict(table, skeletons=[sk for sk in table["skeletons"] if "art" not in sk])
    try:
        files, report = generate(table, args.table, art_dir, rsvg)
    except BuildError as e:
        print("make_skeletons: %s" % e, file=sys.stderr)
        return 1
    if args.check:
        with tempfile.TemporaryDirectory() as tmp:
            write_all(files, tmp)
            stale = []
            for fname in sorted(files):
                try:
                    with open(os.path.join(out, fname), "rb") as f:
                        same = f.read() == files[fname]
                except OSError:
                    same = False
                if not same:
                    stale.append(fname)
        for fname in stale:
            print("%s: differs from what the table and art give; run tools/make_skeletons/make_skeletons.py"
                  % os.path.join(out, fname), file=sys.stderr)
        if skipped:
            print("skipped: rsvg-convert not installed (not checked: %s)" % ", ".join(skipped))
        if stale:
            return 1
        print("up to date: %d files" % len(files))
        return 0
    write_all(files, out)
    for name, fill in report:
        print("wrote %s.{json,atlas,png} (page fill %.0f%%)" % (os.path.join(out, name), fill * 100))
    return 0


if __name__ == "__main__":
    sys.exit(main())
