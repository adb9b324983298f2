#!/usr/bin/env python3
"""Writes the baking and cake-decoration scenes and their per-fruit templates.

    python3 tools/make_food1/make_food1_content.py

Writes assets/scenes/Zestrels_MNG_Baking.json and Zestrels_MNG_Cake.json, the pies under
assets/Resources/Baking/ and the cakes under assets/Resources/CakeDecor/. The pictures they name
come from assets/skeletons/tables/food1.json (tools/make_skeletons). Run content_check after.
"""
import json, os, sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from common.content import obj  # noqa: E402  (tools/common, beside this tool)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

def ske(asset, order, skin=None, anim="Idle", loop=True):
    c = {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/" + asset, "animationName": anim, "loop": loop,
         "sortingOrder": order}
    if skin:
        c["initialSkinName"] = skin
    return c

def box(w, h, ox=0, oy=0):
    c = {"type": "BoxCollider2D", "size": [w, h]}
    if ox or oy:
        c["offset"] = [ox, oy]
    return c

def camera(size):
    return obj("Main Camera", (0, 0), [
        {"type": "Camera", "orthographicSize": size, "backgroundColor": "#9C6436"},
        {"type": "CameraMultiResolution_2", "m_IsGetDevice": True},
        {"type": "CameraZoomCtr", "m_SpeedZoom": 1}], z=-10) | {"tag": "MainCamera"}

def tutorial():
    hand = obj("TutorialHand", (0, 0), [
        {"type": "SpriteRenderer", "sprite": {"shape": "circle", "size": [4, 4], "fill": [1, 1, 1, 0], "ppu": 1},
         "sortingOrder": 60},
        {"type": "MN_Hand", "p_ClickType": "INFINITE"}],
        [obj("Picture", (40, -150), [ske("care_hand", 60)], scale=0.6)], active=False)
    return [obj("TutorialRoot", (0, 0), children=[hand]),
            obj("Tutorial", (0, 0), [{"type": "TutorialCtr", "Hand": "TutorialRoot/TutorialHand"}])]

def audio(clips, music, voices):
    bank = {"type": "AudioMNFruit"}
    if music:
        bank["m_ListMusicBG"] = ["audio/BG-Music-1", "audio/BG-Music-2", "audio/BG-Music-3"]
    return [obj("AudioManager", comps=[{"type": "AudioManager"}, {"type": "AudioMN"}]),
            obj("AudioMNFruit", comps=[bank]),
            obj("AudioClipData", comps=[{"type": "AudioClipData",
                                         "m_ListAudioClip": ["audio/" + c for c in clips + ["Bonus-Item", "home 1", "home 2"]],
                                         "m_ListNameAudioClipTrim": []},
                                        {"type": "AudioClipGetter",
                                         "p_AudioClipList": ["audio/" + c for c in voices + ["home 1", "home 2"]]}])]

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

COMBOS = ["Combo-%d" % i for i in range(1, 11)]

# ---------------------------------------------------------------- baking
OVEN_X = 1800
def baking_scene():
    areas = [obj("Area%d" % i, (0, 165 - 110 * i), [box(520, 110)]) for i in range(4)]
    oven = obj("Oven", (OVEN_X, -60), [
        ske("food_bake_oven", 0, skin="Apple", anim="Zestrels_Mini_LamBanh_Wait"),
        {"type": "SpineControll"},
        {"type": "MachineBakingCtr", "m_CheckDragCtr": "Oven/Door", "m_Cake": "BGFinish/PieDone"}],
        [obj("Door", (0, -60), [{"type": "CheckDragCtr",
                                 "m_ListBox": ["Oven/Door/Area%d" % i for i in range(4)]}], areas)])
    finish = obj("BGFinish", (OVEN_X, 0), [
        {"type": "AnimShowDecor", "m_ListRd": ["BGFinish/Rays", "BGFinish/PieDone"], "m_Speed": 0.6}],
        [obj("Rays", (0, 0), [ske("food_bake_rays", -5)], scale=1.2),
         obj("PieDone", (0, -120), [ske("food_bake_pie_done", 10)])], active=False)
    stops = [obj("CamStop0", (-200, -150)), obj("CamStop1", (600, 0)), obj("CamStop2", (OVEN_X, 0)),
             obj("CamFinal", (OVEN_X, 20))]
    hints = [obj("HintPie", (-200, -130)), obj("HintDoorTop", (OVEN_X, 90)), obj("HintDoorBottom", (OVEN_X, -290))]
    manager = obj("BakingManager", comps=[{
        "type": "BakingManager", "m_MachineCtr": "Oven",
        "m_ListTransPosCam": ["CamStop0", "CamStop1", "CamStop2"], "m_PosZoomCamFinal": "CamFinal",
        "m_BGFinish": "BGFinish", "m_ValueZoomCameCake": 430,
        "m_PosPointTutorialDragMachineOpen": {"p_TransStart": "HintDoorTop", "p_TransEnd": "HintDoorBottom"},
        "m_PosPointTutorialDragMachineClose": {"p_TransStart": "HintDoorBottom", "p_TransEnd": "HintDoorTop"},
        "m_PosTutorialClickCake": "HintPie", "m_TimerActiveTutorial": 4}])
    objects = [camera(540), obj("Background", (850, 60), [ske("food_bake_kitchen", -20)]), oven, finish] + stops + hints
    objects += [manager] + tutorial() + audio(["Take"] + COMBOS + ["Good-Job-B", "Boost-Positive", "heaven", "Appear-3",
                                                                   "Voice-Pie"], True, ["Voice-Pie"])
    objects.append({"template": "UI_Controll", "_about": "The control layer; a second copy destroys itself."})
    write(ROOT + "/scenes/Zestrels_MNG_Baking.json", {"scene": "Zestrels_MNG_Baking", "objects": objects})

PIE_SPOTS = [(-110, 16), (-10, 36), (100, 22), (-120, -28), (-10, -16), (110, -26)]
PLATE_SPOTS = [(-140, 16), (-50, 24), (40, 24), (130, 16), (-95, -18), (85, -18)]
def pie(fruit):
    name = "Baking" + fruit
    ends = [obj("End%d" % i, p, [ske("food_bake_piece", 4, skin=fruit)], active=False) for i, p in enumerate(PIE_SPOTS)]
    starts = [obj("Piece%d" % i, p, [ske("food_bake_piece", 3, skin=fruit)]) for i, p in enumerate(PLATE_SPOTS)]
    pie_obj = obj("Pie", (0, 0), [ske("food_bake_pie", 1), {"type": "ClickEvent"}, box(500, 240)],
                  [obj("Filling", (0, 4), [ske("food_bake_filling", 2, skin=fruit)], active=False)] + ends +
                  [obj("Crust", (0, 4), [ske("food_bake_crust", 6), {"type": "BakingTint", "color": [1, 1, 1, 0]}])])
    plate = obj("Plate", (580, -210), [ske("food_bake_plate", 1), {"type": "ClickEvent"}, box(460, 160)], starts)
    data = [{"p_SkinStart": "Plate/Piece%d" % i, "p_SkinEnd": "Pie/End%d" % i, "p_Layer": 0} for i in range(len(PIE_SPOTS))]
    chef = obj("Chef", (-390, -80), [ske("food_bake_fruit_" + fruit.lower(), 8, anim="Cheer")])
    root = obj(name, (-200, -130), [{"type": "BakingFruitCtr", "m_ListData": data, "m_ClickCtrPlate": "Plate",
                                    "m_ClickCtrBaking": "Pie", "m_LayerClick": 40, "m_FruitsFinal": "Pie/Filling",
                                    "m_FruitsRemove": "Plate", "m_RDCrustCover": "Pie/Crust"}], [pie_obj, plate, chef])
    write(ROOT + "/Resources/Baking/%s.json" % name, root)

# ---------------------------------------------------------------- cake
def cake_scene():
    bag = obj("Bag", (420, 260), [
        {"type": "PastryBagCtr", "m_Skin": "Bag/Skin", "m_ClickEvent": "Bag", "m_PosTutorial": "Bag/HintTap",
         "m_Speed": 300, "m_LayerMove": 50},
        {"type": "ClickEvent"}, box(190, 290, 0, 150)],
        [obj("Skin", (0, 150), [ske("food_cake_bag", 50)], active=False), obj("HintTap", (0, 120))])
    plate = obj("FruitPlate", comps=[{"type": "GetFruitsDecorCtr", "m_LayerClick": 40, "m_TimerActiveTutorial": 4}])
    finish = obj("BgFinish", (-150, 0), [{"type": "AnimShowDecor", "m_ListRd": ["BgFinish/Rays"], "m_Speed": 0.6}],
                 [obj("Rays", (0, 0), [ske("food_bake_rays", -5)], scale=1.2)], active=False)
    manager = obj("CakeManager", comps=[{"type": "CakeDecorManager", "m_BgFinish": "BgFinish", "m_PastryBagCtr": "Bag",
                                         "m_GetFruitsDecorCtr": "FruitPlate", "m_TransPosCamEnd": "CamEnd"}])
    objects = [camera(540), obj("Background", (0, 40), [ske("food_bake_kitchen", -20)]), bag, plate, finish,
               obj("CamEnd", (-150, 20)), manager] + tutorial()
    objects += audio(["Ut", "Time-past"] + COMBOS + ["Melody-Swells", "Appear-3", "Good-Job-B", "Food-Cake"], False, ["Food-Cake"])
    objects.append({"template": "UI_Controll", "_about": "The control layer; a second copy destroys itself."})
    write(ROOT + "/scenes/Zestrels_MNG_Cake.json", {"scene": "Zestrels_MNG_Cake", "objects": objects})

CREAM_SPOTS = [(-165, 128), (-98, 140), (-32, 146), (34, 146), (100, 140), (166, 128)]
TOP_SPOTS = [(-140, 196), (-70, 206), (0, 210), (70, 206), (140, 196)]
CAKE_PLATE = [(-130, 14), (-45, 22), (45, 22), (130, 14), (0, -16)]
SWIRLS = [(-160, -30), (-60, -30), (40, -30), (140, -30)]
BASE = [(-205, -150), (-102, -162), (0, -166), (102, -162), (205, -150)]
def cake(fruit, cls, order, flourish_fruit, last_on_plate):
    name = "CakeDecor" + fruit
    cream = [obj("Cream%d" % i, p, [ske("food_cake_cream", 5)], scale=0) for i, p in enumerate(CREAM_SPOTS)] \
        if "cream" in order else []
    swirls = [obj("Swirl%d" % i, p, [ske("food_cake_swirl", 6)], scale=0) for i, p in enumerate(SWIRLS)] \
        if "cream" in order else []
    lift = 0 if "cream" in order else -50  # without dollops the fruit sits on the icing
    tops = [obj("Fruit%d" % i, (p[0], p[1] + lift), [ske("food_cake_piece", 7, skin=fruit)], active=False)
            for i, p in enumerate(TOP_SPOTS)]
    extra = [obj("FinalFruit%d" % i, p, [ske("food_cake_piece", 7, skin=fruit)], active=False)
             for i, p in enumerate(BASE)] if flourish_fruit else []
    candle = obj("Candle", (0, 300), [ske("food_cake_candle", 8),
                                      {"type": "AnimShowDecor", "m_ListRd": ["Cake/Candle"], "m_Speed": 1}], active=False)
    cake_obj = obj("Cake", (0, 0), [ske("food_cake_cake", 1, skin=fruit)], cream + swirls + tops + extra + [candle])
    pieces = [obj("Piece%d" % i, p, [ske("food_cake_piece", 3, skin=fruit)]) for i, p in enumerate(CAKE_PLATE)]
    if last_on_plate:
        pieces.append(obj("LastOnPlate", (0, 30), [ske("food_cake_piece", 2, skin=fruit)]))
    plate = obj("Plate", (560, -230), [ske("food_cake_plate", 1), {"type": "ClickEvent"}, box(440, 150)], pieces)
    comp = {"type": cls,
            "m_ListPointDecorFruits": [{"p_TransStart": "Plate/Piece%d" % i, "p_TransEnd": "Cake/Fruit%d" % i}
                                       for i in range(len(TOP_SPOTS))],
            "m_ListObjDecorCream": ["Cake/Cream%d" % i for i in range(len(cream))],
            "pr_ClickEvent": "Plate", "pr_DecorEnd": "Cake/Candle",
            "pr_FruitInPlateFinal": "Plate/LastOnPlate" if last_on_plate else None,
            "m_ListCreamFinal": ["Cake/Swirl%d" % i for i in range(len(swirls))], "m_SpeedCreamFinal": 0.7}
    if flourish_fruit:
        comp["m_ListFruitFinal"] = ["Cake/FinalFruit%d" % i for i in range(len(extra))]
        comp["m_SpeedFruitFinal"] = 0.5
    chef = obj("Chef", (-410, -200), [ske("food_cake_fruit_" + fruit.lower(), 9, anim="Cheer")])
    root = obj(name, (-150, -60), [comp], [cake_obj, plate, chef])
    write(ROOT + "/Resources/CakeDecor/%s.json" % name, root)

baking_scene()
for f in ("Apple", "Banana"):
    pie(f)
cake_scene()
cake("Banana", "CakeDecorBananaCtr", ["cream", "fruit"], False, False)
cake("Strawberry", "CakeDecorStrawberryCtr", ["fruit", "cream"], True, False)
cake("Cherries", "CakeDecorCherriesCtr", ["fruit"], True, True)
print("written")
