#!/usr/bin/env python3
"""Writes the nine fruits' stories from the beats below: for each fruit its story template
(assets/Resources/STB/STB<Fruit>.json), its stage skeleton row (assets/skeletons/tables/story.json,
drawn from assets/art/story.svg and the fruit characters of assets/art/fruits.svg) and its spoken
captions (assets/audio/clips.d/story.tsv).

    tools/make_stories/make_stories.py           # write the three kinds of file
    tools/make_stories/make_stories.py --check   # fail when the committed files differ

Then build the skeletons (tools/make_skeletons/make_skeletons.py --only stb_apple,...) and the
clips (tools/make_clips/make_clips.py --only ...). Only the standard library is used.

A page plays a chain of the fruit's scene animations; each animation is one beat: a setting
(garden, kitchen, party), what the fruit (and its friend) do, and the caption it says. Caption
events ("Text") and voice events (the clip's name) fall at the same moments.
"""
import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# Pages of each story, as chains of scene names (the scene animation is Zestrels_STB_<Fruit>_<Sc>).
PAGES = {
    "Apple": [["Sc1"], ["Sc2"], ["Sc3"], ["Sc4_1", "Sc4_2"], ["Sc5"]],
    "Banana": [["Sc1"], ["Sc2"], ["Sc3"], ["Sc4"], ["Sc5"]],
    "Cherries": [["Sc1"], ["Sc2"], ["Sc3_1", "Sc3_2"], ["Sc4"], ["Sc5"]],
    "Grape": [["Sc1"], ["Sc2"], ["Sc3"], ["Sc4_1", "Sc4_2"], ["Sc5"], ["Sc6"]],
    "Mango": [["Sc1_1", "Sc1_2"], ["Sc2_1", "Sc2_2"], ["Sc3"], ["Sc4"], ["Sc5"]],
    "Orange": [["Sc1"], ["Sc2"], ["Sc3"], ["Sc4"]],
    "Pineapple": [["Sc1"], ["Sc2"], ["Sc3"], ["Sc4"], ["Sc5"], ["Sc6"]],
    "Strawberry": [["Sc1"], ["Sc2"], ["Sc3"], ["Sc4_5"]],
    "Watermelon": [["Sc1_1", "Sc1_2"], ["Sc2"], ["Sc3"], ["Sc4"], ["Sc5"]],
}
# The page component of each fruit (the grape's class says "Grapes").
PAGE_CLASS = {f: "STB%sControll" % ("Grapes" if f == "Grape" else f) for f in PAGES}
FRIEND = {"Apple": "Banana", "Banana": "Apple", "Cherries": "Strawberry", "Grape": "Orange", "Mango": "Pineapple",
          "Orange": "Grape", "Pineapple": "Mango", "Strawberry": "Cherries", "Watermelon": "Orange"}
PLURAL = {"Cherries", "Grape"}
SPOKEN = {"Grape": "Grapes"}
TRAIT = {
    "Apple": "I am red and crunchy!", "Banana": "I am long and yellow!", "Cherries": "We are two little twins!",
    "Grape": "We are a big purple bunch!", "Mango": "I am sweet and sunny!", "Orange": "I am round and juicy!",
    "Pineapple": "Look at my spiky crown!", "Strawberry": "I have tiny little seeds!",
    "Watermelon": "I am big and stripy!",
}
# Beats in the order a story uses them, by how many scene animations the story has.
ORDER = {
    4: ["hello", "friend", "cook", "party"],
    5: ["hello", "grow", "friend", "cook", "party"],
    6: ["hello", "grow", "jump", "friend", "cook", "party"],
    7: ["hello", "grow", "jump", "friend", "play", "cook", "party"],
}
BEAT_SECONDS = 4.0
SPEAK_AT = (0.5, 2.1)  # seconds into a beat: first and second caption


def captions(beat, fruit):
    me = SPOKEN.get(fruit, fruit)
    we = fruit in PLURAL
    friend = SPOKEN.get(FRIEND[fruit], FRIEND[fruit])
    return {
        "hello": ["Hello! %s %s." % ("We are" if we else "I am", me), TRAIT[fruit]],
        "grow": ["%s in the sunny garden." % ("We grow" if we else "I grow")],
        "jump": ["Jump, jump, jump! Wheee!"],
        "friend": ["Here comes %s friend, %s!" % ("our" if we else "my", friend)],
        "play": ["We sing and play together."],
        "cook": ["Now we make something yummy!", "Mmm, it smells so good!"],
        "party": ["Hooray! Thank you for playing!"],
    }[beat]


# Stage parts, drawn back to front: name, story.svg group, size, position. Optional ones are shown
# per setting; the hero and the friend come from the fruit characters.
STAGE = [
    ("Sky", "sky", [1100, 800], 0, 0),
    ("Wall", "wall", [1100, 800], 0, 0),
    ("Hills", "hills", [1100, 320], 0, -250),
    ("Rainbow", "rainbow", [640, 340], 0, 80),
    ("Sun", "sun", [170, 170], 390, 140),
    ("Cloud", "cloud", [240, 130], -330, 160),
    ("Tree", "tree", [380, 480], -360, -40),
    ("Flower", "flower", [70, 100], 400, -320),
    ("Flower2", "flower", [70, 100], 20, -340),
    ("Table", "table", [760, 200], 0, -300),
    ("Bowl", "bowl", [260, 140], 220, -190),
    ("Pie", "pie", [240, 130], -10, -200),
]
PROPS_FRONT = [("Heart", "heart", [90, 90], -60, 120), ("Star", "star", [90, 90], 60, 160), ("Note", "note", [70, 90], 0, 200)]
SETTING = {
    "garden": {"Sky", "Hills", "Sun", "Cloud", "Flower", "Flower2"},
    "tree": {"Sky", "Hills", "Sun", "Cloud", "Tree", "Flower", "Flower2"},
    "kitchen": {"Wall", "Table", "Bowl"},
    "party": {"Sky", "Hills", "Rainbow", "Sun", "Flower", "Flower2"},
}
BEAT_SETTING = {"hello": "garden", "grow": "tree", "jump": "garden", "friend": "garden", "play": "garden",
                "cook": "kitchen", "party": "party"}
HERO_AT, FRIEND_AT = (-200, -300), (230, -300)
CHARACTER_PARTS = ["Body", "Eyes", "Mouth", "HandL", "HandR"]


def fruit_rows():
    path = os.path.join(ROOT, "assets", "skeletons", "tables", "fruits.json")
    with open(path, encoding="utf-8") as f:
        return {sk["name"]: sk for sk in json.load(f)["skeletons"]}


def character(rows, fruit, prefix, at, parts):
    """The parts of a fruit character, renamed with `prefix`, drawn from fruits.svg."""
    row = rows["fruit_" + fruit.lower()]
    art = row.get("art", "fruits")
    by_name = {p["name"]: p for p in row["parts"]}
    out = []
    for name in parts:
        p = by_name.get(name)
        if p is None:
            continue
        q = {"name": prefix + ("" if name == "Body" else name), "group": art + "#" + p["group"], "size": p["size"]}
        parent = p.get("parent", "root")
        if name == "Body" or parent == "root":
            q["x"], q["y"] = at[0] + p.get("x", 0), at[1] + p.get("y", 0)
        else:
            q["parent"] = prefix + ("" if parent == "Body" else parent)
            for k in ("x", "y", "rotation"):
                if k in p:
                    q[k] = p[k]
        if p.get("alts"):
            q["alts"] = {k: art + "#" + v for k, v in p["alts"].items()}
        out.append(q)
    return out


def talk(slot, start, seconds=1.2):
    keys, t, open_ = [], start, True
    while t < start + seconds:
        keys.append([round(t, 3), "Open" if open_ else slot])
        open_ = not open_
        t += 0.15
    keys.append([round(start + seconds, 3), slot])
    return keys


def beat_motions(beat, n_lines, friend_shown, all_optional):
    """Bone motions and slot keys of one beat. Every optional part is set at the start of every
    beat, so a scene never depends on the one before it."""
    d = BEAT_SECONDS
    shown = SETTING[BEAT_SETTING[beat]]
    slots = {name: [[0, name if name in shown else None]] for name in all_optional}
    for name in ("Friend", "FriendEyes", "FriendMouth"):
        slots[name] = [[0, name if friend_shown else None]]
    for name, _, _, _, _ in PROPS_FRONT:
        slots[name] = [[0, None]]
    mouth = []
    for i in range(n_lines):
        mouth += talk("HeroMouth", SPEAK_AT[i])
    slots["HeroMouth"] = mouth
    slots["HeroEyes"] = [[0, "HeroEyes"], [3.3, "Closed"], [3.45, "HeroEyes"]]
    # The hero always breathes.
    m = [{"bone": "Hero", "motion": "pulse", "amount": 3, "repeat": 2}]
    if beat == "hello":
        m.append({"bone": "Hero", "translate": [[0, -700, 0], [0.9, 0, 0], [1.1, 0, 20], [1.3, 0, 0]]})
        m.append({"bone": "HeroHandR", "rotate": [[1.2, 0], [1.5, 35], [1.8, -10], [2.1, 35], [2.4, 0]]})
        m.append({"bone": "Cloud", "translate": [[0, 0, 0], [d, 120, 0]]})
    elif beat == "grow":
        m.append({"bone": "Sun", "motion": "sway", "amount": 10})
        m.append({"bone": "Tree", "motion": "pulse", "amount": 3, "repeat": 2})
        m.append({"bone": "Flower", "motion": "sway", "amount": 12, "repeat": 2})
        m.append({"bone": "Flower2", "motion": "sway", "amount": 12, "repeat": 2})
        slots["Star"] = [[0, None], [1.0, "Star"]]
        m.append({"bone": "Star", "translate": [[0, -120, -40], [1.0, -120, -40], [3.0, -120, 120]]})
    elif beat == "jump":
        m.append({"bone": "Hero", "motion": "bounce", "amount": 120, "from": 0.3, "to": 3.3, "repeat": 3})
        slots["Star"] = [[0, None], [0.6, "Star"]]
        m.append({"bone": "Star", "rotate": [[0, 0], [0.6, 0], [3.6, 360]]})
        slots["HeroEyes"] = [[0, "HeroEyes"], [0.6, "Happy"], [3.3, "HeroEyes"]]
    elif beat == "friend":
        m.append({"bone": "Friend", "translate": [[0, 700, 0], [1.0, 0, 0], [1.2, 0, 24], [1.4, 0, 0]]})
        slots["Heart"] = [[0, None], [1.6, "Heart"]]
        m.append({"bone": "Heart", "translate": [[0, 0, -40], [1.6, 0, -40], [3.6, 0, 160]]})
        slots["HeroEyes"] = [[0, "HeroEyes"], [1.4, "Happy"], [3.0, "HeroEyes"]]
    elif beat == "play":
        m.append({"bone": "Hero", "motion": "bounce", "amount": 60, "repeat": 4})
        m.append({"bone": "Friend", "motion": "bounce", "amount": 60, "from": 0.25, "to": 3.75, "repeat": 4})
        slots["Note"] = [[0, "Note"]]
        m.append({"bone": "Note", "translate": [[0, -80, 0], [d, 80, 140]]})
        m.append({"bone": "Note", "motion": "sway", "amount": 20, "repeat": 4})
    elif beat == "cook":
        m.append({"bone": "Pie", "scale": [[0, 0, 0], [1.6, 0, 0], [2.0, 1.25, 1.25], [2.3, 1, 1]]})
        slots["Pie"] = [[0, "Pie"]]
        slots["HeroEyes"] = [[0, "HeroEyes"], [2.0, "Happy"], [3.6, "HeroEyes"]]
        slots["Heart"] = [[0, None], [2.2, "Heart"]]
        m.append({"bone": "Heart", "translate": [[0, 120, -120], [2.2, 120, -120], [d, 120, 60]]})
    elif beat == "party":
        m.append({"bone": "Rainbow", "scale": [[0, 0, 0], [0.8, 1.1, 1.1], [1.0, 1, 1]]})
        m.append({"bone": "Hero", "motion": "sway", "amount": 12, "repeat": 3})
        m.append({"bone": "Friend", "motion": "sway", "amount": 12, "repeat": 3})
        m.append({"bone": "Hero", "motion": "bounce", "amount": 40, "repeat": 3})
        for name, t0 in (("Heart", 0.4), ("Star", 0.8), ("Note", 1.2)):
            slots[name] = [[0, None], [t0, name]]
            m.append({"bone": name, "translate": [[0, 0, -60], [t0, 0, -60], [d, 0, 120]]})
        slots["HeroEyes"] = [[0, "Happy"]]
    return m + [{"slot": name, "attachment": keys} for name, keys in slots.items()]


def story(fruit, rows):
    scenes = [sc for page in PAGES[fruit] for sc in page]
    beats = ORDER[len(scenes)]
    name = "stb_" + fruit.lower()
    optional = [p[0] for p in STAGE]
    parts = [{"name": n, "group": g, "size": s, "x": x, "y": y} for n, g, s, x, y in STAGE]
    parts += character(rows, FRIEND[fruit], "Friend", FRIEND_AT, ["Body", "Eyes", "Mouth"])
    parts += character(rows, fruit, "Hero", HERO_AT, CHARACTER_PARTS)
    parts += [{"name": n, "group": g, "size": s, "x": x, "y": y, "hidden": True} for n, g, s, x, y in PROPS_FRONT]
    anims, clips, per_scene = [], [], {}
    line = 0
    friend_shown = False
    for sc, beat in zip(scenes, beats):
        if beat == "friend":
            friend_shown = True
        lines = captions(beat, fruit)
        events, spoken = [], []
        for i, text in enumerate(lines):
            line += 1
            clip = "STB-%s-%d" % (fruit, line)
            events += [{"name": "Text", "time": SPEAK_AT[i]}, {"name": clip, "time": SPEAK_AT[i]}]
            clips.append((clip, text))
            spoken.append((clip, text))
        anim = "Zestrels_STB_%s_%s" % (fruit, sc)
        anims.append({"name": anim, "duration": BEAT_SECONDS, "loop": False,
                      "motions": beat_motions(beat, len(lines), friend_shown, optional),
                      "events": events})
        per_scene[sc] = spoken
    row = {"name": name, "art": "story", "textureScale": 0.5, "parts": parts, "animations": anims}
    return row, clips, per_scene


def caption_object(name, text, y):
    return {"name": name, "active": False, "transform": {"pos": [0, y, -1]},
            "components": [{"type": "SpriteRenderer", "sortingOrder": 50,
                            "sprite": {"shape": "roundrect", "size": [700, 68], "radius": 32,
                                       "fill": [1, 0.97, 0.89, 0.95], "outline": [0.54, 0.45, 0.31, 1],
                                       "outlineWidth": 6, "label": text, "labelColor": [0.23, 0.14, 0.08, 1],
                                       "labelSize": 36, "ppu": 1}}]}


def template(fruit, per_scene):
    root = "STB" + fruit
    pages = []
    for i, chain in enumerate(PAGES[fruit], 1):
        page = "Page%d" % i
        spoken = [s for sc in chain for s in per_scene[sc]]
        # A page's captions stay up until the page is hidden: one row each, from the top down.
        texts = [caption_object("Text%d" % (k + 1), text, 330 - 80 * k) for k, (_, text) in enumerate(spoken)]
        voices = [{"name": clip, "components": [{"type": "AudioSource", "clip": "audio/" + clip}]} for clip, _ in spoken]
        pages.append({
            "name": page, "active": False,
            "components": [
                {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/stb_" + fruit.lower(), "sortingOrder": 10},
                {"type": "SpineControll"},
                {"type": "AudioController", "m_audioNameList": [c for c, _ in spoken],
                 "m_audioSourceList": ["%s/Voices/%s" % (page, c) for c, _ in spoken]},
                {"type": "StbSoundPlayerFruits", "p_skeAnim": page, "p_audioController": page},
                {"type": PAGE_CLASS[fruit], "m_SpineControll": page,
                 "m_ListAnimActive": ["Zestrels_STB_%s_%s" % (fruit, sc) for sc in chain],
                 "m_ListText": ["%s/Text%d" % (page, k + 1) for k in range(len(spoken))]},
            ],
            "children": texts + [{"name": "Voices", "children": voices}],
        })
    return {"_about": "The %s's story (written by tools/make_stories/make_stories.py)." % fruit.lower(),
            "name": root, "components": [{"type": "STBManager", "m_ListSTBControll": [p["name"] for p in pages]}],
            "children": pages}


def build():
    rows = fruit_rows()
    files, table, clip_rows = {}, [], []
    for fruit in PAGES:
        row, clips, per_scene = story(fruit, rows)
        table.append(row)
        clip_rows += clips
        files[os.path.join("assets", "Resources", "STB", "STB%s.json" % fruit)] = json.dumps(
            template(fruit, per_scene), indent=1) + "\n"
    # The storyboard's button to the fruit's tree (its page is the button's picture).
    table.append({"name": "story_btn_tree", "art": "story", "parts": [{"name": "Icon", "group": "btn_tree",
                  "size": [200, 200]}], "animations": [{"name": "Idle", "duration": 1.0, "loop": True}]})
    files[os.path.join("assets", "skeletons", "tables", "story.json")] = json.dumps(
        {"_about": "The stories' stage skeletons (written by tools/make_stories/make_stories.py).",
         "skeletons": table}, indent=1) + "\n"
    tsv = ["# The stories' spoken captions (written by tools/make_stories/make_stories.py).",
           "name\tkind\trecipe\tduration"]
    tsv += ["%s\tspeech\t%s\t3" % (clip, text) for clip, text in clip_rows]
    files[os.path.join("assets", "audio", "clips.d", "story.tsv")] = "\n".join(tsv) + "\n"
    return files


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="fail when the committed files differ")
    args = ap.parse_args(argv)
    try:
        files = build()
    except (OSError, ValueError, KeyError) as e:
        print("make_stories: %s" % e, file=sys.stderr)
        return 1
    stale = []
    for rel, text in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        if args.check:
            try:
                with open(path, encoding="utf-8") as f:
                    if f.read() != text:
                        stale.append(rel)
            except OSError:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            f.write(text)
        os.replace(tmp, path)
        print("wrote", rel)
    for rel in stale:
        print("%s: differs from what the story beats give; run tools/make_stories/make_stories.py" % rel, file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
