#!/usr/bin/env python3
"""A seeded random-touch monkey: drives every scene of the game through --script with taps,
double taps, drags, long holds, several fingers at once, drags off the screen and bursts of taps
(which land during transitions too), and checks that the game never crashes, that a sanitizer
build reports nothing, and that it is never left behind a transition.

    tools/monkey/monkey.py SEED COUNT [--bin build/zestrels] [--scene NAME ...] [--jobs N]

COUNT touches (finger presses) are shared out over the scenes (every scene of assets/scenes/,
plus a run from the logo that may wander through the whole game). Each run prints one line:
scene, touches, game seconds, the scenes it reached, and what went wrong if anything did.
Exit 1 when any run crashed, a sanitizer spoke, or a transition that covered the screen did
not uncover within BOUND seconds (--bound, default 12).
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from common.trace import read_trace  # noqa: E402  (tools/common, beside this tool)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
W, H = 1024, 768
SANITIZER = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer", "UndefinedBehaviorSanitizer")


def point(rnd, off=False):
    if off:  # somewhere beyond an edge
        side = rnd.randrange(4)
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        if side == 0:
            x = rnd.uniform(-300, -1)
        elif side == 1:
            x = rnd.uniform(W + 1, W + 300)
        elif side == 2:
            y = rnd.uniform(-300, -1)
        else:
            y = rnd.uniform(H + 1, H + 300)
        return x, y
    return rnd.uniform(0, W), rnd.uniform(0, H)


def at(p):
    return "screen:%.1f,%.1f" % p


def script(rnd, touches, start=0.5):
    """Script lines for `touches` presses; returns (lines, end time)."""
    lines, t, n = [], start, 0

    def add(**a):
        lines.append(json.dumps(a))

    while n < touches:
        kind = rnd.random()
        if kind < 0.35:  # tap
            add(t=round(t, 3), op="tap", at=at(point(rnd)))
            n += 1
        elif kind < 0.45:  # double tap
            p = point(rnd)
            add(t=round(t, 3), op="tap", at=at(p))
            add(t=round(t + 0.08, 3), op="tap", at=at(p))
            n += 2
        elif kind < 0.70:  # drag
            dur = rnd.uniform(0.05, 1.2)
            add(t=round(t, 3), op="drag", at=at(point(rnd)), to=at(point(rnd)), dur=round(dur, 3))
            t += dur
            n += 1
        elif kind < 0.75:  # long hold
            p = point(rnd)
            hold = rnd.uniform(1, 3)
            add(t=round(t, 3), op="down", at=at(p), id=0)
            add(t=round(t + hold, 3), op="up", at=at(p), id=0)
            t += hold
            n += 1
        elif kind < 0.85:  # two or three fingers, overlapping
            fingers = rnd.randint(2, 3)
            ends = []
            for f in range(fingers):
                p, q = point(rnd), point(rnd)
                t0 = t + f * rnd.uniform(0, 0.2)
                add(t=round(t0, 3), op="down", at=at(p), id=f + 1)
                steps = rnd.randint(1, 6)
                for s in range(1, steps + 1):
                    k = s / steps
                    add(t=round(t0 + 0.05 * s, 3), op="move", at=at((p[0] + (q[0] - p[0]) * k, p[1] + (q[1] - p[1]) * k)),
                        id=f + 1)
                ends.append((t0 + 0.05 * steps + rnd.uniform(0, 0.3), q, f + 1))
            for te, q, f in ends:
                add(t=round(te, 3), op="up", at=at(q), id=f)
            t = max(e[0] for e in ends)
            n += fingers
        elif kind < 0.90:  # drag off the screen
            dur = rnd.uniform(0.1, 0.8)
            add(t=round(t, 3), op="drag", at=at(point(rnd)), to=at(point(rnd, off=True)), dur=round(dur, 3))
            t += dur
            n += 1
        else:  # a burst of taps in one place (often during a transition)
            p = point(rnd)
            k = rnd.randint(3, 8)
            for i in range(k):
                add(t=round(t + i * 0.03, 3), op="tap", at=at(p))
            t += k * 0.03
            n += k
        t += rnd.expovariate(1 / 0.25)  # pauses: mostly short, sometimes long
    # Actions run in time order; sort so the overlapping fingers are in order in the file too.
    lines.sort(key=lambda l: json.loads(l)["t"])
    return lines, t


def check_transitions(events, bound, end_time):
    """Every covering transition state is followed by Close within `bound` seconds."""
    open_at = None
    for e in events:
        if e.get("ev") != "transition":
            continue
        if e.get("state") in ("Expand", "Loop"):
            if open_at is None:
                open_at = e.get("t", 0)
        elif e.get("state") == "Close":
            if open_at is not None and e.get("t", 0) - open_at > bound:
                return "covered from %.1f s to %.1f s" % (open_at, e.get("t", 0))
            open_at = None
    if open_at is not None and end_time - open_at > bound:
        return "covered from %.1f s to the end (%.1f s)" % (open_at, end_time)
    return None


def run(binary, scene, seed, touches, bound):
    rnd = random.Random("%s:%s" % (seed, scene))
    lines, end = script(rnd, touches)
    work = tempfile.mkdtemp(prefix="monkey-")
    path = os.path.join(work, "script.jsonl")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    trace = os.path.join(work, "trace.jsonl")
    seconds = end + bound + 1
    cmd = [binary, "--headless", "--script", path, "--seconds", "%.1f" % seconds, "--trace", trace,
           "--data-dir", os.path.join(work, "data"), "--seed", str(seed)]
    if scene != "Logo":
        cmd += ["--scene", scene]
    started = time.time()
    # intercept_tls_get_addr=0: clang 14's leak checker can misread a thread's dynamic TLS
    # (Mesa's threads have some) and crash on the way out after a clean run.
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0"),
               UBSAN_OPTIONS=os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1"))
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=max(600, seconds * 4), env=env)
        code, err = p.returncode, p.stderr
    except subprocess.TimeoutExpired:
        code, err = -9, "timed out"
    wall = time.time() - started
    events = read_trace(trace)
    problems = []
    if code != 0:
        problems.append("exit %d" % code)
    findings = [l for l in err.splitlines() if any(s in l for s in SANITIZER)]
    if findings:
        problems.append("sanitizer: " + findings[0][:160])
    stuck = check_transitions(events, bound, seconds)
    if stuck:
        problems.append("stuck behind a transition: " + stuck)
    scenes = list(dict.fromkeys(e.get("name") for e in events if e.get("ev") == "scene"))
    if problems:
        keep = os.path.join(tempfile.gettempdir(), "monkey-failed-%s-%s" % (seed, scene))
        shutil.rmtree(keep, ignore_errors=True)
        shutil.copytree(work, keep)
        with open(os.path.join(keep, "stderr.txt"), "w") as f:
            f.write(err)
        problems.append("kept in " + keep)
    shutil.rmtree(work, ignore_errors=True)
    return {"scene": scene, "touches": touches, "seconds": seconds, "wall": wall, "scenes": scenes,
            "problems": problems}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("seed", type=int)
    ap.add_argument("count", type=int, help="touches in all")
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "zestrels"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--scene", action="append", help="only these scenes (default: all, and the logo)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--bound", type=float, default=12, help="seconds a transition may keep the screen covered")
    ap.add_argument("--chunk", type=int, default=20000, help="most touches in one run")
    args = ap.parse_args(argv)
    if args.count < 1 or args.seed < 0:
        ap.error("SEED must be 0 or more and COUNT 1 or more")
    if not os.access(args.bin, os.X_OK):
        print("monkey: no game binary at %s (build it, or give --bin)" % args.bin, file=sys.stderr)
        return 2
    scenes = args.scene or sorted(os.path.splitext(f)[0] for f in os.listdir(os.path.join(args.assets, "scenes"))
                                  if f.endswith(".json"))
    if not args.scene and "Logo" not in scenes:
        scenes.insert(0, "Logo")
    # The touches shared out, each scene's share cut into runs of at most --chunk.
    jobs = []
    per = max(1, args.count // len(scenes))
    for i, scene in enumerate(scenes):
        share = per + (args.count - per * len(scenes) if i == 0 else 0)
        part = 0
        while share > 0:
            n = min(args.chunk, share)
            jobs.append((scene, args.seed * 1000 + part, n))
            share -= n
            part += 1
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda j: run(args.bin, j[0], j[1], j[2], args.bound), jobs))
    bad = 0
    total = 0
    for r in results:
        total += r["touches"]
        status = "ok  " if not r["problems"] else "FAIL"
        bad += bool(r["problems"])
        print("%s %-24s %7d touches %8.1f game s %6.1f s  scenes: %s%s" % (
            status, r["scene"], r["touches"], r["seconds"], r["wall"], " > ".join(r["scenes"]) or "-",
            "".join("\n     " + p for p in r["problems"])))
    print("%d touches in %d runs over %d scenes: %d failed, in %.0f s with %d jobs" % (
        total, len(results), len(scenes), bad, time.time() - started, args.jobs))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
