#!/usr/bin/env python3
"""Copies the assets for the browser build's download into OUT: the art sources are left out
(only their generated atlases are read) and every WAV clip becomes Ogg Vorbis (about a tenth of
the bytes; the game finds "audio/X" as X.wav or X.ogg). A clip whose Ogg would not be smaller
stays WAV. Files already staged and newer than their source are kept.

  stage_assets.py ASSETS OUT
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys


def stage(src_root, out_root):
    jobs = []
    wanted = set()
    for dirpath, dirnames, filenames in os.walk(src_root):
        rel = os.path.relpath(dirpath, src_root)
        if rel == "art" or rel.startswith("art" + os.sep):
            dirnames[:] = []
            continue
        os.makedirs(os.path.join(out_root, rel), exist_ok=True)
        for name in filenames:
            src = os.path.join(dirpath, name)
            if name.lower().endswith(".wav") and not os.path.exists(src[:-4] + ".ogg"):
                jobs.append((src, os.path.join(out_root, rel, name[:-4] + ".ogg")))
            else:
                dst = os.path.join(out_root, rel, name)
                wanted.add(dst)
                if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
                    shutil.copy2(src, dst)
    def convert(job):
        src, dst = job
        if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src):
            return dst
        tmp = dst + ".tmp.ogg"
        subprocess.run(["sox", "-q", src, "-C", "4", tmp], check=True)
        if os.path.getsize(tmp) < os.path.getsize(src):
            os.replace(tmp, dst)
            return dst
        os.remove(tmp)
        keep = dst[:-4] + ".wav"
        shutil.copy2(src, keep)
        return keep
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        wanted.update(pool.map(convert, jobs))
    # Files whose source went away (or became Ogg) leave the staged copy too.
    for dirpath, _, filenames in os.walk(out_root):
        for name in filenames:
            p = os.path.join(dirpath, name)
            if p not in wanted:
                os.remove(p)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: stage_assets.py ASSETS OUT")
    try:
        stage(sys.argv[1], sys.argv[2])
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"stage_assets.py: {e}")
