// SpineControll over the engine's skeleton runtime: completions (every loop, the clear-and-chain
// pattern), queueing with one-cycle delays, play-if-different, skins, colours, speed, masking,
// and skipping silently when there is no skeleton.
#include "components/spine_controll.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gpu.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/atlas.h"
#include "skeleton_fixture.h"

using namespace zs;
using comp_test::MakeHero;

namespace {

class SpineControllTest : public ::testing::Test {
 protected:
  SpineControllTest() {
    hero = MakeHero();
    ctl = hero->gameObject()->AddComponent<SpineControll>();
    w.Step(0);  // first run: the completion listener joins
  }
  void StepSeconds(float s) {
    for (int i = 0, n = int(s * 60 + 0.5f); i < n; ++i) w.Step(1.f / 60);
  }
  std::string Current() const {
    auto e = hero->state()->GetCurrent(0);
    return e ? e->animationName() : "";
  }
  /// Records each completion name (the listener stays set).
  void Record() {
    ctl->p_Action(Bind<std::string>(ctl, [this](std::string n) { completions.push_back(n); }));
  }

  World w;
  SkeletonAnimation* hero = nullptr;
  SpineControll* ctl = nullptr;
  std::vector<std::string> completions;
};

}  // namespace

TEST_F(SpineControllTest, LoopingAnimationCompletesAtEveryCycleUntilTheListenerIsCleared) {
  ctl->ChangeAnim("Jump", true);  // 0.5 s cycles
  Record();
  StepSeconds(1.6f);
  EXPECT_EQ(completions, (std::vector<std::string>{"Jump", "Jump", "Jump"}));
  EXPECT_TRUE(ctl->p_Action());  // the component never clears it itself
  ctl->p_Action(nullptr);
  StepSeconds(1.f);
  EXPECT_EQ(completions.size(), 3u);
}

TEST_F(SpineControllTest, ListenerThatClearsItselfChainsTheNextStepOnce) {
  int calls = 0;
  std::string heard;
  ctl->ChangeAnim("Wave", false);
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) {
    ctl->p_Action(nullptr);  // the game's pattern: clear first, then go on
    ++calls;
    heard = n;
    ctl->ChangeAnim("Walk", true);
  }));
  StepSeconds(2.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(heard, "Wave");
  EXPECT_EQ(Current(), "Walk");
  EXPECT_EQ(ctl->m_TrackEntry->animationName(), "Walk");
}

TEST_F(SpineControllTest, LastAssignedListenerWinsAndGetsTheCurrentName) {
  int first = 0;
  std::vector<std::string> heard;
  ctl->ChangeAnim("Wave", true);
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string) { ++first; }));
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) {  // replaces, never adds
    EXPECT_EQ(n, Current());                                 // the name current on track 0 when the listener runs
    heard.push_back(n);
  }));
  ctl->AddAnim("Jump", false);
  StepSeconds(1.f);  // Wave's first cycle, then Jump's end
  EXPECT_EQ(first, 0);
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard.back(), "Jump");
}

// The listener hears the name current on track 0 when it runs, whichever entry completed: an
// overlay on another track, or an entry whose own listener has already moved track 0 on.
TEST(SpineControllCompletion, IsHeardWithTheNameCurrentOnTrackZero) {
  struct Case {
    const char* name;
    void (*setup)(SpineControll* ctl, AnimationState* st);
    float seconds;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"an overlay on track 1 ends while track 0 loops",
       [](SpineControll* ctl, AnimationState* st) {
         ctl->ChangeAnim("Walk", true);       // 1 s: no cycle ends within the run
         st->SetAnimation(1, "Wave", false);  // ends at 0.25 s
       },
       0.5f,
       {"Walk"}},
      {"a looping overlay on track 1 over a one-shot on track 0",
       [](SpineControll* ctl, AnimationState* st) {
         ctl->ChangeAnim("Jump", false);     // ends at 0.5 s
         st->SetAnimation(1, "Wave", true);  // cycles end at 0.25, 0.5, 0.75 s
       },
       0.8f,
       {"Jump", "Jump", "Jump", "Jump"}},
      {"an overlay on track 1 ends while track 0 is empty",
       [](SpineControll*, AnimationState* st) { st->SetAnimation(1, "Wave", false); },
       0.5f,
       {""}},
      {"the completed entry's own listener has started another animation on track 0",
       [](SpineControll* ctl, AnimationState* st) {
         ctl->ChangeAnim("Wave", false);
         ctl->m_TrackEntry->listener.complete =
             Unowned<TrackEntry&>([st](TrackEntry&) { st->SetAnimation(0, "Walk", true); });
       },
       0.5f,
       {"Walk"}},
      {"nothing but track 0: its own name",
       [](SpineControll* ctl, AnimationState*) { ctl->ChangeAnim("Wave", false); },
       0.5f,
       {"Wave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto* sk = MakeHero();
    auto* sc = sk->gameObject()->AddComponent<SpineControll>();
    world.Step(0);
    std::vector<std::string> heard;
    c.setup(sc, sk->state());
    sc->p_Action(Bind<std::string>(sc, [&heard](std::string n) { heard.push_back(n); }));
    for (int i = 0, n = int(c.seconds * 60 + 0.5f); i < n; ++i) world.Step(1.f / 60);
    EXPECT_EQ(heard, c.heard);
  }
}

// Play-if-different and the name check look at track 0 only, not at what other tracks play.
TEST_F(SpineControllTest, NameChecksLookAtTrackZeroOnly) {
  ctl->ChangeAnim("Walk", true);
  hero->state()->SetAnimation(1, "Wave", true);
  EXPECT_TRUE(ctl->CompareAnimationName("Walk"));
  EXPECT_FALSE(ctl->CompareAnimationName("Wave"));

  TrackEntryPtr walk = ctl->m_TrackEntry;
  ctl->ChangeAnimOther("Walk", false);  // track 0 plays it: nothing
  EXPECT_EQ(ctl->m_TrackEntry, walk);
  ctl->ChangeAnimOther("Wave", false);  // only track 1 plays it: started on track 0
  EXPECT_NE(ctl->m_TrackEntry, walk);
  EXPECT_EQ(Current(), "Wave");
  EXPECT_EQ(ctl->m_TrackEntry->trackIndex(), 0);
  EXPECT_EQ(hero->state()->GetCurrent(1)->animationName(), "Wave");
}

TEST_F(SpineControllTest, ChangeAnimOtherLeavesTheRunningAnimationAlone) {
  ctl->ChangeAnim("Walk", true);
  Record();
  StepSeconds(0.5f);
  TrackEntryPtr running = ctl->m_TrackEntry;
  ctl->ChangeAnimOther("Walk", false);
  EXPECT_EQ(ctl->m_TrackEntry, running);
  EXPECT_NEAR(ctl->GetTime(), 0.5f, 0.02f);
  StepSeconds(0.25f);
  EXPECT_NEAR(ctl->GetTime(), 0.75f, 0.02f);  // not restarted
  EXPECT_TRUE(completions.empty());
  EXPECT_TRUE(ctl->CompareAnimationName("Walk"));

  ctl->ChangeAnimOther("Jump", false);
  EXPECT_NE(ctl->m_TrackEntry, running);
  EXPECT_TRUE(ctl->CompareAnimationName("Jump"));
  EXPECT_FALSE(ctl->CompareAnimationName("Walk"));
}

TEST_F(SpineControllTest, AddAnimStartsAfterOneFullCycleOfTheEntryItFollows) {
  ctl->ChangeAnim("Walk", true);  // loops, 1 s
  ctl->AddAnim("Jump", false);    // 0.5 s
  ctl->AddAnim("Wave", true);
  EXPECT_EQ(ctl->m_TrackEntry->animationName(), "Wave");
  struct Sample {
    float at;
    const char* want;
  };
  const Sample samples[] = {{0.9f, "Walk"}, {1.1f, "Jump"}, {1.4f, "Jump"}, {1.6f, "Wave"}, {3.f, "Wave"}};
  float now = 0;
  for (const Sample& s : samples) {
    StepSeconds(s.at - now);
    now = s.at;
    EXPECT_EQ(Current(), s.want) << "at " << s.at;
  }
}

TEST_F(SpineControllTest, AddAnimWithoutAPreviousEntryPlaysAtOnceOnAnEmptyTrack) {
  ctl->AddAnim("Jump", false);
  w.Step(1.f / 60);
  EXPECT_EQ(Current(), "Jump");
  EXPECT_EQ(ctl->m_TrackEntry->animationName(), "Jump");
}

TEST_F(SpineControllTest, SpeedScalesAndFreezesTime) {
  ctl->ChangeAnim("Walk", true);
  ctl->SetSpeed(2);
  StepSeconds(0.25f);
  EXPECT_NEAR(ctl->GetTime(), 0.5f, 0.02f);
  ctl->SetSpeed(0);
  StepSeconds(0.5f);
  EXPECT_NEAR(ctl->GetTime(), 0.5f, 0.02f);
  EXPECT_EQ(hero->timeScale, 0.f);
}

TEST_F(SpineControllTest, SkinByNameKeepsTheBonePoseSkinByIndexResetsIt) {
  ctl->ChangeAnim("Walk", true);
  StepSeconds(0.5f);
  Skeleton* s = hero->skeleton();
  const float turned = s->FindBone("arm")->rotation;
  ASSERT_GT(turned, 30.f);
  ctl->ChangeColor({0, 0, 1, 0.5f});

  ctl->ChangeSkin("Red");
  ASSERT_TRUE(s->skin());
  EXPECT_EQ(s->skin()->name, "Red");
  EXPECT_EQ(s->FindBone("arm")->rotation, turned);             // bones untouched
  EXPECT_EQ(s->FindSlot("body")->color, Color(1, 0, 0, 1));    // slots back to setup
  EXPECT_EQ(s->FindSlot("hat")->attachment->name, "hat-red");  // shows at once

  int blue = -1;
  const auto& skins = hero->skeletonData()->skins;
  for (int i = 0; i < int(skins.size()); ++i)
    if (skins[size_t(i)]->name == "Blue") blue = i;
  ASSERT_GE(blue, 0);
  ctl->ChangeSkin(blue);
  EXPECT_EQ(s->skin()->name, "Blue");
  EXPECT_EQ(s->FindBone("arm")->rotation, 0.f);  // bones to setup too
  EXPECT_EQ(s->FindSlot("hat")->attachment->name, "hat-blue");

  s->FindBone("arm")->rotation = 12;
  ctl->ResetPose();
  EXPECT_EQ(s->FindBone("arm")->rotation, 0.f);
}

TEST_F(SpineControllTest, ColoursGoToEverySlotOrToTheWholeSkeleton) {
  const Color c{0.2f, 0.4f, 0.6f, 0.8f};
  ctl->ChangeColor(c);
  for (const Slot& slot : hero->skeleton()->slots()) EXPECT_EQ(slot.color, c) << slot.name();
  EXPECT_EQ(hero->skeleton()->color, Color::White());
  ctl->ChangeColorSpine(c);
  EXPECT_EQ(hero->skeleton()->color, c);
}

TEST_F(SpineControllTest, MaskInteractionAndMaterialStencil) {
  auto mat = std::make_shared<Material>("SpriteMask/Default");
  hero->sharedMaterial(mat);
  struct Case {
    SpriteMaskInteraction in;
    bool manual;
    SpriteMaskInteraction want;
    float comp;  // -1: the comparison is left as it was
  };
  const Case cases[] = {
      {SpriteMaskInteraction::VisibleOutsideMask, false, SpriteMaskInteraction::VisibleOutsideMask, -1},
      {SpriteMaskInteraction::VisibleOutsideMask, true, SpriteMaskInteraction::None, 5},
      {SpriteMaskInteraction::VisibleInsideMask, false, SpriteMaskInteraction::VisibleInsideMask, -1},
      {SpriteMaskInteraction::VisibleInsideMask, true, SpriteMaskInteraction::VisibleInsideMask, 4},
      {SpriteMaskInteraction::None, false, SpriteMaskInteraction::None, -1},
      {SpriteMaskInteraction::None, true, SpriteMaskInteraction::None, 8},
      {SpriteMaskInteraction(7), true, SpriteMaskInteraction::VisibleInsideMask, -1},  // unknown: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.in) * 10 + c.manual);
    hero->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    mat->SetFloat("_StencilComp", 3);
    ctl->ChangeMaskInteraction(c.in, c.manual);
    EXPECT_EQ(hero->maskInteraction, c.want);
    EXPECT_EQ(mat->GetFloat("_StencilComp"), c.comp < 0 ? 3.f : c.comp);
  }
  ASSERT_EQ(ctl->m_MatToReplaceList.size(), 1u);
  EXPECT_EQ(ctl->m_MatToReplaceList[0], mat);
  EXPECT_EQ(mat->GetFloat("_Stencil"), 1.f);  // compared with what the masks leave: >= 1 inside
  mat->SetFloat("_Stencil", 128);             // a mask stamped its own id: that one stays
  ctl->ChangeMaskInteraction(SpriteMaskInteraction::VisibleInsideMask, true);
  EXPECT_EQ(mat->GetFloat("_Stencil"), 128.f);
}

// Without a material of its own a skeleton draws with the global default every sprite shares:
// it gets its own copy, and neither the default nor a skeleton beside it changes.
TEST(SpineControllMasking, ASkeletonWithoutItsOwnMaterialGetsOneAndOnlyItChanges) {
  World w;
  for (MaterialPtr start : {MaterialPtr(), Material::Default()}) {
    SCOPED_TRACE(start ? "the global default" : "no material");
    auto* hero = MakeHero();
    auto* beside = MakeHero("Beside");
    hero->sharedMaterial(start);
    beside->sharedMaterial(start);
    auto* ctl = hero->gameObject()->AddComponent<SpineControll>();
    ctl->ChangeMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask, true);
    MaterialPtr own = hero->sharedMaterial();
    ASSERT_TRUE(own);
    EXPECT_NE(own, Material::Default());
    EXPECT_EQ(own->shaderName(), "Sprites/Default");
    ASSERT_EQ(ctl->m_MatToReplaceList, std::vector<MaterialPtr>{own});
    EXPECT_EQ(own->Stencil().comp, StencilComp::Greater);
    EXPECT_EQ(own->Stencil().ref, 1);
    EXPECT_EQ(beside->sharedMaterial(), start);
    EXPECT_FALSE(Material::Default()->HasProperty("_StencilComp"));
    ctl->ChangeMaskInteraction(SpriteMaskInteraction::None, true);
    EXPECT_EQ(hero->sharedMaterial(), own);  // copied once, then kept
    EXPECT_EQ(own->Stencil().comp, StencilComp::Always);
  }
}

namespace {

// A 64 x 64 screen (one world unit a pixel, origin at the centre, blue background) with a
// sprite mask over the left half, as the game's root masks write it (id 128), and a red
// skeleton square over the whole screen drawn after it. The draw list is built every frame;
// where a GL context can be made the frame is drawn too and read back.
class SpineMaskDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldConfig cfg;
    cfg.screenWidth = cfg.screenHeight = 64;
    world = std::make_unique<World>(cfg);
    render = world->Sys<RenderSystem>();
    render->alwaysBuild = true;
    std::string err;
    target = Offscreen::Create(64, 64, &err);
    if (target)
      render->device(&target->device());
    else
      noGl = err;
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->tag("MainCamera");
    cam->orthographicSize(32);
    cam->backgroundColor({0, 0, 1, 1});
    cam->transform()->position({0, 0, -10});
    white = std::make_shared<Texture>("white4", 4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) white->SetPixel(x, y, Color::White());
    white->smooth = false;

    auto maskMat = std::make_shared<Material>("SpriteMask/Mask");
    maskMat->renderQueue(3000);
    maskMat->SetFloat("_Stencil", 128);
    maskMat->SetFloat("_StencilComp", float(int(StencilComp::Always)));
    auto* mask = GameObject::Create("Mask")->AddComponent<SpriteRenderer>();
    mask->sprite(Sprite::Create(white, {0, 0}, 4));  // 1 x 1 unit, pivot bottom-left
    mask->transform()->position({-32, -32, 0});
    mask->transform()->localScale({32, 64, 1});
    mask->sharedMaterial(maskMat);

    hero = GameObject::Create("Square")->AddComponent<SkeletonAnimation>();
    hero->InitializeWith(SquareData());
    hero->sortingOrder(1);
    ctl = hero->gameObject()->AddComponent<SpineControll>();
    world->Step(1.f / 60);
  }
  void TearDown() override {
    if (world) render->device(nullptr);
    world.reset();
    target.reset();
  }
  SkeletonDataPtr SquareData() {
    std::string err;
    auto atlas = Atlas::Parse("square.png\nsize: 4,4\nsquare\nbounds: 0,0,4,4\n", "square.atlas", &err);
    EXPECT_TRUE(atlas) << err;
    atlas->pages[0].texture = white;
    auto d = SkeletonJson::Read(R"({"skeleton":{"spine":"4.2.40"},"bones":[{"name":"root"}],
        "slots":[{"name":"square","bone":"root","attachment":"square","color":"ff0000ff"}],
        "skins":[{"name":"default","attachments":{"square":{"square":{"width":64,"height":64}}}}]})",
                                atlas, "square.json", &err);
    EXPECT_TRUE(d) << err;
    return d;
  }
  /// The stencil state the skeleton's square is drawn with this frame.
  StencilState SquareStencil() const {
    for (const DrawItem& it : render->list().items())
      if (it.texture == white.get() && it.key.orderInLayer == 1) return it.stencil;
    ADD_FAILURE() << "the skeleton was not drawn";
    return {};
  }
  /// Red where the square shows at a pixel counted from the bottom-left; blue where it does not.
  bool RedAt(int x, int y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(target->device().ReadPixels(64, 64, px));
    const uint8_t* p = &px[(size_t(63 - y) * 64 + size_t(x)) * 4];
    EXPECT_TRUE((p[0] == 255 && p[2] == 0) || (p[0] == 0 && p[2] == 255))
        << "pixel " << x << "," << y << " is " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    return p[0] == 255;
  }

  std::unique_ptr<World> world;
  RenderSystem* render = nullptr;
  std::unique_ptr<OffscreenTarget> target;
  std::string noGl;
  TexturePtr white;
  SkeletonAnimation* hero = nullptr;
  SpineControll* ctl = nullptr;
};

}  // namespace

TEST_F(SpineMaskDrawTest, TheSkeletonShowsInsideOutsideOrRegardlessOfTheMask) {
  struct Case {
    SpriteMaskInteraction interaction;
    bool manual;
    bool inside, outside;  // whether the square shows there
  };
  const Case cases[] = {
      {SpriteMaskInteraction::VisibleOutsideMask, true, false, true},
      {SpriteMaskInteraction::VisibleInsideMask, true, true, false},
      {SpriteMaskInteraction::None, true, true, true},
      {SpriteMaskInteraction::VisibleOutsideMask, false, false, true},
      {SpriteMaskInteraction::VisibleInsideMask, false, true, false},
      {SpriteMaskInteraction::None, false, true, true},
  };
  if (!target) std::cout << "[   INFO   ] pixels not checked, no GL context: " << noGl << "\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.interaction) + (c.manual ? " manual" : ""));
    ctl->ChangeMaskInteraction(c.interaction, c.manual);
    world->Step(1.f / 60);
    const StencilState st = SquareStencil();
    if (c.inside != c.outside) {
      EXPECT_EQ(st.comp, c.inside ? StencilComp::LessEqual : StencilComp::Greater);
      EXPECT_EQ(int(st.ref), 1);
    } else {
      EXPECT_TRUE(st.comp == StencilComp::Always || st.comp == StencilComp::Disabled) << int(st.comp);
    }
    EXPECT_FALSE(st.write);
    if (!target) continue;
    for (int y : {4, 32, 60}) {
      EXPECT_EQ(RedAt(8, y), c.inside) << "inside the mask, row " << y;
      EXPECT_EQ(RedAt(56, y), c.outside) << "outside the mask, row " << y;
    }
  }
}

TEST(SpineControllMissing, EveryOperationIsSkippedWithoutASkeleton) {
  World w;
  struct Case {
    const char* name;
    bool withComponent;  // a skeleton component that has no skeleton (no asset)
  };
  for (const Case& c : {Case{"no skeleton component", false}, Case{"skeleton without data", true}}) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create("Prop");
    if (c.withComponent) go->AddComponent<SkeletonAnimation>();
    auto* ctl = go->AddComponent<SpineControll>();
    w.Step(1.f / 60);
    ctl->p_Action(Unowned<std::string>([](std::string) { FAIL() << "no completion without a skeleton"; }));
    ctl->ChangeAnim("Walk", true);
    ctl->ChangeAnimOther("Jump", false);
    ctl->AddAnim("Wave", false);
    ctl->SetSpeed(3);
    ctl->ChangeSkin("Red");
    ctl->ChangeSkin(1);
    ctl->ResetPose();
    ctl->ChangeColor(Color::Black());
    ctl->ChangeColorSpine(Color::Black());
    ctl->ChangeMaskInteraction(SpriteMaskInteraction::VisibleInsideMask, true);
    ctl->ChangeRenderMatsProperty(StencilComp::Always);
    w.Step(1.f / 60);
    EXPECT_FALSE(ctl->m_TrackEntry);
    EXPECT_EQ(ctl->GetTime(), 0.f);
    EXPECT_FALSE(ctl->CompareAnimationName("Walk"));
    EXPECT_EQ(c.withComponent, bool(ctl->p_Skele));
  }
}

TEST(SpineControllLifetime, DestroyedControlHearsNothingAndTheSkeletonPlaysOn) {
  World w;
  auto* hero = MakeHero();
  auto* ctl = hero->gameObject()->AddComponent<SpineControll>();
  w.Step(0);
  int calls = 0;
  ctl->ChangeAnim("Wave", true);
  ctl->p_Action(Unowned<std::string>([&](std::string) { ++calls; }));
  for (int i = 0; i < 20; ++i) w.Step(1.f / 60);
  EXPECT_EQ(calls, 1);
  Destroy(ctl);
  for (int i = 0; i < 60; ++i) w.Step(1.f / 60);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hero->state()->GetCurrent(0)->animationName(), "Wave");
}

// A failed reload drops the state; the next good load builds a new one, which the allocator
// usually puts where the freed one was. The control must treat it as new all the same.
TEST(SpineControllLifetime, ASkeletonRebuiltAfterAFailedReloadIsHeardAndLeftCleanly) {
  World w;
  Log::SetStderrEnabled(false);
  auto* hero = MakeHero();
  auto* ctl = hero->gameObject()->AddComponent<SpineControll>();
  w.Step(0);
  const AnimationState* before = hero->state();
  const uint64_t serialBefore = before->serial();

  hero->skeletonDataAsset = "skeletons/no-such-hero";
  EXPECT_FALSE(hero->Initialize(true));
  EXPECT_FALSE(hero->valid());
  hero->InitializeWith(comp_test::HeroData());
  ASSERT_TRUE(hero->state());
  EXPECT_NE(hero->state()->serial(), serialBefore);
  RecordProperty("state_at_same_address", hero->state() == before ? "yes" : "no");

  // Someone else joins the new state first, so it holds the id the control had on the old one.
  int othersHeard = 0;
  AnimationListeners other;
  other.complete = Unowned<TrackEntry&>([&](TrackEntry&) { ++othersHeard; });
  hero->state()->AddListener(std::move(other));

  std::vector<std::string> heard;
  ctl->ChangeAnim("Wave", false);
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) { heard.push_back(n); }));
  for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
  EXPECT_EQ(heard, std::vector<std::string>{"Wave"});
  EXPECT_EQ(othersHeard, 1);

  // Leaving takes the control's own listener off the new state, nobody else's.
  Destroy(ctl);
  w.Step(1.f / 60);
  hero->state()->SetAnimation(0, "Wave", false);
  for (int i = 0; i < 30; ++i) w.Step(1.f / 60);
  EXPECT_EQ(othersHeard, 2);
  EXPECT_EQ(heard.size(), 1u);
  Log::SetStderrEnabled(true);
}

// A rebuilt skeleton is heard without any call through the control (nothing asks it to look),
// and once the control is gone a rebuild no longer reaches it.
TEST(SpineControllLifetime, ARebuildIsHeardAtOnceAndNotAfterTheControlIsGone) {
  World w;
  auto* hero = MakeHero();
  auto* ctl = hero->gameObject()->AddComponent<SpineControll>();
  w.Step(0);
  std::vector<std::string> heard;
  ctl->p_Action(Bind<std::string>(ctl, [&](std::string n) { heard.push_back(n); }));
  hero->animationName = "Wave";
  hero->InitializeWith(comp_test::HeroData());
  for (int i = 0; i < 20; ++i) w.Step(1.f / 60);
  EXPECT_EQ(heard, std::vector<std::string>{"Wave"});

  Destroy(ctl);
  w.Step(1.f / 60);
  EXPECT_EQ(hero->stateRebuilt.size(), 0u);
  hero->InitializeWith(comp_test::HeroData());
  for (int i = 0; i < 20; ++i) w.Step(1.f / 60);
  EXPECT_EQ(heard.size(), 1u);
}

TEST(SpineControllUi, DrivesAUiSkeletonToo) {
  World w;
  auto* go = GameObject::Create("Icon", nullptr, true);
  auto* g = go->AddComponent<SkeletonGraphic>();
  g->InitializeWith(comp_test::HeroData());
  auto* ctl = go->AddComponent<SpineControll>();
  w.Step(0);
  std::vector<std::string> heard;
  ctl->ChangeAnim("Jump", false);
  ctl->p_Action(Unowned<std::string>([&](std::string n) { heard.push_back(n); }));
  ctl->ChangeSkin("Blue");
  for (int i = 0; i < 40; ++i) w.Step(1.f / 60);
  EXPECT_EQ(heard, std::vector<std::string>{"Jump"});
  EXPECT_EQ(g->skeleton()->skin()->name, "Blue");
}
