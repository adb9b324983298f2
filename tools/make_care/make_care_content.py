#!/usr/bin/env python3
"""Writes the tree-care content from one description: the skeleton rows
(assets/skeletons/tables/care.json), the nine tree templates (Resources/Tree/Tree_<Fruit>.json),
the nine jumping-fruit templates (Resources/EffectFruitJump/EffectFruitJump<Fruit>.json) and the
scene (scenes/Zestrels_Takecare.json). The drawings are assets/art/care_*.svg.

Run after editing (--check only reports files that differ, exit 1), then regenerate the skeletons:
  python3 tools/make_care/make_care_content.py
  python3 tools/make_skeletons/make_skeletons.py --only $(python3 tools/make_care/make_care_content.py --names)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from common.content import obj  # noqa: E402  (tools/common, beside this tool)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
FRUITS = ["Apple", "Banana", "Cherries", "Grape", "Mango", "Orange", "Pineapple", "Strawberry", "Watermelon"]
PLANTS = ("Pineapple", "Watermelon")  # grow as plants: idle growing animation 4, no fun animation
COLOR = {"Apple": "#E8413B", "Banana": "#FFD93B", "Cherries": "#C8102E", "Grape": "#7B4FB3", "Mango": "#FFB52E",
         "Orange": "#FF8C1A", "Pineapple": "#F5C242", "Strawberry": "#F2384A", "Watermelon": "#3FA34D"}
MOODS = {"Hot": "Takecare-Hot", "Cold": "Takecare-Cold", "Bug": "Takecare-Bug", "Bird": "Takecare-Bird",
         "Benh": "Takecare-Sick", "Fun": "Takecare-Fun"}


def low(f):
    return f.lower()


# ---- skeleton rows -------------------------------------------------------------------------

def att(slot, name):
    return {"slot": slot, "attachment": [[0, name, "stepped"]]}


def tree_rows(fruit):
    name = "care_tree_" + low(fruit)
    pre = "Zestrels_Tree_" + fruit + "_"
    if fruit == "Pineapple":
        parts = [{"name": "Leaves", "group": "pine_leaves", "size": [1000, 650], "y": 284},
                 {"name": "Fruits", "group": "pine_fruit", "size": [260, 460], "y": 446, "hidden": True},
                 {"name": "Sprout", "group": "pine_sprout", "size": [460, 405], "y": 176, "hidden": True}]
        main = "Leaves"
    elif fruit == "Watermelon":
        parts = [{"name": "Leaves", "group": "melon_leaves", "size": [1026, 486], "y": 243},
                 {"name": "Fruits", "group": "melon_fruits", "size": [783, 486], "y": 176, "hidden": True},
                 {"name": "Sprout", "group": "melon_sprout", "size": [432, 405], "y": 162, "hidden": True}]
        main = "Leaves"
    else:
        parts = [{"name": "Trunk", "group": "trunk", "size": [260, 410], "y": 205},
                 {"name": "Crown", "group": "crown", "size": [730, 560], "y": 560},
                 {"name": "Fruits", "group": "fruits_" + low(fruit), "size": [640, 440], "y": 560, "parent": "Crown"},
                 {"name": "Sprout", "group": "crown_sprout", "size": [320, 350], "y": 190, "hidden": True}]
        parts[2]["y"] = 0
        parts[2]["hidden"] = True
        main = "Crown"
    grown = [p["name"] for p in parts if p["name"] not in ("Fruits", "Sprout")]

    def keys(show):
        out = []
        for p in parts:
            out.append(att(p["name"], p["name"] if p["name"] in show else None))
        return out

    anims = [
        {"name": pre + "1", "duration": 1.0, "loop": True,
         "motions": keys({"Sprout"}) + [{"bone": "Sprout", "motion": "sway", "amount": 6}]},
        {"name": pre + "2", "duration": 1.0, "loop": True,
         "motions": keys(set(grown)) + [{"bone": main, "motion": "pulse", "amount": 3}]},
        {"name": pre + "3", "duration": 2.0, "loop": True,
         "motions": keys(set(grown) | {"Fruits"}) + [{"bone": main, "motion": "sway", "amount": 2},
                                                    {"bone": "Fruits", "motion": "pulse", "amount": 3}]},
    ]
    if fruit in PLANTS:
        anims.append({"name": pre + "4", "duration": 2.0, "loop": True,
                      "motions": keys(set(grown) | {"Fruits"}) + [{"bone": main, "motion": "pulse", "amount": 3},
                                                                 {"bone": "Fruits", "motion": "bounce", "amount": 8}]})
    else:
        anims.append({"name": pre + "Fun", "duration": 1.0, "loop": True,
                      "motions": keys(set(grown) | {"Fruits"}) + [{"bone": main, "motion": "sway", "amount": 5},
                                                                 {"bone": "Fruits", "motion": "bounce", "amount": 24}]})
    return {"name": name, "art": "care_trees", "parts": parts, "animations": anims}


def icon_row(fruit):
    """The fruit on the tree: the shared fruit character with one animation per mood."""
    pre = "Zestrels_" + fruit + "_Takecare_"

    def face(eyes, mouth, d):
        return [{"slot": "Eyes", "attachment": eyes}, {"slot": "Mouth", "attachment": mouth}]

    moods = {
        # Too hot: squints, pants and fans itself.
        "Hot": [{"bone": "Body", "motion": "sway", "amount": 4}, {"bone": "Body", "motion": "pulse", "amount": 3},
                {"bone": "HandR", "rotate": [[0, 0], [0.25, 35], [0.5, 0], [0.75, 35], [1.0, 0], [1.25, 35], [1.5, 0]]}]
               + face([[0, "Closed", "stepped"], [0.6, "Eyes", "stepped"], [1.2, "Closed", "stepped"]], [[0, "Open", "stepped"]], 1.5),
        # Cold: shivers with its hands held in.
        "Cold": [{"bone": "Body", "rotate": [[0, 0], [0.1, 4], [0.2, -4], [0.3, 4], [0.4, -4], [0.5, 0], [1.5, 0]]},
                 {"bone": "HandL", "translate": [[0, 0, 0], [0.3, 14, 10], [1.2, 14, 10], [1.5, 0, 0]]},
                 {"bone": "HandR", "translate": [[0, 0, 0], [0.3, -14, 10], [1.2, -14, 10], [1.5, 0, 0]]}]
                + face([[0, "Closed", "stepped"]], [[0, "O", "stepped"]], 1.5),
        # Bugs: jumps with its hands up.
        "Bug": [{"bone": "Body", "motion": "bounce", "amount": 16},
                {"bone": "HandL", "translate": [[0, 0, 0], [0.3, -10, 40], [1.2, -10, 40], [1.5, 0, 0]]},
                {"bone": "HandR", "translate": [[0, 0, 0], [0.3, 10, 40], [1.2, 10, 40], [1.5, 0, 0]]}]
               + face([[0, "Eyes", "stepped"]], [[0, "O", "stepped"]], 1.5),
        # Birds: waves them away.
        "Bird": [{"bone": "Body", "motion": "sway", "amount": 8},
                 {"bone": "HandR", "translate": [[0, 0, 0], [0.2, 10, 50], [1.3, 10, 50], [1.5, 0, 0]]},
                 {"bone": "HandR", "rotate": [[0.2, 0], [0.45, 30], [0.7, -20], [0.95, 30], [1.2, -20], [1.5, 0]]}]
                + face([[0, "Eyes", "stepped"]], [[0, "Open", "stepped"]], 1.5),
        # Sick: droops, eyes closed.
        "Benh": [{"bone": "Body", "scale": [[0, 1, 1], [0.75, 1.06, 0.9], [1.5, 1, 1]]},
                 {"bone": "Body", "rotate": [[0, 0], [0.75, -6], [1.5, 0]]}]
                + face([[0, "Closed", "stepped"]], [[0, "Mouth", "stepped"]], 1.5),
        # Well again: happy jumps, hands up.
        "Fun": [{"bone": "Body", "motion": "bounce", "amount": 30}, {"bone": "Body", "motion": "pulse", "amount": 5},
                {"bone": "HandL", "translate": [[0, 0, 0], [0.3, -12, 50], [1.2, -12, 50], [1.5, 0, 0]]},
                {"bone": "HandR", "translate": [[0, 0, 0], [0.3, 12, 50], [1.2, 12, 50], [1.5, 0, 0]]}]
               + face([[0, "Happy", "stepped"]], [[0, "Open", "stepped"]], 1.5),
    }
    return {"name": "care_icon_" + low(fruit), "like": "fruit_" + low(fruit),
            "animations": [{"name": pre + m, "duration": 1.5, "loop": True, "motions": moods[m],
                            "events": [{"name": clip, "time": 0.1}]} for m, clip in MOODS.items()]}


def prop(name, art, group, size, anim, motions, parts=None, loop=True, duration=1.0, events=None):
    row = {"name": name, "art": art, "parts": parts or [{"name": group.capitalize(), "group": group, "size": size}],
           "animations": [{"name": anim, "duration": duration, "loop": loop, "motions": motions}]}
    if events:
        row["animations"][0]["events"] = events
    return row


def skeleton_rows():
    rows = [tree_rows(f) for f in FRUITS] + [icon_row(f) for f in FRUITS]
    rows += [
        prop("care_ground", "care_sky", "ground", [2400, 700], "Idle", [{"bone": "Ground", "motion": "pulse", "amount": 0}]),
        prop("care_sun", "care_sky", None, None, "Shine",
             [{"bone": "Rays", "rotate": [[0, 0], [4, -90]]}, {"bone": "Face", "motion": "pulse", "amount": 4}],
             parts=[{"name": "Rays", "group": "sun_rays", "size": [360, 360]},
                    {"name": "Face", "group": "sun_face", "size": [220, 220]}], duration=4.0),
        prop("care_cloud", "care_sky", "cloud", [600, 240], "Float", [{"bone": "Cloud", "motion": "bounce", "amount": 10}], duration=3.0),
        prop("care_storm", "care_sky", "storm", [860, 340], "Float",
             [{"bone": "Storm", "motion": "bounce", "amount": 8}, {"slot": "Storm", "color": [[0, "#8C96ABFF"]]}], duration=2.0),
        prop("care_rain", "care_sky", None, None, "Rain",
             [{"bone": "Drops", "translate": [[0, 0, 40], [0.5, 0, -40]]}, {"slot": "RainCloud", "color": [[0, "#9AA4B8FF"]]},
              {"bone": "RainCloud", "motion": "pulse", "amount": 2}],
             parts=[{"name": "Drops", "group": "rain_drops", "size": [560, 660], "y": -330},
                    {"name": "RainCloud", "group": "raincloud", "size": [520, 220]}], duration=0.5),
        prop("care_steam", "care_sky", "steam", [400, 280], "Rise",
             [{"bone": "Steam", "translate": [[0, 0, 0], [1.5, 0, 60]]}, {"slot": "Steam", "color": [[0, "#FFFFFF00"], [0.4, "#FFFFFFC0"], [1.5, "#FFFFFF00"]]}],
             duration=1.5),
        prop("care_puddles", "care_sky", "puddles", [880, 120], "Idle", [{"bone": "Puddles", "motion": "pulse", "amount": 3}], duration=2.0),
        prop("care_patch", "care_sky", "patch", [800, 180], "Idle", [{"bone": "Patch", "motion": "pulse", "amount": 0}]),
        prop("care_plane", "care_sky", None, None, "Fly",
             [{"bone": "Prop", "scale": [[0, 1, 1], [0.05, 1, 0.2], [0.1, 1, 1]]}, {"bone": "Body", "motion": "bounce", "amount": 6}],
             parts=[{"name": "Body", "group": "plane_body", "size": [330, 220]},
                    {"name": "Prop", "group": "plane_prop", "size": [40, 140], "x": -160}], duration=1.0),
        prop("care_shadow", "care_trees", "shadow", [580, 110], "Idle", [{"bone": "Shadow", "motion": "pulse", "amount": 0}]),
        prop("care_shadow_small", "care_trees", "shadow_small", [360, 80], "Idle", [{"bone": "Shadow_small", "motion": "pulse", "amount": 0}]),
        prop("care_can", "care_tools", "can", [380, 300], "Idle", [{"bone": "Can", "motion": "pulse", "amount": 2}], duration=2.0),
        prop("care_umbrella", "care_tools", "umbrella", [380, 380], "Idle", [{"bone": "Umbrella", "motion": "sway", "amount": 2}], duration=2.0),
        prop("care_atomizer", "care_tools", None, None, "Zestrels_Atomizer_Spray",
             [{"bone": "Trigger", "rotate": [[0, 0], [0.15, 18], [0.3, 0]]}],
             parts=[{"name": "Bottle", "group": "bottle", "size": [280, 360]},
                    {"name": "Trigger", "group": "trigger", "size": [80, 120], "x": 60, "y": 60}],
             duration=0.6, events=[{"name": "Atomizer-Puff", "time": 0.15}]),
        prop("care_hand", "care_tools", "hand", [260, 390], "Idle", [{"bone": "Hand", "motion": "pulse", "amount": 2}], duration=2.0),
        prop("care_hint", "care_tools", "hand_point", [280, 410], "Idle", [{"bone": "Hand_point", "motion": "pulse", "amount": 0}]),
        prop("care_insect", "care_pests", None, None, "Crawl",
             [{"bone": "Legs", "motion": "sway", "amount": 10}, {"bone": "Body", "motion": "sway", "amount": 4}],
             parts=[{"name": "Legs", "group": "bug_legs", "size": [170, 110]},
                    {"name": "Body", "group": "bug_body", "size": [110, 160], "y": 10}], duration=0.5),
        prop("care_drop", "care_pests", "drop", [100, 150], "Idle", [{"bone": "Drop", "motion": "pulse", "amount": 4}]),
        prop("care_mark", "care_pests", "mark", [150, 150], "Idle", [{"bone": "Mark", "motion": "pulse", "amount": 6}]),
        prop("care_pop", "care_balloons", "pop", [200, 180], "Pop", [{"bone": "Pop", "scale": [[0, 0.3, 0.3], [0.2, 1.3, 1.3], [0.5, 1, 1]]}],
             loop=False, duration=0.5),
        prop("care_balloon_cherries", "care_balloons", "balloon_cherries", [240, 300], "Float",
             [{"bone": "Balloon_cherries", "motion": "sway", "amount": 5}], duration=2.0),
        prop("care_balloon_grape", "care_balloons", "balloon_grape", [240, 300], "Float",
             [{"bone": "Balloon_grape", "motion": "sway", "amount": 5}], duration=2.0),
    ]
    bird = {"name": "care_bird", "art": "care_pests",
            "parts": [{"name": "Tail", "group": "bird_tail", "size": [210, 90], "x": 80, "y": 20},
                      {"name": "Body", "group": "bird_body", "size": [180, 210]},
                      {"name": "Wing", "group": "bird_wing", "size": [170, 110], "parent": "Body", "x": 20, "y": 10},
                      {"name": "Head", "group": "bird_head", "size": [200, 150], "parent": "Body", "x": -60, "y": 60}],
            "animations": [
                {"name": "Zestrels_TakeCare_Chim_Bay", "duration": 0.4, "loop": True,
                 "motions": [{"bone": "Wing", "rotate": [[0, 0], [0.2, 45], [0.4, 0]]}, {"bone": "Body", "motion": "bounce", "amount": 8}]},
                {"name": "Zestrels_TakeCare_Chim_BiDuoi", "duration": 0.5, "loop": False,
                 "motions": [{"bone": "Body", "rotate": [[0, 0], [0.1, 12], [0.2, -12], [0.3, 12], [0.4, -6], [0.5, 0]]},
                             {"bone": "Wing", "rotate": [[0, 0], [0.1, 50], [0.2, 0], [0.3, 50], [0.5, 0]]}]},
                {"name": "Zestrels_TakeCare_Chim_DapXuong", "duration": 0.6, "loop": False,
                 "motions": [{"bone": "Body", "scale": [[0, 1, 1], [0.2, 1.15, 0.85], [0.4, 0.95, 1.05], [0.6, 1, 1]]},
                             {"bone": "Wing", "rotate": [[0, 40], [0.3, 0]]}]},
                {"name": "Zestrels_TakeCare_Chim_GoGo", "duration": 0.6, "loop": True,
                 "motions": [{"bone": "Head", "rotate": [[0, 0], [0.12, 28], [0.24, 0], [0.36, 28], [0.48, 0]]}]},
            ]}
    balloon = {"name": "care_balloon", "art": "care_balloons",
               "parts": [{"name": "String", "group": "string", "size": [60, 200], "y": -200},
                         {"name": "Balloon", "group": "balloon_apple", "size": [240, 300]}],
               "skins": [{"name": "Balloon_" + f, "groups": {"Balloon": "balloon_" + low(f)}}
                         for f in FRUITS if f not in ("Cherries", "Grape")],
               "animations": [{"name": "Float", "duration": 2.0, "loop": True,
                               "motions": [{"bone": "Balloon", "motion": "sway", "amount": 5}, {"bone": "String", "motion": "sway", "amount": 8}]}]}
    return rows + [bird, balloon]


# ---- objects -------------------------------------------------------------------------------

def ske(asset, anim, order, loop=True, **kw):
    c = {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/" + asset, "animationName": anim, "loop": loop,
         "sortingOrder": order}
    c.update(kw)
    return c


def spine():
    return {"type": "SpineControll"}


def point(name, pos):
    return obj(name, pos)


TREE_SPOTS = {
    "round": dict(insects=[(-250, 600), (230, 620), (-120, 760), (110, 770), (-180, 450), (190, 460), (0, 840), (300, 540)],
                  birds=[(-300, 770), (300, 750), (0, 870)], center=(0, 560), lb=(-380, 260), rt=(380, 880),
                  box=((0, 560), (640, 520)), icon=(0, 380), shadow=(0, 0)),
    "Pineapple": dict(insects=[(-338, 270), (338, 284), (-202, 446), (202, 459), (-405, 162), (405, 176), (0, 567), (-81, 256)],
                      birds=[(-405, 405), (405, 405), (0, 702)], center=(0, 351), lb=(-513, 27), rt=(513, 702),
                      box=((0, 351), (945, 594)), icon=(0, 122), shadow=(0, 0)),
    "Watermelon": dict(insects=[(-338, 256), (324, 270), (-162, 364), (162, 378), (-405, 148), (405, 162), (0, 418), (81, 176)],
                       birds=[(-378, 392), (378, 392), (0, 500)], center=(0, 230), lb=(-513, 0), rt=(513, 486),
                       box=((0, 230), (972, 459)), icon=(0, 81), shadow=(0, 0)),
}


def icon_object(fruit):
    clips = list(MOODS.values())
    sources = [obj("Voice" + str(i + 1), comps=[{"type": "AudioSource", "clip": "audio/" + c, "playOnAwake": False}])
               for i, c in enumerate(clips)]
    fruit_obj = obj("Fruit", comps=[
        ske("care_icon_" + low(fruit), "Zestrels_" + fruit + "_Takecare_Bug", 6),
        spine(),
        {"type": "AudioController", "m_audioNameList": clips,
         "m_audioSourceList": ["IconFruit/Fruit/Voice" + str(i + 1) for i in range(len(clips))]},
        {"type": "StbSoundPlayerFruits", "p_skeAnim": "IconFruit/Fruit", "p_audioController": "IconFruit/Fruit"},
    ], children=sources, scale=0.75)
    return fruit_obj


def tree_template(fruit):
    spots = TREE_SPOTS.get(fruit, TREE_SPOTS["round"])
    name = "Tree_" + fruit
    children = [
        obj("Shadow1", spots["shadow"], [ske("care_shadow_small", "Idle", -40)], active=False),
        obj("Shadow2", spots["shadow"], [ske("care_shadow", "Idle", -40)], active=False),
        obj("IconFruit", spots["icon"], children=[icon_object(fruit)], active=False),
        obj("PosCenter", spots["center"]), obj("PosLeftB", spots["lb"]), obj("PosRightT", spots["rt"]),
        obj(TreeBox, spots["box"][0], [{"type": "BoxCollider2D", "size": list(spots["box"][1]), "isTrigger": True,
                                         "enabled": False}]),
    ]
    children += [obj("PosInsect" + str(i + 1), p) for i, p in enumerate(spots["insects"])]
    children += [obj("PosBird" + str(i + 1), p) for i, p in enumerate(spots["birds"])]
    idle = "_4" if fruit in PLANTS else "_3"
    return obj(name, comps=[
        ske("care_tree_" + low(fruit), "Zestrels_Tree_" + fruit + "_1", 0),
        spine(),
        {"type": "TreeControll", "m_TypeTree": fruit, "m_Shadow1": "Shadow1", "m_Shadow2": "Shadow2",
         "m_ListPosBird": ["PosBird" + str(i + 1) for i in range(len(spots["birds"]))],
         "m_ListPosInsect": ["PosInsect" + str(i + 1) for i in range(len(spots["insects"]))],
         "m_IconFruit": "IconFruit", "m_TransPosRightT": "PosRightT", "m_TransPosLeftB": "PosLeftB",
         "m_TransPosCenter": "PosCenter"},
    ], children=children)


TreeBox = "BoxCheckComplete"


def jump_template(fruit):
    return obj("EffectFruitJump" + fruit, comps=[ske("care_icon_" + low(fruit), "Zestrels_" + fruit + "_Takecare_Fun", 40)])


# ---- the scene -----------------------------------------------------------------------------

CLIPS_BANK = ["Get-Item-1", "Boost-Feel-Good", "Raining", "Water-Spray-Short-2", "Throw", "jump-01", "Woodpecker-Squeak",
              "Woodpecker-Happy-Short-1", "Woodpecker-Scare-High", "Magic-Chime", "Victory-Trumpet", "Balloon-bang",
              "Gold-Leprechauns-3", "Bonus-Item", "home 1", "home 2"]


def tool_click():
    return {"type": "ClickEvent"}


def spray(name, pos, rot, speed, life, size, color, rate, spread, gravity, owner):
    return obj(name, pos, [
        {"type": "ParticleSystem", "duration": 1, "loop": True, "playOnAwake": False, "startLifetime": life,
         "startSpeed": speed, "startSize": size, "startColor": color, "colorEnd": [1, 1, 1, 0], "gravity": gravity,
         "rateOverTime": rate, "shape": "Point", "spread": spread, "simulationSpace": "World", "maxParticles": 200,
         "sortingOrder": 29},
        {"type": "SprayHits", "m_Particle": owner + "/" + name, "m_ParticleRadius": 10, "m_HitInterval": 0.12},
    ], active=False, rot=rot)


def check(pos, size):
    return obj("Check", pos, [{"type": "BoxCollider2D", "size": size, "isTrigger": True}, {"type": "CheckOnTreeTakecare"}])


def scene():
    objects = []
    objects.append(obj("Main Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 768,
                                                      "backgroundColor": [116 / 255, 241 / 255, 1, 0]}]))
    objects[-1]["tag"] = "MainCamera"
    objects.append(obj("AudioMNFruit", comps=[{"type": "AudioMNFruit"}]))
    # Registered before the manager asks for the fruit's name (first run goes in scene order).
    objects.append(obj("FruitVoices", comps=[{"type": "AudioClipGetter", "p_AudioClipList": ["audio/Fruit-" + f for f in FRUITS]}]))
    objects.append(obj("Plane", (700, 640), [ske("care_plane", "Fly", -60), {"type": "maybay", "VTmay1": "PlaneStart1",
                                                                               "VTmay2": "PlaneStart2"}], scale=0.6))
    objects += [point("PlaneStart1", (1300, 640)), point("PlaneStart2", (1300, 520))]
    objects.append(obj("Sun", (760, 540), [ske("care_sun", "Shine", -56)], active=False, scale=1.3))
    objects.append(obj("WhiteCloud", (-640, 560), [ske("care_cloud", "Float", -55)], scale=1.1))
    objects.append(obj("Ground", (0, -428), [ske("care_ground", "Idle", -50)]))
    objects.append(obj("Patch", (0, -560), [ske("care_patch", "Idle", -45)], active=False, scale=1.25))
    objects.append(obj("Puddles", (0, -640), [ske("care_puddles", "Idle", -44)], active=False, scale=1.4))
    objects.append(obj("Steam", (0, -400), children=[
        obj("SteamL", (-600, 0), [ske("care_steam", "Rise", 8)]),
        obj("SteamR", (600, 40), [ske("care_steam", "Rise", 8)])], active=False))
    objects.append(obj("TreeSpot", (0, -560), scale=1.25))

    dews = [obj("Dew" + str(i + 1), (1400, 100), [ske("care_drop", "Idle", 10), spine(),
            {"type": "ItemCrossAndDewCtr", "m_IsDew": True, "m_RD": "Dew" + str(i + 1)},
            {"type": "CircleCollider2D", "radius": 40, "isTrigger": True}], active=False, scale=0.6) for i in range(6)]
    marks = [obj("Mark" + str(i + 1), (1400, 100), [ske("care_mark", "Idle", 10), spine(),
             {"type": "ItemCrossAndDewCtr", "m_IsDew": False, "m_RD": "Mark" + str(i + 1)},
             {"type": "CircleCollider2D", "radius": 60, "isTrigger": True}], active=False, scale=0.7) for i in range(6)]
    objects += dews + marks
    insects = [obj("Insect" + str(i + 1), (1400, 100), [ske("care_insect", "Crawl", 12), {"type": "Insect"},
               {"type": "CircleCollider2D", "radius": 55, "isTrigger": True}], active=False, scale=0.8) for i in range(6)]
    objects += insects
    bird_start = [(-1300, 620), (1300, 520), (1300, 700)]
    birds = [obj("Bird" + str(i + 1), p, [ske("care_bird", "Zestrels_TakeCare_Chim_Bay", 14), spine(),
             {"type": "Bird", "m_AnimControll": "Bird" + str(i + 1)},
             {"type": "CircleCollider2D", "radius": 90, "isTrigger": True}], active=False) for i, p in enumerate(bird_start)]
    objects += birds

    objects.append(obj("DarkCloud", (0, 650), [ske("care_storm", "Float", 19)], active=False, scale=1.5))
    objects += [point("RainStartRight", (1500, 600)), point("RainStartLeft", (-1500, 600)),
                point("RainSpot1", (-380, 600)), point("RainSpot2", (0, 620)), point("RainSpot3", (380, 600))]
    objects.append(obj("Rain", (1500, 600), [
        {"type": "RainCtr", "m_TransStartLeft": "RainStartLeft", "m_TransStartRight": "RainStartRight",
         "m_ListTransPosActive": ["RainSpot1", "RainSpot2", "RainSpot3"], "m_BoxCheckUmbrella": "Rain/CheckRain",
         "m_TransPosTutorial": "Rain/HintPoint", "m_TransPosEnd": "RainStartLeft"}],
        children=[obj("Cloud", (0, 0), [ske("care_rain", "Rain", 21)]),
                  obj("CheckRain", (0, -300), [{"type": "BoxCollider2D", "size": [380, 220], "isTrigger": True, "enabled": False}]),
                  obj("HintPoint", (0, -300))], active=False, scale=1.2))

    tool_at = (-760, -420)
    objects.append(point("ToolStart", tool_at))
    objects.append(obj("Sprinkler", tool_at, [
        ske("care_can", "Idle", 30), tool_click(),
        {"type": "BoxCollider2D", "size": [380, 300]},
        {"type": "ItemTakecareCtr", "m_ClickEvent": "Sprinkler", "m_Particle": "Sprinkler/Spray", "m_IsRotateActive": True,
         "m_ValueRotateActive": -30, "m_ValueRotateStart": 0, "m_Size": [1, 1, 1]},
        {"type": "AnimSprinklerCtr", "m_ItemTakeCtr": "Sprinkler", "m_Particle": "Sprinkler/Spray"},
    ], children=[spray("Spray", (170, 90), -80, [350, 450], [0.9, 1.1], [14, 22], [0.55, 0.8, 1, 1], 50, 25, [0, -700], "Sprinkler"),
                 check((300, -120), [300, 360])], active=False))
    objects.append(obj("Umbrella", tool_at, [
        ske("care_umbrella", "Idle", 30), tool_click(),
        {"type": "CircleCollider2D", "radius": 170, "offset": [0, 20], "isTrigger": True},
        {"type": "ItemTakecareCtr", "m_IsUmbrella": True, "m_ClickEvent": "Umbrella", "m_IsRotateActive": False,
         "m_ValueRotateActive": 0, "m_ValueRotateStart": 0, "m_Size": [1, 1, 1]},
        {"type": "UmbrellaCtr"},
    ], active=False))
    objects.append(obj("Hand", tool_at, [
        tool_click(),
        {"type": "CircleCollider2D", "radius": 60, "isTrigger": True},
        {"type": "Animator", "states": [
            {"name": "Idle", "duration": 0, "default": True, "tracks": []},
            {"name": "IsActive", "duration": 0.6, "next": "Idle", "tracks": [
                {"path": "Picture", "property": "scale",
                 "keys": [{"t": 0, "v": [1, 1]}, {"t": 0.15, "v": [0.8, 0.8]}, {"t": 0.35, "v": [1.1, 1.1]}, {"t": 0.6, "v": [1, 1]}]}]}]},
        {"type": "HandInsectCtr", "m_Animator": "Hand", "m_ClickEvent": "Hand"},
    ], children=[obj("Picture", (0, -60), [ske("care_hand", "Idle", 31)], scale=0.7)], active=False))
    objects.append(obj("Atomizer", tool_at, [
        ske("care_atomizer", "Zestrels_Atomizer_Spray", 30, timeScale=0), spine(), tool_click(),
        {"type": "BoxCollider2D", "size": [280, 360]},
        {"type": "AudioController", "m_audioNameList": ["Atomizer-Puff"], "m_audioSourceList": ["Atomizer/Puff"]},
        {"type": "StbSoundPlayerFruits", "p_skeAnim": "Atomizer", "p_audioController": "Atomizer"},
        {"type": "ItemTakecareCtr", "m_ClickEvent": "Atomizer", "m_Particle": "Atomizer/Spray", "m_IsRotateActive": False,
         "m_ValueRotateActive": 0, "m_ValueRotateStart": 0, "m_Size": [1, 1, 1]},
        {"type": "AnimAtomizerCtr", "m_ItemTakeCtr": "Atomizer", "m_AnimCtr": "Atomizer", "m_SoundCtr": "Atomizer",
         "m_Particle": "Atomizer/Spray", "m_BurstCount": 14},
    ], children=[obj("Puff", comps=[{"type": "AudioSource", "clip": "audio/Atomizer-Puff", "playOnAwake": False}]),
                 spray("Spray", (120, 138), -90, [380, 520], [0.6, 0.8], [12, 18], [0.75, 1, 0.6, 1], 0, 40, [0, -150], "Atomizer"),
                 check((330, 120), [320, 300])], active=False))

    balloons = []
    xs = [-760, -380, 0, 380, 760]
    for i, x in enumerate(xs):
        n = "BB" + str(i + 1)
        objects += [point(n + "Start", (x, -1000 - 120 * (i % 2))), point(n + "End", (x + (90 if i % 2 else -90), 1000))]
        balloons.append(obj(n, (x, -1000), [
            {"type": "EffectBBCtr", "m_Skin": "Bubbles/" + n + "/Skin", "m_AnimBBFruitCtr": "Bubbles/" + n + "/Skin/Balloon",
             "m_ParticleEffectFall": "Bubbles/" + n + "/Trail", "m_EffectClick": "Bubbles/" + n + "/Pop",
             "m_Point1": {"p_TransStart": n + "Start", "p_TransEnd": n + "End"},
             "m_Point2": {"p_TransStart": n + "Start", "p_TransEnd": n + "End"}},
            {"type": "CircleCollider2D", "radius": 120},
        ], children=[
            obj("Skin", comps=[{"type": "AnimBBCtr", "m_Value": 1.08, "m_Speed": 0.8}], children=[
                obj("Balloon", comps=[ske("care_balloon", "Float", 40), spine()]),
                obj("CherriesBB", comps=[ske("care_balloon_cherries", "Float", 40)], active=False),
                obj("GrapeBB", comps=[ske("care_balloon_grape", "Float", 40)], active=False)]),
            obj("Pop", comps=[ske("care_pop", "Pop", 41, loop=False),
                              {"type": "ParticleSystem", "duration": 1, "loop": False, "playOnAwake": True, "startLifetime": [0.4, 0.7],
                               "startSpeed": [200, 400], "startSize": [14, 24], "startColor": [1, 0.9, 0.4, 1], "colorEnd": [1, 1, 1, 0],
                               "rateOverTime": 0, "bursts": [{"time": 0, "count": 16}], "shape": "Circle", "radius": 30,
                               "sortingOrder": 41}], active=False),
            obj("Trail", (0, -160), [{"type": "ParticleSystem", "duration": 1, "loop": True, "playOnAwake": False,
                                      "startLifetime": [0.5, 0.9], "startSpeed": [20, 60], "startSize": [8, 14],
                                      "startColor": [1, 1, 1, 0.8], "colorEnd": [1, 1, 1, 0], "rateOverTime": 12,
                                      "shape": "Circle", "radius": 10, "simulationSpace": "World", "sortingOrder": 39}]),
        ]))
    objects.append(obj("Bubbles", comps=[{"type": "EffectBBManager", "m_ListBBCtr": ["Bubbles/" + b["name"] for b in balloons]}],
                       children=balloons, active=False))

    objects.append(obj("TutorialRoot", children=[
        obj("TutorialHand", comps=[
            {"type": "SpriteRenderer", "sprite": {"shape": "circle", "size": [4, 4], "fill": [1, 1, 1, 0], "ppu": 1},
             "sortingOrder": 50},
            {"type": "MN_Hand", "p_ClickType": "INFINITE"}],
            children=[obj("Picture", (0, -110), [ske("care_hint", "Idle", 50), {"type": "HintPicture"}], scale=0.6)],
            active=False)]))
    objects.append(obj("Tutorial", comps=[{"type": "TutorialCtr", "Hand": "TutorialRoot/TutorialHand"}]))

    objects += [obj("MusicOpen", comps=[{"type": "AudioSource", "clip": "audio/Garden-Open", "volume": 0.5, "playOnAwake": False}]),
                obj("MusicLoop1", comps=[{"type": "AudioSource", "clip": "audio/Garden-Loop", "volume": 0.5, "playOnAwake": False}]),
                obj("MusicLoop2", comps=[{"type": "AudioSource", "clip": "audio/Garden-Loop", "volume": 0.5, "playOnAwake": False}])]

    objects.append(obj("ManagerTakecare", comps=[{
        "type": "ManagerTakecare",
        "p_ListTakecareof": ["Sprinkler", "Umbrella", "Hand", "Hand", "Atomizer"],
        "p_Sun": "Sun", "p_Vaporize": "Steam", "p_WhiteCloud": "WhiteCloud", "p_DarkCloud": "DarkCloud", "p_Phutoi": "Puddles",
        "soundBgOpen": "MusicOpen", "soundBgLoop_1": "MusicLoop1", "soundBGLoop_2": "MusicLoop2",
        "m_TargetTree": "TreeSpot", "m_ListInsect": [i["name"] for i in insects], "m_ListBird": [b["name"] for b in birds],
        "m_RoundWatermelon": "Patch", "m_ListDews": [d["name"] for d in dews], "m_ListCross": [m["name"] for m in marks],
        "m_RainCtr": "Rain", "m_TrPosInitItemTakecare": "ToolStart", "m_TimerActiveTutorial": 4,
        "m_EffectBBManager": "Bubbles"}]))
    objects.append(obj("AudioManager", comps=[{"type": "AudioManager"}, {"type": "AudioMN"}]))
    objects.append(obj("AudioClipData", comps=[{"type": "AudioClipData", "m_ListAudioClip": ["audio/" + c for c in CLIPS_BANK],
                                                "m_ListNameAudioClipTrim": []}]))
    objects.append({"template": "UI_Controll"})
    return {"scene": "Zestrels_Takecare", "objects": objects}


def outputs():
    """Every file this tool writes, as {path under assets/: text}."""
    out = {"skeletons/tables/care.json": {"_about": "Tree care (written by tools/make_care/make_care_content.py).",
                                          "skeletons": skeleton_rows()}}
    for f in FRUITS:
        out["Resources/Tree/Tree_%s.json" % f] = tree_template(f)
        out["Resources/EffectFruitJump/EffectFruitJump%s.json" % f] = jump_template(f)
    out["scenes/Zestrels_Takecare.json"] = scene()
    return {path: json.dumps(doc, indent=1) + "\n" for path, doc in out.items()}


def main():
    if "--names" in sys.argv:
        print(",".join(r["name"] for r in skeleton_rows()))
        return 0
    files = outputs()
    if "--check" in sys.argv:
        stale = []
        for path, text in sorted(files.items()):
            try:
                with open(os.path.join(ASSETS, path), encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                stale.append(path)
        for path in stale:
            print("assets/%s: differs from what tools/make_care/make_care_content.py writes" % path, file=sys.stderr)
        return 1 if stale else 0
    for path, text in files.items():
        full = os.path.join(ASSETS, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
