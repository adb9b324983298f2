#!/usr/bin/env python3
"""Plays every autoplay route of the game headless, in parallel, and says how far each got.

    tools/routes.sh [--bin build/zestrels] [--jobs N] [--only REGEX] [--seconds S] [--shots DIR]

Routes: cook:<Fruit>:<Dish> for every dish each fruit's cooking menu offers (read from its
template, assets/Resources/MenuCooking/MenuCooking<Fruit>.json), care:<Fruit> and
care:<Fruit>:<Task> for each task, story:<Fruit>, tv:all, gate:pass, gate:fail. Each starts at the
logo, as a child does, and goes through the real input path.

One line per route: "reached" with the game time it took and the scenes it went through, or
"stuck" with the scene it stayed in, its last trace events and the autoplay's last words. Then a
summary. Routes listed in tools/routes/pending.txt (a pattern and why, one a line) may be stuck:
they are shown as "pending"; a pending route that reaches its end is reported too, so the list
only shrinks. Exit 1 when a route that is not pending is stuck (or a pending one reaches).

--shots DIR writes DIR/<route>/<scene>.png: the first picture taken in each scene.
"""
import argparse
import concurrent.futures
import fnmatch
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from common.trace import read_trace  # noqa: E402  (tools/common, beside this tool)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FRUITS = ["Apple", "Banana", "Cherries", "Grape", "Mango", "Orange", "Pineapple", "Strawberry", "Watermelon"]
TASKS = ["Sprinkler", "Umbrella", "CatchInsect", "CatchBird", "Atomizer"]
DISH_OF_SCENE = {"Zestrels_MNG_Baking": "Baking", "Zestrels_MNG_Cake": "Cake", "Zestrels_MNG_Popsicle": "Popsicle",
                 "Zestrels_MNG_Juice": "Juice"}


def strip_comments(text):
    # Content files allow // comments; drop them outside strings.
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def dishes_of(assets, fruit):
    """The dishes the fruit's cooking menu offers, in slot order; [] when it has no menu."""
    path = os.path.join(assets, "Resources", "MenuCooking", "MenuCooking%s.json" % fruit)
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.loads(strip_comments(f.read()))
    except (OSError, ValueError):
        return []
    found = []

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "MenuCookingDataCtr":
                for key in ("m_SlotLeft", "m_SlotCenter", "m_SlotRight"):
                    dish = DISH_OF_SCENE.get(c.get(key))
                    if dish and dish not in found:
                        found.append(dish)
        for ch in o.get("children", []):
            walk(ch)

    walk(doc)
    return found


def all_routes(assets):
    routes = []
    for fruit in FRUITS:
        routes += ["cook:%s:%s" % (fruit, d) for d in dishes_of(assets, fruit)]
    for fruit in FRUITS:
        routes.append("care:%s" % fruit)
        routes += ["care:%s:%s" % (fruit, t) for t in TASKS]
    routes += ["story:%s" % f for f in FRUITS]
    routes += ["tv:all", "gate:pass", "gate:fail"]
    return routes


def read_pending(path):
    pending = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                pattern, _, why = line.partition(" ")
                pending.append((pattern, why.strip()))
    except OSError:
        pass
    return pending


def play(binary, route, seconds, shots):
    """Runs one route; returns a result dict."""
    work = tempfile.mkdtemp(prefix="route-")
    # The store in memory where the machine has it: each store write waits for the disk (it is
    # durable), which on a busy disk costs more than the game itself.
    data = tempfile.mkdtemp(prefix="route-data-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    trace = os.path.join(work, "trace.jsonl")
    cmd = [binary, "--headless", "--autoplay", route, "--seconds", str(seconds), "--trace", trace,
           "--data-dir", data]
    if shots:
        cmd += ["--screenshot", os.path.join(work, "shots"), "--screenshot-every", "0.5"]
    started = time.time()
    try:
        p = subprocess.run(cmd, capture_output=True, text=True, timeout=max(120, seconds))
        code, err = p.returncode, p.stderr
    except subprocess.TimeoutExpired:
        code, err = -1, "timed out after %d s of real time" % max(120, seconds)
    wall = time.time() - started
    events = read_trace(trace)
    scenes = [e.get("name") for e in events if e.get("ev") == "scene"]
    reached = next((e for e in events if e.get("ev") == "autoplay_reached"), None)
    last_t = events[-1].get("t", 0) if events else 0
    talk = [e for e in events if str(e.get("ev", "")).startswith("autoplay")]
    result = {"route": route, "code": code, "reached": reached is not None and code == 0,
              "at": reached.get("t") if reached else None, "scenes": scenes, "time": last_t, "wall": wall,
              "last": events[-4:], "talk": talk[-2:], "stderr": err.strip().splitlines()[-16:]}
    if shots:
        keep_scene_shots(work, events, os.path.join(shots, route.replace(":", "_")))
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(data, ignore_errors=True)
    return result


def keep_scene_shots(work, events, dest):
    """The first picture taken after each scene load (pictures are numbered every 0.5 s)."""
    folder = os.path.join(work, "shots")
    if not os.path.isdir(folder):
        return
    files = sorted(f for f in os.listdir(folder) if f.endswith(".png"))
    os.makedirs(dest, exist_ok=True)
    seen = set()
    for e in events:
        if e.get("ev") != "scene" or e.get("name") in seen:
            continue
        seen.add(e.get("name"))
        # A little after the load, so the screen is uncovered.
        index = int((e.get("t", 0) + 1.5) / 0.5)
        if files:
            src = files[min(index, len(files) - 1)]
            shutil.copy(os.path.join(folder, src), os.path.join(dest, "%s.png" % e.get("name")))


def describe(r):
    path = " > ".join(dict.fromkeys(r["scenes"]))
    if r["reached"]:
        speed = r["at"] / r["wall"] if r["wall"] > 0 else 0
        return "reached  %-28s in %6.1f s, %5.0fx real time  (%s)" % (r["route"], r["at"], speed, path)
    where = r["scenes"][-1] if r["scenes"] else "(no scene)"
    last = "; ".join("%s %s" % (e.get("ev"), ",".join("%s=%s" % (k, v) for k, v in e.items()
                                                       if k not in ("f", "t", "ev")))[:90] for e in r["last"])
    talk = "; ".join(json.dumps(e)[:120] for e in r["talk"])
    waiting = [l.strip() for l in r["stderr"] if l.strip().startswith(("waiting:", "..."))]
    why = " ".join(l for l in r["stderr"][-3:] if "did not reach its end" not in l and "waiting:" not in l)
    if waiting:
        why = "\n           ".join(waiting) + ("\n           " + why if why else "")
    return "stuck    %-28s at %s (last event at %.1f s; exit %s)\n           last events: %s\n           autoplay: %s%s" % (
        r["route"], where, r["time"], r["code"], last, talk, ("\n           " + why) if why else "")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "zestrels"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--only", default=None, help="a regular expression routes must match")
    ap.add_argument("--seconds", type=float, default=900, help="game seconds a route may take")
    ap.add_argument("--shots", default=None, help="write a picture per scene of each route here")
    ap.add_argument("--pending", default=os.path.join(ROOT, "tools", "routes", "pending.txt"))
    ap.add_argument("--list", action="store_true", help="print the routes and exit")
    args = ap.parse_args(argv)
    routes = all_routes(args.assets)
    if args.only:
        routes = [r for r in routes if re.search(args.only, r)]
    if args.list:
        print("\n".join(routes))
        return 0
    if not os.access(args.bin, os.X_OK):
        print("routes: no game binary at %s (build it, or give --bin)" % args.bin, file=sys.stderr)
        return 2
    missing = [f for f in FRUITS if not dishes_of(args.assets, f)]
    if missing:
        print("note: no cooking menu offers dishes for %s: no cook routes for them" % ", ".join(missing))
    pending = read_pending(args.pending)
    started = time.time()
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = list(pool.map(lambda r: play(args.bin, r, args.seconds, args.shots), routes))
    bad = 0
    counts = {"reached": 0, "stuck": 0, "pending": 0}
    for r in results:
        why = next((w for p, w in pending if fnmatch.fnmatchcase(r["route"], p)), None)
        line = describe(r)
        if r["reached"]:
            counts["reached"] += 1
            if why is not None:
                bad += 1
                line += "\n           listed as pending (%s): take it off tools/routes/pending.txt" % why
        elif why is not None:
            counts["pending"] += 1
            line = "pending  %-28s at %s (%s)" % (r["route"], r["scenes"][-1] if r["scenes"] else "-", why)
        else:
            counts["stuck"] += 1
            bad += 1
        print(line)
    speeds = sorted(r["at"] / r["wall"] for r in results if r["reached"] and r["wall"] > 0)
    print("%d routes: %d reached, %d stuck, %d pending, in %.0f s with %d jobs%s" % (
        len(results), counts["reached"], counts["stuck"], counts["pending"], time.time() - started, args.jobs,
        "; median %.0fx real time, slowest %.0fx" % (speeds[len(speeds) // 2], speeds[0]) if speeds else ""))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
