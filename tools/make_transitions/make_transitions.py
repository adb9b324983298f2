#!/usr/bin/env python3
"""Writes the keyed layers of the rainbow and windscreen scene transitions.

    python3 tools/make_transitions/make_transitions.py [--check] [TEMPLATE]

The wedges of wet glass fade exactly as the wiper's eased blade crosses them, and the rainbow's
clouds pop and puff around its turn: those times are computed here, so change the motion here and
run this again rather than editing the template's keys by hand. --check writes nothing and fails
when the template differs from what this would write. Only the "Layers" object of the
Rainbow and Windscreen children of the transition template is rewritten; the rest is kept.
"""
import json, math, os, sys
args = sys.argv[1:]
CHECK = "--check" in args
args = [a for a in args if a != "--check"]
P = args[0] if args else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "SceneTransition",
    "SceneTransitionManager.json")
d = json.load(open(P))

def r(x): return round(x, 4)
def img(name, sprite, anchor, pivot, pos, size, rot=None, scale=None):
    rect = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot), "pos": list(pos), "size": list(size)}
    if rot is not None: rect["rot"] = rot
    if scale is not None: rect["scale"] = scale
    return {"name": name, "layer": "UI", "rect": rect, "active": False,
            "components": [{"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False, "sprite": "skeletons/" + sprite}]}
def tr(path, prop, keys): return {"path": path, "property": prop, "keys": keys}
def layers(children, states):
    return {"name": "Layers", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Animator", "keepStateOnDisable": True, "states": states},
                           {"type": "CSceneTransitionEvent"}], "children": children}
def actives(names, keys): return [tr(n, "active", keys) for n in names]

# ---------------- windscreen ----------------
WEDGES = [80 - 20 * k for k in range(9)]      # centre angles, degrees counter-clockwise from up
HALF = 11                                      # each wedge spans its centre +-11 (1 of overlap a side)
PIVOT_Y = 20                                   # the wiper's pivot, above the bottom edge
DASH_Y = -6                                    # the dashboard, over the glass's apex
def eased(t0, t1, a0, a1):
    """The wiper's angle: a slow start and end, as a motor turns it."""
    return lambda t: a0 + (a1 - a0) * (1 - math.cos(math.pi * min(1, max(0, (t - t0) / (t1 - t0))))) / 2
def when(angle_of, a, t0, t1):
    """First time in [t0, t1] the wiper is at angle a (the motion is monotonic)."""
    lo, hi = t0, t1
    inc = angle_of(t1) > angle_of(t0)
    for _ in range(40):
        m = (lo + hi) / 2
        if (angle_of(m) < a) == inc: lo = m
        else: hi = m
    return (lo + hi) / 2
def angle_keys(angle_of, t0, t1, step=0.05):
    n = int(round((t1 - t0) / step))
    return [[r(t0 + i * step), r(angle_of(t0 + i * step))] for i in range(n + 1)]
# the drops' centres seen from the pivot (for when the wiper crosses them)
DROPS = {"Drops Left": (-280, 130), "Drops Right": (300, -40)}
def drop_angle(pos): return math.degrees(math.atan2(-pos[0], pos[1] + 384 - PIVOT_Y))
glass = ["Glass %d" % k for k in range(9)]
ws_children = [img(g, "transition_glass", (0.5, 0), (0.5, 0), (0, PIVOT_Y), (630, 1270), rot=a) for g, a in zip(glass, WEDGES)]
ws_children += [img("Drops Left", "transition_drops_left", (0.5, 0.5), (0.5, 0.5), DROPS["Drops Left"], (1020, 508)),
                img("Drops Right", "transition_drops_right", (0.5, 0.5), (0.5, 0.5), DROPS["Drops Right"], (1020, 508)),
                img("Dash", "transition_dash", (0.5, 0), (0.5, 0), (0, DASH_Y), (2044, 124)),
                img("Wiper", "transition_wiper", (0.5, 0), (0.5, 60 / 1275), (0, PIVOT_Y), (155, 1275), rot=90)]
old_ws = d["children"][1]["children"][0]
badge = [c for c in old_ws["children"] if c["name"] == "Badge"][0]
ws_children.append(badge)
names = [c["name"] for c in ws_children]
parts = glass + list(DROPS)

def sweep_tracks(angle_of, t0, t1, appear):
    """Alpha of each wedge and drop picture as the wiper crosses it: gone behind a wiping blade,
    there behind one that lays the glass."""
    out = []
    for name in parts:
        if name in DROPS:
            a, half = drop_angle(DROPS[name]), 8
        else:
            a, half = WEDGES[glass.index(name)], HALF
        ta, tb = sorted((when(angle_of, a + half, t0, t1), when(angle_of, a - half, t0, t1)))
        out.append(tr(name, "alpha", [[r(ta), 0 if appear else 1], [r(tb), 1 if appear else 0]]))
    return out

expand_angle = eased(0.1, 0.6, -90, 90)
close_angle = eased(0.0, 0.5, 90, -90)
ws_states = [
    {"name": "Idle", "duration": 0, "default": True, "tracks": actives(names, [[0, False]])},
    {"name": "Expand", "duration": 0.6, "next": "Loop",
     "events": [{"time": 0, "function": "OnDisableUserInput"}, {"time": 0.6, "function": "OnCompleteTransition"}],
     "tracks": actives(names, [[0, True]]) + sweep_tracks(expand_angle, 0.1, 0.6, True) + [
         tr("Dash", "anchoredPosition", [[0, 0, -150], [0.1, 0, DASH_Y]]),
         tr("Wiper", "anchoredPosition", [[0, 0, PIVOT_Y - 130], [0.1, 0, PIVOT_Y]]),
         tr("Wiper", "rotation", angle_keys(expand_angle, 0.1, 0.6)),
         tr("Badge", "scale", [[0, 0], [0.45, 0], [0.6, 1]])]},
    {"name": "Loop", "duration": 1, "loop": True,
     "tracks": actives(names, [[0, True]]) + [tr(n, "alpha", [[0, 1]]) for n in parts] + [
         tr("Dash", "anchoredPosition", [[0, 0, DASH_Y]]),
         tr("Wiper", "anchoredPosition", [[0, 0, PIVOT_Y]]),
         tr("Wiper", "rotation", [[0, 90]]),
         tr("Badge", "scale", [[0, 1], [0.5, 1.06], [1, 1]])]},
    {"name": "Close", "duration": 0.6, "next": "Idle", "events": [{"time": 0.6, "function": "OnEnableUserInput"}],
     "tracks": actives(names, [[0, True], [0.6, False]]) + sweep_tracks(close_angle, 0.0, 0.5, False) + [
         tr("Wiper", "rotation", angle_keys(close_angle, 0.0, 0.5)),
         tr("Dash", "anchoredPosition", [[0, 0, DASH_Y], [0.5, 0, DASH_Y], [0.6, 0, -150]]),
         tr("Wiper", "anchoredPosition", [[0, 0, PIVOT_Y], [0.5, 0, PIVOT_Y], [0.6, 0, PIVOT_Y - 130]]),
         tr("Badge", "scale", [[0, 1], [r(when(close_angle, 12, 0, 0.5)), 1], [r(when(close_angle, -12, 0, 0.5)), 0]])]},
]
d["children"][1]["children"][0] = layers(ws_children, ws_states)

# ---------------- rainbow ----------------
FOOT = 475                                     # the bow's feet, each side of the middle
rb_children = [img("Arch", "transition_rainbow_arch", (0.5, 0), (0.5, 0), (0, 0), (2550, 1270), rot=180),
               img("Cloud Left", "transition_cloud_left", (0.5, 0), (0.5, 0), (-FOOT, -60), (1020, 508), scale=0.8),
               img("Cloud Right", "transition_cloud_right", (0.5, 0), (0.5, 0), (FOOT, -60), (1020, 508), scale=0.8),
               img("Cloud Middle", "transition_cloud_middle", (0.5, 0), (0.5, 0), (0, -40), (1020, 508))]
rb_names = [c["name"] for c in rb_children]
arch_in = eased(0.0, 0.6, 180, 0)
arch_out = eased(0.15, 0.8, 0, -180)
def pop(t0, t1):  # squash in: overshoot, then settle
    return [[0, 0], [r(t0), 0], [r(t0 + (t1 - t0) * 0.7), 1.08], [r(t1), 1]]
def puff(t0, t1):  # a little swell, then gone
    return [[0, 1], [r(t0), 1], [r(t0 + (t1 - t0) * 0.3), 1.08], [r(t1), 0]]
rb_states = [
    {"name": "Idle", "duration": 0, "default": True, "tracks": actives(rb_names, [[0, False]])},
    {"name": "Expand", "duration": 0.8, "next": "Loop",
     "events": [{"time": 0, "function": "OnDisableUserInput"}, {"time": 0.3, "function": "OnShowCharAnim"},
                {"time": 0.3, "function": "OnShowThreat"}, {"time": 0.8, "function": "OnCompleteTransition"}],
     "tracks": actives(rb_names, [[0, True]]) + [
         tr("Arch", "rotation", angle_keys(arch_in, 0.0, 0.6)),
         tr("Cloud Left", "scale", [[k[0], r(0.8 * k[1])] for k in pop(0.3, 0.55)]),
         tr("Cloud Right", "scale", [[k[0], r(0.8 * k[1])] for k in pop(0.45, 0.7)]),
         tr("Cloud Middle", "scale", pop(0.5, 0.8))]},
    {"name": "Loop", "duration": 1, "loop": True,
     "tracks": actives(rb_names, [[0, True]]) + [
         tr("Arch", "rotation", [[0, 0]]),
         tr("Cloud Left", "scale", [[0, 0.8]]), tr("Cloud Right", "scale", [[0, 0.8]]),
         tr("Cloud Middle", "scale", [[0, 1]]),
         # the clouds drift, so the held cover is never dead still
         tr("Cloud Left", "anchoredPosition", [[0, -FOOT, -60], [0.5, -FOOT, -50], [1, -FOOT, -60]]),
         tr("Cloud Right", "anchoredPosition", [[0, FOOT, -50], [0.5, FOOT, -60], [1, FOOT, -50]]),
         tr("Cloud Middle", "anchoredPosition", [[0, 0, -40], [0.5, 0, -32], [1, 0, -40]])]},
    {"name": "Close", "duration": 0.8, "next": "Idle",
     "events": [{"time": 0.15, "function": "OnHideThreat"}, {"time": 0.15, "function": "OnHideCharAnim"},
                {"time": 0.8, "function": "OnEnableUserInput"}],
     "tracks": actives(rb_names, [[0, True], [0.8, False]]) + [
         tr("Cloud Middle", "scale", puff(0.0, 0.3)),
         tr("Cloud Left", "scale", [[k[0], r(0.8 * k[1])] for k in puff(0.1, 0.4)]),
         tr("Cloud Right", "scale", [[k[0], r(0.8 * k[1])] for k in puff(0.2, 0.5)]),
         tr("Arch", "rotation", angle_keys(arch_out, 0.15, 0.8))]},
]
# Rotation keys before the first hold its first value; Close starts from 0.
d["children"][0]["children"][0] = layers(rb_children, rb_states)
text = json.dumps(d, indent=1) + "\n"
if CHECK:
    if open(P).read() != text:
        sys.exit("%s: the transition layers differ from what tools/make_transitions writes; run it" % P)
    print("transition layers up to date")
else:
    open(P, "w").write(text)
